/*
 * Checks how an app link becomes a request and how a request becomes the answer for the calling
 * app. The first tests wrap a JSON text in a URL with `item` and `linkWithQuery`, hand it to the
 * service through `actionFor` and look at the request or the error code: 401 when there is no
 * value, 402 when the value cannot be decoded. The later ones skip the parsing, build requests
 * with `requestFrom` and look at the origin and the callback URL.
 */
#include <Platform/Core/Text/Unicode.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppUrlService.h>

namespace zenop {
namespace {

using namespace tests;

// The "+" and "&" in the code show whether the query is split and decoded correctly. "more" is a
// key the request has no field for, and it must not make the decoding fail.
constexpr std::string_view validRequest = R"({"app_action_type": "UOF_REGISTRATION", "extras": {"code": "a+b&c"},
    "referer_app_link": {"app_name": "Shop"}, "version": "6.0", "more": 1})";

// `query` brings its own "?" or "#"; text without either becomes part of the path.
Url linkWithQuery(const std::string& query) {
    return Url::parse("zenop-issuer1://applinks/" + query).value();
}

/// Leaves "+" as it is, as many callers do.
std::string item(std::string_view json) {
    return "al_applink_data=" + replaceAll(percentEncode(json), "%2B", "+");
}

Result<ZNLAppLinkRequest> actionFor(const std::string& query) {
    return ZNLAppUrlDefaultService().actionForUrl(linkWithQuery(query));
}

ZNLAppLinkRequest requestFrom(ZNLAppLinkReferer referer) {
    return {ZNLAppLinkType::zenopPayment, {"12345"}, std::move(referer), "6.0"};
}

TEST(AppLink, IsReadFromTheFirstItemOfItsName) {
    // The unrelated item in front has to be skipped, and the "{}" behind would give 402 if it were
    // read, as it has no version.
    const ZNLAppLinkRequest request = valueOf(actionFor("?other=1&" + item(validRequest) + "&" + item("{}")));

    EXPECT_EQ(request.appActionType, ZNLAppLinkType::uofRegistration);
    EXPECT_EQ(request.extras.code, "a+b&c");
    EXPECT_EQ(request.refererAppLink.appName, "Shop");
    EXPECT_EQ(request.version, "6.0");
    EXPECT_FALSE(request.hasRefererAppLinkUrl());
}

TEST(AppLink, WithoutAValueGives401) {
    // In turn: no query, an empty one, the name without "=", the name in capitals, and the item in
    // the fragment.
    for (const std::string query : {"", "?", "?al_applink_data", "?AL_APPLINK_DATA=1", "#al_applink_data=1"}) {
        const Error error = errorOf(actionFor(query));
        EXPECT_TRUE(isZNLErrorWithCode(error, 401)) << query;
        EXPECT_EQ(zenopErrorKey(error), "AppUrlModule.error.invalidArgument");
        EXPECT_EQ(error.localizedFailureReason(), "No value for the query parameter al_applink_data found.");
    }
}

TEST(AppLink, WithAHostileValueGives402) {
    // The empty text gives 402 and not 401 because `item` still writes the "=". The 100,000
    // brackets must end as an error instead of using up the stack. The length 3 keeps the zero
    // byte, at which the literal would otherwise end. Each replacement spoils one thing in a
    // request that is otherwise valid.
    const std::string values[] = {
        "",
        "null",
        "[]",
        std::string(100'000, '['),
        std::string("{\0}", 3),
        replaceAll(validRequest, "Shop", "\xff"),
        replaceAll(validRequest, R"("6.0")", "6.0"),
        replaceAll(validRequest, "version", "Version"),
        replaceAll(validRequest, "code", "token"),
        replaceAll(validRequest, "app_name", "url"),
        replaceAll(validRequest, "UOF_REGISTRATION", "uof_registration"),
    };
    for (const std::string& value : values) {
        const Error error = errorOf(actionFor("?" + item(value)));
        EXPECT_TRUE(isZNLErrorWithCode(error, 402)) << value.substr(0, 200);
        EXPECT_EQ(zenopErrorKey(error), "AppUrlModule.error.serialization");
        EXPECT_TRUE(error.cause());
    }
}

TEST(AppLink, TheQuickTestsSearchTheWholeText) {
    EXPECT_TRUE(ZNLAppLinkRequest::isUofRegistrationInUrl(linkWithQuery("?" + item(validRequest))));
    EXPECT_FALSE(ZNLAppLinkRequest::isPaymentInUrl(linkWithQuery("?" + item(validRequest))));
    // The type's name in the path is enough: no query and no JSON are needed, but the case has to
    // match.
    EXPECT_TRUE(ZNLAppLinkRequest::isPaymentInUrl(linkWithQuery("ZENOP_PAYMENT")));
    EXPECT_FALSE(ZNLAppLinkRequest::isUofRegistrationInUrl(linkWithQuery("uof_registration")));
}

TEST(AppLink, TheReferersNameMayTellTheOrigin) {
    EXPECT_EQ(requestFrom({"EXTERNAL_WEB_BROWSER"}).originType(), ZNLStartingOrigin::externalWebBrowser);
    EXPECT_EQ(requestFrom({"Shop"}).originType(), ZNLStartingOrigin::externalApp);
    EXPECT_EQ(requestFrom({""}).originType(), ZNLStartingOrigin::externalApp);
}

TEST(AppLink, TheAnswerReplacesTheQueryOfTheReferersUrl) {
    // The name holds characters that would split the query if left unencoded, and a "%20" that
    // would turn into a space if it were decoded twice.
    const auto request = requestFrom({.appName = "A&B=1 #ü%20", .url = "shop://back/here?old=1#end"});

    for (const auto& [success, status] : {std::pair{true, "ZN_B_SUCCESS"}, std::pair{false, "ZN_B_ERROR"}}) {
        const Url answer = Url::parse(valueOf(request.createCallbackWithSuccess(success)).toString()).value();

        EXPECT_TRUE(answer.toString().starts_with("shop://back/here?al_applink_data="));
        EXPECT_TRUE(answer.toString().ends_with("#end"));
        // Keys come in alphabetical order and an absent target_url is written as null. The extras
        // hold just the status, without the "12345" of the request.
        const std::string json = R"({"app_action_type":"ZENOP_PAYMENT","extras":{"status":")" + std::string(status) +
                                 R"("},"referer_app_link":{"app_name":"A&B=1 #ü%20","target_url":null,)"
                                 R"("url":"shop://back/here?old=1#end"},"version":"6.0"})";
        EXPECT_EQ(answer.queryItems(), (std::vector<QueryItem>{{"al_applink_data", json}}));
    }
}

TEST(AppLink, ThereIsNoAnswerWithoutAUsableUrl) {
    // An empty or unusable text still counts as having a URL; the error comes only when the
    // callback is made.
    for (const auto& url : std::initializer_list<std::optional<std::string>>{std::nullopt, "", "not a url"}) {
        const auto request = requestFrom({.appName = "Shop", .url = url});
        EXPECT_EQ(request.hasRefererAppLinkUrl(), url.has_value());
        EXPECT_EQ(errorOf(request.createCallbackWithSuccess(true)), Error("URL is Missing", 0));
    }
}

}  // namespace
}  // namespace zenop
