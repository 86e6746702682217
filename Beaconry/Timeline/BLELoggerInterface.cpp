/*
 * Keeps the host's logger and the current level for the whole process, and passes messages on when
 * a logger is set.
 */
#include <Beaconry/Timeline/BLELoggerInterface.h>

#include <atomic>

#include <Platform/Core/Utilities/Locked.h>

namespace beaconry {
namespace {

std::atomic<std::int32_t> currentLevel = 1;
// Lets bleLog skip the formatting without taking the logger's lock.
std::atomic<bool> loggerSet = false;

platform::Locked<std::shared_ptr<BLELogger>>& currentLogger() {
    // Never destroyed, so code that logs during process exit still finds it.
    static auto& logger = *new platform::Locked<std::shared_ptr<BLELogger>>();
    return logger;
}

}  // namespace

void BLELoggerInterface::setLogLevel(std::int32_t level) {
    currentLevel = level;
    if (const auto logger = currentLogger().get()) logger->setLogLevel(level);
}

std::int32_t BLELoggerInterface::logLevel() {
    return currentLevel;
}

void BLELoggerInterface::setLoggerClass(std::shared_ptr<BLELogger> logger) {
    if (logger) logger->setLogLevel(currentLevel);
    loggerSet = logger != nullptr;
    currentLogger().set(std::move(logger));
}

void BLELoggerInterface::log(const std::string& message, std::int32_t level) {
    // The local shared pointer keeps the logger alive if another thread replaces it during the
    // call.
    if (const auto logger = currentLogger().get()) logger->log(message, level);
}

bool BLELoggerInterface::hasLogger() {
    return loggerSet;
}

}  // namespace beaconry
