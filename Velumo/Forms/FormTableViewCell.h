#pragma once

// The base of every row cell, the cell of the spacer row, and the section header and footer views. A cell is
// configured for one row at a time; what it observes of the row ends when it is reused or destroyed. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QPointer>

#include <Platform/Core/Errors/Exception.h>
#include <Velumo/Components/NibLoadable.h>
#include <Velumo/Forms/FormItem.h>
#include <Velumo/Kit/TableView.h>

namespace velumo {

/// What a cell may ask of its controller.
class FormTableViewCellDelegate {
public:
    virtual ~FormTableViewCellDelegate() = default;

    /// Measures the rows again, since this cell's content height changed.
    virtual void updateHeight(TableViewCell& cell) = 0;
    /// Moves the focus to the input row after `item`; true when there is none.
    virtual bool moveToNextInput(const FormItem& item) = 0;
};

/// The cell of any row kind, as the controller sees it.
class AnyFormTableViewCell : public TableViewCell {
public:
    explicit AnyFormTableViewCell(QWidget* parent = nullptr) : TableViewCell(parent) {}

    /// Hands the row to the cell's `configure`; a row of another kind is a programming error.
    virtual void unsafeConfigure(const std::shared_ptr<FormItem>& item) = 0;
    virtual std::shared_ptr<FormItem> anyFormItem() const = 0;

    FormTableViewCellDelegate* delegate() const;
    void unsafeSetDelegate(QObject* delegate);

    void prepareForReuse() override;

    /// The background the cell has before any section colours it.
    void restoreDefaultBackground();

protected:
    /// Subscribes with the cell as owner, until the cell is reused.
    template <class Value, class Handler>
    void observe(const ObservablePointer<Value>& observable, bool notifyInitialValue, Handler&& handler) {
        auto token = observable->addObserver(this, notifyInitialValue, false, std::forward<Handler>(handler));
        bindings_.push_back([weak = std::weak_ptr(observable), token] {
            if (auto observable = weak.lock()) observable->removeObserver(token);
        });
    }
    /// Runs `end` when the cell is reused, as `observe` does for its subscriptions.
    void addBinding(std::function<void()> end) { bindings_.push_back(std::move(end)); }
    /// Ends what `observe` started.
    void endObservations();

private:
    QPointer<QObject> delegate_;
    std::vector<std::function<void()>> bindings_;
};

template <class Item>
class FormTableViewCell : public AnyFormTableViewCell {
public:
    explicit FormTableViewCell(QWidget* parent = nullptr) : AnyFormTableViewCell(parent) {}

    const std::shared_ptr<Item>& formItem() const { return formItem_; }

    virtual void configure(const std::shared_ptr<Item>& item) { formItem_ = item; }

    void unsafeConfigure(const std::shared_ptr<FormItem>& item) override {
        auto typed = std::dynamic_pointer_cast<Item>(item);
        if (!typed)
            throw platform::Exception("ZNInternalInconsistencyException", "A row of another kind was handed to a cell");
        configure(typed);
    }
    std::shared_ptr<FormItem> anyFormItem() const override { return formItem_; }

    void prepareForReuse() override {
        AnyFormTableViewCell::prepareForReuse();
        formItem_.reset();
    }

private:
    std::shared_ptr<Item> formItem_;
};

class VerticalSpaceFormItemCell final : public FormTableViewCell<VerticalSpaceFormItem> {
public:
    explicit VerticalSpaceFormItemCell(QWidget* parent = nullptr);

    void configure(const std::shared_ptr<VerticalSpaceFormItem>& item) override;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

private:
    double height_ = 0;
};

/// A section's title above its rows.
class TableHeaderView : public TableViewHeaderFooterView, public Reusable<TableHeaderView> {
public:
    explicit TableHeaderView(QWidget* parent = nullptr);

    // A host's subclass may override these; the form controller reaches them through here.
    virtual std::optional<std::string> title() const { return title_; }
    virtual void setTitle(std::optional<std::string> title);
    QLabel* headerTitleLabel() const { return label_; }

    /// Margins of 18 points in the inset-grouped style, else 14.
    virtual void adjustInsets(TableViewStyle style);
    double leadingInset() const { return leading_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    TableHeaderView(QWidget* parent, bool footer);
    void resizeEvent(QResizeEvent* event) override;

private:
    bool footer_;
    std::optional<std::string> title_;
    QLabel* label_;
    double leading_ = 18;
    double trailing_ = 18;
};

/// A section's note below its rows, on the page background.
class TableFooterView : public TableHeaderView, public Reusable<TableFooterView> {
public:
    using Reusable<TableFooterView>::reuseIdentifier;

    explicit TableFooterView(QWidget* parent = nullptr) : TableHeaderView(parent, true) {}

    QLabel* footerTitleLabel() const { return headerTitleLabel(); }
};

}  // namespace velumo
