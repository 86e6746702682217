#pragma once

#include <optional>

#include <Platform/Http/Messages.h>
#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Errors/ZNLErrorBody.h>

namespace zenop {

/// Makes every `ZNLBackendRequestError`.
struct ZNLBackendRequestErrorFactory {
    using Headers = std::optional<HttpHeaders>;
    using Body = std::optional<ZNLErrorBody>;

    /// Takes over the parent's user information, and with it the failing URL.
    static Error timeoutErrorWithParentError(const Error& parent);
    static Error noInternetConnectionError();
    static Error wrongCertificatesError();
    static Error authenticationErrorWithStatusCode(int statusCode, const Headers& headers, const Body& errorBody);
    static Error businessErrorWithStatusCode(int statusCode, const Headers& headers, const ZNLErrorBody& errorBody);
    static Error unexpectedResponseErrorWithStatusCode(int statusCode, const Headers& headers, const Body& errorBody,
                                                       std::optional<ByteView> rawBody);
    static Error technicalErrorWithParentError(std::optional<Error> parent, int statusCode = 0,
                                               const Headers& headers = {}, const Body& errorBody = {});
    static Error cancelledError();
};

struct ZNLHttpStatusCodeCategories {
    /// No HTTP answer.
    static constexpr bool isClientSideErrorStatusCode(int status) { return status == 0; }
    static constexpr bool isSuccessStatusCode(int status) { return status >= 200 && status <= 210; }

    /// A redirect counts, since it leads to a login page.
    static constexpr bool isAuthenticationFailedStatusCode(int status) { return status == 401 || status == 302; }
    static constexpr bool isBusinessErrorStatusCode(int status) {
        return status >= 400 && status <= 499 && status != 401;
    }
    static constexpr bool isTechnicalErrorStatusCode(int status) { return status >= 500 && status <= 599; }
    static constexpr bool isMaintenanceErrorStatusCode(int status) { return status == 503; }
};

}  // namespace zenop
