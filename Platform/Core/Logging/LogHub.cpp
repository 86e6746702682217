/*
 * Collects the process's log messages in one backlog and hands them in order to the attached
 * loggers. log appends a message and then either flushes on the calling thread or leaves that to a
 * flush on the global queue. flush takes messages out oldest first and passes each to the loggers
 * whose level includes its flag. A combined mask of all levels lets writers find out cheaply
 * whether a message is wanted at all.
 */
#include <Platform/Core/Logging/LogHub.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <vector>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Text/Unicode.h>

namespace platform {
namespace {

struct Attachment {
    std::shared_ptr<Logger> logger;
    LogLevel level;
};

/// Every message joins one backlog, and whoever delivers works through all of it. That keeps the order without making
/// a synchronous writer wait for another thread to be scheduled.
struct Hub {
    Locked<std::vector<Attachment>> attachments;
    /// The flags of all attachments' levels together, kept with them.
    std::atomic<std::uint32_t> takenFlags = 0;
    // Has its own lock, apart from delivery, so that threads can add messages while a logger is
    // busy writing.
    Locked<std::deque<LogMessage>> backlog;
    // Held for a whole flush. Loggers thus get one message at a time, and a synchronous writer
    // whose message was taken by another thread waits until that thread is done.
    std::mutex delivery;

    /// Under the lock of `attachments`.
    void noteFlags(const std::vector<Attachment>& all) {
        // Levels are bit masks: warning (3) and debug (15) together give 15. Rebuilding from zero
        // also drops the flags of a removed or lowered logger.
        std::uint32_t flags = 0;
        for (const Attachment& attachment : all) {
            flags |= static_cast<std::uint32_t>(attachment.level);
        }
        takenFlags = flags;
    }

    // Takes a single message, so that the backlog is not locked while loggers run.
    std::optional<LogMessage> takeOldest() {
        return backlog.with([](std::deque<LogMessage>& messages) {
            std::optional<LogMessage> oldest;
            if (messages.empty()) return oldest;
            oldest = std::move(messages.front());
            messages.pop_front();
            return oldest;
        });
    }
};

Hub& hub() {
    // Never destroyed, so that destructors of static objects and threads still running at exit can
    // log.
    static auto& hub = *new Hub;
    return hub;
}

std::atomic<LogLevel> currentDynamicLevel = LogLevel::all;
std::atomic<bool> logsAsynchronously = true;

/// Marks this thread as inside a logger, whose own messages join the backlog that is being delivered.
class DeliveryScope {
public:
    DeliveryScope() { isOpen = true; }
    ~DeliveryScope() { isOpen = false; }

