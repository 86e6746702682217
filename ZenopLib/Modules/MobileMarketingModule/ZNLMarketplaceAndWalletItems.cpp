/*
 * Implements the marketplace and wallet items on top of shared, read-only message data. Both name
 * their cache page and key, turn message values into display text, and travel through JSON by way
 * of private form structs. A wallet item also carries a status of its own, which is saved and
 * restored beside the message.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMarketplaceAndWalletItems.h>

#include <ZenopLib/Commons/Coding/Coding.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMarketingVocabulary.h>

namespace zenop {
namespace {

// The JSON shape of a marketplace item: its message, with the base class's fields nested under
// "super". The keys given in describe serve both reading and writing, so changing one breaks items
// already stored.
struct MarketplaceItemForm {
    ZNLMarketplaceMessageDataFromSAS marketplaceMessageDataFromSAS;
    ZNLMobileMarketingItemFields super;
};

void describe(Fields& fields, MarketplaceItemForm& item) {
    fields.type("ZNLMarketplaceItem");
    fields.required("marketplaceMessageDataFromSAS", item.marketplaceMessageDataFromSAS);
    fields.required("super", item.super);
}

struct WalletItemForm {
    // The braces give the status a defined value until decoding sets it.
    ZNLSASMessageStatus status{};
    ZNLWalletMessageDataFromSAS walletMessageDataFromSAS;
    ZNLMobileMarketingItemFields super;
};

void describe(Fields& fields, WalletItemForm& item) {
    fields.type("ZNLWalletItem");
    // The status goes through asRawValue, so the stored form depends on the enumeration's raw
    // values; renumbering them would change the meaning of stored items.
    fields.required("status", item.status, asRawValue<ZNLSASMessageStatus>);
    fields.required("walletMessageDataFromSAS", item.walletMessageDataFromSAS);
    fields.required("super", item.super);
}

}  // namespace

// The message pointer must not be null, as the getters dereference it unchecked.
ZNLMarketplaceItem::ZNLMarketplaceItem(
    std::string originalSASMessage, std::string originalCMSContent, ZNLSASMessageType messageType, Uuid contentId,
    std::shared_ptr<const ZNLMarketplaceMessageDataFromSAS> marketplaceMessageDataFromSAS)
    : ZNLMobileMarketingItem(std::move(originalSASMessage), std::move(originalCMSContent), messageType, contentId),
      message_(std::move(marketplaceMessageDataFromSAS)) {}

std::string ZNLMarketplaceItem::cachePageName() const {
    return std::string(ZNLEnumeratedMarketingCachePageName::marketplace.rawValue);
}

std::string ZNLMarketplaceItem::cacheableIdentifier() const {
    // Marketplace items are keyed by message type, so two messages of one type share a key. With
    // type id "A7" the key is "A7"; without one, the full original message serves.
    return message_->messageTypeId.value_or(originalSASMessage());
}

std::string ZNLMarketplaceItem::toJSONString() const {
    return encode(MarketplaceItemForm{*message_, fields()});
}

Result<std::shared_ptr<ZNLMarketplaceItem>> ZNLMarketplaceItem::fromJSON(std::string_view json) {
    auto form = decode<MarketplaceItemForm>(json);
    if (!form) return Failure(form.error());
    // Built with placeholder base values, which setFields replaces before the item is returned.
    auto item = std::make_shared<ZNLMarketplaceItem>(
        "", "", ZNLSASMessageType::none, Uuid(),
        std::make_shared<const ZNLMarketplaceMessageDataFromSAS>(std::move(form->marketplaceMessageDataFromSAS)));
    item->setFields(std::move(form->super));
    return item;
}

std::optional<std::string> ZNLMarketplaceItem::individualDiscount() const {
    return plainDecimalText(message_->individualDiscount);
}

std::string ZNLMarketplaceItem::stampTotalRequiredFormatted() const {
    // Goes through the virtual getter, so a subclass that overrides stampTotalRequired() changes
    // this text as well.
    return std::to_string(stampTotalRequired());
}

std::optional<std::string> ZNLMarketplaceItem::messageValidDate() const {
    return userReadableDay(message_->messageValidDate);
}

ZNLWalletItem::ZNLWalletItem(std::string originalSASMessage, std::string originalCMSContent,
                             ZNLSASMessageType messageType, Uuid contentId, ZNLSASMessageStatus status,
                             std::shared_ptr<const ZNLWalletMessageDataFromSAS> walletMessageDataFromSAS)
    : ZNLMobileMarketingItem(std::move(originalSASMessage), std::move(originalCMSContent), messageType, contentId),
      status_(status),
      message_(std::move(walletMessageDataFromSAS)) {}

std::string ZNLWalletItem::cachePageName() const {
    return std::string(ZNLEnumeratedMarketingCachePageName::wallet.rawValue);
}

std::string ZNLWalletItem::cacheableIdentifier() const {
    // Keyed by the single message, not its type, so two wallet messages of the same type keep
    // separate entries.
    return message_->messageId.value_or(originalSASMessage());
}

std::string ZNLWalletItem::toJSONString() const {
    // Takes the status through the virtual getter at the time of the call, so a change made by
    // setStatus is saved.
    return encode(WalletItemForm{status(), *message_, fields()});
}

Result<std::shared_ptr<ZNLWalletItem>> ZNLWalletItem::fromJSON(std::string_view json) {
    auto form = decode<WalletItemForm>(json);
    if (!form) return Failure(form.error());
    // Reading the status and moving the message out touch different members of the form, so the
    // order in which the arguments are evaluated does not matter.
    auto item = std::make_shared<ZNLWalletItem>(
        "", "", ZNLSASMessageType::none, Uuid(), form->status,
        std::make_shared<const ZNLWalletMessageDataFromSAS>(std::move(form->walletMessageDataFromSAS)));
    item->setFields(std::move(form->super));
    return item;
}

std::optional<std::string> ZNLWalletItem::individualDiscount() const {
    return plainDecimalText(message_->individualDiscount);
}

std::string ZNLWalletItem::stampCurrentFormatted() const {
    // Reads the message directly, unlike the marketplace total, so overriding stampCurrent() alone
    // leaves this text as it was.
    return std::to_string(message_->stampCurrent);
}

std::string ZNLWalletItem::stampTotalRequiredFormatted() const {
    return std::to_string(message_->stampTotalRequired);
}

std::optional<std::string> ZNLWalletItem::messageValidDate() const {
    return userReadableDay(message_->messageValidDate);
}

}  // namespace zenop
