/*
 * Fills a list with the library's own pairings of row class and cell class. Each entry carries the
 * row's runtime type, both class names as text and a function that makes a cell, so code that
 * reads the list can create cells without knowing the concrete classes. Entries are appended one
 * per row class, and nothing here checks what the list already holds.
 */
#include <Velumo/Forms/Internal/FormRowKinds.h>

#include <Velumo/Forms/ButtonRows.h>
#include <Velumo/Forms/DetailRows.h>
#include <Velumo/Forms/DoubleInput.h>
#include <Velumo/Forms/FormController.h>
#include <Velumo/Forms/InputFieldFormView.h>
#include <Velumo/Forms/MediaRows.h>
#include <Velumo/Forms/PickerRows.h>
#include <Velumo/Forms/SplitPayment.h>
#include <Velumo/Forms/StripRows.h>
#include <Velumo/Forms/TextRows.h>
#include <Velumo/Forms/TextViewRow.h>

namespace velumo {

namespace {

// Makes one entry from a pair of classes. The values follow the field order of `FormRowKind`; both
// names are plain strings, so swapping them would still compile. `Cell` must be constructible
// without arguments and convert to `AnyFormTableViewCell*`, and `Row` must be a complete class for
// `typeid`.
template <class Row, class Cell>
FormRowKind kind(const char* row, const char* cell) {
    // `typeid(Row)` stands for that class alone, not for its subclasses. The lambda captures
    // nothing, so copies of the entry work alike, and each call hands a new cell to the caller,
    // who has to see to its lifetime.
    return {typeid(Row), row, cell, [] { return new Cell(); }};
}

}  // namespace

// Appends after whatever `kinds` holds, so a second call on the same list would enter each kind
// twice. The compiler does not compare the quoted names with the template arguments: when a class
// is renamed, change its text here too.
void addBuiltInFormRowKinds(std::vector<FormRowKind>& kinds) {
    kinds.push_back(
        kind<PreviewImageFormItem, PreviewImageFormItemCell>("PreviewImageFormItem", "PreviewImageFormItemCell"));
    kinds.push_back(kind<ContactFormItem, ContactFormItemCell>("ContactFormItem", "ContactFormItemCell"));
    kinds.push_back(
        kind<SplitPaymentFormItem, SplitPaymentFormItemCell>("SplitPaymentFormItem", "SplitPaymentFormItemCell"));
    kinds.push_back(
        kind<PrimaryButtonFormItem, PrimaryButtonFormItemCell>("PrimaryButtonFormItem", "PrimaryButtonFormItemCell"));
    kinds.push_back(kind<SecondaryButtonFormItem, SecondaryButtonFormItemCell>("SecondaryButtonFormItem",
                                                                               "SecondaryButtonFormItemCell"));
    kinds.push_back(kind<LinkFormItem, LinkFormItemCell>("LinkFormItem", "LinkFormItemCell"));
    kinds.push_back(kind<TogglableFormItem, TogglableFormItemCell>("TogglableFormItem", "TogglableFormItemCell"));
    kinds.push_back(kind<MenuFormItem, MenuFormItemCell>("MenuFormItem", "MenuFormItemCell"));
    kinds.push_back(kind<RichMenuFormItem, RichMenuFormItemCell>("RichMenuFormItem", "RichMenuFormItemCell"));
    kinds.push_back(kind<TextFormItem, TextFormItemCell>("TextFormItem", "TextFormItemCell"));
    // Both spacer classes are declared in the base headers, `FormItem.h` and
    // `FormTableViewCell.h`, which come in through `FormController.h`.
    kinds.push_back(
        kind<VerticalSpaceFormItem, VerticalSpaceFormItemCell>("VerticalSpaceFormItem", "VerticalSpaceFormItemCell"));
    kinds.push_back(kind<ImageFormItem, ImageFormItemCell>("ImageFormItem", "ImageFormItemCell"));
    kinds.push_back(kind<InfoBannerFormItem, InfoBannerFormItemCell>("InfoBannerFormItem", "InfoBannerFormItemCell"));
    kinds.push_back(kind<HorizontalPickerFormItem, HorizontalPickerFormItemCell>("HorizontalPickerFormItem",
                                                                                 "HorizontalPickerFormItemCell"));
    kinds.push_back(
        kind<InputTextViewFormItem, InputTextViewFormItemCell>("InputTextViewFormItem", "InputTextViewFormItemCell"));
    kinds.push_back(
        kind<EmojiPickerFormItem, EmojiPickerFormItemCell>("EmojiPickerFormItem", "EmojiPickerFormItemCell"));
    kinds.push_back(kind<MediaPickerButtonFormItem, MediaPickerButtonFormItemCell>("MediaPickerButtonFormItem",
                                                                                   "MediaPickerButtonFormItemCell"));
    kinds.push_back(kind<PreviewGIFFormItem, PreviewGIFFormItemCell>("PreviewGIFFormItem", "PreviewGIFFormItemCell"));
    kinds.push_back(kind<PreviewAnimationFormItem, PreviewAnimationFormItemCell>("PreviewAnimationFormItem",
                                                                                 "PreviewAnimationFormItemCell"));
    kinds.push_back(kind<DoubleInputFieldFormItem, DoubleInputFieldFormItemCell>("DoubleInputFieldFormItem",
                                                                                 "DoubleInputFieldFormItemCell"));
    kinds.push_back(
        kind<RightDetailFormItem, RightDetailFormItemCell>("RightDetailFormItem", "RightDetailFormItemCell"));
    kinds.push_back(kind<DetailedFormItem, DetailedFormItemCell>("DetailedFormItem", "DetailedFormItemCell"));
    kinds.push_back(
        kind<CheckmarkTextFormItem, CheckmarkTextFormItemCell>("CheckmarkTextFormItem", "CheckmarkTextFormItemCell"));
    kinds.push_back(kind<VerticalSubtitleFormItem, VerticalSubtitleFormItemCell>("VerticalSubtitleFormItem",
                                                                                 "VerticalSubtitleFormItemCell"));
    kinds.push_back(kind<RightDetailDatePickerFormItem, RightDetailDatePickerFormItemCell>(
        "RightDetailDatePickerFormItem", "RightDetailDatePickerFormItemCell"));
    kinds.push_back(kind<InputFieldListPickerFormItem, InputFieldListPickerFormItemCell>(
        "InputFieldListPickerFormItem", "InputFieldListPickerFormItemCell"));
    kinds.push_back(kind<InputFieldDatePickerFormItem, InputFieldDatePickerFormItemCell>(
        "InputFieldDatePickerFormItem", "InputFieldDatePickerFormItemCell"));
    // This cell class is a template instance, so its text includes the argument. That keeps its
    // reuse identifier apart from that of an instance for another row class.
    kinds.push_back(kind<InputFieldFormItem, InputFieldFormItemCell<InputFieldFormItem>>(
        "InputFieldFormItem", "InputFieldFormItemCell<InputFieldFormItem>"));
    kinds.push_back(kind<MoneyInputFieldFormItem, MoneyInputFieldFormItemCell>("MoneyInputFieldFormItem",
                                                                               "MoneyInputFieldFormItemCell"));
    kinds.push_back(kind<PhoneNumberInputFieldFormItem, PhoneNumberInputFieldFormItemCell>(
        "PhoneNumberInputFieldFormItem", "PhoneNumberInputFieldFormItemCell"));
    // An IBAN row is also an `InputFieldFormItem`, but its exact type differs, so the entry for
    // the base class does not cover it. A further subclass would likewise need an entry of its
    // own.
    kinds.push_back(kind<IBANInputFieldFormItem, IBANInputFieldFormItemCell>("IBANInputFieldFormItem",
                                                                             "IBANInputFieldFormItemCell"));
}

}  // namespace velumo
