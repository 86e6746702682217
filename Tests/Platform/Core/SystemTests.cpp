/*
 * Checks the parts that touch the system or process-wide state: files written through drafts,
 * directory locations, application state and the log hub. The file tests work in the library
 * directory and inspect names, permissions and contents after each write, including what remains
 * when a write fails or several threads write at once. The log tests count how often a message's
 * arguments are evaluated, which shows whether its text was built. Loggers, the directory root and
 * the application state are global, so the log tests remove the loggers they attach.
 */
#include <atomic>
#include <set>
#include <thread>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>

#include <Platform/Core/Core.h>
#include <Tests/Support/TestSupport.h>

namespace {

using namespace platform;
using namespace tests;
using std::filesystem::perms;
using testing::ElementsAre;

TEST(Files, AreReplacedWholeAndPrivateAndLeaveNoDraft) {
    const Path folder = Directories::path(Directory::library);
    valueOf(writeFileAtomically(folder / "file", asBytes("a longer first version")));
    valueOf(writeFileAtomically(folder / "file", Bytes(40'000, 7)));
    EXPECT_EQ(valueOf(readFile(folder / "file")), Bytes(40'000, 7));
    EXPECT_EQ(status(folder / "file").permissions(), perms::owner_read | perms::owner_write);
    EXPECT_EQ(status(folder).permissions(), perms::owner_all);

    // A directory that is not empty cannot be replaced by a file, so the write fails at its last
    // step and must still clear away its draft.
    valueOf(createDirectory(folder / "taken/inside"));
    EXPECT_FALSE(writeFileAtomically(folder / "taken", {}));
    EXPECT_FALSE(createDirectory(folder / "file"));
    EXPECT_EQ(errorOf(readFile(folder / "missing")).code(), ENOENT);
    // Two entries are expected, "file" and "taken"; a third would be a leftover draft.
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder)), 2);
}

TEST(Files, TheNextWriteRemovesTheDraftsOfDeadWritersOnly) {
    const Path folder = Directories::path(Directory::library);
    // Each file holds its own name as content, so a later read shows whether it was touched.
    const auto make = [&](const std::string& name) { valueOf(writeFileAtomically(folder / name, asBytes(name))); };
    // What killed writers leave, and names that are no draft of the file: among them what a host keeps beside its
    // files, and drafts of the old form, which look just like such files.
    for (const char* name : {"file.json.draft-Ab3xY9", "file.json.draft-zzzzzz", "file.json.bak", "file.json.Ab3xY9",
                             "file.json.draft-Ab3xY", "file.json.draftAb3xY9", "file.jsondraft-Ab3xY9",
                             "other.json.draft-Ab3xY9", "file.json.draft-Ab3-Y9", "file.json.draft-Ab3xY9.x",
                             "config.draft-Zz09aB", "config.backup", "config.sqlite", "config.Ab12Cd"}) {
        make(name);
    }
    // A draft that a live writer holds, in this process or in another.
    const Path live = folder / "file.json.draft-LIVE00";
    make("file.json.draft-LIVE00");
    const int held = open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // The lock marks the draft as in use. It belongs to this open descriptor, so even a writer in
    // the same process cannot take it, and it must be held until the writes below are done.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // The link has the form of a draft but is not a regular file. Neither it nor the file it
    // points to may be removed.
    std::filesystem::create_symlink(folder / "other.json.draft-Ab3xY9", folder / "file.json.draft-Link00");

    // Each of these writes clears the drafts of its own name only; other.json is not written, so
    // its draft stays.
    make("file.json");
    make("config");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename());
    }
    EXPECT_EQ(names, (std::set<std::string>{"file.json", "file.json.bak", "file.json.Ab3xY9", "file.json.draft-Ab3xY",
                                            "file.json.draftAb3xY9", "file.jsondraft-Ab3xY9", "other.json.draft-Ab3xY9",
                                            "file.json.draft-Ab3-Y9", "file.json.draft-Ab3xY9.x",
                                            "file.json.draft-LIVE00", "file.json.draft-Link00", "config",
                                            "config.backup", "config.sqlite", "config.Ab12Cd"}));
    EXPECT_EQ(asText(valueOf(readFile(folder / "other.json.draft-Ab3xY9"))), "other.json.draft-Ab3xY9");
    EXPECT_EQ(asText(valueOf(readFile(folder / "config.backup"))), "config.backup");
    close(held);

    // Writers of one file at once never take each other's drafts.
    std::vector<std::thread> writers;
    std::atomic<int> failures = 0;
    for (int writer = 0; writer < 8; ++writer) {
        writers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                // A failed write adds 1. Eight threads with 50 rounds make 400 writes of one name.
                failures += !writeFileAtomically(folder / "busy", Bytes(4096, 1));
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures, 0);
    // Counts every name that begins with "busy", so a draft left behind by a race would raise it
    // above 1.
    EXPECT_EQ(
        std::ranges::count_if(std::filesystem::directory_iterator(folder),
                              [](const auto& entry) { return entry.path().filename().native().starts_with("busy"); }),
        1);
}

TEST(Directories, LieInTheXdgFoldersUnderTheBundleIdentifier) {
    setenv("XDG_DATA_HOME", (testDirectory() + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (testDirectory() + "/cache").c_str(), 1);
    // Without a root of its own, Directories takes its paths from the XDG variables, which
    // therefore have to be set first.
    Directories::setRoot(std::nullopt);
    EXPECT_EQ(Directories::path(Directory::documents), testDirectory() + "/data/example.wallet/Documents");
    EXPECT_EQ(Directories::path(Directory::caches), testDirectory() + "/cache/example.wallet/Caches");
}

TEST(Application, PassesThroughInactive) {
    const std::array names{Application::willResignActiveNotification, Application::didEnterBackgroundNotification,
                           Application::willEnterForegroundNotification, Application::didBecomeActiveNotification};
    std::vector<std::string_view> heard;
    std::vector<Subscription> tokens;
    for (const auto name : names) {
        // The tokens are kept in a vector because a dropped subscription would hear nothing.
        tokens.push_back(NotificationCenter::defaultCenter().addObserver(
            name, [&heard, name](const auto&) { heard.push_back(name); }));
    }
    // Three calls give four notifications. The first passes through inactive to the background and
    // posts two, the repeated state posts none, and the way back to active posts the other two.
    for (const auto state : {ApplicationState::background, ApplicationState::background, ApplicationState::active}) {
        Application::setState(state);
    }
    EXPECT_THAT(heard, testing::ElementsAreArray(names));
}

// A static member function, so that the recorded function name can be checked with its class in
// front.
struct Writer {
    static void write(int& evaluations) {
        PLATFORM_LOG(true, LogLevel::info, LogFlag::warning, 3, "first {}", ++evaluations);
        // Debug lies beyond the info level, so the message is dropped and its argument is not
        // evaluated: the counter stays at 1.
        PLATFORM_LOG(false, LogLevel::info, LogFlag::debug, 3, "silent {}", ++evaluations);
        // Logged from inside a lambda, to show that the macro works there and keeps its place in
        // the order.
        [&] { PLATFORM_LOG(false, LogLevel::info, LogFlag::info, 3, "second"); }();
    }
};

TEST(LogHub, KeepsTheOrderAndBuildsNoTextForADisabledLevel) {
    const CapturedLog log;
    int evaluations = 0;
    Writer::write(evaluations);
    EXPECT_EQ(evaluations, 1);
    EXPECT_THAT(log.texts(), ElementsAre("first 1", "second"));
    EXPECT_EQ(log.messages().front().function, "Writer::write");
    EXPECT_EQ(log.messages().front().fileName(), "SystemTests");
}

TEST(LogHub, BuildsNoTextThatNoAttachedLoggerTakes) {
    struct Sink : Logger {
        void logMessage(const LogMessage&) override {}
    };
    int evaluations = 0;
    // With no logger attached that takes it, even an error at the widest level must not evaluate
    // its arguments.
    PLATFORM_LOG(false, LogLevel::all, LogFlag::error, 0, "{}", ++evaluations);
    const auto sink = std::make_shared<Sink>();
    LogHub::addLogger(sink, LogLevel::warning);
    // The sink accepts warnings and worse. This info message passes the call's own level but no
    // logger wants it; the warning after it is the single one that is built.
    PLATFORM_LOG(false, LogLevel::all, LogFlag::info, 0, "{}", ++evaluations);
    PLATFORM_LOG(false, LogLevel::all, LogFlag::warning, 0, "{}", ++evaluations);
    LogHub::removeLogger(sink);
    PLATFORM_LOG(true, LogLevel::all, LogFlag::warning, 0, "{}", ++evaluations);
    EXPECT_EQ(evaluations, 1);
}

TEST(LogHub, FiltersPerLoggerAndLetsALoggerLog) {
    struct Echo : Logger {
        void logMessage(const LogMessage& message) override {
            // Logs from within a logger's own callback, which must neither deadlock nor recurse.
            // The echo is an info message and this logger takes errors only, so it does not come
            // back here, while the capturing log records it.
            PLATFORM_LOG(false, LogLevel::all, LogFlag::info, 0, "echo {}", message.text);
        }
    };
    const auto echo = std::make_shared<Echo>();
    const CapturedLog log;
    LogHub::addLogger(echo, LogLevel::error);
    PLATFORM_LOG(false, LogLevel::all, LogFlag::error, 0, "one");
    LogHub::removeLogger(echo);
    // The echo has been removed, so "two" is recorded without an echo after it.
    PLATFORM_LOG(false, LogLevel::all, LogFlag::error, 0, "two");
    EXPECT_THAT(log.texts(), ElementsAre("one", "echo one", "two"));
}

}  // namespace
