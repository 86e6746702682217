#include "Checkout.h"

#include <mutex>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <Fauxnet/Routes/BackendMessage.h>
#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Values/Bytes.h>

namespace wallet {
namespace {

constexpr std::string_view pairingUuid = "5f0c2a8e-1b7d-4c3e-9a21-7d4e8f6b3c10";
constexpr std::string_view orderUuid = "9b3e7d21-4a6f-4e8b-b1c2-0d5f8a7e6c34";

std::string payment(std::string_view status, const std::string& amount, bool withOrder) {
    return fmt::format(R"({{"couponsPossible": false, "shouldRedirectToReceiptUrl": false, "status": "{}",
                           "pairingUuid": "{}", {} "amount": {}, "currency": "CHF", "merchantName": "Corner Bakery"}})",
                       status, pairingUuid, withOrder ? fmt::format(R"("orderUuid": "{}",)", orderUuid) : "", amount);
}

/// RSA PKCS#1 v1.5 over SHA-256, by the key of a PEM certificate.
bool verify(const std::string& certificate, platform::ByteView signature, std::string_view text) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(certificate.data(), int(certificate.size())),
                                                        BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> x509(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                           X509_free);
    if (!x509) return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(X509_get_pubkey(x509.get()), EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return key && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

}  // namespace

struct Checkout::State {
    std::mutex mutex;
    std::string amount;
    std::string certificate;
    bool paid = false;

    /// Rebuilds the text that the device must have signed, from what the checkout asked for.
    bool isValid(const platform::Value& confirmation) {
        const auto date = confirmation["reservationDate"].text();
        const auto signature = platform::decodeBase64(confirmation["signature"].text().value_or(""));
        if (!date || !signature || confirmation["orderUuid"].text() != orderUuid) return false;
        const std::string text = fmt::format(
            "<Amount>{}</Amount><Currency>CHF</Currency><Operation>WITHDRAW</Operation>"
            "<AuthorizationTimestamp>{}</AuthorizationTimestamp><OrderUuid>{}</OrderUuid>",
            amount, *date, orderUuid);
        return verify(certificate, *signature, text);
    }
};

Checkout::Checkout(std::string amount) : state_(std::make_shared<State>()) {
    using Method = fauxnet::MockServer::Method;
    state_->amount = std::move(amount);
    const auto state = state_;

    // Nothing is left over from an earlier run.
    server_.setHandler("smartphone/service/v22/payments/resynchronisations", Method::get,
                       [](const fauxnet::BackendRequest&) { return fauxnet::statusResponse(200); });
    server_.setHandler("smartphone/service/v22/qrCodes", Method::post, [state](const fauxnet::BackendRequest&) {
        return fauxnet::jsonResponse(fmt::format(R"({{"identifier": "PAYMENT", "initiatePayment": {}}})",
                                                 payment("CUSTOMER_PAIRED", state->amount, false)));
    });
    // The cashier has rung the order up by the first poll.
    server_.setHandler("smartphone/activenotificationservice/v16/monitorPairing", Method::get,
                       [state](const fauxnet::BackendRequest&) {
                           return fauxnet::jsonResponse(fmt::format(
                               R"({{"initiatePayment": {}}})", payment("WAITING_CONFIRMATION", state->amount, true)));
                       });
    server_.setHandler("smartphone/service/v22/payments/confirmations", Method::post,
                       [state](const fauxnet::BackendRequest& request) {
                           const auto body = platform::parseJson(request.json().value_or(""));
                           const std::lock_guard lock(state->mutex);
                           if (!body || !state->isValid(*body)) {
                               return fauxnet::jsonResponse(R"({"messageKey": "qvapp_signature_invalid"})", 400);
                           }
                           state->paid = true;
                           return fauxnet::jsonResponse(fmt::format(R"({{"paymentConfirmation": {{"isPartial": false}},
                                                           "paymentDetails": {}}})",
                                                                    payment("SUCCESSFUL", state->amount, true)));
                       });
    server_.start();
}

Checkout::~Checkout() {
    server_.stop();
}

void Checkout::trust(const std::string& certificate) {
    const std::lock_guard lock(state_->mutex);
    state_->certificate = certificate;
}

bool Checkout::wasPaid() const {
    const std::lock_guard lock(state_->mutex);
    return state_->paid;
}

}  // namespace wallet
