#include <Platform/Core/Queues/Clock.h>
#include <Tests/Support/Security/SecuritySupport.h>
#include <Tests/ZenopLib/Models/Vocabulary/Samples.h>
#include <ZenopLib/Commons/Device/BundleInfoProvider.h>
#include <ZenopLib/Models/CodeResolution/ReturnAppUrlFormatter.h>
#include <ZenopLib/Models/CodeResolution/ZNLUrlData.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>
#include <ZenopLib/Models/Payment/ZNLPaymentInfo.h>
#include <ZenopLib/Models/Payment/ZNLPaymentOptions.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentOperation.h>

namespace zenop {
namespace {

using namespace samples;
using namespace tests;
using State = ZNLPaymentInformationResponseState;

Bundle bundleWithSchemes(List schemes) {
    return {.info = {{"CFBundleURLTypes", List{Dictionary{{"CFBundleURLSchemes", std::move(schemes)}}}}}};
}

class PaymentInfoTest : public testing::Test {
protected:
    ZNLPaymentInfo paymentWith(std::string_view changes) const {
        return {decoded<ZNLPaymentInformationResponse>(with("$payment", changes)), bundle};
    }

    ZNLPaymentInfo fullPayment() const {
        return paymentWith(R"({
            "confirmationNeeded": true, "orderType": "PAYMENT", "paymentAuthorizationType": "PRE_AUTH",
            "startingOrigin": "QR_CODE_SCAN", "amount": 20.5, "currency": "CHF", "errorCode": "key", "errorText": "text",
            "bnplPaymentInfo": {"products": [], "requiresPersonalDataSubmission": true},
            "couponsToBeRedeemed": [$coupon], "merchantLoyalties": [$program],
            "pairingUuid": $uuid1, "orderUuid": $uuid2, "merchantUuid": $uuid3, "merchantLogoUuid": $uuid4,
            "merchantName": "Kiosk", "branchName": "Station",
            "receiptButtonText": "Receipt", "receiptUrl": "https://shop.example/r"})");
    }

