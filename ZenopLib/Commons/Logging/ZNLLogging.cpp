#include <ZenopLib/Commons/Logging/ZNLLogging.h>

#include <utility>

#include <ZenopLib/Commons/Logging/ZNLConsoleLogFormatter.h>

namespace zenop {
namespace {

std::uint64_t knownLevelOrOff(std::uint64_t level) {
    switch (level) {
        case ZNL_LOG_LEVEL_ERROR:
        case ZNL_LOG_LEVEL_WARNING:
        case ZNL_LOG_LEVEL_INFO:
        case ZNL_LOG_LEVEL_DEBUG:
        case ZNL_LOG_LEVEL_VERBOSE: return level;
        default: return ZNL_LOG_LEVEL_OFF;
    }
}

}  // namespace

ZNLLogging::ZNLLogging() {
    setLogLevel(ZNL_LOG_LEVEL_INFO);
    setupInMemoryLogging();
}

void ZNLLogging::setLogLevel(std::uint64_t level) {
    znlLogLevel = static_cast<LogLevel>(knownLevelOrOff(level));
}

std::uint64_t ZNLLogging::logLevel() const {
    return knownLevelOrOff(std::to_underlying(znlLogLevel.load()));
}

void ZNLLogging::addConsoleLogger() {
    LogHub::addLogger(SystemLogger::shared());
    SystemLogger::shared()->setFormatter(std::make_shared<ZNLConsoleLogFormatter>());
}

void ZNLLogging::removeConsoleLogger() {
    LogHub::removeLogger(SystemLogger::shared());
}

void ZNLLogging::setupInMemoryLogging() {
    LogHub::addLogger(inMemoryLogger_);
}

std::vector<Dictionary> ZNLLogging::inMemoryLogs() const {
    return inMemoryLogger_->logs();
}

void ZNLLogging::clearInMemoryLogs() {
    inMemoryLogger_->clear();
}

}  // namespace zenop
