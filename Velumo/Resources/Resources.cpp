/*
 * Compiles the library's images and English texts into the program as constant arrays and hands
 * them to a bundle under fixed names. One function does the whole installation: images first, then
 * texts, then the component layouts. The names and keys are plain strings, so code that looks them
 * up must spell them exactly the same way.
 */
#include <Velumo/Components/Layouts.h>
#include <Velumo/Kit/Bundle.h>
#include <Velumo/Kit/Internal/LibraryResources.h>

namespace velumo {
namespace {

// The included file must hold string literals: they become the initialiser, and the semicolon
// stands on its own line because a directive takes up a whole line.
constexpr char tenorLogoWhite[] =
#include <tenor_logo_white.inc>
    ;
constexpr char playGif[] =
#include <play_gif.inc>
    ;
constexpr char gifError[] =
#include <gif_error.inc>
    ;
constexpr char checkboxChecked[] =
#include <checkbox_checked.inc>
    ;
constexpr char checkboxUnchecked[] =
#include <checkbox_unchecked.inc>
    ;
constexpr char pickerGif[] =
#include <picker_gif.inc>
    ;
constexpr char pickerImage[] =
#include <picker_image.inc>
    ;
constexpr char pickerCamera[] =
#include <picker_camera.inc>
    ;
constexpr char pickerGift[] =
#include <picker_gift.inc>
    ;

/// The English texts of the library.
constexpr std::pair<const char*, const char*> strings[] = {
    {"qvapp_general_button_accessibilityenabled", "On"},
    {"qvapp_general_button_accessibilitydisabled", "Off"},
    {"qvapp_general_text_accessibilitydefault", "Selected"},
    {"qvapp_p2p_button_accessibilityaddgif", "Add a GIF"},
    {"qvapp_p2p_button_accessibilityaddimage", "Add a picture"},
    {"qvapp_p2p_button_accessibilitytakephoto", "Take a photo"},
    {"qvapp_p2p_button_accessibilityaddgift", "Add a gift wrapping"},
    {"qvapp_p2pcontactselected_button_accessibilitydeletecontact", "Remove contact"},
};

}  // namespace

void installLibraryResources(Bundle& bundle) {
    // The array's size counts the literal's closing zero, so one is taken off: "abc" takes 4 bytes
    // and 3 are stored. The explicit length also keeps zero bytes inside the data, where a length
    // found by scanning would stop.
    bundle.addImage("tenor_logo_white", QByteArray(tenorLogoWhite, sizeof tenorLogoWhite - 1));
    bundle.addImage("play_gif", QByteArray(playGif, sizeof playGif - 1));
    bundle.addImage("gif_error", QByteArray(gifError, sizeof gifError - 1));
    bundle.addImage("checkbox_checked", QByteArray(checkboxChecked, sizeof checkboxChecked - 1));
    bundle.addImage("checkbox_unchecked", QByteArray(checkboxUnchecked, sizeof checkboxUnchecked - 1));
    bundle.addImage("picker_gif", QByteArray(pickerGif, sizeof pickerGif - 1));
    bundle.addImage("picker_image", QByteArray(pickerImage, sizeof pickerImage - 1));
    bundle.addImage("picker_camera", QByteArray(pickerCamera, sizeof pickerCamera - 1));
    bundle.addImage("picker_gift", QByteArray(pickerGift, sizeof pickerGift - 1));
    for (const auto& [key, text] : strings)
        bundle.addString(key, QString::fromUtf8(text));
    installComponentLayouts(bundle);
}

}  // namespace velumo
