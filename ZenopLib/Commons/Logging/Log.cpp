#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop {
namespace {

void logForHost(LogFlag flag, std::string_view message, std::source_location where) {
    if (!includes(LogHub::dynamicLevel(), flag) || !LogHub::takes(flag)) return;
    LogHub::log(LogMessage::make(std::string(message), LogLevel::all, flag, static_cast<int>(LogContext::app), where));
}

}  // namespace

constinit std::atomic<LogLevel> znlLogLevel = LogLevel::info;

bool znlAppLogTakes(LogFlag flag) {
    return includes(LogHub::dynamicLevel(), flag) && LogHub::takes(flag);
}

void znlAppLogAs(std::string_view function, LogFlag flag, std::string text, std::source_location where) {
    if (!znlAppLogTakes(flag)) return;
    auto message = LogMessage::make(std::move(text), LogLevel::all, flag, static_cast<int>(LogContext::app), where);
    message.function = function;
    LogHub::log(std::move(message), LogHub::isAsynchronous());
}

void ZNLLogError(std::string_view message, std::source_location where) {
    logForHost(LogFlag::error, message, where);
}

void ZNLLogWarn(std::string_view message, std::source_location where) {
    logForHost(LogFlag::warning, message, where);
}

void ZNLLogInfo(std::string_view message, std::source_location where) {
    logForHost(LogFlag::info, message, where);
}

void ZNLLogDebug(std::string_view message, std::source_location where) {
    logForHost(LogFlag::debug, message, where);
}

void ZNLLogVerbose(std::string_view message, std::source_location where) {
    logForHost(LogFlag::verbose, message, where);
}

}  // namespace zenop
