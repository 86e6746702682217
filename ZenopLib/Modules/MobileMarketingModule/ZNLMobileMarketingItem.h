#pragma once

// A campaign message joined with its content template, as the host shows it. Items are made and filled on the main
// queue before anyone else sees them; afterwards only the main queue changes them.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Models/Assets/ZNLAssetURLResolver.h>
#include <ZenopLib/Models/Marketing/ZNLSASMessageType.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLContactBookService.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLPlaceholderProcessable.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLSASMessageData.h>

namespace zenop {

/// The cache page and the key within it under which the host keeps an item.
class ZNLMarketingCacheable {
public:
    virtual ~ZNLMarketingCacheable() = default;

    // Raise "ZNLInternalInconsistencyException" for an item kind that has no cache key.
    virtual std::string cachePageName() const;
    virtual std::string cacheableIdentifier() const;
};

/// The fields of every item, which the JSON form of a derived item nests under "super".
struct ZNLMobileMarketingItemFields {
    std::string originalSASMessage;
    std::string originalCMSContent;
    ZNLSASMessageType messageType{};
    Uuid contentId;
    /// The template's texts, placeholders filled.
    std::map<std::string, std::string> attributes;
    /// The place in the list it was assembled into.
    std::int64_t position = 0;
    /// From the message's number placeholder "LIMIT_PERCENTAGE".
    std::optional<ZNLNumberValuePlaceholder> limitPercentage;
};
void describe(Fields& fields, ZNLMobileMarketingItemFields& item);

class ZNLMobileMarketingItem : public ZNLPlaceholderProcessable, public ZNLMarketingCacheable {
public:
    ZNLMobileMarketingItem(std::string originalSASMessage, std::string originalCMSContent,
                           ZNLSASMessageType messageType, Uuid contentId);

    /// The fields as they are, for a base item read back from its JSON form.
    explicit ZNLMobileMarketingItem(ZNLMobileMarketingItemFields fields) : fields_(std::move(fields)) {}

    const std::string& originalCMSContent() const { return fields_.originalCMSContent; }
    const Uuid& contentId() const { return fields_.contentId; }

    // A subclass may answer these itself; the item's paths and JSON form read them through these accessors.
    virtual ZNLSASMessageType messageType() const { return fields_.messageType; }
    virtual void setMessageType(ZNLSASMessageType type) { fields_.messageType = type; }
    virtual std::map<std::string, std::string> attributes() const { return fields_.attributes; }
    virtual void setAttributes(std::map<std::string, std::string> attributes) {
        fields_.attributes = std::move(attributes);
    }
    virtual std::int64_t position() const { return fields_.position; }
    virtual void setPosition(std::int64_t position) { fields_.position = position; }
    virtual std::optional<ZNLNumberValuePlaceholder> limitPercentage() const { return fields_.limitPercentage; }
    virtual void setLimitPercentage(std::optional<ZNLNumberValuePlaceholder> limit) {
        fields_.limitPercentage = std::move(limit);
    }
    /// The fields as the accessors answer them.
    ZNLMobileMarketingItemFields fields() const;

    /// The attribute "image"; coupon items name another one.
    virtual std::optional<std::string> imageId() const;

    /// "smartphone/camp/messages/<content UUID>_<language>/<file><scale>". Banners and icons show `imageId`, logos the
    /// attribute "merchantLogo"; other types have no asset. A language other than "de", "fr", "it" and "en" gives "en".
    virtual std::optional<std::string> localizedPathForAssets(ZNLAssetType type, std::string_view screenScale,
                                                              std::string_view language) const;
    /// With the scale of the main screen.
    virtual std::optional<std::string> localizedPathForAssets(ZNLAssetType type, std::string_view language) const;
    /// In the app's first preferred localisation.
    virtual std::optional<std::string> localizedPathForAssets(ZNLAssetType type) const;

    /// The attribute "animation" in the app's language folder, without a scale. Nothing for a name that would climb
    /// out of the item's folder with a ".." segment.
    virtual std::optional<std::string> localizedPathForAnimation() const;

