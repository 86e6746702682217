#pragma once

#include <functional>

#include <Platform/Keychain/Keychain.h>

namespace tests {

/// The file vault with faults to switch on. It is the vault of the keychains that are made while it is installed.
class FaultyVault final : public platform::KeychainVault {
public:
    static std::shared_ptr<FaultyVault> install() {
        auto vault = std::make_shared<FaultyVault>();
        platform::Keychain::setVault(vault);
        return vault;
    }

    std::optional<platform::KeychainStatus> loadFailure;
    /// The load that fails with `interactionNotAllowed`, counted from 1 after `failLoad`; 0 is none.
    int failingLoad = 0;
    int loads = 0;
    bool hasPasscode = false;

    /// Counts from 1, so 0 is none.
    int failingSave = 0;
    int saves = 0;
    std::function<void()> beforeFailing = [] {};

    void failSave(int number) {
        saves = 0;
        failingSave = number;
    }

    void failLoad(int number) {
        loads = 0;
        failingLoad = number;
    }

    platform::Result<std::optional<std::string>> load(std::string_view service) override {
        if (loadFailure) return platform::Failure(keychainError(*loadFailure, "Told to fail."));
        if (++loads == failingLoad) {
            return platform::Failure(keychainError(platform::KeychainStatus::interactionNotAllowed, "Told to fail."));
        }
        return files_.load(service);
    }

    platform::Result<> save(std::string_view service, std::string_view document) override {
        if (++saves != failingSave) return files_.save(service, document);
        beforeFailing();
        return platform::Failure(keychainError(platform::KeychainStatus::inputOutputFailed, "Told to fail."));
    }

    bool isProtectedByPasscode() const override { return hasPasscode; }

private:
    platform::FileVault files_;
};

}  // namespace tests
