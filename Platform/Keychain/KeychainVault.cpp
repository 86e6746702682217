/*
 * Builds the keychain's errors and the paths of its files, which lie under the library directory.
 */
#include <Platform/Keychain/KeychainVault.h>

#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Url/Url.h>
#include <Platform/Keychain/Internal/Location.h>

namespace platform {

Error keychainError(KeychainStatus status, std::string description, std::optional<Error> cause) {
    return Error(keychainErrorDomain, static_cast<int>(status),
                 {{std::string(Error::localizedDescriptionKey), std::move(description)}}, std::move(cause));
}

Path keychainPath(std::string_view service, std::string_view extension) {
    // Encoding keeps a name with a slash within one path component; the extension tells a
    // service's lock from its documents.
    return Directories::path(Directory::library) / "Keychains" / percentEncode(service).append(extension);
}

}  // namespace platform
