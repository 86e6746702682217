#include <Platform/Http/Internal/TransferThread.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <limits>

#include <sys/eventfd.h>

namespace platform {
namespace {

/// How many connections a session keeps open for later.
constexpr long maximumIdleConnections = 16;

}  // namespace

TransferThread& TransferThread::shared() {
    // The object stays, for whatever is destroyed late; the thread must end before OpenSSL cleans up at exit.
    static TransferThread* const instance = [] {
        initializeLibcurl();
        std::atexit([] { shared().shutDown(); });
        return new TransferThread;
    }();
    return *instance;
}

void TransferThread::initializeLibcurl() {
    [[maybe_unused]] static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
}

TransferThread::TransferThread() : multi_(curl_multi_init()), wakeUp_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    curl_multi_setopt(multi_.get(), CURLMOPT_MAXCONNECTS, maximumIdleConnections);
    thread_ = std::thread([this] { run(); });
}

void TransferThread::start(std::shared_ptr<Transfer> transfer) {
    post([this, transfer = std::move(transfer)]() mutable { add(std::move(transfer)); });
}

void TransferThread::stop(std::weak_ptr<Transfer> transfer) {
    post([this, weak = std::move(transfer)] {
        const auto found = std::ranges::find(running_, weak.lock(), &Running::transfer);
        if (found != running_.end()) remove(found->carrier.handle.get(), std::nullopt);
    });
}

void TransferThread::flush() {
    std::promise<void> done;
    const std::future<void> flushed = done.get_future();
    post([done = std::move(done)]() mutable { done.set_value(); });
    flushed.wait();
}

void TransferThread::post(Task command) {
    commands_.with([&](std::vector<Task>& commands) { commands.push_back(std::move(command)); });
    if (wakeUp_ < 0) {
        curl_multi_wakeup(multi_.get());
    } else {
        eventfd_write(wakeUp_, 1);
    }
}

void TransferThread::shutDown() {
    post([this] { isShutDown_ = true; });
    thread_.join();
}

void TransferThread::run() {
    while (!isShutDown_) {
        curl_waitfd wakeUp{.fd = wakeUp_, .events = CURL_WAIT_POLLIN, .revents = 0};
        curl_multi_poll(multi_.get(), &wakeUp, wakeUp_ < 0 ? 0 : 1, std::numeric_limits<int>::max(), nullptr);
        runCommands();
        int count = 0;
        curl_multi_perform(multi_.get(), &count);
        // Emptied only once the requests that the commands started are on their way. The commands posted before are
        // taken after it, and any posted later wake the next round.
        if (wakeUp.revents != 0) {
            eventfd_t wakeUps = 0;
            eventfd_read(wakeUp_, &wakeUps);
            if (runCommands()) curl_multi_perform(multi_.get(), &count);
        }
        while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &count)) {
            remove(message->easy_handle, message->data.result);
        }
    }
}

bool TransferThread::runCommands() {
    commands_.with([&](std::vector<Task>& commands) { commands.swap(takenCommands_); });
    for (Task& command : takenCommands_) {
        command();
    }
    const bool ranAny = !takenCommands_.empty();
    takenCommands_.clear();
    return ranAny;
}

void TransferThread::add(std::shared_ptr<Transfer> transfer) {
    Carrier carrier = std::move(spare_);
    if (!carrier.handle) {
        carrier = {EasyHandle(curl_easy_init()), std::make_unique<HandleState>()};
        Transfer::prepareHandle(carrier.handle.get(), *carrier.state);
    }
    CURL* const handle = carrier.handle.get();
    transfer->configure(handle, *carrier.state);
    if (curl_multi_add_handle(multi_.get(), handle) != CURLM_OK) {
        transfer->finish(handle, CURLE_FAILED_INIT);
        return keepSpare(std::move(carrier));
    }
    running_.push_back({std::move(transfer), std::move(carrier)});
}

void TransferThread::remove(CURL* handle, std::optional<CURLcode> result) {
    const auto found =
        std::ranges::find(running_, handle, [](const Running& entry) { return entry.carrier.handle.get(); });
    Running ended = std::move(*found);
    *found = std::move(running_.back());
    running_.pop_back();
    // The outcome goes out first; detaching the handle is only tidying up, which the completion need not wait for.
    if (result) ended.transfer->finish(handle, *result);
    curl_multi_remove_handle(multi_.get(), handle);
    keepSpare(std::move(ended.carrier));
}

/// The next transfer sets everything of its own again, so the handle keeps only what all of them share. Nothing may
/// point into the transfer that is gone, nor keep its pool alive.
void TransferThread::keepSpare(Carrier carrier) {
    curl_easy_setopt(carrier.handle.get(), CURLOPT_SHARE, nullptr);
    curl_easy_setopt(carrier.handle.get(), CURLOPT_HTTPHEADER, nullptr);
    carrier.state->transfer = nullptr;
    spare_ = std::move(carrier);
}

}  // namespace platform
