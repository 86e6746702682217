/*
 * Turns campaign messages and their content templates into items with filled attributes, and keeps
 * the settings used to request such messages up to date. Each message is first paired with its raw
 * template by a key made from content id and suffix; the template is then filtered, its
 * placeholders are substituted, and the result becomes the item's attributes. Messages without a
 * usable template drop out on the way. Location and Bluetooth events write into the stored
 * settings, and callers receive copies of those. Objects are made through create, which also
 * starts the listening.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingFunction.h>

#include <unordered_map>

#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Utilities/Weak.h>
#include <ZenopLib/Commons/Money/ZNLDecimalNumberFormatter.h>
#include <ZenopLib/Modules/SmartBeaconModule/BluetoothService.h>

namespace zenop {
namespace {

using Suffix = ZNLEnumeratedMarketingMessageContentTemplateSuffix;

/// The raw templates by key, so that a long list finds each one without a walk.
class TemplateIndex {
public:
    // The index borrows both the key text and the value from templates, so templates must outlive
    // it and must not change meanwhile. Values that are not maps are left out, which makes them
    // look the same as a missing key.
    explicit TemplateIndex(const ZNLContentTemplates& templates) {
        index_.reserve(templates.size());
        for (const auto& [key, value] : templates) {
            if (value.dictionary()) index_.emplace(key, &value);
        }
    }

    /// The template as compact JSON text, if the key has one that is a map.
    std::optional<std::string> text(const std::string& key) const {
        const auto entry = index_.find(key);
        if (entry == index_.end()) return std::nullopt;
        // The text is written only when asked for, so templates that no message refers to cost
        // nothing here.
        return writeJson(*entry->second);
    }

private:
    std::unordered_map<std::string_view, const Value*> index_;
};

// The item of each kind of message, with the message's JSON text and that of its template.

std::shared_ptr<ZNLHomeStreamItem> itemFor(std::shared_ptr<const ZNLHomestreamMessageDataFromSAS> message,
                                           std::string content) {
    // The item shares ownership of the message, so it can still read the message after the answer
    // that brought it is gone. The overloads differ in message type, and that type alone selects
    // the kind of item.
    return std::make_shared<ZNLHomeStreamItem>(message->toJSONString(), std::move(content), message->messageType,
                                               message->contentId, message);
}

std::shared_ptr<ZNLMarketplaceItem> itemFor(std::shared_ptr<const ZNLMarketplaceMessageDataFromSAS> message,
                                            std::string content) {
    return std::make_shared<ZNLMarketplaceItem>(message->toJSONString(), std::move(content), message->messageType,
                                                message->contentId, message);
}

std::shared_ptr<ZNLWalletItem> itemFor(std::shared_ptr<const ZNLWalletMessageDataFromSAS> message,
                                       std::string content) {
    // Wallet items also take the status from the message. It is a starting value, which
    // activateItemsForNextPayment changes later through setStatus.
    return std::make_shared<ZNLWalletItem>(message->toJSONString(), std::move(content), message->messageType,
                                           message->contentId, message->messageStatus, message);
}

std::shared_ptr<ZNLRedeemableMarketingItem> itemFor(std::shared_ptr<const ZNLCouponDataFromSAS> coupon,
                                                    std::string content) {
    return std::make_shared<ZNLRedeemableMarketingItem>(coupon->toJSONString(), std::move(content), coupon->messageType,
                                                        coupon->contentId, coupon);
}

std::shared_ptr<ZNLRedeemedMarketingItem> itemFor(std::shared_ptr<const ZNLOrderDetailCoupon> coupon,
                                                  std::string content) {
    // The type comes from couponType here, where the other overloads read messageType. It is
    // provisional, since applyContentMessageType may replace it with the type named in the
    // template.
    return std::make_shared<ZNLRedeemedMarketingItem>(coupon->toJSONString(), std::move(content), coupon->couponType,
                                                      coupon->contentId, coupon);
}

/// One item per message whose template is a map, in order.
template <class Message>
auto unfilledItems(const std::vector<Message>& messages, const ZNLContentTemplates& contentTemplates,
                   const Suffix& suffix) {
    // The item type is derived from the itemFor overload that accepts this message, so a new kind
    // of message needs only its own overload above.
    std::vector<decltype(itemFor(std::shared_ptr<const Message>(), std::string()))> items;
    const TemplateIndex index(contentTemplates);
    for (const Message& message : messages) {
        // A message whose key has no map in the templates is skipped. With messages 1, 2 and 3 and
        // templates for 1 and 3, the result is the items for 1 and 3 in that order.
        auto content = index.text(contentIdentifier(message.contentId, suffix));
        // The message is copied into its own shared object, because messages belongs to the caller
        // and may vanish while the item lives on.
        if (content) items.push_back(itemFor(std::make_shared<const Message>(message), std::move(*content)));
    }
    return items;
}

template <class Message>
auto unfilledItems(const std::optional<std::vector<Message>>& messages, const ZNLContentTemplates& contentTemplates,
                   const Suffix& suffix) {
    // A named empty list lets the conditional below yield a reference in either case, so a present
    // list is not copied. An absent list then gives no items, just as an empty one does.
    static const std::vector<Message> none;
    return unfilledItems(messages ? *messages : none, contentTemplates, suffix);
}

}  // namespace

// Keeps the part of each template that can become attributes. Given a text title, a number and a
// null link, only the title and the link remain. Templates that are not maps get no entry, which
// matches the choice TemplateIndex makes. The item's JSON text is written from the raw template
// and so still contains what is dropped here.
ZNLFilteredContentTemplates ZNLMarketingContentTemplateTransformer::transform(
    const ZNLContentTemplates& contentTemplates) {
    ZNLFilteredContentTemplates filtered;
    filtered.reserve(contentTemplates.size());
    for (const auto& [key, value] : contentTemplates) {
        const Dictionary* content = value.dictionary();
        if (!content) continue;
        std::vector<Dictionary::Entry> entries;
        for (const Dictionary::Entry& entry : *content) {
            const Value::Kind kind = entry.second.kind();
            // Nulls are kept at this stage and reach the placeholder processor; fillAttributes is
            // the place that skips them.
            if (kind == Value::Kind::text || kind == Value::Kind::null) entries.push_back(entry);
        }
        filtered.insert_or_assign(key, Dictionary(std::move(entries)));
    }
    return filtered;
}

std::vector<std::shared_ptr<ZNLHomeStreamItem>> ZNLHomestreamSASMessagesTransformer::transform(
    const ZNLListHomestreamMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates,
    const Suffix& templateSuffix) {
    return unfilledItems(messages.items, contentTemplates, templateSuffix);
}

std::vector<std::shared_ptr<ZNLMarketplaceItem>> ZNLListMarketplaceSASMessageTransformer::transform(
    const ZNLListMarketplaceMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates,
    const Suffix& templateSuffix) {
    return unfilledItems(messages.items, contentTemplates, templateSuffix);
}

std::vector<std::shared_ptr<ZNLWalletItem>> ZNLListWalletSASMessageTransformer::transform(
    const ZNLListWalletMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates,
    const Suffix& templateSuffix) {
    return unfilledItems(messages.items, contentTemplates, templateSuffix);
}

std::vector<std::shared_ptr<ZNLRedeemableMarketingItem>> ZNLCouponSASMessageTransformer::transform(
    const std::vector<ZNLCouponDataFromSAS>& coupons, const ZNLContentTemplates& contentTemplates,
    const Suffix& templateSuffix) {
    return unfilledItems(coupons, contentTemplates, templateSuffix);
}

std::vector<std::shared_ptr<ZNLRedeemedMarketingItem>> ZNLOrderDetailCouponTransformer::transform(
    const std::vector<ZNLOrderDetailCoupon>& orderCoupons, const ZNLContentTemplates& contentTemplates,
    const Suffix& templateSuffix) {
    return unfilledItems(orderCoupons, contentTemplates, templateSuffix);
}

// Overrides an item's type with the one its template names. It works only on items whose
// attributes are already set. The vector is taken by value, but its pointers lead to the caller's
// items, so the change is visible there too.
std::vector<std::shared_ptr<ZNLRedeemedMarketingItem>> applyContentMessageType(
    std::vector<std::shared_ptr<ZNLRedeemedMarketingItem>> items) {
    const ZNLSASMessageTypeTransformer transformer;
    for (const auto& item : items) {
        const auto attributes = item->attributes();
        const auto attribute = attributes.find("message_type");
        // Without the attribute, or with a text the transformer does not know, the type taken from
        // couponType stays.
        if (attribute == attributes.end()) continue;
        if (const auto type = transformer.messageTypeFromString(attribute->second)) item->setMessageType(*type);
    }
    return items;
}

// Substitutes placeholders and stores the result as the item's attributes. The vector is taken by
// value so that items can be moved out of it, but the objects themselves are shared and changed in
// place. The same suffix must be used here as when the items were built, otherwise the lookup
// finds nothing and the items are dropped.
template <class Item>
std::vector<std::shared_ptr<Item>> fillAttributes(std::vector<std::shared_ptr<Item>> items,
                                                  const ZNLFilteredContentTemplates& contentTemplates,
                                                  const Suffix& templateSuffix, ZNLPlaceholderProcessing& processor) {
    std::vector<std::shared_ptr<Item>> filled;
    filled.reserve(items.size());
    for (std::shared_ptr<Item>& item : items) {
        const auto content = contentTemplates.find(contentIdentifier(item->contentId(), templateSuffix));
        if (content == contentTemplates.end()) continue;
        // Substitution gets the item as well as the template, so it has to be repeated for each
        // item, even when two items share one template.
        const Dictionary substituted = processor.substituteAllPlaceholdersIn(content->second, *item);
        std::map<std::string, std::string> attributes;
        for (const auto& [key, value] : substituted) {
            if (value.isNull()) continue;  // a null in the template stands for no attribute
            auto text = value.kind() == Value::Kind::text ? value.text() : std::nullopt;
            if (!text) {
                // One value that is neither text nor null discards all attributes of the item,
                // including those already gathered. The filter lets only text and null in, so such
                // a value can come only from the substitution. The item itself stays in the list
                // with an empty attribute map.
                attributes.clear();
                break;
            }
            attributes.emplace(key, std::move(*text));
        }
        item->setAttributes(std::move(attributes));
        filled.push_back(std::move(item));
    }
    return filled;
}

// The template's body is in this source file, so other source files can link only against the item
// types instantiated here. A further item type needs its own line in this group.
template std::vector<std::shared_ptr<ZNLHomeStreamItem>> fillAttributes(std::vector<std::shared_ptr<ZNLHomeStreamItem>>,
                                                                        const ZNLFilteredContentTemplates&,
                                                                        const Suffix&, ZNLPlaceholderProcessing&);
template std::vector<std::shared_ptr<ZNLMarketplaceItem>> fillAttributes(
    std::vector<std::shared_ptr<ZNLMarketplaceItem>>, const ZNLFilteredContentTemplates&, const Suffix&,
    ZNLPlaceholderProcessing&);
template std::vector<std::shared_ptr<ZNLWalletItem>> fillAttributes(std::vector<std::shared_ptr<ZNLWalletItem>>,
                                                                    const ZNLFilteredContentTemplates&, const Suffix&,
                                                                    ZNLPlaceholderProcessing&);
template std::vector<std::shared_ptr<ZNLRedeemedMarketingItem>> fillAttributes(
    std::vector<std::shared_ptr<ZNLRedeemedMarketingItem>>, const ZNLFilteredContentTemplates&, const Suffix&,
    ZNLPlaceholderProcessing&);
template std::vector<std::shared_ptr<ZNLRedeemableMarketingItem>> fillAttributes(
    std::vector<std::shared_ptr<ZNLRedeemableMarketingItem>>, const ZNLFilteredContentTemplates&, const Suffix&,
    ZNLPlaceholderProcessing&);

// Finds the attributes that hold the sender's phone number and lets the item replace them with the
// help of the contact book. It has to run after fillAttributes, since before that there are no
// substituted values to compare.
void replacePhoneNumbers(const std::vector<std::shared_ptr<ZNLHomeStreamItem>>& items,
                         ZNLContactBookService& contactBookService) {
    for (const auto& item : items) {
        const auto& number = item->homeStreamMessageDataFromSAS().p2pMobilePhoneNumber;
        if (!number) continue;
        std::vector<std::string> keys;
        for (const auto& [key, value] : item->attributes()) {
            // The whole value must equal the number: for the number 123, an attribute "123" is
            // picked and "Call 123" is not. The keys are collected first, so the replacement does
            // not alter the attributes during the walk.
            if (value == *number) keys.push_back(key);
        }
        if (!keys.empty()) item->replacePhoneNumberAttribute(keys, contactBookService);
    }
}

std::shared_ptr<ZNLMobileMarketingFunction> ZNLMobileMarketingFunction::create(
    std::shared_ptr<ZNLPlaceholderProcessing> processor, std::shared_ptr<ZNLContactBookService> contactBookService) {
    std::shared_ptr<ZNLMobileMarketingFunction> function(
        new ZNLMobileMarketingFunction(std::move(processor), std::move(contactBookService)));
    // Listening starts only after the shared_ptr exists. shared_from_this would throw inside the
    // constructor, where no shared_ptr owns the object yet.
    function->startListening();
    return function;
}

void ZNLMobileMarketingFunction::startListening() {
    locationService_->addListener(shared_from_this());
    bluetoothObserver_ = NotificationCenter::defaultCenter().addObserver(
        BluetoothService::didUpdateStateNotification,
        whileAlive(*this, [self = this](const Notification& notification) {
            self->bluetoothDidChangeAvailabilityStatus(notification);
        }));
}

// The home-stream settings begin with all four flags off and default decimals, and the marketplace
// settings with the static defaults. Real values arrive later through the location and Bluetooth
// callbacks.
ZNLMobileMarketingFunction::ZNLMobileMarketingFunction(std::shared_ptr<ZNLPlaceholderProcessing> processor,
                                                       std::shared_ptr<ZNLContactBookService> contactBookService)
    : processor_(std::move(processor)),
      contactBookService_(std::move(contactBookService)),
      homeStreamSettings_(
          std::make_shared<ZNLHomeStreamSettings>(false, false, false, false, Decimal(), Decimal(), Decimal())),
      marketplaceSettings_(std::make_shared<ZNLMarketplaceSettings>(ZNLMarketplaceSettings::defaultSettings())),
      locationService_(ZNLLocationService::create()) {}

bool ZNLMobileMarketingFunction::locationEnabled() const {
    // The permission is read first, and then a location is requested whatever the answer was. The
    // position itself comes in through didUpdateLocation.
    const bool enabled = isAuthorized(locationService_->authorizationStatus());
    locationService_->requestLocation();
    return enabled;
}

ZNLHomeStreamSettings ZNLMobileMarketingFunction::defaultHomeStreamSettings() const {
    // The copy is taken before locationEnabled asks for a location, so it has the coordinates
    // known up to now; a newer position shows in a later copy. The permission flag is set on the
    // copy alone, and the stored settings keep theirs.
    ZNLHomeStreamSettings copy = homeStreamSettings_->makeCopy();
    copy.setIsLocationEnabled(locationEnabled());
    return copy;
}

ZNLMarketplaceSettings ZNLMobileMarketingFunction::defaultMarketplaceSettings() const {
    ZNLMarketplaceSettings copy = marketplaceSettings_->makeCopy();
    copy.setIsLocationEnabled(locationEnabled());
    return copy;
}

std::vector<std::shared_ptr<ZNLHomeStreamItem>> ZNLMobileMarketingFunction::assembleHomeStreamItems(
    const ZNLListHomestreamMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates) const {
    // The local pointer keeps the processor alive until the items are finished, even if
    // setProcessor replaces it in the meantime.
    const auto processor = this->processor();
    auto items = fillAttributes(
        ZNLHomestreamSASMessagesTransformer::transform(messages, contentTemplates, Suffix::homeStream),
        ZNLMarketingContentTemplateTransformer::transform(contentTemplates), Suffix::homeStream, *processor);
    // The contact book is optional; without one the numbers stay in the attributes as they were
    // delivered. The replacement needs the filled attributes and so cannot move further up.
    if (contactBookService_) replacePhoneNumbers(items, *contactBookService_);
    numberItems(items);
    return items;
}

std::vector<std::shared_ptr<ZNLMarketplaceItem>> ZNLMobileMarketingFunction::assembleMarketplaceItems(
    const ZNLListMarketplaceMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates) const {
    const auto processor = this->processor();
    auto items = fillAttributes(
        ZNLListMarketplaceSASMessageTransformer::transform(messages, contentTemplates, Suffix::detailView),
        ZNLMarketingContentTemplateTransformer::transform(contentTemplates), Suffix::detailView, *processor);
    // Numbering comes last, so that it covers only the items that were left after both steps above
    // dropped those without a template.
    numberItems(items);
    return items;
}

std::vector<std::shared_ptr<ZNLMarketplaceItem>> ZNLMobileMarketingFunction::assembleMarketplaceItems(
    const std::optional<ZNLListMarketplaceMessageDataFromSAS>& messages,
    const ZNLContentTemplates& contentTemplates) const {
    if (!messages) return {};
    // The dereferenced value is an exact match for the overload above, so this does not call
    // itself again.
    return assembleMarketplaceItems(*messages, contentTemplates);
}

std::vector<std::shared_ptr<ZNLWalletItem>> ZNLMobileMarketingFunction::assembleWalletItems(
    const ZNLListWalletMessageDataFromSAS& messages, const ZNLContentTemplates& contentTemplates) const {
    const auto processor = this->processor();
    // Wallet items use the detailView suffix, like marketplace items and unlike the home stream.
    // The service requests the templates with the same suffix, and the two places have to change
    // together.
    auto items = fillAttributes(
        ZNLListWalletSASMessageTransformer::transform(messages, contentTemplates, Suffix::detailView),
        ZNLMarketingContentTemplateTransformer::transform(contentTemplates), Suffix::detailView, *processor);
    numberItems(items);
    return items;
}

void ZNLMobileMarketingFunction::bluetoothDidChangeAvailabilityStatus(const Notification& notification) {
    const BluetoothServiceProtocol* service = nullptr;
    // The sender may post the service as the concrete class or as the protocol, so both pointer
    // types are tried. With any other object, or a null pointer inside, service stays null and the
    // stored flag keeps its last value.
    if (const auto* posted = notification.objectAs<std::shared_ptr<BluetoothService>>()) {
        service = posted->get();
    } else if (const auto* protocol = notification.objectAs<std::shared_ptr<BluetoothServiceProtocol>>()) {
        service = protocol->get();
    }
    if (service) homeStreamSettings_->setIsBleEnabled(service->isBluetoothEnabled());
}

void ZNLMobileMarketingFunction::didUpdateLocation(ZNLLocationService&, const Location& location) {
    // Latitude and longitude are handled separately. A coordinate that yields no decimal leaves
    // the stored one in place, and both settings objects receive the same value so that they
    // agree.
    if (const auto latitude = ZNLDecimalNumberFormatter::decimalNumber(location.latitude, 2)) {
        homeStreamSettings_->setLatitude(*latitude);
        marketplaceSettings_->setLatitude(*latitude);
    }
    if (const auto longitude = ZNLDecimalNumberFormatter::decimalNumber(location.longitude, 2)) {
        homeStreamSettings_->setLongitude(*longitude);
        marketplaceSettings_->setLongitude(*longitude);
    }
}

}  // namespace zenop
