/*
 * Checks which messages pass the log levels, what is kept in memory and what reaches the console.
 * Two global levels are at work: ZNL_LOG and ZNL_LOG_ASYNC go by the one set through
 * setLogLevel(), while ZNL_APP_LOG and the ZNLLogError family go by the dynamic level of LogHub.
 * The fixture puts both back after a test, so a test may change them freely.
 */
#include <thread>

#include <gmock/gmock.h>

#include <Platform/Core/Queues/Clock.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Logging/ZNLConsoleLogFormatter.h>
#include <ZenopLib/Commons/Logging/ZNLLogging.h>

namespace zenop {
namespace {

using namespace tests;
using testing::ElementsAre;

class Logging : public testing::Test {
protected:
    // The log macros write without naming a logging object, so entries left by an earlier test
    // would otherwise be read here.
    Logging() { logging.clearInMemoryLogs(); }
    ~Logging() override {
        logging.setLogLevel(ZNL_LOG_LEVEL_INFO);
        LogHub::setDynamicLevel(LogLevel::all);
    }

    ZNLLogging logging;
    CapturedLog log;
};

TEST_F(Logging, AnUnknownLevelIsOff) {
    EXPECT_EQ(logging.logLevel(), 7U);
    // Accepted levels fill the low bits without a gap, each adding one bit. A gap, as in 5, or a
    // bit too many, as in 63, switches logging off.
    for (const std::uint64_t level : {1, 3, 7, 15, 31}) {
        logging.setLogLevel(level);
        EXPECT_EQ(logging.logLevel(), level);
    }
    // The last value has 7 in its low 32 bits, so cutting it to 32 bits before the check would let
    // it pass as valid.
    for (const std::uint64_t level : {0ULL, 2ULL, 5ULL, 63ULL, 0x1'0000'0007ULL}) {
        // Going back to 31 each round shows that the off state comes from the next call and not
        // from the round before.
        logging.setLogLevel(31);
        logging.setLogLevel(level);
        EXPECT_EQ(znlLogLevel, LogLevel::off) << level;
    }
}

TEST_F(Logging, TheLibrarysLevelGovernsOnlyItsOwnForm) {
    // Both increments sit in messages that are filtered out, one by each level, so a count of 0
    // proves that the arguments of a dropped message are not evaluated.
    int evaluated = 0;
    logging.setLogLevel(ZNL_LOG_LEVEL_WARNING);
    ZNL_LOG(info, payment, "{}", ++evaluated);
    ZNL_LOG(warning, payment, "library {}", 1);
    ZNL_APP_LOG(verbose, "module");
    ZNLLogVerbose("host");

    LogHub::setDynamicLevel(LogLevel::off);
    ZNL_LOG_ASYNC(error, app, "library {}", 2);
    ZNL_APP_LOG(error, "{}", ++evaluated);
    ZNLLogError("silenced");
    LogHub::flush();

    EXPECT_EQ(evaluated, 0);
    ASSERT_THAT(log.texts(), ElementsAre("library 1", "module", "host", "library 2"));
    const auto messages = log.messages();
    EXPECT_EQ(std::pair(messages[0].context, messages[0].level), std::pair(2, LogLevel::warning));
    // Messages not in the library's own form carry context 0 and the hub's level, which was still
    // "all" when they were sent.
    EXPECT_EQ(std::pair(messages[1].context, messages[1].level), std::pair(0, LogLevel::all));
    EXPECT_EQ(std::pair(messages[2].context, messages[2].level), std::pair(0, LogLevel::all));
}

TEST_F(Logging, TheHostsMessagesAreInMemoryOnReturn) {
    const ManualClock clock;
    // The expected title holds the number of the next line, so nothing may come between the two.
    const int line = __LINE__ + 1;
    ZNLLogError("100% {}");
    ZNLLogWarn("");
    ZNLLogInfo("");
    ZNLLogDebug("");
    ZNLLogVerbose("");

    // There is no flush before this read, so the calls above must have stored their entries
    // themselves. The newest comes first, which puts the error, logged first, at the back.
    const auto logs = logging.inMemoryLogs();
    std::string levels;
    for (const Dictionary& entry : logs) {
        levels += entry["logLevel"].description() + " ";
    }
    ASSERT_EQ(levels, "VERBOSE DEBUG INFO WARN ERROR ");
    EXPECT_EQ(logs.back(), (Dictionary{{"logLevel", "ERROR"},
                                       {"title", fmt::format("LoggingTests.cpp:{}", line)},
                                       {"timestamp", "2026-01-15T12:00:00Z"},
                                       {"message", "100% {}"}}));
}

TEST_F(Logging, MemoryKeepsTheNewest500WhileItIsRead) {
    // One more than the limit is written, so number 1 drops out and 501 down to 2 remain. The
    // reads below overlap with the writing, and none may see more than 500 entries.
    std::thread writer([] {
        for (int number = 1; number <= 501; ++number) {
            ZNL_LOG(info, generic, "{}", number);
        }
    });
    for (int read = 0; read < 20; ++read) {
        EXPECT_LE(logging.inMemoryLogs().size(), 500U);
    }
    writer.join();

    const auto logs = logging.inMemoryLogs();
    ASSERT_EQ(logs.size(), 500U);
    EXPECT_EQ(logs.front()["message"], "501");
    EXPECT_EQ(logs.back()["message"], "2");

    logging.clearInMemoryLogs();
    EXPECT_TRUE(logging.inMemoryLogs().empty());
}

TEST_F(Logging, TheConsoleIsOnlyWrittenWhileItIsOn) {
    testing::internal::CaptureStderr();
    ZNL_LOG(info, payment, "before");
    logging.addConsoleLogger();
    // Adding the console twice must not print twice, and one removal must silence it: the pattern
    // has room for a single line.
    logging.addConsoleLogger();
    ZNL_LOG(info, payment, "during");
    logging.removeConsoleLogger();
    ZNL_LOG(info, payment, "after");
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::MatchesRegex("\\[Payment INFO\\] [^\n]+: during\n"));
}

TEST(ConsoleLogFormatter, NamesContextsAndFlags) {
    std::string names;
    // Contexts 0 to 8 have names, and 9 falls back to App.
    for (int context = 0; context <= 9; ++context) {
        names += fmt::format("{} ", ZNLConsoleLogFormatter::formattedContext(context));
    }
    EXPECT_EQ(names, "App BackendComm Payment OrderProcess SmartBeacon SecCore Loyalty Operation Generic App ");
    // Flag 32 has no name, so the brackets keep the context and the space but show no level.
    EXPECT_EQ(ZNLConsoleLogFormatter().formatLogMessage({.text = "T", .flag = LogFlag{32}, .function = "F"}),
              "[App ] F: T");
}

}  // namespace
}  // namespace zenop
