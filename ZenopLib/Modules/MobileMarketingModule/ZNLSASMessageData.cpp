/*
 * Maps the campaign messages of the home stream, the marketplace and the wallet, and the lists
 * that hold them, to their JSON field names. Each describe function names its type and ties every
 * key to a member, stating whether it is required and which converter applies. The toJSONString
 * methods hand the whole message to encode, and a small transformer turns message types into text
 * and back.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLSASMessageData.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLHomestreamMessageDataFromSAS& message) {
    fields.type("ZNLHomestreamMessageDataFromSAS");
    fields.required("contentId", message.contentId);
    fields.defaulted("isReminder", message.isReminder);
    fields.required("listId", message.listId);
    // The creation date is required and goes without a converter, unlike the valid date below,
    // which passes through asCalendarDate.
    fields.required("messageCreateDate", message.messageCreateDate);
    fields.defaulted("messageStatus", message.messageStatus);
    fields.required("messageType", message.messageType);
    fields.defaulted("stampCurrent", message.stampCurrent);
    fields.defaulted("stampMissing", message.stampMissing);
    fields.defaulted("stampTotalRequired", message.stampTotalRequired);
    // The four sums of this message use asMoney. A new amount field needs it too, or it would be
    // treated differently from its neighbours.
    fields.optional("currentBalance", message.currentBalance, asMoney);
    fields.optional("externalMessageId", message.externalMessageId);
    fields.optional("individualDiscount", message.individualDiscount, asMoney);
    fields.optional("messageTypeId", message.messageTypeId);
    fields.ifPresent("messageValidDate", message.messageValidDate, asCalendarDate);
    fields.optional("msgText", message.msgText);
    fields.optional("p2pMobilePhoneNumber", message.p2pMobilePhoneNumber);
    fields.optional("p2pTransactionId", message.p2pTransactionId);
    fields.optional("p2pTransactionValue", message.p2pTransactionValue, asMoney);
    fields.optional("transactionValue", message.transactionValue, asMoney);
    // The placeholder processor looks up exactly this key in the item's message JSON, capital H
    // included. If the spellings drift apart, variable tokens stay unfilled without any error.
    fields.optional("variablePlaceHolders", message.variablePlaceHolders);
}

// Of the stamp counts only the total is mapped here; there is no current or missing count.
void describe(Fields& fields, ZNLMarketplaceMessageDataFromSAS& message) {
    fields.type("ZNLMarketplaceMessageDataFromSAS");
    fields.required("contentId", message.contentId);
    fields.defaulted("messageStatus", message.messageStatus);
    fields.required("messageType", message.messageType);
    fields.defaulted("stampTotalRequired", message.stampTotalRequired);
    fields.optional("individualDiscount", message.individualDiscount, asMoney);
    fields.optional("messageTypeId", message.messageTypeId);
    fields.ifPresent("messageValidDate", message.messageValidDate, asCalendarDate);
    fields.optional("variablePlaceHolders", message.variablePlaceHolders);
}

void describe(Fields& fields, ZNLWalletMessageDataFromSAS& message) {
    fields.type("ZNLWalletMessageDataFromSAS");
    fields.required("contentId", message.contentId);
    // Required for wallet messages, whereas the other two message types fall back to a default.
    fields.required("messageStatus", message.messageStatus);
    fields.required("messageType", message.messageType);
    fields.defaulted("stampCurrent", message.stampCurrent);
    fields.defaulted("stampTotalRequired", message.stampTotalRequired);
    fields.optional("externalMessageId", message.externalMessageId);
    fields.optional("individualDiscount", message.individualDiscount, asMoney);
    fields.ifPresent("messageActivationDate", message.messageActivationDate, asCalendarDate);
    fields.optional("messageId", message.messageId);
    fields.optional("messageTypeId", message.messageTypeId);
    fields.ifPresent("messageValidDate", message.messageValidDate, asCalendarDate);
    fields.optional("variablePlaceHolders", message.variablePlaceHolders);
}

// Key names and converters are set in describe, so a change to the JSON belongs there and not
// here.
std::string ZNLHomestreamMessageDataFromSAS::toJSONString() const {
    return encode(*this);
}

std::string ZNLMarketplaceMessageDataFromSAS::toJSONString() const {
    return encode(*this);
}

std::string ZNLWalletMessageDataFromSAS::toJSONString() const {
    return encode(*this);
}

// The three lists differ only in their type name and the type of their items, and share the key
// "items".
void describe(Fields& fields, ZNLListHomestreamMessageDataFromSAS& list) {
    fields.type("ZNLListHomestreamMessageDataFromSAS");
    fields.ifPresent("items", list.items);
}

void describe(Fields& fields, ZNLListMarketplaceMessageDataFromSAS& list) {
    fields.type("ZNLListMarketplaceMessageDataFromSAS");
    fields.ifPresent("items", list.items);
}

void describe(Fields& fields, ZNLListWalletMessageDataFromSAS& list) {
    fields.type("ZNLListWalletMessageDataFromSAS");
    fields.ifPresent("items", list.items);
}

// Gives none for a type without a text. The text is copied into a string that the caller owns.
std::optional<std::string> ZNLSASMessageTypeTransformer::stringFrom(ZNLSASMessageType type) {
    const auto text = toString(type);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Unknown text gives none instead of a substitute type, so the caller has to decide what to do
// with it.
std::optional<ZNLSASMessageType> ZNLSASMessageTypeTransformer::messageTypeFromString(std::string_view text) const {
    const auto type = fromString<ZNLSASMessageType>(text);
    return type ? std::optional(*type) : std::nullopt;
}

}  // namespace zenop
