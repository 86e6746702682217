#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <Platform/Core/Values/Bytes.h>
#include <Platform/Core/Values/Uuid.h>
#include <ZenopLib/Commons/Prelude.h>

namespace beaconry {
class BLEBeaconEntry;
class Beaconry;
}  // namespace beaconry

namespace zenop {

/// The online or offline decision of one check-in.
enum class InternetConnectionType { undefined = 0, online = 1, offline = 2 };

/// "online", "offline" or "undefined".
std::string NSStringFromInternetConnectionType(InternetConnectionType type);

/// 0 undetermined, 1 an old beacon without manufacturer data, 2 one whose manufacturer data carries major and minor.
int ZNLBeaconVersionFromBLEBeaconVersion(std::uint64_t version);
/// "1", "2 rev 1" or "Unknown".
std::string NSStringFromBeaconVersion(int version);

/// A paired beacon, as the smart-beacon service hands it to its delegate. The answers of the exchange are copied when
/// the entry is made; the rest is read from the beacon library's entry. Any thread.
class ZNLBeaconEntry {
public:
    ZNLBeaconEntry(std::shared_ptr<beaconry::BLEBeaconEntry> bleBeacon, std::optional<Bytes> challenge,
                   std::optional<Bytes> response, std::optional<Bytes> randomResponse);

    /// The pairing's beacon with its answers.
    static ZNLBeaconEntry entryWithPairing(const beaconry::Beaconry& pairing);

    const std::shared_ptr<beaconry::BLEBeaconEntry>& bleBeacon() const { return bleBeacon_; }
    const std::optional<Bytes>& challenge() const { return challenge_; }
    const std::optional<Bytes>& response() const { return response_; }
    const std::optional<Bytes>& randomResponse() const { return randomResponse_; }

    /// The peripheral's identifier.
    Uuid macAddress() const;
    /// Nothing when the service UUID is no UUID.
    std::optional<Uuid> serviceUUID() const;
    std::optional<Uuid> beaconUUID() const { return serviceUUID(); }
    std::uint32_t major() const;
    std::uint32_t minor() const;
    int beaconVersion() const;
    std::string beaconVersionString() const;
    bool supportsLongTransactionID() const;

    /// Whether the beacon takes only offline payments.
    bool isOfflineOnlyPayment() const;
    /// Whether the beacon is old or configured for online payments only.
    bool isOnlineOnlyPayment() const;

    /// "Beacon <uuid|major|minor>, version …".
    std::string description() const;

private:
    std::shared_ptr<beaconry::BLEBeaconEntry> bleBeacon_;
    std::optional<Bytes> challenge_;
    std::optional<Bytes> response_;
    std::optional<Bytes> randomResponse_;
};

}  // namespace zenop
