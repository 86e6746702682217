#include <Beaconry/Signal/BLERSSIClassifier.h>

#include <algorithm>

#include <Beaconry/Timeline/BLETimeline.h>

namespace beaconry {
namespace {

constexpr std::size_t slopeWindow = 5;

}  // namespace

BLERSSIClassifier::BLERSSIClassifier(float threshold) : threshold_(threshold) {
    BLERSSIClassifier::reset();
}

bool BLERSSIClassifier::classify(float) {
    return false;
}

void BLERSSIClassifier::reset() {
    timeOfLastClassification_ = 0;
}

platform::Dictionary BLERSSIClassifier::debugInfoState() const {
    return {{"th", static_cast<double>(threshold_)}};
}

BLESlopeRSSIClassifier::BLESlopeRSSIClassifier(float threshold) : BLERSSIClassifier(threshold) {
    BLESlopeRSSIClassifier::reset();
}

void BLESlopeRSSIClassifier::reset() {
    BLERSSIClassifier::reset();
    state_ = idle;
    slopeBufferX_.clear();
    slopeBufferY_.clear();
    lastTriggeredTime_ = 0;
}

bool BLESlopeRSSIClassifier::classify(float rssi) {
    const double now = BLETimeline::currentTime();
    timeOfLastClassification_ = now;
    slopeBufferX_.push_front(now);
    slopeBufferY_.push_front(rssi);
    if (slopeBufferX_.size() > slopeWindow) {
        slopeBufferX_.pop_back();
        slopeBufferY_.pop_back();
    }
    if (slopeBufferX_.size() < slopeWindow) return false;

    const auto [lowest, highest] = std::ranges::minmax(slopeBufferY_);
    double slope = 0.0;
    if (highest - lowest >= 2.0F) {
        double sumX = 0;
        double sumY = 0;
        for (std::size_t index = 0; index < slopeWindow; ++index) {
            sumX += slopeBufferX_[index];
            sumY += slopeBufferY_[index];
        }
        const double meanX = sumX * 0.2;
        const double meanY = sumY * 0.2;
        double covariance = 0;
        double variance = 0;
        for (std::size_t index = 0; index < slopeWindow; ++index) {
            const double dx = slopeBufferX_[index] - meanX;
            covariance += dx * (slopeBufferY_[index] - meanY);
            variance += dx * dx;
        }
        slope = covariance / variance;
    }

    switch (state_) {
        case coolingDown:
            if (now - lastTriggeredTime_ > 4.0) state_ = idle;
            return false;
        case triggered:
            if (slope <= -1.5 || rssi < threshold_) state_ = coolingDown;
            return false;
        default:
            if (slope > -1.5 && rssi > threshold_) {
                state_ = triggered;
                lastTriggeredTime_ = now;
                return true;
            }
            return false;
    }
}

platform::Dictionary BLESlopeRSSIClassifier::debugInfoState() const {
    platform::Dictionary state = BLERSSIClassifier::debugInfoState();
    state.set("st", state_);
    state.set("ltt", lastTriggeredTime_);
    state.set("lct", timeOfLastClassification_);
    return state;
}

}  // namespace beaconry