    const AppBundle bundle{bundleWithSchemes({"wallet", "zenop-issuer7", "zenop-issuer8"})};
};

void expectMerchant(const ZNLPaymentInfo& payment) {
    EXPECT_EQ(payment.merchantUuid, uuid(thirdUuid));
    EXPECT_EQ(payment.merchantLogoUuid, uuid(fourthUuid));
    EXPECT_EQ(payment.merchantName, "Kiosk");
    EXPECT_EQ(payment.merchantBranchName, "Station");
    EXPECT_EQ(payment.loyaltyPrograms.value().size(), 1U);
}

TEST_F(PaymentInfoTest, TakesAPaymentInformationAnswer) {
    const ZNLPaymentInfo payment = fullPayment();

    expectMerchant(payment);
    EXPECT_EQ(payment.pairingUuid, uuid(firstUuid));
    EXPECT_EQ(payment.orderUuid, uuid(secondUuid));
    EXPECT_EQ(payment.paymentStatus, State::waitingConfirmation);
    EXPECT_EQ(payment.source, ZNLPaymentSource::backendInitiated);
    EXPECT_EQ(payment.origin, ZNLStartingOrigin::qrCodeScan);
    EXPECT_EQ(payment.type, ZNLOrderType::payment);
    EXPECT_EQ(payment.paymentAuthorizationType, ZNLPaymentAuthorizationType::preAuth);
    EXPECT_EQ(payment.errorCode, "key");
    EXPECT_EQ(payment.errorText, "text");
    EXPECT_EQ(payment.paymentAmount(), Amount(decimal("20.5"), Currency::chf()));
    EXPECT_EQ(payment.receiptButtonText, "Receipt");
    EXPECT_EQ(payment.receiptUrl.value().toString(), "https://shop.example/r?returnAppScheme=zenop-issuer7");
    EXPECT_TRUE(payment.isConfirmationNeeded && payment.isReadyToConfirm() && payment.hasCoupons() &&
                payment.bnplPaymentInfo);
    EXPECT_FALSE(payment.isOnlinePayment || payment.isCombinedWithUof);

    const std::string file = "/smartphone/file/v5/files/" + std::string(fourthUuid) + "/content?format=";
    EXPECT_EQ(payment.merchantLogoPath(), file + "LOGO&resolution=SCALE_FACTOR_2X");
    EXPECT_EQ(payment.merchantBannerPath(), file + "BANNER&resolution=SCALE_FACTOR_2X");
}

TEST(PaymentInfo, KeepsEachValueItIsMadeWithInItsOwnProperty) {
    const auto coupon = decoded<ZNLCouponDataFromSAS>("$coupon");
    const auto program = decoded<ZNLMerchantLoyaltyResponse>("$program");
    const ZNLPaymentInfo payment(
        uuid(firstUuid), State::waitingConfirmationWithCoupon, true, ZNLPaymentSource::beaconPairing,
        ZNLStartingOrigin::externalApp, ZNLOrderType::payment, true, "key", "text", uuid(secondUuid), decimal("20.5"),
        decimal("1.5"), "CHF", std::vector{coupon}, uuid(thirdUuid), "Kiosk", "Station", uuid(fourthUuid),
        std::vector{program}, decimal("7.25"), "EUR", decimal("13.25"), "USD", true, false, "Receipt",
        Url::parse("https://shop.example/r"), false, true, false, ZNLPaymentAuthorizationType::finalAuth,
        ZNLBnplPaymentInfo{.products = {{"P1"}}}, ZNLBnplProduct{"P2"});

    EXPECT_EQ(payment.pairingUuid, uuid(firstUuid));
    EXPECT_EQ(payment.paymentStatus, State::waitingConfirmationWithCoupon);
    EXPECT_EQ(payment.source, ZNLPaymentSource::beaconPairing);
    EXPECT_EQ(payment.origin, ZNLStartingOrigin::externalApp);
    EXPECT_EQ(payment.type, ZNLOrderType::payment);
    EXPECT_EQ(payment.errorCode, "key");
    EXPECT_EQ(payment.errorText, "text");
    EXPECT_EQ(payment.orderUuid, uuid(secondUuid));
    EXPECT_EQ(payment.amount, decimal("20.5"));
    EXPECT_EQ(payment.discount, decimal("1.5"));
    EXPECT_EQ(payment.currency, "CHF");
    EXPECT_EQ(payment.coupons.value().size(), 1U);
    expectMerchant(payment);
    EXPECT_EQ(payment.remainingAmount, decimal("7.25"));
    EXPECT_EQ(payment.remainingAmountCurrency, "EUR");
    EXPECT_EQ(payment.confirmedAmount, decimal("13.25"));
    EXPECT_EQ(payment.confirmedAmountCurrency, "USD");
    EXPECT_EQ(payment.receiptButtonText, "Receipt");
    EXPECT_EQ(payment.receiptUrl.value().toString(), "https://shop.example/r");
    EXPECT_EQ(payment.paymentAuthorizationType, ZNLPaymentAuthorizationType::finalAuth);
    EXPECT_EQ(payment.bnplPaymentInfo.value().products.at(0).code, "P1");
    EXPECT_EQ(payment.purchasedBnplProduct.value().code, "P2");
    const std::vector flags{payment.isOnlinePayment,      payment.isPending,         payment.isPartial,
                            payment.isConfirmationNeeded, payment.isCombinedWithUof, payment.isMandatoryUofRegistration,
                            payment.isUofAccepted};
    EXPECT_EQ(flags, (std::vector{true, true, true, false, false, true, false}));
}

TEST_F(PaymentInfoTest, TakesACombinedAnswer) {
    for (const bool mandatory : {false, true}) {
        const ZNLCombinedPaymentUofResponse response{decoded<ZNLPaymentInformationResponse>("$payment"), mandatory, {}};
        const ZNLPaymentInfo payment(response, bundle);

        EXPECT_EQ(payment.paymentStatus, State::waitingConfirmation);
        EXPECT_TRUE(payment.isCombinedWithUof);
        EXPECT_EQ(payment.isMandatoryUofRegistration, mandatory);
    }
}

TEST_F(PaymentInfoTest, TakesTheAnswersOfACheckIn) {
    const std::string_view merchant = R"({"merchantUuid": $uuid3, "merchantName": "Kiosk", "branchName": "Station",
        "merchantLoyalties": [$program]})";

    const ZNLPaymentInfo lookedUp(decoded<ZNLMerchantInformationResponse>(with(merchant, R"({"logoUuid": $uuid4})")));
    expectMerchant(lookedUp);
    EXPECT_TRUE(lookedUp.isOnlinePayment);

    const ZNLPaymentInfo unanswered(std::nullopt);
    EXPECT_FALSE(unanswered.isOnlinePayment || unanswered.merchantLogoPath());

    const auto pairing = decoded<ZNLCreatePairingResponse>(
        with(merchant,
             R"({"pairingState": "PAIRED", "pairingUuid": $uuid1, "orderUuid": $uuid2, "merchantLogoUuid": $uuid4})"));
    const ZNLPaymentInfo paired(pairing, true, ZNLPaymentSource::beaconPairing);
    expectMerchant(paired);
    EXPECT_EQ(paired.pairingUuid, uuid(firstUuid));
    EXPECT_EQ(paired.orderUuid, uuid(secondUuid));
    EXPECT_TRUE(paired.isOnlinePayment);

    for (const ZNLPaymentInfo& payment : {lookedUp, unanswered, paired}) {
        EXPECT_EQ(payment.paymentStatus, State::customerPaired);
        EXPECT_EQ(payment.source, ZNLPaymentSource::beaconPairing);
    }
}

