/*
 * Runs whole pairings between the manager and simulated beacons and compares what the client is
 * told with what the beacon received. A test usually scans for three seconds so that a beacon can
 * be chosen, starts a pairing, moves the clock and then reads both sides. A client that does not
 * answer keeps the pairing waiting for its code, which lets the test send the code itself or
 * disturb the pairing first. In these checks a failure code of -1 means success, and a pairing has
 * to complete exactly once. The later tests order the radio, the central's queue and the main
 * queue by hand to reach races between them.
 */
#include <fmt/chrono.h>
#include <gmock/gmock.h>

#include <Tests/Beaconry/BeaconWorld.h>

namespace tests {
namespace {

using namespace platform;
using beaconry::BeaconryErrorDomain;

TEST(PairingTest, PairsWithASteadyBeaconAndWritesTheShortCode) {
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50);
    world.scanFor(3s);

    EXPECT_GE(world.scanner->closeProximities, 1);
    ASSERT_NE(world.scanner->designated, nullptr);
    EXPECT_EQ(world.scanner->designated->identifier(), beacon->identifier());
    // This beacon's major is known from the scan alone, before any connection; a version one
    // beacon shows 0 here until it is paired.
    EXPECT_EQ(world.scanner->designated->major(), 0x1234U);

    // An empty code selects the short form, which reaches the beacon as 20 zero bytes, as checked
    // below.
    const auto client = world.pair(Bytes());
    EXPECT_EQ(client->asked, 1);
    EXPECT_EQ(client->started, 1);
    EXPECT_EQ(client->authentications, 1);
    EXPECT_EQ(client->completions, 1);
    EXPECT_EQ(client->failureCode(), -1) << client->outcome->description();

    const auto received = beacon->received();
    ASSERT_EQ(received.challenges.size(), 1U);
    EXPECT_EQ(received.challenges[0].size(), 16U);
    EXPECT_EQ(client->challenge, received.challenges[0]);
    // The simulated beacon works out its answer from the challenge it received, so a match shows
    // that the client got the answer to this very challenge.
    EXPECT_EQ(client->response, simulators::SimulatedBeacon::responseTo(received.challenges[0]));
    ASSERT_TRUE(client->randomResponse);
    EXPECT_EQ(client->randomResponse->size(), 16U);
    EXPECT_EQ(received.shortCodes, std::vector<Bytes>{Bytes(20, 0)});
    EXPECT_EQ(world.manager->currentPairing(), nullptr);

    // The central is the manager's again, long before the next restart of the scan.
    const auto entry = world.manager->beaconByIdentifier(beacon->identifier().toString());
    const auto age = [&] {
        // The signal bin changes while samples come in, so its age is read under the lock of the
        // device list.
        const std::lock_guard lock(world.manager->devices()->mutex);
        return entry->signalBin().age();
    };
    const auto before = age();
    world.clock.advance(1s);
    EXPECT_GT(age(), before);

    // With no scan to take the central back, the manager still hears Bluetooth go off.
    world.manager->stopBeaconScanning();
    world.radio->setState(BluetoothState::poweredOff);
    world.clock.advance(1s);
    EXPECT_FALSE(world.manager->bluetoothOn());
}

TEST(PairingTest, WritesEachStepToTheEventLog) {
    BeaconWorld world;
    world.addBeacon(-50);
    world.scanFor(3s);
    world.pair();
    Awaited<Result<Path>> exported;
    world.manager->eventLogger()->generateEventLogWithCompletionHandler(exported);
    // Samples, type 23, are left out because they arrive between the steps at no fixed place. The
    // inner query puts the rows in order before group_concat joins them into one line.
    const CommandOutcome rows = runCommand({"sqlite3", valueOf(exported.get()).string(),
                                            "select group_concat(type, ' ') from (select type from log_entries "
                                            "where type between 10 and 24 and type != 23 order by rowid)"});
    // Requested, started, connecting, connected, services, characteristics, notifications on, challenge written,
    // answers received, code written, success.
    EXPECT_EQ(rows.output, "10 24 13 14 18 19 22 22 22 20 21 21 20 12\n");
    // Only rows after the last type 10 row count, so calls logged before this pairing was
    // requested do not appear.
    const CommandOutcome calls = runCommand({"sqlite3", valueOf(exported.get()).string(),
                                             "select group_concat(json_extract(data, '$.method'), ' ') from "
                                             "(select data from log_entries where type = 30 and rowid > (select "
                                             "max(rowid) from log_entries where type = 10) order by rowid)"});
    EXPECT_EQ(calls.output,
              "shouldStartPairing: didStartPairing: authenticatePairing: sendTransactionCode: "
              "didCompletePairing:error:\n");
}

TEST(PairingTest, SendsALongCodeIntactOverSeveralBursts) {
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50, {.largestBurst = 8});
    // Each full burst of eight loses its last two frames, so the transfer has to go back and send
    // them again.
    beacon->setFaults({.acceptedFramesPerBurst = 6});
    world.scanFor(3s);

