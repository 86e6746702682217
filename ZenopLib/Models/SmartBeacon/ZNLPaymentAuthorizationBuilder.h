#pragma once

#include <string_view>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Values/Bytes.h>
#include <Platform/Core/Values/Uuid.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Makes the transaction code that authorises an offline payment to a checkout beacon. Any thread.
struct ZNLPaymentAuthorizationBuilder {
    /// An offline payment always reserves this many francs, so it is what the caller must have signed.
    static constexpr int reservedAmount = 500;

    /// The serialised message "offline.PaymentAuthorization". It checks neither the lengths of its parts nor its own.
    static Result<Bytes> offlinePaymentAuthorization(const Uuid& orderUuid, std::string_view financialAccountId,
                                                     Date timestamp, ByteView paymentSignature,
                                                     std::string_view certificateFingerprint, ByteView handshakeHmac);
};

}  // namespace zenop
