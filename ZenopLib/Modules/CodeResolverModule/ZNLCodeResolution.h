#pragma once

// What the backend says a scanned, typed or linked code stands for.

#include <functional>
#include <optional>
#include <string>

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/CodeResolution/ZNLCampaigningResponse.h>
#include <ZenopLib/Models/CodeResolution/ZNLUrlData.h>
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>
#include <ZenopLib/Models/Payment/ZNLPaymentOptions.h>
#include <ZenopLib/Models/Payment/ZNLPaymentWithUof.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

enum class ZNLQrType {
    campaigning = 0,
    openUrl = 1,
    payment = 2,
    paymentWithUofRegistration = 3,
    uof = 4,
    wrongVersion = 5,
};
const WireNames& wireNames(ZNLQrType);

struct ZNLQrCodeProcessingRequest {
    bool bnplEligible = false;
    std::string qrCode;
    bool requireUserConfirmation = false;
    ZNLStartingOrigin startingOrigin{};
    /// Never set by the library.
    std::optional<Uuid> orderUuid;
    /// A confirmation signed in advance, up to the payment options' limit.
    std::optional<ZNLPaymentConfirmation> preConfirmation;
};
void describe(Fields& fields, ZNLQrCodeProcessingRequest& request);

struct ZNLQrCodeProcessingResponse {
    ZNLQrType identifier{};
    std::optional<ZNLCampaigningResponse> campaigning;
    std::optional<ZNLCombinedPaymentUofResponse> combinedPaymentUof;
    std::optional<ZNLPaymentInformationResponse> initiatePayment;
    std::optional<ZNLUofRegistrationResponse> uofRegistration;
    std::optional<ZNLUrlData> url;
};
void describe(Fields& fields, ZNLQrCodeProcessingResponse& response);

struct ZNLQrCodeScanHTTPRequest : JSONBodyRequest<ZNLQrCodeProcessingRequest> {
    explicit ZNLQrCodeScanHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/qrCodes", std::move(body)) {}
};

/// What the caller asks of one resolution.
struct ZNLCodeResolutionOptions {
    ZNLCodeResolutionOptions(bool requireUserConfirmation, ZNLStartingOrigin originType,
                             ZNLPaymentOptions paymentOptions = {})
        : requireUserConfirmation(requireUserConfirmation),
          originType(originType),
          paymentOptions(std::move(paymentOptions)) {}

    bool requireUserConfirmation;
    ZNLStartingOrigin originType;
    /// With a signer and a limit, the code is paid up to the limit without asking.
    ZNLPaymentOptions paymentOptions;
};

/// What a code stands for. The library itself never sets `isAutomaticBeaconPairing`; a host may.
struct ZNLCodeResolutionInfo {
    bool isAutomaticBeaconPairing = false;
    ZNLQrType identifier{};
    std::optional<ZNLCampaigningResponse> campaigning;
    std::optional<ZNLPaymentInformationResponse> paymentInformation;
    std::optional<ZNLUofRegistrationResponse> uofRegistration;
    std::optional<ZNLCombinedPaymentUofResponse> combinedPaymentUof;
    std::optional<ZNLUrlData> url;
};

/// Neither info nor error is a possible answer too.
using ZNLCodeResolutionCompletion = std::function<void(std::optional<ZNLCodeResolutionInfo>, std::optional<Error>)>;

/// Resolves codes with the backend. It answers once, later.
class ZNLCodeResolverDataSource {
public:
    virtual ~ZNLCodeResolverDataSource() = default;
    virtual void resolveCode(std::string code, const ZNLCodeResolutionOptions& options,
                             ZNLCodeResolutionCompletion completion) = 0;
};

}  // namespace zenop
