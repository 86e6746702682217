/*
 * Runs one set of keychain tests against two vaults, a file in the test's directory and a real
 * keyring daemon on the session bus, and then checks what is particular to each. Changes go
 * through a transaction: begin, set or remove, then commit, after which a plain read shows them.
 * The vault is shared by the whole process, so the fixture that sets one also clears it. Tests
 * restart, lock or stop the daemon by replacing the fixture's keyring, and a helper program plays
 * the other processes.
 */
#include <csignal>
#include <cstdlib>
#include <future>

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Keychain/Keychain.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace platform;
using testing::IsEmpty;

/// A real keyring daemon on the test's session bus, with its files in the test's directory.
class Keyring {
public:
    enum class State { unlocked, locked };

    // Starts the daemon through a shell, with the password on its standard input. The exec makes
    // the daemon take over the shell's process, so daemon_ is the one to kill later. $1 is
    // unquoted on purpose of its empty case: for a locked keyring it vanishes and is not passed as
    // an empty argument. The directory is the same for each keyring of a test, so a second daemon
    // finds the files of the first.
    explicit Keyring(State state) {
        const Path home = Path(testDirectory()) / "desktop";
        valueOf(createDirectory(home));
        valueOf(writeFileAtomically(home / "password", asBytes("open sesame")));
        const std::string script = R"(export HOME="$0" XDG_DATA_HOME="$0" XDG_RUNTIME_DIR="$0"
            exec gnome-keyring-daemon --foreground --components=secrets $1 <"$0/password" >/dev/null 2>&1)";
        const char* words[] = {"sh",   "-c", script.c_str(), home.c_str(), state == State::unlocked ? "--unlock" : "",
                               nullptr};
        EXPECT_EQ(posix_spawnp(&daemon_, "sh", nullptr, nullptr, const_cast<char**>(words), environ), 0);
        EXPECT_TRUE(eventually(isOnTheBus));
    }

    ~Keyring() {
        // The daemon gets no chance to tidy up, so whatever survives was already on disk. Waiting
        // until the bus has dropped the name keeps the next daemon from being mistaken for this
        // one.
        kill(daemon_, SIGKILL);
        waitpid(daemon_, nullptr, 0);
        EXPECT_TRUE(eventually([] { return !isOnTheBus(); }));
    }

private:
    static bool isOnTheBus() {
        return runCommand({"dbus-send", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                           "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"})
            .output.contains("true");
    }

    pid_t daemon_ = 0;
};

void store(const Keychain& keychain, const KeychainItems& items) {
    auto transaction = valueOf(keychain.begin());
    for (const auto& [account, item] : items) {
        valueOf(transaction.set(account, item));
    }
    valueOf(transaction.commit());
}

std::vector<Path> vaultFiles() {
    std::vector<Path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Directories::path(Directory::library))) {
        // Lock files hold no items, so they are left out and the tests can count the files that
        // do.
        if (entry.is_regular_file() && entry.path().extension() != ".lock") files.push_back(entry.path());
    }
    return files;
}

template <class T>
KeychainStatus statusOf(const Result<T>& result) {
    EXPECT_EQ(errorOf(result).domain(), keychainErrorDomain);
    return static_cast<KeychainStatus>(errorOf(result).code());
}

// Data with a zero byte, 255 and a newline must be kept as bytes, and empty data is still an item.
// The last name has a letter outside ASCII, a quote, a slash and a newline, which would break
// careless quoting or use as a file name.
const KeychainItems someItems{{"key", {{0, 255, '\n', 7}}},
                              {"empty", {}},
                              {"Grüezi \"/\n", {toBytes("text"), KeychainAccessibility::whenUnlocked}}};

class KeychainTest : public testing::Test {
protected:
    // This body runs before the keyring member is destroyed, so the secret service is out of use
    // by the time its daemon is killed.
    ~KeychainTest() override { Keychain::setVault(nullptr); }

    void useSecretService() {
        // Without the variable the session bus may be the user's own, with a real keyring on it.
        // The skip leaves this function, and since SetUp ends with it, the test's body does not
        // run.
        if (!std::getenv("ZENOP_PRIVATE_SESSION_BUS")) GTEST_SKIP() << "Needs the session bus that CTest starts.";
        Keychain::setVault(std::make_shared<SecretServiceVault>());
        keyring.emplace(Keyring::State::unlocked);
    }

