#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <Platform/Http/UrlSession.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequest.h>

namespace zenop {

struct ZNLBackendServiceSecurityPolicy {
    /// A value beyond the known ones counts as `certificate`.
    PinningMode pinningMode = PinningMode::certificate;
    bool allowInvalidCertificates = false;
    bool validatesDomainName = true;
};

/// What the host says of one backend. It is read on whichever thread sends a request.
class ZNLBackendServiceConfiguration {
public:
    virtual ~ZNLBackendServiceConfiguration() = default;

    /// The server's base URL, against which every request URL is resolved.
    virtual Url endpoint() const = 0;

    /// Without one, nothing of the traffic is cached.
    virtual std::optional<SessionConfiguration> sessionConfiguration() const { return std::nullopt; }

    /// For images. Without one, the platform's default applies.
    virtual std::optional<SessionConfiguration> assetsSessionConfiguration() const { return std::nullopt; }

    virtual HttpHeaders globalHttpHeaders() const = 0;
    virtual Seconds requestTimeout() const = 0;

    /// Without one, certificates are pinned, must be valid and must name the host.
    virtual std::optional<ZNLBackendServiceSecurityPolicy> networkingSecurityPolicy() const { return std::nullopt; }

    /// As DER.
    virtual std::vector<Bytes> intermediateCACertificatesSetToPin() const = 0;

    /// The factory gives equal configurations the same transport.
    virtual bool isEqual(const ZNLBackendServiceConfiguration& other) const { return this == &other; }
};

/// The configuration of a host that has only fixed values to give.
class ZNLBackendServiceDefaultConfiguration final : public ZNLBackendServiceConfiguration {
public:
    struct Values {
        Url endpoint;
        std::optional<SessionConfiguration> sessionConfiguration;
        std::optional<SessionConfiguration> assetsSessionConfiguration;
        HttpHeaders globalHttpHeaders;
        Seconds requestTimeout = ZNLBackendRequestTimeoutLong;
        std::optional<ZNLBackendServiceSecurityPolicy> networkingSecurityPolicy;
        std::vector<Bytes> certificatesToPin;
    };

    explicit ZNLBackendServiceDefaultConfiguration(Values values) : values(std::move(values)) {}

    Url endpoint() const override { return values.endpoint; }
    std::optional<SessionConfiguration> sessionConfiguration() const override { return values.sessionConfiguration; }
    std::optional<SessionConfiguration> assetsSessionConfiguration() const override {
        return values.assetsSessionConfiguration;
    }
    HttpHeaders globalHttpHeaders() const override { return values.globalHttpHeaders; }
    Seconds requestTimeout() const override { return values.requestTimeout; }
    std::optional<ZNLBackendServiceSecurityPolicy> networkingSecurityPolicy() const override {
        return values.networkingSecurityPolicy;
    }
    std::vector<Bytes> intermediateCACertificatesSetToPin() const override { return values.certificatesToPin; }

    Values values;
};

}  // namespace zenop
