/*
 * Builds the gallery's form screens, each from a function that returns a new widget. formPages()
 * lists these functions without calling them, so a screen and its data come into being only when
 * its page is opened. The three payment pages share paymentPage(), which puts a fresh PaymentForm
 * into a FormViewController and runs the page's own steps from a timer. Those steps look up a
 * row's editor with editorOf() and send it key events with type(), so the text passes through the
 * field's own key handling instead of being written into its observable. The other two pages are
 * filled through constructor arguments alone and run no steps.
 */
#include <Examples/Gallery/FormPages.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <Velumo/Velumo.h>

namespace gallery {
namespace {

using namespace velumo;

// The included text becomes the initializer, which is why the semicolon stands on its own line. As
// a string literal it ends with a terminating zero that is not part of the data, so rowKindsPage()
// passes sizeof minus one.
constexpr char bouncingCoin[] =
#include <bouncing_coin_gif.inc>
    ;
constexpr char pulseAnimation[] =
#include <pulse_json.inc>
    ;

using Text = std::optional<std::string>;

// Each call makes a new observable, so two rows share a text only when they are handed the same
// pointer. Without an argument it holds nullopt, which differs from an empty string; rows use that
// for no text typed and no error.
TextObservable textObservable(Text text = std::nullopt) {
    return Observable<Text>::make(std::move(text));
}

// Makes a new observable per call as well: two rows that both get flag(true) still change
// independently.
ObservablePointer<bool> flag(bool value) {
    return Observable<bool>::make(value);
}

std::shared_ptr<const ValidationError> error(std::string message) {
    return std::make_shared<ValidationError>(std::move(message));
}

// The last two constructor arguments are the same for every section of these pages, so they are
// fixed here. Header, rows and footer are taken by value and moved on; the rows themselves stay
// shared with whoever else holds their pointers.
std::shared_ptr<FormSection> section(std::optional<std::string> header, std::vector<std::shared_ptr<FormItem>> items,
                                     std::optional<std::string> footer = std::nullopt) {
    return std::make_shared<FormSection>(std::move(header), std::move(items), std::move(footer), std::nullopt, true);
}

/// Gives the field the focus as a tap does, in a window that takes the keys.
void focus(QWidget* field) {
    // Qt gives a widget real keyboard focus only while its window is active; otherwise setFocus()
    // just notes the widget for later. Activation through the window system may come late, so
    // setActiveWindow() also tells Qt at once, and the keys that follow find the field focused.
    if (QApplication::activeWindow() != field->window()) {
        field->window()->activateWindow();
        QApplication::setActiveWindow(field->window());
    }
    field->setFocus(Qt::MouseFocusReason);
}

/// Types into a field as a keyboard does, one key event per character.
void type(QWidget* field, const QString& keys) {
    // The field must not be null, as focus() reads its window straight away. Moving the focus also
    // takes it from the field typed into before, which ends the editing there.
    focus(field);
    for (QChar key : keys) {
        // The key code is 0 and only the text is set, so this suits printable characters. Return,
        // Backspace or the arrows, which widgets recognise by key code, cannot be sent this way.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        // sendEvent() delivers synchronously: the field has handled one character, with any
        // reformatting that causes, before the next one is sent. It also lets the event live on
        // the stack.
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(field, &release);
    }
}

/// The editing widget of the row's cell, which the table creates once the row is on screen.
template <class Editor>
Editor* editorOf(FormViewController& screen, const FormItem& item) {
    // Looks the row up anew on each call instead of keeping its position, since rows may be
    // inserted in between. An item that is not in the form gives nullptr.
    auto at = screen.form()->indexPath(item);
    if (!at) return nullptr;
    // Scrolling without animation puts the offset in place at once, and the layout pass after it
    // makes the table create the cells now. Without both, cellForRow() could find no cell for a
    // row further down. As a side effect the table stays scrolled to this row.
    screen.tableView()->scrollToRow(*at, TableViewScrollPosition::none, false);
    screen.tableView()->layoutIfNeeded();
    auto* cell = screen.tableView()->cellForRow(*at);
    // Searches the cell's whole widget tree, not just its direct children, and gives nullptr if no
    // such editor is in it. The cell belongs to the table, so use the pointer right away and don't
    // store it.
    return cell ? cell->findChild<Editor*>() : nullptr;
}

/// A small payment: an amount, the payee's phone number and account, a message, and a button that follows the form.
struct PaymentForm {
    // The rows are kept here besides being in the form, because the page steps need the items
    // themselves to find their editors.
    std::shared_ptr<MoneyInputFieldFormItem> amount;
    std::shared_ptr<PhoneNumberInputFieldFormItem> phone;
    std::shared_ptr<IBANInputFieldFormItem> iban;
    std::shared_ptr<InputTextViewFormItem> message;
    std::shared_ptr<Form> form;

