#pragma once

// How to recognise the transport's errors. The backend communication module makes them.

#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

/// The codes of the transport's errors, in `ZNLErrorDomain`.
enum class ZNLBackendErrorCode {
    timeout = 101,
    noInternetConnection = 102,
    wrongCertificates = 103,
    authentication = 104,
    business = 105,
    unexpectedResponse = 106,
    technical = 107,
    cancelled = 108,
};

struct ZNLBackendRequestError {
    static constexpr ErrorClass errorClass{"ZNLBackendRequestError", &ZNLError::errorClass};
};

}  // namespace zenop
