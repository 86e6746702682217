#include <Tests/Support/Backend/BackendFixture.h>
#include <Tests/ZenopLib/Models/Vocabulary/Samples.h>
#include <ZenopLib/Models/Payment/ZNLPaymentCancellation.h>
#include <ZenopLib/Models/Payment/ZNLPaymentInfo.h>
#include <ZenopLib/Models/SmartBeacon/ZNLPaymentAuthorizationBuilder.h>

namespace zenop {
namespace {

using namespace samples;
using namespace tests;

using PaymentRequests = BackendTest;

TEST_F(PaymentRequests, ArriveAsTheBackendExpectsThem) {
    struct Case {
        BackendCall call;
        std::string line;
        /// Empty for no body.
        std::string body;
        bool acceptsJson = true;
    };

    const Uuid id = uuid(firstUuid);
    const std::string plainText = with("$confirmation", R"({"financialAccountId": null})");
    const std::string authenticatedText = with(plainText, R"({"additionalAuthentication": ["otp"]})");
    const auto plain = decoded<ZNLPaymentConfirmation>(plainText);
    const auto authenticated = decoded<ZNLPaymentConfirmationWithAdditionalAuthentication>(authenticatedText);
    const std::string payments = "POST /smartphone/service/v22/payments/";

    const Case cases[] = {
        {ZNLConfirmPaymentHTTPRequest(plain), payments + "confirmations", plainText},
        {ZNLConfirmWithAdditionalIssuerAuthenticationHTTPRequest(authenticated),
         payments + "confirmWithAdditionalIssuerAuthentication", authenticatedText},
        {ZNLConfirmWithUofHTTPRequest({plain, decoded<ZNLUofRegistrationRequest>("$registration")}),
         payments + "confirmWithUof",
         R"({"uofRegistrationRequest": $registration, "paymentConfirmation": )" + plainText + "}"},
        {ZNLConfirmWithUofAndAdditionalAuthenticationHTTPRequest({authenticated, std::nullopt}),
         payments + "confirmWithUofAndAdditionalAuthentication",
         R"({"paymentConfirmation": )" + authenticatedText + "}"},
        {ZNLConfirmPaymentWithBnplHTTPRequest({"P30", plain}), payments + "confirmWithBnpl",
         R"({"bnplProductCode": "P30", "paymentConfirmation": )" + plainText + "}"},
        {ZNLCancelOrderHTTPRequest({ZNLPaymentCancellationFailureReason::manualCancel, std::nullopt, id}),
         payments + "cancellations",
         R"({"failureReason": "app_manualCancel", "orderUuid": null, "pairingUuid": $uuid1})", false},
        {ZNLCancelWithUofHTTPRequest({ZNLPaymentCancellationFailureReason::none, id}), payments + "cancelWithUof",
         R"({"failureReason": null, "paymentOrderUuid": $uuid1})"},
        {ZNLResynchronizePaymentHTTPRequest(), "GET /smartphone/service/v22/payments/resynchronisations"},
        {ZNLCreatePairingHTTPRequest({.beaconUuid = id, .major = 12, .minor = 34, .challenge = "c"}),
         "POST /smartphone/service/v22/pairings",
         R"({"beaconUuid": $uuid1, "lastBeaconSignal": 0, "major": 12, "minor": 34, "beaconSignalTimestamps": null,
             "beaconSignalValues": null, "challenge": "c", "preConfirmation": null, "response": null, "trigger": null})"},
        {ZNLMonitorPairingHTTPRequest(ZNLPaymentInformationResponseState::waitingConfirmation, false, id),
         "GET /smartphone/activenotificationservice/v16/monitorPairing"
         "?appState=WAITING_CONFIRMATION&bnplEligible=false&pairingUuid=" +
             std::string(firstUuid)},
        {ZNLFindMerchantInfoHTTPRequest(0, 65535, id),
         "GET /smartphone/service/v22/merchants?major=0&minor=65535&profileUuid=" + std::string(firstUuid)},
    };

    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.line);
        const Exchange exchange = backend.expect(expected.line, Answer::json("{}"));
        Awaited<Result<>> done;
        transport->send(expected.call, done);
        valueOf(done.get());

        const ReceivedRequest& request = exchange.request();
        EXPECT_EQ(request.line(), expected.line);
        EXPECT_EQ(request.headers["Accept"] == "application/json", expected.acceptsJson);
        EXPECT_EQ(request.headers["Content-Type"] == "application/json", !expected.body.empty());
        if (expected.body.empty()) {
            EXPECT_EQ(request.body, "");
        } else {
            EXPECT_EQ(request.json(), expand(expected.body));
        }
    }
}

Result<Bytes> authorization(std::string_view orderUuid, std::string_view financialAccountId) {
    return ZNLPaymentAuthorizationBuilder::offlinePaymentAuthorization(
        uuid(orderUuid), financialAccountId, date("2024-05-01T12:34:56Z") + 789ms, Bytes{0x00, 0xff, 0x01},
        "fingerprint", Bytes{0x07, 0x00});
}

std::string fieldsOf(const Bytes& message) {
    const CommandOutcome outcome = runCommand({"protoc", "--decode_raw"}, asText(message));
    EXPECT_EQ(outcome.exitStatus, 0);
    return outcome.output;
}

TEST(OfflineAuthorization, IsReadByAnotherDecoder) {
    EXPECT_EQ(fieldsOf(valueOf(authorization("00112233-4455-6677-8899-aabbccddeeff", "CH93"))), R"(1: 0x407f400000000000
2: "2024-05-01T12:34:56"
3: "CH93"
4: 4822678189205111
5: 9843086184167632639
6: "fingerprint"
7: "\000\377\001"
8: "\007\000"
)");
}

TEST(OfflineAuthorization, LeavesOutEmptyFields) {
    const std::string fields = fieldsOf(valueOf(authorization("00000000-0000-0000-0000-000000000001", "")));
    EXPECT_TRUE(fields.contains("56\"\n5: 1\n")) << fields;
}

TEST(OfflineAuthorization, RefusesATextThatNoReaderWouldAccept) {
    EXPECT_FALSE(authorization(firstUuid, "\xff"));
}

}  // namespace
}  // namespace zenop
