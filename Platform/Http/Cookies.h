#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Utilities/Locked.h>
#include <Platform/Http/Messages.h>

namespace platform {

/// A cookie of RFC 6265. Its name, domain and path identify it.
struct HttpCookie {
    std::string name;
    std::string value;

    /// One host; with a leading "." also every host below it.
    std::string domain;
    std::string path = "/";

    /// Without a date it lasts as long as the process.
    std::optional<Date> expires;
    bool isSecure = false;

    bool operator==(const HttpCookie&) const = default;
};

enum class CookieAcceptPolicy {
    always = 0,
    never = 1,
    /// No request of an app belongs to another's document, so this accepts as much as `always`.
    onlyFromMainDocumentDomain = 2,
};

/// Cookies in memory. Any thread.
class CookieStorage {
public:
    static const std::shared_ptr<CookieStorage>& shared();

    /// Whether cookies that servers set are kept.
    CookieAcceptPolicy acceptPolicy() const { return acceptPolicy_; }
    void setAcceptPolicy(CookieAcceptPolicy policy) { acceptPolicy_ = policy; }

    /// Replaces the cookie of the same identity.
    void setCookie(HttpCookie cookie);
    void deleteCookie(const HttpCookie& cookie);

    /// Keeps what the "Set-Cookie" fields set, except for cookies that their server may not set.
    void storeCookies(const HttpResponse& response);

    /// Those that have not expired.
    std::vector<HttpCookie> cookies() const;

    /// The "Cookie" field for a request to `url`; no field when no cookie applies.
    HttpHeaders requestHeaders(const Url& url) const;

private:
    std::atomic<CookieAcceptPolicy> acceptPolicy_ = CookieAcceptPolicy::always;
    Locked<std::vector<HttpCookie>> cookies_;
};

}  // namespace platform
