#include <gmock/gmock.h>

#include <Beaconry/Beaconry.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace beaconry;
using platform::BluetoothUuid;
using platform::Bytes;

TEST(BeaconInfoTest, HasTheDefaults) {
    const BLEBeaconInfo info("F0E1D2C3-B4A5-4697-8877-665544332211");
    EXPECT_EQ(info.thresholdDbm, -60.0);
    EXPECT_EQ(info.deltaThresholdDb, -20.0);
    EXPECT_EQ(info.supportedPaymentMethod, 2U);
    EXPECT_THAT(info.debugDescription(),
                testing::MatchesRegex("BLEBeaconInfo@0x[0-9a-f]+\\[uuid=F0E1D2C3-B4A5-4697-8877-665544332211, "
                                      "threshold=-60.0, deltaThreshold=-20.0, paymentMethod=2\\]"));
}

TEST(BeaconEntryTest, NumbersEntriesInOrder) {
    const BLEBeaconInfo info("F0E1D2C3-B4A5-4697-8877-665544332211", -55.0, -10.0, 4);
    BLEBeaconEntry first(info, nullptr);
    const BLEBeaconEntry second(info, nullptr);
    // The handles count for the whole process, so earlier tests may have taken some.
    EXPECT_GE(first.handle(), 0);
    EXPECT_EQ(second.handle(), first.handle() + 1);
    EXPECT_EQ(first.serviceUUID(), info.uuid);
    EXPECT_EQ(first.supportedPaymentMethod(), 4U);
    EXPECT_EQ(first.classifier()->threshold(), -55.0F);
    EXPECT_EQ(first.signalBin().historySize(), 32U);
    EXPECT_EQ(first.debugInfoState()["identifier"], platform::Value("nil"));
}

TEST(BeaconEntryTest, ReadsTheManufacturerData) {
    BLEBeaconEntry entry(BLEBeaconInfo("F0E1D2C3-B4A5-4697-8877-665544332211"), nullptr);
    struct Case {
        std::optional<Bytes> data;
        std::uint64_t version;
        std::uint32_t major;
        std::uint32_t minor;
        bool longCodes;
    };
    const std::vector<Case> cases = {
        {Bytes{0xFA, 0xFA, 0x01, 0x12, 0x34, 0xAB, 0xCD, 0x01}, 2, 0x1234, 0xABCD, true},
        {Bytes{0xFA, 0xFA, 0x01, 0x12, 0x34, 0xAB, 0xCD, 0xFE, 0x99}, 2, 0x1234, 0xABCD, false},
        {std::nullopt, 1, 0x1234, 0xABCD, false},
        {Bytes{0xFA, 0xFA, 0x01, 0x00, 0x01, 0x00, 0x02}, 0, 0x1234, 0xABCD, false},
        {Bytes{0xFA, 0xFB, 0x01, 0x00, 0x01, 0x00, 0x02, 0x01}, 0, 0x1234, 0xABCD, false},
    };
    for (const Case& test : cases) {
        entry.updateFromManufacturerData(test.data);
        EXPECT_EQ(entry.beaconVersion(), test.version);
        EXPECT_EQ(entry.major(), test.major);
        EXPECT_EQ(entry.minor(), test.minor);
        EXPECT_EQ(entry.supportsLongTransactionID(), test.longCodes);
    }
    // Data of any length and content is read without harm.
    for (std::size_t length = 0; length < 40; ++length) {
        Bytes data(length, 0xFA);
        if (length > 2) data[2] = 0x01;
        entry.updateFromManufacturerData(data);
        EXPECT_EQ(entry.beaconVersion(), length >= 8 ? 2U : 0U) << length;
    }
    entry.updateFromManufacturerData(Bytes{0xFA, 0xFA, 0x01, 0x00, 0x07, 0x00, 0x2A, 0x00});
    EXPECT_EQ(entry.description(),
              "[Beacon UUID:00000000-0000-0000-0000-000000000000, major: 0007, minor: 002A, version:2]");
    EXPECT_EQ(entry.beaconVersionString(), "2");
}

TEST(UuidConverterTest, FlipsTheFirstBit) {
    const auto connectable = BluetoothUuid::parse("F0E1D2C3-B4A5-4697-8877-665544332211");
    const auto twin = BLEUUIDConverter::deriveNonConnectableFromConnectableServiceUuid(connectable);
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->toString(), "F1E1D2C3-B4A5-4697-8877-665544332211");
    EXPECT_EQ(BLEUUIDConverter::deriveConnectableFromNonConnectableServiceUuid(twin), connectable);
    EXPECT_EQ(BLEUUIDConverter::deriveConnectableFromNonConnectableServiceUuid(connectable), connectable);
    EXPECT_EQ(BLEUUIDConverter::deriveNonConnectableFromConnectableServiceUuid(twin), twin);
    EXPECT_EQ(BLEUUIDConverter::deriveNonConnectableFromConnectableServiceUuid(std::nullopt), std::nullopt);
}

TEST(BeaconryErrorTest, CarriesTheCodesMessage) {
    const auto error = BeaconryManager::errorWithCode(9, platform::Error::described("BluetoothErrorDomain", 6, "late"),
                                                      "Pairing timeout expired");
    EXPECT_EQ(error.domain(), "BeaconryErrorDomain");
    EXPECT_EQ(error.localizedDescription(), "The pairing took too much time to complete.");
    EXPECT_EQ(error.localizedFailureReason(), "Pairing timeout expired");
    EXPECT_EQ(error.cause()->code(), 6);
    EXPECT_EQ(BeaconryManager::stringFromError(15), BeaconryManager::stringFromError(10));
    EXPECT_EQ(BeaconryManager::stringFromError(7), "Unknown error");
    EXPECT_EQ(BeaconryManager::stringForEvent(0), "AppInForeground");
    EXPECT_EQ(BeaconryManager::stringForEvent(31), "AppInForeground");
    EXPECT_EQ(BeaconryManager::stringForEvent(30), "APICommunication");
}

}  // namespace
}  // namespace tests
