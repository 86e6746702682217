/*
 * Keeps each service's document in a directory of its own, so that a save can clear away whatever
 * else lies there before it writes the new document.
 */
#include <cerrno>

#include <Platform/Keychain/Internal/Location.h>
#include <Platform/Keychain/KeychainVault.h>

namespace platform {
namespace {

Path documentPath(std::string_view service) {
    // The keychain's lock file lies outside this directory, so the clearing never removes it.
    return keychainPath(service, ".keychain") / "items.json";
}

/// A writer that was killed leaves its unfinished copy behind, and with it items that may since have been deleted.
void removeAllBeside(const Path& document) {
    std::error_code error;
    // A directory that does not exist yet ends the loop at once, and errors are not passed on to
    // the save.
    for (std::filesystem::directory_iterator entry(document.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path() != document) std::filesystem::remove(entry->path(), error);
    }
}

}  // namespace

Result<std::optional<std::string>> FileVault::load(std::string_view service) {
    const auto contents = readFile(documentPath(service));
    if (contents) return std::string(asText(*contents));
    if (contents.error().code() == ENOENT) return std::nullopt;
    return Failure(keychainError(KeychainStatus::inputOutputFailed, "The keychain cannot be read.", contents.error()));
}

Result<> FileVault::save(std::string_view service, std::string_view document) {
    const Path path = documentPath(service);
    // Needs the keychain's lock, or it could delete the copy that another writer is still making.
    removeAllBeside(path);

    auto written = createDirectory(path.parent_path());
    if (written) written = writeFileAtomically(path, asBytes(document));
    if (written) return {};
    return Failure(keychainError(KeychainStatus::inputOutputFailed, "The keychain cannot be saved.", written.error()));
}

}  // namespace platform
