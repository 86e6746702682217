#include <gmock/gmock.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Http/UrlError.h>
#include <Tests/Support/Security/SecuritySupport.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>
#include <ZenopLib/Modules/PaymentModule/ZNLFailureReasonExtractor.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentConfirmationSigner.h>

namespace tests {
namespace {

using namespace zenop;

const Uuid order = uuid("ABCDEF00-0000-4000-8000-0000000000AA");

TEST(SignedTextTest, AmountsHaveTwoDigitsAndTextsAreEscapedAmpersandFirst) {
    struct Case {
        std::string amount;
        std::string date;
        std::string expectedAmount;
        std::string expectedDate;
    };
    for (const Case& each : std::vector<Case>{{"12.5", "2021-03-04T05:06:07", "12.50", "2021-03-04T05:06:07"},
                                              {"1000", "x", "1000.00", "x"},
                                              {"0.125", "x", "0.12", "x"},
                                              {"7.005", "&amp;<'\">", "7.00", "&amp;amp;&lt;&#x27;&quot;&gt;"},
                                              {"-0.005", "x", "0.00", "x"},
                                              {"-1234567.891", "x", "-1234567.89", "x"}}) {
        EXPECT_EQ(ZNLXMLSignatureCreator::createSignatureFromAmount(Amount(decimal(each.amount), Currency::chf()), 0,
                                                                    each.date, order),
                  "<Amount>" + each.expectedAmount +
                      "</Amount><Currency>CHF</Currency><Operation>WITHDRAW</Operation><AuthorizationTimestamp>" +
                      each.expectedDate +
                      "</AuthorizationTimestamp><OrderUuid>abcdef00-0000-4000-8000-0000000000aa"
                      "</OrderUuid>");
    }
    EXPECT_EQ(ZNLXMLSignatureCreator::createSignatureFromAmount(Amount(1, Currency::chf()), 1, "d", order),
              "<Amount>1.00</Amount><Currency>CHF</Currency><Operation>CREDIT_TO_ZENOP</Operation>"
              "<ReservationTimestamp>d</ReservationTimestamp><OrderUuid>abcdef00-0000-4000-8000-0000000000aa"
              "</OrderUuid>");
}

TEST(SignedTextTest, AConfirmationIsSignedNowAndItsTextCanBeRebuilt) {
    const platform::ManualClock clock;
    const auto signer = makeDeviceSigners().signer;
    const auto confirmation = valueOf(ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
        Amount(decimal("500.00"), Currency::chf()), order, std::nullopt, *signer));
    EXPECT_EQ(confirmation.reservationDate, "2026-01-15T12:00:00");
    EXPECT_EQ(confirmation.certificateFingerprint, signer->getCertificateFingerprint());
    const auto text = ZNLPaymentConfirmationToXMLStringTransformer::transformedValue(confirmation);
    ASSERT_TRUE(text);
    EXPECT_TRUE(isSignedBy(signer->getCertificate(), *decodeBase64(confirmation.signature), asBytes(*text)));

    // A currency that no amount can hold gives no text, where making the amount would stop the app.
    ZNLPaymentConfirmation foreign = confirmation;
    foreign.amount.currency = "EUR";
    EXPECT_EQ(ZNLPaymentConfirmationToXMLStringTransformer::transformedValue(foreign), std::nullopt);
}

TEST(SignedTextTest, TheConfirmationCarriesTheAmountThatWasSigned) {
    const auto signer = makeDeviceSigners().signer;
    for (const auto& [given, sent] : std::vector<std::pair<std::string, std::string>>{
             {"1.239", "1.24"}, {"0.005", "0"}, {"-0.005", "0"}, {"0.015", "0.02"}, {"12.5", "12.5"}}) {
        const auto confirmation = valueOf(ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
            Amount(decimal(given), Currency::chf()), order, std::nullopt, *signer));
        EXPECT_EQ(confirmation.amount.amount, decimal(sent)) << given;
        const auto text = ZNLPaymentConfirmationToXMLStringTransformer::transformedValue(confirmation);
        ASSERT_TRUE(text);
        EXPECT_TRUE(isSignedBy(signer->getCertificate(), *decodeBase64(confirmation.signature), asBytes(*text)))
            << given;
    }
}

TEST(FailureReasonTest, TheFailingCallAndATimeOutGiveTheReason) {
    using enum ZNLPaymentCancellationFailureReason;
    const auto failedAt = [](std::string_view path, int code) {
        const Error url =
            urlError(UrlErrorCode::timedOut, Url::parse(fmt::format("https://backend.example{}", path)), "failed");
        // Two levels down, as the transport wraps it.
        return Error(ZNLErrorDomain, code, {}, Error(ZNLErrorDomain, 107, {}, url));
    };
    struct Case {
        std::string path;
        int code;
        ZNLPaymentCancellationFailureReason reason;
    };
    for (const Case& each : std::vector<Case>{
             {"/smartphone/activenotificationservice/v16/monitorPairing", 101, activeNotificationTimeout},
             {"/smartphone/activenotificationservice/v16/monitorPairing", 107, activeNotificationError},
             {"/smartphone/service/v22/payments/confirmations", 101, confirmationTimeout},
             {"/smartphone/service/v22/payments/confirmations", 105, confirmationError},
             {"/smartphone/service/v22/payments/confirmWithUof", 101, none},
             {"/smartphone/service/v22/payments/confirmWithAdditionalIssuerAuthentication", 105, none},
         }) {
        SCOPED_TRACE(each.path);
        EXPECT_EQ(ZNLFailureReasonExtractor::failureReasonForError(failedAt(each.path, each.code)), each.reason);
    }
    EXPECT_EQ(ZNLFailureReasonExtractor::failureReasonForError(Error(ZNLErrorDomain, 101)), none);
}

}  // namespace
}  // namespace tests
