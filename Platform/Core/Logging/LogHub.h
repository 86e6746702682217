#pragma once

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Utilities/Locked.h>

namespace platform {

/// How grave one message is.
enum class LogFlag : std::uint32_t { error = 1, warning = 2, info = 4, debug = 8, verbose = 16 };

/// A mask of the flags to let through.
enum class LogLevel : std::uint32_t { off = 0, error = 1, warning = 3, info = 7, debug = 15, verbose = 31, all = ~0U };

constexpr bool includes(LogLevel level, LogFlag flag) {
    return (static_cast<std::uint32_t>(level) & static_cast<std::uint32_t>(flag)) != 0;
}

struct LogMessage {
    std::string text;
    LogLevel level = LogLevel::all;
    LogFlag flag = LogFlag::info;
    /// A number of the writer's choice that names its module.
    int context = 0;
    std::string file;
    std::string function;
    unsigned line = 0;
    Date timestamp;

    /// A message written now at `where`. Its function is the bare "Class::member".
    static LogMessage make(std::string text, LogLevel level, LogFlag flag, int context,
                           std::source_location where = std::source_location::current());

    /// The file without its folders and extension.
    std::string fileName() const;
};

class LogFormatter {
public:
    virtual ~LogFormatter() = default;
    virtual std::string formatLogMessage(const LogMessage& message) const = 0;
};

/// Takes the hub's messages, one at a time, on any thread.
class Logger {
public:
    virtual ~Logger() = default;
    virtual void logMessage(const LogMessage& message) = 0;
    virtual std::string loggerName() const { return {}; }

    void setFormatter(std::shared_ptr<const LogFormatter> formatter) { formatter_.set(std::move(formatter)); }

protected:
    /// The formatter's line, or without one the bare text.
    std::string formatted(const LogMessage& message) const;

private:
    Locked<std::shared_ptr<const LogFormatter>> formatter_;
};

/// Writes to standard error, from where a terminal or the system's journal takes it.
class SystemLogger final : public Logger {
public:
    static const std::shared_ptr<SystemLogger>& shared();
    void logMessage(const LogMessage& message) override;
};

/// Hands the process's log messages to the attached loggers. Any thread.
class LogHub {
public:
    /// Attaching a logger again only changes its level.
    static void addLogger(std::shared_ptr<Logger> logger, LogLevel level = LogLevel::all);
    static void removeLogger(const std::shared_ptr<Logger>& logger);

    /// Whether an attached logger takes `flag`. A message that none takes is not worth building.
    static bool takes(LogFlag flag);

    /// The level for writers that keep none of their own; all flags until it is set.
    static LogLevel dynamicLevel();
    static void setDynamicLevel(LogLevel level);

    /// Whether writers that leave the choice to the hub log asynchronously; they do until it is set.
    static bool isAsynchronous();
    static void setAsynchronous(bool asynchronous);

    /// Loggers get messages in the order of these calls. Unless `asynchronous`, they have this one on return.
    static void log(LogMessage message, bool asynchronous = false);

    /// Returns when the loggers have every message so far.
    static void flush();
};

}  // namespace platform

/// Logs a `fmt` format and its arguments. When `level` excludes `flag`, or no attached logger takes it, no argument is
/// evaluated.
#define PLATFORM_LOG(asynchronous, level, flag, context, ...)                                                         \
    do {                                                                                                              \
        if (const ::platform::LogLevel level_ = (level);                                                              \
            ::platform::includes(level_, (flag)) && ::platform::LogHub::takes(flag)) {                                \
            ::platform::LogHub::log(                                                                                  \
                ::platform::LogMessage::make(::fmt::format(__VA_ARGS__), level_, (flag), (context)), (asynchronous)); \
        }                                                                                                             \
    } while (false)
