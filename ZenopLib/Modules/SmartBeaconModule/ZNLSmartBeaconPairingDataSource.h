#pragma once

// The backend side of an online check-in: creates the pairing with the beacon's answers, and keeps the requests in
// flight so that a cancelled payment can cancel them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Utilities/Locked.h>
#include <Platform/Core/Values/Value.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Loyalty/ZNLMerchantLoyaltyResponse.h>
#include <ZenopLib/Models/Payment/ZNLPairing.h>
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLBeaconEntry.h>

namespace zenop {

class ZNLBackendService;
class ZNLBackendRequest;

/// A merchant as a plain value.
struct ZNLMerchantInfo {
    std::optional<Uuid> merchantUuid;
    std::optional<std::string> merchantName;
    std::optional<std::string> branchName;
    std::optional<Uuid> logoUuid;
    std::vector<ZNLMerchantLoyaltyResponse> merchantLoyalties;
};

/// Hears the answer of a pairing request, on the main queue, with the token that the request was sent with.
class ZNLSmartBeaconPairingDataSourceDelegate {
public:
    virtual ~ZNLSmartBeaconPairingDataSourceDelegate() = default;

    /// `isCancelled` when the request was cancelled while it already ran.
    virtual void didReceivePairingResponse(const ZNLCreatePairingResponse& response, bool isCancelled,
                                           std::uint64_t token) = 0;
    /// `requestData` is the body that was sent.
    virtual void didReceivePairingError(const Error& error, const Value& requestData, std::uint64_t token) = 0;
};

class ZNLSmartBeaconPairingDataSource {
public:
    virtual ~ZNLSmartBeaconPairingDataSource() = default;

    /// Held weakly; taken only while no delegate is held.
    virtual void setDataSourceDelegate(std::weak_ptr<ZNLSmartBeaconPairingDataSourceDelegate> delegate) = 0;
    /// Sends the pairing request and returns at once. `token` comes back with the answer.
    virtual void createPairingUuidWithBeaconEntry(const ZNLBeaconEntry& beacon,
                                                  const std::optional<ZNLPaymentConfirmation>& paymentConfirmation,
                                                  std::uint64_t token) = 0;
    /// A request that is already running still answers, as cancelled.
    virtual void cancelPairingRequests() = 0;
};

/// Over the scheme backend. Answers come on the main queue; a pairing may be sent from any thread.
class ZNLSmartBeaconPairingDefaultDataSource final
    : public ZNLSmartBeaconPairingDataSource,
      public std::enable_shared_from_this<ZNLSmartBeaconPairingDefaultDataSource> {
public:
    explicit ZNLSmartBeaconPairingDefaultDataSource(std::shared_ptr<ZNLBackendService> backendService);

    void setDataSourceDelegate(std::weak_ptr<ZNLSmartBeaconPairingDataSourceDelegate> delegate) override;
    void createPairingUuidWithBeaconEntry(const ZNLBeaconEntry& beacon,
                                          const std::optional<ZNLPaymentConfirmation>& paymentConfirmation,
                                          std::uint64_t token) override;
    void cancelPairingRequests() override;

    std::shared_ptr<ZNLSmartBeaconPairingDataSourceDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }
    /// The requests in flight; a copy, since a request may be sent from any thread.
    std::vector<std::shared_ptr<ZNLBackendRequest>> pairingRequests() const { return pairingRequests_.get(); }

    /// "challenge" and "response" as the backend receives them: the bytes read as UTF-8, else nothing.
    static ZNLCreatePairingRequest pairingRequestBody(const ZNLBeaconEntry& beacon,
                                                      const std::optional<ZNLPaymentConfirmation>& paymentConfirmation);

private:
    void didRequestSuccessWithData(const ZNLCreatePairingResponse& response, const Value& requestData, bool isCancelled,
                                   std::uint64_t token);
    void didRequestFailedWithError(const Error& error, const Value& requestData, std::uint64_t token);
    void didAuthorizationRequiredWithError(const Error& error, const Value& requestData, std::uint64_t token);

    std::weak_ptr<ZNLSmartBeaconPairingDataSourceDelegate> delegate_;
    const std::shared_ptr<ZNLBackendService> backendService_;
    /// Added to on the sender's thread and taken from on the main queue.
    platform::Locked<std::vector<std::shared_ptr<ZNLBackendRequest>>> pairingRequests_;
};

}  // namespace zenop
