#pragma once

// The row models of a form. Every row derives from `FormItem`; rows have identity and live in a `shared_ptr`, and a
// form holds each row once. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QColor>
#include <QObject>

#include <Velumo/Forms/Observable.h>
#include <Velumo/Kit/TableView.h>

namespace velumo {

/// What the table does with a row after the user tapped it.
enum class CellSelectionBehaviour { none, deselect };

class FormItem : public QObject {
public:
    using SelectionHandler = std::function<void()>;

    FormItem(ObservablePointer<bool> isEnabled, bool isSeparatorHidden, TableViewCellAccessoryType accessoryType,
             CellSelectionBehaviour selectionBehaviour, SelectionHandler selectionHandler);
    ~FormItem() override;

    /// While it holds false, the table refuses to select the row.
    const ObservablePointer<bool>& isEnabled() const { return isEnabled_; }
    bool isSeparatorHidden() const { return isSeparatorHidden_; }
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    CellSelectionBehaviour selectionBehaviour() const { return selectionBehaviour_; }

    /// Called when the user taps the row; a host's row may override both.
    virtual SelectionHandler selectionHandler() const { return selectionHandler_; }
    virtual void setSelectionHandler(SelectionHandler handler) { selectionHandler_ = std::move(handler); }

private:
    ObservablePointer<bool> isEnabled_;
    bool isSeparatorHidden_;
    TableViewCellAccessoryType accessoryType_;
    CellSelectionBehaviour selectionBehaviour_;
    SelectionHandler selectionHandler_;
};

/// An empty row of a fixed height.
class VerticalSpaceFormItem final : public FormItem {
public:
    VerticalSpaceFormItem(double height, QColor backgroundColor);

    double height() const { return height_; }
    QColor backgroundColor() const { return backgroundColor_; }

private:
    double height_;
    QColor backgroundColor_;
};

/// The rows that take input and can be validated; only they get spacers and make up a form's validity.
class InputFormItemProtocol {
public:
    virtual ~InputFormItemProtocol() = default;

    virtual const ObservablePointer<std::optional<std::string>>& errorMessage() const = 0;
    virtual const ObservablePointer<bool>& isValid() const = 0;
    /// Validates now, as the user asked for it, and updates both observables.
    virtual void validate() = 0;
};

/// The row as an input row, or null.
InputFormItemProtocol* asInputFormItem(const std::shared_ptr<FormItem>& item);

}  // namespace velumo