    Bytes code(500);
    // Multiplying by 7 runs through all 256 byte values before repeating, so a frame that is lost,
    // doubled or misplaced changes the code that the beacon puts together.
    for (std::size_t index = 0; index < code.size(); ++index)
        code[index] = static_cast<std::uint8_t>(index * 7 + 3);
    const auto client = world.pair(code);

    EXPECT_EQ(client->failureCode(), -1) << client->outcome->description();
    const auto received = beacon->received();
    EXPECT_EQ(received.longCodes, std::vector<Bytes>{code});
    // 500 bytes need 27 frames: 17 bytes in the first and 19 in each later one, and 17 + 25 * 19 =
    // 492 is still too little. More than 27 means that frames were sent again.
    EXPECT_GT(received.frames.size(), 27U);
}

TEST(PairingTest, LaysOutTheFramesOfALongCode) {
    // Pairs in a fresh world and returns the raw frames in the order the beacon got them, repeats
    // included.
    const auto frames = [](std::size_t length, simulators::SimulatedBeaconFaults faults = {}) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50);
        beacon->setFaults(faults);
        world.scanFor(3s);
        Bytes code(length);
        // Each byte holds its offset plus one, modulo 256, so an expected frame can be written
        // from its starting offset alone.
        for (std::size_t index = 0; index < length; ++index)
            code[index] = static_cast<std::uint8_t>(index + 1);
        EXPECT_EQ(world.pair(code)->failureCode(), -1) << length;
        return beacon->received().frames;
    };
    // Builds an expected frame: the head bytes, then `count` values rising from `from` and
    // wrapping at 256, then zeros up to 20 bytes.
    const auto bytes = [](std::initializer_list<int> head, std::uint8_t from, std::size_t count) {
        Bytes frame;
        for (const int byte : head)
            frame.push_back(static_cast<std::uint8_t>(byte));
        for (std::size_t index = 0; index < count; ++index)
            frame.push_back(static_cast<std::uint8_t>(from + index));
        frame.resize(20, 0);
        return frame;
    };

    // The first frame starts with 0xC0 plus the number of frames in the burst, then the length
    // with its low byte first. That leaves room for 17 bytes of code.
    EXPECT_EQ(frames(17), std::vector<Bytes>{bytes({0xC1, 0x11, 0x00}, 1, 17)});
    // One byte more takes a second frame, which has a single head byte, its index 1. The byte at
    // offset 17 has the value 18, and the rest is padding.
    EXPECT_EQ(frames(18), (std::vector<Bytes>{bytes({0xC2, 0x12, 0x00}, 1, 17), bytes({0x01}, 18, 1)}));

    // 27 frames: a burst of 20 carrying bytes 0 to 377, then one of 7 from byte 378.
    const auto whole = frames(500);
    ASSERT_EQ(whole.size(), 27U);
    // 0xD4 is 0xC0 plus 20 frames, and 500 is 0x01F4, sent as F4 01.
    EXPECT_EQ(whole[0][0], 0xD4);
    EXPECT_EQ(whole[0][1], 0xF4);
    EXPECT_EQ(whole[0][2], 0x01);
    // Frame n of the first burst, from 1 on, starts at offset 17 + (n - 1) * 19. For frame 19 that
    // is 359, so its first value is 360, which wraps to 104.
    EXPECT_EQ(whole[19], bytes({19}, static_cast<std::uint8_t>(17 + 18 * 19 + 1), 19));
    // A later burst opens with 0x80 plus its number of frames, here 7, and no length, so 19 bytes
    // fit. The first burst carried 17 + 19 * 19 = 378 bytes.
    EXPECT_EQ(whole[20], bytes({0x87}, static_cast<std::uint8_t>(378 + 1), 19));

    // Three of twenty accepted: the next burst of five starts again at the fourth frame's data.
    const auto partial = frames(500, {.acceptedFramesPerBurst = 3});
    ASSERT_GT(partial.size(), 21U);
    // Three accepted frames carry 17 + 2 * 19 = 55 bytes, so the data goes on from offset 55,
    // whose value is 56. The 445 bytes left would fill 24 frames, so five is a burst cut short
    // after the loss and not simply the remainder.
    EXPECT_EQ(partial[20], bytes({0x85}, static_cast<std::uint8_t>(17 + 2 * 19 + 1), 19));
}

TEST(PairingTest, ASecondPairingWithTheBeaconUsesFreshValues) {
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50);
    world.scanFor(3s);
    const auto first = world.pair();
    ASSERT_EQ(first->failureCode(), -1);

    // Silent to the second challenge: the previous answers must not stand in for the missing ones.
    beacon->setFaults({.silentToChallenge = true});
    world.clock.advance(1s);
    const auto second = world.pair();
    world.clock.advance(31s);
    // No call to authenticate: answers kept from the first pairing would have led to one. The
    // pairing runs into its time limit instead.
    EXPECT_EQ(second->authentications, 0);
    EXPECT_EQ(second->failureCode(), 9);
    EXPECT_EQ(second->outcome->localizedFailureReason(), "Pairing timeout expired");

    beacon->setFaults({});
    world.scanFor(3s);
    const auto third = world.pair();
    ASSERT_EQ(third->failureCode(), -1);
    // Both values must differ, since a repeated challenge would bring a repeated answer.
    EXPECT_NE(third->challenge, first->challenge);
    EXPECT_NE(third->response, first->response);
}

