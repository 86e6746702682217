#pragma once

#include <memory>

#include <ZenopLib/Commons/Operation/BlockingOperationQueue.h>
#include <ZenopLib/Commons/Operation/ZNLAsyncOperation.h>

namespace zenop {

class ZNLPaymentService;

/// Occupies the blocking queue for the whole of one payment. It does no work, and only cancelling ends it: its payment
/// service does so when the payment ends or when the service itself goes, which it holds weakly so that a service the
/// factory has dropped does not live on until the payment ends. Any thread.
class ZNLPaymentOperation final : public ZNLAsyncOperation, public ZNLBlockingOperation {
public:
    explicit ZNLPaymentOperation(std::shared_ptr<ZNLPaymentService> paymentService);

    /// The queue is free when this returns.
    void cancel() override;

    ZNLOperationType type() const override { return ZNLOperationType::payment; }
    /// None once the service is gone.
    std::shared_ptr<ZNLPaymentService> paymentService() const { return paymentService_.lock(); }

private:
    const std::weak_ptr<ZNLPaymentService> paymentService_;
};

}  // namespace zenop