    /// The item's own JSON form.
    virtual std::string toJSONString() const;
    static Result<std::shared_ptr<ZNLMobileMarketingItem>> fromJSON(std::string_view json);

    std::optional<std::string> externalMessageId() const override { return std::nullopt; }
    std::optional<std::string> individualDiscount() const override { return std::nullopt; }
    std::optional<std::string> currentBalance() const override { return std::nullopt; }
    std::int64_t stampCurrent() const override { return 0; }
    std::string stampCurrentFormatted() const override { return {}; }
    std::int64_t stampMissing() const override { return 0; }
    std::string stampMissingFormatted() const override { return {}; }
    std::int64_t stampTotalRequired() const override { return 0; }
    std::string stampTotalRequiredFormatted() const override { return {}; }
    std::optional<std::string> p2pMobilePhoneNumber() const override { return std::nullopt; }
    std::optional<Decimal> p2pTransactionValue() const override { return std::nullopt; }
    std::optional<std::string> messageValidDate() const override { return std::nullopt; }
    std::optional<std::string> messageCreateDate() const override { return std::nullopt; }
    std::optional<std::string> messageText() const override { return std::nullopt; }
    std::string originalSASMessage() const override { return fields_.originalSASMessage; }

protected:
    /// For an item read back from its JSON form.
    void setFields(ZNLMobileMarketingItemFields fields) { fields_ = std::move(fields); }

private:
    ZNLMobileMarketingItemFields fields_;
};

// What the item kinds share in their answers.

/// The decimal's own digits: "12.5".
std::optional<std::string> plainDecimalText(const std::optional<Decimal>& number);

/// A day for the user to read, at midnight in the user's zone.
std::optional<std::string> userReadableDay(const std::optional<DateComponents>& day);

/// The message as the item of a home stream.
class ZNLHomeStreamItem : public ZNLMobileMarketingItem {
public:
    ZNLHomeStreamItem(std::string originalSASMessage, std::string originalCMSContent, ZNLSASMessageType messageType,
                      Uuid contentId,
                      std::shared_ptr<const ZNLHomestreamMessageDataFromSAS> homeStreamMessageDataFromSAS);

    const ZNLHomestreamMessageDataFromSAS& homeStreamMessageDataFromSAS() const { return *message_; }

    /// "<content UUID>+<P2P transaction UUID>+<message type id>", with empty texts for what is absent.
    virtual std::string identifier() const;

    /// Puts the contact book's name in place of the value of each of these attributes, where it knows one.
    virtual void replacePhoneNumberAttribute(const std::vector<std::string>& keys, ZNLContactBookService& service);

    std::string cachePageName() const override;
    /// The message's `listId`.
    std::string cacheableIdentifier() const override;

    std::string toJSONString() const override;
    static Result<std::shared_ptr<ZNLHomeStreamItem>> fromJSON(std::string_view json);

    std::optional<std::string> externalMessageId() const override { return message_->externalMessageId; }
    std::optional<std::string> individualDiscount() const override;
    std::optional<std::string> currentBalance() const override;
    std::int64_t stampCurrent() const override { return message_->stampCurrent; }
    std::string stampCurrentFormatted() const override;
    std::int64_t stampMissing() const override { return message_->stampMissing; }
    std::string stampMissingFormatted() const override;
    std::int64_t stampTotalRequired() const override { return message_->stampTotalRequired; }
    std::string stampTotalRequiredFormatted() const override;
    std::optional<std::string> p2pMobilePhoneNumber() const override { return message_->p2pMobilePhoneNumber; }
    std::optional<Decimal> p2pTransactionValue() const override { return message_->p2pTransactionValue; }
    std::optional<std::string> messageValidDate() const override;
    std::optional<std::string> messageCreateDate() const override;
    std::optional<std::string> messageText() const override { return message_->msgText; }

private:
    std::shared_ptr<const ZNLHomestreamMessageDataFromSAS> message_;
};

}  // namespace zenop
