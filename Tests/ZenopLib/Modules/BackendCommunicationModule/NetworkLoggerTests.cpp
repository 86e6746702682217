/*
 * Requests run through the fixture's transport while a network logger is attached, and the
 * captured lines are compared with the expected text. messagesFor scripts one answer, sends one
 * request and moves the test clock past the answer, so the end line is the last in its result. Two
 * tests skip the transport and hand the formatting functions data made by hand. How much is shown
 * depends on the sensitive data setting, which a test turns on before it sends.
 */
#include <gmock/gmock.h>

#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Commons/Logging/ZNLLogging.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLNetworkLogger.h>

namespace tests {
namespace {

using namespace zenop;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

class NetworkLoggerTest : public BackendTest {
protected:
    NetworkLoggerTest() { logging.addNetworkLogger(); }

    /// The lines that one request leaves.
    std::vector<LogMessage> messagesFor(std::shared_ptr<ZNLBackendRequest> request, Answer answer) {
        // Capturing starts before the send so that the start line is caught, and it ends with the
        // call, so one request's lines do not mix with the next one's.
        const CapturedLog log;
        // The delay becomes the "1.500s" of the end line; the two seconds below pass it and stay
        // under the 10 second timeout.
        backend.expect("*", answer.after(1500ms));
        transport->executeRequest(std::move(request), nullptr);
        advance(2s);
        return log.messages();
    }

    static auto download() { return ZNLBackendRequest::downloadDataRequestWithRestMethod(RestMethodGet, "/a?pin=1"); }

    ZNLLogging logging;
    const std::string url = backend.url().toString() + "/a";
};

TEST_F(NetworkLoggerTest, ShowsNeitherQueryNorFieldsNorBodyByDefault) {
    // The constructor has already added a logger. Two lines instead of four show that adding again
    // does not double the output, and the one removal below ends it.
    logging.addNetworkLogger();
    const auto messages = messagesFor(download(), Answer::json(R"({"iban": 1})"));

    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, "GET " + url + " [timeout: 10.00s]");
    EXPECT_EQ(messages[1].text, "200 for GET " + url + " 1.500s");
    EXPECT_EQ(messages[1].context, 1);