    // Per thread: other threads still wait at the delivery lock, while the delivering one must not
    // lock it again.
    static inline thread_local bool isOpen = false;
};

/// "void zenop::Service::start(int)::<lambda()>" gives "Service::start".
std::string bareFunctionName(std::string_view signature) {
    // Done before the scan, because the "(" of the first marker would otherwise end the name
    // there.
    const std::string named = replaceAll(replaceAll(signature, "(anonymous namespace)::", ""), "{anonymous}::", "");
    std::string name;
    int templateDepth = 0;
    for (const char character : named) {
        if (character == '(' && templateDepth == 0) break;
        if (character == '<') ++templateDepth;
        // Tested before a ">" lowers the depth, so the closing bracket is left out as well.
        // "std::vector<int> app::Box<T>::put(T)" becomes "std::vector app::Box::put", then
        // "app::Box::put" and finally "Box::put".
        if (templateDepth == 0) name += character;
        if (character == '>' && templateDepth > 0) --templateDepth;
    }
    // When none of these characters is found, npos + 1 wraps to 0 and nothing is erased.
    name.erase(0, name.find_last_of(" *&") + 1);

    // Namespaces are the scopes in lower case.
    for (auto end = name.find("::"); end != std::string::npos && name[0] >= 'a' && name[0] <= 'z';
         end = name.find("::")) {
        // The last part has no "::" behind it and so remains: "app::run" gives "run".
        name.erase(0, end + 2);
    }
    return name;
}

}  // namespace

LogMessage LogMessage::make(std::string text, LogLevel level, LogFlag flag, int context, std::source_location where) {
    return {std::move(text), level,       flag, context, where.file_name(), bareFunctionName(where.function_name()),
            where.line(),    Clock::now()};
}

std::string LogMessage::fileName() const {
    // "Core/Main.cpp" gives "Main", and "a.b.cpp" gives "a.b". Without a slash or a dot nothing is
    // cut at that end.
    const std::string name = file.substr(file.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

std::string Logger::formatted(const LogMessage& message) const {
    // Holding its own pointer keeps the formatter alive for this message, even if another thread
    // sets a new one meanwhile.
    const auto formatter = formatter_.get();
    return formatter ? formatter->formatLogMessage(message) : message.text;
}

const std::shared_ptr<SystemLogger>& SystemLogger::shared() {
    static const auto& logger = *new std::shared_ptr(std::make_shared<SystemLogger>());
    return logger;
}

void SystemLogger::logMessage(const LogMessage& message) {
    // The newline is joined on so that one fwrite call puts out the whole line.
    const std::string line = formatted(message) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void LogHub::addLogger(std::shared_ptr<Logger> logger, LogLevel level) {
    // Delivers earlier messages under the old attachments first, so that a new logger or level
    // applies to later ones. Within a logger's own call flush returns at once, and waiting
    // messages meet the new setting.
    flush();
    hub().attachments.with([&](std::vector<Attachment>& all) {
        if (const auto known = std::ranges::find(all, logger, &Attachment::logger); known != all.end()) {
            known->level = level;
        } else {
            all.push_back({std::move(logger), level});
        }
        // Done under the same lock as the change, so that concurrent changes cannot leave a mask
        // that belongs to an older list.
        hub().noteFlags(all);
    });
}

void LogHub::removeLogger(const std::shared_ptr<Logger>& logger) {
    flush();
    hub().attachments.with([&](std::vector<Attachment>& all) {
        std::erase_if(all, [&](const Attachment& attachment) { return attachment.logger == logger; });
        hub().noteFlags(all);
    });
}

bool LogHub::takes(LogFlag flag) {
    // Relaxed order is enough, as no other data is read on the strength of this mask.
    return (hub().takenFlags.load(std::memory_order_relaxed) & static_cast<std::uint32_t>(flag)) != 0;
}

LogLevel LogHub::dynamicLevel() {
    return currentDynamicLevel;
}

void LogHub::setDynamicLevel(LogLevel level) {
    currentDynamicLevel = level;
}

bool LogHub::isAsynchronous() {
    return logsAsynchronously;
}

void LogHub::setAsynchronous(bool asynchronous) {
    logsAsynchronously = asynchronous;
}

void LogHub::log(LogMessage message, bool asynchronous) {
    const bool isFirst = hub().backlog.with([&](std::deque<LogMessage>& messages) {
        messages.push_back(std::move(message));
        // Size 1 means the backlog was empty and no flush need be due. Later messages rely on the
        // flush that the first one brought about, so a burst posts only one.
        return messages.size() == 1;
    });
    if (!asynchronous) return flush();
    if (isFirst) Queue::global().post(flush);
}

void LogHub::flush() {
    // A logger that logs would otherwise lock the mutex its own thread holds. Its message is
    // picked up by the loop further up the stack.
    if (DeliveryScope::isOpen) return;
    const std::lock_guard lock(hub().delivery);
    const DeliveryScope scope;
    while (const auto message = hub().takeOldest()) {
        for (const auto& [logger, level] : hub().attachments.get()) {
            if (includes(level, message->flag)) logger->logMessage(*message);
        }
    }
}

}  // namespace platform
