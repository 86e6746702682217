/*
 * Records when an operation starts and logs its start and its end, with the seconds between them,
 * around the platform's own `start` and `finish`.
 */
#include <ZenopLib/Commons/Operation/ZNLAsyncOperation.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Utilities/TypeName.h>
#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop {

void ZNLAsyncOperation::start() {
    startDate_.set(Clock::now());
    znlAppLogAs("start()", LogFlag::verbose, typeName(typeid(*this)) + " started");
    Operation::start();
}

void ZNLAsyncOperation::finish() {
    // Read first: the queue may be the last owner.
    std::string text = typeName(typeid(*this)) + " finished";
    // An operation that finishes without having started has no date, so its text gives no
    // duration.
    if (const auto started = startDate()) text += fmt::format(" after: {}s", (Clock::now() - *started).count());

    Operation::finish();
    znlAppLogAs("finish()", LogFlag::verbose, std::move(text));
}

}  // namespace zenop
