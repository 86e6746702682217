#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Http/UrlSession.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendServiceConfiguration.h>

namespace platform {
class ImageDownloader;
}

namespace zenop {

inline constexpr std::string_view ZNLBackendServiceLibraryVersionHeaderKey = "X-ZENOP-SATCHEL-LIB-VERSION";
inline constexpr std::string_view ZNLBackendServiceAuthenticationKey = "Authorization";
inline constexpr std::string_view ZNLBackendServiceAuthenticationValueForm = "Bearer %@";

/// The transport over HTTP. It owns what belongs to one backend: the session, the pins, the token or session cookie
/// and the image downloader. Any thread. A request under way keeps it alive.
class ZNLBackendDefaultService final : public ZNLBackendService {
public:
    static std::shared_ptr<ZNLBackendDefaultService> create(
        std::shared_ptr<const ZNLBackendServiceConfiguration> configuration);

    void setAuthenticationToken(std::string token) override;
    void setSessionCookie(HttpCookie cookie) override;
    void setCookiePolicy(CookieAcceptPolicy policy) override;
    void removeSessionAndAuthenticationData() override;
    void isRequestingURL(const Url& url, std::function<void(std::shared_ptr<DataTask>, bool)> onCompletion) override;
    void executeRequest(std::shared_ptr<ZNLBackendRequest> request, RequestCompletion completion) override;
    void cancelRequest(const std::shared_ptr<ZNLBackendRequest>& request, bool cancelOnlyInactive) override;

    /// Accepts only a server that the security policy trusts.
    ChallengeDisposition handleAuthenticationChallenge(const AuthenticationChallenge& challenge) const;

    const std::shared_ptr<const ZNLBackendServiceConfiguration>& configuration() const { return configuration_; }
    std::optional<std::string> authenticationToken() const { return credentials_.get().token; }
    std::optional<HttpCookie> sessionCookie() const { return credentials_.get().sessionCookie; }

    /// Setting it does not change the session, which was made at creation.
    SessionConfiguration urlSessionConfiguration() const { return urlSessionConfiguration_.get(); }
    void setUrlSessionConfiguration(SessionConfiguration value) { urlSessionConfiguration_.set(std::move(value)); }

    std::shared_ptr<UrlSession> sessionManager() const { return sessionManager_.get(); }
    void setSessionManager(std::shared_ptr<UrlSession> session) { sessionManager_.set(std::move(session)); }

    /// Made on first use. Its downloads are not pinned.
    std::shared_ptr<ImageDownloader> imageDownloader();
    void setImageDownloader(std::shared_ptr<ImageDownloader> value) { imageDownloader_.set(std::move(value)); }

private:
    struct Credentials {
        std::optional<std::string> token;
        std::optional<HttpCookie> sessionCookie;
    };

    struct Call;

    explicit ZNLBackendDefaultService(std::shared_ptr<const ZNLBackendServiceConfiguration> configuration);

    void replaceCredentials(Credentials credentials);
    UrlRequest prepare(const ZNLBackendRequest& request) const;
    std::shared_ptr<DataTask> makeDataTask(Call call);
    void handleOutcome(Call call, TaskOutcome outcome);
    void downloadImage(Call call);

    const std::shared_ptr<const ZNLBackendServiceConfiguration> configuration_;
    const SecurityPolicy securityPolicy_;
    Locked<SessionConfiguration> urlSessionConfiguration_;
    Locked<std::shared_ptr<UrlSession>> sessionManager_;
    Locked<std::shared_ptr<ImageDownloader>> imageDownloader_;
    Locked<Credentials> credentials_;
};

}  // namespace zenop
