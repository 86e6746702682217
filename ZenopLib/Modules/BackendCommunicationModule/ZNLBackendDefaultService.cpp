#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendDefaultService.h>

#include <algorithm>

#include <fmt/format.h>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Unicode.h>
#include <Platform/Http/ImageDownloader.h>
#include <Platform/Http/UrlCache.h>
#include <Platform/Http/UrlError.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Commons/Time/DateFormatting.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>
#include <ZenopLib/Commons/Version.h>
#include <ZenopLib/Modules/BackendCommunicationModule/Internal/ResponseHandling.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ResponseSerializer.h>

namespace zenop {
namespace {

constexpr int okStatus = 200;

SecurityPolicy securityPolicyOf(const ZNLBackendServiceConfiguration& configuration) {
    const auto given = configuration.networkingSecurityPolicy().value_or(ZNLBackendServiceSecurityPolicy());
    const bool isKnownMode = given.pinningMode == PinningMode::none || given.pinningMode == PinningMode::publicKey;
    SecurityPolicy policy{.pinningMode = isKnownMode ? given.pinningMode : PinningMode::certificate,
                          .allowInvalidCertificates = given.allowInvalidCertificates,
                          .validatesDomainName = given.validatesDomainName};
    if (policy.pinningMode != PinningMode::none) {
        policy.pinnedCertificates = configuration.intermediateCACertificatesSetToPin();
    }
    return policy;
}

void warnAboutPath(const Url& endpoint) {
    const std::string path = endpoint.path();
    if (path.empty() || path == "/") return;
    ZNL_LOG(warning, backendComm,
            "Specified endpoint contains relative path: \"{}\". The endpoint should usually specify the base URL of "
            "the server.",
            path);
}

std::shared_ptr<ImageDownloader> makeImageDownloader(const ZNLBackendServiceConfiguration& configuration) {
    const auto keepReloadedImagesOffTheDisk = [](const UrlRequest& request, CachedResponse& proposed) {
        if (request.cachePolicy != CachePolicy::reloadIgnoringLocalCacheData) return;
        proposed.storagePolicy = CacheStoragePolicy::allowedInMemoryOnly;
    };
    const auto given = configuration.assetsSessionConfiguration();
    return ImageDownloader::create(UrlSession::create(given ? *given : SessionConfiguration::defaultConfiguration(),
                                                      {.willCacheResponse = keepReloadedImagesOffTheDisk}));
}

void addAcceptField(HttpHeaders& headers, const ResponseSerializer* reader) {
    if (!reader || reader->acceptableMediaTypes().empty()) return;
    headers.set("Accept", fmt::format("{}", fmt::join(reader->acceptableMediaTypes(), ", ")));
}

/// The token in the place of the form's "%@".
std::string bearerValue(std::string_view token) {
    constexpr std::string_view form = ZNLBackendServiceAuthenticationValueForm;
    constexpr std::size_t placeholder = form.find("%@");
    std::string value;
    value.reserve(form.size() - 2 + token.size());
    return value.append(form.substr(0, placeholder)).append(token).append(form.substr(placeholder + 2));
}

void addCacheValidator(UrlRequest& request, const std::shared_ptr<UrlCache>& cache) {
    const auto cached = cache ? cache->cachedResponse(request) : nullptr;
    const auto tag = cached ? cached->response.headers["Etag"] : std::nullopt;
    if (tag && !tag->empty()) request.headers.set("If-None-Match", *tag);
}

void updateServerClock(const HttpHeaders& headers) {
    const auto isDate = [](const HttpHeaders::Field& field) { return equalsIgnoringAsciiCase(field.first, "Date"); };
    const auto line = std::ranges::find_if(headers, isDate);
    if (line == headers.end()) return;
    // The one line is read where it stands; several are read joined, as the fields give them.
    const auto joined =
        std::find_if(std::next(line), headers.end(), isDate) != headers.end() ? headers["Date"] : std::nullopt;
    const std::string_view text = joined ? *joined : line->second;
    // The usual form is read directly: the formatter, which knows more zones, costs a tenth of a whole request. The
    // direct reading is taken only where it gives what the formatter gives. Every other form is left to the formatter,
    // and so are a leap second, which the formatter refuses, and a date before the Gregorian reform, which it reads in
    // the Julian calendar (and refuses for the year 0).
    constexpr std::string_view usualForm = "Sun, 01 Mar 2026 12:30:00 GMT";
    constexpr std::size_t secondsAt = std::string_view("Sun, 01 Mar 2026 12:30:").size();
    constexpr Date gregorianReform = std::chrono::sys_days(std::chrono::year(1582) / 10 / 15);
    const bool isUsual = text.size() == usualForm.size() && text.ends_with(" GMT") && text.substr(secondsAt, 2) != "60";
    auto date = isUsual ? parseHttpDate(text) : std::nullopt;
    if (date && *date < gregorianReform) date.reset();
    if (!date) date = sharedRFC2616DateFormatter().parse(text);
    if (date) ServerTimeSyncManager::shared().updateDeviceTimeOffset(*date);
}

bool hasLostConnection(const TaskOutcome& outcome) {
    return outcome.error && outcome.error->code() == std::to_underlying(UrlErrorCode::networkConnectionLost);
}

}  // namespace

/// One `executeRequest`, from its first send to its completion.
struct ZNLBackendDefaultService::Call {
    std::shared_ptr<ZNLBackendRequest> request;
    std::shared_ptr<const UrlRequest> urlRequest;
    RequestCompletion completion;
    Seconds startTime = Clock::uptime();
    bool mayBeSentAgain = urlRequest->method == RestMethodGet;

