#include <Platform/Core/Files/Files.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Platform/Core/Errors/Exception.h>

namespace platform {
namespace {

class Descriptor {
public:
    explicit Descriptor(int number) : number_(number) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (isOpen()) close(number_);
    }

    bool isOpen() const { return number_ >= 0; }
    int number() const { return number_; }

private:
    int number_;
};

/// The failure of the system call just made.
Failure failed(std::string_view verb, const Path& path) {
    const int number = errno;
    return Failure(Error::posix(number, std::string("Cannot ").append(verb).append(" ").append(path.native())));
}

bool writeAll(const Descriptor& file, ByteView rest) {
    while (!rest.empty()) {
        const auto written = write(file.number(), rest.data(), rest.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) rest = rest.subspan(written);
    }
    return true;
}

/// A new name survives a power cut only once its directory is on the disk too.
Result<> syncDirectoryOf(const Path& path) {
    const Path folder = path.has_parent_path() ? path.parent_path() : ".";
    const Descriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.isOpen() || fsync(directory.number()) != 0) return failed("sync", folder);
    return {};
}

}  // namespace

Result<Bytes> readFile(const Path& path) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen()) return failed("open", path);

    Bytes contents;
    std::array<std::uint8_t, 16384> chunk;
    while (const auto count = read(file.number(), chunk.data(), chunk.size())) {
        if (count < 0 && errno != EINTR) return failed("read", path);
        if (count > 0) contents.insert(contents.end(), chunk.begin(), chunk.begin() + count);
    }
    return contents;
}

Result<> writeFileAtomically(const Path& path, ByteView contents) {
    std::string draft = path.native() + ".XXXXXX";
    const Descriptor file(mkostemp(draft.data(), O_CLOEXEC));
    if (!file.isOpen()) return failed("create", path);
    if (writeAll(file, contents) && fsync(file.number()) == 0 && rename(draft.c_str(), path.c_str()) == 0) {
        return syncDirectoryOf(path);
    }
    const Failure failure = failed("write", path);
    unlink(draft.c_str());
    return failure;
}

Result<> createDirectory(const Path& path) {
    Path walked;
    for (const Path& part : path) {
        walked /= part;
        std::error_code ignored;
        if (is_directory(walked, ignored)) continue;
        if (mkdir(walked.c_str(), S_IRWXU) == 0) continue;
        const Failure failure = failed("create", walked);
        // Someone else may just have made it.
        if (!is_directory(walked, ignored)) return failure;
    }
    return {};
}

TemporaryDirectory::TemporaryDirectory(const Path& parent) {
    std::string name = parent / "zenop-XXXXXX";
    if (!mkdtemp(name.data()))
        throw Exception("TemporaryDirectoryException", failed("create", name).error().localizedDescription());
    path_ = name;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    remove_all(path_, ignored);
}

}  // namespace platform
