#include <Platform/Http/Internal/Transfer.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <openssl/ssl.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Http/Internal/FieldSyntax.h>
#include <Platform/Http/Internal/TransferThread.h>

namespace platform {
namespace {

using namespace std::string_view_literals;

/// An answer is held in memory, so one without end must be stopped.
constexpr std::size_t maximumAnswerSize = 256 * 1024 * 1024;
constexpr int firstFinalStatus = 200;
/// Room for the header fields of most answers, which would otherwise be moved several times as they arrive.
constexpr std::size_t usualFieldCount = 8;
/// Room for the header lines of most requests, which would otherwise be moved several times as they are written.
constexpr std::size_t usualHeaderTextSize = 256;

/// The characters of a method or a field name, by their byte.
constexpr auto tokenCharacters = [] {
    std::array<bool, 256> isAllowed{};
    for (int character = '!'; character < 0x7f; ++character) {
        isAllowed[character] = !R"("(),/:;<=>?@[\]{})"sv.contains(static_cast<char>(character));
    }
    return isAllowed;
}();

bool isToken(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char character) {
        return tokenCharacters[static_cast<unsigned char>(character)];
    });
}

bool endsALine(char character) {
    return character == '\r' || character == '\n' || character == '\0';
}

bool isValidField(const HttpHeaders::Field& field) {
    return isToken(field.first) && std::ranges::none_of(field.second, endsALine);
}

/// Cookies and validators go back to the server, and one that is no valid field would get every such request refused.
std::string onOneLine(std::string_view value) {
    std::string text(value);
    std::ranges::replace_if(text, endsALine, ' ');
    return text;
}

bool startsWithScheme(const Url& url, std::string_view scheme) {
    return equalsIgnoringAsciiCase(std::string_view(url.toString()).substr(0, scheme.size()), scheme);
}

Transfer& transferOf(void* context) {
    return *static_cast<Transfer*>(context);
}

/// For libcurl's callbacks, whose context is the handle's.
Transfer& carriedBy(void* handleState) {
    return *static_cast<HandleState*>(handleState)->transfer;
}

Bytes derOf(X509* certificate) {
    Bytes der(std::max(i2d_X509(certificate, nullptr), 0));
    unsigned char* cursor = der.data();
    if (!der.empty()) i2d_X509(certificate, &cursor);
    return der;
}

ServerTrust trustOf(X509_STORE_CTX* handshake) {
    ServerTrust trust;
    const auto* presented = X509_STORE_CTX_get0_untrusted(handshake);
    for (int index = 0; index < sk_X509_num(presented); ++index) {
        trust.certificates.push_back(derOf(sk_X509_value(presented, index)));
    }
    return trust;
}

UrlErrorCode connectionFailure(CURLcode result, long systemError) {
    using enum UrlErrorCode;
    switch (result) {
        case CURLE_URL_MALFORMAT: return badUrl;
        case CURLE_UNSUPPORTED_PROTOCOL: return unsupportedUrl;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST: return cannotFindHost;
        case CURLE_COULDNT_CONNECT:
            return systemError == ENETUNREACH || systemError == ENETDOWN ? notConnectedToInternet : cannotConnectToHost;
        case CURLE_OPERATION_TIMEDOUT: return timedOut;
        case CURLE_SSL_CONNECT_ERROR: return secureConnectionFailed;
        case CURLE_PEER_FAILED_VERIFICATION: return serverCertificateUntrusted;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR: return networkConnectionLost;
        default: return unknown;
    }
}

/// Once the request is out, whatever else keeps a whole answer from arriving is a lost connection. That includes the
/// failures of libcurl's own attempt to reconnect.
UrlErrorCode answerFailure(CURLcode result, long systemError) {
    using enum UrlErrorCode;
    switch (result) {
        case CURLE_BAD_CONTENT_ENCODING: return cannotDecodeContentData;
        case CURLE_WRITE_ERROR: return dataLengthExceedsMaximum;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY: return badServerResponse;
        default: return systemError == ECONNABORTED ? softwareCausedConnectionAbort : networkConnectionLost;
    }
}

}  // namespace

