#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <Beaconry/Records/BLEBeaconInfo.h>
#include <Beaconry/Signal/BLERSSIClassifier.h>
#include <Beaconry/Signal/BLERSSIFilter.h>
#include <Beaconry/Signal/BLESignalBin.h>
#include <Platform/Bluetooth/Peripheral.h>
#include <Platform/Core/Utilities/Locked.h>

namespace beaconry {

/// One peripheral that advertised a configured service. The manager creates and updates it on its processing queue;
/// the host reads it on the main queue while later advertisements may still change the advertised fields, which are
/// therefore atomic. The signal objects belong to the strategy, under the device table's lock.
class BLEBeaconEntry {
public:
    /// Takes the next handle of the process.
    BLEBeaconEntry(const BLEBeaconInfo& info, std::shared_ptr<platform::Peripheral> peripheral);
    ~BLEBeaconEntry();
    BLEBeaconEntry(const BLEBeaconEntry&) = delete;
    BLEBeaconEntry& operator=(const BLEBeaconEntry&) = delete;

    /// The configured, connectable form.
    const std::string& serviceUUID() const { return serviceUUID_; }
    const std::shared_ptr<platform::Peripheral>& cbPeripheral() const { return cbPeripheral_; }
    platform::Uuid identifier() const { return cbPeripheral_ ? cbPeripheral_->identifier() : platform::Uuid(); }

    BLERSSIFilter* filter() const { return filter_.get(); }
    BLERSSIClassifier* classifier() const { return classifier_.get(); }
    // A host's own signal objects, set under the device table's lock like every use of them; none leaves the
    // beacon out of the strategy's decisions.
    void setFilter(std::unique_ptr<BLERSSIFilter> filter) { filter_ = std::move(filter); }
    void setClassifier(std::unique_ptr<BLERSSIClassifier> classifier) { classifier_ = std::move(classifier); }
    BLESignalBin& signalBin() { return signalBin_; }

    std::uint64_t supportedPaymentMethod() const { return supportedPaymentMethod_; }
    std::int64_t handle() const { return handle_; }

    std::uint32_t major() const { return major_; }
    void setMajor(std::uint32_t major) { major_ = major; }
    std::uint32_t minor() const { return minor_; }
    void setMinor(std::uint32_t minor) { minor_ = minor; }
    /// 0 unknown, 1 advertised without manufacturer data, 2 with the beacon's manufacturer data.
    std::uint64_t beaconVersion() const { return beaconVersion_; }
    void setBeaconVersion(std::uint64_t version) { beaconVersion_ = version; }
    bool supportsLongTransactionID() const { return supportsLongTransactionID_; }
    void setSupportsLongTransactionID(bool supports) { supportsLongTransactionID_ = supports; }

    // Filled by a pairing's exchange with the beacon.
    std::optional<platform::Bytes> challenge() const { return challenge_.get(); }
    void setChallenge(std::optional<platform::Bytes> challenge) { challenge_.set(std::move(challenge)); }
    std::optional<platform::Bytes> response() const { return response_.get(); }
    void setResponse(std::optional<platform::Bytes> response) { response_.set(std::move(response)); }
    std::optional<platform::Bytes> randomResponse() const { return randomResponse_.get(); }
    void setRandomResponse(std::optional<platform::Bytes> response) { randomResponse_.set(std::move(response)); }

    /// Applies the advertisement's manufacturer data: FA FA 01, major and minor big-endian, then the flags.
    void updateFromManufacturerData(const std::optional<platform::Bytes>& data);

    /// "2", "1" or "?".
    std::string beaconVersionString() const;
    std::string description() const;
    platform::Dictionary debugInfoState() const;

private:
    const std::string serviceUUID_;
    const std::shared_ptr<platform::Peripheral> cbPeripheral_;
    std::unique_ptr<BLERSSIFilter> filter_;
    std::unique_ptr<BLERSSIClassifier> classifier_;
    BLESignalBin signalBin_{32};
    const std::uint64_t supportedPaymentMethod_;
    const std::int64_t handle_;

    std::atomic<std::uint32_t> major_ = 0;
    std::atomic<std::uint32_t> minor_ = 0;
    std::atomic<std::uint64_t> beaconVersion_ = 0;
    std::atomic<bool> supportsLongTransactionID_ = false;
    platform::Locked<std::optional<platform::Bytes>> challenge_;
    platform::Locked<std::optional<platform::Bytes>> response_;
    platform::Locked<std::optional<platform::Bytes>> randomResponse_;
};

}  // namespace beaconry
