/*
 * Turns a backend failure into an error of this module. The transformer takes the message key out
 * of the transport's error, looks it up in `typesOfKeys` and passes the type to `make()`, which
 * adds 500 and keeps the original error as the parent.
 */
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverModuleError.h>

#include <array>
#include <utility>

#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Errors/ZNLErrorBody.h>
#include <ZenopLib/Commons/Helpers/Helpers.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/Orders/ZNLOrderError.h>

namespace zenop {
namespace {

constexpr int unsupportedSwissQrCodeType = 10;

constexpr std::array<std::pair<std::string_view, int>, 8> typesOfKeys{{
    {ZNLBackendMessageKeyForUnknownCode, 1},
    {ZNLBackendMessageKeyForUnknownPaymentCode, 2},
    {ZNLBackendMessageKeyForUnknownVoucherCode, 5},
    {ZNLBackendMessageKeyForUsedVoucher, 6},
    {ZNLBackendMessageKeyForExpiredVoucher, 7},
    {ZNLBackendMessageKeyForTooManyInvalidAttemps, 8},
    {ZNLBackendMessageKeyForDeclinedVoucher, 9},
    {ZNLBackendMessageKeyForUnsupportedSwissQrCode, unsupportedSwissQrCodeType},
}};

}  // namespace

std::optional<Error> ZNLCodeResolverModuleError::make(int type, std::optional<Error> parentError) {
    // Type 6, a used voucher, gives 506. Type 10 stands in the table but gives nothing here, so
    // for that key the web service falls back to the error it passed in.
    if (type < 0 || type == 3 || type >= 10) return std::nullopt;
    return znlErrorWithCode<ZNLCodeResolverModuleError>(500 + type, {}, std::move(parentError));
}

std::optional<Error> ZNLBackendRequestErrorIntoCodeResolverModuleErrorTransformer::transformedValue(
    const Error& error) {
    if (!error.is<ZNLBackendRequestError>()) {
        ZNL_LOG(error, backendComm, "Can't transform this object: {}", error.description());
        return std::nullopt;
    }
    const auto key = backendErrorMessageKey(error);
    for (const auto& [knownKey, type] : typesOfKeys) {
        // An error without a key matches no entry and is returned unchanged after the warning
        // below.
        if (key && znl_isCaseInsensitiveEqualToString(*key, knownKey)) {
            return ZNLCodeResolverModuleError::make(type, error);
        }
    }
    ZNL_LOG(warning, backendComm, "Unknown backendMesagKey {} for object: {}", textOf(key), error.description());
    return error;
}

}  // namespace zenop
