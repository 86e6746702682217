/*
 * Hands Set-Cookie lines to a cookie store as if servers had sent them, then reads back the Cookie
 * field the store would send to an address. Each test gets a fresh store and a clock moved by
 * hand. Expiry is therefore reached by advancing time, not by waiting.
 */
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Http/Cookies.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace platform;

class CookieTest : public testing::Test {
protected:
    void receive(std::string_view url, std::string setCookie) {
        storage.storeCookies({*Url::parse(url), 200, {{"set-cookie", std::move(setCookie)}}});
    }

    std::string sentTo(std::string_view url) const {
        return storage.requestHeaders(*Url::parse(url))["Cookie"].value_or("");
    }

    ManualClock clock;
    CookieStorage storage;
};

TEST_F(CookieTest, GoOnlyWhereTheirAttributesAllow) {
    receive("https://api.bank.test/v1/login", "host=1");
    receive("https://api.bank.test/", "wide=2; Domain=Bank.test; Path=/");
    receive("https://api.bank.test/", "secure=3; Path=/v1/pay; Secure");

    // Longer paths go first: /v1/pay, then /v1, which host=1 took from the directory of the login
    // URL for want of a Path, then /. The same default keeps host=1 from /v10, as a path matches
    // only up to a slash.
    EXPECT_EQ(sentTo("https://API.bank.test/v1/pay/7"), "secure=3; host=1; wide=2");
    EXPECT_EQ(sentTo("http://api.bank.test/v1/pay"), "host=1; wide=2");
    EXPECT_EQ(sentTo("https://api.bank.test/v10"), "wide=2");
    EXPECT_EQ(sentTo("https://sub.api.bank.test/v1"), "wide=2");
    EXPECT_EQ(sentTo("https://bank.test"), "wide=2");
    EXPECT_EQ(sentTo("https://otherbank.test/v1"), "");
}

TEST_F(CookieTest, RefuseWhatAServerMayNotSet) {
    for (const char* line : {"a=1; Domain=other.test", "a=1; Domain=test", "a=1; Domain=ank.test", "=1", "a", ""}) {
        receive("https://bank.test/", line);
    }
    // The tail of an IP address is no parent domain.
    receive("https://10.0.0.1/", "a=1; Domain=0.0.1");
    storage.setAcceptPolicy(CookieAcceptPolicy::never);
    receive("https://bank.test/", "a=1");

    EXPECT_TRUE(storage.cookies().empty());
}

TEST_F(CookieTest, AreReplacedAndExpire) {
    receive("https://bank.test/", "a=1");
    receive("https://bank.test/", "a=2; Max-Age=60; Expires=Thu, 01 Jan 2099 00:00:00 GMT");
    receive("https://bank.test/", "b=1");
    EXPECT_EQ(sentTo("https://bank.test/"), "a=2; b=1");

    receive("https://bank.test/", "b=; Expires=Thu, 01-Jan-1970 00:00:01 GMT");
    EXPECT_EQ(sentTo("https://bank.test/"), "a=2");
    // Max-Age outranks the Expires of 2099, and at exactly 60 s the cookie is already gone.
    clock.advance(60s);
    EXPECT_EQ(sentTo("https://bank.test/"), "");
}

}  // namespace
}  // namespace tests
