#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <Platform/Core/Queues/Queue.h>
#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Modules/BackendCommunicationModule/HTTPRequestTransformer.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendResponse.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace platform {
struct HttpCookie;
enum class CookieAcceptPolicy;
}  // namespace platform

namespace zenop {

/// Posted after every `setAuthenticationToken`, with the transport (as a `ZNLBackendService*`) as the sender.
inline constexpr std::string_view ZNL_SETTOKEN_SUCCESSFUL_NOTIFICATION = "ch.zenop.library.setTokenSuccessful";

/// What the typed operations send: a backend request, or an `HTTPRequest`, which is transformed on the way in.
struct BackendCall {
    BackendCall(std::shared_ptr<ZNLBackendRequest> request) : request(std::move(request)) {}

    template <std::derived_from<HTTPRequest> Request>
    BackendCall(Request description) : request(HTTPRequestTransformer::znlRawBackendRequest(std::move(description))) {}

    std::shared_ptr<ZNLBackendRequest> request;
};

/// Where one `send` differs from the plain call.
struct SendOptions {
    /// When above zero, it replaces the configuration's time-out.
    Seconds timeout{};
    ErrorMapper transportError;
    ErrorMapper decodingError;
};

template <class T>
using ResponseParser = std::function<Result<T>(const ZNLBackendResponse&)>;

/// The transport to one backend, through which every service calls it. Any thread; all callbacks come later, on the
/// main queue. It is owned by a `shared_ptr`, which the callback forms of `execute` hold while they wait to send.
class ZNLBackendService : public std::enable_shared_from_this<ZNLBackendService> {
public:
    /// A failure of the transport comes with a response too.
    using RequestCompletion =
        std::function<void(const std::shared_ptr<const ZNLBackendResponse>& response, const std::optional<Error>&)>;

    virtual ~ZNLBackendService() = default;

    // A token and a session cookie exclude each other: setting one forgets the other.
    virtual void setAuthenticationToken(std::string token) = 0;
    virtual void setSessionCookie(HttpCookie cookie) = 0;
    virtual void setCookiePolicy(CookieAcceptPolicy policy) = 0;
    virtual void removeSessionAndAuthenticationData() = 0;

    /// Finds the first task that is under way for `url`, ignoring case.
    virtual void isRequestingURL(const Url& url,
                                 std::function<void(std::shared_ptr<DataTask>, bool isRequesting)> onCompletion) = 0;

    /// Completes once, with the normalised answer and for a failure one of the errors 101 to 108.
    virtual void executeRequest(std::shared_ptr<ZNLBackendRequest> request, RequestCompletion completion) = 0;

    /// The request completes with 108. With `cancelOnlyInactive`, one that is running is only marked as cancelled.
    virtual void cancelRequest(const std::shared_ptr<ZNLBackendRequest>& request, bool cancelOnlyInactive) = 0;

    /// A whole call: sends, decodes the answer as a `T` inside the transport's completion, and translates the error.
    /// Without a `T` the body is not read. Returns the request, by which the call can be cancelled.
    ///
    ///     backend->send<ZNLOrder>(ZNLFindOrderHTTPRequest(uuid), completion, {.decodingError = wrappedIn(code)});
    template <class T = void>
    std::shared_ptr<ZNLBackendRequest> send(BackendCall call, Completion<std::type_identity_t<T>> completion,
                                            SendOptions options = {});

    template <class T = void>
    std::shared_ptr<ZNLBackendRequest> send(BackendCall call, OnSuccess<T> onSuccess, OnFailure onFailure,
                                            SendOptions options = {}) {
        return send<T>(std::move(call), either<T>(std::move(onSuccess), std::move(onFailure)), std::move(options));
    }

    /// Sends, parses the answer on a background queue, and passes every kind of failure through `errorMapper`.
    template <class T>
    void execute(BackendCall call, ResponseParser<T> responseParser, ErrorMapper errorMapper,
                 Completion<std::type_identity_t<T>> completion);

