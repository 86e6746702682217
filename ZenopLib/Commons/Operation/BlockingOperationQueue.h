#pragma once

#include <memory>

#include <Platform/Core/Operations/Operation.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

enum class ZNLOperationType { other = 0, payment = 1, userOnFileRegistration = 3 };

/// Lets an operation tell what it blocks the queue for.
class ZNLBlockingOperation {
public:
    virtual ~ZNLBlockingOperation() = default;
    virtual ZNLOperationType type() const = 0;
};

/// Keeps payments, code resolutions and user-on-file registrations from running side by side. Any thread.
///
/// A caller that must do more than add between the check and the addition holds `std::lock_guard(*queue)` meanwhile.
class BlockingOperationQueue final : public OperationQueue {
public:
    /// A new queue on every call.
    static std::shared_ptr<BlockingOperationQueue> blockingOperationQueue();

    /// Adds `operation` if the queue is idle, in one step; otherwise fails with `blockingOperationInProgressError`.
    Result<> addIfIdle(std::shared_ptr<Operation> operation);

    /// Whether no operation is running or waiting.
    bool canStartBlockingOperation() const;

    /// The executing operation, if any.
    std::shared_ptr<Operation> blockingOperation() const;

    /// Names what the queue is busy with. It has no message key.
    Error blockingOperationInProgressError() const;

    static ZNLOperationType operationTypeForOperation(const Operation* operation);
    static ZNLErrorCode errorCodeForOperation(const Operation* operation);

private:
    BlockingOperationQueue();
};

}  // namespace zenop
