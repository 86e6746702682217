#include <thread>

#include <Tests/Support/TestSupport.h>
#include <Tests/ZenopLib/Modules/SecurityCoreModule/FaultyVault.h>
#include <ZenopLib/Modules/SecurityCoreModule/KeychainStore.h>

namespace tests {
namespace {

using namespace zenop;

class KeychainStoreTest : public testing::Test {
protected:
    ~KeychainStoreTest() override { Keychain::setVault(nullptr); }

    static std::string reasonOf(const std::function<void()>& body) {
        const Exception exception = thrownBy(body);
        EXPECT_EQ(exception.name(), "ZNLInternalInconsistencyException");
        return exception.reason();
    }

    std::shared_ptr<FaultyVault> vault = FaultyVault::install();
    KeychainStore store{"wallet"};
};

TEST_F(KeychainStoreTest, StoresTypedValuesAsTheirBytes) {
    store.setBool(true, "flag");
    store.setInteger(7, "integer");
    store.setInteger(-2, "integer");
    store.setDouble(1.5, "double");
    store.setString("Grüezi", "text");

    EXPECT_EQ(store.dataForKey("flag"), Bytes{1});
    EXPECT_EQ(store.dataForKey("integer"), decodeHex("feffffffffffffff"));
    EXPECT_EQ(store.dataForKey("double"), decodeHex("000000000000f83f"));
    EXPECT_TRUE(store.boolForKey("flag"));
    EXPECT_EQ(store.integerForKey("integer"), -2);
    EXPECT_EQ(store.doubleForKey("double"), 1.5);
    EXPECT_EQ(store.stringForKey("text"), "Grüezi");
}

TEST_F(KeychainStoreTest, MissingAndShortItemsReadAsNothingOrZero) {
    store.setData(Bytes(), "empty");
    store.setData(Bytes(7, 0xff), "short");

    for (const char* key : {"missing", "empty", "short"}) {
        EXPECT_FALSE(store.boolForKey(key)) << key;
        EXPECT_EQ(store.integerForKey(key), 0) << key;
        EXPECT_EQ(store.doubleForKey(key), 0) << key;
    }
    EXPECT_EQ(store.dataForKey("missing"), std::nullopt);
    EXPECT_EQ(store.stringForKey("empty"), "");
    EXPECT_EQ(store.stringForKey("short"), std::nullopt);
}

TEST_F(KeychainStoreTest, DeletesOnlyItsOwnItems) {
    KeychainStore other("other");
    other.setString("theirs", "a");
    store.setString("ours", "a");
    store.setString("ours", "b");

    store.setString(std::nullopt, "a");
    store.deleteValueWithKey("missing");
    EXPECT_FALSE(store.hasValueForKey("a"));
    EXPECT_TRUE(store.hasValueForKey("b"));

    store.deleteAllItems();
    EXPECT_FALSE(store.hasValueForKey("b"));
    EXPECT_EQ(other.stringForKey("a"), "theirs");
}

TEST_F(KeychainStoreTest, TellsAnItemsAttributes) {
    store.setBool(true, "default");
    store.setBool(true, "chosen", KeychainAccessibility::whenUnlocked);

    EXPECT_EQ(Value(store.keychainItemAttributesForItemWithKey("default")),
              json(R"({"class": "genericPassword", "service": "wallet", "account": "default",
                       "accessibility": "afterFirstUnlockThisDeviceOnly"})"));
    EXPECT_EQ(store.keychainItemAttributesForItemWithKey("chosen").value()["accessibility"].text(), "whenUnlocked");
    EXPECT_FALSE(store.keychainItemAttributesForItemWithKey("missing"));
}

TEST_F(KeychainStoreTest, ProbesForAPasscodeAndLeavesNothingBehind) {
    for (const bool hasPasscode : {false, true}) {
        vault->hasPasscode = hasPasscode;
        EXPECT_EQ(store.isDevicePasscodeSet(), hasPasscode);
        EXPECT_FALSE(store.hasValueForKey("PASSCODE_TEST"));
    }

    // The keychain locks between writing the probe and reading it back: the read raises, and the probe still goes.
    // Loads: the first clean-up, the write, the read-back and the last clean-up.
    vault->failLoad(3);
    EXPECT_EQ(reasonOf([&] { store.isDevicePasscodeSet(); }),
              "Failed to read data from the Keychain under key: PASSCODE_TEST. OSStatus: -25308.");
    EXPECT_FALSE(store.hasValueForKey("PASSCODE_TEST"));

    // A clean-up that fails raises nothing.
    for (const int failing : {1, 4}) {
        vault->failLoad(failing);
        EXPECT_TRUE(store.isDevicePasscodeSet()) << failing;
    }
    vault->failLoad(0);
    store.deleteValueWithKey("PASSCODE_TEST");
}

TEST_F(KeychainStoreTest, ALockedKeychainThrowsInsteadOfLookingEmpty) {
    vault->loadFailure = KeychainStatus::interactionNotAllowed;

    EXPECT_EQ(reasonOf([&] { store.dataForKey("k"); }),
              "Failed to read data from the Keychain under key: k. OSStatus: -25308.");
    EXPECT_EQ(reasonOf([&] { store.setBool(true, "k"); }),
              "Failed to store item into Keychain under key: k. OSStatus: -25308.");
    EXPECT_EQ(reasonOf([&] { store.deleteValueWithKey("k"); }),
              "Failed to delete item from Keychain under key: k. OSStatus: -25308.");
    EXPECT_EQ(reasonOf([&] { store.keychainItemAttributesForItemWithKey("k"); }),
              "Failed to get Keychain item attributes under key: k. OSStatus: -25308.");
    EXPECT_TRUE(store.hasValueForKey("k"));

    vault->loadFailure = KeychainStatus::notAvailable;
    EXPECT_FALSE(store.hasValueForKey("k"));
}

TEST_F(KeychainStoreTest, AFailedReplacementKeepsTheOldValue) {
    store.setString("old", "k");

    vault->failSave(1);
    EXPECT_EQ(reasonOf([&] { store.setString("new", "k"); }),
              "Failed to store item into Keychain under key: k. OSStatus: -36.");
    vault->failSave(1);
    store.deleteAllItems();
    EXPECT_EQ(store.stringForKey("k"), "old");
}

TEST_F(KeychainStoreTest, ATransactionIsOneWriteOrNone) {
    store.setInteger(1, "old");
    const auto change = [&] {
        store.deleteAllItems();
        store.transaction([&] { store.setInteger(2, "a"); });
        store.setInteger(store.integerForKey("a") + 1, "b");
    };

    vault->saves = 0;
    thrownBy([&] {
        store.transaction([&] {
            change();
            throw Exception("Stop", "half way");
        });
    });
    store.transaction([&] {
        change();
        store.rollBack();
    });
    EXPECT_EQ(vault->saves, 0);

    store.transaction(change);
    EXPECT_EQ(vault->saves, 1);
    EXPECT_EQ(store.integerForKey("b"), 3);
    EXPECT_FALSE(store.hasValueForKey("old"));
}

TEST_F(KeychainStoreTest, ThreadsTakeTurns) {
    const auto count = [&] {
        for (int step = 0; step < 10; ++step) {
            store.transaction([&] { store.setInteger(store.integerForKey("count") + 1, "count"); });
        }
    };
    std::thread other(count);
    count();
    other.join();
    EXPECT_EQ(store.integerForKey("count"), 20);
}

}  // namespace
}  // namespace tests
