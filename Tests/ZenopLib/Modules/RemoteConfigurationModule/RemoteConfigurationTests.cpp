/*
 * Drives the remote configuration service against a scripted backend and checks what it fetches,
 * keeps in its file, serves from memory and tells its observers. The fixture holds the service,
 * one observer and a second scripted backend that answers the update check. A good answer travels
 * from the backend into the service, which writes the file and tells the observers before it calls
 * the caller's completion. Tests script a route before they trigger the request, and move the
 * clock to make a stored configuration old enough for another one. The tests without the fixture
 * cover encoding, the store, experiments and ignored QR codes directly.
 */
#include <thread>

#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Json/Coding.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLMobileConfig.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationDefaultService.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationStore.h>

namespace zenop {
namespace {

using namespace tests;

constexpr std::string_view configRoute = "POST /smartphone/service/v22/mobile/config";

// Both experiments share one name, so the checks can tell that the first entry wins. They ended in
// 2001 and are still found, since looking an experiment up does not ask whether it is active. The
// UUID ends in a capital A, which the stored file holds as a lower-case one.
constexpr std::string_view fullAnswer = R"({
    "ExperimentsModule": {"Experiments": [
        {"experimentName": "PaymentSuccessAnimation", "configuration": "confetti", "groupDescription": "A",
         "startDate": "2001-01-02T00:00:00Z", "endDate": "2001-01-03T00:00:00Z"},
        {"experimentName": "PaymentSuccessAnimation", "configuration": "stars", "groupDescription": "B",
         "startDate": "2001-01-02T00:00:00Z", "endDate": "2001-01-03T00:00:00Z"}]},
    "QrScannerModule": {"IgnoredQRCodes": [{"iOSRegEx": "^SPC", "reference": "qr_bill"}]},
    "SmartBeaconModule": {"smartbeaconInfoList": [
        {"rssiThreshold": -65.5, "smartbeaconUuid": "11111111-1111-4111-8111-11111111111A"}]}})";

void expectFullAnswerIn(const ZNLRemoteConfigurationService& service) {
    const auto animation = service.paymentSuccessAnimationExperiment().value();
    EXPECT_EQ(animation.animation(), "confetti");
    EXPECT_EQ(animation.experiment.endDate, date("2001-01-03T00:00:00Z"));
    // Names are compared with their case, so this spelling finds nothing although the experiment
    // is there.
    EXPECT_FALSE(service.experimentWithName("paymentsuccessanimation"));
    // The pattern ^SPC has to be found at the start of the code; the line break and digits behind
    // it do not matter.
    EXPECT_EQ(service.qrScannerConfiguration().value().referenceForIgnoredCode("SPC\n0200"), "qr_bill");
    EXPECT_EQ(service.smartbeaconInfos().value().at(0).rssiThreshold, decimal("-65.5"));
}

void expectNothingIn(const ZNLRemoteConfigurationService& service) {
    EXPECT_FALSE(service.paymentSuccessAnimationExperiment());
    EXPECT_FALSE(service.qrScannerConfiguration());
    EXPECT_FALSE(service.smartbeaconInfos());
}

// Counts its calls and checks that they arrive on the main queue, even when the change began on
// another thread.
struct Observer : ZNLRemoteConfigurationObserver {
    void remoteConfigurationDidChange(ZNLRemoteConfigurationService& service) override {
        expectMainQueue();
        ++calls;
        // Read during the call, so it shows whether the new configuration is already in place when
        // observers are told.
        sawBeacons = service.smartbeaconInfos().has_value();
    }

    int calls = 0;
    bool sawBeacons = false;
};

// Members are initialised in the order of their declaration and before the constructor body runs,
// so restart() can use both backends and the observer.
class RemoteConfigurationTest : public BackendTest {
protected:
    RemoteConfigurationTest() { restart(); }

    /// A new service over the same file, as after a new launch.
    void restart() {
        service = ZNLRemoteConfigurationDefaultService::create(transport, unauthorised);
        // The same observer joins each new service, so its count runs on across a restart.
        service->addRemoteConfigurationObserver(observer);
    }

