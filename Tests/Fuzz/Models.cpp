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
#include <ZenopLib/Models/Marketing/ZNLCouponDataFromSAS.h>
#include <ZenopLib/Models/Notification/ZNLIosNotification.h>
#include <ZenopLib/Models/Orders/ZNLOrderDetailCoupon.h>
#include <ZenopLib/Models/Orders/ZNLOrderDetailResponse.h>
#include <ZenopLib/Models/Orders/ZNLOrderOverview.h>
#include <ZenopLib/Models/Orders/ZNLSmartphoneOrderDocument.h>
#include <ZenopLib/Models/P2P/ZNLContentReference.h>
#include <ZenopLib/Models/P2P/ZNLName.h>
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
#include <ZenopLib/Modules/AppUrlModule/ZNLAppLink.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLServiceInfo.h>
#include <ZenopLib/Modules/BnplModule/ZNLBnplPreferences.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationSettings.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLExperiment.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLGetConfigurations.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLMobileConfig.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLQrScannerModule.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfiguration.h>

namespace {

using namespace zenop;

template <class... Models>
void decodeEach(std::string_view json) {
    (fuzzing::decodeAndRoundTrip<Models>(json), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json = fuzzing::textOf(data, size);
    decodeEach<Value, Dictionary, std::vector<Value>, Decimal, Date, Uuid>(json);
    decodeEach<
        UrlObserverResponse, ZNLAppLinkReferer, ZNLAppLinkRequest, ZNLAppLinkRequestExtras, ZNLAppLinkResponse,
        ZNLAppLinkResponseExtras, ZNLBnplPaymentInfo, ZNLBnplPreferences, ZNLBnplProduct, ZNLCampaigningResponse,
        ZNLCancelUofRegistrationStatusResponse, ZNLCombinedPaymentUofResponse,
        ZNLCombinedPaymentWithUofCancellationRequest, ZNLConfigsResponse, ZNLConfirmPaymentConfirmationResponse,
        ZNLConfirmPaymentResponse, ZNLConfirmPaymentWithBnplRequest, ZNLConfirmPaymentWithBnplResponse,
        ZNLConfirmPaymentWithUofResponse, ZNLContentReference, ZNLCouponDataFromSAS, ZNLCreatePairingRequest,
        ZNLCreatePairingResponse, ZNLCurrencyAmount, ZNLErrorBody, ZNLErrorResponse, ZNLExperiment,
        ZNLExperimentsModule, ZNLGetBnplPreferencesResponse, ZNLIgnoredQRCode, ZNLIosAps, ZNLIosNotification,
        ZNLJsonNode, ZNLLoyaltyInformationListResponse, ZNLMerchantInformationResponse, ZNLMerchantLoyaltyResponse,
        ZNLMessageButton, ZNLMessageContent, ZNLMessageHeader, ZNLMobileConfigResponse, ZNLMobileDeviceCharacteristics,
        ZNLMonitorPairingResponse, ZNLMonitorUofRegistrationResponse, ZNLName, ZNLNotificationIssuerData,
        ZNLNotificationSchemeData, ZNLNotificationSettingsCategory, ZNLNotificationSettingsResponse,
        ZNLOrderDetailCoupon, ZNLOrderDetailResponse, ZNLOrderDetailResponseOrderDetailEntry,
        ZNLOrderOverviewEntryResponse, ZNLOrderOverviewGroupResponse, ZNLOrderOverviewResponse,
        ZNLPaymentCancellationRequest, ZNLPaymentConfirmation, ZNLPaymentConfirmationWithAdditionalAuthentication,
        ZNLPaymentInformationResponse, ZNLPaymentResponse, ZNLPaymentWithUofConfirmation,
        ZNLPaymentWithUofConfirmationAndAdditionalAuthentication, ZNLQrScannerModule, ZNLRemoteConfiguration,
        ZNLServiceInfoResponse, ZNLSmartBeaconModule, ZNLSmartbeaconInfo, ZNLSmartphoneOrderDocument,
        ZNLUofConnectionRegistrationStateResponse, ZNLUofConnectionResponse, ZNLUofConnectionSearchResponse,
        ZNLUofConnectionStatusResponse, ZNLUofConnectionUpdateRequest, ZNLUofRegistrationRequest,
        ZNLUofRegistrationResponse, ZNLUpdateBnplPreferencesRequest, ZNLUpdateNotificationSettingsRequest, ZNLUrlData>(
        json);
    // The answers that come as lists.
    decodeEach<std::vector<ZNLOrderOverviewEntryResponse>, std::vector<ZNLExperiment>, std::vector<ZNLErrorBody>>(json);
    return 0;
}
