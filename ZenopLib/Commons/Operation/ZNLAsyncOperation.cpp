#include <ZenopLib/Commons/Operation/ZNLAsyncOperation.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Utilities/TypeName.h>
#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop {
namespace {

/// A line of `ZNL_APP_LOG`'s kind under the bare `function`, since the text already names the operation's class.
void logStep(std::string_view function, std::string text,
             std::source_location where = std::source_location::current()) {
    if (!includes(LogHub::dynamicLevel(), LogFlag::verbose) || !LogHub::takes(LogFlag::verbose)) return;
    auto message =
        LogMessage::make(std::move(text), LogLevel::all, LogFlag::verbose, static_cast<int>(LogContext::app), where);
    message.function = function;
    LogHub::log(std::move(message), LogHub::isAsynchronous());
}

}  // namespace

void ZNLAsyncOperation::start() {
    startDate_.set(Clock::now());
    logStep("start()", typeName(typeid(*this)) + " started");
    Operation::start();
}

void ZNLAsyncOperation::finish() {
    // Read first: the queue may be the last owner.
    std::string text = typeName(typeid(*this)) + " finished";
    if (const auto started = startDate()) text += fmt::format(" after: {}s", (Clock::now() - *started).count());

    Operation::finish();
    logStep("finish()", std::move(text));
}

}  // namespace zenop
