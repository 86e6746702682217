#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace beaconry {

/// The logger that a host plugs in. It decides by level what to keep; it is called on any thread.
class BLELogger {
public:
    virtual ~BLELogger() = default;
    virtual void setLogLevel(std::int32_t level) = 0;
    virtual void log(const std::string& message, std::int32_t level) = 0;
};

/// Routes the library's text log to the host's logger; without one, messages are dropped. The library writes refusals
/// and errors at level 1 and tracing at level 8. Any thread.
class BLELoggerInterface {
public:
    /// Initially 1.
    static void setLogLevel(std::int32_t level);
    static std::int32_t logLevel();

    /// The new logger hears the current level before its first message.
    static void setLoggerClass(std::shared_ptr<BLELogger> logger);

    static void log(const std::string& message, std::int32_t level);

    /// Whether anyone listens, so that a line need not be written for nobody.
    static bool hasLogger();
};

/// Writes a line of `fmt` text, only when a logger listens.
template <class... Arguments>
void bleLog(std::int32_t level, fmt::format_string<Arguments...> format, Arguments&&... arguments) {
    if (BLELoggerInterface::hasLogger()) {
        BLELoggerInterface::log(fmt::format(format, std::forward<Arguments>(arguments)...), level);
    }
}

}  // namespace beaconry