TEST(PairingTest, RefusesWithoutAGoodBeacon) {
    struct Case {
        const char* name;
        std::vector<double> beacons;
        int code;
    };
    // The codes tell the refusals apart: 11 when nothing is near, 12 when the only beacon is too
    // weak, and 10 when two beacons only 1 dB apart leave no clear choice.
    for (const Case& test : {Case{"none", {}, 11}, Case{"weak", {-85}, 12}, Case{"two alike", {-55, -56}, 10}}) {
        BeaconWorld world;
        for (const double rssi : test.beacons)
            world.addBeacon(rssi);
        world.scanFor(3s);
        const auto client = world.pair();
        EXPECT_EQ(client->completions, 1) << test.name;
        EXPECT_EQ(client->failureCode(), test.code) << test.name;
        // The refusal comes before the client is asked whether it wants to pair.
        EXPECT_EQ(client->asked, 0) << test.name;
        ASSERT_TRUE(client->outcome);
        EXPECT_EQ(client->outcome->domain(), BeaconryErrorDomain);
    }
}

TEST(PairingTest, EachWayOfEndingCompletesOnceWithItsCode) {
    struct Case {
        const char* name;
        // `prepare` sets up the beacon or the client before the pairing starts.
        std::function<void(BeaconWorld&, simulators::SimulatedBeacon&, RecordingClient&)> prepare;
        // `during` acts one second into the pairing; it is null for cases that end without help.
        std::function<void(BeaconWorld&, RecordingClient&)> during;
        int code;
    };
    const std::vector<Case> cases = {
        {"opting out", [](auto&, auto&, RecordingClient& client) { client.agrees = false; }, nullptr, 14},
        {"failed connects",
         [](auto&, simulators::SimulatedBeacon& beacon, auto&) { beacon.setFaults({.refusedConnections = 4}); },
         nullptr, 2},
        {"silence",
         [](auto&, simulators::SimulatedBeacon& beacon, auto&) { beacon.setFaults({.silentToChallenge = true}); },
         nullptr, 9},
        {"dropped link",
         [](auto&, simulators::SimulatedBeacon& beacon, auto&) { beacon.setFaults({.dropsLinkOnChallenge = true}); },
         nullptr, 5},
        {"background", [](auto&, auto&, RecordingClient& client) { client.answers = false; },
         [](BeaconWorld&, auto&) { Application::setState(ApplicationState::background); }, 1},
        // Only a long code outlasts the background: the short one holds no payment.
        {"background with the short code under way",
         [](auto&, auto&, RecordingClient& client) { client.answers = false; },
         [](BeaconWorld& world, auto&) {
             // The code is sent just before the app leaves, with no time in between, so the
             // background finds the short code still under way.
             world.manager->currentPairing()->sendTransactionCode(Bytes());
             Application::setState(ApplicationState::background);
         },
         1},
        {"bluetooth off", [](auto&, auto&, RecordingClient& client) { client.answers = false; },
         [](BeaconWorld& world, auto&) { world.radio->setState(BluetoothState::poweredOff); }, 0},
        {"stop", [](auto&, auto&, RecordingClient& client) { client.answers = false; },
         [](BeaconWorld& world, auto&) { world.manager->currentPairing()->stop(); }, 13},
    };
    for (const Case& test : cases) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50);
        world.scanFor(3s);
        auto client = std::make_shared<RecordingClient>();
        test.prepare(world, *beacon, *client);
        world.manager->pairWithClient(client);
        world.clock.advance(1s);
        if (test.during) test.during(world, *client);
        // Outlasts the pairing's own time limit, so a timer left running after the end would show
        // up as a second completion.
        world.clock.advance(40s);
        EXPECT_EQ(client->completions, 1) << test.name;
        EXPECT_EQ(client->failureCode(), test.code) << test.name;
        EXPECT_EQ(world.manager->currentPairing(), nullptr) << test.name;
        // Nothing is left open on the beacon's side.
        world.radio->remove(beacon);
        world.clock.advance(1s);
        EXPECT_EQ(client->completions, 1) << test.name;
    }
}

TEST(PairingTest, ThreeFailedConnectsAreRetried) {
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50);
    // Three refusals are made good by a fourth attempt; a fourth refusal would end the pairing
    // with code 2, as in the test above.
    beacon->setFaults({.refusedConnections = 3});
    world.scanFor(3s);
    const auto client = world.pair();
    world.clock.advance(2s);
    EXPECT_EQ(client->failureCode(), -1);
    // Refused attempts are not counted, so the one that succeeded is the only connection.
    EXPECT_EQ(beacon->received().connections, 1);
}