    PaymentForm() {
        // One formatting object serves both limit rules, so they read the amount in the same way.
        auto limits = std::make_shared<MoneyInputFieldFormatting>("CHF", 6);
        // The row accepts amounts from 1 to 5000. For example, 0.5 breaks the minimum rule and
        // 1234.56 breaks neither. Each parse() result is dereferenced unchecked, which holds only
        // as long as the literals are valid decimals.
        amount = std::make_shared<MoneyInputFieldFormItem>(
            textObservable(), "CHF", Observable<std::optional<platform::Decimal>>::make(std::nullopt), "Amount",
            textObservable(), std::nullopt,
            std::vector<ValidationRulePointer>{
                std::make_shared<MinMoneyRule>(limits, *platform::Decimal::parse("1"), true,
                                               error("Send at least CHF 1.00")),
                std::make_shared<MaxMoneyRule>(limits, *platform::Decimal::parse("5000"),
                                               error("Send at most CHF 5,000.00 at once"))},
            "amount");
        // An empty number and a malformed one have separate messages: the required rule carries
        // the first, the row's own argument the second. The trigger is the end of editing, so the
        // number is judged when the field is left and not at every key.
        phone = std::make_shared<PhoneNumberInputFieldFormItem>(
            textObservable(), "Mobile number", "CH", textObservable(), "This is not a mobile number",
            InputFieldConfiguration::phoneNumberNatural(), std::nullopt,
            std::vector<ValidationRulePointer>{StringLengthRule::required(true, std::nullopt, "Enter a mobile number")},
            ValidationTrigger::editingDidEnd, flag(false), flag(false), flag(true), "phone");
        // The text starts with the country code CH, so the page steps type only the digits that
        // come after it.
        iban = std::make_shared<IBANInputFieldFormItem>(
            textObservable("CH"), textObservable(),
            IBANInputFieldFormItem::Configuration{"Recently used", "Use this account",
                                                  "This IBAN is not valid: check its digits"},
            std::nullopt, "IBAN", "iban", textObservable(), std::vector<ValidationRulePointer>{});
        message = std::make_shared<InputTextViewFormItem>(textObservable(), nullptr, "A message to the payee", 140,
                                                          InputFieldConfiguration::textView(), std::nullopt, "message",
                                                          nullptr, nullptr);
        // The form has to exist before the button can be made, because the button takes the form's
        // isValid() observable. That is why the button is missing from this list and is inserted
        // afterwards.
        form = std::make_shared<Form>(std::vector<std::shared_ptr<FormSection>>{
            section("Amount", {amount}), section("To", {phone, iban}, "The account must belong to the phone's owner."),
            section("Message", {message})});
        // The button is no input row: it follows the form's validity instead of counting towards it.
        form->insertFormItem(std::make_shared<PrimaryButtonFormItem>("Send money", form->isValid(),
                                                                     ButtonPadding::defaultPadding(), nullptr),
                             IndexPath::forRow(1, 2));
    }
};

/// A payment screen that is filled in, after its page is shown, by the given steps.
QWidget* paymentPage(std::function<void(FormViewController&, PaymentForm&)> fill) {
    // The screen has no parent here; whoever called the page function takes it over and puts it
    // into a window.
    auto* screen = new FormViewController(TableViewStyle::plain);
    // Shared, because the steps run after this function has returned. The timer's lambda holds a
    // reference that keeps the rows alive until then.
    auto payment = std::make_shared<PaymentForm>();
    screen->setForm(payment->form);
    // The steps need a window to activate and a table that has its size, and neither is there
    // before the caller has placed the returned screen. With the screen as context, Qt drops the
    // call if the screen is destroyed within the 60 ms, so the pointer in the lambda can't dangle
    // when it runs.
    QTimer::singleShot(60, screen, [screen, payment, fill = std::move(fill)] { fill(*screen, *payment); });
    return screen;
}

QWidget* paymentFormPage() {
    return paymentPage([](FormViewController& screen, PaymentForm& payment) {
        // The amount lies between the limits of 1 and 5000, so neither rule reports an error. It
        // is typed with three decimals, one more than the franc's two.
        type(editorOf<CustomizableTextField>(screen, *payment.amount), "1234.567");
        type(editorOf<CustomizableTextField>(screen, *payment.phone), "0791234567");
        // With the CH already in the field this makes CH93 0076 2011 6238 5295 7, whose checksum
        // is right: the number rearranged for the check leaves remainder 1 when divided by 97.
        type(editorOf<CustomizableTextField>(screen, *payment.iban), "9300762011623852957");
        auto* message = editorOf<QPlainTextEdit>(screen, *payment.message);
        type(message, "Dinner on Friday, thanks!");
        // Ends the editing of the last field, so the page shows a completed form without a cursor
        // in it.
        message->clearFocus();
        // Each editorOf() call scrolled the table to its row, so go back to the top. The top is
        // the table's minimum offset, which need not be 0.
        screen.tableView()->setContentOffset(QPointF(0, screen.tableView()->minimumOffset().y()), false);
    });
}

QWidget* paymentErrorsPage() {
    return paymentPage([](FormViewController& screen, PaymentForm& payment) {
        // Half a franc is below the minimum of 1, so this gives the message of the minimum rule.
        type(editorOf<CustomizableTextField>(screen, *payment.amount), "0.5");
        // Differs from the valid number of paymentFormPage() in the last digit only, 8 for 7. That
        // adds 27 to the remainder modulo 97, giving 28 where the check wants 1.
        type(editorOf<CustomizableTextField>(screen, *payment.iban), "9300762011623852958");
        // Checks the whole form at once, including the phone row, which is still empty at this
        // point and so breaks its required rule.
        payment.form->validate();
        // Error texts can change the height of rows, so lay the table out again before the next
        // step looks for a row and scrolls to it.
        screen.tableView()->layoutIfNeeded();
        // Comes last and is not followed by clearFocus(), so the phone field is still being
        // edited, with an unfinished number, when the page is captured.
        type(editorOf<CustomizableTextField>(screen, *payment.phone), "07912");
    });
}

QWidget* datePickerPage() {
    // The payment parameter is unnamed because these steps fill none of its rows; the one row they
    // touch is made here.
    return paymentPage([](FormViewController& screen, PaymentForm&) {
        // A date row at the end of the form, focused: the panel shows its picker below the Done bar.
        auto date = std::make_shared<InputFieldDatePickerFormItem>(
            Observable<std::optional<platform::Date>>::make(std::nullopt), "Execution date", std::nullopt, std::nullopt,
            std::nullopt, std::vector<ValidationRulePointer>{}, std::nullopt, flag(false), "date");
        screen.formController()->insertFormItem(date, IndexPath::forRow(2, 0), TableViewRowAnimation::none);
        // Only the focus is set and no key is sent. The check covers a row for which editorOf()
        // finds no field, as focus() must not get a null pointer.
        if (auto* field = editorOf<CustomizableTextField>(screen, *date)) focus(field);
    });
}

/// A tall picture with a soft gradient, for the image rows.
QImage picture(int width, int height, QColor top, QColor bottom) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The gradient runs from the top left corner to the bottom right one, so its slope follows the
    // proportions of the picture.
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    // A QImage made from a size starts with undefined pixels. This fill covers all of them and
    // must come before the ellipse, which is translucent and blends with what lies below.
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 90));
    // The radius depends on the height alone, which keeps the shape a circle in a picture of any
    // proportions. For 680 by 240 the centre is at 489.6, 72 and the radius is 43.2, so it clears
    // the top edge by 28.8.
    painter.drawEllipse(QPointF(width * 0.72, height * 0.3), height * 0.18, height * 0.18);
    return image;
}

