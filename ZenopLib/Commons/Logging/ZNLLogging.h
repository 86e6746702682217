#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Commons/Logging/ZNLInMemoryLogger.h>

namespace zenop {

class ZNLNetworkLogger;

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

    // The network logger belongs to the transport, which lies above this folder, so these three are defined there.
    void addNetworkLogger();
    void removeNetworkLogger();

    /// Lets the network logger show queries, header fields and bodies.
    void setLogSensitiveDataEnabled(bool enabled);
    bool shouldLogSensitiveData() const { return network_.get().shouldLogSensitiveData; }
    std::shared_ptr<ZNLNetworkLogger> networkLogger() const { return network_.get().logger; }

    void setupInMemoryLogging();
    const std::shared_ptr<ZNLInMemoryLogger>& inMemoryLogger() const { return inMemoryLogger_; }

    /// Newest first, in the form of `znl_toDictionary`.
    std::vector<Dictionary> inMemoryLogs() const;
    void clearInMemoryLogs();

private:
    struct NetworkLogging {
        bool shouldLogSensitiveData;
        std::shared_ptr<ZNLNetworkLogger> logger;
    };

    Locked<NetworkLogging> network_;
    const std::shared_ptr<ZNLInMemoryLogger> inMemoryLogger_ = ZNLInMemoryLogger::sharedLogger();
};

}  // namespace zenop
