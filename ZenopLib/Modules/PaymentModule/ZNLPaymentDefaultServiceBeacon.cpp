// Payments that begin with a check-in at a checkout beacon.

#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>

namespace zenop {

void ZNLPaymentDefaultService::pairBeaconWithOptions(ZNLPaymentOptions options) {
    verifyModuleState();
    if (auto started = startPaymentOperation(); !started) {
        // The operation that holds the queue is another's, and goes on.
        if (const auto delegate = this->delegate()) delegate->didReceivePaymentError(*this, started.error(), nullptr);
        return;
    }
    paymentInfo_ = std::make_shared<ZNLPaymentInfo>(ZNLPaymentSource::beaconPairing);
    paymentOptions_ = std::move(options);
    smartBeaconService_->pairWithBeacon();
}

}  // namespace zenop
