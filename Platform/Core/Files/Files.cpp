#include <Platform/Core/Files/Files.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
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

/// Marks a draft. No file that a host or user keeps beside ours is named so, so only our own drafts are ever removed.
constexpr std::string_view draftMark = ".draft-";

/// The name of a draft of `file`, as `writeFileAtomically` makes them: the file's name, the mark, and six letters or
/// digits.
bool isDraftName(std::string_view name, std::string_view file) {
    if (name.size() != file.size() + draftMark.size() + 6 || !name.starts_with(file) ||
        name.substr(file.size(), draftMark.size()) != draftMark) {
        return false;
    }
    return std::ranges::all_of(name.substr(file.size() + draftMark.size()), [](char character) {
        return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
               (character >= '0' && character <= '9');
    });
}

/// Removes the drafts that writers left behind when they died. A writer holds a lock on its draft from its creation
/// until it is renamed, so a draft that can be locked has nobody writing it; the lock is taken before the name goes.
void removeStaleDrafts(const Path& path) {
    const Path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string file = path.filename().native();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const Path draft = entry->path();
        if (!isDraftName(draft.filename().native(), file)) continue;
        const Descriptor candidate(open(draft.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!candidate.isOpen() || flock(candidate.number(), LOCK_EX | LOCK_NB) != 0) continue;
        // Still the file under that name, and a plain one.
        struct stat opened{};
        struct stat named{};
        if (fstat(candidate.number(), &opened) != 0 || lstat(draft.c_str(), &named) != 0) continue;
        if (S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            unlink(draft.c_str());
        }
    }
}

/// A new draft beside `path`, locked for as long as it is open.
Result<std::pair<std::string, int>> createDraft(const Path& path) {
    for (;;) {
        // Drafts were once named the file's name, ".", and six characters. Such a draft, left by a writer that died,
        // cannot be told from a file kept beside ours ("config.backup"), so it stays.
        std::string draft = path.native() + std::string(draftMark) + "XXXXXX";
        const int number = mkostemp(draft.data(), O_CLOEXEC);
        if (number < 0) return failed("create", path);
        // Where files take no locks, nobody removes a draft either.
        int locked = 0;
        do {
            locked = flock(number, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        // Another writer may have taken it for a stale draft before the lock came, and removed it.
        struct stat created{};
        if (locked != 0 || fstat(number, &created) != 0 || created.st_nlink > 0) {
            return std::pair(std::move(draft), number);
        }
        close(number);
    }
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
    auto created = createDraft(path);
    if (!created) return Failure(created.error());
    const std::string draft = std::move(created->first);
    const Descriptor file(created->second);
    removeStaleDrafts(path);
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
