#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Errors/Error.h>

namespace platform {

inline constexpr std::string_view keychainErrorDomain = "KeychainErrorDomain";

/// The codes of `keychainErrorDomain`.
enum class KeychainStatus {
    inputOutputFailed = -36,
    invalidParameter = -50,
    notAvailable = -25291,
    authenticationFailed = -25293,
    duplicateItem = -25299,
    /// The vault is locked, and nobody unlocked it.
    interactionNotAllowed = -25308,
    damaged = -26275,
};

Error keychainError(KeychainStatus status, std::string description, std::optional<Error> cause = std::nullopt);

/// Where a keychain keeps its items: all those of one service in one document. Any thread may call it, but the
/// keychain lets only one thread of one process save a service at a time.
class KeychainVault {
public:
    virtual ~KeychainVault() = default;

    /// Nothing only when the service was never saved. A document that cannot be read just now is an error.
    virtual Result<std::optional<std::string>> load(std::string_view service) = 0;

    /// After a crash at any moment the document is wholly old or wholly new; after success it is on the disk.
    virtual Result<> save(std::string_view service, std::string_view document) = 0;

    /// Whether the documents lie behind a secret of the user's.
    virtual bool isProtectedByPasscode() const = 0;
};

/// Files in the app's library directory that only their owner can read. They are not encrypted.
class FileVault final : public KeychainVault {
public:
    Result<std::optional<std::string>> load(std::string_view service) override;
    Result<> save(std::string_view service, std::string_view document) override;
    bool isProtectedByPasscode() const override { return false; }
};

/// Secrets of the desktop's Secret Service, one per app and service. When the keyring is locked, the desktop asks the
/// user to unlock it and the call waits for the answer.
class SecretServiceVault final : public KeychainVault {
public:
    Result<std::optional<std::string>> load(std::string_view service) override;
    Result<> save(std::string_view service, std::string_view document) override;
    bool isProtectedByPasscode() const override { return true; }
};

}  // namespace platform
