/*
 * Builds the sections and condenses the state of all input rows into one validity and one message.
 * A change in an observed row's validity runs updateValidity, which searches the rows in order and
 * publishes the message of the first invalid one. The edits change sections_ and inform no view;
 * FormController calls them and then updates its table. Rows are identified by address, so their
 * position can be looked up again after an edit.
 */
#include <Velumo/Forms/Form.h>

#include <unordered_map>

#include <Velumo/Forms/Internal/FormsPrelude.h>

namespace velumo {

namespace {

constexpr double spacerHeight = 12;

bool isInput(const std::shared_ptr<FormItem>& item) {
    return asInputFormItem(item) != nullptr;
}

}  // namespace

FormSection::FormSection(std::optional<std::string> header, std::vector<std::shared_ptr<FormItem>> items,
                         std::optional<std::string> footer, std::optional<QColor> backgroundColor,
                         bool shouldOptimizeEmptySpace)
    : header_(std::move(header)), footer_(std::move(footer)), backgroundColor_(backgroundColor) {
    if (!shouldOptimizeEmptySpace) {
        items_ = std::move(items);
        return;
    }
    auto color = backgroundColor ? *backgroundColor : zenopWhite();
    // Makes a new row each time: indexPath compares addresses, so a shared spacer would be found
    // only at its first place.
    auto spacer = [&] { return std::make_shared<VerticalSpaceFormItem>(spacerHeight, color); };
    // Neighbours are those of a row's first place: a row given twice is judged by where it first stands.
    std::unordered_map<const FormItem*, std::size_t> firstPlace;
    // Runs backwards so that the lowest index is written last and stays: in A, B, A the entry for
    // A is first 2, then 0.
    for (std::size_t index = items.size(); index-- > 0;)
        firstPlace[items[index].get()] = index;
    for (const auto& item : items) {
        if (!isInput(item)) {
            items_.push_back(item);
            continue;
        }
        const std::size_t index = firstPlace.at(item.get());
        // Only the edges of a run get a spacer: label, input, input, label becomes label, spacer,
        // input, input, spacer, label. Neighbours are read from items, which does not contain the
        // added spacers.
        if (index == 0 || !isInput(items[index - 1])) items_.push_back(spacer());
        items_.push_back(item);
        if (index + 1 == items.size() || !isInput(items[index + 1])) items_.push_back(spacer());
    }
}

FormSection::~FormSection() = default;

Form::Form(std::vector<std::shared_ptr<FormSection>> sections)
    : sections_(std::move(sections)),
      isValid_(Observable<bool>::make(true)),
      errorMessage_(Observable<std::optional<std::string>>::make(std::nullopt)) {
    // Inside a constructor the virtual sections() means Form's own, so the rows observed are those
    // of the given sections. Without input rows the validity stays true.
    for (auto& item : inputItems()) {
        asInputFormItem(item)->isValid()->addObserver(this, true, false, [this](bool) { updateValidity(); });
    }
}

Form::~Form() = default;

void Form::validate() {
    // The returned list shares ownership of the rows, so a handler that edits the form during the
    // loop does not disturb it.
    for (auto& item : inputItems())
        asInputFormItem(item)->validate();
}

std::optional<IndexPath> Form::indexPath(const FormItem& item) const {
    const auto& all = sections();
    for (std::size_t section = 0; section < all.size(); ++section) {
        const auto& items = all[section]->items();
        for (std::size_t row = 0; row < items.size(); ++row) {
            if (items[row].get() == &item) return IndexPath::forRow(int(row), int(section));
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<FormItem>> Form::inputItems() const {
    std::vector<std::shared_ptr<FormItem>> inputs;
    for (auto& section : sections()) {
        for (auto& item : section->items()) {
            if (isInput(item)) inputs.push_back(item);
        }
    }
    return inputs;
}

void Form::insertFormItem(std::shared_ptr<FormItem> item, IndexPath at) {
    auto& items = sections_.at(std::size_t(at.section))->items_;
    // Checked by hand because iterator arithmetic is not. A row equal to the count appends. A bad
    // section already throws in at(), where a negative number turns into a huge index.
    if (at.row() < 0 || std::size_t(at.row()) > items.size()) formsFatal("row outside the section");
    items.insert(items.begin() + at.row(), std::move(item));
}

void Form::insertFormSection(std::shared_ptr<FormSection> section, int at) {
    if (at < 0 || std::size_t(at) > sections_.size()) formsFatal("section outside the form");
    sections_.insert(sections_.begin() + at, std::move(section));
}

std::shared_ptr<FormItem> Form::removeFormItem(IndexPath at) {
    auto& items = sections_.at(std::size_t(at.section))->items_;
    // at() throws for a bad row before anything is erased, and the copy keeps the row alive for
    // the caller.
    auto item = items.at(std::size_t(at.row()));
    items.erase(items.begin() + at.row());
    return item;
}

std::shared_ptr<FormSection> Form::removeFormSection(int at) {
    auto section = sections_.at(std::size_t(at));
    sections_.erase(sections_.begin() + at);
    return section;
}

void Form::replaceFormSection(int at, std::shared_ptr<FormSection> section) {
    sections_.at(std::size_t(at)) = std::move(section);
}

void Form::updateValidity() {
    // A handler of the message may replace and so destroy this form; the validity must still be published.
    auto errorMessage = errorMessage_;
    auto isValid = isValid_;
    for (auto& item : inputItems()) {
        auto* input = asInputFormItem(item);
        if (!input->isValid()->value()) {
            // DoubleInputFieldFormItem, for one, publishes its message before its validity, so the
            // message read here belongs to the current failure.
            errorMessage->setValue(input->errorMessage()->value());
            isValid->setValue(false);
            return;
        }
    }
    errorMessage->setValue(std::nullopt);
    isValid->setValue(true);
}

}  // namespace velumo
