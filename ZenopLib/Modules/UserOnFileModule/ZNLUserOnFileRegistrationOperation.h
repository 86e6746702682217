#pragma once

#include <atomic>

#include <ZenopLib/Commons/Operation/BlockingOperationQueue.h>
#include <ZenopLib/Commons/Operation/ZNLAsyncOperation.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofRegistration.h>

namespace zenop {

/// Occupies the blocking queue while the customer decides on a merchant's offer. It does no work, and only confirming
/// or cancelling ends it. Any thread.
class ZNLUserOnFileRegistrationOperation : public ZNLAsyncOperation, public ZNLBlockingOperation {
public:
    explicit ZNLUserOnFileRegistrationOperation(ZNLUofRegistrationResponse registration)
        : registration_(std::move(registration)) {}

    virtual void confirmRegistration() { finish(); }

    void cancel() override {
        ZNLAsyncOperation::cancel();
        finish();
    }

    ZNLOperationType type() const override { return ZNLOperationType::userOnFileRegistration; }
    const ZNLUofRegistrationResponse& registration() const { return registration_; }

    /// Whether this is the first confirmation of the registration, which stays the only one.
    bool beginConfirmation() { return !isConfirming_.exchange(true); }

private:
    const ZNLUofRegistrationResponse registration_;
    std::atomic<bool> isConfirming_ = false;
};

}  // namespace zenop
