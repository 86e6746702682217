#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Loyalty/ZNLClientCategory.h>
#include <ZenopLib/Models/Loyalty/ZNLLoyaltyEnumerations.h>

namespace zenop {

/// A merchant's loyalty programme. Its colour, addresses and date are kept as the texts that the backend sends.
struct ZNLMerchantLoyaltyResponse {
    std::int64_t activationRetries = 0;
    std::int64_t credentialSizeMax = 0;
    std::int64_t credentialSizeMin = 0;
    ZNLLoyaltyCredentialType credentialType{};
    ZNLClientCategory loyaltyMinCategory{};
    ZNLLoyaltyProgramBarcodeType programBarcodeType{};
    std::string programColor;
    std::int64_t programNumberSize = 0;
    ZNLLoyaltyProgramTitleTheme programTitleTheme{};
    ZNLLoyaltyProgramType programType{};
    Uuid programUuid;
    bool showOnPaymentScreen = false;
    bool skipProgramPresentationScreen = false;
    /// Of the user's subscription to this programme.
    ZNLLoyaltySubscriptionStatus status{};
    std::optional<std::string> addFailedText;
    std::optional<std::string> addLoyaltyButtonLabel;
    std::optional<std::string> addLoyaltyCredentialLabel;
    std::optional<std::string> addLoyaltyInputLabel;
    std::optional<std::string> addLoyaltyText;
    std::optional<std::string> addLoyaltyTitle;
    std::optional<std::string> lockedText;
    std::optional<std::string> programDescription;
    std::optional<std::string> programInfoUrl;
    std::optional<std::string> programInfoUrlLabel;
    std::optional<Uuid> programLogoUuid;
    /// The user's membership number.
    std::optional<std::string> programNumber;
    std::optional<std::string> programPinUrl;
    std::optional<std::string> programTitle;
    std::optional<std::string> programValidThru;

    // The three forms of the asset `programLogoUuid`.
    std::optional<std::string> loyaltyProgramBannerPath() const;
    std::optional<std::string> loyaltyProgramIconPath() const;
    std::optional<std::string> loyaltyProgramLogoPath() const;

    /// One entry, "loyaltyMinCategory", with the category's raw value.
    Dictionary issuerData() const;
};
void describe(Fields& fields, ZNLMerchantLoyaltyResponse& program);

/// The answer that lists the programmes.
struct ZNLLoyaltyInformationListResponse {
    std::optional<std::vector<ZNLMerchantLoyaltyResponse>> merchantLoyalties;
};
void describe(Fields& fields, ZNLLoyaltyInformationListResponse& list);

}  // namespace zenop
