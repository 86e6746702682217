#pragma once

#include <memory>
#include <thread>
#include <vector>

#include <Platform/Core/Utilities/Locked.h>
#include <Platform/Http/Internal/Transfer.h>

namespace platform {

/// The one thread on which all transfers of the process run. It sleeps while there are none. Any thread may call it.
class TransferThread {
public:
    static TransferThread& shared();

    /// Must come before any other use of libcurl. Calling it again does nothing.
    static void initializeLibcurl();

    void start(std::shared_ptr<Transfer> transfer);

    /// Ends the transfer without an outcome, if it has none yet, and closes its connection.
    void stop(std::weak_ptr<Transfer> transfer);

    /// Returns when every `start` and `stop` so far has been carried out.
    void flush();

private:
    using EasyHandle = Handle<CURL, curl_easy_cleanup>;

    /// An easy handle with what it points to.
    struct Carrier {
        EasyHandle handle;
        std::unique_ptr<HandleState> state;
    };

    struct Running {
        std::shared_ptr<Transfer> transfer;
        Carrier carrier;
    };

    TransferThread();

    void post(Task command);
    void shutDown();
    void run();
    /// Whether there were any.
    bool runCommands();
    void add(std::shared_ptr<Transfer> transfer);
    void remove(CURL* handle, std::optional<CURLcode> result);
    void keepSpare(Carrier carrier);

    const Handle<CURLM, curl_multi_cleanup> multi_;
    /// Wakes the thread with one write and one read; libcurl's own wake-up is the fallback if it can't be had.
    const int wakeUp_;
    Locked<std::vector<Task>> commands_;

    // Only the thread touches these.
    /// Swapped with `commands_`, so that neither side allocates again once both have grown.
    std::vector<Task> takenCommands_;
    std::vector<Running> running_;
    Carrier spare_;
    bool isShutDown_ = false;

    std::thread thread_;
};

}  // namespace platform
