#pragma once

#include <string>
#include <string_view>

#include <Platform/Core/Logging/LogHub.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The console's line: "[Payment INFO] function: text". Any thread.
class ZNLConsoleLogFormatter final : public LogFormatter {
public:
    std::string formatLogMessage(const LogMessage& message) const override;

    /// The name of a `LogContext`; "App" for any other number.
    static std::string_view formattedContext(int context);

    /// Empty unless `flag` is exactly one of the five.
    static std::string_view formattedLogLevel(LogFlag flag);
};

}  // namespace zenop