TEST(PairingTest, ASecondPairingIsRefusedWhileOneRuns) {
    BeaconWorld world;
    world.addBeacon(-50);
    world.scanFor(3s);
    const auto first = std::make_shared<RecordingClient>();
    first->answers = false;
    world.manager->pairWithClient(first);
    world.clock.advance(1s);
    const auto second = world.pair();
    EXPECT_EQ(second->failureCode(), 6);
    // The refusal goes to the second client alone; the running pairing is not disturbed and can
    // still be finished.
    EXPECT_EQ(first->completions, 0);
    // Sending no code at all also finishes the pairing with the short form.
    world.manager->currentPairing()->sendTransactionCode(std::nullopt);
    world.clock.advance(1s);
    EXPECT_EQ(first->failureCode(), -1);
}

TEST(PairingTest, APairingThatSpansTheScanRestartHearsItsLink) {
    struct Case {
        const char* name;
        platform::Seconds pairingAt;
        bool answers;
        simulators::SimulatedBeaconFaults faults;
        bool dropsAfterRestart;
        int code;
    };
    // The scan restarts 15 s after it started: once while the link is being made, once while the client thinks.
    const Case cases[] = {
        {"connecting", 14.8s, true, {}, false, -1},
        {"authenticating", 3s, false, {}, false, -1},
        {"refused while connecting", 14.8s, true, {.refusedConnections = 1}, false, -1},
        {"dropped while authenticating", 3s, false, {}, true, 5},
    };
    for (const Case& test : cases) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50);
        beacon->setFaults(test.faults);
        world.scanFor(test.pairingAt);
        // A slow radio stretches the connecting phase: a pairing begun at 14.8 s with 300 ms of
        // latency is still making its link when the scan restarts at 15 s.
        world.radio->setLatency(300ms);
        const auto client = std::make_shared<RecordingClient>();
        client->answers = test.answers;
        world.manager->pairWithClient(client);
        // Runs to three seconds past the restart: 3.2 s for a pairing begun at 14.8 s, and 15 s
        // for one begun at 3 s.
        world.clock.advance(15s - test.pairingAt + 3s);
        if (test.dropsAfterRestart) {
            world.radio->remove(beacon);
            world.clock.advance(2s);
        } else if (!test.answers) {
            // The restart alone must not end a pairing whose client is still thinking.
            ASSERT_EQ(client->completions, 0) << test.name;
            world.manager->currentPairing()->sendTransactionCode(std::nullopt);
            world.clock.advance(2s);
        }
        EXPECT_EQ(client->completions, 1) << test.name;
        EXPECT_EQ(client->failureCode(), test.code) << test.name;
        // The short code reaches the beacon exactly once in a pairing that succeeds, and not at
        // all when the link was lost first.
        EXPECT_EQ(beacon->received().shortCodes.size(), test.code == -1 ? 1U : 0U) << test.name;
    }
}

TEST(PairingTest, RefusesLongCodesThatDoNotFit) {
    struct Case {
        const char* name;
        bool supportsLongCodes;
        std::size_t length;
        const char* reason;
    };
    // 500 bytes is the longest code that other tests here send with success, so 501 is the first
    // length over the limit. The second case uses a length that would fit, so only the missing
    // support can be the cause.
    for (const Case& test : {Case{"too long", true, 501, "Long transaction code is too long"},
                             Case{"unsupported", false, 40, "Beacon doesn't support long transaction code"}}) {
        BeaconWorld world;
        world.addBeacon(-50, {.supportsLongCodes = test.supportsLongCodes});
        world.scanFor(3s);
        const auto client = world.pair(Bytes(test.length, 1));
        EXPECT_EQ(client->failureCode(), 4) << test.name;
        // Both cases share code 4; the reason is what tells them apart.
        EXPECT_EQ(client->outcome->localizedFailureReason(), test.reason) << test.name;
    }
}

TEST(PairingTest, ATransferWithoutAGoodStatusEndsByItsTimeOut) {
    // A beacon that never answers a burst and one that refuses it must look the same to the
    // client: the transfer waits and then ends by its time limit.
    for (const auto& faults : {simulators::SimulatedBeaconFaults{.silentToBursts = true},
                               simulators::SimulatedBeaconFaults{.rejectsBursts = true}}) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50);
        beacon->setFaults(faults);
        world.scanFor(3s);
        const auto client = world.pair(Bytes(100, 9));
        world.clock.advance(8s);
        EXPECT_EQ(client->completions, 0);
        // Nothing is sent again after a refusal.
        EXPECT_EQ(beacon->received().frames.size(), 6U);
        world.clock.advance(2s);
        // The limit for a burst gives code 8 and runs out well before the one for the whole
        // pairing, which gives code 9.
        EXPECT_EQ(client->failureCode(), 8);
        EXPECT_EQ(client->outcome->localizedFailureReason(), "Burst timeout expired");
    }
}

TEST(PairingTest, AStatusCannotAcknowledgeFramesThatWereNotSent) {
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50);
    // The beacon claims more frames than it was sent. Believing it would move the transfer past
    // data that never went out, and the end could come before the beacon has the whole code.
    beacon->setFaults({.overstatedFrames = 10});
    world.scanFor(3s);
    Bytes code(500);
    for (std::size_t index = 0; index < code.size(); ++index)
        code[index] = static_cast<std::uint8_t>(index);
    const auto client = world.pair(code);
    EXPECT_EQ(client->failureCode(), -1);
    // Success means the beacon has it all.
    EXPECT_EQ(beacon->received().longCodes, std::vector<Bytes>{code});
}

