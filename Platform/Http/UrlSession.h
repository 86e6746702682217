#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Queues/Timer.h>
#include <Platform/Http/Cookies.h>
#include <Platform/Http/Messages.h>
#include <Platform/Http/SecurityPolicy.h>

namespace platform {

struct CachedResponse;
class ConnectionPool;
class Transfer;
class UrlCache;
class UrlSession;

struct SessionConfiguration {
    /// With the shared cache and the shared cookies. A configuration made any other way keeps nothing.
    static SessionConfiguration defaultConfiguration();

    CachePolicy requestCachePolicy = CachePolicy::useProtocolCachePolicy;
    std::shared_ptr<UrlCache> urlCache;

    /// Gives cookies to requests that bring none, and takes those of the answers.
    std::shared_ptr<CookieStorage> cookieStorage;
    CookieAcceptPolicy cookieAcceptPolicy = CookieAcceptPolicy::always;

    /// DER certificates to trust as roots besides the system's.
    std::vector<Bytes> trustAnchors;
};

/// What a server asks for during the TLS handshake, before any byte of the request leaves.
struct AuthenticationChallenge {
    static constexpr std::string_view serverTrustMethod = "ServerTrust";
    static constexpr std::string_view clientCertificateMethod = "ClientCertificate";

    std::string_view authenticationMethod;
    std::string host;
    /// For `serverTrustMethod`.
    std::optional<ServerTrust> serverTrust;
};

enum class ChallengeDisposition {
    useCredential,
    /// Fails the task as `cancelled`.
    cancelChallenge,
    /// Fails the task as a failure of TLS.
    reject,
};

/// How a task ended. Only a whole answer has a response and data; any status counts as one.
struct TaskOutcome {
    std::optional<HttpResponse> response;
    std::optional<Bytes> data;
    /// Of `urlErrorDomain`.
    std::optional<Error> error;
};

/// One request, which is sent at most once. Any thread; its completion runs once, on the main queue.
class DataTask final : public std::enable_shared_from_this<DataTask> {
    /// Only a session makes tasks.
    struct Key {
        explicit Key() = default;
    };

public:
    enum class State { suspended, running, completed };
    using Completion = std::function<void(TaskOutcome)>;

    DataTask(Key, std::shared_ptr<UrlSession> session, std::shared_ptr<const UrlRequest> request,
             Completion completion);

    const UrlRequest& originalRequest() const { return *request_; }
    State state() const;

    /// Starts the task, which from then on keeps itself and its session alive.
    void resume();

    /// Ends the task with `UrlErrorCode::cancelled`, unless it has its outcome already.
    void cancel();

    /// Ends the task for good: its completion is not called, even if it was due.
    void discard();

private:
    friend class Transfer;
    friend class UrlSession;

    void checkForSilence();
    void deliver();

    /// On the thread of the transfers.
    void didFinishTransfer(TaskOutcome outcome);

    // Under the lock. The last two give it up.
    void watchForSilence(Seconds delay);
    void abandon(std::unique_lock<std::mutex>& lock, Error error);
    void finish(std::unique_lock<std::mutex>& lock, TaskOutcome outcome);

    const std::shared_ptr<UrlSession> session_;
    const std::shared_ptr<const UrlRequest> request_;

    // Set before the transfer starts, and read by it: the request as sent, and the cached answer it may confirm.
    std::shared_ptr<const UrlRequest> sentRequest_;
    std::shared_ptr<const CachedResponse> cached_;

    mutable std::mutex mutex_;
    State state_ = State::suspended;
    Completion completion_;
    /// From the moment the task is completed until its completion runs.
    TaskOutcome outcome_;
    Timer silence_;
    std::weak_ptr<Transfer> transfer_;
};

/// Sends HTTP and HTTPS requests over connections that it reuses and shares with no other session. It follows no
/// redirect and repeats no request. Any thread.
class UrlSession final : public std::enable_shared_from_this<UrlSession> {
public:
    /// Both run on the thread of the transfers.
    struct Hooks {
        /// Without this hook, a server needs a valid certificate.
        std::function<ChallengeDisposition(const AuthenticationChallenge&)> didReceiveChallenge;

        /// May change what is about to go into the cache. The request has the cache policy that applied.
        std::function<void(const UrlRequest&, CachedResponse& proposed)> willCacheResponse;
    };

    static std::shared_ptr<UrlSession> create(SessionConfiguration configuration, Hooks hooks = {});

    /// As it was at creation.
    const SessionConfiguration& configuration() const { return configuration_; }
    void setCookieAcceptPolicy(CookieAcceptPolicy policy) { cookieAcceptPolicy_ = policy; }

    /// A suspended task.
    std::shared_ptr<DataTask> dataTask(std::shared_ptr<const UrlRequest> request, DataTask::Completion completion);

    /// The tasks whose completion has not run yet, oldest first.
    std::vector<std::shared_ptr<DataTask>> tasks() const;
    static std::vector<std::shared_ptr<DataTask>> tasksOfAllSessions();

    /// Returns when the thread of the transfers has acted on every `resume` and `cancel` so far.
    static void flush();

private:
    friend class DataTask;
    friend class Transfer;

    UrlSession(SessionConfiguration configuration, Hooks hooks);

    ChallengeDisposition answer(AuthenticationChallenge challenge) const;
    std::shared_ptr<const CachedResponse> cachedResponse(const UrlRequest& request) const;
    CachePolicy cachePolicy(const UrlRequest& request) const;
    std::shared_ptr<const UrlRequest> completed(std::shared_ptr<const UrlRequest> request,
                                                const CachedResponse* stale) const;
    void keepCookies(const HttpResponse& response) const;
    void updateCache(const UrlRequest& request, const CachedResponse* stale, TaskOutcome& outcome) const;

    const SessionConfiguration configuration_;
    const Hooks hooks_;
    const std::shared_ptr<ConnectionPool> connections_;
    std::atomic<CookieAcceptPolicy> cookieAcceptPolicy_;
};

}  // namespace platform
