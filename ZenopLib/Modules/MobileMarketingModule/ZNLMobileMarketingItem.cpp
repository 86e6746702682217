#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingItem.h>

#include <algorithm>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Url/Url.h>
#include <ZenopLib/Commons/Coding/Coding.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Time/DateFormatting.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMarketingVocabulary.h>

namespace zenop {
namespace {

constexpr std::string_view assetFolder = "smartphone/camp/messages/";

std::string_view languageOrEnglish(std::string_view language) {
    return marketingLanguage(language) ? language : "en";
}

std::string appLanguage() {
    const auto localizations = Application::bundle().preferredLocalizations;
    return localizations.empty() ? "en" : std::string(languageOrEnglish(localizations.front()));
}

std::string_view scaleSuffix(double scale) {
    if (scale <= 1.0) return "";
    return scale <= 2.0 ? "@2x" : "@3x";
}

/// Whether a segment of the name is "..", plainly or percent-encoded: such a name leads out of the item's folder.
bool leavesItsFolder(std::string_view name) {
    const std::string plain = percentDecode(name);
    return std::ranges::any_of(split(plain, "/"), [](std::string_view segment) { return segment == ".."; });
}

std::optional<std::string> attribute(const std::map<std::string, std::string>& attributes, std::string_view name) {
    const auto entry = attributes.find(std::string(name));
    return entry == attributes.end() ? std::nullopt : std::optional(entry->second);
}

struct HomeStreamItemForm {
    ZNLHomestreamMessageDataFromSAS homeStreamMessageDataFromSAS;
    ZNLMobileMarketingItemFields super;
};

void describe(Fields& fields, HomeStreamItemForm& item) {
    fields.type("ZNLHomeStreamItem");
    fields.required("homeStreamMessageDataFromSAS", item.homeStreamMessageDataFromSAS);
    fields.required("super", item.super);
}

}  // namespace

std::string ZNLMarketingCacheable::cachePageName() const {
    raiseInternalInconsistency("Method must be overriden in subclasses");
}

std::string ZNLMarketingCacheable::cacheableIdentifier() const {
    raiseInternalInconsistency("Method must be overriden in subclasses");
}

void describe(Fields& fields, ZNLMobileMarketingItemFields& item) {
    fields.type("ZNLMobileMarketingItem");
    fields.required("originalSASMessage", item.originalSASMessage);
    fields.required("originalCMSContent", item.originalCMSContent);
    fields.required("messageType", item.messageType, asRawValue<ZNLSASMessageType>);
    fields.required("contentId", item.contentId);
    fields.required("attributes", item.attributes);
    fields.required("position", item.position);
    fields.ifPresent("limitPercentage", item.limitPercentage);
}

ZNLMobileMarketingItem::ZNLMobileMarketingItem(std::string originalSASMessage, std::string originalCMSContent,
                                               ZNLSASMessageType messageType, Uuid contentId)
    : fields_{.originalSASMessage = std::move(originalSASMessage),
              .originalCMSContent = std::move(originalCMSContent),
              .messageType = messageType,
              .contentId = contentId} {}

ZNLMobileMarketingItemFields ZNLMobileMarketingItem::fields() const {
    ZNLMobileMarketingItemFields fields = fields_;
    fields.messageType = messageType();
    fields.attributes = attributes();
    fields.position = position();
    fields.limitPercentage = limitPercentage();
    return fields;
}

std::optional<std::string> ZNLMobileMarketingItem::imageId() const {
    return attribute(attributes(), "image");
}

std::optional<std::string> ZNLMobileMarketingItem::localizedPathForAssets(ZNLAssetType type,
                                                                          std::string_view screenScale,
                                                                          std::string_view language) const {
    std::optional<std::string> file;
    switch (type) {
        case ZNLAssetType::banner:
        case ZNLAssetType::icon: file = imageId(); break;
        case ZNLAssetType::logo: file = attribute(attributes(), "merchantLogo"); break;
        default: return std::nullopt;
    }
    if (!file) return std::nullopt;
    std::string path(assetFolder);
    path.append(fields_.contentId.toString()).append("_").append(languageOrEnglish(language)).append("/");
    return path.append(*file).append(screenScale);
}

std::optional<std::string> ZNLMobileMarketingItem::localizedPathForAssets(ZNLAssetType type,
                                                                          std::string_view language) const {
    return localizedPathForAssets(type, scaleSuffix(Application::screenScale()), language);
}

std::optional<std::string> ZNLMobileMarketingItem::localizedPathForAssets(ZNLAssetType type) const {
    return localizedPathForAssets(type, appLanguage());
}

std::optional<std::string> ZNLMobileMarketingItem::localizedPathForAnimation() const {
    const auto animation = attribute(attributes(), "animation");
    // The name comes from campaign content; the path it makes is fetched with the user's token.
    if (!animation || leavesItsFolder(*animation)) return std::nullopt;
    std::string path(assetFolder);
    return path.append(fields_.contentId.toString()).append("_").append(appLanguage()).append("/").append(*animation);
}

std::string ZNLMobileMarketingItem::toJSONString() const {
    return encode(fields());
}

Result<std::shared_ptr<ZNLMobileMarketingItem>> ZNLMobileMarketingItem::fromJSON(std::string_view json) {
    auto fields = decode<ZNLMobileMarketingItemFields>(json);
    if (!fields) return Failure(fields.error());
    return std::make_shared<ZNLMobileMarketingItem>(std::move(*fields));
}

std::optional<std::string> plainDecimalText(const std::optional<Decimal>& number) {
    return number ? std::optional(number->toString()) : std::nullopt;
}

std::optional<std::string> userReadableDay(const std::optional<DateComponents>& day) {
    if (!day) return std::nullopt;
    const auto date = Calendar().date(*day);
    return date ? std::optional(znl_userReadableStringFromDate(*date)) : std::nullopt;
}

ZNLHomeStreamItem::ZNLHomeStreamItem(
    std::string originalSASMessage, std::string originalCMSContent, ZNLSASMessageType messageType, Uuid contentId,
    std::shared_ptr<const ZNLHomestreamMessageDataFromSAS> homeStreamMessageDataFromSAS)
    : ZNLMobileMarketingItem(std::move(originalSASMessage), std::move(originalCMSContent), messageType, contentId),
      message_(std::move(homeStreamMessageDataFromSAS)) {}

std::string ZNLHomeStreamItem::identifier() const {
    const auto transaction = message_->p2pTransactionId;
    return contentId().toString() + '+' + (transaction ? transaction->toString() : "") + '+' +
           message_->messageTypeId.value_or("");
}

void ZNLHomeStreamItem::replacePhoneNumberAttribute(const std::vector<std::string>& keys,
                                                    ZNLContactBookService& service) {
    auto changed = attributes();
    for (const std::string& key : keys) {
        const auto entry = changed.find(key);
        if (entry == changed.end()) continue;
        if (auto name = service.contactDisplayNameWithPhoneNumber(entry->second)) entry->second = std::move(*name);
    }
    setAttributes(std::move(changed));
}

std::string ZNLHomeStreamItem::cachePageName() const {
    return std::string(ZNLEnumeratedMarketingCachePageName::homeStream.rawValue);
}

std::string ZNLHomeStreamItem::cacheableIdentifier() const {
    return message_->listId;
}

std::string ZNLHomeStreamItem::toJSONString() const {
    return encode(HomeStreamItemForm{*message_, fields()});
}

Result<std::shared_ptr<ZNLHomeStreamItem>> ZNLHomeStreamItem::fromJSON(std::string_view json) {
    auto form = decode<HomeStreamItemForm>(json);
    if (!form) return Failure(form.error());
    auto item = std::make_shared<ZNLHomeStreamItem>(
        "", "", ZNLSASMessageType::none, Uuid(),
        std::make_shared<const ZNLHomestreamMessageDataFromSAS>(std::move(form->homeStreamMessageDataFromSAS)));
    item->setFields(std::move(form->super));
    return item;
}

std::optional<std::string> ZNLHomeStreamItem::individualDiscount() const {
    return plainDecimalText(message_->individualDiscount);
}

std::optional<std::string> ZNLHomeStreamItem::currentBalance() const {
    return plainDecimalText(message_->currentBalance);
}

// Signed, so that a count of -1 from the backend does not show as a huge number.
std::string ZNLHomeStreamItem::stampCurrentFormatted() const {
    return std::to_string(message_->stampCurrent);
}

std::string ZNLHomeStreamItem::stampMissingFormatted() const {
    return std::to_string(message_->stampMissing);
}

std::string ZNLHomeStreamItem::stampTotalRequiredFormatted() const {
    return std::to_string(message_->stampTotalRequired);
}

std::optional<std::string> ZNLHomeStreamItem::messageValidDate() const {
    return userReadableDay(message_->messageValidDate);
}

std::optional<std::string> ZNLHomeStreamItem::messageCreateDate() const {
    if (message_->messageCreateDate == 0) return std::nullopt;
    return znl_userReadableStringFromDate(Date(Seconds(static_cast<double>(message_->messageCreateDate))));
}

}  // namespace zenop