TEST(PairingTest, AVersionOneBeaconServesItsIdentity) {
    {
        BeaconWorld world;
        world.addBeacon(-50, {.version = 1});
        world.scanFor(3s);
        // A version one beacon does not give its major while scanning, so 0 stands in until the
        // pairing has read it from the beacon.
        EXPECT_EQ(world.scanner->designated->major(), 0U);
        const auto client = world.pair();
        EXPECT_EQ(client->failureCode(), -1);
        // The designated entry itself has been filled in, so the scanner sees the major as well as
        // the pairing.
        EXPECT_EQ(world.scanner->designated->major(), 0x1234U);
    }
    BeaconWorld missing;
    // Without the identity there is nothing to read the major from, so the pairing fails instead
    // of going on with 0.
    missing.addBeacon(-50, {.version = 1, .servesIdentity = false});
    missing.scanFor(3s);
    const auto refused = missing.pair();
    EXPECT_EQ(refused->failureCode(), 3);
    EXPECT_EQ(refused->outcome->localizedFailureReason(), "Missing characteristics");
}

TEST(PairingTest, RefusesIdentitiesThatDoNotFit) {
    // Values of any length either fit or fail the pairing.
    struct Case {
        // `reason` is null for the one case that must succeed. The others expect it to name the
        // value that was refused.
        const char* name;
        simulators::SimulatedBeaconFaults faults;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"short identity", {.servedIdentity = Bytes(15, 1)}, "F010"},
        {"empty major", {.servedMajor = Bytes()}, "F011"},
        {"long major", {.servedMajor = Bytes(5, 1)}, "F011"},
        {"long identity", {.servedIdentity = Bytes(300, 1), .servedMajor = Bytes(4, 1)}, nullptr},
    };
    // An identity of 15 bytes is too short while 300 bytes are accepted; a major of none or five
    // bytes is refused while four bytes are accepted.
    for (const Case& test : cases) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50, {.version = 1});
        beacon->setFaults(test.faults);
        world.scanFor(3s);
        const auto client = world.pair();
        if (!test.reason) {
            EXPECT_EQ(client->failureCode(), -1) << test.name;
            // Four bytes of 1 read as one 32-bit number.
            EXPECT_EQ(world.scanner->designated->major(), 0x01010101U);
            continue;
        }
        EXPECT_EQ(client->failureCode(), 4) << test.name;
        EXPECT_EQ(client->outcome->localizedFailureReason(), test.reason) << test.name;
        // A bad identity ends the pairing before the client is given anything to authenticate.
        EXPECT_EQ(client->authentications, 0) << test.name;
    }
}

TEST(PairingTest, AStatusWithoutATransferDeliversNothing) {
    // The lengths run from empty through partly filled to the full three bytes and far beyond, so
    // both the parsing and the missing transfer are put to the test.
    for (const Bytes& status : {Bytes{}, Bytes{0x01}, Bytes{0x01, 0x13}, Bytes{0x01, 0x13, 0x14}, Bytes(40, 0xFF)}) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50);
        beacon->setFaults({.strayStatus = status});
        world.scanFor(3s);
        const auto client = std::make_shared<RecordingClient>();
        client->answers = false;
        world.manager->pairWithClient(client);
        world.clock.advance(3s);
        EXPECT_EQ(client->authentications, 1) << status.size();
        // The stray status neither fails the pairing nor counts as the end of a transfer that has
        // not begun.
        EXPECT_EQ(client->completions, 0) << status.size();
        // A real transfer must still begin at its first byte, untouched by the stray status. 40
        // bytes take three frames.
        world.manager->currentPairing()->sendTransactionCode(Bytes(40, 3));
        world.clock.advance(1s);
        EXPECT_EQ(client->failureCode(), -1) << status.size();
        EXPECT_EQ(beacon->received().longCodes, std::vector<Bytes>{Bytes(40, 3)}) << status.size();
    }
}

/// A pairing whose client has the beacon's answers and has not yet sent its code.
std::shared_ptr<RecordingClient> pairAndAwaitTheCode(BeaconWorld& world) {
    world.scanFor(3s);
    auto client = std::make_shared<RecordingClient>();
    client->answers = false;
    world.manager->pairWithClient(client);
    world.clock.advance(3s);
    // Checked here so that a test relying on this state fails at its cause and not further on.
    EXPECT_EQ(client->authentications, 1);
    return client;
}

/// Lets the radio and the central's queue hand on what is due, and leaves the main queue's work waiting.
void handToTheCentralOnly(BeaconWorld& world) {
    const Queue callbacks = world.manager->internalCbManager()->queue();
    world.clock.advance(10ms, [&] {
        world.radio->waitUntilIdle();
        // An empty block that is waited for comes back only after the blocks queued before it, so
        // the central's callbacks have run by then. Whatever they passed to the main queue is
        // still waiting there.
        callbacks.postAndWait([] {});
    });
}