    // Waits for the completion before returning, because the result handed to the service is a
    // local. Called without an answer, it suits the cases in which no request should leave.
    Result<> refresh() {
        Awaited<Result<>> result;
        service->refreshConfigurationWithCompletion(result);
        return result.get();
    }

    Result<> refresh(Answer answer) {
        backend.expect(configRoute, std::move(answer));
        return refresh();
    }

    void storeAnOutdatedConfiguration() {
        valueOf(refresh(Answer::json(fullAnswer)));
        // A stored configuration serves for 86400 seconds, a full day. One second more makes the
        // next refresh send a request.
        advance(86'401s);
        // Drops the call caused by the storing itself, so that a test counts its own from zero.
        observer->calls = 0;
    }

    Result<ZNLApplicationUpdateType> checkForUpdate(std::optional<std::string> osVersion = std::nullopt) {
        Awaited<Result<ZNLApplicationUpdateType>> result;
        service->applicationUpdatesWithParameters({"2.1", ZNLOSType::iOS, "1.0", "bank&co", std::move(osVersion)},
                                                  result);
        return result.get();
    }

    const Path file = Directories::path(Directory::library) / "znlRemoteConfig.json";
    ScriptedBackend maintenance;
    // Built from maintenance, which therefore has to stay declared above it.
    const std::shared_ptr<ZNLBackendService> unauthorised =
        ZNLBackendDefaultService::create(configurationFor(maintenance));
    const std::shared_ptr<Observer> observer = std::make_shared<Observer>();
    std::shared_ptr<ZNLRemoteConfigurationService> service;
};

TEST_F(RemoteConfigurationTest, ATokenFetchesItTellsTheObserversAndWritesTheFile) {
    // This extra service is gone at the end of the statement, so the token set below reaches the
    // fixture's service alone.
    EXPECT_EQ(&ZNLRemoteConfigurationDefaultService::create(transport, unauthorised)->notificationCenter(),
              &NotificationCenter::defaultCenter());
    expectNothingIn(*service);
    const Exchange exchange = backend.expect(configRoute, Answer::json(fullAnswer));

    // No refresh is called here: the token itself starts the request. Setting it on another thread
    // also puts the observer's main queue check to work.
    std::jthread([this] { transport->setAuthenticationToken("token"); }).join();
    ASSERT_TRUE(eventually([this] { return observer->calls == 1; }));

    EXPECT_EQ(exchange.request().body, "{}");
    EXPECT_EQ(exchange.request().headers["Accept"], "application/json");
    EXPECT_EQ(exchange.request().headers["Content-Type"], "application/json");
    EXPECT_EQ(exchange.request().headers["Authorization"], "Bearer token");
    EXPECT_TRUE(observer->sawBeacons);
    expectFullAnswerIn(*service);
    // The file differs from the answer: section keys start in lower case, a missing payment method
    // is written as null, and dates are seconds since 2001-01-01 UTC. The start on 2 January is
    // therefore 86400, and the updateDate of 790171200 is 9145.5 days, noon on 15 January 2026.
    // Both sides are parsed first, so key order plays no part.
    EXPECT_EQ(json(asText(valueOf(readFile(file)))), json(R"({
        "experimentsModule": {"Experiments": [
            {"experimentName": "PaymentSuccessAnimation", "configuration": "confetti", "groupDescription": "A",
             "startDate": 86400, "endDate": 172800},
            {"experimentName": "PaymentSuccessAnimation", "configuration": "stars", "groupDescription": "B",
             "startDate": 86400, "endDate": 172800}]},
        "qrScannerModule": {"IgnoredQRCodes": [{"iOSRegEx": "^SPC", "reference": "qr_bill"}]},
        "smartBeaconModule": {"smartbeaconInfoList": [{"rssiThreshold": -65.5, "supportedPaymentMethod": null,
            "smartbeaconUuid": "11111111-1111-4111-8111-11111111111a"}]},
        "updateDate": 790171200})"));
}

TEST_F(RemoteConfigurationTest, ATokenOfAnotherBackendOrForADroppedServiceStartsNothing) {
    // The service is still alive at this point, so this shows that it listens to its own
    // transport's token. The second token comes after the service is gone.
    unauthorised->setAuthenticationToken("token");
    service.reset();
    transport->setAuthenticationToken("token");
    settle();

    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(RemoteConfigurationTest, ANewServiceReadsTheFileAndAsksAgainOnlyADayAfterTheLastRequestLeft) {
    const Exchange slow = backend.hold(configRoute);
    transport->setAuthenticationToken("token");
    // The request leaves at second 0 and its answer arrives at second 5. The day counts from
    // second 0.
    advance(5s);
    slow.answer(Answer::json(fullAnswer));
    settle();

    restart();
    expectFullAnswerIn(*service);
    // Now 5 + 86395 = 86400 seconds have passed since the request left. That is still within the
    // day, so the refresh succeeds without a second request.
    advance(86'395s);
    valueOf(refresh());
    EXPECT_EQ(backend.requests().size(), 1U);
    EXPECT_EQ(observer->calls, 1);

    // At second 86401 the configuration is outdated. Counted from the answer, its age would be
    // 86396 seconds and no request would leave.
    advance(1s);
    valueOf(refresh(Answer::json("{}")));
    EXPECT_EQ(observer->calls, 2);
    // An empty object is a valid answer that replaces the whole configuration; sections it lacks
    // are not kept from the old one.
    expectNothingIn(*service);
}

TEST_F(RemoteConfigurationTest, AFailedRequestIsAnErrorOnlyWhenNothingIsStored) {
    const Error error = errorOf(refresh(Answer::status(500)));
    // The caller sees code 1300, with the transport's own error, code 107, kept as its cause.
    EXPECT_TRUE(isZNLErrorWithCode(error, 1300));
    EXPECT_EQ(zenopErrorKey(error), "qvapp_zenoplibrary_error_invalid_remote_config");
    EXPECT_EQ(error.cause().value().code(), 107);

    storeAnOutdatedConfiguration();
    valueOf(refresh(Answer::status(500)));
    // A failure does not renew the stored date, so the very next refresh is scripted as a request
    // again. Both calls succeed because the outdated configuration still serves.
    valueOf(refresh(Answer::status(500)));
    EXPECT_EQ(observer->calls, 0);
    expectFullAnswerIn(*service);
}

TEST_F(RemoteConfigurationTest, AnUnreadableAnswerIsAnErrorAndChangesNothing) {
    storeAnOutdatedConfiguration();
    const Bytes stored = valueOf(readFile(file));

    // One bad part spoils the whole answer: a list where an object belongs, an experiment without
    // its other keys, or a number too large for the threshold, though 1e300 is valid JSON.
    for (const std::string_view answer : {
             "",
             "<html>",
             R"({"QrScannerModule": []})",
             R"({"ExperimentsModule": {"Experiments": [{"experimentName": "A"}]}})",
             R"({"SmartBeaconModule": {"smartbeaconInfoList": [
                 {"rssiThreshold": 1e300, "smartbeaconUuid": "11111111-1111-4111-8111-11111111111a"}]}})",
         }) {
        // Unlike a failed request, an unreadable answer is an error even while a configuration is
        // stored. The stored one stays outdated, so each round sends a new request.
        EXPECT_TRUE(isZNLErrorWithCode(errorOf(refresh(Answer::json(answer))), 1300)) << answer;
    }
    EXPECT_EQ(observer->calls, 0);
    EXPECT_EQ(valueOf(readFile(file)), stored);
    expectFullAnswerIn(*service);
}