TEST_F(PaymentInfoTest, AnUpdateClearsWhatTheAnswerOmitsAndKeepsWhatOnlyTheAppKnows) {
    ZNLPaymentInfo payment = fullPayment();
    payment.source = ZNLPaymentSource::beaconPairing;
    payment.isOnlinePayment = payment.isPending = payment.isUofAccepted = payment.isCombinedWithUof = true;
    payment.remainingAmount = 3;

    payment.update(decoded<ZNLPaymentInformationResponse>("$payment"), bundle);

    EXPECT_FALSE(payment.pairingUuid || payment.orderUuid || payment.errorCode || payment.errorText);
    EXPECT_FALSE(payment.amount || payment.currency || payment.discount || payment.coupons || payment.bnplPaymentInfo);
    EXPECT_FALSE(payment.merchantUuid || payment.merchantName || payment.merchantBranchName ||
                 payment.merchantLogoUuid);
    EXPECT_FALSE(payment.loyaltyPrograms || payment.receiptUrl || payment.receiptButtonText ||
                 payment.isConfirmationNeeded);
    EXPECT_EQ(payment.origin, ZNLStartingOrigin::none);

    EXPECT_EQ(payment.source, ZNLPaymentSource::beaconPairing);
    EXPECT_TRUE(payment.isOnlinePayment && payment.isPending && payment.isUofAccepted && payment.isCombinedWithUof);
    EXPECT_EQ(payment.remainingAmount, Decimal(3));
}

TEST_F(PaymentInfoTest, EachKindOfConfirmationBringsItsFigures) {
    const std::string_view answer = R"({"paymentDetails": $payment, "bnplProduct": {"code": "P30"},
        "paymentConfirmation": {"isPartial": true, "confirmedAmount": 12.5, "confirmedAmountCurrency": "CHF",
                                "remainingAmount": 8, "remainingAmountCurrency": "EUR"}})";
    ZNLPaymentInfo plain(ZNLPaymentSource::beaconPairing);
    ZNLPaymentInfo uof = plain;
    ZNLPaymentInfo bnpl = plain;

    plain.update(decoded<ZNLConfirmPaymentResponse>(answer), bundle);
    uof.update(decoded<ZNLConfirmPaymentWithUofResponse>(answer), bundle);
    bnpl.update(decoded<ZNLConfirmPaymentWithBnplResponse>(answer), bundle);

    for (const ZNLPaymentInfo& payment : {plain, uof, bnpl}) {
        EXPECT_EQ(payment.paymentStatus, State::waitingConfirmation);
        EXPECT_TRUE(payment.isPartial);
        EXPECT_EQ(payment.confirmedAmount, decimal("12.5"));
        EXPECT_EQ(payment.confirmedAmountCurrency, "CHF");
        EXPECT_EQ(payment.remainingAmount, Decimal(8));
        EXPECT_EQ(payment.remainingAmountCurrency, "EUR");
    }
    EXPECT_TRUE(uof.isCombinedWithUof);
    EXPECT_EQ(bnpl.purchasedBnplProduct.value().code, "P30");
    EXPECT_FALSE(plain.isCombinedWithUof || bnpl.isCombinedWithUof || plain.purchasedBnplProduct);
}

TEST_F(PaymentInfoTest, TheDiscountIsTheSumOfTheCoupons) {
    const std::string coupons = with("$coupon", R"({"couponDiscount": 1.50})") + ", $coupon, " +
                                with("$coupon", R"({"couponDiscount": 2.25, "individualDiscount": 9})");
    EXPECT_EQ(paymentWith(R"({"couponsToBeRedeemed": [)" + coupons + "]}").discount, decimal("3.75"));

    const ZNLPaymentInfo withEmptyList = paymentWith(R"({"couponsToBeRedeemed": []})");
    EXPECT_EQ(withEmptyList.discount, Decimal(0));
    EXPECT_FALSE(withEmptyList.hasCoupons());
}

