#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include <Platform/Core/Logging/LogHub.h>
#include <Platform/Core/Values/Value.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Keeps the newest messages for the log upload. Any thread.
class ZNLInMemoryLogger final : public Logger {
public:
    static constexpr std::size_t maximumNumberOfLogEntries = 500;

    static const std::shared_ptr<ZNLInMemoryLogger>& sharedLogger();

    std::string loggerName() const override { return "ch.zenop.ZNLInMemoryLogger"; }
    void logMessage(const LogMessage& message) override { addEntry(message); }

    void addEntry(LogMessage message);
    void clear();

    /// Newest first, in the form of `znl_toDictionary`.
    std::vector<Dictionary> logs() const;

private:
    Locked<std::deque<LogMessage>> entries_;
};

/// The message's "logLevel", "title" (its file and line), "timestamp" and "message".
Dictionary znl_toDictionary(const LogMessage& message);

}  // namespace zenop