ConnectionPool::ConnectionPool() {
    TransferThread::initializeLibcurl();
    share_.reset(curl_share_init());
    curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

std::optional<Error> Transfer::refusal(const UrlRequest& request) {
    const auto& url = request.url;
    if (!url) return urlError(UrlErrorCode::badUrl, url, "The request has no URL.");
    if (!startsWithScheme(*url, "http://") && !startsWithScheme(*url, "https://")) {
        return urlError(UrlErrorCode::unsupportedUrl, url, "Only http and https URLs can be loaded.");
    }
    if (!isToken(request.method) || !std::ranges::all_of(request.headers, isValidField)) {
        return urlError(UrlErrorCode::badUrl, url, "The method or a header field has characters that are not allowed.");
    }
    return std::nullopt;
}

Transfer::Transfer(const UrlRequest& request, ConnectionPool& pool, std::shared_ptr<DataTask> task)
    : request_(request), pool_(pool), task_(std::move(task)), lastProgress_(Clock::uptime()) {}

void Transfer::prepareHandle(CURL* handle, HandleState& state) {
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Otherwise stopping a transfer waits for its name lookup, and all other transfers with it.
    curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);

    curl_easy_setopt(
        handle, CURLOPT_PREREQFUNCTION,
        +[](void* self, char*, char*, int, int) { return carriedBy(self).willSendRequest(); });
    curl_easy_setopt(
        handle, CURLOPT_HEADERFUNCTION, +[](char* line, std::size_t, std::size_t size, void* self) {
            carriedBy(self).receiveHeaderLine({line, size});
            return size;
        });
    curl_easy_setopt(
        handle, CURLOPT_WRITEFUNCTION, +[](char* piece, std::size_t, std::size_t size, void* self) {
            return carriedBy(self).receiveBody({piece, size}) ? size : 0;
        });
    curl_easy_setopt(
        handle, CURLOPT_READFUNCTION, +[](char* buffer, std::size_t, std::size_t size, void* self) {
            return carriedBy(self).provideBody({buffer, size});
        });

    // The challenge judges the chain and the host name, so libcurl needs no roots and checks no name. A resumed TLS
    // session would skip the challenge.
    curl_easy_setopt(handle, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, long{CURL_SSLVERSION_TLSv1_2});
    curl_easy_setopt(
        handle, CURLOPT_SSL_CTX_FUNCTION, +[](CURL*, void* context, void* self) {
            carriedBy(self).installTlsChecks(static_cast<SSL_CTX*>(context));
            return CURLE_OK;
        });
    for (const CURLoption data :
         {CURLOPT_PREREQDATA, CURLOPT_HEADERDATA, CURLOPT_WRITEDATA, CURLOPT_READDATA, CURLOPT_SSL_CTX_DATA}) {
        curl_easy_setopt(handle, data, &state);
    }
}

void Transfer::configure(CURL* handle, HandleState& state) {
    state.transfer = this;
    curl_easy_setopt(handle, CURLOPT_SHARE, pool_.handle());
    curl_easy_setopt(handle, CURLOPT_URL, request_.url->toString().c_str());
    // Read where it stands, unless it has escapes: the host is compared for every request.
    const auto encodedHost = request_.url->encodedHost();
    const auto decodedHost = encodedHost && encodedHost->contains('%') ? request_.url->host() : std::nullopt;
    const auto host = decodedHost ? std::optional<std::string_view>(*decodedHost) : encodedHost;
    const bool isLoopback = host == "localhost" || host == "127.0.0.1" || host == "::1";
    curl_easy_setopt(handle, CURLOPT_PROXY, isLoopback ? "" : nullptr);
    configureMessage(handle, state);
}

void Transfer::configureMessage(CURL* handle, HandleState& state) {
    // To libcurl "Name;" is an empty field, and "Name:" removes one that it would add itself.
    std::string& text = state.headerText;
    text.clear();
    text.reserve(usualHeaderTextSize);
    const auto addLine = [&](std::string_view name, std::string_view separator, std::string_view value) {
        text.append(name).append(separator).append(value).append(1, '\0');
    };
    for (const auto& [name, value] : request_.headers) {
        value.empty() ? addLine(name, ";", "") : addLine(name, ": ", value);
    }
    const std::string& method = request_.method;
    if (!request_.body.empty() || method == "POST" || method == "PUT") {
        addLine("Expect", ":", "");
        if (!request_.headers.contains("Content-Type")) addLine("Content-Type", ":", "");
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{-1});
    }
    if (method == "HEAD") curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str());

    // libcurl only reads the list, so its lines can point into one text that the handle keeps.
    std::vector<curl_slist>& list = state.headerList;
    list.resize(std::ranges::count(text, '\0'));
    char* line = text.data();
    for (std::size_t index = 0; index < list.size(); ++index) {
        list[index] = {.data = line, .next = index + 1 < list.size() ? &list[index + 1] : nullptr};
        line += std::strlen(line) + 1;
    }
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list.empty() ? nullptr : list.data());
}

