#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Utilities/Subscription.h>
#include <Platform/Core/Values/Bytes.h>
#include <Platform/Keychain/KeychainVault.h>

namespace platform {

class WireNames;

/// When an item may be read. Beyond refusing the last where there is no passcode, it is the vault that decides.
enum class KeychainAccessibility { afterFirstUnlockThisDeviceOnly, whenUnlocked, whenPasscodeSetThisDeviceOnly };

const WireNames& wireNames(KeychainAccessibility);

struct KeychainItem {
    Bytes data;
    KeychainAccessibility accessibility = KeychainAccessibility::afterFirstUnlockThisDeviceOnly;

    bool operator==(const KeychainItem&) const = default;
};

/// By account.
using KeychainItems = std::map<std::string, KeychainItem, std::less<>>;

/// The small secrets that an app keeps under one service name. Any thread, and any number of processes. Failures are in
/// `keychainErrorDomain`.
class Keychain {
public:
    class Transaction;

    /// The vault of the keychains made from now on; null for the default, a `FileVault`. No keychain ever falls back
    /// from one vault to another.
    static void setVault(std::shared_ptr<KeychainVault> vault);

    explicit Keychain(std::string service);

    const std::string& service() const { return service_; }

    /// The items as the last commit left them. Never waits for a writer.
    Result<KeychainItems> items() const;

    /// Waits until the service has no other transaction, in this process or another.
    Result<Transaction> begin() const;

    /// Works even when the items can no longer be read.
    Result<> removeAll() const;

    /// Removes every item when the items can no longer be read, and only then; whether it did.
    Result<bool> removeAllIfDamaged() const;

private:
    Result<Subscription> lock() const;
    Result<> save(const KeychainItems& items) const;

    std::string service_;
    std::shared_ptr<KeychainVault> vault_;
};

/// Changes that are stored together or not at all. Other writers wait until this object goes. One thread.
class Keychain::Transaction {
public:
    /// With the changes so far.
    const KeychainItems& items() const { return items_; }

    /// Adds or replaces. Refuses an account that is not UTF-8 and an accessibility that the vault cannot give.
    Result<> set(std::string_view account, KeychainItem item);
    void remove(std::string_view account);

    /// On success the changes are on the disk. Without changes nothing is written.
    Result<> commit();

    /// Forgets the changes since the last commit.
    void rollBack() { items_ = committed_; }

private:
    friend class Keychain;
    Transaction(Keychain keychain, Subscription lock, KeychainItems items);

    Keychain keychain_;
    Subscription lock_;
    KeychainItems committed_;
    KeychainItems items_;
};

}  // namespace platform
