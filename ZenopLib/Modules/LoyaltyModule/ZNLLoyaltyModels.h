#pragma once

// A subscription as the loyalty service gives it, the bodies that it sends, and the backend's calls.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Loyalty/ZNLMerchantLoyaltyResponse.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

/// One subscription of the user, made from the programme that stands for it; never sent or decoded.
struct ZNLLoyaltySubscription {
    Uuid programUuid;
    ZNLLoyaltySubscriptionStatus status{};
    /// As the backend sends it.
    std::optional<std::string> programValidThru;
    std::optional<std::string> programNumber;
    std::optional<ZNLMerchantLoyaltyResponse> loyaltyProgram;
};

/// The body of a subscription. Every key is written, absent values as null.
struct ZNLLoyaltyRequest {
    ZNLLoyaltySubscriptionStatus status{};
    std::optional<std::string> passcode;
    std::optional<std::string> programNumber;
    std::optional<std::string> validThru;
};
void describe(Fields& fields, ZNLLoyaltyRequest& request);

/// The body of a status change.
struct ZNLLoyaltyChangeRequest {
    ZNLLoyaltySubscriptionStatus status{};
};
void describe(Fields& fields, ZNLLoyaltyChangeRequest& request);

/// Turns a programme that stands for a subscription into one.
struct ZNLLoyaltySubscriptionTransformer {
    static ZNLLoyaltySubscription transformedValue(const ZNLMerchantLoyaltyResponse& program);
};

struct ZNLFindLoyaltiesHTTPRequest final : JSONRequest {
    ZNLFindLoyaltiesHTTPRequest();
};

struct ZNLFindLoyaltySubscriptionsHTTPRequest final : JSONRequest {
    ZNLFindLoyaltySubscriptionsHTTPRequest();
};

struct ZNLSaveLoyaltySubscriptionHTTPRequest final : JSONBodyRequest<ZNLLoyaltyRequest> {
    ZNLSaveLoyaltySubscriptionHTTPRequest(Body body, Uuid programUuid);

    const Uuid programUuid;
};

struct ZNLUpdateLoyaltySubscriptionHTTPRequest final : JSONBodyRequest<ZNLLoyaltyChangeRequest> {
    ZNLUpdateLoyaltySubscriptionHTTPRequest(Body body, Uuid programUuid);

    const Uuid programUuid;
};

struct ZNLDeleteLoyaltySubscriptionHTTPRequest final : BasicRequest {
    explicit ZNLDeleteLoyaltySubscriptionHTTPRequest(Uuid programUuid);

    const Uuid programUuid;
};

}  // namespace zenop
