#pragma once

// Shows one `Form` in a table: one cell class per row kind, the section views and their heights, taps, the form's
// positional edits with row animations, and the two requests of cells. Every row kind joins the registry of row kinds
// once; a row is shown by the cell of its exact class. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <QObject>
#include <QPointer>

#include <Velumo/Forms/Form.h>
#include <Velumo/Forms/FormTableViewCell.h>
#include <Velumo/Forms/Keyboard.h>
#include <Velumo/Kit/TableView.h>

namespace velumo {

struct FormRowKind {
    std::type_index row;
    /// The row class's name, the key of `reuseIdentifiersMap`.
    std::string rowTypeName;
    /// The cell class's name, its reuse identifier.
    std::string cellTypeName;
    std::function<AnyFormTableViewCell*()> makeCell;
};

/// The row kinds in the order of registration: the library's own, then what a host added.
const std::vector<FormRowKind>& formRowKinds();
void registerFormRowKind(FormRowKind kind);

template <class Row, class Cell>
void registerFormRowKind(std::string rowTypeName, std::string cellTypeName) {
    registerFormRowKind({typeid(Row), std::move(rowTypeName), std::move(cellTypeName), [] { return new Cell(); }});
}

class FormController : public QObject,
                       public TableViewDataSource,
                       public TableViewDelegate,
                       public FormTableViewCellDelegate {
public:
    explicit FormController(std::shared_ptr<Form> form);
    ~FormController() override;

    const std::shared_ptr<Form>& form() const { return form_; }
    // A host's controller may override these four; the controller reaches them through here.
    virtual TableView* tableView() const { return tableView_; }
    /// Only stores the table: `configure` is what binds one.
    virtual void setTableView(TableView* tableView) { tableView_ = tableView; }
    const std::map<std::string, std::string>& reuseIdentifiersMap() const { return reuseIdentifiersMap_; }
    KeyboardNotificationHandler* keyboardHandler() const { return keyboardHandler_.get(); }

    /// Binds the table; again on each call, with a new keyboard handler.
    virtual void configure(TableView* tableView);
    virtual void deselectSelectedRow(bool animated);

    // Each edit changes the form, then the bound table.
    void insertFormItem(std::shared_ptr<FormItem> item, IndexPath at, TableViewRowAnimation animation);
    void deleteFormItem(IndexPath at, TableViewRowAnimation animation);
    void insertFormSection(std::shared_ptr<FormSection> section, int at, TableViewRowAnimation animation);
    void deleteFormSection(int at, TableViewRowAnimation animation);
    void replaceFormSection(int at, std::shared_ptr<FormSection> section, TableViewRowAnimation animation);

    // The table's questions.
    int numberOfSections(TableView& tableView) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAt(TableView& tableView, IndexPath indexPath) override;
    TableViewHeaderFooterView* viewForHeaderInSection(TableView& tableView, int section) override;
    TableViewHeaderFooterView* viewForFooterInSection(TableView& tableView, int section) override;
    std::optional<double> heightForHeaderInSection(TableView& tableView, int section) override;
    std::optional<double> estimatedHeightForHeaderInSection(TableView& tableView, int section) override;
    std::optional<double> heightForFooterInSection(TableView& tableView, int section) override;
    std::optional<double> estimatedHeightForFooterInSection(TableView& tableView, int section) override;
    std::optional<IndexPath> willSelectRowAt(TableView& tableView, IndexPath indexPath) override;
    void didSelectRowAt(TableView& tableView, IndexPath indexPath) override;

    // The cells' requests.
    void updateHeight(TableViewCell& cell) override;
    bool moveToNextInput(const FormItem& item) override;

private:
    const FormItem& itemAt(IndexPath indexPath) const;
    std::shared_ptr<FormItem> sharedItemAt(IndexPath indexPath) const;
    TableViewHeaderFooterView* sectionView(TableView& tableView, int section, bool header);

    std::shared_ptr<Form> form_;
    QPointer<TableView> tableView_;
    /// Every table configured so far: one left for another still asks this controller until it goes.
    std::vector<QPointer<TableView>> configuredTables_;
    std::map<std::string, std::string> reuseIdentifiersMap_;
    std::map<std::type_index, std::string> cellIdentifiers_;
    std::unique_ptr<KeyboardNotificationHandler> keyboardHandler_;
};

/// A screen that shows a form in a table filling it.
class FormViewController : public QWidget {
public:
    explicit FormViewController(TableViewStyle tableStyle = TableViewStyle::plain, QWidget* parent = nullptr);
    ~FormViewController() override;

    // A host's subclass may override these; the screen reaches them through here.
    virtual const std::shared_ptr<Form>& form() const { return form_; }
    /// Makes a new controller for the form, even the same one, and stores it before it configures the table; then
    /// reloads the table.
    virtual void setForm(std::shared_ptr<Form> form);
    virtual FormController* formController() const { return formController_.get(); }
    TableView* tableView() const { return tableView_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<Form> form_;
    TableView* tableView_;
    std::unique_ptr<FormController> formController_;
};

}  // namespace velumo
