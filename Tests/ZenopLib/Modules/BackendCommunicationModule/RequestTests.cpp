/*
 * Requests are compared with what a scripted backend receives, whether they start as typed
 * descriptions that HTTPRequestTransformer converts or come from the ZNLBackendRequest factories.
 * onTheWire does the sending for both kinds and returns the received request, so the tests check
 * encoding, header fields and bodies at the far end. Descriptions that cannot be converted are
 * checked by the exception and the log instead. The tests at the end need no backend: they check
 * asset paths, version strings and the test for empty JSON.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Environment/Application.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Models/Assets/ZNLAssetURLResolver.h>
#include <ZenopLib/Modules/BackendCommunicationModule/JSONValidation.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLServiceInfo.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace tests {
namespace {

using namespace zenop;
using testing::HasSubstr;

// A description whose query list is present even when it holds no items, which lets a test tell an
// empty list from a filled one. Inside the constructor's initializer the name items means the
// parameter, which is moved into the member.
struct QueryRequest : JSONRequest {
    QueryRequest(std::string path, QueryItems items)
        : JSONRequest(RestMethodPost, std::move(path)), items(std::move(items)) {}
    std::optional<QueryItems> queryItems() const override { return items; }

    const QueryItems items;
};

// The model passed in stays readable as the body member, which a test uses to check that
// conversion keeps the typed description.
struct BodyRequest final : JSONBodyRequest<ZNLServiceInfoResponse> {
    explicit BodyRequest(Body body) : JSONBodyRequest(RestMethodPut, "/version", std::move(body)) {}
};

// Path and method are usable here, so the body is the one part that can make the conversion fail.
struct BrokenRequest final : JSONRequest {
    BrokenRequest() : JSONRequest(RestMethodPost, "/broken") {}
    Result<Bytes> httpBody() const override { return Failure(Error::described("Test", 1, "no body")); }
};

class RequestTest : public BackendTest {
protected:
    // The answer is scripted before the send so that the request finds it, and "*" lets it match
    // whatever path a test uses. Passing no completion handler is allowed.
    ReceivedRequest onTheWire(BackendCall call) {
        const Exchange exchange = backend.expect("*", Answer::json("{}"));
        transport->send(std::move(call), nullptr);
        settle();
        return exchange.request();
    }
};

TEST_F(RequestTest, TransformerEncodesPathAndQuery) {
    // A "?" in the path becomes %3F and so cannot begin the query, while the slashes stay. In a
    // value "+", "&" and "=" are escaped and "ü" becomes its two UTF-8 bytes. An item without a
    // value is sent as its name, with no "=".
    const QueryRequest phone("/a+b/c d?", {{"to", "+41 79&x=ü"}, {"flag"}, {"drop", "1"}});
    EXPECT_EQ(onTheWire(phone).line(), "POST /a%2Bb/c%20d%3F?to=%2B41%2079%26x%3D%C3%BC&flag&drop=1");
    // The second argument names items to leave out. Case counts: "drop" goes, but "FLAG" does not
    // remove "flag".
    EXPECT_EQ(onTheWire(HTTPRequestTransformer::znlRawBackendRequest(phone, {"drop", "FLAG"})).query(),
              "to=%2B41%2079%26x%3D%C3%BC&flag");

    // An empty item list must not leave a lone "?" behind, and without a body there is no
    // Content-Type.
    const ReceivedRequest bare = onTheWire(QueryRequest("/a/b", {}));
    EXPECT_EQ(bare.target, "/a/b");
    EXPECT_EQ(bare.body, "");
    EXPECT_EQ(bare.headers["Accept"], "application/json");
    EXPECT_EQ(bare.headers["Content-Type"], std::nullopt);
}

TEST_F(RequestTest, TransformerSendsAModelAsJson) {
    const auto request = HTTPRequestTransformer::znlRawBackendRequest(BodyRequest({"22.3"}));
    EXPECT_EQ(dynamic_cast<const BodyRequest&>(*request->originalHttpRequest()).body.version, "22.3");
    EXPECT_EQ(request->urlRequest()->cachePolicy, CachePolicy::useProtocolCachePolicy);

    const ReceivedRequest sent = onTheWire(request);
    EXPECT_EQ(sent.line(), "PUT /version");
    EXPECT_EQ(sent.body, R"({"version":"22.3"})");
    EXPECT_EQ(sent.headers["Content-Type"], "application/json");
}

TEST_F(RequestTest, TransformerThrowsForADescriptionThatGivesNoRequest) {
    const CapturedLog log;
    const Exception noBody = thrownBy([] { HTTPRequestTransformer::znlRawBackendRequest(BrokenRequest()); });
    // A path that begins with two slashes would name another host if it were read as a URL
    // reference, so no request is built from it.
    thrownBy([] { HTTPRequestTransformer::znlRawBackendRequest(QueryRequest("//other.test/", {})); });

    EXPECT_EQ(noBody.name(), "ZNLInternalInconsistencyException");
    // The exception carries just the type's name; the cause is found in the log.
    EXPECT_EQ(noBody.reason(), "Unable to construct BrokenRequest");
    EXPECT_THAT(log.texts(),
                testing::ElementsAre(
                    "Error constructing BrokenRequest, no body",
                    "Error constructing QueryRequest, Failed to construct request URL for path //other.test/"));
}

TEST_F(RequestTest, FactoriesPlaceTheParameters) {
    const Dictionary parameters{{"a", "1+1"}, {"b", List{1, 2}}, {"c", Dictionary{{"d", true}}}};
    // A list repeats its key with "[]" for its elements, and a nested dictionary puts the inner
    // key in brackets. Both brackets are escaped, so b[]=1 is sent as b%5B%5D=1.
    const std::string query = "a=1%2B1&b%5B%5D=1&b%5B%5D=2&c%5Bd%5D=true";

    EXPECT_EQ(onTheWire(ZNLBackendRequest::jsonRequestWithRestMethod(RestMethodGet, "/p?x=0", parameters)).query(),
              "x=0&" + query);
    EXPECT_EQ(onTheWire(ZNLBackendRequest::downloadDataRequestWithRestMethod(RestMethodGet, "/p", Dictionary())).target,
              "/p");
    EXPECT_EQ(onTheWire(ZNLBackendRequest::jsonRequestWithRestMethod(RestMethodPost, "/p", parameters)).json(),
              Value(parameters));

    // The last argument moves a POST's parameters from the body into the query. They also survive
    // the change of path that follows.
    const auto forced = ZNLBackendRequest::jsonRequestWithRestMethod(RestMethodPost, "/p", parameters, true);
    forced->setPath("/q");
    const ReceivedRequest sent = onTheWire(forced);
    EXPECT_EQ(sent.target, "/q?" + query);
    EXPECT_EQ(sent.body, "");

    // Bytes have no JSON form. The factory still returns a request, but one without a URL request
    // in it.
    EXPECT_FALSE(
        ZNLBackendRequest::jsonRequestWithRestMethod(RestMethodPost, "/p", Dictionary{{"a", Bytes()}})->urlRequest());
}

TEST_F(RequestTest, FactoriesBuildXmlAndImageBodies) {
    const ReceivedRequest xml = onTheWire(ZNLBackendRequest::xmlRequestWithPath("/soap", "<a>ü</a>"));
    EXPECT_EQ(xml.line() + xml.body, "POST /soap<a>ü</a>");
    EXPECT_EQ(xml.headers["Content-Type"], "text/xml;charset=UTF-8");

    const Image image = Image::filled(3, 2, {0, 0, 255});
    // The quote in the key is sent as %22, since a bare one would end the quoted name in the
    // part's header.
    const ReceivedRequest upload = onTheWire(ZNLBackendRequest::uploadImageRequestWithRestMethod(
        RestMethodPost, "/photo", image, 0.5, ZNLRequestImageContentType::bytes(), Dictionary{{"k\"ey", 1}}));
    const std::string contentType = upload.headers["Content-Type"].value();
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_TRUE(contentType.starts_with(prefix));
    // The boundary is read from the header because the body has to repeat it: "--" goes before it
    // at the start of a part, and the closing one has "--" behind it too.
    const std::string boundary = "--" + contentType.substr(prefix.size());
    EXPECT_EQ(upload.body, boundary + "\r\nContent-Disposition: form-data; name=\"k%22ey\"\r\n\r\n1\r\n" + boundary +
                               "\r\nContent-Disposition: form-data; name=\"bytes\"; filename=\"photo.jpg\"\r\n"
                               "Content-Type: image/jpeg\r\n\r\n" +
                               std::string(asText(valueOf(image.encodeJpeg(0.5)))) + "\r\n" + boundary + "--\r\n");
}

TEST(AssetURLResolverTest, AddressesTheAssetForTheScreen) {
    const Uuid asset = uuid("0A1B2C3D-0000-4000-8000-00000000000F");
    const std::string path = "/smartphone/file/v5/files/0a1b2c3d-0000-4000-8000-00000000000f/content";
    const CapturedLog log;

    // The identifier is written in lower case, and the type none adds no format. No complaint is
    // logged for this call, so the scale in force here is a supported one.
    EXPECT_EQ(ZNLAssetURLResolver::pathForAsset(asset, ZNLAssetType::none), path + "?resolution=SCALE_FACTOR_2X");
    Application::setScreenScale(3);
    EXPECT_EQ(ZNLAssetURLResolver::pathForAsset(asset, ZNLAssetType::logo),
              path + "?format=LOGO&resolution=SCALE_FACTOR_3X");
    Application::setScreenScale(1);
    // Without an asset the scale is not looked at: the log below holds one complaint about 1.0,
    // which comes from the next call. That call falls back to 3X.
    EXPECT_EQ(ZNLAssetURLResolver::pathForAsset(std::nullopt, ZNLAssetType::icon), std::nullopt);
    EXPECT_EQ(ZNLAssetURLResolver::pathForAsset(asset, ZNLAssetType::icon),
              path + "?format=ICON&resolution=SCALE_FACTOR_3X");
    ZNLAssetURLResolver::resolution(2.625);
    // This value is beyond the range of a 64-bit integer, so it has to be judged as a
    // floating-point number.
    ZNLAssetURLResolver::resolution(1e20);

    EXPECT_THAT(log.texts(), testing::ElementsAre(HasSubstr("Scale resolution 1.0 is not supported for assets!"),
                                                  HasSubstr("Scale resolution 2.625 is not"),
                                                  HasSubstr("Scale resolution 1e+20 is not")));
}

TEST(ServiceInfoTest, BaseVersionEndsBeforeTheLastPoint) {
    // "5." loses just its point. "22" has no point to end before, and "v22.3" has one but does not
    // consist of numbers, so neither has a base version.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"22.3.1", "22.3"}, {"22.3", "22"}, {"5.", "5"}, {"22", std::nullopt}, {"v22.3", std::nullopt}};
    for (const auto& [version, base] : cases) {
        EXPECT_EQ(ZNLServiceInfoResponse{version}.baseVersion(), base) << version;
    }
}

TEST(JSONValidationTest, OnlyAnEmptyCollectionIsEmpty) {
    for (const std::string_view text : {"{}", " [ ]\n"}) {
        EXPECT_TRUE(JSONValidation::isEmptyJSON(asBytes(text))) << text;
    }
    // Zero, an empty string and null are values, not collections, and text that does not parse is
    // not empty either.
    for (const std::string_view text : {R"({"a": 1})", "[0]", "0", R"("")", "null", "", "{"}) {
        EXPECT_FALSE(JSONValidation::isEmptyJSON(asBytes(text))) << text;
    }
}

}  // namespace
}  // namespace tests
