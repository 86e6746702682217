// Backend answers: every wire model decodes the same JSON text, and what decodes must survive its encoding.

#include <Tests/Fuzz/Fuzzing.h>
#include <ZenopLib/Commons/Coding/ZNLErrorResponse.h>
#include <ZenopLib/Commons/Coding/ZNLJsonNode.h>
#include <ZenopLib/Commons/Errors/ZNLErrorBody.h>
#include <ZenopLib/Commons/Money/Amount.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>
#include <ZenopLib/Models/Bnpl/ZNLBnplPaymentInfo.h>
#include <ZenopLib/Models/CodeResolution/ZNLCampaigningResponse.h>
#include <ZenopLib/Models/CodeResolution/ZNLUrlData.h>
#include <ZenopLib/Models/Loyalty/ZNLMerchantLoyaltyResponse.h>
#include <ZenopLib/Models/Marketing/ZNLChallenge.h>
#include <ZenopLib/Models/Marketing/ZNLCouponDataFromSAS.h>
#include <ZenopLib/Models/Notification/ZNLIosNotification.h>
#include <ZenopLib/Models/Orders/ZNLOrderDetailCoupon.h>
#include <ZenopLib/Models/Orders/ZNLOrderDetailResponse.h>
#include <ZenopLib/Models/Orders/ZNLOrderOverview.h>
#include <ZenopLib/Models/Orders/ZNLSmartphoneOrderDocument.h>
#include <ZenopLib/Models/P2P/ZNLContentReference.h>
#include <ZenopLib/Models/P2P/ZNLName.h>
#include <ZenopLib/Models/P2P/ZNLP2PSettingsResponse.h>
#include <ZenopLib/Models/Payment/ZNLMerchantInformation.h>
#include <ZenopLib/Models/Payment/ZNLPairing.h>
#include <ZenopLib/Models/Payment/ZNLPaymentCancellation.h>
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>
#include <ZenopLib/Models/Payment/ZNLPaymentInformationResponse.h>
#include <ZenopLib/Models/Payment/ZNLPaymentWithBnpl.h>
#include <ZenopLib/Models/Payment/ZNLPaymentWithUof.h>
#include <ZenopLib/Models/SmartBeacon/ZNLSmartBeaconModule.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofConnection.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofRegistration.h>
#include <ZenopLib/Modules/AccountModule/ZNLAccountService.h>
#include <ZenopLib/Modules/AccountModule/ZNLZenopId.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppLink.h>
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentModels.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLServiceInfo.h>
#include <ZenopLib/Modules/BnplModule/ZNLBnplPreferences.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolution.h>
#include <ZenopLib/Modules/LogUploadModule/ZNLFileService.h>
#include <ZenopLib/Modules/LoyaltyModule/ZNLLoyaltyModels.h>
#include <ZenopLib/Modules/MigrationModule/MigrationService.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMessageStatusUpdate.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingItem.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingRequests.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLSASMessageData.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLVariablePlaceHolders.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLZenopMoreItems.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationSettings.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PModels.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLExperiment.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLGetConfigurations.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLMobileConfig.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLQrScannerModule.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfiguration.h>

namespace {

using namespace zenop;

// The comma fold calls decodeAndRoundTrip once for each named type, from left to right, and hands
// each call the same original text, not what an earlier type encoded. A type that cannot read the
// text just returns, so the next one still gets its turn. A failed expectation aborts the process,
// so the types after it are not reached for that input. The types cannot be deduced from the
// argument and have to be spelled out at the call.
template <class... Models>
void decodeEach(std::string_view json) {
    (fuzzing::decodeAndRoundTrip<Models>(json), ...);
}

}  // namespace

