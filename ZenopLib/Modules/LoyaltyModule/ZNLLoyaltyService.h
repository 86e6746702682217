#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <ZenopLib/Commons/Errors/ZNLError.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendResponse.h>
#include <ZenopLib/Modules/LoyaltyModule/ZNLLoyaltyModels.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace zenop {

class ZNLBackendService;

inline constexpr std::string_view ZNLLoyaltyModuleExceptionInvalidStateName = "LoyaltyModule.exception.invalidState";
inline constexpr std::string_view ZNLLoyaltyModuleExceptionInvalidArgumentName =
    "LoyaltyModule.exception.invalidArgument";
inline constexpr std::string_view ZNLLoyaltyModuleExceptionInvalidArgumentMessage = "Non-null argument missing.";
inline constexpr std::string_view ZNLLoyaltyModuleExceptionInvalidFormatName = "LoyaltyModule.exception.invalidFormat";
inline constexpr std::string_view ZNLLoyaltyModuleExceptionInvalidFormatMessage = "Wrong format for argument";
inline constexpr std::string_view ZNLLoyaltyModuleExceptionInvalidArgumentCompletionHandlerReason =
    "Completion handler cannot be nil.";

struct ZNLLoyaltyModuleError {
    static constexpr ErrorClass errorClass{"ZNLLoyaltyModuleError", &ZNLError::errorClass};
};

class ZNLLoyaltyModuleException : public ZNLException {
public:
    using ZNLException::ZNLException;
};

/// The merchants' loyalty programmes and the user's subscriptions at the backend. Any thread; answers come on the main
/// queue, and an argument error at once on the caller's thread.
///
/// Every operation raises `ZNLLoyaltyModuleException` "LoyaltyModule.exception.invalidArgument" for a null completion,
/// before it looks at anything else. A missing argument is the error 600 "Non-null argument missing.".
class ZNLLoyaltyService {
public:
    virtual ~ZNLLoyaltyService() = default;

    /// Nothing when the answer has no list.
    virtual void getProgramsWithCompletionHandler(
        Completion<std::optional<std::vector<ZNLMerchantLoyaltyResponse>>> completion) = 0;

    /// An answer without a list gives none.
    virtual void getSubscriptionsWithCompletionHandler(Completion<std::vector<ZNLLoyaltySubscription>> completion) = 0;

    /// A valid-through text must read as "MM/yy" ("12/25"); it is sent as given.
    virtual void subscribeToProgramWithProgramUuid(std::optional<Uuid> programUuid,
                                                   std::optional<std::string> programNumber,
                                                   std::optional<std::string> passcode,
                                                   std::optional<std::string> validThru,
                                                   Completion<ZNLLoyaltySubscription> completion) = 0;

    /// The programme number is demanded, though it is not sent.
    virtual void unsubscribeFromProgramWithProgramUuid(std::optional<Uuid> programUuid,
                                                       std::optional<std::string> programNumber,
                                                       Completion<> completion) = 0;

    virtual void activateSubscriptionWithProgramUuid(std::optional<Uuid> programUuid,
                                                     Completion<ZNLLoyaltySubscription> completion) = 0;
    virtual void deactivateSubscriptionWithProgramUuid(std::optional<Uuid> programUuid,
                                                       Completion<ZNLLoyaltySubscription> completion) = 0;
};

class ZNLLoyaltyDefaultService final : public ZNLLoyaltyService {
public:
    explicit ZNLLoyaltyDefaultService(std::shared_ptr<ZNLBackendService> backendService);

    void getProgramsWithCompletionHandler(
        Completion<std::optional<std::vector<ZNLMerchantLoyaltyResponse>>> completion) override;
    void getSubscriptionsWithCompletionHandler(Completion<std::vector<ZNLLoyaltySubscription>> completion) override;
    void subscribeToProgramWithProgramUuid(std::optional<Uuid> programUuid, std::optional<std::string> programNumber,
                                           std::optional<std::string> passcode, std::optional<std::string> validThru,
                                           Completion<ZNLLoyaltySubscription> completion) override;
    void unsubscribeFromProgramWithProgramUuid(std::optional<Uuid> programUuid,
                                               std::optional<std::string> programNumber,
                                               Completion<> completion) override;
    void activateSubscriptionWithProgramUuid(std::optional<Uuid> programUuid,
                                             Completion<ZNLLoyaltySubscription> completion) override;
    void deactivateSubscriptionWithProgramUuid(std::optional<Uuid> programUuid,
                                               Completion<ZNLLoyaltySubscription> completion) override;

    /// The status change behind activating and deactivating.
    void updateSubscriptionWithProgramUuid(std::optional<Uuid> programUuid, ZNLLoyaltySubscriptionStatus status,
                                           Completion<ZNLLoyaltySubscription> completion);

    /// What subscribing and changing make of the transport's outcome.
    static void handleLoyaltySubscriptionWithResponse(const Result<std::shared_ptr<const ZNLBackendResponse>>& response,
                                                      const Completion<ZNLLoyaltySubscription>& completion);

    /// Gives the error unchanged.
    static Error processBackendError(const Error& error) { return error; }

    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }

private:
    std::shared_ptr<ZNLBackendService> backendService_;
};

}  // namespace zenop
