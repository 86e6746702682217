/*
 * Ends the operation within the cancelling call itself, as no running work could finish it later.
 */
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentOperation.h>

namespace zenop {

ZNLPaymentOperation::ZNLPaymentOperation(std::shared_ptr<ZNLPaymentService> paymentService)
    : paymentService_(std::move(paymentService)) {}

void ZNLPaymentOperation::cancel() {
    ZNLAsyncOperation::cancel();
    finish();
}

}  // namespace zenop