    std::optional<Keyring> keyring;
};

class EitherVault : public KeychainTest, public testing::WithParamInterface<std::string> {
    void SetUp() override {
        if (GetParam() != "file") useSecretService();
    }
};

INSTANTIATE_TEST_SUITE_P(Keychain, EitherVault, testing::Values("file", "secretService"),
                         [](const auto& info) { return info.param; });

TEST_P(EitherVault, KeepsTheItemsOfEachServiceApart) {
    const Keychain wallet("wallet");
    // Taken as a path, this name would leave the vault's directory and could meet the other
    // service's items.
    const Keychain other("../wallet");
    EXPECT_THAT(valueOf(wallet.items()), IsEmpty());

    store(wallet, someItems);
    store(other, {{"key", {toBytes("other")}}});
    EXPECT_EQ(valueOf(Keychain("wallet").items()), someItems);

    valueOf(wallet.removeAll());
    EXPECT_THAT(valueOf(wallet.items()), IsEmpty());
    EXPECT_EQ(valueOf(other.items()).at("key").data, toBytes("other"));
}

TEST_P(EitherVault, ShowsChangesOnlyOnceTheyAreCommitted) {
    const Keychain keychain("wallet");
    store(keychain, someItems);
    {
        // Goes out of scope without a commit, so its removal must be lost.
        auto abandoned = valueOf(keychain.begin());
        abandoned.remove("key");
    }

    auto transaction = valueOf(keychain.begin());
    transaction.remove("empty");
    // The transaction stays usable after this: it shows the stored items again and takes new
    // changes.
    transaction.rollBack();
    EXPECT_EQ(transaction.items(), someItems);

    transaction.remove("empty");
    valueOf(transaction.set("key", {toBytes("new")}));
    EXPECT_EQ(valueOf(keychain.items()), someItems);

    valueOf(transaction.commit());
    const auto items = valueOf(keychain.items());
    EXPECT_EQ(items.at("key").data, toBytes("new"));
    EXPECT_FALSE(items.contains("empty"));
}

// Three processes add 15 bytes each, one per transaction, so 45 must be there at the end. If two
// of them read the same state before writing, one byte would be lost and the sum would be smaller.
TEST_P(EitherVault, ProcessesDoNotLoseEachOthersWrites) {
    const std::vector<std::string> command{KEYCHAIN_COUNTER, testDirectory(), GetParam(), "15"};
    std::vector<std::future<CommandOutcome>> processes;
    for (int process = 0; process < 3; ++process) {
        processes.push_back(std::async(std::launch::async, [&] { return runCommand(command); }));
    }
    for (auto& process : processes) {
        EXPECT_EQ(process.get().exitStatus, 0);
    }
    EXPECT_EQ(valueOf(Keychain("wallet").items())["tally"].data.size(), 45U);
}

TEST_P(EitherVault, RefusesWhatItCannotKeep) {
    auto transaction = valueOf(Keychain("wallet").begin());
    // The byte 0xff does not occur in UTF-8, so this name is not text. Below, the file vault must
    // refuse an item bound to a passcode, while the secret service takes it.
    EXPECT_EQ(statusOf(transaction.set("\xff", {})), KeychainStatus::invalidParameter);
    EXPECT_EQ(transaction.set("key", {{}, KeychainAccessibility::whenPasscodeSetThisDeviceOnly}).has_value(),
              GetParam() != "file");
}

TEST(FileVault, OnlyTheOwnerCanReadItsFile) {
    store(Keychain("wallet"), someItems);

    using enum std::filesystem::perms;
    const Path file = vaultFiles().at(0);
    EXPECT_EQ(std::filesystem::status(file).permissions(), owner_read | owner_write);
    EXPECT_EQ(std::filesystem::status(file.parent_path()).permissions(), owner_all);
}

