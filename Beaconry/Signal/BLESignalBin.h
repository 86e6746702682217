#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace beaconry {

/// -999.0: no value in the bin.
inline constexpr float noSample = -999.0F;

/// The raw signal strengths of one beacon between two strategy ticks, and the per-tick averages before them. No lock:
/// the strategy uses it under the device table's lock.
class BLESignalBin {
public:
    BLESignalBin() : BLESignalBin(32) {}
    explicit BLESignalBin(std::int32_t historySize);

    void insertRssiValue(float rssi);
    bool isEmpty() const { return currentData_.empty(); }

    /// The mean of the current samples; -999.0 without any.
    float rssiValue() const;

    /// Moves the current mean to the front of the history and empties the current samples.
    void clear();

    /// 0 is the current mean, i the i-th per-tick average, newest first.
    float historyRssiValueAtIndex(std::int32_t index) const;

    /// The first value that is not -999.0 among the current mean and the newest history values.
    float searchForRecentValidRssiValue() const;

    std::uint32_t historySize() const { return internalHistorySize_; }
    /// Samples ever inserted.
    std::uint32_t age() const { return internalAgeTicks_; }

private:
    std::uint32_t internalHistorySize_;
    std::uint32_t internalAgeTicks_ = 0;
    std::vector<float> currentData_;
    std::deque<float> historyData_;
};

}  // namespace beaconry
