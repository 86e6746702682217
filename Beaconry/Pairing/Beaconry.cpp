/*
 * Runs one pairing with one beacon, from asking the client for permission to reporting a single
 * result. On the main queue, `pairWithBeacon` opens a connection, whose reports lead to the
 * challenge and then to the client's authentication step. The client answers with
 * `sendTransactionCode`, and the acknowledged write ends the pairing. Failures meet in
 * `failPairingWithOsError`, which either schedules another connection or ends the pairing through
 * `didCompletePairingWithError`, as success does. The completion flag is shared by these paths:
 * the first result wins, and steps still queued check it before they go on.
 */
#include <Beaconry/Pairing/Beaconry.h>

#include <Beaconry/Records/BeaconryError.h>
#include <Beaconry/Timeline/BLELoggerInterface.h>

namespace beaconry {

using namespace platform;

namespace {

// Counts reconnections on top of the first attempt: a failure with the counter at 0, 1 or 2
// connects again, at 3 it ends the pairing.
constexpr std::int32_t retriesOfConnecting = 3;

Dictionary method(std::string_view name) {
    return {{"method", name}};
}

}  // namespace

Beaconry::Beaconry(std::weak_ptr<BeaconryClient> client, std::shared_ptr<BLEBeaconEntry> beacon,
                   std::shared_ptr<BLEEventLogger> eventLogger, std::shared_ptr<CentralManager> cbManager,
                   std::weak_ptr<BeaconryPairingOwner> owner)
    : eventLogger_(std::move(eventLogger)),
      beaconToPair_(std::move(beacon)),
      client_(std::move(client)),
      cbManager_(std::move(cbManager)),
      owner_(std::move(owner)) {}

std::string Beaconry::description() const {
    return fmt::format("<Beaconry: {}>", static_cast<const void*>(this));
}

// The posted closure holds a strong reference, so the pairing lives until `body` has run. The
// object must already be owned by a `shared_ptr`, which rules out calls from the constructor.
template <class Body>
void Beaconry::onMain(Body body) {
    Queue::main().post([self = shared_from_this(), body = std::move(body)]() mutable { body(*self); });
}

void Beaconry::logEvent(std::uint64_t type, const std::optional<Dictionary>& parameters) const {
    if (eventLogger_) eventLogger_->logEvent(type, parameters);
}

bool Beaconry::hasCompleted() const {
    const std::lock_guard lock(completionLock_);
    return didSendCompletionToClient_;
}

// An owner that is gone counts as Bluetooth being off, which blocks both the start and any retry.
bool Beaconry::isBluetoothOn() const {
    const auto owner = owner_.lock();
    return owner && owner->bluetoothOn();
}

void Beaconry::pairWithBeacon() {
    onMain([](Beaconry& self) {
        // A pairing that ended before its start came round stays ended.
        if (self.hasCompleted()) return;
        // Checked first because the later steps, `connect` included, dereference the beacon
        // without a test.
        if (!self.beaconToPair_) {
            self.logEvent(PairingFailure, Dictionary{{"reason", "noBeacon"}});
            return self.failPairingWithOsError(std::nullopt, 11, std::nullopt);
        }
        if (!self.isBluetoothOn()) {
            bleLog(1, "Bluetooth is turned off");
            self.logEvent(PairingFailure, Dictionary{{"reason", "bluetoothOff"}});
            return self.failPairingWithOsError(std::nullopt, 0, std::nullopt);
        }
        self.logEvent(APICommunication, method("shouldStartPairing:"));
        // A client that no longer exists is treated like one that refuses: both end with code 14.
        const auto client = self.client_.lock();
        if (!client || !client->shouldStartPairing(self.shared_from_this())) {
            self.logEvent(PairingFailure, Dictionary{{"reason", "clientOptedOut"}});
            return self.failPairingWithOsError(std::nullopt, 14, std::nullopt);
        }
        // The client's own code has just run, so completion is checked again here and after
        // `didStartPairing`.
        if (self.hasCompleted()) return;
        self.logEvent(PairingStarted, Dictionary{{"h", self.beaconToPair_->handle()}});
        self.logEvent(APICommunication, method("didStartPairing:"));
        client->didStartPairing(self.shared_from_this());
        if (self.hasCompleted()) return;
        // Set once per pairing and not restarted by `connect`, so the 30 seconds cover all retries
        // together. The weak capture keeps the timer from prolonging the pairing's life.
        self.pairingTimeout_ = Timer::once(Queue::main(), std::chrono::seconds(30), [weak = self.weak_from_this()] {
            if (const auto pairing = weak.lock()) pairing->pairingTimeoutExpired();
        });
        self.connect();
    });
}

void Beaconry::connect() {
    // A retry arrives here after a delay, during which the pairing may have ended.
    if (hasCompleted()) return;
    logEvent(ConnectionStarted, Dictionary{{"h", beaconToPair_->handle()}});
    auto connection = std::make_shared<BLEBeaconConnection>(eventLogger_, owner_);
    // The delegate and the member are both set before connecting, so a report finds them in place.
    // Each attempt gets a fresh connection, replacing the previous one.
    connection->setDelegate(weak_from_this());
    beaconConnection_ = connection;
    connection->connectBeacon(beaconToPair_, cbManager_);
}

void Beaconry::readyToSendChallenge() {
    if (beaconConnection_) beaconConnection_->sendChallenge();
}

void Beaconry::didReceiveAllInformation() {
    {
        // Test and set happen under one lock, so repeated reports from the connection lead to one
        // authentication request per pairing.
        const std::lock_guard lock(authenticationLock_);
        if (didSendAuthenticationToClient_) {
            bleLog(1, "Beaconry ignoring multiple calls to authenticatePairing:, client already informed");
            return;
        }
        didSendAuthenticationToClient_ = true;
    }
    onMain([](Beaconry& self) {
        if (self.hasCompleted()) return;
        self.logEvent(APICommunication, method("authenticatePairing:"));
        if (const auto client = self.client_.lock()) client->authenticatePairing(self.shared_from_this());
    });
}

void Beaconry::sendTransactionCode(const std::optional<Bytes>& code) {
    logEvent(APICommunication, method("sendTransactionCode:"));
    if (code && !code->empty()) isWritingLongCode_ = true;
    onMain([code](Beaconry& self) {
        // Completion clears the connection, so a code that arrives after the end is dropped here.
        // An absent or empty code selects the short-code write.
        if (!self.beaconConnection_) return;
        if (code && !code->empty()) {
            self.beaconConnection_->writeLongOfflineCode(*code);
        } else {
            self.beaconConnection_->writeTransactionCode();
        }
    });
}

void Beaconry::writeTransactionCodeSucceeded() {
    logEvent(PairingSuccess, Dictionary{{"h", beaconToPair_ ? beaconToPair_->handle() : -1}});
    if (beaconConnection_) beaconConnection_->disconnect();
    didCompletePairingWithError(std::nullopt);
}

void Beaconry::stop() {
    logEvent(APICommunication, method("stop"));
    onMain([](Beaconry& self) {
        self.logEvent(PairingCancelled);
        if (self.beaconConnection_) self.beaconConnection_->disconnect();
        // Code 13 is never retried. If a result was already delivered, the completion flag keeps
        // this one from the client.
        self.failPairingWithOsError(std::nullopt, 13, std::nullopt);
    });
}

void Beaconry::pairingTimeoutExpired() {
    failPairingWithOsError(std::nullopt, 9, "Pairing timeout expired");
}

void Beaconry::bluetoothHasBeenDisabled() {
    if (!beaconConnection_ || beaconConnection_->disconnected()) return;
    bleLog(1, "Bluetooth has been disabled while the beaconConnection was still active");
    failPairingWithOsError(std::nullopt, 0, std::nullopt);
}

void Beaconry::didDisconnectWithConnectionState(std::int64_t state, const std::optional<Error>& osError) {
    if (hasCompleted()) return;
    // `state` is the one held before the link went down: 1 or 2 fails the pairing with code 5,
    // while 0 is ignored.
    if (state == BLEBeaconConnection::connecting || state == BLEBeaconConnection::ready) {
        failPairingWithOsError(osError, 5, std::nullopt);
    }
}

void Beaconry::failPairingWithOsError(const std::optional<Error>& osError, std::int64_t libraryError,
                                      const std::optional<std::string>& alternativeErrorText) {
    // Keeps the pairing alive should the calls below release the last other reference.
    const auto keep = shared_from_this();
    // Only code 2 can be retried, and the client hears nothing of it. With the counter at 1, it
    // becomes 2 and `connect` runs after 200 ms; with it at 3, the failure is final.
    if (libraryError == 2 && reconnectCounter_ < retriesOfConnecting && isBluetoothOn() && !hasCompleted()) {
        bleLog(8, "Connecting smart beacon failed, re-trying...");
        ++reconnectCounter_;
        Queue::main().postAfter(std::chrono::milliseconds(200), [weak = weak_from_this()] {
            if (const auto pairing = weak.lock()) pairing->connect();
        });
        return;
    }
    const std::string text = alternativeErrorText ? *alternativeErrorText : osError ? osError->description() : "";
    logEvent(PairingFailure, Dictionary{{"reason", "pairingError"}, {"code", libraryError}, {"text", text}});
    bleLog(8, "Forcing disconnect from peripheral after non-recoverable error...");
    if (beaconConnection_) beaconConnection_->disconnect();
    didCompletePairingWithError(beaconryError(libraryError, osError, alternativeErrorText));
}

void Beaconry::didCompletePairingWithError(const std::optional<Error>& error) {
    {
        // The lock covers only the flag and is released before the client or owner is called,
        // since `hasCompleted` takes it too.
        const std::lock_guard lock(completionLock_);
        if (didSendCompletionToClient_) {
            bleLog(1, "Beaconry ignoring multiple calls to didCompletePairingWithError:, client already informed");
            return;
        }
        didSendCompletionToClient_ = true;
    }
    bleLog(8, "* <-- didCompletePairing:{} error:{}", description(), error ? error->description() : "(null)");
    const auto self = shared_from_this();
    // Posted rather than called directly, so that on the main queue the client hears the result
    // after the cleanup below. The captured `self` keeps the pairing alive until then.
    Queue::main().post([self, error] {
        self->logEvent(APICommunication, method("didCompletePairing:error:"));
        if (const auto client = self->client_.lock()) client->didCompletePairing(self, error);
    });
    pairingTimeout_.cancel();
    if (beaconConnection_) beaconConnection_->disconnect();
    if (const auto owner = owner_.lock()) owner->didCompletePairing(self);
    // The member is emptied first, while the local pointer holds the connection long enough to
    // detach its delegate, so later reports no longer reach this pairing.
    if (const auto connection = std::exchange(beaconConnection_, nullptr)) connection->setDelegate({});
}

}  // namespace beaconry
