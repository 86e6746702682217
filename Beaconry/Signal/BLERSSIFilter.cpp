/*
 * Turns a beacon's stream of signal strengths into a steadier estimate. The base stamps the time
 * and passes the value through; the Kalman version starts from the first value and then moves
 * towards each later one by a gain that shrinks as values arrive.
 */
#include <Beaconry/Signal/BLERSSIFilter.h>

#include <Beaconry/Timeline/BLETimeline.h>

namespace beaconry {

void BLERSSIFilter::reset() {
    currentRSSI_ = noEstimate;
    lastUpdate_ = -1.0;
}

float BLERSSIFilter::filterValue(double value) {
    lastUpdate_ = BLETimeline::currentTime();
    return static_cast<float>(value);
}

platform::Dictionary BLERSSIFilter::debugInfoState() const {
    return {{"lut", lastUpdate_}, {"r", currentRSSI_}};
}

BLEKalmanRSSIFilter::BLEKalmanRSSIFilter() {
    BLEKalmanRSSIFilter::reset();
}

void BLEKalmanRSSIFilter::reset() {
    BLERSSIFilter::reset();
    pValue_ = 5.0F;
    qValue_ = 0.015F;
    rValue_ = 1.2F;
    nbValueFiltered_ = 0;
}

float BLEKalmanRSSIFilter::filterValue(double value) {
    const auto z = static_cast<float>(BLERSSIFilter::filterValue(value));
    if (currentRSSI_ == noEstimate) {
        currentRSSI_ = z;
        return static_cast<float>(noEstimate);
    }
    pValue_ = pValue_ + qValue_;
    // For the first correction pValue_ is 5.015, so k is 5.015 / 6.215, about 0.81: a start of -60
    // followed by -50 gives about -51.9.
    const float k = pValue_ / (pValue_ + rValue_);
    currentRSSI_ = currentRSSI_ + static_cast<double>(k) * (static_cast<double>(z) - currentRSSI_);
    pValue_ = pValue_ - k * pValue_;
    // The starting value and the ten after it go unanswered; the twelfth is the first to return an
    // estimate.
    if (nbValueFiltered_ > 9) return static_cast<float>(currentRSSI_);
    ++nbValueFiltered_;
    return static_cast<float>(noEstimate);
}

platform::Dictionary BLEKalmanRSSIFilter::debugInfoState() const {
    return {{"lut", lastUpdate_}, {"r", currentRSSI_}, {"nvf", nbValueFiltered_}};
}

}  // namespace beaconry
