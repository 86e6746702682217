/*
 * Ties the two cancellation bodies and their failure reason to the names they carry in JSON. Each
 * `describe` registers references to the members of one struct, so the fields work on the request
 * itself and not on a copy. The first body may name an order, a pairing, both or neither, while
 * the combined one requires its order.
 */
#include <ZenopLib/Models/Payment/ZNLPaymentCancellation.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

const WireNames& wireNames(ZNLPaymentCancellationFailureReason) {
    using enum ZNLPaymentCancellationFailureReason;
    // `none`, which a fresh request starts with, has no entry and so no text here. The table is a
    // function-local static: built on the first call, then shared, which keeps the returned
    // reference valid.
    static const WireNames names("ZNLPaymentCancellationFailureReason",
                                 {{activeNotificationError, "app_activeNotificationError"},
                                  {activeNotificationTimeout, "app_activeNotificationTimeout"},
                                  {confirmationError, "app_confirmationError"},
                                  {confirmationTimeout, "app_confirmationTimeout"},
                                  {getPaymentsError, "app_getPaymentsError"},
                                  {getPaymentsTimeout, "app_getPaymentsTimeout"},
                                  {manualCancel, "app_manualCancel"},
                                  {manualCancelRestore, "app_manualCancelRestore"},
                                  {signingError, "app_signingError"}});
    return names;
}

void describe(Fields& fields, ZNLPaymentCancellationRequest& request) {
    fields.type("ZNLPaymentCancellationRequest");
    fields.defaulted("failureReason", request.failureReason);
    fields.optional("orderUuid", request.orderUuid);
    fields.optional("pairingUuid", request.pairingUuid);
}

void describe(Fields& fields, ZNLCombinedPaymentWithUofCancellationRequest& request) {
    fields.type("ZNLCombinedPaymentWithUofCancellationRequest");
    fields.defaulted("failureReason", request.failureReason);
    fields.required("paymentOrderUuid", request.paymentOrderUuid);
}

}  // namespace zenop
