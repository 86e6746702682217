#pragma once

#include <optional>

#include <Platform/Core/Files/Files.h>

namespace platform {

enum class Directory { library, applicationSupport, caches, documents, temporary };

/// The app's private directories. Any thread.
class Directories {
public:
    /// The directory, created if need be: below the root when one is set, else in the user's XDG folders under the
    /// bundle identifier. If it cannot be created, using it reports why.
    static Path path(Directory directory);

    static void setRoot(std::optional<Path> root);
};

}  // namespace platform