TEST(PairingTest, ALongCodeUnderWayOutlastsTheBackgroundAndTheTransferEndsThePairing) {
    // The beacon may already hold the code, so going to the background must not call the pairing a failure.
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50);
    beacon->setFaults({.silentToBursts = true});
    const auto client = pairAndAwaitTheCode(world);
    world.manager->currentPairing()->sendTransactionCode(Bytes(100, 9));
    world.clock.advance(1s);
    // Six frames for 100 bytes. The count is taken from the beacon so that the status below can
    // name the last one.
    const std::size_t frames = beacon->received().frames.size();
    ASSERT_GT(frames, 0U);

    Application::setState(ApplicationState::background);
    world.clock.advance(1s);
    EXPECT_EQ(client->completions, 0);
    EXPECT_NE(world.manager->currentPairing(), nullptr);
    beacon->setFaults({});
    // The second byte is the index of the last frame received, counted from 0, so six frames are
    // acknowledged with 5. This late status is what completes the pairing.
    beacon->sendStatus(Bytes{0x01, static_cast<std::uint8_t>(frames - 1), 0x14});
    world.clock.advance(1s);
    EXPECT_EQ(client->completions, 1);
    EXPECT_EQ(client->failureCode(), -1);
    EXPECT_EQ(beacon->received().longCodes, std::vector<Bytes>{Bytes(100, 9)});
    EXPECT_EQ(world.manager->currentPairing(), nullptr);
}

TEST(PairingTest, AStatusBeforeTheFirstBurstAcknowledgesNothing) {
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50);
    const auto client = pairAndAwaitTheCode(world);

    // The status reaches the main queue after the code, before the transfer has sent its first burst.
    world.manager->currentPairing()->sendTransactionCode(Bytes(10, 7));
    // It claims frames up to index 19 although a code of 10 bytes fills just one. Taken at its
    // word, it would end the pairing with nothing delivered.
    beacon->sendStatus(Bytes{0x01, 0x13, 0x14});
    // Moves the status onto the main queue behind the code without letting the main queue run.
    handToTheCentralOnly(world);
    world.clock.advance(1s);
    EXPECT_EQ(client->failureCode(), -1);
    EXPECT_EQ(beacon->received().longCodes, std::vector<Bytes>{Bytes(10, 7)});
}

TEST(PairingTest, AShortStatusSendsTheFirstBurstAgainUntilAFrameIsAcknowledged) {
    // Both statuses are shorter than the three bytes of a full one, so neither says which frames
    // arrived.
    for (const Bytes& shortStatus : {Bytes{}, Bytes{0x01, 0x13}}) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50);
        beacon->setFaults({.silentToBursts = true});
        const auto client = pairAndAwaitTheCode(world);
        Bytes code(500);
        for (std::size_t index = 0; index < code.size(); ++index)
            code[index] = static_cast<std::uint8_t>(index * 3);
        world.manager->currentPairing()->sendTransactionCode(code);
        world.clock.advance(1s);
        // The first burst of a 500-byte code is 20 frames; the beacon stays silent, so nothing
        // further is sent.
        ASSERT_EQ(beacon->received().frames.size(), 20U) << shortStatus.size();

        // Nothing is acknowledged yet, so the transfer starts over.
        beacon->sendStatus(shortStatus);
        world.clock.advance(1s);
        auto frames = beacon->received().frames;
        ASSERT_EQ(frames.size(), 40U) << shortStatus.size();
        EXPECT_EQ(std::vector<Bytes>(frames.begin() + 20, frames.end()),
                  std::vector<Bytes>(frames.begin(), frames.begin() + 20));

        // Once frames are acknowledged, a short status is passed over.
        beacon->sendStatus(Bytes{0x01, 0x13, 0x14});
        world.clock.advance(1s);
        // Index 0x13 acknowledges all 20 frames of the repeated burst, so the last 7 of the 27
        // follow: 20 + 20 + 7 = 47.
        ASSERT_EQ(beacon->received().frames.size(), 47U) << shortStatus.size();
        beacon->sendStatus(shortStatus);
        world.clock.advance(1s);
        EXPECT_EQ(beacon->received().frames.size(), 47U) << shortStatus.size();
        EXPECT_EQ(client->completions, 0) << shortStatus.size();

        // The index counts from the start of the current burst, so 0x06 acknowledges its seven
        // frames and with them the whole code.
        beacon->sendStatus(Bytes{0x01, 0x06, 0x14});
        world.clock.advance(1s);
        EXPECT_EQ(client->failureCode(), -1) << shortStatus.size();
        EXPECT_EQ(beacon->received().longCodes, std::vector<Bytes>{code}) << shortStatus.size();
    }
}

