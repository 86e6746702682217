#pragma once

#include <memory>

#include <ZenopLib/Commons/Operation/BlockingOperationQueue.h>
#include <ZenopLib/Commons/Operation/ZNLAsyncOperation.h>

namespace zenop {

class ZNLPaymentService;

/// Occupies the blocking queue for the whole of one payment. It does no work, and only cancelling ends it, which its
/// payment service does when the payment ends. It keeps that service alive until then, also one that the factory has
/// dropped meanwhile. Any thread.
class ZNLPaymentOperation : public ZNLAsyncOperation, public ZNLBlockingOperation {
public:
    explicit ZNLPaymentOperation(std::shared_ptr<ZNLPaymentService> paymentService);

    /// The queue is free when this returns.
    void cancel() override;

    ZNLOperationType type() const override { return ZNLOperationType::payment; }
    const std::shared_ptr<ZNLPaymentService>& paymentService() const { return paymentService_; }

private:
    const std::shared_ptr<ZNLPaymentService> paymentService_;
};

}  // namespace zenop
