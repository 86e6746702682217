/*
 * Gathers the public headers of the Components, Forms, Kit and Style folders, so that a host needs
 * a single include, and declares the two version constants. It holds no logic of its own. The web
 * view built on Qt WebEngine is not among the includes: a host that wants it includes
 * WebEngine/WebEngineView.h itself and calls installWebEngine(), so other hosts do not pull in Qt
 * WebEngine through here.
 */
#pragma once

// The design system and views of the wallet, on Qt Widgets. Before creating any view, a host makes its palette:
//
//     velumo::MainQueue::attachToEventLoop();
//     velumo::ColorPalette::setShared(std::make_shared<velumo::ColorPalette>(std::make_shared<MyBrandColors>()));

#include <string_view>

#include <Velumo/Components/AvatarView.h>
#include <Velumo/Components/BottomNavigationFactory.h>
#include <Velumo/Components/Buttons.h>
#include <Velumo/Components/ChallengeView.h>
#include <Velumo/Components/GIFPlayerView.h>
#include <Velumo/Components/HeaderGradientView.h>
#include <Velumo/Components/Layouts.h>
#include <Velumo/Components/ManagedObjectObserver.h>
#include <Velumo/Components/MultiLineLabel.h>
#include <Velumo/Components/NibLoadable.h>
#include <Velumo/Components/PageCollectionView.h>
#include <Velumo/Components/SnackBarView.h>
#include <Velumo/Components/YouTubePlayerView.h>
#include <Velumo/Components/ZenopAnimationView.h>
#include <Velumo/Forms/ButtonRows.h>
#include <Velumo/Forms/DetailRows.h>
#include <Velumo/Forms/DoubleInput.h>
#include <Velumo/Forms/Form.h>
#include <Velumo/Forms/FormController.h>
#include <Velumo/Forms/FormItem.h>
#include <Velumo/Forms/FormTableViewCell.h>
#include <Velumo/Forms/IBANInput.h>
#include <Velumo/Forms/IBANValidator.h>
#include <Velumo/Forms/InputFieldConfiguration.h>
#include <Velumo/Forms/InputFieldFormItem.h>
#include <Velumo/Forms/InputFieldFormView.h>
#include <Velumo/Forms/InputFieldFormatting.h>
#include <Velumo/Forms/Keyboard.h>
#include <Velumo/Forms/LineBackgroundTextView.h>
#include <Velumo/Forms/MediaRows.h>
#include <Velumo/Forms/MoneyInput.h>
#include <Velumo/Forms/Observable.h>
#include <Velumo/Forms/PhoneNumberInput.h>
#include <Velumo/Forms/PickerRows.h>
#include <Velumo/Forms/SplitPayment.h>
#include <Velumo/Forms/StripRows.h>
#include <Velumo/Forms/TextField.h>
#include <Velumo/Forms/TextRows.h>
#include <Velumo/Forms/TextViewRow.h>
#include <Velumo/Forms/Validation.h>
#include <Velumo/Forms/ValidationRules.h>
#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Kit/ActivityIndicatorView.h>
#include <Velumo/Kit/AnimatedImageView.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/AttributedText.h>
#include <Velumo/Kit/Bundle.h>
#include <Velumo/Kit/Button.h>
#include <Velumo/Kit/CollectionView.h>
#include <Velumo/Kit/Constraint.h>
#include <Velumo/Kit/Control.h>
#include <Velumo/Kit/Gestures.h>
#include <Velumo/Kit/ImageView.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Kit/MainQueue.h>
#include <Velumo/Kit/ScrollView.h>
#include <Velumo/Kit/StyleSheet.h>
#include <Velumo/Kit/TableView.h>
#include <Velumo/Kit/URLOpening.h>
#include <Velumo/Kit/View.h>
#include <Velumo/Kit/ViewController.h>
#include <Velumo/Kit/WebView.h>
#include <Velumo/Style/ColorPalette.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>
#include <Velumo/Style/Helpers.h>
#include <Velumo/Style/Highlighting.h>
#include <Velumo/Style/Localization.h>

namespace velumo {

// Only declared here, so code that includes this header can read the value at run time but cannot
// use it in a constant expression such as a static_assert or a template argument. In return, a new
// value means recompiling Velumo.cpp alone.
extern const double VelumoVersionNumber;
// Views a string literal, so it stays valid for the whole run and can be copied freely. The text
// ends in a line break, which matters when it is printed or compared. Its project number is typed
// separately from VelumoVersionNumber, so a new version means editing both.
extern const std::string_view VelumoVersionString;

}  // namespace velumo
