#pragma once

// Failures are in `posixErrorDomain`: a missing file has the code ENOENT. What these functions create, only its owner
// can read.

#include <filesystem>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Values/Bytes.h>

namespace platform {

using Path = std::filesystem::path;

Result<Bytes> readFile(const Path& path);

/// After a crash at any moment the file is wholly old or wholly new; after success it is on the disk.
Result<> writeFileAtomically(const Path& path, ByteView contents);

/// With its missing parents. An existing directory is fine.
Result<> createDirectory(const Path& path);

/// A new empty directory that is removed, with all it holds, when this object goes.
class TemporaryDirectory {
public:
    /// Throws when `parent` cannot be written.
    explicit TemporaryDirectory(const Path& parent = std::filesystem::temp_directory_path());
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();

    const Path& path() const { return path_; }

private:
    Path path_;
};

}  // namespace platform
