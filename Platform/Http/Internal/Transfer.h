#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <openssl/types.h>

#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Http/UrlError.h>
#include <Platform/Http/UrlSession.h>

namespace platform {

/// The open connections of one session. A server was judged when its connection was made, so a session must never use
/// one that another made under other rules.
class ConnectionPool {
public:
    ConnectionPool();

    CURLSH* handle() const { return share_.get(); }

private:
    Handle<CURLSH, curl_share_cleanup> share_;
};

/// What an easy handle keeps from transfer to transfer: the transfer it carries now, which its callbacks reach, and
/// the header lines of the request in the form libcurl reads them. So the callbacks are set once, and the lines' memory
/// is had once, rather than for every request.
struct HandleState {
    Transfer* transfer = nullptr;
    /// Each line ends in a null character.
    std::string headerText;
    std::vector<curl_slist> headerList;
};

/// One request on the wire. Except where noted, it belongs to the thread of the transfers.
class Transfer {
public:
    /// Why `request` must not be sent, if there is a reason. Any thread.
    static std::optional<Error> refusal(const UrlRequest& request);

    /// Carries `request` for `task`, which hears of challenges and the outcome on the thread of the transfers, and
    /// which keeps `request` and `pool` alive. Any thread.
    Transfer(const UrlRequest& request, ConnectionPool& pool, std::shared_ptr<DataTask> task);

    /// The uptime at which a byte last went either way. Any thread.
    Seconds lastProgress() const { return lastProgress_; }

    /// Sets a new `handle` up with what every transfer shares. A handle keeps it from one transfer to the next, and
    /// `state` stays with it.
    static void prepareHandle(CURL* handle, HandleState& state);

    /// Sets a prepared `handle` up to carry this transfer, replacing whatever the previous one set.
    void configure(CURL* handle, HandleState& state);

    /// Reports the outcome of what `handle` carried.
    void finish(CURL* handle, CURLcode result);

private:
    void configureMessage(CURL* handle, HandleState& state);

    // What libcurl and OpenSSL call.
    int willSendRequest();
    std::size_t provideBody(std::span<char> buffer);
    void receiveHeaderLine(std::string_view line);
    bool receiveBody(std::string_view piece);
    void installTlsChecks(SSL_CTX* context);
    bool isAccepted(std::string_view authenticationMethod, std::optional<ServerTrust> trust);

    Error failure(CURL* handle, CURLcode result) const;
    void noteProgress();

    // Held by reference, since counting more owners on the two threads in turn would move the counts between them.
    const UrlRequest& request_;
    ConnectionPool& pool_;
    const std::shared_ptr<DataTask> task_;
    std::atomic<Seconds> lastProgress_;

    std::size_t bodyBytesSent_ = 0;
    bool wasSent_ = false;
    bool wasChallengeCancelled_ = false;

    int statusCode_ = 0;
    HttpHeaders headers_;
    bool hasAllHeaders_ = false;
    Bytes data_;
};

}  // namespace platform
