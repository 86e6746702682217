#pragma once

#include <string_view>
#include <vector>

#include <Platform/Core/Values/Bytes.h>

namespace platform {

/// What there is to judge a server by. All certificates are DER.
struct ServerTrust {
    /// As the server presented them, its own first.
    std::vector<Bytes> certificates;

    /// Roots that count besides the system's.
    std::vector<Bytes> anchors;
};

enum class PinningMode { none = 0, publicKey = 1, certificate = 2 };

/// Decides whether a server is the one it claims to be.
///
/// A pin may match anywhere in the chain that was verified; a certificate that the server merely sends along counts
/// for nothing. A pinned certificate is also trusted as a root, a pinned public key is not. Without pins, pinning
/// accepts no server.
struct SecurityPolicy {
    PinningMode pinningMode = PinningMode::none;
    std::vector<Bytes> pinnedCertificates;

    /// Overlooks an unknown root and dates out of range, but never a wrong signature.
    bool allowInvalidCertificates = false;
    bool validatesDomainName = true;

    bool evaluateServerTrust(const ServerTrust& trust, std::string_view host) const;
};

}  // namespace platform