TEST_F(RemoteConfigurationTest, ADamagedFileCountsAsNone) {
    valueOf(refresh(Answer::json(fullAnswer)));
    const std::string whole(asText(valueOf(readFile(file))));

    // Besides broken text, the file may hold well-formed JSON of the wrong form: the backend's
    // answer has no updateDate, and the last entry gives it as text instead of a number.
    for (const std::string& damaged : {std::string(), whole.substr(0, whole.size() / 2), std::string(fullAnswer),
                                       std::string(R"({"updateDate": "2026-01-15T12:00:00Z"})")}) {
        valueOf(writeFileAtomically(file, asBytes(damaged)));
        restart();
        expectNothingIn(*service);
        // The clock has not moved since the last good answer, so a request leaves here because the
        // damaged file supplies no date. The answer also writes a whole file again before the next
        // round damages it.
        valueOf(refresh(Answer::json(fullAnswer)));
        expectFullAnswerIn(*service);
    }
}

TEST_F(RemoteConfigurationTest, ServesFromMemoryWhenTheFileCannotBeWritten) {
    // Creating a directory below the file's path turns that path itself into a directory, so no
    // file can be written there.
    valueOf(createDirectory(file / "in the way"));
    const CapturedLog log;

    // The failed write reaches the log but not the caller, whose refresh still succeeds.
    valueOf(refresh(Answer::json(fullAnswer)));

    expectFullAnswerIn(*service);
    EXPECT_TRUE(log.contains("Failed to archive remote configuration to path " + file.string() + "."));
}