    template <class T>
    void execute(BackendCall call, ErrorMapper errorMapper, Completion<std::type_identity_t<T>> completion) {
        execute<T>(std::move(call), decodeBody<T>, std::move(errorMapper), std::move(completion));
    }

    void executeIgnoringResponse(BackendCall call, ErrorMapper errorMapper, Completion<> completion);

    /// Returns at once and does the same from a background queue, which sends the calls of every transport one after
    /// the other in the order in which they were made. Exactly one of the two is called, on the main queue.
    template <class T>
    void execute(BackendCall call, ResponseParser<T> responseParser, ErrorMapper errorMapper, OnSuccess<T> onSuccess,
                 OnFailure onFailure);

    template <class T>
    void execute(BackendCall call, ErrorMapper errorMapper, OnSuccess<T> onSuccess, OnFailure onFailure) {
        execute<T>(std::move(call), ResponseParser<T>(decodeBody<T>), std::move(errorMapper), std::move(onSuccess),
                   std::move(onFailure));
    }

private:
    using Answer = Result<std::shared_ptr<const ZNLBackendResponse>>;

    template <class T>
    static Result<T> decodeBody(const ZNLBackendResponse& response) {
        if constexpr (std::is_void_v<T>) {
            return {};
        } else {
            return fromData<T>(response.getRawData());
        }
    }

    /// Hands over the transport's error or else its response, which is an empty one if it gave none.
    void sendForAnswer(const BackendCall& call, Seconds timeout, std::function<void(Answer)> handle);

    /// The same, except that getting neither is an error.
    void executeForAnswer(const BackendCall& call, std::function<void(Answer)> handle);

    /// Runs `work` on the queue of the callback forms, keeping this transport alive until it has run.
    void runInBackground(std::move_only_function<void(ZNLBackendService&)> work);
};

template <class T>
std::shared_ptr<ZNLBackendRequest> ZNLBackendService::send(BackendCall call,
                                                           Completion<std::type_identity_t<T>> completion,
                                                           SendOptions options) {
    const Seconds timeout = options.timeout;
    sendForAnswer(call, timeout, [completion = std::move(completion), options = std::move(options)](Answer answer) {
        if (!completion) return;
        if (!answer) return completion(Failure(mapError(options.transportError, answer.error())));
        completion(mapFailure(options.decodingError, decodeBody<T>(**answer)));
    });
    return call.request;
}

template <class T>
void ZNLBackendService::execute(BackendCall call, ResponseParser<T> responseParser, ErrorMapper errorMapper,
                                Completion<std::type_identity_t<T>> completion) {
    // Each step hands the completion on, so that what it captured is released on the main queue.
    executeForAnswer(call, [parse = std::move(responseParser), mapper = std::move(errorMapper),
                            completion = std::move(completion)](Answer answer) mutable {
        Queue::tasks().post([parse = std::move(parse), mapper = std::move(mapper), answer = std::move(answer),
                             completion = std::move(completion)]() mutable {
            Result<T> result = mapFailure(mapper, answer ? parse(**answer) : Result<T>(Failure(answer.error())));
            Queue::main().post([result = std::move(result), completion = std::move(completion)]() mutable {
                if (completion) completion(std::move(result));
            });
        });
    });
}

template <class T>
void ZNLBackendService::execute(BackendCall call, ResponseParser<T> responseParser, ErrorMapper errorMapper,
                                OnSuccess<T> onSuccess, OnFailure onFailure) {
    runInBackground(
        [call = std::move(call), parse = std::move(responseParser), mapper = std::move(errorMapper),
         completion = either<T>(std::move(onSuccess), std::move(onFailure))](ZNLBackendService& service) mutable {
            service.execute<T>(std::move(call), std::move(parse), std::move(mapper), std::move(completion));
        });
}

}  // namespace zenop