TEST_F(PaymentInfoTest, HasNoAmountWithoutAValueInASupportedCurrency) {
    for (const std::string_view changes :
         {R"({"amount": 5, "currency": "EUR"})", R"({"amount": 5, "currency": "chf"})", R"({"amount": 5})"}) {
        EXPECT_FALSE(paymentWith(changes).getCurrency()) << changes;
        EXPECT_FALSE(paymentWith(changes).paymentAmount()) << changes;
    }
    EXPECT_EQ(paymentWith(R"({"currency": "CHF"})").getCurrency(), Currency::chf());
    EXPECT_FALSE(paymentWith(R"({"currency": "CHF"})").paymentAmount());
}

TEST_F(PaymentInfoTest, IsValidWhenItHasWhatItsStatusCallsFor) {
    const std::pair<std::string_view, bool> cases[] = {
        {R"({"status": "CANCELED", "pairingUuid": $uuid1})", true},
        {R"({"status": "CANCELED", "orderUuid": $uuid1})", false},
        {R"({"status": "SUCCESSFUL", "orderUuid": $uuid1})", true},
        {R"({"status": "SUCCESSFUL", "pairingUuid": $uuid1})", false},
        {R"({"status": "WAITING_CONFIRMATION", "orderUuid": $uuid1, "amount": 0, "currency": "EUR"})", true},
        {R"({"status": "WAITING_CONFIRMATION", "orderUuid": $uuid1, "amount": 1})", false},
        {R"({"status": "WAITING_CONFIRMATION", "orderUuid": $uuid1, "currency": "CHF"})", false},
        {R"({"status": "WAITING_CONFIRMATION", "amount": 1, "currency": "CHF"})", false},
        {R"({"status": "WAITING_CONFIRMATION_WITH_COUPON"})", true},
        {R"({"status": "CUSTOMER_PAIRED"})", true},
    };
    for (const auto& [changes, valid] : cases) {
        EXPECT_EQ(paymentWith(changes).validate().has_value(), valid) << changes;
    }

    const Error error = errorOf(ZNLPaymentInfo(ZNLPaymentSource::beaconPairing).validate());
    EXPECT_TRUE(error.is<ZNLPaymentError>());
    EXPECT_EQ(error.code(), 906);
    EXPECT_EQ(zenopErrorKey(error), "PaymentModule.error.invalidKeyPin.invalidPaymentInfo");
}

TEST_F(PaymentInfoTest, TheReturnSchemeIsAppendedToAnUntouchedQuery) {
    const std::pair<std::string, std::string_view> cases[] = {
        {"https://a.example/r?", "https://a.example/r?returnAppScheme=zenop-issuer7"},
        {"https://a.example/r#top?x", "https://a.example/r?returnAppScheme=zenop-issuer7#top?x"},
        {"https://a.example?q=a+b%2Bc&returnAppScheme=x#top",
         "https://a.example?q=a+b%2Bc&returnAppScheme=x&returnAppScheme=zenop-issuer7#top"},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(ZNLUrlData{url}.returnAppScheme(bundle).value().toString(), expected);
    }
    EXPECT_FALSE(paymentWith(R"({"receiptUrl": "not a url"})").receiptUrl);
}

TEST(ReturnAppUrl, NeedsAnIssuerSchemeInTheApp) {
    Application::setBundle(bundleWithSchemes({"my-zenop-issuer"}));
    EXPECT_FALSE(ReturnAppUrlFormatter::urlWithReturnAppScheme("https://a.example"));

    Application::setBundle(bundleWithSchemes({"zenop-issuer"}));
    EXPECT_TRUE(ReturnAppUrlFormatter::urlWithReturnAppScheme("https://a.example"));
}

TEST(PaymentOptions, PreConfirmOnlyWithBothASignerAndALimit) {
    auto options = ZNLPaymentOptions::make(true);
    EXPECT_TRUE(options.isBnplEligible);

    options.automaticPaymentConfirmationLimit = Amount(40, options.currency());
    EXPECT_FALSE(options.isPreConfirmed());
    options.signer = makeDeviceSigners().signer;
    EXPECT_TRUE(options.isPreConfirmed());
    options.automaticPaymentConfirmationLimit.reset();
    EXPECT_FALSE(options.isPreConfirmed());
}

TEST(PaymentOperation, HoldsTheQueueUntilItIsCancelled) {
    ManualClock clock;
    const auto queue = BlockingOperationQueue::blockingOperationQueue();
    const auto operation = std::make_shared<ZNLPaymentOperation>(nullptr);
    valueOf(queue->addIfIdle(operation));
    clock.settle();
    EXPECT_EQ(errorOf(queue->addIfIdle(std::make_shared<ZNLPaymentOperation>(nullptr))).code(), 909);

    operation->cancel();
    EXPECT_TRUE(operation->isCancelled() && operation->isFinished());
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

}  // namespace
}  // namespace zenop
