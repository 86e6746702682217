#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include <Platform/Core/Values/Value.h>

namespace beaconry {

/// Decides from a beacon's estimates whether the phone has just been brought close. No lock: used under the device
/// table's lock.
class BLERSSIClassifier {
public:
    explicit BLERSSIClassifier(float threshold);
    virtual ~BLERSSIClassifier() = default;

    virtual bool classify(float rssi);
    virtual void reset();
    virtual platform::Dictionary debugInfoState() const;

    /// Timeline time of the last classification; 0 when never.
    double timeOfLastClassification() const { return timeOfLastClassification_; }
    float threshold() const { return threshold_; }

protected:
    double timeOfLastClassification_ = 0;
    const float threshold_;
};

/// Triggers once per approach: when the value rises above the threshold without falling fast.
class BLESlopeRSSIClassifier final : public BLERSSIClassifier {
public:
    enum State : std::int64_t { idle = 0, triggered = 1, coolingDown = 2 };

    explicit BLESlopeRSSIClassifier(float threshold);

    bool classify(float rssi) override;
    void reset() override;
    platform::Dictionary debugInfoState() const override;

    static std::string name() { return "Slope-based threshold"; }
    static std::string classifierKey() { return "slopethreshold"; }

    std::int64_t state() const { return state_; }
    double lastTriggeredTime() const { return lastTriggeredTime_; }

private:
    std::int64_t state_ = idle;
    double lastTriggeredTime_ = 0;
    std::deque<double> slopeBufferX_;
    std::deque<float> slopeBufferY_;
};

}  // namespace beaconry
