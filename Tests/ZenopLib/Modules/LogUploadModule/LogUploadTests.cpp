/*
 * Follows log lines from the macro that writes them to the file the backend receives. The uploader
 * takes the lines from the logging object, packs them into one JSON document and sends it through
 * the file service, and the fixture cuts that document out of the multipart body again. An answer
 * is queued before each upload that is meant to reach the backend; the empty log needs none.
 */
#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Modules/LogUploadModule/ZNLCrasher.h>
#include <ZenopLib/Modules/LogUploadModule/ZNLLogFileUploader.h>

namespace tests {
namespace {

using namespace zenop;

constexpr auto uploadRoute = "POST /smartphone/file/v5/documents/log";
constexpr auto stored = "5f0c2a8e-1b7d-4c3e-9a2f-6d8e0b1c4a7f";

class LogUploadTest : public BackendTest {
protected:
    // ZNL_LOG is not handed this object, so the lines live in a store beyond it. Lines left by an
    // earlier test would spoil the empty log and the count of 500.
    LogUploadTest() { logging->clearInMemoryLogs(); }

    // The same Awaited goes to the uploader and to the caller, so a copy has to share the result
    // with its original.
    Awaited<Result<std::optional<Uuid>>> send() {
        const Awaited<Result<std::optional<Uuid>>> outcome;
        uploader.sendApplicationLogs(outcome);
        return outcome;
    }

    /// The file inside a multipart body of one part, after checking the frame around it.
    static std::string fileOf(const ReceivedRequest& request) {
        const std::string contentType = request.headers["Content-Type"].value_or("");
        const std::string prefix = "multipart/form-data; boundary=";
        EXPECT_EQ(contentType.substr(0, prefix.size()), prefix);
        const std::string boundary = contentType.substr(prefix.size());
        // Head and tail are rebuilt from the boundary in the header, so a boundary that differs
        // between header and body fails the comparison.
        const std::string head = "--" + boundary +
                                 "\r\nContent-Disposition: form-data; name=\"bytes\"; filename=\"bytes.file\"\r\n"
                                 "Content-Type: application/octet-stream\r\n\r\n";
        const std::string tail = "\r\n--" + boundary + "--\r\n";
        const std::string& body = request.body;
        EXPECT_EQ(body.substr(0, head.size()), head);
        // For a body shorter than the tail the subtraction wraps round, and substr then throws
        // instead of comparing.
        EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
        return body.substr(head.size(), body.size() - head.size() - tail.size());
    }

    // Stands before the uploader because members are initialised in order of declaration and the
    // uploader takes this one.
    const std::shared_ptr<ZNLLogging> logging = std::make_shared<ZNLLogging>();
    const ZNLLogFileUploader uploader{{.applicationIdentifier = "wallet-app",
                                       .appVersion = "4.2",
                                       .model = "phone",
                                       .bundleIdentifier = "example.wallet"},
                                      logging,
                                      std::make_shared<ZNLFileService>(transport)};
};

TEST_F(LogUploadTest, AnEmptyLogSendsNothing) {
    // The outcome is asked for without waiting: with nothing to send, the completion runs before
    // the call returns, as a success without an id.
    const auto outcome = send();
    ASSERT_TRUE(outcome.hasArrived());
    EXPECT_FALSE(valueOf(outcome.get()));
}

TEST_F(LogUploadTest, TheNewestFiveHundredLinesGoInOneFile) {
    for (int line = 0; line <= 500; ++line) {
        ZNL_LOG(info, app, "line {}{}", line, line == 250 ? "\xff\xfe" : "");
    }
    const Exchange upload = backend.expect(uploadRoute, Answer::json(fmt::format(R"({{"uuid": "{}"}})", stored)));
    EXPECT_EQ(valueOf(send().get()), uuid(stored));

    const std::string file = fileOf(upload.request());
    ASSERT_FALSE(file.empty());
    // The document closes with a brace and a newline, which parsing would not reveal.
    EXPECT_EQ(file.back(), '\n');
    EXPECT_EQ(file[file.size() - 2], '}');
    const Value document = valueOf(parseJson(file));
    // The names cross over: bundleIdentifier holds the application identifier, and the real bundle
    // identifier goes out as packageName.
    EXPECT_EQ(document["bundleIdentifier"], "wallet-app");
    EXPECT_EQ(document["packageName"], "example.wallet");
    EXPECT_EQ(document["oem"], "iOS");
    EXPECT_EQ(document["timeCreated"], "2026-01-15T12:00:00");
    const List& messages = *document["logMessages"].list();
    ASSERT_EQ(messages.size(), 500U);
    EXPECT_EQ(messages.front()["message"], "line 500");
    EXPECT_EQ(messages.back()["message"], "line 1");
    EXPECT_EQ(messages[250]["message"], "line 250\ufffd\ufffd");
    EXPECT_EQ(messages.front()["logLevel"], "INFO");
    EXPECT_EQ(upload.request().headers["Accept"], "application/json");
}

TEST_F(LogUploadTest, EachUploadHasItsOwnBoundaryAndMayStoreNoDocument) {
    ZNL_LOG(info, app, "one line");
    const Exchange first = backend.expect(uploadRoute, Answer::json("{}"));
    EXPECT_FALSE(valueOf(send().get()));
    // A missing uuid is a success without a value, but one that is present and malformed is a
    // decoding error.
    const Exchange second = backend.expect(uploadRoute, Answer::json(R"({"uuid": "no uuid"})"));
    EXPECT_EQ(errorOf(send().get()).domain(), decodingErrorDomain);
    EXPECT_NE(first.request().headers["Content-Type"], second.request().headers["Content-Type"]);

    backend.expect(uploadRoute, Answer::error(503, "qvapp_down"));
    EXPECT_EQ(statusCode(errorOf(send().get())), 503);

    const Error unread = FileServiceError::contentReadFailure(*Url::parse("file:///tmp/log.txt"));
    EXPECT_TRUE(unread.is<FileServiceError>());
    EXPECT_EQ(unread.domain(), "ZenopLib.FileServiceError");
    EXPECT_EQ(unread.userInfo()["source"], "file:///tmp/log.txt");

    const Error unwritten = RemoteLoggingError::serializationFailure();
    EXPECT_TRUE(unwritten.is<RemoteLoggingError>());
    EXPECT_EQ(unwritten.domain(), "ZenopLib.RemoteLoggingError");
    EXPECT_EQ(unwritten.code(), 0);
    // Only constructed, to show that making one does no harm by itself.
    [[maybe_unused]] const ZNLCrasher crasher;
}

}  // namespace
}  // namespace tests
