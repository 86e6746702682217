#include <ZenopLib/Modules/SecurityCoreModule/KeychainStore.h>

#include <algorithm>
#include <array>
#include <bit>

#include <Platform/Core/Enumerations/Enumeration.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Values/Uuid.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>

namespace zenop {
namespace {

constexpr std::string_view storeFailed = "Failed to store item into Keychain under key: ";
constexpr std::string_view readFailed = "Failed to read data from the Keychain under key: ";
constexpr std::string_view deleteFailed = "Failed to delete item from Keychain under key: ";
constexpr std::string_view attributesFailed = "Failed to get Keychain item attributes under key: ";

constexpr std::string_view passcodeProbeKey = "PASSCODE_TEST";

template <class T>
void require(const Result<T>& result, std::string_view failure, std::string_view key) {
    if (!result) raiseInternalInconsistency(fmt::format("{}{}. OSStatus: {}.", failure, key, result.error().code()));
}

static_assert(std::endian::native == std::endian::little, "Numbers are stored little-endian.");

template <class Number>
using BytesOf = std::array<std::uint8_t, sizeof(Number)>;

template <class Number>
BytesOf<Number> bytesOf(Number number) {
    return std::bit_cast<BytesOf<Number>>(number);
}

template <class Number>
Number numberOf(const std::optional<Bytes>& data) {
    BytesOf<Number> bytes{};
    if (data && data->size() >= bytes.size()) std::copy_n(data->begin(), bytes.size(), bytes.begin());
    return std::bit_cast<Number>(bytes);
}

}  // namespace

bool KeychainStore::isDevicePasscodeSet() {
    // The probe item goes whatever happens, and its clean-up raises nothing.
    const auto removeProbe = [this] {
        try {
            deleteValueWithKey(passcodeProbeKey);
        } catch (const ZNLException&) {
        }
    };
    const std::string probe = Uuid::random().toString();
    removeProbe();
    try {
        setString(probe, passcodeProbeKey, KeychainAccessibility::whenPasscodeSetThisDeviceOnly);
    } catch (const ZNLException&) {
        // A keychain without a passcode refuses the item, and that is the answer.
        removeProbe();
        return false;
    }
    bool accepted = false;
    try {
        accepted = stringForKey(passcodeProbeKey) == probe;
    } catch (const ZNLException&) {
        removeProbe();
        throw;
    }
    removeProbe();
    return accepted;
}

void KeychainStore::setBool(bool value, std::string_view key, KeychainAccessibility accessPolicy) {
    setData(bytesOf<std::uint8_t>(value), key, accessPolicy);
}

bool KeychainStore::boolForKey(std::string_view key) {
    return numberOf<std::uint8_t>(dataForKey(key)) == 1;
}

void KeychainStore::setInteger(std::int64_t value, std::string_view key, KeychainAccessibility accessPolicy) {
    setData(bytesOf(value), key, accessPolicy);
}

std::int64_t KeychainStore::integerForKey(std::string_view key) {
    return numberOf<std::int64_t>(dataForKey(key));
}

void KeychainStore::setDouble(double value, std::string_view key, KeychainAccessibility accessPolicy) {
    setData(bytesOf(value), key, accessPolicy);
}

double KeychainStore::doubleForKey(std::string_view key) {
    return numberOf<double>(dataForKey(key));
}

void KeychainStore::setString(std::optional<std::string_view> value, std::string_view key,
                              KeychainAccessibility accessPolicy) {
    setData(value.transform(asBytes), key, accessPolicy);
}

std::optional<std::string> KeychainStore::stringForKey(std::string_view key) {
    return dataForKey(key).and_then(decodeUtf8);
}

void KeychainStore::setData(std::optional<ByteView> value, std::string_view key, KeychainAccessibility accessPolicy) {
    if (!value) return deleteValueWithKey(key);
    transaction([&] {
        auto& items = beginChange({storeFailed, std::string(key)});
        require(items.set(key, {Bytes(value->begin(), value->end()), accessPolicy}), storeFailed, key);
    });
}

std::optional<Bytes> KeychainStore::dataForKey(std::string_view key) {
    auto item = find(key);
    require(item, readFailed, key);
    if (!*item) return std::nullopt;
    return std::move((*item)->data);
}

bool KeychainStore::hasValueForKey(std::string_view key) {
    const auto item = find(key);
    return item ? item->has_value() : item.error().code() == std::to_underlying(KeychainStatus::interactionNotAllowed);
}

void KeychainStore::deleteValueWithKey(std::string_view key) {
    transaction([&] { beginChange({deleteFailed, std::string(key)}).remove(key); });
}

void KeychainStore::deleteAllItems() {
    const std::lock_guard lock(mutex_);
    if (depth_ == 0) {
        std::ignore = keychain_.removeAll();
    } else if (open()) {
        for (const auto& [key, item] : KeychainItems(open_->items())) {
            deleteValueWithKey(key);
        }
    }
}

bool KeychainStore::clearIfDamaged() {
    const std::lock_guard lock(mutex_);
    return keychain_.removeAllIfDamaged().value_or(false);
}

std::optional<Dictionary> KeychainStore::keychainItemAttributesForItemWithKey(std::string_view key) {
    const auto item = find(key);
    require(item, attributesFailed, key);
    if (!*item) return std::nullopt;
    return Dictionary{{"class", "genericPassword"},
                      {"service", serviceName()},
                      {"account", key},
                      {"accessibility", toString((*item)->accessibility)}};
}

void KeychainStore::rollBack() {
    const std::lock_guard lock(mutex_);
    if (open_) open_->rollBack();
    firstChange_.reset();
}

Result<std::optional<KeychainItem>> KeychainStore::find(std::string_view key) {
    const auto lookUp = [&](const KeychainItems& items) {
        const auto item = items.find(key);
        return item == items.end() ? std::nullopt : std::optional(item->second);
    };

    const std::lock_guard lock(mutex_);
    if (depth_ > 0) {
        if (const auto opened = open(); !opened) return Failure(opened.error());
        return lookUp(open_->items());
    }
    const auto items = keychain_.items();
    if (!items) return Failure(items.error());
    return lookUp(*items);
}

Keychain::Transaction& KeychainStore::beginChange(const Change& change) {
    require(open(), change.failure, change.key);
    if (!firstChange_) firstChange_ = change;
    return *open_;
}

Result<> KeychainStore::open() {
    if (open_) return {};
    auto begun = keychain_.begin();
    if (!begun) return Failure(begun.error());
    open_.emplace(std::move(*begun));
    return {};
}

KeychainStore::Scope::Scope(KeychainStore& store) : store_(store), lock_(store.mutex_) {
    ++store_.depth_;
}

KeychainStore::Scope::~Scope() {
    if (--store_.depth_ > 0) return;
    store_.open_.reset();
    store_.firstChange_.reset();
}

void KeychainStore::Scope::commit() {
    const auto& change = store_.firstChange_;
    if (store_.depth_ == 1 && change) require(store_.open_->commit(), change->failure, change->key);
}

}  // namespace zenop