// An entry of the country picker row: the picker sees it through the InputFieldListPickerItem
// interface and reads its title() there.
struct Country final : InputFieldListPickerItem {
    explicit Country(std::string name) : name(std::move(name)) {}
    std::string title() const override { return name; }
    std::string name;
};

/// Every row kind of the engine, grouped as a host would use them.
QWidget* rowKindsPage() {
    // The fonts and colours are read on every call, not kept in statics, so they come from the
    // palette in force when the page is made.
    const TextAppearance dark{zenopRegularFont(16), zenopBlack()};
    const TextAppearance grey{zenopRegularFont(14), zenopGrey8()};
    const TextAppearance errorText{zenopRegularFont(13), ColorPalette::current().errorBackgroundColor()};
    auto avatar = [](const char* initials) { return AvatarView::Source::initials(initials); };
    // Stands in wherever a row wants a callback that is given an object by reference. Being
    // generic, the same lambda fits the payee rows and the media rows although their arguments
    // differ in type.
    auto none = [](auto&) {};

    // Each range is a start and a length, counted from 0. The words "terms of use" start at 27 and
    // are 12 long; "privacy notice" starts at 48 and is 14 long. Changing the sentence means
    // counting both again.
    auto terms = std::make_shared<TextFormItem>(
        std::optional<std::string>("By going on you accept the terms of use and the privacy notice."),
        TextFormItemStyle::description(), std::vector<TextRange>{{27, 12}, {48, 14}}, false, flag(true),
        TableViewCellAccessoryType::none, [](TextRange) {}, nullptr);
    auto consent = std::make_shared<CheckmarkTextFormItem>(
        "I agree that my contacts are matched with the wallet's users.", dark, nullptr, flag(true), nullptr);
    // Unlike the row above, this one has an error configuration, and its text is set from the
    // start. The page never calls validate(), so an error it is to show has to be given in
    // advance.
    auto consentRequired = std::make_shared<CheckmarkTextFormItem>(
        "I have read the terms of use.", dark, nullptr, flag(false),
        std::make_shared<CheckmarkTextFormItem::ErrorConfiguration>(
            CheckmarkTextFormItem::ErrorConfiguration{textObservable("Please accept the terms to go on"), errorText}));

    // A constant and not the clock, so the date row reads the same on every run and screenshots
    // can be compared.
    const auto today = platform::dateSince1970(1'780'000'000);
    // The order matters: the country row below is made with index 0 as its selection, which is
    // Switzerland. The vector's type is spelled out because the row takes items by their
    // interface, not as Country.
    std::vector<std::shared_ptr<const InputFieldListPickerItem>> countries{std::make_shared<Country>("Switzerland"),
                                                                           std::make_shared<Country>("Liechtenstein"),
                                                                           std::make_shared<Country>("Austria")};
    auto lastName = textObservable();

    // The length is passed because binary data may contain zero bytes; without it QByteArray would
    // stop at the first one. The subtracted byte is the literal's terminating zero.
    auto gif = GIF::fromData(QByteArray(bouncingCoin, sizeof bouncingCoin - 1));
    // The result can be empty, and the animation row at the end of the list then gets nullptr
    // instead of a dereferenced empty value.
    auto animation = ZenopAnimation::fromData(QByteArray(pulseAnimation, sizeof pulseAnimation - 1), true);

    // The rows show their states through preset values, as the input rows here have empty rule
    // lists. The two detail rows, for instance, differ in their error text: none for "Fee", one
    // already set for "Reference". Callbacks are null or do nothing, so a tap starts no action
    // outside the row. The amount is written with a no-break space, which keeps currency and
    // number on one line.
    std::vector<std::shared_ptr<FormSection>> sections{
        section("Text", {std::make_shared<TextFormItem>(std::optional<std::string>("Send money"),
                                                        TextFormItemStyle::header(), std::vector<TextRange>{}, false,
                                                        flag(true), TableViewCellAccessoryType::none, nullptr, nullptr),
                         terms, consent, consentRequired,
                         std::make_shared<TextFormItem>(std::optional<std::string>("Payments arrive within seconds."),
                                                        TextFormItemStyle::footnote(), std::vector<TextRange>{}, false,
                                                        flag(true), TableViewCellAccessoryType::none, nullptr, nullptr),
                         std::make_shared<VerticalSpaceFormItem>(16, ColorPalette::current().pageColor())}),
        section(
            "Details and menus",
            {std::make_shared<RightDetailFormItem>("Fee", dark, "CHF 0.00", grey, textObservable(), errorText, false, 1,
                                                   TableViewCellAccessoryType::none, "fee", nullptr),
             std::make_shared<RightDetailFormItem>("Reference", dark, "Missing", grey,
                                                   textObservable("A reference is required"), errorText, true, 1,
                                                   TableViewCellAccessoryType::none, "reference", nullptr),
             std::make_shared<RightDetailDatePickerFormItem>(Observable<std::optional<platform::Date>>::make(today),
                                                             std::nullopt, std::nullopt, std::nullopt, "Date", dark,
                                                             grey, textObservable(), errorText, false),
             std::make_shared<DetailedFormItem>("Everyday account", dark, "CH93 0076 2011 6238 5295 7", grey,
                                                std::nullopt, std::optional<std::string>("Balance below CHF 100"),
                                                errorText, TableViewCellAccessoryType::none, "account", std::nullopt,
                                                nullptr, std::nullopt, CellSelectionBehaviour::none, nullptr),
             std::make_shared<VerticalSubtitleFormItem>("Standing order", dark, "Every month on the 25th", grey,
                                                        QColor(Qt::white), true, flag(true),
                                                        TableViewCellAccessoryType::none, nullptr),
             std::make_shared<MenuFormItem>("Language", dark, textObservable("English"), grey,
                                            picture(56, 56, QColor(255, 183, 94), QColor(150, 92, 210)),
                                            ContentMode::center, TableViewCellAccessoryType::disclosureIndicator,
                                            "language", nullptr, nullptr),
             std::make_shared<RichMenuFormItem>("Limits", std::optional<std::string>("CHF 5,000 a day"), std::nullopt,
                                                std::nullopt, "limits", nullptr, nullptr),
             std::make_shared<TogglableFormItem>("Notifications", std::optional<std::string>("For every payment"),
                                                 EdgeInsets{12, 16, 12, 16}, true, true, false, nullptr),
             std::make_shared<InfoBannerFormItem>("Your identity card expires in May.", std::nullopt,
                                                  ColorPalette::current().attentionBackgroundColor(), "Renew", [] {})}),
        section(
            "Inputs",
            {std::make_shared<InputFieldFormItem>(textObservable("Ada Muster"), "Full name", textObservable(),
                                                  InputFieldConfiguration::fullName(), std::nullopt, nullptr,
                                                  std::vector<ValidationRulePointer>{}, flag(false), flag(true),
                                                  ValidationTrigger::editingDidEnd, flag(true), "name", flag(true),
                                                  false),
             std::make_shared<DoubleInputFieldFormItem>(
                 Pair<TextObservable>{textObservable("8000"), textObservable("Zürich")},
                 Pair<std::optional<std::string>>{"Postcode", "Town"}, textObservable(),
                 Pair<InputFieldConfiguration>{InputFieldConfiguration::postalCode(KeyboardType::numberPad),
                                               InputFieldConfiguration::townCity()},
                 Pair<std::vector<ValidationRulePointer>>{{}, {}}, ValidationTrigger::editingDidEnd, flag(true),
                 std::nullopt,
                 Observable<DoubleInputFieldFormItem::FirstResponder>::make(
                     DoubleInputFieldFormItem::FirstResponder::none),
                 0.35f, std::nullopt),
             std::make_shared<MoneyInputFieldFormItem>(textObservable("CHF\u00a012.50"), "CHF",
                                                       Observable<std::optional<platform::Decimal>>::make(std::nullopt),
                                                       "Amount", textObservable(), std::nullopt,
                                                       std::vector<ValidationRulePointer>{}, "amount"),
             std::make_shared<PhoneNumberInputFieldFormItem>(
                 textObservable("+41 79 123 45 67"), "Mobile number", "CH", textObservable(), "Not a number",
                 InputFieldConfiguration::phoneNumber(), std::nullopt, std::vector<ValidationRulePointer>{},
                 ValidationTrigger::editingDidEnd, flag(true), flag(false), flag(true), "phone"),
             std::make_shared<IBANInputFieldFormItem>(
                 textObservable("CH"), textObservable("CH93 0076 2011 6238 5295 7"),
                 IBANInputFieldFormItem::Configuration{"Recently used", "Use this account", "Not a valid IBAN"},
                 std::nullopt, "IBAN", "iban", textObservable(), std::vector<ValidationRulePointer>{}),
             std::make_shared<InputFieldListPickerFormItem>(
                 Observable<std::optional<int>>::make(0), countries, "Country", InputFieldConfiguration::country(),
                 std::vector<ValidationRulePointer>{}, flag(true), "country"),
             std::make_shared<InputFieldDatePickerFormItem>(
                 Observable<std::optional<platform::Date>>::make(std::nullopt), "Date of birth", std::nullopt,
                 std::nullopt, std::nullopt, std::vector<ValidationRulePointer>{}, std::nullopt, flag(false), "birth"),
             std::make_shared<InputTextViewFormItem>(textObservable("See you on Friday!"), nullptr, "Message", 140,
                                                     InputFieldConfiguration::textView(), std::nullopt, "message",
                                                     nullptr, nullptr)}),
        section("Buttons",
                {std::make_shared<PrimaryButtonFormItem>("Pay", flag(true), ButtonPadding::defaultPadding(), nullptr),
                 std::make_shared<SecondaryButtonFormItem>("Not now", ButtonPadding::defaultPadding(), [] {}),
                 std::make_shared<LinkFormItem>("Forgot your PIN?", TextAlignment::center, flag(true), nullptr)}),
        section("Choosing",
                {std::make_shared<HorizontalPickerFormItem>(Observable<std::vector<HorizontalPickerItem>>::make(
                                                                {{avatar("AM"), "Ada", "+41 79 111", true, nullptr},
                                                                 {avatar("BK"), "Ben", "+41 78 222", true, [](int) {}},
                                                                 {avatar("CL"), "Chloé", "+41 76 333", false, nullptr},
                                                                 {avatar("DN"), "Dario", "+41 77 444", true, nullptr}}),
                                                            HorizontalPickerFormItem::SnappingBehavior::none, nullptr),
                 std::make_shared<EmojiPickerFormItem>(
                     std::vector<std::string>{"🎉", "🍕", "🎁", "☕", "🚕", "🎬", "🍻"}, nullptr),
                 std::make_shared<MediaPickerButtonFormItem>([] {}, [] {}, [] {}, [] {})}),
        section("Payees", {std::make_shared<ContactFormItem>(avatar("AM"), "Ada Muster", "+41 79 123 45 67", none),
                           std::make_shared<SplitPaymentFormItem>(
                               avatar("BK"), "Ben Keller", "+41 78 765 43 21", "CHF",
                               Observable<platform::Decimal>::make(*platform::Decimal::parse("24.50")),
                               std::optional<std::string>("Paid"), flag(true), flag(false), none)}),
        section("Media",
                {std::make_shared<ImageFormItem>(Observable<std::optional<QImage>>::make(
                     picture(680, 240, QColor(255, 183, 94), QColor(150, 92, 210)))),
                 std::make_shared<PreviewImageFormItem>(Observable<std::optional<QImage>>::make(picture(
                                                            900, 600, QColor(0, 128, 150), QColor(44, 122, 190))),
                                                        nullptr, none),
                 std::make_shared<PreviewGIFFormItem>(gif, 160, nullptr, none),
                 std::make_shared<PreviewAnimationFormItem>(animation ? *animation : nullptr, nullptr, none)}),
    };
    auto* screen = new FormViewController(TableViewStyle::plain);
    // The section list is moved into the form, so sections must not be used after this line.
    screen->setForm(std::make_shared<Form>(std::move(sections)));
    return screen;
}

/// A contact form in an inset-grouped table, as it first shows: the window puts the focus in its first field, and
/// nothing has been typed, so no row shows an error yet.
QWidget* untouchedInsetFormPage() {
    // Makes a required text field whose message appears when it is left empty. The check is tied
    // to the end of editing, so giving the field the focus doesn't trigger it. Every call makes
    // its own observables, which keeps the two fields independent.
    auto field = [](std::string placeholder, InputFieldConfiguration configuration, std::string message) {
        return std::make_shared<InputFieldFormItem>(
            textObservable(), std::move(placeholder), textObservable(),
            InputFieldConfiguration::insetGrouped(std::move(configuration)), std::nullopt, nullptr,
            std::vector<ValidationRulePointer>{StringLengthRule::required(true, std::nullopt, std::move(message))},
            flag(false), flag(true), ValidationTrigger::editingDidEnd, flag(false), std::nullopt, flag(true), false);
    };
    // The table style and the configuration of the fields are chosen separately. Each input here
    // is therefore wrapped in InputFieldConfiguration::insetGrouped() as well, and a new row needs
    // the same.
    auto* screen = new FormViewController(TableViewStyle::insetGrouped);
    screen->setForm(std::make_shared<Form>(std::vector<std::shared_ptr<FormSection>>{
        section("Your details", {field("Full name", InputFieldConfiguration::fullName(), "Enter your name"),
                                 field("E-mail", InputFieldConfiguration::emailAddress(), "Enter your e-mail")}),
        section("Message", {std::make_shared<InputTextViewFormItem>(
                               textObservable(), nullptr, "What can we help with?", 500,
                               InputFieldConfiguration::insetGrouped(InputFieldConfiguration::textView()), std::nullopt,
                               "message", nullptr, nullptr)})}));
    return screen;
}

}  // namespace

// The order sets the chip numbers and the numbers in the screenshot names, so a page added in the
// middle renumbers those after it. The decimal is the time in seconds before a screenshot; for the
// payment pages it must exceed the 60 ms after which paymentPage() starts its steps. A false at
// the end limits the screenshots to the first screen, which keeps the focused field in the state
// the page left it in.
std::vector<Page> formPages() {
    return {
        {"form", "Send money", paymentFormPage, 0.6},
        {"form-errors", "Send money: errors", paymentErrorsPage, 0.6, false},
        {"form-date", "Send money: a date", datePickerPage, 0.6, false},
        {"rows", "Form rows", rowKindsPage, 0.8},
        {"form-inset", "Contact us", untouchedInsetFormPage, 0.6, false},
    };
}

}  // namespace gallery
