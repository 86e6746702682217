/*
 * Builds the row models and tells input rows from the rest.
 */
#include <Velumo/Forms/FormItem.h>

namespace velumo {

FormItem::FormItem(ObservablePointer<bool> isEnabled, bool isSeparatorHidden, TableViewCellAccessoryType accessoryType,
                   CellSelectionBehaviour selectionBehaviour, SelectionHandler selectionHandler)
    : isEnabled_(std::move(isEnabled)),
      isSeparatorHidden_(isSeparatorHidden),
      accessoryType_(accessoryType),
      selectionBehaviour_(selectionBehaviour),
      selectionHandler_(std::move(selectionHandler)) {}

FormItem::~FormItem() = default;

// An empty `SelectionHandler` throws when called, so test a spacer's handler first.
VerticalSpaceFormItem::VerticalSpaceFormItem(double height, QColor backgroundColor)
    : FormItem(Observable<bool>::make(true), true, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      height_(height),
      backgroundColor_(backgroundColor) {}

// A cross-cast, since `FormItem` does not derive from the protocol. A null `item` gives null; the
// result owns nothing and lasts only as long as the row.
InputFormItemProtocol* asInputFormItem(const std::shared_ptr<FormItem>& item) {
    return dynamic_cast<InputFormItemProtocol*>(item.get());
}

}  // namespace velumo
