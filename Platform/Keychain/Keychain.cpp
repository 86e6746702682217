/*
 * Keeps all items of a service as one JSON document in a vault and lets one writer at a time
 * change it. `begin` takes the service's file lock, reads the items and hands both to a
 * `Transaction`, whose `set` and `remove` change only a copy in memory until `commit` saves it
 * whole. The transaction holds the lock for as long as it lives. Plain reads take no lock and rely
 * on the vault to replace documents whole.
 */
#include <Platform/Keychain/Keychain.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <Platform/Core/Enumerations/Enumeration.h>
#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Utilities/Locked.h>
#include <Platform/Keychain/Internal/Location.h>

namespace platform {
namespace {

// Made on first use, and holds null until a vault is set.
Locked<std::shared_ptr<KeychainVault>>& chosenVault() {
    static Locked<std::shared_ptr<KeychainVault>> vault;
    return vault;
}

// A document is {"items": {ACCOUNT: {"accessibility": NAME, "data": BASE64}, ...}}.

std::string writeDocument(const KeychainItems& items) {
    Dictionary accounts;
    for (const auto& [account, item] : items) {
        accounts.set(account, Dictionary{{"accessibility", toString(item.accessibility)}, {"data", item.data}});
    }
    return writeJson(Dictionary{{"items", std::move(accounts)}});
}

std::optional<KeychainItems> readDocument(std::string_view text) {
    const auto document = parseJson(text);
    const Dictionary* accounts = document ? (*document)["items"].dictionary() : nullptr;
    if (!accounts) return std::nullopt;

    KeychainItems items;
    for (const auto& [account, item] : *accounts) {
        const auto accessibility = fromString<KeychainAccessibility>(item["accessibility"].text().value_or(""));
        auto data = item["data"].text().and_then(decodeBase64);
        // One unreadable item fails the whole document; leaving it out would let the next commit
        // erase it unnoticed.
        if (!accessibility || !data) return std::nullopt;
        items.emplace(account, KeychainItem{std::move(*data), *accessibility});
    }
    return items;
}

/// The kernel ends the lock with its process, so a crash cannot leave it taken.
Result<Subscription> lockFile(const Path& path) {
    if (const auto created = createDirectory(path.parent_path()); !created) return Failure(created.error());

    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0) return Failure(Error::posix(errno, "open"));
    // Made before the wait, so a failed `flock` also closes the file.
    Subscription lock([file] {
        // Closing is not enough while a forked child shares the descriptor.
        flock(file, LOCK_UN);
        close(file);
    });
    // The lock belongs to this one opening of the file, so it also shuts out other threads of the
    // same process. A signal only restarts the wait.
    while (flock(file, LOCK_EX) != 0) {
        if (errno != EINTR) return Failure(Error::posix(errno, "flock"));
    }
    return lock;
}

}  // namespace

// Stored documents hold these names, so changing one would make existing keychains read as
// damaged.
const WireNames& wireNames(KeychainAccessibility) {
    using enum KeychainAccessibility;
    static const WireNames names("KeychainAccessibility",
                                 {{afterFirstUnlockThisDeviceOnly, "afterFirstUnlockThisDeviceOnly"},
                                  {whenUnlocked, "whenUnlocked"},
                                  {whenPasscodeSetThisDeviceOnly, "whenPasscodeSetThisDeviceOnly"}});
    return names;
}

void Keychain::setVault(std::shared_ptr<KeychainVault> vault) {
    chosenVault().set(std::move(vault));
}

// Takes its own share of the vault, so a later `setVault` does not affect this keychain.
Keychain::Keychain(std::string service) : service_(std::move(service)), vault_(chosenVault().get()) {
    if (!vault_) vault_ = std::make_shared<FileVault>();
}

Result<KeychainItems> Keychain::items() const {
    const auto document = vault_->load(service_);
    if (!document) return Failure(document.error());
    // A service that was never saved is empty, not damaged.
    if (!*document) return KeychainItems();
    if (auto items = readDocument(**document)) return std::move(*items);
    return Failure(keychainError(KeychainStatus::damaged, "The keychain is damaged."));
}

Result<Keychain::Transaction> Keychain::begin() const {
    // Locked before reading, or a commit by another writer in between would be overwritten. A
    // thread that still holds a transaction on the service would wait here for itself.
    auto held = lock();
    if (!held) return Failure(held.error());
    auto current = items();
    if (!current) return Failure(current.error());
    return Transaction(*this, std::move(*held), std::move(*current));
}

Result<> Keychain::removeAll() const {
    const auto held = lock();
    if (!held) return Failure(held.error());
    // Saves an empty document without reading the old one, so damage does not matter.
    return save({});
}

Result<bool> Keychain::removeAllIfDamaged() const {
    const auto held = lock();
    if (!held) return Failure(held.error());
    const auto current = items();
    // Other failures, such as a locked keyring, may pass, so they leave the items alone and give
    // false. The lock keeps the document unchanged by other writers between this check and the
    // save.
    if (current || current.error().code() != static_cast<int>(KeychainStatus::damaged)) return false;
    if (auto saved = save({}); !saved) return Failure(saved.error());
    return true;
}

Result<Subscription> Keychain::lock() const {
    auto held = lockFile(keychainPath(service_, ".lock"));
    if (held) return held;
    return Failure(keychainError(KeychainStatus::inputOutputFailed, "The keychain cannot be locked.", held.error()));
}

// Callers must hold the service's lock.
Result<> Keychain::save(const KeychainItems& items) const {
    return vault_->save(service_, writeDocument(items));
}

// `committed_` is declared before `items_`, so it is copied before the parameter is moved from.
Keychain::Transaction::Transaction(Keychain keychain, Subscription lock, KeychainItems items)
    : keychain_(std::move(keychain)), lock_(std::move(lock)), committed_(items), items_(std::move(items)) {}

Result<> Keychain::Transaction::set(std::string_view account, KeychainItem item) {
    if (!isValidUtf8(account)) {
        return Failure(keychainError(KeychainStatus::invalidParameter, "The account is not UTF-8."));
    }
    // Checked here rather than in `commit`, so a refused item never enters the pending changes.
    if (item.accessibility == KeychainAccessibility::whenPasscodeSetThisDeviceOnly &&
        !keychain_.vault_->isProtectedByPasscode()) {
        return Failure(keychainError(KeychainStatus::authenticationFailed, "No passcode protects the keychain."));
    }
    items_.insert_or_assign(std::string(account), std::move(item));
    return {};
}

void Keychain::Transaction::remove(std::string_view account) {
    if (const auto item = items_.find(account); item != items_.end()) items_.erase(item);
}

Result<> Keychain::Transaction::commit() {
    // Compares contents, so changes that cancel out write nothing.
    if (items_ == committed_) return {};
    auto saved = keychain_.save(items_);
    // After a failure `committed_` keeps the old items, so the commit can be tried again or rolled
    // back. The lock stays held either way.
    if (saved) committed_ = items_;
    return saved;
}

}  // namespace platform