TEST_F(RemoteConfigurationTest, TellsEachLivingObserverOnceBeforeTheCaller) {
    const auto removed = std::make_shared<Observer>();
    service->addRemoteConfigurationObserver(removed);
    // The constructor has already registered this observer. Adding it twice must still give one
    // call.
    service->addRemoteConfigurationObserver(observer);
    // Nobody else owns this observer, so it is destroyed at the end of the statement and the
    // service has to pass over it.
    service->addRemoteConfigurationObserver(std::make_shared<Observer>());
    service->removeRemoteConfigurationObserver(*removed);
    backend.expect(configRoute, Answer::json("{}"));

    std::optional<int> callsAtCompletion;
    service->refreshConfigurationWithCompletion([&](Result<>) { callsAtCompletion = observer->calls; });
    // Lets go of the service while the request is under way. The observer and the completion are
    // still expected to be called, so the pending work must keep what it needs.
    service.reset();

    ASSERT_TRUE(eventually([&] { return callsAtCompletion.has_value(); }));
    // A count of 0 would mean that the caller heard before the observer, and 2 that the double
    // registration counted twice.
    EXPECT_EQ(callsAtCompletion, 1);
    EXPECT_EQ(removed->calls, 0);
}

TEST_F(RemoteConfigurationTest, ObserversThatAnotherRemovesOrLetsGoMidwayAreNeitherToldNorKeptAlive) {
    /// Removes one observer, lets go of another and adds a third when it is told.
    struct Changer : Observer {
        void remoteConfigurationDidChange(ZNLRemoteConfigurationService& service) override {
            Observer::remoteConfigurationDidChange(service);
            service.removeRemoteConfigurationObserver(*removed);
            // The exchange hands over the last owner's pointer, which dies with this statement.
            // The weak pointer is then expired unless the service holds a strong one while it goes
            // through its observers.
            const std::weak_ptr<Observer> weak = std::exchange(released, nullptr);
            releasedOutlivedItsOwner = !weak.expired();
            service.addRemoteConfigurationObserver(added);
        }
        std::shared_ptr<Observer> removed = std::make_shared<Observer>();
        std::shared_ptr<Observer> released = std::make_shared<Observer>();
        std::shared_ptr<Observer> added = std::make_shared<Observer>();
        // Starts as true so that the test also fails if the callback never runs.
        bool releasedOutlivedItsOwner = true;
    };
    const auto changer = std::make_shared<Changer>();
    // Registered ahead of the two observers it acts on. The test needs it to be told first, or
    // they would have their call before it could remove or release them.
    service->addRemoteConfigurationObserver(changer);
    service->addRemoteConfigurationObserver(changer->removed);
    service->addRemoteConfigurationObserver(changer->released);

    valueOf(refresh(Answer::json("{}")));

    EXPECT_EQ(observer->calls, 1);
    EXPECT_EQ(changer->calls, 1);
    EXPECT_EQ(changer->removed->calls, 0);
    EXPECT_FALSE(changer->releasedOutlivedItsOwner);
    // An observer added during a round waits for the next change.
    EXPECT_EQ(changer->added->calls, 0);
}

