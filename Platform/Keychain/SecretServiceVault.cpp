// Only libsecret's calls on D-Bus paths tell a locked secret from a missing one without caching either answer.
#define SECRET_API_SUBJECT_TO_CHANGE

#include <libsecret/secret.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Keychain/KeychainVault.h>

namespace platform {
namespace {

using Paths = Handle<gchar*, g_strfreev>;
using SecretHandle = Handle<SecretValue, secret_value_unref>;

const SecretSchema schema{
    .name = "platform.Keychain",
    .attributes = {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"service", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

Failure lockedFailure() {
    return Failure(keychainError(KeychainStatus::interactionNotAllowed, "The keyring is locked."));
}

/// Keeps the connection's callbacks off the main context of a host that runs one, and away from one that nobody runs.
class PrivateContext {
public:
    PrivateContext() { g_main_context_push_thread_default(context_.get()); }
    ~PrivateContext() {
        while (g_main_context_iteration(context_.get(), FALSE))
            continue;
        g_main_context_pop_thread_default(context_.get());
    }

private:
    Handle<GMainContext, g_main_context_unref> context_{g_main_context_new()};
};

/// One exchange about one service's secret. Nothing outlives it, so a keyring may restart between two of them.
class Session {
public:
    explicit Session(std::string_view service)
        : application_(Application::bundle().identifier),
          name_(service),
          attributes_(
              secret_attributes_build(&schema, "application", application_.c_str(), "service", name_.c_str(), nullptr)),
          service_(
              secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error_)) {}
    ~Session() { g_clear_error(&error_); }

    Result<std::optional<std::string>> load() {
        const auto path = findUnlocked();
        if (!path) return Failure(path.error());
        if (!*path) return std::nullopt;

        const SecretHandle secret(
            secret_service_get_secret_for_dbus_path_sync(service_.get(), (*path)->c_str(), nullptr, &error_));
        if (!secret) return error_ ? failure() : lockedFailure();
        gsize size = 0;
        const gchar* document = secret_value_get(secret.get(), &size);
        return std::string(document, size);
    }

    Result<> save(std::string_view document) {
        const auto path = findUnlocked();
        if (!path) return Failure(path.error());

        // A secret is replaced only within its own keyring, which need no longer be the default one.
        const std::string keyring = *path ? (*path)->substr(0, (*path)->rfind('/')) : SECRET_COLLECTION_DEFAULT;
        const std::string label = fmt::format("{} ({})", application_, name_);
        const SecretHandle secret(secret_value_new(document.data(), std::ssize(document), "text/plain"));
        if (secret_service_store_sync(service_.get(), &schema, attributes_.get(), keyring.c_str(), label.c_str(),
                                      secret.get(), nullptr, &error_)) {
            return {};
        }
        return error_ ? failure() : lockedFailure();
    }

private:
    /// The D-Bus path of the secret, if there is one.
    Result<std::optional<std::string>> findUnlocked() {
        if (!service_ || !attributes_) return failure();
        auto path = search();
        if (!path || *path) return path;

        // Some services hide what a locked keyring holds, so only an open one can say that there is nothing.
        const Handle<gchar, g_free> keyring(
            secret_service_read_alias_dbus_path_sync(service_.get(), SECRET_COLLECTION_DEFAULT, nullptr, &error_));
        if (error_) return failure();
        if (!keyring) return std::nullopt;
        if (const auto unlocked = unlock(keyring.get()); !unlocked) return Failure(unlocked.error());
        return search();
    }

    Result<std::optional<std::string>> search() {
        gchar** open = nullptr;
        gchar** locked = nullptr;
        if (!secret_service_search_for_dbus_paths_sync(service_.get(), &schema, attributes_.get(), nullptr, &open,
                                                       &locked, &error_)) {
            return failure();
        }
        const Paths owned[] = {Paths(open), Paths(locked)};

        const guint count = g_strv_length(open) + g_strv_length(locked);
        if (count == 0) return std::nullopt;
        if (count > 1) return Failure(keychainError(KeychainStatus::duplicateItem, "Two keyrings hold the keychain."));
        if (*open) return std::string(*open);
        if (const auto unlocked = unlock(*locked); !unlocked) return Failure(unlocked.error());
        return std::string(*locked);
    }

    /// Asks the user only if the object is locked.
    Result<> unlock(const gchar* path) {
        const gchar* paths[] = {path, nullptr};
        if (secret_service_unlock_dbus_paths_sync(service_.get(), paths, nullptr, nullptr, &error_) > 0) return {};
        return error_ ? failure() : lockedFailure();
    }

    Failure failure() const {
        return Failure(keychainError(KeychainStatus::notAvailable,
                                     fmt::format("The Secret Service failed: {}", error_ ? error_->message : "")));
    }

    PrivateContext context_;
    GError* error_ = nullptr;
    std::string application_;
    std::string name_;
    Handle<GHashTable, g_hash_table_unref> attributes_;
    Handle<SecretService, g_object_unref> service_;
};

}  // namespace

Result<std::optional<std::string>> SecretServiceVault::load(std::string_view service) {
    return Session(service).load();
}

Result<> SecretServiceVault::save(std::string_view service, std::string_view document) {
    return Session(service).save(document);
}

}  // namespace platform
