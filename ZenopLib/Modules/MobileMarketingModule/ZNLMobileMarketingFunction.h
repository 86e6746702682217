#pragma once

// Turns a screen's campaign messages and their content templates into filled, numbered items, and keeps the screen
// settings current from the device's location and the phone's Bluetooth state.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Utilities/Locked.h>
#include <Platform/Core/Utilities/Subscription.h>
#include <ZenopLib/Commons/Device/ZNLLocationService.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLContactBookService.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLCouponItems.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMarketingVocabulary.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMarketplaceAndWalletItems.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLPlaceholderProcessor.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLScreenSettings.h>

namespace zenop {

/// The content service's answer: templates by content id, as JSON gives them.
using ZNLContentTemplates = Dictionary;

/// The templates that are maps, with only their texts and nulls.
using ZNLFilteredContentTemplates = std::unordered_map<std::string, ZNLContentTemplate>;

struct ZNLMarketingContentTemplateTransformer {
    static ZNLFilteredContentTemplates transform(const ZNLContentTemplates& contentTemplates);
};

// Items without filled attributes, one per message that has a template; the others are left out.

struct ZNLHomestreamSASMessagesTransformer {
    static std::vector<std::shared_ptr<ZNLHomeStreamItem>> transform(
        const ZNLListHomestreamMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates,
        const ZNLEnumeratedMarketingMessageContentTemplateSuffix& templateSuffix);
};

struct ZNLListMarketplaceSASMessageTransformer {
    static std::vector<std::shared_ptr<ZNLMarketplaceItem>> transform(
        const ZNLListMarketplaceMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates,
        const ZNLEnumeratedMarketingMessageContentTemplateSuffix& templateSuffix);
};

struct ZNLListWalletSASMessageTransformer {
    static std::vector<std::shared_ptr<ZNLWalletItem>> transform(
        const ZNLListWalletMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates,
        const ZNLEnumeratedMarketingMessageContentTemplateSuffix& templateSuffix);
};

struct ZNLCouponSASMessageTransformer {
    static std::vector<std::shared_ptr<ZNLRedeemableMarketingItem>> transform(
        const std::vector<ZNLCouponDataFromSAS>& coupons, const ZNLContentTemplates& contentTemplates,
        const ZNLEnumeratedMarketingMessageContentTemplateSuffix& templateSuffix);
};

struct ZNLOrderDetailCouponTransformer {
    static std::vector<std::shared_ptr<ZNLRedeemedMarketingItem>> transform(
        const std::vector<ZNLOrderDetailCoupon>& orderCoupons, const ZNLContentTemplates& contentTemplates,
        const ZNLEnumeratedMarketingMessageContentTemplateSuffix& templateSuffix);
};

/// Gives each redeemed item the message type that its attribute "message_type" names; an item whose attribute names
/// none keeps its coupon's type. Returns the same items, in order.
std::vector<std::shared_ptr<ZNLRedeemedMarketingItem>> applyContentMessageType(
    std::vector<std::shared_ptr<ZNLRedeemedMarketingItem>> items);

/// Fills the attributes of every item whose template is there and leaves the others out. A null in a template is
/// dropped; any other value that the processor gives and that is no text empties the item's attributes.
template <class Item>
std::vector<std::shared_ptr<Item>> fillAttributes(
    std::vector<std::shared_ptr<Item>> items, const ZNLFilteredContentTemplates& contentTemplates,
    const ZNLEnumeratedMarketingMessageContentTemplateSuffix& templateSuffix, ZNLPlaceholderProcessing& processor);

/// Puts contact names in place of attribute values that are the message's P2P phone number.
void replacePhoneNumbers(const std::vector<std::shared_ptr<ZNLHomeStreamItem>>& items,
                         ZNLContactBookService& contactBookService);

/// Sets each item's position to its index.
template <class Item>
void numberItems(const std::vector<std::shared_ptr<Item>>& items) {
    for (std::size_t index = 0; index < items.size(); ++index) {
        items[index]->setPosition(static_cast<std::int64_t>(index));
    }
}

/// Main queue, apart from the settings, which any thread may read.
///
/// A host may derive from it: its class is made in a `shared_ptr` and then calls `startListening()` once.
class ZNLMobileMarketingFunction : public ZNLLocationServiceListener,
                                   public std::enable_shared_from_this<ZNLMobileMarketingFunction> {
public:
    /// Listens to a location service of its own, which it asks for nothing yet, and to the Bluetooth state of any
    /// Bluetooth service.
    static std::shared_ptr<ZNLMobileMarketingFunction> create(
        std::shared_ptr<ZNLPlaceholderProcessing> processor, std::shared_ptr<ZNLContactBookService> contactBookService);

    /// Used from the next assembly on; none keeps the one in use, which the assembly cannot do without.
    std::shared_ptr<ZNLPlaceholderProcessing> processor() const { return processor_.get(); }
    void setProcessor(std::shared_ptr<ZNLPlaceholderProcessing> processor) {
        if (processor) processor_.set(std::move(processor));
    }

    const std::shared_ptr<ZNLContactBookService>& contactBookService() const { return contactBookService_; }

    /// The live settings, not copies.
    const std::shared_ptr<ZNLHomeStreamSettings>& homeStreamSettings() const { return homeStreamSettings_; }
    const std::shared_ptr<ZNLMarketplaceSettings>& marketplaceSettings() const { return marketplaceSettings_; }
    const std::shared_ptr<ZNLLocationService>& locationService() const { return locationService_; }

    /// Copies, with location on exactly when its use is allowed; each asks for a fresh fix for later copies.
    ZNLHomeStreamSettings defaultHomeStreamSettings() const;
    ZNLMarketplaceSettings defaultMarketplaceSettings() const;

    std::vector<std::shared_ptr<ZNLHomeStreamItem>> assembleHomeStreamItems(
        const ZNLListHomestreamMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates) const;
    std::vector<std::shared_ptr<ZNLMarketplaceItem>> assembleMarketplaceItems(
        const ZNLListMarketplaceMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates) const;
    /// No list gives no items.
    std::vector<std::shared_ptr<ZNLMarketplaceItem>> assembleMarketplaceItems(
        const std::optional<ZNLListMarketplaceMessageDataFromSAS>& messages,
        const ZNLContentTemplates& contentTemplates) const;
    std::vector<std::shared_ptr<ZNLWalletItem>> assembleWalletItems(const ZNLListWalletMessageDataFromSAS& messages,
                                                                    const ZNLContentTemplates& contentTemplates) const;

    /// The content id of each element, in order, repeats included; none for no list.
    template <ZNLMarketingContent Content>
    std::vector<std::string> map(const std::optional<std::vector<Content>>& contents,
                                 const ZNLEnumeratedMarketingMessageContentTemplateSuffix& suffix) const {
        return contentIdentifiers(contents, suffix);
    }

    /// Takes the Bluetooth flag of the home-stream settings from the Bluetooth service that posted the notification;
    /// a notification without one changes nothing.
    void bluetoothDidChangeAvailabilityStatus(const Notification& notification);

    void didUpdateLocation(ZNLLocationService& service, const Location& location) override;
    void didFailWithError(ZNLLocationService&, const Error&) override {}
    void didChangeAuthorizationStatus(ZNLLocationService&, LocationAuthorization) override {}

protected:
    /// Listens to nothing until `startListening()`.
    ZNLMobileMarketingFunction(std::shared_ptr<ZNLPlaceholderProcessing> processor,
                               std::shared_ptr<ZNLContactBookService> contactBookService);

    /// Becomes a listener of its location service and an observer of the Bluetooth state. Once, on a function that a
    /// `shared_ptr` already holds.
    void startListening();

private:
    /// Whether location may be used, asking for a fix when it may.
    bool locationEnabled() const;

    Locked<std::shared_ptr<ZNLPlaceholderProcessing>> processor_;
    const std::shared_ptr<ZNLContactBookService> contactBookService_;
    const std::shared_ptr<ZNLHomeStreamSettings> homeStreamSettings_;
    const std::shared_ptr<ZNLMarketplaceSettings> marketplaceSettings_;
    const std::shared_ptr<ZNLLocationService> locationService_;
    Subscription bluetoothObserver_;
};

}  // namespace zenop