void Transfer::installTlsChecks(SSL_CTX* context) {
    // The connection outlives this transfer, so nothing may run the checks after the first handshake.
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_post_handshake_auth(context, 0);

    const auto checkServer = [](X509_STORE_CTX* handshake, void* self) -> int {
        const bool isTrusted =
            transferOf(self).isAccepted(AuthenticationChallenge::serverTrustMethod, trustOf(handshake));
        X509_STORE_CTX_set_error(handshake, isTrusted ? X509_V_OK : X509_V_ERR_CERT_REJECTED);
        return isTrusted;
    };
    const auto checkCertificateRequest = [](SSL*, void* self) -> int {
        return transferOf(self).isAccepted(AuthenticationChallenge::clientCertificateMethod, std::nullopt);
    };
    SSL_CTX_set_cert_verify_callback(context, checkServer, this);
    SSL_CTX_set_cert_cb(context, checkCertificateRequest, this);
}

bool Transfer::isAccepted(std::string_view authenticationMethod, std::optional<ServerTrust> trust) {
    const ChallengeDisposition disposition =
        task_->session_->answer({authenticationMethod, request_.url->host().value_or(""), std::move(trust)});
    wasChallengeCancelled_ = disposition == ChallengeDisposition::cancelChallenge;
    return disposition == ChallengeDisposition::useCredential;
}

/// When a reused connection dies, libcurl sends the request again on a new one. That could be a second payment.
int Transfer::willSendRequest() {
    return std::exchange(wasSent_, true) ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

std::size_t Transfer::provideBody(std::span<char> buffer) {
    const std::size_t count = asText(request_.body).copy(buffer.data(), buffer.size(), bodyBytesSent_);
    bodyBytesSent_ += count;
    if (count > 0) noteProgress();
    return count;
}

void Transfer::receiveHeaderLine(std::string_view line) {
    noteProgress();
    if (hasAllHeaders_) return;  // a trailer

    if (line.starts_with("HTTP/")) {
        const std::string_view code = trimmedField(line.substr(std::min(line.find(' '), line.size())));
        std::from_chars(code.begin(), code.end(), statusCode_);
        headers_ = {};
        headers_.reserve(usualFieldCount);
    } else if (const auto [name, value] = NameAndValue::parse(line, ':'); value) {
        headers_.add(std::string(name), onOneLine(*value));
    } else if (name.empty()) {
        hasAllHeaders_ = statusCode_ >= firstFinalStatus;
    }
}

bool Transfer::receiveBody(std::string_view piece) {
    noteProgress();
    if (data_.size() + piece.size() > maximumAnswerSize) return false;
    data_.insert(data_.end(), asBytes(piece).begin(), asBytes(piece).end());
    return true;
}

void Transfer::noteProgress() {
    lastProgress_ = Clock::uptime();
}

void Transfer::finish(CURL* handle, CURLcode result) {
    // To libcurl, a connection that closes amid the header fields ends an answer without a body.
    if (result == CURLE_OK && !hasAllHeaders_) result = CURLE_PARTIAL_FILE;
    if (result != CURLE_OK) return task_->didFinishTransfer({.error = failure(handle, result)});
    task_->didFinishTransfer({HttpResponse{*request_.url, statusCode_, std::move(headers_)}, std::move(data_)});
}

Error Transfer::failure(CURL* handle, CURLcode result) const {
    if (wasChallengeCancelled_ && !wasSent_) {
        return urlError(UrlErrorCode::cancelled, request_.url, "The server's challenge was cancelled.");
    }
    long systemError = 0;
    curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &systemError);
    const UrlErrorCode code = wasSent_ ? answerFailure(result, systemError) : connectionFailure(result, systemError);
    const bool isLost = code == UrlErrorCode::networkConnectionLost;
    return urlError(code, request_.url, isLost ? "The network connection was lost." : curl_easy_strerror(result));
}

}  // namespace platform
