/*
 * Connects a Form with a TableView: it answers the table's questions about counts, cells and
 * heights from the form, and applies edits to both. configure() must come before rows can be
 * shown, as it registers the cells and fills the map from a row's dynamic type to its cell. Cells
 * reach the controller as their delegate, to have their row measured again or to move on to the
 * next input. FormViewController holds the table and one controller at a time, which it replaces
 * with each new form.
 */
#include <Velumo/Forms/FormController.h>

#include <algorithm>

#include <QShowEvent>
#include <QVBoxLayout>

#include <Velumo/Forms/Internal/FormRowKinds.h>
#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Style/Colors.h>

namespace velumo {

namespace {

// One list for all controllers, filled with the built-in kinds on first use. configure() copies
// from it, so a kind registered later reaches only tables configured after that.
std::vector<FormRowKind>& rowKinds() {
    static std::vector<FormRowKind> kinds = [] {
        std::vector<FormRowKind> builtIn;
        addBuiltInFormRowKinds(builtIn);
        return builtIn;
    }();
    return kinds;
}

// This test and isShown differ for an empty text: an empty header gets no view from sectionView,
// yet heightForHeaderInSection counts it as present and returns automaticDimension.
bool isPresent(const std::optional<std::string>& text) {
    return text.has_value();
}
bool isShown(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

const std::vector<FormRowKind>& formRowKinds() {
    return rowKinds();
}

void registerFormRowKind(FormRowKind kind) {
    rowKinds().push_back(std::move(kind));
}

FormController::FormController(std::shared_ptr<Form> form) : form_(std::move(form)) {}

// Another controller may have taken over a table in the meantime, so only links that still point
// here are cut. A destroyed table has turned its QPointer null and is skipped.
FormController::~FormController() {
    for (const auto& table : configuredTables_) {
        if (table && table->dataSource() == this) table->setDataSource(nullptr);
        if (table && table->delegate() == this) table->setDelegate(nullptr);
    }
}

void FormController::configure(TableView* tableView) {
    registerHeaderFooterView<TableHeaderView>(*tableView);
    registerHeaderFooterView<TableFooterView>(*tableView);
    for (const auto& kind : formRowKinds()) {
        reuseIdentifiersMap_[kind.rowTypeName] = kind.cellTypeName;
        // A later kind for the same row type replaces the earlier one, so a registered kind can
        // take the place of a built-in one.
        cellIdentifiers_.insert_or_assign(kind.row, kind.cellTypeName);
        tableView->registerCellClass(kind.cellTypeName, kind.makeCell);
    }
    tableView->setRowHeight(automaticDimension);
    requireColorPalette();
    tableView->setBackgroundColor(zenopPageBackground());
    tableView->setSeparatorColor(zenopPageBackground());
    tableView->setKeyboardDismissMode(KeyboardDismissMode::interactive);
    // Set after the registrations, because from here on the table can ask this controller for
    // cells.
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    setTableView(tableView);
    if (std::ranges::find(configuredTables_, QPointer<TableView>(tableView)) == configuredTables_.end())
        configuredTables_.push_back(tableView);
    // Drops the old handler first; the assignment alone would build the new one while the old one
    // still existed.
    keyboardHandler_.reset();
    keyboardHandler_ = std::make_unique<KeyboardNotificationHandler>(tableView);
}

void FormController::deselectSelectedRow(bool animated) {
    TableView* table = tableView();
    if (!table) return;
    if (auto selected = table->indexPathForSelectedRow()) table->deselectRow(*selected, animated);
}

void FormController::insertFormItem(std::shared_ptr<FormItem> item, IndexPath at, TableViewRowAnimation animation) {
    // The form changes first, because the table reads its counts and rows from it through this
    // controller. The other edits keep the same order.
    form_->insertFormItem(std::move(item), at);
    if (TableView* table = tableView()) table->insertRows({at}, animation);
}

void FormController::deleteFormItem(IndexPath at, TableViewRowAnimation animation) {
    // Holds the row until the table call is over, so that it outlives the removal of its cell.
    auto removed = form_->removeFormItem(at);
    if (TableView* table = tableView()) table->deleteRows({at}, animation);
}

void FormController::insertFormSection(std::shared_ptr<FormSection> section, int at, TableViewRowAnimation animation) {
    form_->insertFormSection(std::move(section), at);
    if (TableView* table = tableView()) table->insertSections({at}, animation);
}

void FormController::deleteFormSection(int at, TableViewRowAnimation animation) {
    // Keeps the section and its rows alive across the table call, as in deleteFormItem.
    auto removed = form_->removeFormSection(at);
    if (TableView* table = tableView()) table->deleteSections({at}, animation);
}

void FormController::replaceFormSection(int at, std::shared_ptr<FormSection> section, TableViewRowAnimation animation) {
    form_->replaceFormSection(at, std::move(section));
    if (TableView* table = tableView()) table->reloadSections({at}, animation);
}

int FormController::numberOfSections(TableView&) {
    return int(form_->sections().size());
}

int FormController::numberOfRowsInSection(TableView&, int section) {
    return int(form_->sections().at(std::size_t(section))->items().size());
}

// The reference lasts only as long as something holds the row. didSelectRowAt, which runs a
// handler that may remove it, therefore uses sharedItemAt.
const FormItem& FormController::itemAt(IndexPath indexPath) const {
    return *sharedItemAt(indexPath);
}

std::shared_ptr<FormItem> FormController::sharedItemAt(IndexPath indexPath) const {
    return form_->sections().at(std::size_t(indexPath.section))->items().at(std::size_t(indexPath.row()));
}

TableViewCell* FormController::cellForRowAt(TableView& tableView, IndexPath indexPath) {
    const auto& section = form_->sections().at(std::size_t(indexPath.section));
    auto item = section->items().at(std::size_t(indexPath.row()));
    // Looks up the exact dynamic type: a class derived from a registered row type is not found
    // under its base and needs a kind of its own.
    auto identifier = cellIdentifiers_.find(typeid(*item));
    if (identifier == cellIdentifiers_.end()) formsFatal("A row kind without a cell cannot be shown");
    auto* cell = dynamic_cast<AnyFormTableViewCell*>(tableView.dequeueReusableCell(identifier->second, indexPath));
    if (!cell) formsFatal("The cell of a row kind is no form cell");
    auto inset = cell->separatorInset();
    // An inset as wide as the table leaves no room for the separator line.
    inset.left = item->isSeparatorHidden() ? tableView.width() : automaticDimension;
    cell->setSeparatorInset(inset);
    // A recycled cell may come from a coloured section.
    cell->restoreDefaultBackground();
    cell->unsafeConfigure(item);
    cell->unsafeSetDelegate(this);
    cell->setAccessoryType(item->accessoryType());
    // Applied after unsafeConfigure, so that the section's colour wins over a background set
    // there.
    if (section->backgroundColor()) cell->setBackgroundColor(*section->backgroundColor());
    return cell;
}

TableViewHeaderFooterView* FormController::sectionView(TableView& tableView, int section, bool header) {
    const auto& formSection = form_->sections().at(std::size_t(section));
    const auto& text = header ? formSection->header() : formSection->footer();
    if (!isShown(text)) return nullptr;
    // Both kinds of view are handled through TableHeaderView, so title and insets are set in one
    // place. An absent or empty text has already returned without a view.
    TableHeaderView* view = header ? dequeueReusableHeaderFooterView<TableHeaderView>(tableView)
                                   : dequeueReusableHeaderFooterView<TableFooterView>(tableView);
    view->setTitle(text);
    view->adjustInsets(tableView.style());
    return view;
}

TableViewHeaderFooterView* FormController::viewForHeaderInSection(TableView& tableView, int section) {
    return sectionView(tableView, section, true);
}

TableViewHeaderFooterView* FormController::viewForFooterInSection(TableView& tableView, int section) {
    return sectionView(tableView, section, false);
}

// Without a header the inset grouped style still keeps a height of 30, while the other styles get
// tinyDimension.
std::optional<double> FormController::heightForHeaderInSection(TableView& tableView, int section) {
    if (isPresent(form_->sections().at(std::size_t(section))->header())) return automaticDimension;
    return tableView.style() == TableViewStyle::insetGrouped ? 30 : tinyDimension;
}

std::optional<double> FormController::estimatedHeightForHeaderInSection(TableView&, int section) {
    return isPresent(form_->sections().at(std::size_t(section))->header()) ? 44 : tinyDimension;
}

std::optional<double> FormController::heightForFooterInSection(TableView&, int section) {
    return isPresent(form_->sections().at(std::size_t(section))->footer()) ? automaticDimension : tinyDimension;
}

std::optional<double> FormController::estimatedHeightForFooterInSection(TableView& tableView, int section) {
    if (isPresent(form_->sections().at(std::size_t(section))->footer())) return 44;
    return tableView.style() == TableViewStyle::insetGrouped ? 30 : tinyDimension;
}

// Returning no path refuses the selection of a disabled row.
std::optional<IndexPath> FormController::willSelectRowAt(TableView&, IndexPath indexPath) {
    if (itemAt(indexPath).isEnabled()->value()) return indexPath;
    return std::nullopt;
}

void FormController::didSelectRowAt(TableView& tableView, IndexPath indexPath) {
    // The handler may edit the form or drop this controller's row: keep what the steps need.
    auto item = sharedItemAt(indexPath);
    QPointer<TableView> table = &tableView;
    // The handler may set another form on the FormViewController, which destroys this controller.
    // After the call, members are therefore reached only through this pointer, and the table
    // through its own.
    const QPointer<FormController> self = this;
    if (auto handler = item->selectionHandler()) handler();
    if (item->selectionBehaviour() != CellSelectionBehaviour::deselect || !table) return;
    // A handler that moved the row moved its selection with it; one that dropped the row or the whole form took the
    // selection along.
    const auto now = self && table->dataSource() == self.data() ? self->form_->indexPath(*item) : std::nullopt;
    // Uses the position found after the handler: if it inserted a row above row 2 of the section,
    // the item is now at row 3, and the old path would name another row.
    if (now) table->deselectRow(*now, true);
}

// Called by a cell whose height changed, as when DoubleInputFieldFormItemCell shows or hides its
// error. A cell that stands for no row at the moment is ignored.
void FormController::updateHeight(TableViewCell& cell) {
    TableView* table = tableView();
    if (!table) formsFatal("A cell asked an unbound controller for its height");
    // Only the asking row is measured again; the rows after it move.
    if (auto at = table->indexPathForCell(&cell)) {
        table->performBatchUpdates([table, at] { table->invalidateRowHeight(*at); }, nullptr);
    }
}

// Finds the next input across section borders, scrolls to it and gives it the focus. The result is
// handed back by the field's return handler: with inputs A, B and C, leaving B returns false, and
// leaving C returns true because nothing follows.
bool FormController::moveToNextInput(const FormItem& item) {
    auto inputs = form_->inputItems();
    auto found = std::find_if(inputs.begin(), inputs.end(), [&](const auto& input) { return input.get() == &item; });
    if (found == inputs.end()) formsFatal("Only an input row of the form has a next input");
    if (std::next(found) == inputs.end()) return true;
    auto position = form_->indexPath(**std::next(found));
    TableView* table = tableView();
    if (!position || !table) return false;
    table->scrollToRow(*position, TableViewScrollPosition::none, true);
    // An input off screen gets its cell at once, so that it takes the focus while the scroll brings it in.
    if (auto* cell = table->cellForRowMadeNow(*position)) cell->becomeFirstResponder();
    return false;
}

FormViewController::FormViewController(TableViewStyle tableStyle, QWidget* parent)
    : QWidget(parent), tableView_(new TableView(this, tableStyle)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView_);
}

FormViewController::~FormViewController() = default;

void FormViewController::setForm(std::shared_ptr<Form> form) {
    form_ = std::move(form);
    if (form_) {
        // Stored first: what runs while the table is configured reaches this controller, and the previous one is gone.
        formController_ = std::make_unique<FormController>(form_);
        formController_->configure(tableView_);
    } else {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
        formController_.reset();
    }
    // Needed in both branches: without a new form the table must still drop the rows of the old
    // one.
    tableView_->reloadData();
}

void FormViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Clears a selection that lasted while the view was hidden, for example behind a screen that
    // the row opened.
    if (FormController* controller = formController()) controller->deselectSelectedRow(false);
}

}  // namespace velumo
