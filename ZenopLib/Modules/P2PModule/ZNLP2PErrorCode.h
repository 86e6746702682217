#pragma once

namespace zenop {

/// The P2P module's codes in the library's error domain.
enum class ZNLP2PErrorCode {
    /// The answer could not be decoded; the decoding error is the cause.
    unreadableAnswer = 1,
    /// An argument that the backend cannot do without is missing.
    invalidArgument = 801,
    /// The receiver of money belongs to no customer, and the money was not to be sent in that case.
    customerUnknown = 802,
};

}  // namespace zenop
