/*
 * Defines the error domain, its codes and the one function that turns a code into an Error. The
 * code travels in the Error as a plain integer beside the domain, so code that compares or stores
 * the number depends on the exact values here.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Url/Url.h>

namespace platform {

inline constexpr std::string_view urlErrorDomain = "URLErrorDomain";

/// User information of a URL error: the text of the URL that failed.
inline constexpr std::string_view failingUrlErrorKey = "failingURL";

/// The codes of `urlErrorDomain`.
enum class UrlErrorCode {
    // The only positive code; the others are negative.
    softwareCausedConnectionAbort = 53,
    unknown = -1,
    cancelled = -999,
    badUrl = -1000,
    timedOut = -1001,
    unsupportedUrl = -1002,
    cannotFindHost = -1003,
    cannotConnectToHost = -1004,
    networkConnectionLost = -1005,
    notConnectedToInternet = -1009,
    badServerResponse = -1011,
    cannotDecodeRawData = -1015,
    cannotDecodeContentData = -1016,
    internationalRoamingOff = -1018,
    dataNotAllowed = -1020,
    dataLengthExceedsMaximum = -1103,
    secureConnectionFailed = -1200,
    serverCertificateHasBadDate = -1201,
    serverCertificateUntrusted = -1202,
    serverCertificateHasUnknownRoot = -1203,
    serverCertificateNotYetValid = -1204,
    clientCertificateRejected = -1205,
    clientCertificateRequired = -1206,
    cannotLoadFromNetwork = -2000,
};

// Without a `failingUrl` the error has no entry under failingUrlErrorKey, so readers must allow
// for its absence.
Error urlError(UrlErrorCode code, const std::optional<Url>& failingUrl, std::string description);

}  // namespace platform