TEST_F(RemoteConfigurationTest, FindsTheKnownExperimentsByTheirNames) {
    std::vector<ZNLExperiment> experiments;
    // Each accessor looks for one fixed name, which need not resemble its own:
    // rewardsAndLoyaltyExperiment() finds RLAtZenop.
    for (const char* name : {"DisableTenorGif", "DisableGiftWrapping", "RLAtZenop", "VoucherButtonInP2pGift"}) {
        experiments.push_back({.experimentName = name});
    }
    valueOf(refresh(Answer::json(encode(ZNLMobileConfigResponse{.experimentsModule = {{experiments}}}))));

    EXPECT_EQ(service->disableTenorGifExperiment().value().experiment.experimentName, "DisableTenorGif");
    EXPECT_EQ(service->disableGiftWrappingExperiment().value().experiment.experimentName, "DisableGiftWrapping");
    EXPECT_EQ(service->rewardsAndLoyaltyExperiment().value().experiment.experimentName, "RLAtZenop");
    EXPECT_EQ(service->voucherButtonInP2pGiftExperiment().value().experiment.experimentName, "VoucherButtonInP2pGift");
}

TEST_F(RemoteConfigurationTest, TheUpdateCheckGoesToTheUnauthorisedBackend) {
    maintenance.always("GET /configurationservice/v2/configs", Answer::json("{}"));
    valueOf(checkForUpdate("17.4"));
    valueOf(checkForUpdate());

    const auto requests = maintenance.requests();
    // Parameters come in alphabetical order, and the ampersand in the issuer is escaped as %26 so
    // that it does not split the query. Without an OS version the parameter is left out, not sent
    // blank.
    EXPECT_EQ(requests.at(0).query(),
              "clientAppVersion=2.1&clientOSName=IOS&clientOSVersion=17.4&clientZnlVersion=1.0&issuerAppId=bank%26co");
    EXPECT_EQ(requests.at(1).query(),
              "clientAppVersion=2.1&clientOSName=IOS&clientZnlVersion=1.0&issuerAppId=bank%26co");
    EXPECT_EQ(requests.at(0).headers["Accept"], "application/json");
}

TEST_F(RemoteConfigurationTest, TheUpdateCheckFailsOnlyWithTheTransport) {
    using enum ZNLApplicationUpdateType;
    // Just the two exact upper-case values ask for an update. Another spelling or null counts as
    // noUpdate, so an odd answer never blocks the user with an error.
    const std::pair<std::string_view, ZNLApplicationUpdateType> cases[] = {
        {R"({"clientUpdateType": "UPDATE_REQUIRED"})", updateRequired},
        {R"({"clientUpdateType": "UPDATE_OPTIONAL"})", updateOptional},
        {R"({"clientUpdateType": "OK_NO_UPDATE"})", noUpdate},
        {R"({"clientUpdateType": "update_required"})", noUpdate},
        {R"({"clientUpdateType": null})", noUpdate},
        {"", noUpdate},
    };
    for (const auto& [answer, expected] : cases) {
        maintenance.expect("GET /configurationservice/v2/configs", Answer::json(answer));
        EXPECT_EQ(valueOf(checkForUpdate()), expected) << answer;
    }

    maintenance.expect("GET /configurationservice/v2/configs", Answer::status(500));
    // The transport's code 107 comes through directly here, without the 1300 that wraps it in a
    // configuration refresh.
    EXPECT_TRUE(isZNLErrorWithCode(errorOf(checkForUpdate()), 107));
}

