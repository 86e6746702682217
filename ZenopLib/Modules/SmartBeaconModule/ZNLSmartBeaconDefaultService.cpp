/*
 * Drives a check-in with a payment beacon from the pairing request to the success or failure that
 * the delegate hears of. pairWithBeacon opens a numbered check-in, and the pairing library calls
 * back through shouldStartPairing, didStartPairing, authenticatePairing and didCompletePairing.
 * Meanwhile a merchant lookup settles internetConnectionType_ as online, or as offline when the
 * lookup fails for other than business reasons. The app answers with confirmOnlinePairing or
 * confirmOfflinePayment, which send a code to the beacon. checkIn_ ties the steps together: its id
 * and pairing tell late callbacks of an earlier check-in from current ones.
 */
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconDefaultService.h>

#include <Beaconry/Pairing/Beaconry.h>
#include <Beaconry/Scanning/BeaconryManager.h>
#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Queue.h>
#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/SmartBeacon/ZNLPaymentAuthorizationBuilder.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconError.h>

namespace zenop {
namespace {

/// The beacon library's method of a beacon that takes both kinds of payment.
constexpr std::uint64_t onlineAndOffline = 2;
constexpr std::uint64_t offlineOnly = 0;

}  // namespace

// Members are initialised in the order of their declaration, so backendService_ has to be declared
// before merchantService_, which copies from it. The given manager is just kept here; it is put to
// use in initialize.
ZNLSmartBeaconDefaultService::ZNLSmartBeaconDefaultService(std::shared_ptr<ZNLBackendService> backendService,
                                                           std::shared_ptr<beaconry::BeaconryManager> pairingManager)
    : backendService_(std::move(backendService)),
      merchantService_(backendService_),
      givenManager_(std::move(pairingManager)),
      beaconInfoTransformer_(ZNLSmartbeaconInfoToBLEBeaconInfoTransformer()) {}

ZNLSmartBeaconDefaultService::~ZNLSmartBeaconDefaultService() = default;

// Connects to the pairing manager once; later calls return at the flag. Beacon infos and the
// delegate are set before scanning starts, so the first beacons found are already matched against
// them and reported here. The manager is used through the member, because manager() would take
// lock_ again.
void ZNLSmartBeaconDefaultService::initialize() {
    const std::lock_guard lock(lock_);
    if (isInitialized_) return;
    // Without a manager from the constructor, the library's shared instance is used.
    pairingManager_ = givenManager_ ? givenManager_ : beaconry::BeaconryManager::instance();
    if (bleInfos_) pairingManager_->setBeaconInfos(*bleInfos_);
    pairingManager_->setScanningDelegate(weak_from_this());
    reset();
    registerToApplicationNotifications();
    pairingManager_->startBeaconScanning();
    isInitialized_ = true;
}

std::optional<std::map<std::string, beaconry::BLEBeaconInfo>> ZNLSmartBeaconDefaultService::bleInfos() const {
    const std::lock_guard lock(lock_);
    return bleInfos_;
}

// May run before initialize: the infos then wait in bleInfos_ until initialize hands them to the
// manager. A configuration that does not transform leaves the earlier infos in force.
void ZNLSmartBeaconDefaultService::remoteConfigurationDidChange(ZNLRemoteConfigurationService& service) {
    auto infos = beaconInfoTransformer_.transformedValue(service.smartbeaconInfos());
    if (!infos) return;
    const std::lock_guard lock(lock_);
    bleInfos_ = std::move(infos);
    if (pairingManager_) pairingManager_->setBeaconInfos(*bleInfos_);
}

// Returns the decision to undecided and forgets the merchant. The check-in, pairing_ and
// isOnlinePayment_ are left alone, so callers end the check-in themselves.
void ZNLSmartBeaconDefaultService::reset() {
    internetConnectionType_ = InternetConnectionType::undefined;
    merchantInfo_.reset();
}

// The handlers capture a weak pointer, so the notification center does not keep the service alive,
// and a notification after its end does nothing.
void ZNLSmartBeaconDefaultService::registerToApplicationNotifications() {
    auto& center = NotificationCenter::defaultCenter();
    applicationObservers_.push_back(center.addObserver(platform::Application::willEnterForegroundNotification,
                                                       [weak = weak_from_this()](const auto&) {
                                                           if (const auto self = weak.lock())
                                                               self->applicationWillEnterForeground();
                                                       }));
    applicationObservers_.push_back(center.addObserver(platform::Application::didEnterBackgroundNotification,
                                                       [weak = weak_from_this()](const auto&) {
                                                           if (const auto self = weak.lock())
                                                               self->applicationDidEnterBackground();
                                                       }));
}

void ZNLSmartBeaconDefaultService::applicationWillEnterForeground() {
    startBeaconScanning();
}

void ZNLSmartBeaconDefaultService::applicationDidEnterBackground() {
    stopBeaconScanning();
}

// Hands out a copy taken under the lock, so callers talk to the manager without holding it. Null
// until initialize has run.
std::shared_ptr<beaconry::BeaconryManager> ZNLSmartBeaconDefaultService::manager() const {
    const std::lock_guard lock(lock_);
    return pairingManager_;
}

void ZNLSmartBeaconDefaultService::startBeaconScanning() {
    ZNL_LOG(verbose, smartBeacon, "Start beacon scanning");
    if (const auto manager = this->manager()) manager->startBeaconScanning();
}

void ZNLSmartBeaconDefaultService::stopBeaconScanning() {
    ZNL_LOG(verbose, smartBeacon, "Stop beacon scanning");
    if (const auto manager = this->manager()) manager->stopBeaconScanning();
}

// Passed on whether or not a check-in is running.
void ZNLSmartBeaconDefaultService::didDetectCloseProximity() {
    if (const auto delegate = beaconDelegate()) delegate->beaconServiceDidDetectBeacon(*this);
}

// Opens a new check-in in place of any current one. The rising id is what makes answers to the old
// one recognisable: if lookup 1 answers while check-in 2 runs, the ids differ and the answer is
// not taken for the new check-in.
void ZNLSmartBeaconDefaultService::pairWithBeacon() {
    checkIn_ = CheckIn{.id = ++lastCheckIn_};
    const auto manager = this->manager();
    if (!manager) {
        // Before `initialize` there is no manager to ask, and the caller still waits for an answer.
        Queue::main().post([weak = weak_from_this(), id = checkIn_->id] {
            const auto self = weak.lock();
            if (!self || !self->checkIn_ || self->checkIn_->id != id) return;
            self->pairingDidFail(ZNLSmartBeaconError::errorWithType(ZNLSmartBeaconError::noBeaconInRangeType));
        });
        return;
    }
    manager->pairWithClient(weak_from_this());
}

// Not a plain test: the first new pairing that is asked about becomes the check-in's own, and from
// then on other pairings are refused. Callbacks ask this before they touch any state, and a true
// result guarantees that checkIn_ is set.
bool ZNLSmartBeaconDefaultService::belongsToCheckIn(const std::shared_ptr<beaconry::Beaconry>& pairing) {
    if (!checkIn_) return false;
    if (!checkIn_->pairing) {
        // The pairing of the check-in before may still end after this one began; that end is not this one's.
        if (pairing == pairing_) return false;
        checkIn_->pairing = pairing;
    }
    return checkIn_->pairing == pairing;
}

bool ZNLSmartBeaconDefaultService::shouldStartPairing(const std::shared_ptr<beaconry::Beaconry>& pairing) {
    if (!belongsToCheckIn(pairing)) return false;
    const ZNLBeaconEntry entry = ZNLBeaconEntry::entryWithPairing(*pairing);
    const auto& beacon = *pairing->beacon();
    ZNL_LOG(verbose, smartBeacon, "Should start pairing with beacon service UUID: {}, {}", beacon.serviceUUID(),
            beacon.description());
    if (beacon.supportedPaymentMethod() != onlineAndOffline) {
        ZNL_LOG(info, smartBeacon, "Beacon supports {} payment: {}",
                beacon.supportedPaymentMethod() == 1 ? "Online only" : "Offline only", beacon.description());
    }
    // Without a delegate nobody can agree to the pairing, so the answer is no.
    const auto delegate = beaconDelegate();
    return delegate && delegate->shouldStartPairingWithBeacon(*this, entry);
}

// Announces the pairing and then chooses the way to a decision: payment method 0 goes straight to
// offline, while 1 and 2 go on to the merchant lookup.
void ZNLSmartBeaconDefaultService::didStartPairing(const std::shared_ptr<beaconry::Beaconry>& pairing) {
    if (!belongsToCheckIn(pairing)) return;
    const std::uint64_t id = checkIn_->id;
    const ZNLBeaconEntry entry = ZNLBeaconEntry::entryWithPairing(*pairing);
    const std::shared_ptr<beaconry::BLEBeaconEntry> beacon = pairing->beacon();
    ZNL_LOG(verbose, smartBeacon, "Did start pairing with beacon service UUID: {}, {}", beacon->serviceUUID(),
            beacon->description());
    // Stored before the delegate is called, so that a stopPairing from inside that call reaches
    // this pairing.
    pairing_ = pairing;
    if (const auto delegate = beaconDelegate()) delegate->didPairingStartedWithBeacon(*this, entry);
    // The delegate may have stopped the check-in or begun another one, and the lookup must not run
    // on behalf of either. Comparing the id also catches a replacement, which a null test would
    // miss.
    if (!checkIn_ || checkIn_->id != id) return;
    if (beacon->supportedPaymentMethod() != offlineOnly) {
        getMerchantInfoForBeaconEntry(beacon);
    } else {
        activateOfflinePairingWithBeacon(*beacon);
    }
}

bool ZNLSmartBeaconDefaultService::shouldFetchMerchantInfoForForBeaconEntry(
    const beaconry::BLEBeaconEntry& beacon) const {
    return beacon.beaconVersion() > 1;
}

// Needs a running check-in, whose id goes along with the request so that the answer can be matched
// to it. Beacons of version 1 or lower are not looked up and go to the offline path.
void ZNLSmartBeaconDefaultService::getMerchantInfoForBeaconEntry(
    const std::shared_ptr<beaconry::BLEBeaconEntry>& beacon) {
    ZNL_LOG(verbose, smartBeacon, "Will retrieve merchant information for beacon {}.", beacon->description());
    if (!shouldFetchMerchantInfoForForBeaconEntry(*beacon)) {
        activateOfflinePairingWithBeacon(*beacon);
        return;
    }
    merchantService_.getMerchantInfoForBeacon(
        *beacon, pairingTimeout_,
        [weak = weak_from_this(), id = checkIn_->id](Result<ZNLMerchantInformationResponse> result) {
            if (const auto self = weak.lock()) self->merchantLookupDidAnswer(id, std::move(result));
        });
}

// Sorts the answer by check-in first and by outcome second. For the current check-in, a merchant
// means online, a business error ends the check-in, and any other error, such as an answer that
// did not decode, falls back to offline.
void ZNLSmartBeaconDefaultService::merchantLookupDidAnswer(std::uint64_t checkIn,
                                                           Result<ZNLMerchantInformationResponse> result) {
    if (!checkIn_ || checkIn_->id != checkIn) {
        // The check-in is over. After an online pairing the payment goes on, and the merchant only fills it in.
        if (completedOnlineCheckIn_ == checkIn && result) {
            if (const auto delegate = beaconDelegate()) delegate->didReceiveMerchantInfo(*this, *result);
        } else {
            ZNL_LOG(info, smartBeacon, "Dropping the merchant lookup of a check-in that is over");
        }
        return;
    }
    // Also clears the merchant on an error, so that none remains beside an offline decision.
    merchantInfo_ = result ? std::optional(*result) : std::nullopt;
    if (result) {
        ZNL_LOG(verbose, smartBeacon, "Online pairing activated");
        internetConnectionType_ = InternetConnectionType::online;
        if (const auto delegate = beaconDelegate()) delegate->didReceiveMerchantInfo(*this, *result);
        return;
    }
    if (isZNLErrorWithCode(result.error(), ZNLBackendErrorCode::business)) {
        pairingDidFail(result.error());
        return;
    }
    if (pairing_) activateOfflinePairingWithBeacon(*pairing_->beacon());
}

// Settles on offline when the beacon can take the long transaction ID that such a payment needs.
// The delegate then gets an empty merchant as the sign that none was found; otherwise the check-in
// fails as incompatible.
void ZNLSmartBeaconDefaultService::activateOfflinePairingWithBeacon(const beaconry::BLEBeaconEntry& beacon) {
    if (beacon.supportsLongTransactionID()) {
        ZNL_LOG(verbose, smartBeacon, "Offline pairing activated");
        internetConnectionType_ = InternetConnectionType::offline;
        if (const auto delegate = beaconDelegate()) delegate->didReceiveMerchantInfo(*this, std::nullopt);
        return;
    }
    ZNL_LOG(error, smartBeacon,
            "Cannot start an offline payment with a beacon that does not support long transaction ID: {} service "
            "UUID: {}",
            beacon.description(), beacon.serviceUUID());
    pairingDidFail(ZNLSmartBeaconError::errorWithType(ZNLSmartBeaconError::incompatibleBeaconType));
    if (pairing_) pairing_->stop();
}

// Called when the pairing is ready for its code. It reconciles the decision so far with what the
// beacon accepts, then asks the delegate for the code by reporting success.
void ZNLSmartBeaconDefaultService::authenticatePairing(const std::shared_ptr<beaconry::Beaconry>& pairing) {
    if (!belongsToCheckIn(pairing)) {
        // A pairing of a check-in that is over gets no code.
        pairing->stop();
        return;
    }
    // A repeated request for a pairing already authenticated is not announced again.
    if (pairing == authenticatedPairing_) return;
    ZNL_LOG(verbose, smartBeacon, "Authenticate pairing with beacon service UUID: {}, {}",
            pairing->beacon()->serviceUUID(), pairing->beacon()->description());
    const ZNLBeaconEntry entry = ZNLBeaconEntry::entryWithPairing(*pairing);
    // An offline-only beacon overrides whatever was decided or left open.
    if (entry.isOfflineOnlyPayment()) internetConnectionType_ = InternetConnectionType::offline;
    // Here the fallback can turn out to be impossible: with payment method 1, a lookup that failed
    // technically may have chosen offline, which this beacon does not take.
    if (entry.isOnlineOnlyPayment() && internetConnectionType_ == InternetConnectionType::offline) {
        pairingDidFail(ZNLSmartBeaconError::errorWithType(ZNLSmartBeaconError::incompatibleBeaconType));
        return;
    }
    // An undecided check-in counts as online. If the lookup is still under way here, the payment
    // goes ahead online and the merchant follows later through merchantLookupDidAnswer.
    isOnlinePayment_ = !entry.isOfflineOnlyPayment() && internetConnectionType_ != InternetConnectionType::offline;
    if (entry.beaconVersion() == 1 && isOnlinePayment_ && !merchantInfo_)
        getMerchantInfoForBeaconEntry(pairing->beacon());
    if (const auto delegate = beaconDelegate()) delegate->didPairingSucceedWithBeacon(*this, entry, isOnlinePayment_);
    authenticatedPairing_ = pairing;
}

// Ends the check-in with the pairing. An error takes the common failure path; a success clears the
// check-in, confirms an offline payment to the delegate or remembers an online one, and resets the
// decision.
void ZNLSmartBeaconDefaultService::didCompletePairing(const std::shared_ptr<beaconry::Beaconry>& pairing,
                                                      const std::optional<platform::Error>& error) {
    if (!belongsToCheckIn(pairing)) {
        ZNL_LOG(info, smartBeacon, "Ignoring the end of a pairing whose check-in is over: {}",
                error ? error->description() : "success");
        // Cleared just for the same pairing, so the late end of an old one does not erase the mark
        // of a newer one.
        if (pairing == authenticatedPairing_) authenticatedPairing_.reset();
        return;
    }
    if (error) {
        ZNL_LOG(error, smartBeacon, "Could not connect to smart beacon: {}", error->description());
        pairingDidFail(ZNLSmartBeaconError::errorWithBLEType(error->code(), *error));
    } else {
        // Saved before the check-in is cleared, because the online branch still needs it.
        const std::uint64_t id = checkIn_->id;
        checkIn_.reset();
        if (!isOnlinePayment_) {
            ZNL_LOG(verbose, smartBeacon, "Did complete pairing for offline payment with beacon: {}",
                    pairing->beacon()->description());
            if (const auto delegate = beaconDelegate()) delegate->beaconServiceDidOfflineConfirmationSent(*this);
            if (const auto manager = this->manager()) {
                manager->stopBeaconScanning();
                manager->startBeaconScanning();
            }
        } else {
            // Lets a lookup that answers after this point still deliver its merchant. If check-in
            // 4 completed online, answer 4 reaches the delegate although checkIn_ is empty.
            completedOnlineCheckIn_ = id;
        }
        reset();
    }
    authenticatedPairing_.reset();
}

// The common end of a failed check-in. The pairing is stopped before the delegate hears of the
// failure, and the decision is cleared last.
void ZNLSmartBeaconDefaultService::pairingDidFail(const Error& error) {
    ZNL_LOG(error, smartBeacon, "Failed to pair with beacon: {}", error.description());
    // The check-in ends here, so that the pairing's own end after the stop is not a second failure.
    checkIn_.reset();
    if (pairing_) pairing_->stop();
    if (const auto delegate = beaconDelegate()) delegate->didBeaconPairingFailed(*this, error);
    reset();
}

void ZNLSmartBeaconDefaultService::stopPairing() {
    // Whoever stops the check-in learns nothing more of it. Its pairing's own end is then dropped, so the decision
    // is cleared here, where that end would have cleared it: the next check-in starts undecided.
    checkIn_.reset();
    if (pairing_) pairing_->stop();
    reset();
}

// The closure holds its own reference to the pairing, so the code goes to the pairing that was
// current at the call even if pairing_ changes before the global queue runs it. Without a pairing,
// nothing is sent.
void ZNLSmartBeaconDefaultService::sendTransactionCode(std::optional<Bytes> code) {
    const std::shared_ptr<beaconry::Beaconry> pairing = pairing_;
    if (!pairing) return;
    Queue::global().post([pairing, code = std::move(code)] { pairing->sendTransactionCode(code); });
}

// An empty code is the online confirmation, as opposed to the payment authorization sent for
// offline.
void ZNLSmartBeaconDefaultService::confirmOnlinePairing() {
    ZNL_LOG(verbose, smartBeacon, "Confirm online pairing with connections state = {}",
            NSStringFromInternetConnectionType(internetConnectionType_));
    sendTransactionCode(std::nullopt);
}

// Builds the signed authorization and sends it as the transaction code. If it cannot be built, a
// running check-in fails and nothing is sent; without a running check-in the error is just logged.
void ZNLSmartBeaconDefaultService::confirmOfflinePayment(ByteView paymentSignature,
                                                         std::string_view certificateFingerprint,
                                                         const ZNLPaymentInfo& paymentInfo,
                                                         const ZNLBeaconEntry& /*beaconEntry*/, ByteView hmac,
                                                         Date timestamp,
                                                         const std::optional<std::string>& financialAccountId) {
    // Starts out as a failure, so a payment without an order UUID takes the same error path as a
    // builder that fails.
    Result<Bytes> authorization = Failure(ZNLSmartBeaconError::errorWithType(7));
    if (paymentInfo.orderUuid) {
        authorization = ZNLPaymentAuthorizationBuilder::offlinePaymentAuthorization(
            *paymentInfo.orderUuid, financialAccountId.value_or(""), timestamp, paymentSignature,
            certificateFingerprint, hmac);
    }
    if (!authorization) {
        ZNL_LOG(error, smartBeacon, "Failed to create paymentAuthorization. {}", authorization.error().description());
        // Sending nothing would write the short code, and the beacon would take the payment as done.
        if (checkIn_) pairingDidFail(ZNLSmartBeaconError::errorWithType(7, authorization.error()));
        return;
    }
    ZNL_LOG(verbose, smartBeacon, "Size of payment authorization: {}", authorization->size());
    ZNL_LOG(verbose, smartBeacon, "Confirming offline payment with connections state = {}",
            NSStringFromInternetConnectionType(internetConnectionType_));
    sendTransactionCode(std::move(*authorization));
}

}  // namespace zenop
