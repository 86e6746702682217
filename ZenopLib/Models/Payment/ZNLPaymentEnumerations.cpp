/*
 * Pairs payment enumerations with the texts that stand for them in JSON, and turns a plain number
 * into a payment source. The tables are looked up by overload: the enum parameter is unnamed and
 * only its type counts.
 */
#include <ZenopLib/Models/Payment/ZNLPaymentEnumerations.h>

namespace zenop {

const WireNames& wireNames(ZNLPaymentInformationResponseState) {
    using enum ZNLPaymentInformationResponseState;
    // All seven states have a text. There is no `none` among them, and the value zero is
    // `canceled`.
    static const WireNames names("ZNLPaymentInformationResponseState",
                                 {{canceled, "CANCELED"},
                                  {customerPaired, "CUSTOMER_PAIRED"},
                                  {error, "ERROR"},
                                  {successful, "SUCCESSFUL"},
                                  {waitingAdditionalAuthorization, "WAITING_ADDITIONAL_AUTHORIZATION"},
                                  {waitingConfirmation, "WAITING_CONFIRMATION"},
                                  {waitingConfirmationWithCoupon, "WAITING_CONFIRMATION_WITH_COUPON"}});
    return names;
}

// Compares with the known sources instead of casting, since a cast would also accept numbers that
// name no source. 1 gives `beaconPairing`, 2 gives nothing. A new source has to join this list, or
// its number is refused.
std::optional<ZNLPaymentSource> paymentSourceFromRawValue(std::int64_t rawValue) {
    for (const auto source : {ZNLPaymentSource::backendInitiated, ZNLPaymentSource::beaconPairing}) {
        if (std::to_underlying(source) == rawValue) return source;
    }
    return std::nullopt;
}

const WireNames& wireNames(ZNLStartingOrigin) {
    using enum ZNLStartingOrigin;
    // `none` is left out, so an origin that was not set has no text.
    static const WireNames names("ZNLStartingOrigin", {{externalApp, "EXTERNAL_APP"},
                                                       {externalWebBrowser, "EXTERNAL_WEB_BROWSER"},
                                                       {qrCodeScan, "QR_CODE_SCAN"},
                                                       {smallBusinessSolution, "SMALL_BUSINESS_SOLUTION"},
                                                       {zenopMore, "ZENOP_MORE"},
                                                       {zenopMoreDigitalGoods, "ZENOP_MORE_DIGITAL_GOODS"},
                                                       {userInput, "USER_INPUT"}});
    return names;
}

const WireNames& wireNames(ZNLPaymentMethod) {
    using enum ZNLPaymentMethod;
    static const WireNames names("ZNLPaymentMethod", {{all, "ALL"}, {offline, "OFFLINE"}, {online, "ONLINE"}});
    return names;
}

}  // namespace zenop
