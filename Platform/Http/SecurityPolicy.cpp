/*
 * Judges a server's certificates with OpenSSL, using one Evaluation per call. It decodes the DER
 * input into stacks that it owns, then tries to verify a chain against one set of anchors after
 * another: those that came with the trust, in certificate mode the pins, and last the system's
 * roots. The first chain that verifies and also satisfies the pinning mode accepts the server; a
 * failed try only leads on to the next.
 */
#include <Platform/Http/SecurityPolicy.h>

#include <algorithm>
#include <string>

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Utilities/Handle.h>

namespace platform {
namespace {

void freeCertificates(STACK_OF(X509) * certificates) {
    sk_X509_pop_free(certificates, X509_free);
}

using Certificates = Handle<STACK_OF(X509), freeCertificates>;

/// Adds the certificates that can be read, and returns whether all could.
bool append(const Certificates& certificates, const std::vector<Bytes>& encoded) {
    bool isComplete = true;
    for (const Bytes& der : encoded) {
        const unsigned char* cursor = der.data();
        X509* certificate = d2i_X509(nullptr, &cursor, static_cast<long>(der.size()));
        if (certificate && sk_X509_push(certificates.get(), certificate) > 0) continue;
        // The stack owns a certificate only once the push has succeeded, so one left over is freed
        // here. After a failed decoding it is null, which X509_free ignores.
        X509_free(certificate);
        isComplete = false;
    }
    return isComplete;
}

bool anyOf(const Certificates& certificates, const auto& predicate) {
    for (int index = 0; index < sk_X509_num(certificates.get()); ++index) {
        if (predicate(sk_X509_value(certificates.get(), index))) return true;
    }
    return false;
}

/// Read once: there are well over a hundred.
X509_STORE* systemRoots() {
    static X509_STORE* const roots = [] {
        X509_STORE* store = X509_STORE_new();
        X509_STORE_set_default_paths(store);
        return store;
    }();
    return roots;
}

// OpenSSL calls this during verification, and a return of 1 lets it go on past the error. Errors
// that are not listed keep OpenSSL's own verdict, so a host name that does not match still fails.
int overlookInvalidity(int isValid, X509_STORE_CTX* context) {
    switch (X509_STORE_CTX_get_error(context)) {
        case X509_V_ERR_CERT_HAS_EXPIRED:
        case X509_V_ERR_CERT_NOT_YET_VALID:
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: return 1;
        default: return isValid;
    }
}

/// One judgement of one server.
class Evaluation {
public:
    Evaluation(const SecurityPolicy& policy, std::string_view host) : policy_(policy), host_(host) {
        append(pins_, policy.pinnedCertificates);
    }

    bool accepts(const ServerTrust& trust) const {
        const Certificates presented(sk_X509_new_null());
        // One unreadable certificate from the server rejects it, whereas unreadable anchors and
        // pins are merely left out.
        if (trust.certificates.empty() || !append(presented, trust.certificates)) return false;

        // A verified chain ends at its first anchor, so each set of anchors gets a try of its own.
        if (!trust.anchors.empty()) {
            const Certificates anchors(sk_X509_new_null());
            append(anchors, trust.anchors);
            if (matchesPins(verifiedChain(presented, anchors))) return true;
        }
        if (policy_.pinningMode == PinningMode::certificate && matchesPins(verifiedChain(presented, pins_)))
            return true;
        return matchesPins(verifiedChain(presented, nullptr));
    }

private:
    /// The chain from the server's certificate up to one of `anchors`, or without them to a root of the system.
    Certificates verifiedChain(const Certificates& presented, const Certificates& anchors) const {
        const Handle<X509_STORE_CTX, X509_STORE_CTX_free> context(X509_STORE_CTX_new());
        X509* leaf = sk_X509_value(presented.get(), 0);
        // Null `anchors` select the system's roots. An empty stack does not: it is a set of
        // anchors with nothing in it.
        if (!context || !X509_STORE_CTX_init(context.get(), anchors ? nullptr : systemRoots(), leaf, presented.get()) ||
            !X509_STORE_CTX_set_default(context.get(), "ssl_server")) {
            return nullptr;
        }
        if (anchors) {
            // The context does not take ownership, so `anchors` has to outlive it. The flag lets a
            // chain end at an anchor that is not self-signed, such as a pinned intermediate or the
            // server's own certificate.
            X509_STORE_CTX_set0_trusted_stack(context.get(), anchors.get());
            X509_STORE_CTX_set_flags(context.get(), X509_V_FLAG_PARTIAL_CHAIN);
        }
        if (policy_.allowInvalidCertificates) X509_STORE_CTX_set_verify_cb(context.get(), overlookInvalidity);

        X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
        // Without this OpenSSL would judge the validity dates by the system's time instead of
        // Clock.
        X509_VERIFY_PARAM_set_time(parameters, static_cast<std::time_t>(secondsSince1970(Clock::now())));
        X509_VERIFY_PARAM_set_auth_level(parameters, securityLevel);
        if (policy_.validatesDomainName && !requireHost(parameters)) return nullptr;

        if (X509_verify_cert(context.get()) != 1) return nullptr;
        // This takes a reference to each link, so the chain outlives the context, which is freed
        // on return.
        return Certificates(X509_STORE_CTX_get1_chain(context.get()));
    }

    bool requireHost(X509_VERIFY_PARAM* parameters) const {
        // OpenSSL takes an empty name to mean that no name is checked, so it has to be refused
        // here.
        if (host_.empty()) return false;
        X509_VERIFY_PARAM_set_hostflags(parameters, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        // Text that parses as an IP address is compared with the certificate's addresses. The
        // first call fails for other text, which is then compared as a DNS name.
        return X509_VERIFY_PARAM_set1_ip_asc(parameters, host_.c_str()) == 1 ||
               X509_VERIFY_PARAM_set1_host(parameters, host_.c_str(), host_.size()) == 1;
    }

    bool matchesPins(const Certificates& chain) const {
        if (!chain) return false;
        if (policy_.pinningMode == PinningMode::none) return true;
        return anyOf(chain, [&](X509* link) { return anyOf(pins_, [&](X509* pin) { return isPinned(link, pin); }); });
    }

    bool isPinned(X509* link, X509* pin) const {
        if (policy_.pinningMode != PinningMode::publicKey) return X509_cmp(link, pin) == 0;
        // EVP_PKEY_eq returns 1 for two null pointers, so without the null check two unreadable
        // keys would match.
        return EVP_PKEY_eq(X509_get0_pubkey(link), X509_get0_pubkey(pin)) == 1 && X509_get0_pubkey(pin) != nullptr;
    }

    /// 112 bits: no RSA key below 2048 bits and no SHA-1 signature.
    static constexpr int securityLevel = 2;

    const SecurityPolicy& policy_;
    const std::string host_;
    const Certificates pins_{sk_X509_new_null()};
};

}  // namespace

bool SecurityPolicy::evaluateServerTrust(const ServerTrust& trust, std::string_view host) const {
    // A failed try must leave nothing in the thread's error queue, from which the handshake reads.
    ERR_set_mark();
    const bool isTrusted = Evaluation(*this, host).accepts(trust);
    ERR_pop_to_mark();
    return isTrusted;
}

}  // namespace platform
