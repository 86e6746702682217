/*
 * Lets one blocking operation in at a time through `addIfIdle`, which refuses a second instead of
 * letting it wait. A refusal carries an error whose code and reason come from the operation
 * executing at that moment. Operations that also implement `ZNLBlockingOperation` get a code of
 * their own there if they are a payment or a registration.
 */
#include <ZenopLib/Commons/Operation/BlockingOperationQueue.h>

#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Utilities/TypeName.h>

namespace zenop {
namespace {

constexpr const char* blockingOperationQueueName = "ch.zenop.library.blockingOperationQueue";

std::optional<std::string> nameOf(const Operation* operation) {
    if (!operation) return std::nullopt;
    return operation->name().value_or(typeName(typeid(*operation)));
}

}  // namespace

/// Its operations start on a serial queue of their own, so that a payment starts even while the host's tasks fill the
/// shared pool, waiting for it; one at a time, the queue loses nothing by that.
BlockingOperationQueue::BlockingOperationQueue()
    : OperationQueue(blockingOperationQueueName, 1, Queue::serial(blockingOperationQueueName)) {}

std::shared_ptr<BlockingOperationQueue> BlockingOperationQueue::blockingOperationQueue() {
    // The constructor is private, which `std::make_shared` could not reach.
    return std::shared_ptr<BlockingOperationQueue>(new BlockingOperationQueue);
}

Result<> BlockingOperationQueue::addIfIdle(std::shared_ptr<Operation> operation) {
    // Held over both the check and the addition: otherwise two threads could each find the queue
    // idle and both add.
    const std::lock_guard lock(*this);
    if (!canStartBlockingOperation()) return Failure(blockingOperationInProgressError());
    addOperation(std::move(operation));
    return {};
}

bool BlockingOperationQueue::canStartBlockingOperation() const {
    return operationCount() < maxConcurrentOperationCount();
}

std::shared_ptr<Operation> BlockingOperationQueue::blockingOperation() const {
    for (const auto& operation : operations()) {
        if (operation->isExecuting()) return operation;
    }
    // An operation that was added but does not execute yet is not found, so a refusal may name
    // none and carry the general `operationInProgress`.
    return nullptr;
}

Error BlockingOperationQueue::blockingOperationInProgressError() const {
    const auto operation = blockingOperation();
    const auto reason = fmt::format("The operation <{}> is already in progress.", textOf(nameOf(operation.get())));
    return Error(ZNLErrorDomain, static_cast<int>(errorCodeForOperation(operation.get())))
        .with(Error::localizedFailureReasonKey, reason);
}

ZNLOperationType BlockingOperationQueue::operationTypeForOperation(const Operation* operation) {
    // Casting a null pointer gives null, so "no operation" counts as `other`, just like an
    // operation that does not tell its type.
    const auto* blocking = dynamic_cast<const ZNLBlockingOperation*>(operation);
    return blocking ? blocking->type() : ZNLOperationType::other;
}

ZNLErrorCode BlockingOperationQueue::errorCodeForOperation(const Operation* operation) {
    switch (operationTypeForOperation(operation)) {
        case ZNLOperationType::payment: return ZNLErrorCode::paymentInProgress;
        case ZNLOperationType::userOnFileRegistration: return ZNLErrorCode::uofRegistrationInProgress;
        case ZNLOperationType::other: break;
    }
    return ZNLErrorCode::operationInProgress;
}

}  // namespace zenop