TEST(FileVault, ADamagedFileIsNeitherEmptyNorOverwrittenUntilAllIsRemoved) {
    const Keychain keychain("wallet");
    store(keychain, someItems);
    const Path file = vaultFiles().at(0);

    // An empty file, broken JSON, a wrong type, missing fields and unreadable data. None may pass
    // for an empty keychain, and begin() must fail as well, or a commit could replace items that
    // might still be rescued.
    for (const std::string_view damaged :
         {"", R"({"items":{"a":)", R"({"items":[]})", R"({"items":{"a":{"accessibility":"whenUnlocked"}}})",
          R"({"items":{"a":{"accessibility":"whenUnlocked","data":"?"}}})", R"({"items":{"a":{"data":""}}})"}) {
        valueOf(writeFileAtomically(file, asBytes(damaged)));
        EXPECT_EQ(statusOf(keychain.items()), KeychainStatus::damaged) << damaged;
        EXPECT_EQ(statusOf(keychain.begin()), KeychainStatus::damaged) << damaged;
    }

    valueOf(keychain.removeAll());
    EXPECT_THAT(valueOf(keychain.items()), IsEmpty());
}

TEST(FileVault, AFileThatCannotBeReadIsAnError) {
    const Keychain keychain("wallet");
    store(keychain, someItems);
    const Path file = vaultFiles().at(0);
    // A directory in the file's place cannot be read as a file by any user, whereas taking away
    // permissions would not stop root.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);

    EXPECT_EQ(statusOf(keychain.items()), KeychainStatus::inputOutputFailed);
}

TEST(FileVault, AWriterKilledHalfWayLeavesTheOldItemsAndNoLastingCopy) {
    const Keychain keychain("wallet");
    const KeychainItems items{{"key", {Bytes(4000, 'k')}}};
    store(keychain, items);

    // The limit on a file's size kills the process in the middle of its write.
    const auto killed = runCommand(
        {"sh", "-c", R"(ulimit -c 0; ulimit -f 2; exec "$0" "$1" file 1)", KEYCHAIN_COUNTER, testDirectory()});
    // The shell reports a death by signal as 128 plus its number. This proves that the limit
    // struck during the write, as the 4000 bytes of data are more than it allows.
    EXPECT_EQ(killed.exitStatus, 128 + SIGXFSZ);
    EXPECT_EQ(valueOf(keychain.items()), items);

    valueOf(keychain.removeAll());
    // One file is left after the removal, so the partial copy of the killed writer has gone.
    EXPECT_EQ(vaultFiles().size(), 1U);
}

class SecretService : public KeychainTest {
    void SetUp() override { useSecretService(); }
};

TEST_F(SecretService, ItemsOutliveTheDaemonAndBelongToOneApp) {
    const Keychain keychain("wallet");
    store(keychain, someItems);

    // emplace first destroys the old keyring, which kills its daemon, and then starts a new one on
    // the same files.
    keyring.emplace(Keyring::State::unlocked);
    EXPECT_EQ(valueOf(keychain.items()), someItems);
    EXPECT_THAT(vaultFiles(), IsEmpty());

    // The service name is unchanged, so it must be the identifier of the app that keeps the items
    // apart.
    Application::setBundle({.identifier = "example.other"});
    EXPECT_THAT(valueOf(keychain.items()), IsEmpty());
}

TEST_F(SecretService, ALockedKeyringIsNotAnEmptyOne) {
    const Keychain keychain("wallet");
    store(keychain, someItems);

    keyring.emplace(Keyring::State::locked);
    EXPECT_EQ(statusOf(keychain.items()), KeychainStatus::interactionNotAllowed);
    EXPECT_EQ(statusOf(keychain.removeAll()), KeychainStatus::interactionNotAllowed);
    // Even a service without items gives the error, because a locked keyring cannot tell that
    // there are none.
    EXPECT_EQ(statusOf(Keychain("unused").items()), KeychainStatus::interactionNotAllowed);

    keyring.emplace(Keyring::State::unlocked);
    EXPECT_EQ(valueOf(keychain.items()), someItems);
}

TEST_F(SecretService, WithoutADaemonNothingFallsBackToAFile) {
    keyring.reset();

    EXPECT_EQ(statusOf(Keychain("wallet").items()), KeychainStatus::notAvailable);
    EXPECT_EQ(statusOf(Keychain("wallet").removeAll()), KeychainStatus::notAvailable);
    EXPECT_THAT(vaultFiles(), IsEmpty());
}

}  // namespace
}  // namespace tests