    void handleResponse(RawAnswer answer) const;
    void completeWithRememberedImage(Image image) const;
};

void ZNLBackendDefaultService::Call::handleResponse(RawAnswer answer) const {
    if (answer.response) CookieStorage::shared()->storeCookies(*answer.response);

    NormalisedAnswer normalised = processResponseContent(answer, request->responseType());
    const auto response = std::make_shared<const ZNLBackendResponse>(std::move(normalised.response));
    const std::optional<Error> error = backendRequestErrorForStatusCodeForRequest(
        *response, answer.object, answer.error ? answer.error : normalised.parseError, request->isCanceled());

    // Nobody may be listening, and then the record is not worth making.
    const NotificationCenter& center = NotificationCenter::defaultCenter();
    if (center.isObserved(ZNL_REQUEST_DID_END_NOTIFICATION)) {
        center.post(
            ZNL_REQUEST_DID_END_NOTIFICATION, nullptr,
            ZNLRequestEndLogData{{request}, response, std::move(answer.object), error, Clock::uptime() - startTime});
    }
    if (response->headers) updateServerClock(*response->headers);
    if (completion) completion(response, error);
}

void ZNLBackendDefaultService::Call::completeWithRememberedImage(Image image) const {
    RawAnswer answer{.object = std::move(image)};
    ZNLBackendResponse response = processResponseContent(answer, ZNLBackendResponseType::image).response;
    response.statusCode = okStatus;
    if (completion) completion(std::make_shared<const ZNLBackendResponse>(std::move(response)), std::nullopt);
}

std::shared_ptr<ZNLBackendDefaultService> ZNLBackendDefaultService::create(
    std::shared_ptr<const ZNLBackendServiceConfiguration> configuration) {
    warnAboutPath(configuration->endpoint());
    std::shared_ptr<ZNLBackendDefaultService> service(new ZNLBackendDefaultService(std::move(configuration)));

    const auto didReceiveChallenge = [weak = std::weak_ptr(service)](const AuthenticationChallenge& challenge) {
        const auto self = weak.lock();
        return self ? self->handleAuthenticationChallenge(challenge) : ChallengeDisposition::cancelChallenge;
    };
    service->setSessionManager(UrlSession::create(service->urlSessionConfiguration(), {didReceiveChallenge}));
    return service;
}

ZNLBackendDefaultService::ZNLBackendDefaultService(std::shared_ptr<const ZNLBackendServiceConfiguration> configuration)
    : configuration_(std::move(configuration)),
      securityPolicy_(securityPolicyOf(*configuration_)),
      urlSessionConfiguration_(configuration_->sessionConfiguration().value_or(
          SessionConfiguration{.requestCachePolicy = CachePolicy::reloadIgnoringLocalCacheData})) {}

ChallengeDisposition ZNLBackendDefaultService::handleAuthenticationChallenge(
    const AuthenticationChallenge& challenge) const {
    if (challenge.authenticationMethod == AuthenticationChallenge::serverTrustMethod && challenge.serverTrust &&
        securityPolicy_.evaluateServerTrust(*challenge.serverTrust, challenge.host)) {
        return ChallengeDisposition::useCredential;
    }
    ZNL_LOG(error, backendComm, "Cancelling server authentication challenge for {}, domain: {}",
            challenge.authenticationMethod, challenge.host);
    return ChallengeDisposition::cancelChallenge;
}

void ZNLBackendDefaultService::setAuthenticationToken(std::string token) {
    replaceCredentials({.token = std::move(token)});
    NotificationCenter::defaultCenter().post(ZNL_SETTOKEN_SUCCESSFUL_NOTIFICATION,
                                             static_cast<ZNLBackendService*>(this),
                                             std::shared_ptr<ZNLBackendService>(shared_from_this()));
}

void ZNLBackendDefaultService::setSessionCookie(HttpCookie cookie) {
    replaceCredentials({.sessionCookie = std::move(cookie)});
}

void ZNLBackendDefaultService::removeSessionAndAuthenticationData() {
    replaceCredentials({});
}

void ZNLBackendDefaultService::replaceCredentials(Credentials credentials) {
    credentials_.with([&](Credentials& current) {
        if (current.sessionCookie) CookieStorage::shared()->deleteCookie(*current.sessionCookie);
        current = std::move(credentials);
        if (current.sessionCookie) CookieStorage::shared()->setCookie(*current.sessionCookie);
    });
}

void ZNLBackendDefaultService::setCookiePolicy(CookieAcceptPolicy policy) {
    urlSessionConfiguration_.with([&](SessionConfiguration& session) { session.cookieAcceptPolicy = policy; });
    sessionManager()->setCookieAcceptPolicy(policy);
    CookieStorage::shared()->setAcceptPolicy(policy);
}

void ZNLBackendDefaultService::isRequestingURL(const Url& url,
                                               std::function<void(std::shared_ptr<DataTask>, bool)> onCompletion) {
    const auto tasks = sessionManager()->tasks();
    const auto found = std::ranges::find_if(tasks, [&](const std::shared_ptr<DataTask>& task) {
        const auto& requested = task->originalRequest().url;
        return requested && equalsIgnoringAsciiCase(requested->toString(), url.toString());
    });
    Queue::main().post([task = found != tasks.end() ? *found : nullptr, onCompletion = std::move(onCompletion)] {
        if (onCompletion) onCompletion(task, task != nullptr);
    });
}

void ZNLBackendDefaultService::executeRequest(std::shared_ptr<ZNLBackendRequest> request,
                                              RequestCompletion completion) {
    const auto urlRequest = std::make_shared<const UrlRequest>(prepare(*request));
    request->setSentUrlRequest(urlRequest);
    Call call{request, urlRequest, std::move(completion)};
    if (request->responseType() == ZNLBackendResponseType::image) return downloadImage(std::move(call));

    const auto task = makeDataTask(std::move(call));
    const NotificationCenter& center = NotificationCenter::defaultCenter();
    if (center.isObserved(ZNL_REQUEST_DID_START_NOTIFICATION)) {
        center.post(ZNL_REQUEST_DID_START_NOTIFICATION, nullptr, ZNLRequestStartLogData{std::move(request)});
    }
    task->resume();
}

void ZNLBackendDefaultService::cancelRequest(const std::shared_ptr<ZNLBackendRequest>& request,
                                             bool cancelOnlyInactive) {
    if (!request) return;
    request->setIsCanceled(true);
    const auto task = request->dataTask();
    if (!task || (cancelOnlyInactive && task->state() == DataTask::State::running)) return;
    task->cancel();
}

/// Later header fields replace earlier ones of the same name.
UrlRequest ZNLBackendDefaultService::prepare(const ZNLBackendRequest& request) const {
    const auto given = request.givenUrlRequest();
    const UrlRequest absent{.method = request.restMethod()};
    const UrlRequest& start = given ? *given : absent;
    // Made field by field, so that neither the URL nor the header fields are copied only to be replaced. Binding every
    // field makes one that the request gains an error here rather than a field left behind.
    const auto& [url, method, ownFields, body, timeout, cachePolicy] = start;
    UrlRequest prepared{.url = url ? url->resolvedAgainst(configuration_->endpoint()) : std::nullopt,
                        .method = method,
                        .body = body,
                        .timeout = timeout,
                        .cachePolicy = cachePolicy};
    prepared.timeout =
        request.optionalTimeout() > Seconds() ? request.optionalTimeout() : configuration_->requestTimeout();

    const HttpHeaders globalFields = configuration_->globalHttpHeaders();
    const auto& additionalFields = request.additionalHeaders();
    HttpHeaders& headers = prepared.headers;
    // Room for every field that may come (the others being "Accept", the version, the token, the validator and the
    // cookies), so that the fields move once at most.
    headers.reserve(static_cast<std::size_t>(std::ranges::distance(ownFields)) +
                    (additionalFields ? static_cast<std::size_t>(std::ranges::distance(*additionalFields)) : 0) +
                    static_cast<std::size_t>(std::ranges::distance(globalFields)) + 5);
    for (const auto& [name, value] : ownFields)
        headers.add(name, value);
    addAcceptField(headers, request.responseSerializer());
    // A transformed request carries its additional fields already, and merging fields into the same fields changes
    // nothing.
    if (additionalFields && headers != *additionalFields) headers.merge(*additionalFields);
    if (!globalFields.empty()) headers.merge(globalFields);
    headers.set(ZNLBackendServiceLibraryVersionHeaderKey, znlVersion());
    if (const auto token = authenticationToken()) headers.set(ZNLBackendServiceAuthenticationKey, bearerValue(*token));
    addCacheValidator(prepared, sessionManager()->configuration().urlCache);
    if (prepared.url) {
        const HttpHeaders cookies = CookieStorage::shared()->requestHeaders(*prepared.url);
        if (!cookies.empty()) headers.merge(cookies);
    }
    return prepared;
}

std::shared_ptr<DataTask> ZNLBackendDefaultService::makeDataTask(Call call) {
    const auto request = call.request;
    const auto urlRequest = call.urlRequest;
    auto task = sessionManager()->dataTask(
        urlRequest,
        [self = std::static_pointer_cast<ZNLBackendDefaultService>(shared_from_this()), call = std::move(call)](
            TaskOutcome outcome) mutable { self->handleOutcome(std::move(call), std::move(outcome)); });
    request->setDataTask(task);
    return task;
}

void ZNLBackendDefaultService::handleOutcome(Call call, TaskOutcome outcome) {
    if (hasLostConnection(outcome) && std::exchange(call.mayBeSentAgain, false)) {
        // The flag is read after the new task is in place, so a cancellation on another thread cannot slip between.
        const auto request = call.request;
        const auto task = makeDataTask(std::move(call));
        return request->isCanceled() ? task->cancel() : task->resume();
    }
    RawAnswer answer{.response = std::move(outcome.response), .error = std::move(outcome.error)};
    if (outcome.data) answer.object = std::move(*outcome.data);
    call.handleResponse(std::move(answer));
}

std::shared_ptr<ImageDownloader> ZNLBackendDefaultService::imageDownloader() {
    return imageDownloader_.with([this](std::shared_ptr<ImageDownloader>& downloader) {
        if (!downloader) downloader = makeImageDownloader(*configuration_);
        return downloader;
    });
}

void ZNLBackendDefaultService::downloadImage(Call call) {
    const auto urlRequest = call.urlRequest;
    imageDownloader()->downloadImage(
        urlRequest, [call = std::move(call)](const std::optional<HttpResponse>& response, Result<Image> image) {
            if (!image) return call.handleResponse({.response = response, .error = image.error()});
            if (!response) return call.completeWithRememberedImage(std::move(*image));
            call.handleResponse({response, std::move(*image)});
        });
}

}  // namespace zenop
