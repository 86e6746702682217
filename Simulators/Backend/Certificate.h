#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Platform/Core/Values/Bytes.h>

struct evp_pkey_st;

namespace simulators {

/// What a TLS server presents. Everything is DER.
struct TlsIdentity {
    /// The server's own certificate first.
    std::vector<platform::Bytes> chain;
    platform::Bytes privateKey;
    bool asksForClientCertificate = false;
};

/// A certificate of a throwaway hierarchy, with its key. It is valid for years on either side of the clock's date.
class Certificate {
public:
    enum class Validity { valid, expired };

    static Certificate root(const std::string& name);

    Certificate issueAuthority(const std::string& name) const;

    /// `host` is a name or an IPv4 address.
    Certificate issueServer(const std::string& host = "127.0.0.1", Validity validity = Validity::valid) const;

    /// Another certificate for the name and the key of `authority`.
    Certificate renewAuthority(const Certificate& authority) const;

    const platform::Bytes& der() const { return chain_.front(); }

    /// Presents this certificate and its issuers, without the root.
    TlsIdentity identity() const;

private:
    using Key = std::shared_ptr<evp_pkey_st>;

    /// Signs itself when there is no issuer.
    Certificate(std::string name, Key key, const Certificate* issuer, bool isAuthority, Validity validity);

    std::string name_;
    Key key_;
    std::vector<platform::Bytes> chain_;
};

}  // namespace simulators