TEST(MobileConfig, TheAnswerHasCapitalKeysAndTheFileLowerOnesWithReferenceDateSeconds) {
    EXPECT_EQ(encode(ZNLMobileDeviceCharacteristics{}), "{}");
    EXPECT_EQ(encode(ZNLMobileConfigResponse{}),
              R"({"ExperimentsModule":null,"QrScannerModule":null,"SmartBeaconModule":null})");
    // A missing key, a null and a key in the file's lower-case spelling all leave the section
    // absent, and the unknown key is ignored.
    for (const std::string_view answer :
         {"{}", R"({"ExperimentsModule": null})", R"({"experimentsModule": {"Experiments": []}, "Other": 1})"}) {
        const auto response = valueOf(decode<ZNLMobileConfigResponse>(answer));
        EXPECT_FALSE(response.experimentsModule) << answer;
        EXPECT_FALSE(response.qrScannerModule) << answer;
    }

    // Dates before 2001 become negative and fractions survive: half a second before the reference
    // date is -0.5.
    const std::pair<Date, std::string_view> stored[] = {
        {date("2001-01-01T00:00:00Z"), R"({"updateDate":0})"},
        {date("2001-01-02T00:00:00Z"), R"({"updateDate":86400})"},
        {date("2001-01-01T00:00:00Z") - 500ms, R"({"updateDate":-0.5})"},
    };
    for (const auto& [updateDate, text] : stored) {
        // Absent sections are left out of the file altogether, whereas the answer type writes them
        // as null.
        const ZNLRemoteConfiguration configuration(std::nullopt, std::nullopt, std::nullopt, updateDate);
        EXPECT_EQ(asText(configuration.encodeToJSON()), text);
        EXPECT_EQ(valueOf(ZNLRemoteConfiguration::remoteConfigurationFromJSONData(asBytes(text))).updateDate,
                  updateDate);
    }
    // The updateDate is the one required key and must be a number, since the age of the file
    // depends on it.
    for (const std::string_view text :
         {R"({"experimentsModule": null})", R"({"updateDate": "2001-01-01T00:00:00Z"})", R"({"updateDate": null})"}) {
        EXPECT_FALSE(ZNLRemoteConfiguration::remoteConfigurationFromJSONData(asBytes(text))) << text;
    }
}

/// A file as an earlier version wrote it, to the byte.
constexpr std::string_view storedFile =
    R"({"experimentsModule":{"Experiments":[{"configuration":"confetti","endDate":172800,)"
    R"("experimentName":"PaymentSuccessAnimation","groupDescription":"A","startDate":86400.25}]},)"
    R"("qrScannerModule":{"IgnoredQRCodes":[{"iOSRegEx":"^SPC","reference":"qr_bill"}]},)"
    R"("smartBeaconModule":{"smartbeaconInfoList":[{"rssiThreshold":-65.5,)"
    R"("smartbeaconUuid":"11111111-1111-4111-8111-11111111111a","supportedPaymentMethod":null}]},)"
    R"("updateDate":790171200.5})";

// Pins what a comparison of parsed JSON would miss: sorted keys, no spaces, and fractions such as
// 86400.25 written back unchanged.
TEST(MobileConfig, AStoredFileIsWrittenAgainByteForByte) {
    const auto configuration = valueOf(ZNLRemoteConfiguration::remoteConfigurationFromJSONData(asBytes(storedFile)));
    EXPECT_EQ(asText(configuration.encodeToJSON()), storedFile);
}

/// A host's configuration that stores a form of its own.
class Tagged : public ZNLRemoteConfiguration {
public:
    using ZNLRemoteConfiguration::ZNLRemoteConfiguration;
    // Returns text that the base class would not produce, so the file reveals whether the store
    // went through the virtual call.
    Bytes encodeToJSON() const override { return toBytes(R"({"updateDate":1,"tag":"host"})"); }
};

TEST(MobileConfig, TheStoreWritesTheFileAsTheConfigurationEncodesItself) {
    const Path file = Directories::path(Directory::library) / "host.json";
    ZNLRemoteConfigurationStore(file).setRemoteConfiguration(
        std::make_shared<const Tagged>(std::nullopt, std::nullopt, std::nullopt, Date()));
    EXPECT_EQ(asText(valueOf(readFile(file))), R"({"updateDate":1,"tag":"host"})");

    ZNLRemoteConfigurationStore(file).setRemoteConfiguration(std::make_shared<const ZNLRemoteConfiguration>(
        valueOf(ZNLRemoteConfiguration::remoteConfigurationFromJSONData(asBytes(storedFile)))));
    EXPECT_EQ(asText(valueOf(readFile(file))), storedFile);
}

