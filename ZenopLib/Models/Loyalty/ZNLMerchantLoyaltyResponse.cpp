/*
 * Ties the JSON of loyalty programmes to their structs and derives a few values from a programme
 * that has been read. The three asset paths all start from programLogoUuid and differ only in the
 * asset type that is passed to ZNLAssetURLResolver. Nothing derived is stored, so each call works
 * from the current members.
 */
#include <ZenopLib/Models/Loyalty/ZNLMerchantLoyaltyResponse.h>

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Models/Assets/ZNLAssetURLResolver.h>

namespace zenop {

void describe(Fields& fields, ZNLMerchantLoyaltyResponse& program) {
    fields.type("ZNLMerchantLoyaltyResponse");
    // The defaulted members are not optionals and start as 0 or none, so they have no separate
    // state for a missing value. Code that reads a size of 0 cannot tell from the member whether
    // the backend sent it.
    fields.defaulted("activationRetries", program.activationRetries);
    fields.defaulted("credentialSizeMax", program.credentialSizeMax);
    fields.defaulted("credentialSizeMin", program.credentialSizeMin);
    fields.defaulted("credentialType", program.credentialType);
    fields.defaulted("loyaltyMinCategory", program.loyaltyMinCategory);
    fields.defaulted("programBarcodeType", program.programBarcodeType);
    fields.required("programColor", program.programColor);
    fields.defaulted("programNumberSize", program.programNumberSize);
    // Required, unlike the other enumerations here. The theme has no none and its zero is dark, so
    // a missing theme could not be told from a dark one.
    fields.required("programTitleTheme", program.programTitleTheme);
    fields.defaulted("programType", program.programType);
    fields.required("programUuid", program.programUuid);
    fields.required("showOnPaymentScreen", program.showOnPaymentScreen);
    fields.required("skipProgramPresentationScreen", program.skipProgramPresentationScreen);
    fields.defaulted("status", program.status);
    fields.optional("addFailedText", program.addFailedText);
    fields.optional("addLoyaltyButtonLabel", program.addLoyaltyButtonLabel);
    fields.optional("addLoyaltyCredentialLabel", program.addLoyaltyCredentialLabel);
    fields.optional("addLoyaltyInputLabel", program.addLoyaltyInputLabel);
    fields.optional("addLoyaltyText", program.addLoyaltyText);
    fields.optional("addLoyaltyTitle", program.addLoyaltyTitle);
    fields.optional("lockedText", program.lockedText);
    fields.optional("programDescription", program.programDescription);
    // The addresses are plain texts and are not checked as URLs here; whoever opens one must
    // expect text that does not parse.
    fields.optional("programInfoUrl", program.programInfoUrl);
    fields.optional("programInfoUrlLabel", program.programInfoUrlLabel);
    fields.optional("programLogoUuid", program.programLogoUuid);
    fields.optional("programNumber", program.programNumber);
    fields.optional("programPinUrl", program.programPinUrl);
    fields.optional("programTitle", program.programTitle);
    fields.optional("programValidThru", program.programValidThru);
}

// Gives nothing when the programme has no logo UUID. The screen's scale is read on each call, so
// the path may differ between screens.
std::optional<std::string> ZNLMerchantLoyaltyResponse::loyaltyProgramBannerPath() const {
    return ZNLAssetURLResolver::pathForAsset(programLogoUuid, ZNLAssetType::banner);
}

// Shares its UUID with the banner and the logo; only the "format" item of the query differs, here
// "ICON".
std::optional<std::string> ZNLMerchantLoyaltyResponse::loyaltyProgramIconPath() const {
    return ZNLAssetURLResolver::pathForAsset(programLogoUuid, ZNLAssetType::icon);
}

std::optional<std::string> ZNLMerchantLoyaltyResponse::loyaltyProgramLogoPath() const {
    return ZNLAssetURLResolver::pathForAsset(programLogoUuid, ZNLAssetType::logo);
}

// The number is the enumerator's own value: cat3a gives 3, cat3b gives 4 and an unset category
// gives 0. Renumbering ZNLClientCategory would change what receivers of this dictionary see.
Dictionary ZNLMerchantLoyaltyResponse::issuerData() const {
    return {{"loyaltyMinCategory", std::to_underlying(loyaltyMinCategory)}};
}

void describe(Fields& fields, ZNLLoyaltyInformationListResponse& list) {
    fields.type("ZNLLoyaltyInformationListResponse");
    // The member is an optional list, so "no list" and "an empty list" are different states that a
    // caller has to handle.
    fields.ifPresent("merchantLoyalties", list.merchantLoyalties);
}

}  // namespace zenop
