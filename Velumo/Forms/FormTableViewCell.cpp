/*
 * Implements what row cells share, the spacer's cell and the section views. A cell gathers
 * closures that end its observations and runs them on reuse, before it lets go of its row. The
 * section views compute their height from the wrapped title and place the label by the same
 * figures, so the two calculations must change together.
 */
#include <Velumo/Forms/FormTableViewCell.h>

#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

namespace {

constexpr double headerMinimumHeight = 44;
constexpr double footerMinimumHeight = 38;

}  // namespace

// Null before a delegate is set, after reuse and once the controller is destroyed, as the
// `QPointer` then clears itself.
FormTableViewCellDelegate* AnyFormTableViewCell::delegate() const {
    return dynamic_cast<FormTableViewCellDelegate*>(delegate_.data());
}

// Null fails the cast too and ends in `formsFatal`; `prepareForReuse` therefore clears the field
// directly.
void AnyFormTableViewCell::unsafeSetDelegate(QObject* delegate) {
    if (!dynamic_cast<FormTableViewCellDelegate*>(delegate)) formsFatal("A cell's delegate must be a form controller");
    delegate_ = delegate;
}

void AnyFormTableViewCell::prepareForReuse() {
    endObservations();
    delegate_ = nullptr;
    TableViewCell::prepareForReuse();
}

void AnyFormTableViewCell::restoreDefaultBackground() {
    setBackgroundColor(Qt::white);
}

// The list is moved out first, so a closure that adds a binding cannot disturb the loop.
void AnyFormTableViewCell::endObservations() {
    auto bindings = std::move(bindings_);
    bindings_.clear();
    for (auto& end : bindings)
        end();
}

VerticalSpaceFormItemCell::VerticalSpaceFormItemCell(QWidget* parent) : FormTableViewCell(parent) {
    setAccessibilityElementsHidden(this, true);
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

void VerticalSpaceFormItemCell::configure(const std::shared_ptr<VerticalSpaceFormItem>& item) {
    FormTableViewCell::configure(item);
    height_ = item->height();
    contentView()->setBackgroundColor(item->backgroundColor());
    updateGeometry();
}

// The fraction is dropped: a height of 12.7 gives 12.
QSize VerticalSpaceFormItemCell::sizeHint() const {
    return QSize(0, int(height_));
}

TableHeaderView::TableHeaderView(QWidget* parent) : TableHeaderView(parent, false) {}

TableHeaderView::TableHeaderView(QWidget* parent, bool footer)
    : TableViewHeaderFooterView(parent), footer_(footer), label_(new QLabel(this)) {
    requireColorPalette();
    label_->setWordWrap(true);
    label_->setFont(zenopMediumFont(13));
    auto palette = label_->palette();
    palette.setColor(QPalette::WindowText, zenopBlack());
    label_->setPalette(palette);
    label_->setObjectName(footer ? "sectionFooter" : "sectionTitle");
    if (!footer) setAccessibilityTraits(label_, AccessibilityTrait::header);
    contentView()->setBackgroundColor(footer ? zenopPageBackground() : QColor(Qt::transparent));
}

void TableHeaderView::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    label_->setText(title_ ? QString::fromStdString(*title_) : QString());
    updateGeometry();
}

// The null event lays out the label with the new margins and skips the base class's handler.
void TableHeaderView::adjustInsets(TableViewStyle style) {
    double inset = style == TableViewStyle::insetGrouped ? 18 : 14;
    if (leading_ != inset) leading_ = inset;
    if (trailing_ != inset) trailing_ = inset;
    resizeEvent(nullptr);
}

QSize TableHeaderView::sizeHint() const {
    return QSize(0, heightForWidth(width() > 0 ? width() : 375));
}

// With margins of 18, a width of 375 leaves 339 for the label. A text 17 high needs 41 in a
// header, raised to 44, and 33 in a footer, raised to 38.
int TableHeaderView::heightForWidth(int width) const {
    int labelWidth = std::max(1, int(width - leading_ - trailing_));
    int text = label_->text().isEmpty() ? 0 : label_->heightForWidth(labelWidth);
    // A header's title sits 8 points above its bottom with at least 16 above; a footer's 8 below its top.
    double needed = footer_ ? 8 + text + 8 : 16 + text + 8;
    return int(std::ceil(std::max(needed, footer_ ? footerMinimumHeight : headerMinimumHeight)));
}

// Spare height goes above a header's title: at height 44 with a text of 17, `top` is 19 instead of
// 16.
void TableHeaderView::resizeEvent(QResizeEvent* event) {
    if (event) TableViewHeaderFooterView::resizeEvent(event);
    int labelWidth = std::max(1, int(width() - leading_ - trailing_));
    int text = label_->text().isEmpty() ? 0 : label_->heightForWidth(labelWidth);
    int top = footer_ ? 8 : std::max(16, height() - 8 - text);
    label_->setGeometry(int(leading_), top, labelWidth, text);
}

}  // namespace velumo