// No part of the input chooses a model: each input is tried against all three lists below, so one
// seed serves every type that can read it. For a type that reads it, the text is encoded to E0,
// which decodes and encodes to E1, which decodes and encodes to E2. E1 may differ from E0, since
// the first reading may normalise, but E2 must equal E1. The message of a failure carries the
// encoded text and not the type, which has to be found from the stack.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // This is a view of libFuzzer's own buffer: nothing is copied, no zero byte ends it, and it
    // holds only for this call. An empty input gives an empty view, which goes through the
    // decoders like any other text.
    const std::string_view json = fuzzing::textOf(data, size);
    // The general values come first, before the models. Since a failure aborts at once, a fault in
    // one of these shows up under its own type and not under a larger model that happens to
    // contain it. They also take inputs whose root is no object, such as a bare number or a list.
    decodeEach<Value, Dictionary, std::vector<Value>, Decimal, Date, Uuid>(json);
    // The list is kept by hand: a new model is fuzzed only once it is named here and its header is
    // included above. The names stand in byte order, which puts ZNLSmartBeaconModule before
    // ZNLSmartbeaconInfo and makes a missing or doubled name easy to spot. Requests are listed
    // beside responses, because the round trip tests encoding as much as decoding. A type must
    // support decode, encode and debugDescription, or the template does not compile for it.
    decodeEach<
        MigrationRecord, UrlObserverResponse, ZNLAccountSummaryResponse, ZNLAppLinkReferer, ZNLAppLinkRequest,
        ZNLAppLinkRequestExtras, ZNLAppLinkResponse, ZNLAppLinkResponseExtras, ZNLBadge, ZNLBnplPaymentInfo,
        ZNLBnplPreferences, ZNLBnplProduct, ZNLCampaigningResponse, ZNLCancelUofRegistrationStatusResponse,
        ZNLChallenge, ZNLChallengesOverviewResponse, ZNLChallengesSummary, ZNLCombinedPaymentUofResponse,
        ZNLCombinedPaymentWithUofCancellationRequest, ZNLConfigsResponse, ZNLConfirmPaymentConfirmationResponse,
        ZNLConfirmPaymentResponse, ZNLConfirmPaymentWithBnplRequest, ZNLConfirmPaymentWithBnplResponse,
        ZNLConfirmPaymentWithUofResponse, ZNLContentReference, ZNLCouponDataFromSAS, ZNLCreateOrUpdateZenopIdRequest,
        ZNLCreatePairingRequest, ZNLCreatePairingResponse, ZNLCurrencyAmount, ZNLDateValuePlaceholder, ZNLEmail,
        ZNLErrorBody, ZNLErrorResponse, ZNLExperiment, ZNLExperimentsModule, ZNLFileUploadResponse,
        ZNLFindMessageContentsViaCmsRequest, ZNLFindZenopMoreFavoriteItemsResponse, ZNLFindZenopMoreItemsResponse,
        ZNLGetBadgesResponse, ZNLGetBnplPreferencesResponse, ZNLGetChallengeResponse, ZNLGifSearchResult,
        ZNLGifSearchResultsResponse, ZNLGiftWrappingItem, ZNLHomestreamMessageDataFromSAS, ZNLIgnoredQRCode, ZNLIosAps,
        ZNLIosNotification, ZNLJsonNode, ZNLListGiftWrappingItem, ZNLListHomestreamMessageDataFromSAS,
        ZNLListMarketplaceMessageDataFromSAS, ZNLListWalletMessageDataFromSAS, ZNLLoyaltyChangeRequest,
        ZNLLoyaltyInformationListResponse, ZNLLoyaltyRequest, ZNLMarketplaceMessageDataFromSAS,
        ZNLMerchantInformationResponse, ZNLMerchantLoyaltyResponse, ZNLMessageButton, ZNLMessageContent,
        ZNLMessageHeader, ZNLMessageStatusSASUpdateData, ZNLMobileConfigResponse, ZNLMobileDeviceCharacteristics,
        ZNLMobileMarketingItemFields, ZNLMonitorPairingResponse, ZNLMonitorUofRegistrationResponse, ZNLName,
        ZNLNotificationIssuerData, ZNLNotificationSchemeData, ZNLNotificationSettingsCategory,
        ZNLNotificationSettingsResponse, ZNLNumberValuePlaceholder, ZNLOrderDetailCoupon, ZNLOrderDetailResponse,
        ZNLOrderDetailResponseOrderDetailEntry, ZNLOrderOverviewEntryResponse, ZNLOrderOverviewGroupResponse,
        ZNLOrderOverviewResponse, ZNLP2PAcceptRequestMoneyRequest, ZNLP2PAcceptRequestMoneyResponse, ZNLP2PAttachment,
        ZNLP2PGroupRequestMoneyRequest, ZNLP2PGroupRequestMoneyResponse, ZNLP2PRequestMoneyBaseType,
        ZNLP2PRequestMoneyRequest, ZNLP2PRequestMoneyResponse, ZNLP2PSendMoneyRequest, ZNLP2PSendMoneyResponse,
        ZNLP2PSettingsResponse, ZNLP2PUpdateStatusRequest, ZNLP2PUpdateStatusResponse, ZNLPastChallengesResponse,
        ZNLPaymentCancellationRequest, ZNLPaymentConfirmation, ZNLPaymentConfirmationWithAdditionalAuthentication,
        ZNLPaymentInformationResponse, ZNLPaymentResponse, ZNLPaymentWithUofConfirmation,
        ZNLPaymentWithUofConfirmationAndAdditionalAuthentication, ZNLPhoneNumber, ZNLPostalAddress,
        ZNLQrCodeProcessingRequest, ZNLQrCodeProcessingResponse, ZNLQrScannerModule, ZNLRemoteConfiguration,
        ZNLSASMessagesUpdateRequest, ZNLServiceInfoResponse, ZNLSmartBeaconModule, ZNLSmartbeaconInfo,
        ZNLSmartphoneOrderDocument, ZNLStringValuePlaceholder, ZNLUofConnectionRegistrationStateResponse,
        ZNLUofConnectionResponse, ZNLUofConnectionSearchResponse, ZNLUofConnectionStatusResponse,
        ZNLUofConnectionUpdateRequest, ZNLUofRegistrationRequest, ZNLUofRegistrationResponse,
        ZNLUpdateBnplPreferencesRequest, ZNLUpdateNotificationSettingsRequest, ZNLUrlData, ZNLVariablePlaceHolders,
        ZNLVehicle, ZNLWalletMessageDataFromSAS, ZNLZenopId, ZNLZenopIdResponse, ZNLZenopIdSummary,
        ZNLZenopMoreFavoriteItem, ZNLZenopMoreFeaturedItem, ZNLZenopMoreListItem>(json);
    // The answers that come as lists.
    decodeEach<std::vector<ZNLOrderOverviewEntryResponse>, std::vector<ZNLExperiment>, std::vector<ZNLErrorBody>>(json);
    // Zero is returned whether or not a type could read the text, and it lets libFuzzer keep the
    // input in its corpus if it reached new code. A wrong result never gets this far, because
    // expect aborts before it.
    return 0;
}
