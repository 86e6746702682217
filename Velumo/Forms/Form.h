#pragma once

// A screen of the form engine, without views: sections of rows, the validity of the input rows and the first error
// message among them. Main thread only.

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QObject>

#include <Velumo/Forms/FormItem.h>
#include <Velumo/Kit/CollectionView.h>

namespace velumo {

class FormSection {
public:
    /// With `shouldOptimizeEmptySpace`, every run of input rows gets a 12-point spacer before and after it, of the
    /// section's colour or else white.
    FormSection(std::optional<std::string> header, std::vector<std::shared_ptr<FormItem>> items,
                std::optional<std::string> footer, std::optional<QColor> backgroundColor,
                bool shouldOptimizeEmptySpace);
    virtual ~FormSection();

    const std::optional<std::string>& header() const { return header_; }
    /// A host's section may override it; the form and its controller read the rows through here.
    virtual const std::vector<std::shared_ptr<FormItem>>& items() const { return items_; }
    const std::optional<std::string>& footer() const { return footer_; }
    /// When present, every cell of the section gets it as background.
    const std::optional<QColor>& backgroundColor() const { return backgroundColor_; }

private:
    friend class Form;

    std::optional<std::string> header_;
    std::vector<std::shared_ptr<FormItem>> items_;
    std::optional<std::string> footer_;
    std::optional<QColor> backgroundColor_;
};

/// Its validity and message follow the input rows it held at creation; the edits change the sections only. A host's
/// form may override the operations below, which the form itself and its controller reach through here.
class Form : public QObject {
public:
    explicit Form(std::vector<std::shared_ptr<FormSection>> sections);
    ~Form() override;

    virtual const std::vector<std::shared_ptr<FormSection>>& sections() const { return sections_; }
    /// True when every input row is valid.
    const ObservablePointer<bool>& isValid() const { return isValid_; }
    /// The message of the first invalid input row.
    const ObservablePointer<std::optional<std::string>>& errorMessage() const { return errorMessage_; }

    /// Asks every input row to validate, in order.
    virtual void validate();

    /// The first position of the row, compared by identity.
    virtual std::optional<IndexPath> indexPath(const FormItem& item) const;
    /// The input rows of all sections, in order.
    std::vector<std::shared_ptr<FormItem>> inputItems() const;

    // Positions must lie in the form; the row number of an insertion may equal the section's row count.
    virtual void insertFormItem(std::shared_ptr<FormItem> item, IndexPath at);
    virtual void insertFormSection(std::shared_ptr<FormSection> section, int at);
    virtual std::shared_ptr<FormItem> removeFormItem(IndexPath at);
    virtual std::shared_ptr<FormSection> removeFormSection(int at);
    virtual void replaceFormSection(int at, std::shared_ptr<FormSection> section);

private:
    void updateValidity();

    std::vector<std::shared_ptr<FormSection>> sections_;
    ObservablePointer<bool> isValid_;
    ObservablePointer<std::optional<std::string>> errorMessage_;
};

}  // namespace velumo
