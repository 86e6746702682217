#pragma once

namespace zenop {

/// The user-on-file module's codes in the library's error domain.
enum class ZNLUserOnFileErrorCode {
    /// The decoding error is the cause.
    unreadableAnswer = 1,
    /// The signer issued no certificate for the merchant's request.
    signingFailed = 201,
    /// The transport's error is the cause.
    uploadFailed = 1101,
    /// No state came in time. Also stands for any other failed observation whose registration was then cancelled.
    registrationTimedOut = 1102,
    /// The merchant's side answered with a state other than "SUCCESSFUL".
    registrationCanceled = 1103,
    /// A failed registration could not be cancelled; the cancellation's error is the cause.
    failedRegistrationNotCanceled = 1104,
    /// The transport's error is the cause.
    cancellationFailed = 1105,
};

}  // namespace zenop
