/*
 * Implements the helpers that tests share: printing for failure messages, waiting, parsing of
 * literals, log capture and running of programs. A helper that cannot give its value throws, which
 * ends the running test; `eventually` returns false instead, and expectMainQueue records a failure
 * and goes on. Captured messages pass from the log hub to a locked list, from which each query
 * takes a copy.
 */
#include <Tests/Support/TestSupport.h>

#include <algorithm>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Platform/Core/Files/Files.h>
#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Logging/LogHub.h>
#include <Platform/Core/Queues/MainLoop.h>
#include <Platform/Core/Queues/Queue.h>

namespace platform {

// GoogleTest finds the printers by argument-dependent lookup, so they must stay in the namespace
// of the types they print.
void PrintTo(const Decimal& decimal, std::ostream* out) {
    *out << decimal.toString();
}

void PrintTo(const Dictionary& dictionary, std::ostream* out) {
    *out << writeJson(dictionary);
}

void PrintTo(const Error& error, std::ostream* out) {
    *out << error.description();
}

void PrintTo(const Uuid& uuid, std::ostream* out) {
    *out << uuid.toString();
}

void PrintTo(const Value& value, std::ostream* out) {
    *out << writeJson(value);
}

}  // namespace platform

namespace tests {

using namespace platform;

bool eventually(const std::function<bool()>& condition) {
    // A steady clock, so that a change of the system time cannot shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Checked before any task runs: a condition that already holds leaves the queue untouched.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Another thread may make the condition true without posting anything.
        if (!MainLoop::runPending()) MainLoop::waitForTask(1ms);
    }
    return true;
}

Value json(std::string_view text) {
    return valueOf(parseJson(text));
}

Decimal decimal(std::string_view text) {
    return Decimal::parse(text).value();
}

Uuid uuid(std::string_view text) {
    return Uuid::parse(text).value();
}

Date date(std::string_view iso8601) {
    return parseIso8601(iso8601).value();
}

Exception thrownBy(const std::function<void()>& body) {
    try {
        body();
    } catch (const Exception& exception) {
        return exception;
    }
    // Stands outside the try block, which would otherwise catch it and return it as the expected
    // exception. Exceptions of other types pass through.
    throw Exception("Unexpected success", "nothing was thrown");
}

void expectMainQueue() {
    EXPECT_TRUE(Queue::main().isCurrent()) << "Called off the main queue.";
}

class CapturedLog::Recorder : public Logger {
public:
    void logMessage(const LogMessage& message) override {
        // The lock lets a thread that logs append while the test reads.
        messages.with([&](auto& all) { all.push_back(message); });
    }

    Locked<std::vector<LogMessage>> messages;
};

CapturedLog::CapturedLog() : recorder_(std::make_shared<Recorder>()) {
    LogHub::addLogger(recorder_);
}

CapturedLog::~CapturedLog() {
    LogHub::removeLogger(recorder_);
}

std::vector<LogMessage> CapturedLog::messages() const {
    // Without the flush, a message logged just before might not have reached the recorder yet.
    LogHub::flush();
    return recorder_->messages.get();
}

std::vector<std::string> CapturedLog::texts() const {
    std::vector<std::string> texts;
    std::ranges::transform(messages(), std::back_inserter(texts), &LogMessage::text);
    return texts;
}

bool CapturedLog::contains(std::string_view part) const {
    // Searches message by message, so a part that spans two of them is not found.
    return std::ranges::any_of(texts(), [&](const std::string& text) { return text.contains(part); });
}

// `words` must hold at least the program's name. Files stand in for pipes, so the program can
// write any amount while nobody reads, and neither side blocks the other.
CommandOutcome runCommand(const std::vector<std::string>& words, std::string_view input) {
    const TemporaryDirectory directory;
    const Path inputFile = directory.path() / "input";
    const Path outputFile = directory.path() / "output";
    valueOf(writeFileAtomically(inputFile, asBytes(input)));

    std::vector<char*> arguments;
    for (const std::string& word : words) {
        // The pointers lead into `words`. The cast only satisfies the signature, as the call does
        // not change the strings.
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t redirections;
    posix_spawn_file_actions_init(&redirections);
    posix_spawn_file_actions_addopen(&redirections, STDIN_FILENO, inputFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&redirections, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t process = 0;
    // Returns the error number itself rather than setting errno.
    const int failure = posix_spawnp(&process, arguments.front(), &redirections, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&redirections);
    if (failure) throw Exception("Cannot run", Error::posix(failure, words.front()).localizedDescription());

    int status = 0;
    // A signal to the test process may interrupt the wait, which then has to start again.
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit code 3 gives 3; an end by signal 9 gives 137. The output is copied into a string before
    // the directory goes.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            std::string(asText(valueOf(readFile(outputFile))))};
}

}  // namespace tests
