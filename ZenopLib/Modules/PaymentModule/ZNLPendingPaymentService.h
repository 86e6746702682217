#pragma once

#include <functional>
#include <memory>

#include <ZenopLib/Modules/PaymentModule/ZNLPaymentService.h>

namespace zenop {

class ZNLBackendService;

/// Asks the backend for a payment that it still holds from an earlier run of the app. Any thread; it answers on the
/// main queue.
class ZNLPendingPaymentService {
public:
    explicit ZNLPendingPaymentService(std::shared_ptr<ZNLBackendService> backendService);
    virtual ~ZNLPendingPaymentService() = default;

    /// Neither payment nor error when there is none. A payment that is found is marked pending.
    virtual void getPendingPaymentWithCompletionHandler(
        std::function<void(PaymentInfo, std::optional<Error>)> completion);

    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }

private:
    const std::shared_ptr<ZNLBackendService> backendService_;
};

}  // namespace zenop
