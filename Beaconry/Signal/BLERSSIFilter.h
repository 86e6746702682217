#pragma once

#include <cstdint>
#include <string>

#include <Platform/Core/Values/Value.h>

namespace beaconry {

/// -200.0: no estimate, and the value fed when a beacon has no recent sample.
inline constexpr double noEstimate = -200.0;

/// Smooths a beacon's per-tick values into an estimate in dBm. No lock: used under the device table's lock.
class BLERSSIFilter {
public:
    virtual ~BLERSSIFilter() = default;

    virtual void reset();
    /// Records the time of the value and returns it unchanged.
    virtual float filterValue(double value);
    virtual platform::Dictionary debugInfoState() const;

    double currentRSSI() const { return currentRSSI_; }
    /// Timeline time of the last value; -1.0 when never fed.
    double lastUpdate() const { return lastUpdate_; }

protected:
    double currentRSSI_ = 0.0;
    double lastUpdate_ = -1.0;
};

/// A one-dimensional Kalman filter that answers only once it has seen a dozen values since its reset.
class BLEKalmanRSSIFilter final : public BLERSSIFilter {
public:
    BLEKalmanRSSIFilter();

    void reset() override;
    float filterValue(double value) override;
    platform::Dictionary debugInfoState() const override;

    static std::string name() { return "Kalman filter"; }
    static std::string filterKey() { return "kalman"; }

    float pValue() const { return pValue_; }
    std::uint32_t nbValueFiltered() const { return nbValueFiltered_; }

private:
    float pValue_ = 0;
    float qValue_ = 0;
    float rValue_ = 0;
    std::uint32_t nbValueFiltered_ = 0;
};

}  // namespace beaconry
