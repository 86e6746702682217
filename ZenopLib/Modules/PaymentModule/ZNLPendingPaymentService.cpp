/*
 * Sends a resynchronisation request and reduces the answer to a payment, nothing or an error. The
 * parser turns the body into an optional response, and the result handler builds the payment
 * object from it and marks it pending. No state is kept between calls, so each one sends a new
 * request.
 */
#include <ZenopLib/Modules/PaymentModule/ZNLPendingPaymentService.h>

#include <ZenopLib/Commons/Device/BundleInfoProvider.h>
#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/Payment/ZNLPaymentCancellation.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {

ZNLPendingPaymentService::ZNLPendingPaymentService(std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {}

namespace {

using Pending = std::optional<ZNLPaymentInformationResponse>;

/// An empty body means that no payment is pending.
Result<Pending> parsePending(const ZNLBackendResponse& response) {
    const auto data = response.getRawData();
    // A success holding an empty optional, which keeps "nothing pending" apart from a failure.
    if (!data || data->empty()) return Pending();
    ZNL_LOG(info, payment, "A pending payment has been found and need to be restored.");
    auto payment = fromData<ZNLPaymentInformationResponse>(data);
    if (!payment) return Failure(parsingError(payment.error(), "PaymentModule"));
    return Pending(std::move(*payment));
}

}  // namespace

void ZNLPendingPaymentService::getPendingPaymentWithCompletionHandler(
    std::function<void(PaymentInfo, std::optional<Error>)> completion) {
    backendService_->execute<Pending>(ZNLResynchronizePaymentHTTPRequest(), parsePending, nullptr,
                                      [completion = std::move(completion)](Result<Pending> result) {
                                          // Must be tested before the result is dereferenced.
                                          // Every error reaches the caller, but only request
                                          // errors are logged here.
                                          if (!result) {
                                              // An answer that does not decode was received all the same.
                                              if (result.error().is<ZNLBackendRequestError>()) {
                                                  ZNL_LOG(warning, payment,
                                                          "An error occurred while retrieving pending payments: {}",
                                                          result.error().description());
                                              }
                                              return completion(nullptr, result.error());
                                          }
                                          // Tests the inner optional: the request succeeded, yet
                                          // no payment came with it.
                                          if (!*result) {
                                              ZNL_LOG(info, payment, "There is no pending payment to be restored.");
                                              return completion(nullptr, std::nullopt);
                                          }
                                          // The first dereference opens the result, the second the
                                          // optional; both were checked above.
                                          auto payment = std::make_shared<ZNLPaymentInfo>(**result, AppBundle());
                                          // Set before the payment is handed over; restoring or
                                          // cancelling it clears the mark again.
                                          payment->isPending = true;
                                          completion(std::move(payment), std::nullopt);
                                      });
}

}  // namespace zenop
