#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <Platform/Keychain/Keychain.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Small typed values in the keychain, under one service name. Only a missing item reads as no value: a keychain that
/// is locked or fails throws "ZNLInternalInconsistencyException". Any thread.
class KeychainStore {
public:
    static constexpr auto defaultAccessPolicy = KeychainAccessibility::afterFirstUnlockThisDeviceOnly;

    explicit KeychainStore(std::string serviceName) : keychain_(std::move(serviceName)) {}

    const std::string& serviceName() const { return keychain_.service(); }

    bool isDevicePasscodeSet();

    // An item that is missing or too short reads as false or 0.
    void setBool(bool value, std::string_view key, KeychainAccessibility accessPolicy = defaultAccessPolicy);
    bool boolForKey(std::string_view key);
    void setInteger(std::int64_t value, std::string_view key, KeychainAccessibility accessPolicy = defaultAccessPolicy);
    std::int64_t integerForKey(std::string_view key);
    void setDouble(double value, std::string_view key, KeychainAccessibility accessPolicy = defaultAccessPolicy);
    double doubleForKey(std::string_view key);

    // Setting nothing deletes the item. Bytes that are not UTF-8 read as no text.
    void setString(std::optional<std::string_view> value, std::string_view key,
                   KeychainAccessibility accessPolicy = defaultAccessPolicy);
    std::optional<std::string> stringForKey(std::string_view key);
    void setData(std::optional<ByteView> value, std::string_view key,
                 KeychainAccessibility accessPolicy = defaultAccessPolicy);
    std::optional<Bytes> dataForKey(std::string_view key);

    /// Never throws. A locked keychain may hold the item, and so gives true.
    bool hasValueForKey(std::string_view key);

    void deleteValueWithKey(std::string_view key);

    /// Never throws, and also clears a keychain that is damaged.
    void deleteAllItems();

    /// Clears the keychain when its items cannot be read at all, so that none of them can be read or deleted alone;
    /// whether it did. Never throws.
    bool clearIfDamaged();

    /// The item's "class", "service", "account" and "accessibility".
    std::optional<Dictionary> keychainItemAttributesForItemWithKey(std::string_view key);

    /// Runs `body` while no other thread or process can write. What it changes is stored in one step when it returns,
    /// and not at all when it throws. A transaction inside another is part of the outer one.
    template <class Body>
    auto transaction(Body body) {
        Scope scope(*this);
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            scope.commit();
        } else {
            auto result = body();
            scope.commit();
            return result;
        }
    }

    /// Forgets what the running transaction has changed so far.
    void rollBack();

private:
    class Scope {
    public:
        explicit Scope(KeychainStore& store);
        ~Scope();
        void commit();

    private:
        KeychainStore& store_;
        std::lock_guard<std::recursive_mutex> lock_;
    };

    /// A write, as its exception would name it.
    struct Change {
        std::string_view failure;
        std::string key;
    };

    Result<std::optional<KeychainItem>> find(std::string_view key);
    Keychain::Transaction& beginChange(const Change& change);
    Result<> open();

    Keychain keychain_;
    std::recursive_mutex mutex_;
    int depth_ = 0;
    /// Opened by the first use inside a transaction, so that a failure names that use and its key.
    std::optional<Keychain::Transaction> open_;
    std::optional<Change> firstChange_;
};

}  // namespace zenop
