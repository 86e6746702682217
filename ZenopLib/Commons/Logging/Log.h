#pragma once

// How the library and its host write to the log. Any thread.
//
//     ZNL_LOG(info, payment, "Paired with {}", pairingUuid);     // follows the library's level
//     ZNL_APP_LOG(warning, "No merchant for {}", textOf(name));  // follows the log hub's dynamic level
//
// The first word is a `LogFlag`, the second of `ZNL_LOG` a `LogContext`; the rest goes to `fmt`, and is not evaluated
// when the level excludes the flag.

#include <atomic>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include <Platform/Core/Logging/LogHub.h>
#include <Platform/Core/Text/Format.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

// Each level is a mask of its own flag and all graver ones.
inline constexpr std::uint64_t ZNL_LOG_LEVEL_OFF = 0;
inline constexpr std::uint64_t ZNL_LOG_LEVEL_ERROR = 1;
inline constexpr std::uint64_t ZNL_LOG_LEVEL_WARNING = 3;
inline constexpr std::uint64_t ZNL_LOG_LEVEL_INFO = 7;
inline constexpr std::uint64_t ZNL_LOG_LEVEL_DEBUG = 15;
inline constexpr std::uint64_t ZNL_LOG_LEVEL_VERBOSE = 31;

/// The module that wrote a message.
enum class LogContext {
    app = 0,
    backendComm = 1,
    payment = 2,
    orderProcess = 3,
    smartBeacon = 4,
    secCore = 5,
    loyalty = 6,
    operation = 7,
    generic = 8,
};

/// Whether a `ZNL_APP_LOG` line of `flag` would reach a logger, and so is worth its text.
bool znlAppLogTakes(LogFlag flag);

/// A `ZNL_APP_LOG` line under a function name of the writer's choice: for a step that finishes in another function
/// than the one the log should name, such as an operation's answer to what its `start()` asked.
void znlAppLogAs(std::string_view function, LogFlag flag, std::string text,
                 std::source_location where = std::source_location::current());

/// The library's level. The host sets it through `ZNLLogging`.
extern std::atomic<LogLevel> znlLogLevel;

// For the host. These follow the hub's dynamic level, and the loggers have the message on return.
void ZNLLogError(std::string_view message, std::source_location where = std::source_location::current());
void ZNLLogWarn(std::string_view message, std::source_location where = std::source_location::current());
void ZNLLogInfo(std::string_view message, std::source_location where = std::source_location::current());
void ZNLLogDebug(std::string_view message, std::source_location where = std::source_location::current());
void ZNLLogVerbose(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace zenop

#define ZNL_LOG(flag, context, ...) ZNL_LOG_AT_LIBRARY_LEVEL(false, flag, context, __VA_ARGS__)

/// `ZNL_LOG` that does not wait for the loggers.
#define ZNL_LOG_ASYNC(flag, context, ...) ZNL_LOG_AT_LIBRARY_LEVEL(true, flag, context, __VA_ARGS__)

#define ZNL_LOG_AT_LIBRARY_LEVEL(asynchronous, flag, context, ...)                                              \
    PLATFORM_LOG(asynchronous, ::zenop::znlLogLevel.load(std::memory_order_relaxed), ::platform::LogFlag::flag, \
                 static_cast<int>(::zenop::LogContext::context), __VA_ARGS__)

/// Context "App"; asynchronous when the hub says so.
#define ZNL_APP_LOG(flag, ...)                                                                                       \
    do {                                                                                                             \
        if (::platform::includes(::platform::LogHub::dynamicLevel(), ::platform::LogFlag::flag)) {                   \
            PLATFORM_LOG(::platform::LogHub::isAsynchronous(), ::platform::LogLevel::all, ::platform::LogFlag::flag, \
                         static_cast<int>(::zenop::LogContext::app), __VA_ARGS__);                                   \
        }                                                                                                            \
    } while (false)