TEST(PairingTest, ACodeSentAsTheLinkGoesDownFindsNoBeacon) {
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50);
    const auto client = pairAndAwaitTheCode(world);

    // The code reaches the main queue after the central's queue has heard the link go down, and before the main
    // queue has.
    world.manager->currentPairing()->sendTransactionCode(std::nullopt);
    world.radio->remove(beacon);
    // After this the central's queue knows that the link is gone, while the main queue still holds
    // the code and, behind it, the news of the loss.
    handToTheCentralOnly(world);
    world.clock.advance(1s);
    // The code fails because there is no beacon to write to, which is reported before the lost
    // link can end the pairing with its own code.
    EXPECT_EQ(client->failureCode(), 4);
    EXPECT_TRUE(beacon->received().shortCodes.empty());
}

TEST(PairingTest, ABurstIsLoggedAfterItsFrames) {
    const ListeningLog log;
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50);
    beacon->setFaults({.silentToBursts = true});
    const auto client = pairAndAwaitTheCode(world);
    world.manager->currentPairing()->sendTransactionCode(Bytes(100, 9));
    world.clock.advance(1s);
    ASSERT_EQ(beacon->received().frames.size(), 6U);

    // The status reaches the main queue after the central's queue has heard the link go down, so each frame of the
    // next burst finds no beacon.
    beacon->sendStatus(Bytes{0x01, 0x02, 0x14});
    // Two separate steps fix the order: the status goes to the main queue first, and only then is
    // the link taken away on the central's queue.
    handToTheCentralOnly(world);
    world.radio->remove(beacon);
    handToTheCentralOnly(world);
    world.clock.advance(1s);
    EXPECT_EQ(client->failureCode(), 4);
    const auto lines = log.logger->messages();
    const auto sending = std::ranges::find(lines, "Sending 3 frames, which is from the 3 to 5");
    ASSERT_NE(sending, lines.end());
    // Only lines before the "Sending" line are counted. Three of them, one for each frame, show
    // that the burst is logged after its frames were tried.
    EXPECT_EQ(std::count(lines.begin(), sending, "not connected to beacon"), 3);
}

TEST(PairingTest, APairingThatEndedBeforeItsStartStaysEnded) {
    BeaconWorld world;
    const auto beacon = world.addBeacon(-50);
    world.scanFor(3s);
    const auto client = std::make_shared<RecordingClient>();
    world.manager->pairWithClient(client);
    // The start is still queued when the app leaves.
    Application::setState(ApplicationState::background);
    world.clock.advance(10s);
    EXPECT_EQ(client->completions, 1);
    EXPECT_EQ(client->failureCode(), 1);
    // The queued start has to notice that its pairing is over: the client is not asked and no
    // connection is made.
    EXPECT_EQ(client->asked, 0);
    EXPECT_EQ(beacon->received().connections, 0);
}

/// Runs its action once, on the thread that writes the line, when the library logs `trigger`.
class TriggeredLogger final : public beaconry::BLELogger {
public:
    TriggeredLogger(std::string trigger, std::function<void()> action)
        : trigger_(std::move(trigger)), action_(std::move(action)) {}

    void setLogLevel(std::int32_t) override {}
    void log(const std::string& message, std::int32_t) override {
        // fired_ is set before the action runs, so lines that the action itself causes cannot
        // start it again. The whole line has to match the trigger.
        if (message == trigger_ && !fired_.exchange(true)) action_();
    }
    bool fired() const { return fired_; }

private:
    const std::string trigger_;
    const std::function<void()> action_;
    std::atomic<bool> fired_ = false;
};

TEST(PairingTest, NothingStillQueuedAtTheEndRuns) {
    struct Case {
        const char* name;
        simulators::SimulatedBeaconFaults faults;
        // The client stops the pairing here, while the next step is already queued.
        const char* stopAt;
    };
    const std::vector<Case> cases = {
        {"retry", {.refusedConnections = 1}, "Connecting smart beacon failed, re-trying..."},
        {"authentication", {}, "Received all information from beacon."},
    };
    for (const Case& test : cases) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50);
        beacon->setFaults(test.faults);
        world.scanFor(3s);
        // A client holds on to its pairing, which therefore outlives its end.
        std::shared_ptr<beaconry::Beaconry> pairing;
        // The action runs inside the library's own log call, at the point where the next step is
        // queued but has not begun.
        const auto logger = std::make_shared<TriggeredLogger>(test.stopAt, [&] {
            pairing = world.manager->currentPairing();
            if (pairing) pairing->stop();
        });
        beaconry::BLELoggerInterface::setLoggerClass(logger);
        const auto client = std::make_shared<RecordingClient>();
        world.manager->pairWithClient(client);
        // Longer than the pairing's time limit, so a queued step or a timer that still ran would
        // change the counts below.
        world.clock.advance(40s);
        // The library's logger is set globally, and this one refers to locals of the round, so it
        // is taken out before they go.
        beaconry::BLELoggerInterface::setLoggerClass(nullptr);

        ASSERT_TRUE(logger->fired()) << test.name;
        EXPECT_EQ(client->completions, 1) << test.name;
        EXPECT_EQ(client->failureCode(), 13) << test.name;
        EXPECT_EQ(client->authentications, 0) << test.name;
        // With a refused first attempt, 0 shows that the queued retry never ran. In the other case
        // the link was already made, so 1 is expected.
        EXPECT_EQ(beacon->received().connections, test.faults.refusedConnections ? 0 : 1) << test.name;
    }
}

