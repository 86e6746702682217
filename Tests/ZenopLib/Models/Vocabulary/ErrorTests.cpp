#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Models/Orders/ZNLOrderError.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>

namespace zenop {
namespace {

using namespace tests;

Error refusal(std::string messageKey) {
    return ZNLBackendRequestErrorFactory::businessErrorWithStatusCode(400, {}, {std::move(messageKey)});
}

Error timeout() {
    return ZNLBackendRequestErrorFactory::timeoutErrorWithParentError(Error("Network", 1));
}

/// The code that `error` is translated to, or 0 for no translation.
template <class Transformer, class Family>
int translatedCode(const Error& error) {
    const std::optional<Error> translation = Transformer::transformedValue(error);
    if (!translation) return 0;
    EXPECT_TRUE(translation->is<Family>());
    EXPECT_EQ(translation->cause(), error);
    return translation->code();
}

TEST(PaymentError, EachTypeHasItsCode) {
    int type = 1;
    for (const int code : {902, 901, 900, 903, 904, 905, 906, 907, 908, 910, 911, 912, 913, 914, 915}) {
        EXPECT_EQ(ZNLPaymentError::errorWithType(ZNLPaymentError::Type{type++}).code(), code);
    }
    EXPECT_THROW(ZNLPaymentError::errorWithType(ZNLPaymentError::Type{type}), ZNLException);
}

TEST(OrderError, EachTypeHasItsCode) {
    int type = 0;
    for (const int code : {700, 701, 702, 703, 704, 705, 911, 912, 915}) {
        EXPECT_EQ(ZNLOrderError::errorWithType(ZNLOrderError::Type{type++}).value().code(), code);
    }
    EXPECT_EQ(ZNLOrderError::errorWithType(ZNLOrderError::Type{type}, timeout()), std::nullopt);

    const Error general = ZNLOrderError::errorWithType(ZNLOrderError::Type::general).value();
    EXPECT_EQ(zenopErrorKey(general), "OrderProcessingModule.error.generalError");
    EXPECT_FALSE(general.cause());
}

TEST(OrderError, IsMadeFromTheMessageKeyOfATransportError) {
    const auto codeFor = translatedCode<ZNLBackendRequestErrorIntoOrderErrorTransformer, ZNLOrderError>;

    EXPECT_EQ(codeFor(refusal("BE_SMARTPHONESERVICE_ERROR_CODEUNKNOWN")), 701);
    EXPECT_EQ(codeFor(refusal("qvapp_smartphoneservice_payment_cancellationFailed")), 911);
    EXPECT_EQ(codeFor(refusal("qvapp_smartphoneservice_technicalError")), 911);
    EXPECT_EQ(zenopErrorKey(ZNLBackendRequestErrorIntoOrderErrorTransformer::transformedValue(
                                refusal("qvapp_smartphoneservice_technicalError"))
                                .value()),
              "qvapp_smartphoneservice_payment_cancellationFailed");
    EXPECT_EQ(codeFor(refusal("qvapp_smartphoneservice_payment_cancellationImpossible")), 912);
    EXPECT_EQ(codeFor(refusal("finp.sender.issuerDeclined.insufficient_user_authorization")), 915);
    EXPECT_EQ(codeFor(refusal("another")), 0);
    EXPECT_EQ(codeFor(timeout()), 0);
    EXPECT_EQ(codeFor(ZNLOrderError::errorWithType(ZNLOrderError::Type::cancellationFailed).value()), 0);
}

TEST(PaymentError, IsMadeFromSomeTransportErrors) {
    const auto codeFor = translatedCode<ZNLBackendRequestErrorIntoPaymentErrorTransformer, ZNLPaymentError>;

    EXPECT_EQ(codeFor(timeout()), 910);
    EXPECT_EQ(codeFor(ZNLBackendRequestErrorFactory::noInternetConnectionError()), 910);
    EXPECT_EQ(codeFor(refusal("PAIRINGSERVICE.ALREADYPAIRED")), 908);
    EXPECT_EQ(codeFor(refusal("another")), 0);
    EXPECT_EQ(codeFor(znlErrorWithCode(101)), 0);
}

TEST(PaymentError, IsMadeFromMostOrderErrors) {
    const auto codeFor = translatedCode<ZNLOrderErrorToPaymentErrorTransformer, ZNLPaymentError>;
    const CapturedLog log;

    int type = 0;
    for (const int code : {900, 901, 0, 903, 904, 0, 911, 912, 915}) {
        EXPECT_EQ(codeFor(ZNLOrderError::errorWithType(ZNLOrderError::Type{type++}).value()), code);
    }
    EXPECT_TRUE(log.contains("Unknown error to transform "));

    EXPECT_EQ(codeFor(znlErrorWithCode(700)), 0);
    EXPECT_TRUE(log.contains("Could not transform object: "));
}

TEST(PaymentError, TheIssuersDemandKeepsItsMessageKeyThroughBothTranslations) {
    const std::string key(ZNLBackendMessageKeyForInsufficientUserAuthorization);
    const auto orderError = ZNLBackendRequestErrorIntoOrderErrorTransformer::transformedValue(refusal(key));
    EXPECT_EQ(zenopErrorKey(ZNLOrderErrorToPaymentErrorTransformer::transformedValue(orderError.value()).value()), key);
}

}  // namespace
}  // namespace zenop
