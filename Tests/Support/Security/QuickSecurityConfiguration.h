#pragma once

#include <ZenopLib/Modules/SecurityCoreModule/ZNLSecurityCoreConfiguration.h>

namespace tests {

/// The default configuration without the deliberate slowness of a PIN, and with a few values to change.
struct QuickSecurityConfiguration : zenop::ZNLSecurityCoreDefaultConfiguration {
    std::uint64_t tries = 3;
    std::uint64_t saltBits = 64;
    std::string country = "CH";

    std::unique_ptr<ZNLSecurityCoreConfiguration> copy() const override {
        return std::make_unique<QuickSecurityConfiguration>(*this);
    }
    std::uint64_t rounds() const override { return 2; }
    std::uint64_t maxTries() const override { return tries; }
    std::uint64_t saltSize() const override { return saltBits; }
    std::string caIssuerCountry() const override { return country; }
};

}  // namespace tests
