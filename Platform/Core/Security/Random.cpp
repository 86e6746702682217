/*
 * Fills buffers with random bytes through one replaceable source, which is `getrandom` until
 * `replaceRandomSource` swaps it.
 */
#include <Platform/Core/Security/Random.h>

#include <cerrno>

#include <sys/random.h>

#include <Platform/Core/Utilities/Locked.h>

namespace platform {
namespace {

using Source = std::function<Result<>(std::span<std::uint8_t>)>;

Result<> fillFromSystem(std::span<std::uint8_t> rest) {
    while (!rest.empty()) {
        const auto count = getrandom(rest.data(), rest.size(), 0);
        if (count < 0 && errno != EINTR) return Failure(Error::posix(errno, "Cannot get random bytes"));
        // The kernel may give fewer bytes than asked, so the loop goes on with what is left. An
        // interrupted call (EINTR) leaves `rest` as it was and is repeated.
        if (count > 0) rest = rest.subspan(count);
    }
    return {};
}

Locked<Source>& currentSource() {
    // Never destroyed, so it can still be used while the program's static objects are torn down.
    static auto& source = *new Locked<Source>(fillFromSystem);
    return source;
}

}  // namespace

Result<> fillRandom(std::span<std::uint8_t> buffer) {
    return currentSource().get()(buffer);
}

Result<Bytes> randomBytes(std::size_t count) {
    Bytes bytes(count);
    if (const auto filled = fillRandom(bytes); !filled) return Failure(filled.error());
    return bytes;
}

Subscription replaceRandomSource(Source source) {
    // The token puts back the source it found, so nested replacements must end in reverse order.
    return Subscription([previous = currentSource().exchange(std::move(source))] { currentSource().set(previous); });
}

}  // namespace platform
