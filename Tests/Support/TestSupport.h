#pragma once

// What every test program has. Before each test the app's directories point into a new temporary directory, the locale
// is "en_US", the zone "Europe/Zurich", the bundle identifier "example.wallet" and the app active.

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Values/Uuid.h>

namespace platform {

void PrintTo(const Decimal& decimal, std::ostream* out);
void PrintTo(const Dictionary& dictionary, std::ostream* out);
void PrintTo(const Error& error, std::ostream* out);
void PrintTo(const Uuid& uuid, std::ostream* out);
void PrintTo(const Value& value, std::ostream* out);

struct LogMessage;

}  // namespace platform

namespace tests {

using namespace std::chrono_literals;

/// The running test's own directory, which also holds the app's directories.
const std::string& testDirectory();

/// Runs the main queue until `condition` holds. False if it still does not after a long while of real time.
[[nodiscard]] bool eventually(const std::function<bool()>& condition);

/// Keeps every thread of the shared pool busy while it lives, as a host's tasks that wait for the library would.
class BusyPool {
public:
    BusyPool() {
        for (int task = 0; task < threads; ++task) {
            platform::Queue::global().post([waiting = waiting_, released = released_] { ++*waiting, released.wait(); });
        }
    }
    BusyPool(const BusyPool&) = delete;
    BusyPool& operator=(const BusyPool&) = delete;
    ~BusyPool() { release_.set_value(); }

    bool isFull() const { return *waiting_ == threads; }

private:
    static constexpr int threads = 64;

    std::promise<void> release_;
    const std::shared_future<void> released_ = release_.get_future().share();
    const std::shared_ptr<std::atomic<int>> waiting_ = std::make_shared<std::atomic<int>>(0);
};

// Values from literals that are known to be valid.
platform::Value json(std::string_view text);
platform::Decimal decimal(std::string_view text);
platform::Uuid uuid(std::string_view text);
platform::Date date(std::string_view iso8601);

/// The value of a result that must have succeeded; otherwise the test ends with the error.
template <class T>
T valueOf(platform::Result<T> result) {
    if (!result) throw platform::Exception("Unexpected failure", result.error().description());
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

/// The error of a result that must have failed.
template <class T>
platform::Error errorOf(const platform::Result<T>& result) {
    if (result) throw platform::Exception("Unexpected success", "the result holds no error");
    return result.error();
}

/// The exception that `body` must throw.
platform::Exception thrownBy(const std::function<void()>& body);

/// Stands in for a one-argument completion, which must be called on the main queue and only once:
///
///     Awaited<Result<Order>> order;
///     service.fetchOrder(id, order);
///     EXPECT_EQ(valueOf(order.get()).id, id);
template <class T>
class Awaited {
public:
    void operator()(T value) const;
    bool hasArrived() const { return slot_->has_value(); }

    /// For an awaited `Result`, where there are two callbacks: `service.fetchOrder(id, order, order.onFailure())`.
    auto onFailure() const {
        return [self = *this](const platform::Error& error) { self(platform::Failure(error)); };
    }

    /// Runs the main queue until the completion has been called.
    const T& get() const {
        if (!eventually([this] { return hasArrived(); })) throw platform::Exception("Timed out", "no completion came");
        return **slot_;
    }

private:
    std::shared_ptr<std::optional<T>> slot_ = std::make_shared<std::optional<T>>();
};

void expectMainQueue();

template <class T>
void Awaited<T>::operator()(T value) const {
    expectMainQueue();
    EXPECT_FALSE(hasArrived()) << "The completion was called twice.";
    slot_->emplace(std::move(value));
}

/// Collects what reaches the log hub while it lives.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();

    std::vector<platform::LogMessage> messages() const;
    std::vector<std::string> texts() const;
    bool contains(std::string_view part) const;

private:
    class Recorder;
    std::shared_ptr<Recorder> recorder_;
};

struct CommandOutcome {
    int exitStatus = -1;
    /// Standard output; standard error goes to the test's.
    std::string output;
};

/// Runs a program from the search path, without a shell, and waits for it. A signal gives 128 plus its number.
CommandOutcome runCommand(const std::vector<std::string>& words, std::string_view input = {});

}  // namespace tests
