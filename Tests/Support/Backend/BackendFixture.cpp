#include <Tests/Support/Backend/BackendFixture.h>

#include <algorithm>
#include <thread>

#include <Platform/Core/Queues/MainLoop.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>

namespace platform {

void PrintTo(const HttpHeaders& headers, std::ostream* out) {
    PrintTo(headers.toDictionary(), out);
}

}  // namespace platform

namespace tests {
namespace {

using namespace zenop;

/// Asks until the answer is yes, without running the main queue in between.
bool pollUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

std::size_t runningTaskCount() {
    return std::ranges::count(UrlSession::tasksOfAllSessions(), DataTask::State::running, &DataTask::state);
}

/// What the transport keeps for the whole process.
void resetSharedState() {
    const auto& cookies = CookieStorage::shared();
    for (const HttpCookie& cookie : cookies->cookies()) {
        cookies->deleteCookie(cookie);
    }
    cookies->setAcceptPolicy(CookieAcceptPolicy::always);
    ServerTimeSyncManager::shared().setDeviceTimeOffset({});
}

}  // namespace

std::shared_ptr<ZNLBackendServiceDefaultConfiguration> configurationFor(const ScriptedBackend& backend) {
    return std::make_shared<ZNLBackendServiceDefaultConfiguration>(ZNLBackendServiceDefaultConfiguration::Values{
        .endpoint = backend.url(), .assetsSessionConfiguration = SessionConfiguration(), .requestTimeout = 10s});
}

BackendFixture::BackendFixture()
    : configuration(configurationFor(backend)), transport(ZNLBackendDefaultService::create(configuration)) {}

BackendFixture::~BackendFixture() {
    // The test's own objects are gone, so no completion may run any more; but what is on its way still counts.
    EXPECT_TRUE(pollUntil([this] { return runningTaskCount() <= heldCount(); }));
    for (const auto& task : UrlSession::tasksOfAllSessions()) {
        task->discard();
    }
    UrlSession::flush();
    resetSharedState();

    for (const ScriptedBackend& scripted : backends_) {
        for (const std::string& problem : scripted.problems()) {
            ADD_FAILURE() << problem;
        }
    }
}

void BackendFixture::settle() {
    const bool isQuiet = pollUntil([this] {
        clock.settle();
        return UrlSession::tasksOfAllSessions().size() == heldCount() && !MainLoop::waitForTask({});
    });
    if (!isQuiet) throw Exception("Timed out", "a request is neither completed nor held");
}

void BackendFixture::advance(Seconds duration) {
    clock.advance(duration, [this] { settle(); });
}

std::size_t BackendFixture::heldCount() const {
    // A cancelled request counts as held until its connection is closed.
    UrlSession::flush();
    std::size_t count = 0;
    for (const ScriptedBackend& scripted : backends_) {
        count += scripted.heldCount();
    }
    return count;
}

}  // namespace tests
