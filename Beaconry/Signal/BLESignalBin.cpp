/*
 * Averages the samples of the running tick and keeps the averages of earlier ticks. Samples gather
 * until clear turns them into one history value, after which index 0 is empty again and that value
 * is found at index 1.
 */
#include <Beaconry/Signal/BLESignalBin.h>

namespace beaconry {

BLESignalBin::BLESignalBin(std::int32_t historySize) : internalHistorySize_(static_cast<std::uint32_t>(historySize)) {}

void BLESignalBin::insertRssiValue(float rssi) {
    currentData_.push_back(rssi);
    ++internalAgeTicks_;
}

float BLESignalBin::rssiValue() const {
    if (currentData_.empty()) return noSample;
    float sum = 0;
    for (const float value : currentData_)
        sum += value;
    return sum / static_cast<float>(currentData_.size());
}

void BLESignalBin::clear() {
    // A tick without samples stores -999.0 too, so that a position in the history still counts
    // ticks.
    historyData_.push_front(rssiValue());
    if (historyData_.size() > internalHistorySize_) historyData_.pop_back();
    currentData_.clear();
}

float BLESignalBin::historyRssiValueAtIndex(std::int32_t index) const {
    if (index == 0) return rssiValue();
    if (index < 0 || static_cast<std::size_t>(index) > historyData_.size()) return noSample;
    // The newest history value sits behind the current mean, at index 1.
    return historyData_[static_cast<std::size_t>(index) - 1];
}

float BLESignalBin::searchForRecentValidRssiValue() const {
    // With a history of 32 this covers the current mean and the 31 newest stored ones.
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(internalHistorySize_); ++index) {
        if (const float value = historyRssiValueAtIndex(index); value != noSample) return value;
    }
    return noSample;
}

}  // namespace beaconry
