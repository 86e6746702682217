#pragma once

// The campaign messages of the home stream, the marketplace and the wallet, as the campaign service answers them. Every
// marketing item keeps the message it was made from as the JSON text that `toJSONString` gives.

#include <optional>

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Text/Calendar.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Marketing/ZNLMarketingContent.h>
#include <ZenopLib/Models/Marketing/ZNLSASMessageStatus.h>
#include <ZenopLib/Models/Marketing/ZNLSASMessageType.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLVariablePlaceHolders.h>

namespace zenop {

struct ZNLHomestreamMessageDataFromSAS {
    Uuid contentId;
    bool isReminder = false;
    /// The message's identifier in the home stream and in its status updates.
    std::string listId;
    /// Whole seconds since 1970; 0 for none.
    std::int64_t messageCreateDate = 0;
    ZNLSASMessageStatus messageStatus{};
    ZNLSASMessageType messageType{};
    std::int64_t stampCurrent = 0;
    std::int64_t stampMissing = 0;
    std::int64_t stampTotalRequired = 0;
    std::optional<Decimal> currentBalance;
    std::optional<std::string> externalMessageId;
    std::optional<Decimal> individualDiscount;
    std::optional<std::string> messageTypeId;
    std::optional<DateComponents> messageValidDate;
    std::optional<std::string> msgText;
    /// The other party of a P2P message, for whom the item shows a contact's name.
    std::optional<std::string> p2pMobilePhoneNumber;
    std::optional<Uuid> p2pTransactionId;
    std::optional<Decimal> p2pTransactionValue;
    std::optional<Decimal> transactionValue;
    std::optional<ZNLVariablePlaceHolders> variablePlaceHolders;

    std::string toJSONString() const;
};
void describe(Fields& fields, ZNLHomestreamMessageDataFromSAS& message);

/// Has no identifier of its own: its item is known by `messageTypeId`.
struct ZNLMarketplaceMessageDataFromSAS {
    Uuid contentId;
    ZNLSASMessageStatus messageStatus{};
    ZNLSASMessageType messageType{};
    std::int64_t stampTotalRequired = 0;
    std::optional<Decimal> individualDiscount;
    std::optional<std::string> messageTypeId;
    std::optional<DateComponents> messageValidDate;
    std::optional<ZNLVariablePlaceHolders> variablePlaceHolders;

    std::string toJSONString() const;
};
void describe(Fields& fields, ZNLMarketplaceMessageDataFromSAS& message);

struct ZNLWalletMessageDataFromSAS {
    Uuid contentId;
    /// Required, unlike that of the other messages.
    ZNLSASMessageStatus messageStatus{};
    ZNLSASMessageType messageType{};
    std::int64_t stampCurrent = 0;
    std::int64_t stampTotalRequired = 0;
    std::optional<std::string> externalMessageId;
    std::optional<Decimal> individualDiscount;
    std::optional<DateComponents> messageActivationDate;
    /// The message's identifier in status updates.
    std::optional<std::string> messageId;
    std::optional<std::string> messageTypeId;
    std::optional<DateComponents> messageValidDate;
    std::optional<ZNLVariablePlaceHolders> variablePlaceHolders;

    std::string toJSONString() const;
};
void describe(Fields& fields, ZNLWalletMessageDataFromSAS& message);

static_assert(ZNLMarketingContent<ZNLHomestreamMessageDataFromSAS>);
static_assert(ZNLMarketingContent<ZNLMarketplaceMessageDataFromSAS>);
static_assert(ZNLMarketingContent<ZNLWalletMessageDataFromSAS>);

// The answers of the three screens. No list is not the same as an empty one.

struct ZNLListHomestreamMessageDataFromSAS {
    std::optional<std::vector<ZNLHomestreamMessageDataFromSAS>> items;
};
void describe(Fields& fields, ZNLListHomestreamMessageDataFromSAS& list);

struct ZNLListMarketplaceMessageDataFromSAS {
    std::optional<std::vector<ZNLMarketplaceMessageDataFromSAS>> items;
};
void describe(Fields& fields, ZNLListMarketplaceMessageDataFromSAS& list);

struct ZNLListWalletMessageDataFromSAS {
    std::optional<std::vector<ZNLWalletMessageDataFromSAS>> items;
};
void describe(Fields& fields, ZNLListWalletMessageDataFromSAS& list);

/// Between message types and their wire texts, for the host.
struct ZNLSASMessageTypeTransformer {
    static std::optional<std::string> stringFrom(ZNLSASMessageType type);

    /// Nothing for a text that is no message type.
    std::optional<ZNLSASMessageType> messageTypeFromString(std::string_view text) const;
};

}  // namespace zenop
