/*
 * Works out where the app's private folders lie and creates them when asked. A root that has been
 * set replaces both the XDG folders and the bundle identifier; without one, the environment and
 * the identifier are read anew on each call, so a change to either moves later paths.
 */
#include <Platform/Core/Environment/Directories.h>

#include <cstdlib>
#include <tuple>

#include <pwd.h>
#include <unistd.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Utilities/Locked.h>

namespace platform {
namespace {

Locked<std::optional<Path>>& root() {
    static auto& root = *new Locked<std::optional<Path>>;
    return root;
}

std::optional<Path> absolutePathIn(const char* variable) {
    const char* value = std::getenv(variable);
    // Unset, empty and relative values all count as absent, so the callers' defaults apply.
    if (!value || *value != '/') return std::nullopt;
    return value;
}

Path homeDirectory() {
    if (const auto home = absolutePathIn("HOME")) return *home;
    const passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : "/";
}

Path systemRoot(Directory directory) {
    const bool isDisposable = directory == Directory::caches || directory == Directory::temporary;
    const Path base = isDisposable ? absolutePathIn("XDG_CACHE_HOME").value_or(homeDirectory() / ".cache")
                                   : absolutePathIn("XDG_DATA_HOME").value_or(homeDirectory() / ".local/share");
    // With HOME=/home/user, no XDG variables and the identifier "demo", documents end up in
    // /home/user/.local/share/demo/Documents and caches in /home/user/.cache/demo/Caches.
    return base / Application::bundle().identifier;
}

std::string_view folderName(Directory directory) {
    switch (directory) {
        case Directory::library: return "Library";
        case Directory::applicationSupport: return "Application Support";
        case Directory::caches: return "Caches";
        case Directory::documents: return "Documents";
        case Directory::temporary: break;
    }
    return "Temporary";
}

}  // namespace

Path Directories::path(Directory directory) {
    // One copy serves both the test and the use, so a root changed meanwhile by another thread
    // cannot come between them.
    const auto redirected = root().get();
    Path path = (redirected ? *redirected : systemRoot(directory)) / folderName(directory);
    std::ignore = createDirectory(path);
    return path;
}

void Directories::setRoot(std::optional<Path> newRoot) {
    root().set(std::move(newRoot));
}

}  // namespace platform
