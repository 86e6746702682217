#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Commons/Logging/ZNLInMemoryLogger.h>

namespace zenop {

/// Where the host sets the library's log level, switches loggers on and reads the in-memory log. Any thread.
class ZNLLogging {
public:
    /// Sets the level to INFO and attaches the in-memory logger, which then stays attached.
    ZNLLogging();

    /// One of the `ZNL_LOG_LEVEL_…` constants; any other value switches the library's own statements off.
    void setLogLevel(std::uint64_t level);
    std::uint64_t logLevel() const;

    void addConsoleLogger();
    void removeConsoleLogger();

    void setupInMemoryLogging();
    const std::shared_ptr<ZNLInMemoryLogger>& inMemoryLogger() const { return inMemoryLogger_; }

    /// Newest first, in the form of `znl_toDictionary`.
    std::vector<Dictionary> inMemoryLogs() const;
    void clearInMemoryLogs();

private:
    const std::shared_ptr<ZNLInMemoryLogger> inMemoryLogger_ = ZNLInMemoryLogger::sharedLogger();
};

}  // namespace zenop