    logging.removeNetworkLogger();
    EXPECT_TRUE(messagesFor(download(), Answer::status(200)).empty());
}

TEST_F(NetworkLoggerTest, GradesTheEndLine) {
    using enum LogFlag;
    // A 503 is graded as a warning like a 404, whereas a 500 is an error.
    for (const auto& [status, flag] : {std::pair{201, info}, {404, warning}, {503, warning}, {500, error}}) {
        EXPECT_EQ(messagesFor(download(), Answer::status(status)).back().flag, flag) << status;
    }
    // At this level the start line is dropped along with the warning, so nothing is left.
    logging.setLogLevel(ZNL_LOG_LEVEL_ERROR);
    EXPECT_TRUE(messagesFor(download(), Answer::status(404)).empty());
}

TEST_F(NetworkLoggerTest, ShowsTheParentOfAnError) {
    // The request was not sent, so its address is still the bare path, and the empty response
    // gives status 0. The text names the underlying error, D with code 7, and not the outer code
    // 107.
    const ZNLRequestEndLogData data{{download()},
                                    std::make_shared<ZNLBackendResponse>(),
                                    {},
                                    znlErrorWithCode(107, {}, Error::described("D", 7, "X"))};
    EXPECT_EQ(logging.networkLogger()->formatRequestEndLog(data), "0 for GET /a 0.000s\n\t\n\tD code: 7, X");
}

TEST_F(NetworkLoggerTest, ShowsEverythingButCredentialsWhenAsked) {
    logging.setLogSensitiveDataEnabled(true);
    logging.addNetworkLogger();
    transport->setAuthenticationToken("secret");
    const auto request =
        ZNLBackendRequest::downloadDataRequestWithRestMethod(RestMethodPost, "/a?pin=1", Dictionary{{"a", 1}});
    const auto messages =
        messagesFor(request, Answer::data(std::string(6000, 'x')).withHeader("set-cookie", "s=secret"));

    EXPECT_THAT(messages.at(0).text, testing::StartsWith("POST " + url + "?pin=1 [timeout: 10.00s]\n\t"));
    // The body is indented by a tab per line, and a line holding just the tab parts it from the
    // header fields.
    EXPECT_THAT(messages.at(0).text, EndsWith("\n\tAuthorization: <redacted>\n\t\n\t{\n\t  \"a\" : 1\n\t}"));
    EXPECT_THAT(messages.at(1).text, HasSubstr("\n\tset-cookie: <redacted>"));
    EXPECT_THAT(messages.at(1).text, EndsWith("\t" + std::string(5000, 'x') + "…"));
    EXPECT_THAT(messagesFor(download(), Answer::status(200)).at(0).text, Not(HasSubstr("secret")));
}

TEST_F(NetworkLoggerTest, MasksCredentialsInBodiesWhenShowingEverything) {
    logging.setLogSensitiveDataEnabled(true);
    logging.addNetworkLogger();
    const auto login = ZNLBackendRequest::downloadDataRequestWithRestMethod(
        RestMethodPost, "/a", Dictionary{{"pin", "482913"}, {"deviceId", "d-1"}});
    // Masking goes by key: shortLivedToken loses its whole object, while tokenLifetime and
    // pageToken keep their values. The text "tok-" occurs in the two masked values alone, so one
    // check covers both.
    const auto messages = messagesFor(login, Answer::json(R"({"shortLivedToken": {"token": "tok-short"},
        "sessions": [{"accessToken": "tok-access", "tokenLifetime": 900}], "pageToken": "page-2"})"));

    EXPECT_THAT(messages.at(0).text, AllOf(HasSubstr(R"("pin" : "<redacted>")"), HasSubstr(R"("deviceId" : "d-1")"),
                                           Not(HasSubstr("482913"))));
    EXPECT_THAT(
        messages.at(1).text,
        AllOf(HasSubstr(R"("shortLivedToken" : "<redacted>")"), HasSubstr(R"("accessToken" : "<redacted>")"),
              HasSubstr(R"("tokenLifetime" : 900)"), HasSubstr(R"("pageToken" : "page-2")"), Not(HasSubstr("tok-"))));

    // A body too long to be shown whole is masked before it is cut.
    const std::string padded = R"({"Password": "hunter2", "padding": ")" + std::string(6000, 'x') + R"("})";
    // The password stands far within the first 5000 characters, so cutting alone would leave it
    // readable.
    EXPECT_THAT(ZNLNetworkLogger::stringDescribingPayloadData(asBytes(padded)).value_or(""),
                AllOf(HasSubstr("<redacted>"), Not(HasSubstr("hunter2")), EndsWith("x…")));
}

TEST_F(NetworkLoggerTest, DescribesEachKindOfBody) {
    // The logger added by the constructor follows this setting without being added again.
    logging.setLogSensitiveDataEnabled(true);
    const auto xml = messagesFor(ZNLBackendRequest::xmlRequestWithPath("/a", "<q/>"), Answer::data("<r>1</r>"));
    EXPECT_THAT(xml.at(0).text, EndsWith("\n\t\n\t<q/>"));
    EXPECT_THAT(xml.at(1).text, HasSubstr(R"("text" : "1")"));

    // As a downloaded picture it is logged as 300x200: half of each side, with the fraction of
    // 300.5 dropped.
    const Image image = Image::filled(601, 400, {1, 2, 3});
    const auto upload = messagesFor(ZNLBackendRequest::uploadImageRequestWithRestMethod(
                                        RestMethodPost, "/a", image, 1, ZNLRequestImageContentType::data()),
                                    Answer::json(R"({"hidden": 1})"));
    EXPECT_THAT(upload.at(0).text, EndsWith("\n\t...\n\tOnly the first 1024 bytes are shown."));
    EXPECT_THAT(upload.at(1).text, Not(HasSubstr("hidden")));

    // An asset download leaves a single line, the one for its end.
    const auto picture = messagesFor(ZNLBackendRequest::assetDownloadRequestFromPath("/a"),
                                     Answer::data(valueOf(image.encodeJpeg(1)), "image/jpeg"));
    EXPECT_THAT(picture, ElementsAre(testing::Field(&LogMessage::text, HasSubstr("<Image: 300x200 data: "))));

    EXPECT_EQ(ZNLNetworkLogger::stringDescribingPayloadData(asBytes("true")), "true");
    // The byte 0xFF cannot occur in UTF-8, so there is no text to give.
    EXPECT_EQ(ZNLNetworkLogger::stringDescribingPayloadData(asBytes("\xff")), std::nullopt);
}

TEST_F(NetworkLoggerTest, NamesTheImageDescriptionAsTheSourceOfItsComplaints) {
    auto response = std::make_shared<ZNLBackendResponse>();
    // The response has an image but no raw data, hence "(null)" beside the size. The description
    // is still returned after the complaint is logged.
    response->image = Image::filled(4, 2, {1, 2, 3});
    const ZNLRequestEndLogData data{{ZNLBackendRequest::assetDownloadRequestFromPath("/a")}, response};

    const CapturedLog log;
    EXPECT_EQ(ZNLNetworkLogger::requestBodyForImageRequest(data), "<Image: 4x2 data: (null)>");
    EXPECT_THAT(log.messages(),
                ElementsAre(AllOf(testing::Field(&LogMessage::text, "responseObject is not kind of NSData or UIImage"),
                                  testing::Field(&LogMessage::function, "ZNLNetworkLogger::requestBodyForImageRequest"),
                                  testing::Field(&LogMessage::flag, LogFlag::error))));
}

}  // namespace
}  // namespace tests
