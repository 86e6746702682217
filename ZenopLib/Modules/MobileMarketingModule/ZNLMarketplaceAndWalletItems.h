/*
 * Declares the two item classes whose content comes from a marketplace or a wallet message. Each
 * keeps its message behind a shared pointer to const and answers the base class's questions from
 * it. The wallet item's status is the one value here that can change after construction.
 */
#pragma once

// The items of the marketplace and of the wallet. Main queue, as every item.

#include <ZenopLib/Models/Marketing/ZNLSASMessageStatus.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingItem.h>

namespace zenop {

// An offer shown in the marketplace. It reports the stamps required but, unlike a wallet item,
// overrides nothing for stamps already collected.
class ZNLMarketplaceItem : public ZNLMobileMarketingItem {
public:
    ZNLMarketplaceItem(std::string originalSASMessage, std::string originalCMSContent, ZNLSASMessageType messageType,
                       Uuid contentId,
                       std::shared_ptr<const ZNLMarketplaceMessageDataFromSAS> marketplaceMessageDataFromSAS);

    // The reference stays valid only while the item or another owner keeps the message alive.
    const ZNLMarketplaceMessageDataFromSAS& marketplaceMessageDataFromSAS() const { return *message_; }

    // Equals individualDiscount() unless a subclass overrides it with its own formatting.
    virtual std::optional<std::string> individualDiscountFormatted() const { return individualDiscount(); }

    std::string cachePageName() const override;
    /// The message's `messageTypeId`, or else the whole message.
    std::string cacheableIdentifier() const override;

    std::string toJSONString() const override;
    // Creates exactly this class, so a subclass written with toJSONString() does not come back as
    // itself. Failure carries the decoding error.
    static Result<std::shared_ptr<ZNLMarketplaceItem>> fromJSON(std::string_view json);

    std::optional<std::string> individualDiscount() const override;
    std::int64_t stampTotalRequired() const override { return message_->stampTotalRequired; }
    std::string stampTotalRequiredFormatted() const override;
    std::optional<std::string> messageValidDate() const override;

private:
    std::shared_ptr<const ZNLMarketplaceMessageDataFromSAS> message_;
};

// A message held in the wallet, with stamp progress and a status that is kept apart from the
// message.
class ZNLWalletItem : public ZNLMobileMarketingItem {
public:
    ZNLWalletItem(std::string originalSASMessage, std::string originalCMSContent, ZNLSASMessageType messageType,
                  Uuid contentId, ZNLSASMessageStatus status,
                  std::shared_ptr<const ZNLWalletMessageDataFromSAS> walletMessageDataFromSAS);

    /// The message's state, which changes when the user activates the item for the next payment.
    virtual ZNLSASMessageStatus status() const { return status_; }
    // Changes this object only; nothing is stored or sent from here.
    virtual void setStatus(ZNLSASMessageStatus status) { status_ = status; }

    const ZNLWalletMessageDataFromSAS& walletMessageDataFromSAS() const { return *message_; }

    std::string cachePageName() const override;
    /// The message's `messageId`, or else the whole message.
    std::string cacheableIdentifier() const override;

    std::string toJSONString() const override;
    static Result<std::shared_ptr<ZNLWalletItem>> fromJSON(std::string_view json);

    // Empty when the message carries no external id.
    std::optional<std::string> externalMessageId() const override { return message_->externalMessageId; }
    std::optional<std::string> individualDiscount() const override;
    std::int64_t stampCurrent() const override { return message_->stampCurrent; }
    std::string stampCurrentFormatted() const override;
    std::int64_t stampTotalRequired() const override { return message_->stampTotalRequired; }
    std::string stampTotalRequiredFormatted() const override;
    std::optional<std::string> messageValidDate() const override;

private:
    // Held beside the message because that is const and may be shared; another item with the same
    // message keeps its own status.
    ZNLSASMessageStatus status_;
    std::shared_ptr<const ZNLWalletMessageDataFromSAS> message_;
};

}  // namespace zenop
