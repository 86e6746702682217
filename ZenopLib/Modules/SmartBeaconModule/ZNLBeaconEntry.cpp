/*
 * Wraps the beacon library's entry for a paired beacon and translates its raw numbers into the
 * app's terms. The three answers of the exchange are held by the wrapper itself, while
 * identifiers, version and payment method are asked of the library's entry on each call. Versions
 * pass through two steps, first to 0, 1 or 2 and then to a display string.
 */
#include <ZenopLib/Modules/SmartBeaconModule/ZNLBeaconEntry.h>

#include <Beaconry/Pairing/Beaconry.h>
#include <Beaconry/Records/BLEBeaconEntry.h>
#include <Platform/Core/Text/Format.h>

namespace zenop {

std::string NSStringFromInternetConnectionType(InternetConnectionType type) {
    switch (type) {
        case InternetConnectionType::online: return "online";
        case InternetConnectionType::offline: return "offline";
        default: return "undefined";
    }
}

// Versions other than 1 and 2 collapse to 0: a 3 becomes 0 and is shown as "Unknown".
int ZNLBeaconVersionFromBLEBeaconVersion(std::uint64_t version) {
    return version == 1 || version == 2 ? static_cast<int>(version) : 0;
}

std::string NSStringFromBeaconVersion(int version) {
    switch (version) {
        case 1: return "1";
        case 2: return "2 rev 1";
        default: return "Unknown";
    }
}

ZNLBeaconEntry::ZNLBeaconEntry(std::shared_ptr<beaconry::BLEBeaconEntry> bleBeacon, std::optional<Bytes> challenge,
                               std::optional<Bytes> response, std::optional<Bytes> randomResponse)
    : bleBeacon_(std::move(bleBeacon)),
      challenge_(std::move(challenge)),
      response_(std::move(response)),
      randomResponse_(std::move(randomResponse)) {
    // Tests the member, because the parameter has been moved from by now. The accessors
    // dereference bleBeacon_ without a check and rely on this.
    if (!bleBeacon_) throw std::invalid_argument("A beacon entry needs the beacon library's entry");
}

ZNLBeaconEntry ZNLBeaconEntry::entryWithPairing(const beaconry::Beaconry& pairing) {
    const auto& beacon = pairing.beacon();
    return ZNLBeaconEntry(beacon, beacon->challenge(), beacon->response(), beacon->randomResponse());
}

Uuid ZNLBeaconEntry::macAddress() const {
    return bleBeacon_->identifier();
}

std::optional<Uuid> ZNLBeaconEntry::serviceUUID() const {
    return Uuid::parse(bleBeacon_->serviceUUID());
}

std::uint32_t ZNLBeaconEntry::major() const {
    return bleBeacon_->major();
}

std::uint32_t ZNLBeaconEntry::minor() const {
    return bleBeacon_->minor();
}

int ZNLBeaconEntry::beaconVersion() const {
    return ZNLBeaconVersionFromBLEBeaconVersion(bleBeacon_->beaconVersion());
}

std::string ZNLBeaconEntry::beaconVersionString() const {
    return NSStringFromBeaconVersion(beaconVersion());
}

bool ZNLBeaconEntry::supportsLongTransactionID() const {
    return bleBeacon_->supportsLongTransactionID();
}

// Method 0 is offline only and method 1 online only; for method 2 on a version 2 beacon both this
// and isOnlineOnlyPayment are false.
bool ZNLBeaconEntry::isOfflineOnlyPayment() const {
    return bleBeacon_->supportedPaymentMethod() == 0;
}

// Version 1 counts as online only whatever its payment method says.
bool ZNLBeaconEntry::isOnlineOnlyPayment() const {
    return bleBeacon_->beaconVersion() == 1 || bleBeacon_->supportedPaymentMethod() == 1;
}

// A service UUID that does not parse is written as "(null)", for example "Beacon <(null)|10|20>,
// version 2 rev 1".
std::string ZNLBeaconEntry::description() const {
    const auto uuid = beaconUUID();
    return fmt::format("Beacon <{}|{}|{}>, version {}", uuid ? uuid->toString() : "(null)", major(), minor(),
                       beaconVersionString());
}

}  // namespace zenop
