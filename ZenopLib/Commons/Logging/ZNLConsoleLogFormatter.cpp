#include <ZenopLib/Commons/Logging/ZNLConsoleLogFormatter.h>

#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop {

std::string ZNLConsoleLogFormatter::formatLogMessage(const LogMessage& message) const {
    return fmt::format("[{} {}] {}: {}", formattedContext(message.context), formattedLogLevel(message.flag),
                       message.function, message.text);
}

std::string_view ZNLConsoleLogFormatter::formattedContext(int context) {
    switch (static_cast<LogContext>(context)) {
        case LogContext::backendComm: return "BackendComm";
        case LogContext::payment: return "Payment";
        case LogContext::orderProcess: return "OrderProcess";
        case LogContext::smartBeacon: return "SmartBeacon";
        case LogContext::secCore: return "SecCore";
        case LogContext::loyalty: return "Loyalty";
        case LogContext::operation: return "Operation";
        case LogContext::generic: return "Generic";
        case LogContext::app: break;
    }
    return "App";
}

std::string_view ZNLConsoleLogFormatter::formattedLogLevel(LogFlag flag) {
    switch (flag) {
        case LogFlag::error: return "ERROR";
        case LogFlag::warning: return "WARN";
        case LogFlag::info: return "INFO";
        case LogFlag::debug: return "DEBUG";
        case LogFlag::verbose: return "VERBOSE";
    }
    return "";
}

}  // namespace zenop
