#include <Platform/Http/UrlSession.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Utilities/Weak.h>
#include <Platform/Http/Internal/TransferThread.h>
#include <Platform/Http/UrlCache.h>

namespace platform {
namespace {

constexpr int notModifiedStatus = 304;

/// The tasks whose completion is still to run.
WeakList<DataTask>& openTasks() {
    static auto* const tasks = new WeakList<DataTask>;
    return *tasks;
}

/// The fields that ask the server whether `stale` is still its answer.
HttpHeaders validatorsOf(const CachedResponse& stale) {
    const HttpHeaders& headers = stale.response.headers;
    if (const auto tag = headers["Etag"]) return {{"If-None-Match", *tag}};
    if (const auto date = headers["Last-Modified"]) return {{"If-Modified-Since", *date}};
    return {};
}

bool asksAbout(const UrlRequest& request, const CachedResponse& stale) {
    const HttpHeaders validators = validatorsOf(stale);
    return !validators.empty() && request.headers[validators.begin()->first] == validators.begin()->second;
}

/// The cached answer that a "304 Not Modified" stands for, with the fields that the server has brought up to date.
TaskOutcome confirmed(const CachedResponse& stale, HttpHeaders updates) {
    TaskOutcome outcome{stale.response, stale.data};
    updates.erase("Content-Length");
    outcome.response->headers.erase("Date");
    outcome.response->headers.merge(updates);
    return outcome;
}

/// Without its "Date", which a reader would take for the server's present time.
TaskOutcome replayed(const CachedResponse& fresh) {
    return confirmed(fresh, {});
}

}  // namespace

SessionConfiguration SessionConfiguration::defaultConfiguration() {
    return {.urlCache = UrlCache::shared(), .cookieStorage = CookieStorage::shared()};
}

DataTask::DataTask(Key, std::shared_ptr<UrlSession> session, std::shared_ptr<const UrlRequest> request,
                   Completion completion)
    : session_(std::move(session)), request_(std::move(request)), completion_(std::move(completion)) {}

DataTask::State DataTask::state() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

void DataTask::resume() {
    const auto cached = session_->cachedResponse(*request_);
    const bool mayUseCache = session_->cachePolicy(*request_) == CachePolicy::useProtocolCachePolicy;
    const auto request = session_->completed(request_, mayUseCache ? cached.get() : nullptr);

    std::unique_lock lock(mutex_);
    if (state_ != State::suspended) return;
    state_ = State::running;
    if (auto refusal = Transfer::refusal(*request)) return finish(lock, {.error = std::move(refusal)});
    if (cached && mayUseCache && cached->isFresh()) return finish(lock, replayed(*cached));

    sentRequest_ = request;
    cached_ = cached;
    const auto transfer = std::make_shared<Transfer>(*request, *session_->connections_, shared_from_this());
    transfer_ = transfer;
    // The transfer needs the lock to finish, so the timer is there before it can end; set up while the thread of the
    // transfers wakes rather than before.
    TransferThread::shared().start(transfer);
    watchForSilence(request_->timeout);
}

void DataTask::didFinishTransfer(TaskOutcome outcome) {
    if (outcome.response) {
        session_->keepCookies(*outcome.response);
        session_->updateCache(*sentRequest_, cached_.get(), outcome);
    }
    std::unique_lock lock(mutex_);
    finish(lock, std::move(outcome));
}

void DataTask::cancel() {
    std::unique_lock lock(mutex_);
    abandon(lock, urlError(UrlErrorCode::cancelled, request_->url, "The request was cancelled."));
}

void DataTask::discard() {
    Completion dropped;
    {
        const std::lock_guard lock(mutex_);
        std::swap(dropped, completion_);
    }
    cancel();
    openTasks().remove(this);
}

void DataTask::watchForSilence(Seconds delay) {
    silence_ = Timer::once(Queue::main(), delay, whileAlive(*this, [this] { checkForSilence(); }));
}

void DataTask::checkForSilence() {
    // What is left after rounding is not worth another timer.
    constexpr Seconds tolerance = std::chrono::microseconds(1);

    std::unique_lock lock(mutex_);
    const auto transfer = transfer_.lock();
    if (state_ != State::running || !transfer) return;
    const Seconds remaining = transfer->lastProgress() + request_->timeout - Clock::uptime();
    if (remaining > tolerance) return watchForSilence(remaining);
    abandon(lock, urlError(UrlErrorCode::timedOut, request_->url, "The request timed out."));
}

void DataTask::abandon(std::unique_lock<std::mutex>& lock, Error error) {
    if (state_ == State::running) TransferThread::shared().stop(transfer_);
    finish(lock, {.error = std::move(error)});
}

void DataTask::finish(std::unique_lock<std::mutex>& lock, TaskOutcome outcome) {
    if (std::exchange(state_, State::completed) == State::completed) return;
    outcome_ = std::move(outcome);
    // The main queue takes the lock as soon as the post wakes it, which it would find taken, and sleep again.
    lock.unlock();
    Queue::main().post([self = shared_from_this()] { self->deliver(); });
}

void DataTask::deliver() {
    openTasks().remove(this);
    Completion completion;
    TaskOutcome outcome;
    // A completed task ignores its timer, which ends here, on the queue that made it, rather than on the thread of the
    // transfers: so the timetable and the timer's memory stay with the main queue.
    Timer silence;
    {
        const std::lock_guard lock(mutex_);
        std::swap(completion, completion_);
        std::swap(outcome, outcome_);
        silence = std::move(silence_);
    }
    if (completion) completion(std::move(outcome));
}

std::shared_ptr<UrlSession> UrlSession::create(SessionConfiguration configuration, Hooks hooks) {
    return std::shared_ptr<UrlSession>(new UrlSession(std::move(configuration), std::move(hooks)));
}

UrlSession::UrlSession(SessionConfiguration configuration, Hooks hooks)
    : configuration_(std::move(configuration)),
      hooks_(std::move(hooks)),
      connections_(std::make_shared<ConnectionPool>()),
      cookieAcceptPolicy_(configuration_.cookieAcceptPolicy) {}

std::shared_ptr<DataTask> UrlSession::dataTask(std::shared_ptr<const UrlRequest> request,
                                               DataTask::Completion completion) {
    auto task =
        std::make_shared<DataTask>(DataTask::Key(), shared_from_this(), std::move(request), std::move(completion));
    openTasks().add(task);
    return task;
}

std::vector<std::shared_ptr<DataTask>> UrlSession::tasks() const {
    auto tasks = tasksOfAllSessions();
    std::erase_if(tasks, [this](const auto& task) { return task->session_.get() != this; });
    return tasks;
}

std::vector<std::shared_ptr<DataTask>> UrlSession::tasksOfAllSessions() {
    return openTasks().snapshot();
}

void UrlSession::flush() {
    TransferThread::shared().flush();
}

ChallengeDisposition UrlSession::answer(AuthenticationChallenge challenge) const {
    auto& trust = challenge.serverTrust;
    if (trust) trust->anchors = configuration_.trustAnchors;
    if (hooks_.didReceiveChallenge) return hooks_.didReceiveChallenge(challenge);

    // A server that asks for a client's certificate gets none, and may do without.
    const bool isTrusted = !trust || SecurityPolicy().evaluateServerTrust(*trust, challenge.host);
    return isTrusted ? ChallengeDisposition::useCredential : ChallengeDisposition::reject;
}

std::shared_ptr<const CachedResponse> UrlSession::cachedResponse(const UrlRequest& request) const {
    return configuration_.urlCache ? configuration_.urlCache->cachedResponse(request) : nullptr;
}

CachePolicy UrlSession::cachePolicy(const UrlRequest& request) const {
    const bool defers = request.cachePolicy == CachePolicy::useProtocolCachePolicy;
    return defers ? configuration_.requestCachePolicy : request.cachePolicy;
}

/// The request with the cookies and validators that it does not bring itself.
std::shared_ptr<const UrlRequest> UrlSession::completed(std::shared_ptr<const UrlRequest> request,
                                                        const CachedResponse* stale) const {
    HttpHeaders headers = stale ? validatorsOf(*stale) : HttpHeaders();
    if (configuration_.cookieStorage && request->url) {
        headers.merge(configuration_.cookieStorage->requestHeaders(*request->url));
    }
    if (headers.empty()) return request;

    headers.merge(request->headers);
    auto copy = std::make_shared<UrlRequest>(*request);
    copy->headers = std::move(headers);
    return copy;
}

void UrlSession::keepCookies(const HttpResponse& response) const {
    if (!configuration_.cookieStorage || cookieAcceptPolicy_ == CookieAcceptPolicy::never) return;
    configuration_.cookieStorage->storeCookies(response);
}

void UrlSession::updateCache(const UrlRequest& request, const CachedResponse* stale, TaskOutcome& outcome) const {
    const auto& cache = configuration_.urlCache;
    if (!cache) return;
    if (request.method != "GET" && request.method != "HEAD") return cache->removeCachedResponse(*request.url);

    if (outcome.response->statusCode == notModifiedStatus && stale && asksAbout(request, *stale)) {
        outcome = confirmed(*stale, outcome.response->headers);
    }
    if (!UrlCache::isCacheable(request, *outcome.response)) return;

    CachedResponse proposed{*outcome.response, *outcome.data, Clock::now()};
    if (hooks_.willCacheResponse) {
        UrlRequest current = request;
        current.cachePolicy = cachePolicy(request);
        hooks_.willCacheResponse(current, proposed);
    }
    cache->storeCachedResponse(std::move(proposed), request);
}

}  // namespace platform
