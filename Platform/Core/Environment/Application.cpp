/*
 * Holds what the host says of its app for the whole process. The scale and the state are atomics
 * and the bundle sits behind a lock, so readers get copies, while the state changes only on the
 * main queue.
 */
#include <Platform/Core/Environment/Application.h>

#include <atomic>
#include <cerrno>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Utilities/Locked.h>

namespace platform {
namespace {

std::atomic<double> currentScale = 2;
std::atomic<ApplicationState> currentState = ApplicationState::active;

Locked<Bundle>& currentBundle() {
    // Never deleted, so it can still be read while other statics are being destroyed.
    static auto& bundle = *new Locked(Bundle{.identifier = program_invocation_short_name});
    return bundle;
}

void enter(ApplicationState state, std::string_view notification) {
    // Stored before the post, so that an observer asking for the state does not get the previous
    // one.
    currentState = state;
    NotificationCenter::defaultCenter().post(notification);
}

}  // namespace

Bundle Application::bundle() {
    return currentBundle().get();
}

void Application::setBundle(Bundle bundle) {
    if (bundle.identifier.empty()) bundle.identifier = program_invocation_short_name;
    currentBundle().set(std::move(bundle));
}

double Application::screenScale() {
    return currentScale;
}

void Application::setScreenScale(double scale) {
    currentScale = scale;
}

ApplicationState Application::state() {
    return currentState;
}

void Application::setState(ApplicationState state) {
    using enum ApplicationState;
    Queue::main().assertCurrent();
    if (state == currentState) return;

    // The order matters, as each line sees the state left by the one before: active to background
    // posts willResignActive, then didEnterBackground.
    if (currentState == active) enter(inactive, willResignActiveNotification);
    if (currentState == background) enter(inactive, willEnterForegroundNotification);
    if (state == active) enter(active, didBecomeActiveNotification);
    if (state == background) enter(background, didEnterBackgroundNotification);
}

}  // namespace platform
