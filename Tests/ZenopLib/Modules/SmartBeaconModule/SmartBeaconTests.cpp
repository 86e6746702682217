/*
 * Runs beacon check-ins from end to end against a simulated beacon, a scripted backend and a clock
 * that the tests move by hand. A typical test adds a beacon, scripts the merchant lookup, calls
 * approach and checkIn, and compares the delegate's event list, where order and number both count.
 * The lookup's outcome picks the path: an answer, or none yet, leads online and a short code,
 * while a server failure leads offline and a long code carrying a signed authorisation. The last
 * tests check the configuration transformer and the error table without a beacon.
 */
#include <PaymentAuthorization.pb.h>
#include <gmock/gmock.h>

#include <Beaconry/Records/BeaconryError.h>
#include <Platform/Core/Logging/LogHub.h>
#include <Platform/Core/Text/Unicode.h>
#include <Tests/ZenopLib/Modules/SmartBeaconModule/BeaconCheckout.h>
#include <ZenopLib/Commons/Crypto/ZNLByteComputingHelper.h>
#include <ZenopLib/Commons/Logging/ZNLLogging.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconError.h>

namespace tests {
namespace {

using namespace platform;
using namespace zenop;
using testing::ElementsAre;

const std::string merchantName = "Corner Bakery";

/// The payment that an offline confirmation authorises.
ZNLPaymentInfo offlinePayment() {
    ZNLPaymentInfo payment(ZNLPaymentSource::beaconPairing);
    // The digits make the two 64-bit halves easy to tell apart: the first 16 become
    // 0x7777777700004000 and the last 16 become 0x8000000000000007, which is how the authorisation
    // carries them.
    payment.orderUuid = *Uuid::parse("77777777-0000-4000-8000-000000000007");
    return payment;
}

TEST_F(BeaconCheckoutTest, AnOnlineCheckInLooksTheMerchantUpAndWritesTheShortCode) {
    // Four different bytes show any swap: 0x0102 must appear in the lookup as 258 and 0x0304 as
    // 772, whereas reversed bytes would give 513 and 1027.
    const auto beacon = addBeacon({.major = 0x0102, .minor = 0x0304});
    const Exchange lookup = backend.expect(merchantRoute, Answer::json(merchantJson()));
    // The service reports success first and then waits for its host to confirm. The short code
    // checked below follows from this call inside the success callback.
    delegate->onSuccess = [](ZNLSmartBeaconService& service, const ZNLBeaconEntry&, bool) {
        service.confirmOnlinePairing();
    };
    approach();
    EXPECT_GE(delegate->detections, 1);
    checkIn();

    EXPECT_THAT(delegate->events, ElementsAre("asked", "started", "merchant Corner Bakery", "succeeded online"));
    EXPECT_EQ(lookup.request().query(), "major=258&minor=772&profileUuid=" + toLower(beaconServiceText));
    EXPECT_EQ(beacon->received().shortCodes, std::vector<Bytes>{Bytes(20, 0)});
    EXPECT_TRUE(beacon->received().longCodes.empty());
    ASSERT_TRUE(delegate->paired);
    EXPECT_EQ(delegate->paired->major(), 0x0102U);
    // The entry handed to the delegate must carry the proof of this very exchange: the first
    // challenge the beacon received, and the response the beacon computes for it.
    EXPECT_EQ(delegate->paired->challenge(), beacon->received().challenges.at(0));
    EXPECT_EQ(delegate->paired->response(), simulators::SimulatedBeacon::responseTo(*delegate->paired->challenge()));
    // The decision for online belongs to one check-in, so it must be gone once that check-in is
    // complete.
    EXPECT_EQ(service->internetConnectionType(), InternetConnectionType::undefined);
}

TEST_F(BeaconCheckoutTest, AFailedLookupGoesOfflineAndTheBeaconGetsTheAuthorisation) {
    const auto beacon = addBeacon();
    // A plain server failure is no verdict on the merchant, so the pairing goes on offline. A
    // business error from the same route ends it instead, as a later test shows.
    backend.expect(merchantRoute, Answer::status(500));
    // Signature and HMAC differ in both length and fill byte, so the checks below notice if the
    // two are exchanged on their way into the message.
    const Bytes signature(256, 0x5A);
    const Bytes hmac(32, 0xA5);
    const Date signedAt = dateSince1970(1'768'500'000);
    delegate->onSuccess = [&](ZNLSmartBeaconService& service, const ZNLBeaconEntry& entry, bool) {
        service.confirmOfflinePayment(signature, "ab12", offlinePayment(), entry, hmac, signedAt, std::nullopt);
    };
    approach();
    checkIn();
    advance(std::chrono::seconds(2));

    EXPECT_THAT(delegate->events, ElementsAre("asked", "started", "no merchant", "succeeded offline", "offline sent"));
    const auto codes = beacon->received().longCodes;
    ASSERT_EQ(codes.size(), 1U);
    // The long code is a serialised protobuf message, so it is parsed back and compared field by
    // field instead of byte by byte.
    offline::PaymentAuthorization authorization;
    ASSERT_TRUE(authorization.ParseFromString(std::string(asText(codes[0]))));
    EXPECT_EQ(authorization.amount(), 500.0);
    // The missing account, passed as nullopt above, reads back as an empty string, because a
    // protobuf string field that was not set returns its default.
    EXPECT_EQ(authorization.financial_account_id(), "");
    EXPECT_EQ(authorization.certificate_fingerprint(), "ab12");
    EXPECT_EQ(authorization.payment_signature(), std::string(asText(signature)));
    EXPECT_EQ(authorization.handshake_hmac(), std::string(asText(hmac)));
    EXPECT_EQ(authorization.order_uuid_high(), 0x7777777700004000ULL);
    EXPECT_EQ(authorization.order_uuid_low(), 0x8000000000000007ULL);
}

TEST_F(BeaconCheckoutTest, AnAuthorisationThatCannotBeBuiltFailsThePairingOnceAndWritesNothing) {
    const auto beacon = addBeacon();
    backend.expect(merchantRoute, Answer::status(500));
    delegate->onSuccess = [&](ZNLSmartBeaconService& service, const ZNLBeaconEntry& entry, bool) {
        // The last argument holds the bytes 0xFF and 0xFE, which occur in no valid UTF-8 text.
        // That is what keeps this authorisation from being built; the other arguments have the
        // same form as in the test before.
        service.confirmOfflinePayment(Bytes(256, 1), "ab12", offlinePayment(), entry, Bytes(32, 2), Clock::now(),
                                      std::string("\xff\xfe"));
    };
    approach();
    checkIn();
    advance(std::chrono::seconds(5));

    // A failure can still follow "succeeded offline", so a host must not treat that event as the
    // end. The five seconds before this check give a repeated failure time to show up.
    EXPECT_THAT(delegate->events, ElementsAre("asked", "started", "no merchant", "succeeded offline", "failed 1000"));
    EXPECT_TRUE(beacon->received().shortCodes.empty());
    EXPECT_TRUE(beacon->received().longCodes.empty());
}

TEST_F(BeaconCheckoutTest, ThePairingLinesNameTheBeaconAsTheBeaconLibrarySeesIt) {
    // The peripheral's identifier differs from the service UUID, because each expected line names
    // both and a mix-up would otherwise go unnoticed.
    const Uuid peripheral = *Uuid::parse("0f0e0d0c-0b0a-4908-8706-050403020100");
    addBeacon({.identifier = peripheral, .major = 0x0102, .minor = 0x0304});
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    ZNLLogging logging;
    logging.setLogLevel(ZNL_LOG_LEVEL_VERBOSE);
    CapturedLog log;
    approach();
    checkIn();
    logging.setLogLevel(ZNL_LOG_LEVEL_INFO);

    // The log prints major and minor as four hexadecimal digits, so 0x0102 reads 0102 here
    // although the lookup's query sends the same value as 258.
    const std::string beacon =
        "[Beacon UUID:0f0e0d0c-0b0a-4908-8706-050403020100, major: 0102, minor: 0304, version:2]";
    std::vector<std::string> lines;
    for (const LogMessage& message : log.messages()) {
        // Filtering by context and text drops unrelated messages logged in between, so that the
        // exact match below depends on the pairing lines alone.
        if (message.context == 4 && message.text.find("pairing with beacon") != std::string::npos)
            lines.push_back(message.text);
    }
    EXPECT_THAT(lines,
                ElementsAre("Should start pairing with beacon service UUID: " + beaconServiceText + ", " + beacon,
                            "Did start pairing with beacon service UUID: " + beaconServiceText + ", " + beacon,
                            "Authenticate pairing with beacon service UUID: " + beaconServiceText + ", " + beacon));
}

TEST_F(BeaconCheckoutTest, EachFailureIsReportedOnceWithItsCode) {
    addBeacon();
    // A refusal is the beacon library's 14; the pairing's own end after the stop must not come as a second failure.
    delegate->agrees = false;
    approach();
    checkIn();
    advance(std::chrono::seconds(5));
    EXPECT_THAT(delegate->events, ElementsAre("asked", "failed 1000"));
    // The beacon library's error stays reachable as the cause. Its code 14 has no counterpart of
    // its own in the conversion table and therefore surfaces as 1000.
    const auto parent = delegate->failure->cause();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->domain(), beaconry::BeaconryErrorDomain);
    EXPECT_EQ(parent->code(), 14);
}

TEST_F(BeaconCheckoutTest, APairingAskedForBeforeInitialiseFailsLaterWithNoBeaconInRange) {
    service->pairWithBeacon();
    // The failure must not arrive from inside the call, so a host is not re-entered while it is
    // still asking for the pairing. It comes once the queued work has run.
    EXPECT_TRUE(delegate->events.empty());
    settle();
    EXPECT_THAT(delegate->events, ElementsAre("failed 1011"));
}

TEST_F(BeaconCheckoutTest, ABusinessErrorOfTheLookupFailsThePairingWithIt) {
    addBeacon();
    backend.expect(merchantRoute, Answer::error(400, "merchant.unknown"));
    approach();
    checkIn();
    advance(std::chrono::seconds(5));
    ASSERT_TRUE(delegate->failure);
    // The backend's own error reaches the delegate with its code 105 and is not turned into the
    // general 1000.
    EXPECT_EQ(delegate->failure->code(), 105);
    // Counting just the failures leaves open which events come before them, yet still catches a
    // second report.
    EXPECT_EQ(std::count_if(delegate->events.begin(), delegate->events.end(),
                            [](const std::string& event) { return event.starts_with("failed"); }),
              1);
}

TEST_F(BeaconCheckoutTest, ALookupThatAnswersAfterItsCheckInEndedIsDropped) {
    addBeacon();
    const Exchange lookup = backend.hold(merchantRoute);
    approach();
    checkIn();
    service->stopPairing();
    // The stop gets time to finish before the answer is released, so the answer meets a check-in
    // that is already over.
    advance(std::chrono::seconds(2));
    lookup.answer(Answer::json(merchantJson()));
    advance(std::chrono::seconds(2));

    // Stopped from outside, the check-in says nothing more, and the next one starts undecided.
    EXPECT_THAT(delegate->events, ElementsAre("asked", "started", "succeeded online"));
    EXPECT_EQ(service->internetConnectionType(), InternetConnectionType::undefined);
    // The late answer must leave no merchant behind, or the next check-in would begin with the
    // data of this one.
    EXPECT_FALSE(service->merchantInfo());
}

TEST_F(BeaconCheckoutTest, ACheckInStoppedFromOutsideLeavesTheNextOneUndecided) {
    addBeacon();
    // The first check-in decides offline and is stopped before the beacon has its authorisation.
    backend.expect(merchantRoute, Answer::status(500));
    approach();
    checkIn();
    // This has to hold before going on: had the check-in not decided for offline, the reset
    // checked below would prove nothing.
    ASSERT_THAT(delegate->events, ElementsAre("asked", "started", "no merchant", "succeeded offline"));
    service->stopPairing();
    advance(std::chrono::seconds(2));
    EXPECT_EQ(service->internetConnectionType(), InternetConnectionType::undefined);
    EXPECT_FALSE(service->merchantInfo());

    // The next one authenticates while its lookup is still on its way, which counts as online.
    delegate->events.clear();
    const Exchange lookup = backend.hold(merchantRoute);
    approach();
    checkIn();
    EXPECT_THAT(delegate->events, ElementsAre("asked", "started", "succeeded online"));
    service->stopPairing();
    lookup.answer(Answer::json(merchantJson()));
    advance(std::chrono::seconds(2));
}

TEST_F(BeaconCheckoutTest, ALookupThatAnswersAfterAnOnlinePairingCompletedOnlyFillsInTheMerchant) {
    const auto beacon = addBeacon();
    const Exchange lookup = backend.hold(merchantRoute);
    service->setPairingTimeout(Seconds(30.0));
    delegate->onSuccess = [](ZNLSmartBeaconService& service, const ZNLBeaconEntry&, bool) {
        service.confirmOnlinePairing();
    };
    approach();
    checkIn();
    advance(std::chrono::seconds(2));
    ASSERT_THAT(delegate->events, ElementsAre("asked", "started", "succeeded online"));
    EXPECT_EQ(beacon->received().shortCodes.size(), 1U);

    // Unlike a check-in stopped from outside, a completed one still accepts its merchant. The
    // answer adds one event and must neither report success again nor set the connection type,
    // which is already reset.
    lookup.answer(Answer::json(merchantJson()));
    settle();
    EXPECT_THAT(delegate->events, ElementsAre("asked", "started", "succeeded online", "merchant Corner Bakery"));
    EXPECT_EQ(service->internetConnectionType(), InternetConnectionType::undefined);
}

TEST_F(BeaconCheckoutTest, AnOfflineOnlyBeaconWithoutLongCodesIsIncompatible) {
    remoteConfiguration->infos = std::vector{beaconService(beaconServiceText, ZNLPaymentMethod::offline)};
    service->remoteConfigurationDidChange(*remoteConfiguration);
    // An offline authorisation travels as a long code. With an offline-only service and a beacon
    // that takes none, no path remains, so the pairing ends with 1003.
    addBeacon({.supportsLongCodes = false});
    approach();
    checkIn();
    advance(std::chrono::seconds(3));
    // No lookup: the script expects none.
    EXPECT_THAT(delegate->events, ElementsAre("asked", "started", "failed 1003"));
}

TEST_F(BeaconCheckoutTest, TheConfigurationReachesTheBeaconLibraryAtInitialiseAndAfter) {
    EXPECT_TRUE(manager->beaconInfos().empty());
    service->initialize();
    ASSERT_TRUE(manager->beaconInfos().contains(beaconServiceText));
    EXPECT_EQ(manager->beaconInfos().at(beaconServiceText).supportedPaymentMethod, 2U);

    // No list and an empty list mean different things: nullopt leaves the beacons the library
    // already knows, while an empty vector removes them all.
    remoteConfiguration->infos = std::nullopt;
    service->remoteConfigurationDidChange(*remoteConfiguration);
    EXPECT_TRUE(manager->beaconInfos().contains(beaconServiceText));
    remoteConfiguration->infos = std::vector<ZNLSmartbeaconInfo>{};
    service->remoteConfigurationDidChange(*remoteConfiguration);
    EXPECT_TRUE(manager->beaconInfos().empty());
    service->initialize();
    EXPECT_TRUE(service->isInitialized());
}

TEST(SmartbeaconInfoTransformerTest, KeysByUpperCaseUuidAndMapsThePaymentMethod) {
    const ZNLSmartbeaconInfoToBLEBeaconInfoListTransformer transformer{ZNLSmartbeaconInfoToBLEBeaconInfoTransformer()};
    EXPECT_FALSE(transformer.transformedValue(std::nullopt));
    const std::string lower = "a0e1d2c3-b4a5-4697-8877-665544332211";
    // The first two entries are the same UUID in different case. They share one upper-case key and
    // the later one wins, so three inputs give two entries and the first beacon ends up as
    // offline, 0.
    const auto infos = transformer.transformedValue(std::vector{
        beaconService(lower, ZNLPaymentMethod::online), beaconService(toUpper(lower), ZNLPaymentMethod::offline),
        beaconService(beaconServiceText, ZNLPaymentMethod::none)});
    ASSERT_TRUE(infos);
    ASSERT_EQ(infos->size(), 2U);
    const auto& later = infos->at(toUpper(lower));
    EXPECT_EQ(later.supportedPaymentMethod, 0U);
    EXPECT_EQ(later.thresholdDbm, -60.0);
    EXPECT_EQ(later.deltaThresholdDb, -20.0);
    EXPECT_EQ(infos->at(beaconServiceText).supportedPaymentMethod, 2U);
    const ZNLSmartbeaconInfoToBLEBeaconInfoTransformer item;
    EXPECT_EQ(item.blePaymentMethod(beaconService(lower, ZNLPaymentMethod::online)), 1U);
    // Both "all" and "none" map to 2, so the payment method cannot be recovered from the number.
    EXPECT_EQ(item.blePaymentMethod(beaconService(lower, ZNLPaymentMethod::all)), 2U);
}

TEST(SmartBeaconErrorTest, ConvertsTheBeaconLibrarysCodesByItsTable) {
    // The table cannot be replaced by an offset: codes 0 to 6 are shifted by 1004, but 9 shares
    // 1008 with 4, and 10 becomes 1013. The unlisted 42 falls back to 1000, as do 7, 8, 13 and 14.
    const std::vector<std::pair<std::int64_t, int>> table{
        {0, 1004}, {1, 1005}, {2, 1006},  {3, 1007},  {4, 1008},  {5, 1009},  {6, 1010},  {7, 1000},
        {8, 1000}, {9, 1008}, {10, 1013}, {11, 1011}, {12, 1012}, {13, 1000}, {14, 1000}, {42, 1000}};
    for (const auto& [code, expected] : table) {
        const Error parent = beaconry::beaconryError(code, std::nullopt, std::nullopt);
        const Error error = ZNLSmartBeaconError::errorWithBLEType(code, parent);
        EXPECT_EQ(error.code(), expected) << code;
        EXPECT_EQ(error.cause(), parent) << code;
        EXPECT_TRUE(error.is<ZNLSmartBeaconError>());
    }
    EXPECT_EQ(ZNLSmartBeaconError::errorWithType(15).code(), 1003);
    EXPECT_EQ(ZNLSmartBeaconError::errorWithType(16).code(), 1014);
    EXPECT_EQ(ZNLSmartBeaconError::errorWithType(99).code(), 1000);
    // Not every error has a text key, so callers must cope with an empty result, as for type 11.
    EXPECT_EQ(zenopErrorKey(ZNLSmartBeaconError::errorWithType(1)), "SmartBeaconModule.error.AppInBackground");
    EXPECT_FALSE(zenopErrorKey(ZNLSmartBeaconError::errorWithType(11)));
}

}  // namespace
}  // namespace tests