TEST(Experiment, IsActiveFromItsStartToItsEndByTheServersClock) {
    // Holds the time still, so the separate readings of the clock below agree to the instant.
    const ManualClock clock;
    const ZNLExperiment experiment{.endDate = Clock::now() - 3600s, .startDate = Clock::now() - 7200s};

    // The server's time is the device's minus the offset. With 7200 it equals the start and with
    // 3600 the end, and both count as active; 7201 is a second too early and 3599 a second too
    // late. The last case leaves the shared offset at zero.
    const std::pair<Seconds, bool> deviceAhead[] = {
        {7201s, false}, {7200s, true}, {3600s, true}, {3599s, false}, {0s, false}};
    for (const auto& [offset, active] : deviceAhead) {
        ServerTimeSyncManager::shared().setDeviceTimeOffset(offset);
        EXPECT_EQ(experiment.isActive(), active) << offset.count();
    }
}

TEST(Experiment, NeedsAllFiveKeysWhileItsListMayBeNull) {
    const Value complete = json(R"({"configuration": "confetti", "endDate": "2001-01-03T00:00:00Z",
        "experimentName": "PaymentSuccessAnimation", "groupDescription": "A", "startDate": "2001-01-02T00:00:00Z"})");
    valueOf(decodeValue<ZNLExperiment>(complete));
    for (const auto& [key, value] : *complete.dictionary()) {
        // A fresh copy for each key, so that exactly one of the five is null or missing at a time.
        Dictionary input = *complete.dictionary();
        input.set(key, nullptr);
        EXPECT_FALSE(decodeValue<ZNLExperiment>(input)) << key;
        input.erase(key);
        EXPECT_FALSE(decodeValue<ZNLExperiment>(input)) << key;
    }

    const auto section = valueOf(decode<ZNLExperimentsModule>(R"({"Experiments": null})"));
    EXPECT_FALSE(section.experiments);
    EXPECT_EQ(encode(section), R"({"Experiments":null})");
}

// In the first text "wifi:12" matches the fifth entry before the sixth is tried. In "not allowed
// wifi" the anchored pattern fails and no digits follow, which leaves "second". "allowed wifi:12"
// stops at the fourth entry, which has no reference, so the result is empty although later
// patterns would match.
TEST(IgnoredCodes, TheFirstEntryWhosePatternIsFoundDecides) {
    const auto decoded = valueOf(decode<ZNLQrScannerModule>(R"({"IgnoredQRCodes": [
        {"androidRegEx": ".*", "reference": "other platform"},
        {"iOSRegEx": "", "reference": "empty"},
        {"iOSRegEx": "(", "reference": "invalid"},
        {"iOSRegEx": "^allowed"},
        {"iOSRegEx": "wifi:\\d+", "reference": "first"},
        {"iOSRegEx": "wifi", "reference": "second"}]})"));

    // A scanner rebuilt from the decoded list has to behave like the decoded one, including for
    // entries without a usable pattern.
    for (const ZNLQrScannerModule& scanner : {decoded, ZNLQrScannerModule(decoded.ignoredQRCodes())}) {
        EXPECT_EQ(scanner.referenceForIgnoredCode("( a wifi:12 code"), "first");
        EXPECT_EQ(scanner.referenceForIgnoredCode("not allowed wifi"), "second");
        EXPECT_FALSE(scanner.referenceForIgnoredCode("allowed wifi:12"));
        EXPECT_FALSE(scanner.referenceForIgnoredCode("WIFI:12"));
    }
    EXPECT_FALSE(valueOf(decode<ZNLQrScannerModule>("{}")).referenceForIgnoredCode("wifi"));
}

}  // namespace
}  // namespace zenop
