/*
 * Shows one share of a split bill and keeps the field, the host's amount and the validity flag in
 * step. The item builds the formatter and the rules and judges an amount by the text it would be
 * shown as. The cell takes over that formatter in configure() and then runs on observers: a new
 * amount is written to the field, a lock changes its font, the switch starts or stops the shake.
 * In the other direction, typing only reformats the field; the amount reaches the host when
 * editing ends and comes back through the same observers.
 */
#include <Velumo/Forms/SplitPayment.h>

#include <QBoxLayout>
#include <QPointer>
#include <QTimer>

#include <Platform/Core/Text/Unicode.h>
#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

namespace {

constexpr std::size_t splitIntegerDigits = 6;
constexpr const char* shakeKey = "shake";
// Offsets from the resting place, read by shake(), which has the 8 steps between these 9 values
// written into its arithmetic. The last is 0, so the motion ends where the field belongs.
const double shakeValues[] = {-20, 20, -20, 20, -10, 10, -5, 5, 0};

void colourLabel(QLabel* label, const QFont& font, const QColor& color) {
    // Plain text, because a QLabel otherwise guesses the format and would render a name that looks
    // like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    auto palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

SplitPaymentFormItem::SplitPaymentFormItem(AvatarView::Source avatar, std::string name, std::string phoneNumber,
                                           std::string currency, std::optional<Amount> amount,
                                           std::optional<std::string> amountInfo, ObservablePointer<bool> isLocked,
                                           ObservablePointer<bool> shouldAnimateAmount,
                                           std::function<void(SplitPaymentFormItem&)> deleteTapHandler)
    : FormItem(Observable<bool>::make(true), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      avatar_(std::move(avatar)),
      name_(std::move(name)),
      phoneNumber_(std::move(phoneNumber)),
      amount_(std::move(amount)),
      amountInfo_(std::move(amountInfo)),
      isLocked_(std::move(isLocked)),
      shouldAnimateAmount_(std::move(shouldAnimateAmount)),
      deleteTapHandler_(std::move(deleteTapHandler)),
      formatter_(std::make_shared<MoneyInputFieldFormatting>(std::move(currency), splitIntegerDigits)),
      validationRules_{std::make_shared<MoneyRule>(formatter_, makeValidationError("")),
                       std::make_shared<MaxMoneyRule>(formatter_, platform::Decimal(1000000), makeValidationError(""))},
      isValid_(Observable<bool>::make(false)) {
    // Without an amount there is nothing to judge: no observer is added and isValid_ stays false.
    if (!amount_) return;
    (*amount_)->addObserver(this, [this](const platform::Decimal& value) { validate(value); });
    // The starting amount is judged here, so that isValid_ fits it before the first change.
    validate((*amount_)->value());
}

SplitPaymentFormItem::~SplitPaymentFormItem() = default;

std::string SplitPaymentFormItem::amountText(const platform::Decimal& amount) const {
    // Also the text that validate() hands to the rules, so the rules judge what the field shows.
    return formatter_->currencyCode() + "\u00A0" + MoneyFormatter::string(amount);
}

void SplitPaymentFormItem::validate(const platform::Decimal& amount) {
    auto text = amountText(amount);
    for (const auto& rule : validationRules_) {
        if (!rule->validate(text)) {
            isValid_->setValue(false);
            return;
        }
    }
    isValid_->setValue(true);
}

SplitPaymentFormItemCell::SplitPaymentFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      deleteButton_(new Button(contentView())),
      contactAvatarView_(new AvatarView(contentView())),
      nameLabel_(new QLabel(contentView())),
      phoneNumberLabel_(new QLabel(contentView())),
      amountInfoLabel_(new QLabel(contentView())),
      amountTextField_(new CustomizableTextField(contentView())),
      unlockedAmountFont_(zenopRegularFont(16)),
      lockedAmountFont_(zenopBoldFont(16)) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    contactAvatarView_->setFixedSize(60, 60);
    colourLabel(nameLabel_, zenopBoldFont(13), zenopBlack());
    colourLabel(phoneNumberLabel_, zenopMediumFont(11), zenopBlack());
    // No colour of its own: a label's default, as the kit's other such labels have.
    amountInfoLabel_->setTextFormat(Qt::PlainText);
    amountInfoLabel_->setFont(zenopRegularFont(11));
    amountTextField_->setNormalBackgroundColor(Qt::transparent);
    amountTextField_->setFont(unlockedAmountFont_);
    amountTextField_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountTextField_->setBorderWidth(1);
    amountTextField_->setInsets(10, 10);
    amountTextField_->setFixedSize(130, 40);
    deleteButton_->setTitle(QString::fromUtf8("\u2715"), ControlState::normal);
    deleteButton_->setFixedSize(28, 28);
    auto* texts = new QVBoxLayout();
    texts->addStretch();
    texts->addWidget(nameLabel_);
    texts->addWidget(phoneNumberLabel_);
    texts->addStretch();
    auto* amount = new QVBoxLayout();
    amount->addWidget(amountTextField_);
    amount->addWidget(amountInfoLabel_, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(contactAvatarView_);
    layout->addLayout(texts, 1);
    layout->addLayout(amount);
    layout->addWidget(deleteButton_);
    amountTextField_->onEditingDidBegin = [this] { onEditingBegan(); };
    amountTextField_->onEditingChanged = [this] { onEditingChanged(); };
    amountTextField_->onEditingDidEnd = [this] { onEditingDidEnd(); };
    amountTextField_->shouldChangeCharacters = [this](TextRange range, std::string_view replacement) {
        return !formatter_ || formatter_->textField(*amountTextField_, range, replacement);
    };
    amountTextField_->onShouldReturn = [] { return true; };
    deleteButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { deleteTap(); });
}

void SplitPaymentFormItemCell::configure(const std::shared_ptr<SplitPaymentFormItem>& item) {
    FormTableViewCell::configure(item);
    // Set before the observers below, since the amount observer uses formatter_ as soon as it
    // runs.
    formatter_ = item->formatter();
    deleteButton_->setVisible(bool(item->deleteTapHandler()));
    contactAvatarView_->setAvatarSource(item->avatar());
    nameLabel_->setText(QString::fromStdString(item->name()));
    phoneNumberLabel_->setText(QString::fromStdString(item->phoneNumber()));
    amountTextField_->setVisible(item->amount().has_value());
    amountInfoLabel_->setVisible(item->amountInfo().has_value());
    // A row without a note also clears the text, so that nothing of an earlier row stays in the
    // hidden label.
    amountInfoLabel_->setText(QString::fromStdString(item->amountInfo().value_or("")));
    // The observed values belong to the host and can outlive the cell, so the callbacks hold it by
    // QPointer, which turns null when the cell is destroyed.
    QPointer<SplitPaymentFormItemCell> cell = this;
    observe(item->isLocked(), true, [cell](bool locked) {
        if (cell) cell->amountTextField_->setFont(locked ? cell->lockedAmountFont_ : cell->unlockedAmountFont_);
    });
    if (item->amount()) {
        std::weak_ptr<SplitPaymentFormItem> weakItem = item;
        observe(*item->amount(), true, [cell, weakItem](const platform::Decimal& amount) {
            auto item = weakItem.lock();
            if (!cell || !item) return;
            auto text = item->amountText(amount);
            cell->amountTextField_->setText(text);
            // A refused keystroke goes back to the amount shown, not to an older one.
            cell->formatter_->setPreviousText(text);
        });
    }
    observe(item->shouldAnimateAmount(), true, [cell](bool animate) {
        if (!cell) return;
        if (animate) {
            cell->shake();
        } else {
            Animation::cancel(cell->amountTextField_, shakeKey);
        }
    });
}

bool SplitPaymentFormItemCell::isShaking() const {
    return Animation::isRunning(amountTextField_, shakeKey);
}

void SplitPaymentFormItemCell::shake() {
    QPointer<CustomizableTextField> field = amountTextField_;
    // A running shake first puts the field back, so that the new one starts from its resting place.
    Animation::cancel(field, shakeKey);
    // Taken after the cancel: read earlier, it could be an offset position in mid-shake, and the
    // field would creep away from its place.
    int origin = field->x();
    // The curve is linear because the key values alone shape the motion; another curve would space
    // them unevenly over the second.
    Animation::run(
        field, shakeKey, {platform::Seconds(1.0), {}, AnimationCurve::linear},
        [field, origin](double progress) {
            if (!field) return;
            // Nine key values at even times, joined straight.
            double position = progress * 8;
            // Capped at 7, so that index + 1 stays inside the nine values at the end. At progress
            // 0.3 the position is 2.4, between -20 and 20, which gives -20 + 40 * 0.4 = -4. At
            // progress 1 the position is 8 and the index 7, which gives 5 - 5 * 1 = 0.
            int index = std::min(7, int(position));
            double offset = shakeValues[index] + (shakeValues[index + 1] - shakeValues[index]) * (position - index);
            field->move(origin + int(offset), field->y());
        },
        [field, origin](bool) {
            if (field) field->move(origin, field->y());
        });
}

void SplitPaymentFormItemCell::onEditingBegan() {
    // QLineEdit's own text, since setSelection() counts QString units and not UTF-8 bytes: the
    // no-break space is one unit but two bytes.
    auto text = amountTextField_->QLineEdit::text();
    auto amount = formatter_ ? formatter_->decimalMoneyAmount(text.toStdString()) : std::nullopt;
    bool zero = amount && !amount->isNaN() && amount->isZero();
    auto code = QString::fromStdString(formatter_ ? formatter_->currencyCode() : std::string());
    auto start = text.indexOf(code, 0, Qt::CaseInsensitive);
    // Counted from the front of the text, so it fits text that starts with the code, as
    // amountText() writes it. For EUR and a zero share the text is "EUR 0.00": from is 4, the
    // length 8, and the selection covers the 4 characters of the amount.
    auto from = code.size() + 1;
    // After the event that gave the focus: a click places the caret where it landed once this has run.
    QTimer::singleShot(0, amountTextField_, [field = QPointer(amountTextField_), zero, start, from, text] {
        if (!field) return;
        // A share that is not zero, or cannot be read, keeps its text and gets the caret at the
        // end.
        if (!zero) {
            field->end(false);
        } else if (start >= 0 && from <= text.size()) {
            // Only the amount after the code and its space is selected, so that typing replaces it.
            field->setSelection(int(from), int(text.size() - from));
        } else {
            field->selectAll();
        }
    });
}

void SplitPaymentFormItemCell::onEditingChanged() {
    if (!formatter_) return;
    auto text = formatter_->formatTextOnEditingChanged(amountTextField_->text());
    amountTextField_->setText(text);
}

void SplitPaymentFormItemCell::onEditingDidEnd() {
    auto item = formItem();
    if (!formatter_ || !item) return;
    auto text = formatter_->formatTextOnEditingDidEnd(amountTextField_->text());
    amountTextField_->setText(text);
    // The amount is read from the tidied text, so the value handed over is the one the field
    // shows.
    auto amount = formatter_->decimalMoneyAmount(text);
    // Not-a-number (a lone separator or minus sign) leaves the share as it was.
    if (amount && !amount->isNaN() && item->amount()) (*item->amount())->setValue(*amount);
}

void SplitPaymentFormItemCell::deleteTap() {
    auto item = formItem();
    if (item && item->deleteTapHandler()) {
        // Copied, so that the function stays alive while it runs even if it removes this row and
        // its item.
        auto handler = item->deleteTapHandler();
        handler(*item);
    }
}

}  // namespace velumo