TEST(PairingTest, APairingStartedAsTheLastOneEndsKeepsItsOwnLink) {
    struct Case {
        const char* name;
        bool answers;
        std::function<void(BeaconWorld&)> end;
        int code;
    };
    const std::vector<Case> cases = {
        {"success", true, nullptr, -1},
        {"stop", false, [](BeaconWorld& world) { world.manager->currentPairing()->stop(); }, 13},
        {"time-out", false, nullptr, 9},
    };
    for (const Case& test : cases) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50);
        world.scanFor(3s);
        const auto first = std::make_shared<RecordingClient>();
        first->answers = test.answers;
        world.manager->pairWithClient(first);
        world.clock.advance(1s);
        // Only the "stop" case has an `end`; the others finish by themselves, at once or by the
        // time limit.
        if (test.end) test.end(world);
        // The next pairing starts as soon as the host hears of the end, before the beacon has let the old link go.
        for (int step = 0; step < 40'000 && first->completions == 0; ++step) {
            world.clock.advance(1ms);
        }
        ASSERT_EQ(first->failureCode(), test.code) << test.name;
        const auto next = world.pair();
        world.clock.advance(2s);
        EXPECT_EQ(next->completions, 1) << test.name;
        EXPECT_EQ(next->failureCode(), -1) << test.name;
        // One connection for each pairing: the late closing of the first link must not take the
        // second with it or force it to connect again.
        EXPECT_EQ(beacon->received().connections, 2) << test.name;
    }
}

TEST(PairingTest, APairingStoppedWhileItConnectsLeavesTheNextItsLink) {
    // Stopped before the radio has linked, as it links, and after.
    for (const auto into : {0ms, 1ms, 4ms, 5ms, 20ms}) {
        BeaconWorld world;
        const auto beacon = world.addBeacon(-50);
        world.scanFor(3s);
        const auto first = std::make_shared<RecordingClient>();
        world.manager->pairWithClient(first);
        // Lets the queued start run while the clock stands still, so that `into` is measured from
        // the moment of connecting.
        world.clock.settle();
        world.clock.advance(into);
        world.manager->currentPairing()->stop();
        // The stop is worked through, but no time passes before the next pairing asks for the same
        // beacon.
        world.clock.settle();
        const auto next = std::make_shared<RecordingClient>();
        world.manager->pairWithClient(next);
        world.clock.advance(5s);
        EXPECT_EQ(first->failureCode(), 13) << into.count();
        EXPECT_EQ(next->completions, 1) << into.count();
        EXPECT_EQ(next->failureCode(), -1) << into.count();
        // A connection cancelled before it was made never reaches the beacon.
        EXPECT_EQ(beacon->received().connections, into < 5ms ? 1 : 2) << into.count();
    }
}

TEST(PairingTest, TheReportNamesTheError) {
    BeaconWorld world;
    // No error given is reported as the unknown one, code 7, and not as a success.
    const Value report = json(world.manager->generatePairingReportForPairingError(std::nullopt));
    EXPECT_EQ(report["pairing_error_code"], Value(7));
    EXPECT_EQ(report["pairing_error_descr"], Value("Unknown error"));
    EXPECT_EQ(report["os"], Value("iOS"));
    EXPECT_EQ(report["identifier"], Value("example.wallet"));
    // Each world begins on a whole hour of its own.
    const auto start = std::chrono::time_point_cast<std::chrono::seconds>(platform::Clock::now());
    // The start is cut to whole seconds and the three digits after the dot are left open, so a few
    // milliseconds of simulated time do no harm. MatchesRegex covers the entire text, so nothing
    // may follow the "Z".
    EXPECT_THAT(report["date"].text().value_or(""),
                testing::MatchesRegex(fmt::format("{:%Y-%m-%dT%H:%M:%S}\\.[0-9]{{3}}Z", start)));
}

TEST(PairingTest, TheReportGivesWhatTheAppSaysOfItsVersion) {
    struct Case {
        Dictionary info;
        std::optional<std::string> version;
    };
    // Each half of the version may be missing. With both, the build stands in brackets; with one,
    // it stands alone; with neither, the report has no version text at all, not an empty one.
    const Case cases[] = {
        {{{"CFBundleShortVersionString", "2.4"}, {"CFBundleVersion", "117"}}, "2.4 (117)"},
        {{{"CFBundleVersion", "117"}}, "117"},
        {{{"CFBundleShortVersionString", "2.4"}}, "2.4"},
        {{}, std::nullopt},
    };
    // One world serves all cases, so the bundle's details must be read afresh for each report and
    // not kept from the first.
    BeaconWorld world;
    for (const Case& known : cases) {
        Application::setBundle({.identifier = "example.wallet", .info = known.info});
        const Value report = json(world.manager->generatePairingReportForPairingError(std::nullopt));
        EXPECT_EQ(report["version"].text(), known.version) << known.version.value_or("no version");
    }
}

}  // namespace
}  // namespace tests
