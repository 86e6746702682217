/*
 * Checks how errors are built by code, linked to a parent and read back. The tests make them with
 * znlErrorWithCode, or in a foreign domain called "other" with chosen userInfo entries, and hand
 * them to free functions that pull out a message key, a status or a backend body. Expected
 * userInfo is written as JSON, so the key strings and the nesting are pinned literally. Later
 * tests cover the body type, which refuses data without a usable messageKey, and the filling of
 * placeholders in exception reasons.
 */
#include <algorithm>

#include <Platform/Core/Json/Json.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Errors/ZNLErrorBody.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>

namespace zenop {
namespace {

using namespace tests;

// The second initializer points to the parent class. That link lets is<ZNLError>() hold for such
// an error although the struct has no C++ base.
struct ModuleError {
    static constexpr ErrorClass errorClass{"ModuleError", &ZNLError::errorClass};
};

Error errorWith(std::string_view key, Value value) {
    return Error("other", 1).with(key, std::move(value));
}

// Stores the body as parsed JSON, not as text, under the key where the body readers look for it.
Error errorWithBody(std::string_view body) {
    return errorWith(ZNLNetworkingOperationFailingURLResponseJsonErrorKey, json(body));
}

TEST(Errors, ACodeBringsItsMessageKeyAndABody) {
    const Error error = znlErrorWithCode(909);
    EXPECT_EQ(error.domain(), "ch.zenop.satchellibrary.error.domain");
    EXPECT_EQ(Value(error.userInfo()), json(R"({
        "ch.zenop.satchellibrary.error.key": "qvapp_zenoplibrary_error_paymentInProgress",
        "BackendModule.error.response.error.json": {"messageKey": "qvapp_zenoplibrary_error_paymentInProgress"}})"));

    EXPECT_EQ(zenopErrorKey(znlErrorWithCode(1300)), "qvapp_zenoplibrary_error_invalid_remote_config");
    // The sum takes the table as 1301 entries, for codes 0 to 1300, of which 58 carry a key and
    // 1243 are empty. Giving one more code a key means raising the 58.
    EXPECT_EQ(std::ranges::count(ZNLErrorCodeToErrorKey, ""), 1301 - 58);
    // Codes outside the table on both sides, -1 and 1301, stand next to codes inside it that have
    // no key. Both kinds must give an error with empty userInfo.
    for (const int code : {-1, 0, 5, 105, 108, 201, 1200, 1301}) {
        EXPECT_TRUE(znlErrorWithCode(code).userInfo().empty()) << code;
    }
}

TEST(Errors, TheGivenKeyBeatsTheCodesWhichBeatsTheParents) {
    const Error parent = znlErrorWithCode(204);
    // Three sources are tried in turn: the key handed in, the key of the code, the key of the
    // parent. Code 205 has its own, so it hides that of 204; code 201 has none, so the third call
    // falls through to the parent's.
    EXPECT_EQ(zenopErrorKey(znlErrorWithCode(205, {{std::string(ZNLErrorKey), "own"}}, parent)), "own");
    EXPECT_EQ(zenopErrorKey(znlErrorWithCode(205, {}, parent)), "SecCore.error.offlineLock");
    EXPECT_EQ(zenopErrorKey(znlErrorWithCode(201, {}, parent)), "SecCore.error.wrongPin");
    EXPECT_TRUE(znlErrorWithCode(201, {}, Error("other", 1)).userInfo().empty());
}

TEST(Errors, AreOfTheClassAskedFor) {
    const Error error = parsingError<ModuleError>(znlErrorWithCode(204), "Orders");
    EXPECT_TRUE(error.is<ModuleError>());
    EXPECT_TRUE(error.is<ZNLError>());
    EXPECT_EQ(error.code(), 5);
    EXPECT_EQ(error.localizedFailureReason(), "Parsing the JSON response failed in module Orders");
    // Code 5 has no key in the table, so the one found here is that of the parent, 204.
    EXPECT_EQ(zenopErrorKey(error), "SecCore.error.wrongPin");
    EXPECT_EQ(parentError(error)->code(), 204);

    EXPECT_FALSE(znlErrorWithCode(3).is<ModuleError>());
    // The class comes from the template argument, not from the code: the same 3 is a ZNLError by
    // default and is none when PlainError is asked for.
    EXPECT_FALSE(znlErrorWithCode<PlainError>(3).is<ZNLError>());
}

TEST(Errors, ACodeCountsOnlyInTheLibrarysDomain) {
    EXPECT_TRUE(isZNLErrorWithCode(znlErrorWithCode(3), ZNLErrorCode::technical));
    EXPECT_FALSE(isZNLErrorWithCode(Error("other", 3), 3));
    EXPECT_TRUE(isZNLErrorWithCodes(znlErrorWithCode(102), {101, 102}));
    EXPECT_FALSE(isZNLErrorWithCodes(znlErrorWithCode(103), {101, 102}));
}

TEST(Errors, AnAbortIsFoundAtAnyDepthButABodyOnlyOneLevelDown) {
    // The root alone carries the abort flag and the body; child is one step above it and
    // grandchild two. The abort search must therefore walk the whole chain, while the body lookup
    // reaches the root from child but gives up from grandchild.
    const Error root = errorWithBody(R"({"messageKey": "deep"})")
                           .with(ZNLNetworkingOperationFailingURLResponseSoftwareCausedAbortKey, true);
    const Error child = znlErrorWithCode(108, {}, root);
    const Error grandchild = znlErrorWithCode(108, {}, child);

    EXPECT_TRUE(isSoftwareCausedConnnectionAbortError(grandchild));
    EXPECT_FALSE(isSoftwareCausedConnnectionAbortError(znlErrorWithCode(107, {}, Error("other", 53))));
    EXPECT_EQ(backendErrorMessageKey(child), "deep");
    EXPECT_EQ(responseJson(grandchild), std::nullopt);
}

TEST(Errors, TellWhatTheAnswerWas) {
    const Error bare("other", 1);
    EXPECT_EQ(statusCode(bare), 0);
    EXPECT_EQ(responseRawData(bare), std::nullopt);
    EXPECT_EQ(status(bare), AuthenticationErrorStatus::unknown);

    EXPECT_EQ(statusCode(errorWith("BackendModule.error.response.error.statusCode", 503)), 503);
    EXPECT_EQ(responseRawData(errorWith("BackendModule.error.response.error.data", toBytes("<p>"))), toBytes("<p>"));

    // The counter stands for the enum value, so the texts must keep the order of the enumerators.
    // LOCKED expects 1 but the lower-case form at the end expects 7, so matching is
    // case-sensitive.
    int expected = 0;
    for (const char* text :
         {"OK", "LOCKED", "RESET", "PIN_INCORRECT", "IDENTIFICATION", "ACCOUNT_LOCKED", "CLOSED", "locked"}) {
        const Dictionary headers{{"Date", "today"}, {"x-status", text}};
        EXPECT_EQ(std::to_underlying(status(errorWith("BackendModule.error.response.error.header", headers))),
                  expected++);
    }
}

TEST(ErrorBody, KeepsOnlyWhatIsPresent) {
    const auto body =
        valueOf(ZNLErrorBody::fromData(asBytes(R"({"messageKey": " ", "title": "T", "reason": null, "more": 1})")));
    // A single space is enough for a message key, null counts as absent and the unknown member
    // "more" is dropped without an error.
    EXPECT_EQ(body, (ZNLErrorBody{.messageKey = " ", .title = "T"}));
    EXPECT_EQ(Value(body.toDictionary()), json(R"({"messageKey": " ", "title": "T"})"));

    const ZNLErrorBody full{"key", "title", "message", "reason"};
    EXPECT_EQ(valueOf(ZNLErrorBody::fromDictionary(full.toDictionary())), full);
}

TEST(ErrorBody, NeedsAMessageKey) {
    // The numeric title would fail decoding by itself, yet the error is the one for the empty key,
    // so that check has to come before the title is read.
    const Error empty = errorOf(ZNLErrorBody::fromData(asBytes(R"({"messageKey": "", "title": 1})")));
    EXPECT_EQ(empty.domain(), "ZNLErrorBodyErrorDomain");
    EXPECT_EQ(empty.code(), 0);
    EXPECT_EQ(empty.localizedDescription(), "Empty 'messageKey' is not allowed.");

    for (const char* text : {"", "[]", "{}", R"({"messageKey": 4})", R"({"messageKey": "k", "title": 1})"}) {
        EXPECT_EQ(errorOf(ZNLErrorBody::fromData(asBytes(text))).domain(), decodingErrorDomain) << text;
    }
    // A body that is refused reads as no body at all; the reason for the refusal is not passed on.
    EXPECT_EQ(errorBody(errorWithBody(R"({"messageKey": ""})")), std::nullopt);
}

TEST(ErrorBody, IsReadOutOfAnError) {
    const Error error = errorWithBody(R"({"messageKey": "K", "title": "T", "message": "M"})");
    EXPECT_EQ(backendErrorTitle(error), "T");
    EXPECT_EQ(backendErrorMessage(error), "M");
    EXPECT_EQ(backendErrorTitle(Error("other", 1)), std::nullopt);

    const auto retries = [](const std::string& key) {
        return remainingRetries(errorWithBody(R"({"messageKey": ")" + key + R"("})"));
    };
    EXPECT_EQ(retries("authservice_remaining_retries_2"), 2);
    // Just the last character counts, so 12 gives 2. A result of 0 can mean a key without a final
    // digit, a different key or no body.
    EXPECT_EQ(retries("authservice_remaining_retries_12"), 2);
    EXPECT_EQ(retries("authservice_remaining_retries_"), 0);
    EXPECT_EQ(retries("other_2"), 0);
    EXPECT_EQ(remainingRetries(Error("other", 1)), 0);
}

TEST(Exceptions, FillTheirReasonOnce) {
    // The argument itself contains %@. One pass over the format leaves it alone, while a repeated
    // replacement would also hit the text just inserted.
    const ZNLBackendException exception("Name", "Invalid data provided for argument %@.", "50%@");
    EXPECT_EQ(exception.name(), "Name");
    EXPECT_EQ(exception.reason(), "Invalid data provided for argument 50%@.");
}

}  // namespace
}  // namespace zenop
