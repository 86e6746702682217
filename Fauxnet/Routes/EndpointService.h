#pragma once

// What answers a route. Services are called on the server's thread, one request at a time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <Fauxnet/Routes/BackendMessage.h>

namespace fauxnet {

class EndpointService {
public:
    virtual ~EndpointService() = default;

    /// Never null.
    virtual std::shared_ptr<BackendResponse> handle(const BackendRequest& request) = 0;
};

/// Answers 200 with the JSON bytes that its handler gives, if any.
class EndpointDataService final : public EndpointService {
public:
    using Handler = std::function<std::optional<Bytes>(const BackendRequest&)>;

    explicit EndpointDataService(Handler handler) : handler_(std::move(handler)) {}

    std::shared_ptr<BackendResponse> handle(const BackendRequest& request) override;

private:
    const Handler handler_;
};

/// Answers whatever its handler returns.
class EndpointResponseService final : public EndpointService {
public:
    using Handler = std::function<std::shared_ptr<BackendResponse>(const BackendRequest&)>;

    explicit EndpointResponseService(Handler handler) : handler_(std::move(handler)) {}

    std::shared_ptr<BackendResponse> handle(const BackendRequest& request) override;

private:
    const Handler handler_;
};

/// Answers every request with the same response object, so a change to it shows in later answers.
class EndpointDefaultService : public EndpointService {
public:
    explicit EndpointDefaultService(std::shared_ptr<BackendResponse> response) : response_(std::move(response)) {}

    const std::shared_ptr<BackendResponse>& response() const { return response_; }

    /// Whole seconds on the clock for which `handle` blocks. The server answers nothing else meanwhile.
    std::optional<std::uint32_t> delay() const { return delay_.load(std::memory_order_relaxed); }
    void setDelay(std::optional<std::uint32_t> seconds) { delay_.store(seconds, std::memory_order_relaxed); }

    std::shared_ptr<BackendResponse> handle(const BackendRequest& request) override;

private:
    const std::shared_ptr<BackendResponse> response_;
    std::atomic<std::optional<std::uint32_t>> delay_;
    static_assert(std::atomic<std::optional<std::uint32_t>>::is_always_lock_free);
};

class EndpointJSONService final : public EndpointDefaultService {
public:
    EndpointJSONService(std::optional<std::string_view> json, std::int64_t status);
};

class EndpointHTMLService final : public EndpointDefaultService {
public:
    EndpointHTMLService(std::optional<std::string_view> html, std::int64_t status);
};

std::shared_ptr<EndpointJSONService> jsonService(std::string_view json, std::int64_t status = StatusCode::ok);

/// A fixed answer that is only a status.
std::shared_ptr<EndpointDefaultService> statusService(std::int64_t status);

}  // namespace fauxnet
