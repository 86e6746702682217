#include <ZenopLib/Commons/Logging/ZNLInMemoryLogger.h>

#include <string_view>

#include <ZenopLib/Commons/Logging/ZNLConsoleLogFormatter.h>

namespace zenop {

const std::shared_ptr<ZNLInMemoryLogger>& ZNLInMemoryLogger::sharedLogger() {
    static const auto logger = std::make_shared<ZNLInMemoryLogger>();
    return logger;
}

void ZNLInMemoryLogger::addEntry(LogMessage message) {
    entries_.with([&](auto& entries) {
        if (entries.size() >= maximumNumberOfLogEntries) entries.pop_back();
        entries.push_front(std::move(message));
    });
}

void ZNLInMemoryLogger::clear() {
    entries_.set({});
}

std::vector<Dictionary> ZNLInMemoryLogger::logs() const {
    std::vector<Dictionary> logs;
    for (const LogMessage& message : entries_.get()) {
        logs.push_back(znl_toDictionary(message));
    }
    return logs;
}

Dictionary znl_toDictionary(const LogMessage& message) {
    // The file's own name, extension included, without its folders.
    const std::string_view file = std::string_view(message.file).substr(message.file.rfind('/') + 1);
    return {
        {"logLevel", ZNLConsoleLogFormatter::formattedLogLevel(message.flag)},
        {"title", fmt::format("{}:{}", file, message.line)},
        {"timestamp", formatIso8601(message.timestamp)},
        {"message", message.text},
    };
}

}  // namespace zenop
