#include "Checkout.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include <fmt/format.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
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

constexpr std::string_view beaconServiceUuid = "F0E1D2C3-B4A5-4697-8877-665544332211";

using KeyPointer = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyPointer keyOf(const std::string& certificate) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(certificate.data(), int(certificate.size())),
                                                        BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> x509(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                           X509_free);
    return KeyPointer(x509 ? X509_get_pubkey(x509.get()) : nullptr, EVP_PKEY_free);
}

/// The bare modulus of the certificate's RSA key, in 256 big-endian bytes: the key of the handshake's HMAC.
std::optional<platform::Bytes> modulusOf(const std::string& certificate) {
    const KeyPointer key = keyOf(certificate);
    BIGNUM* modulus = nullptr;
    if (!key || EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &modulus) != 1) return std::nullopt;
    platform::Bytes bytes(256);
    const bool fits = BN_bn2binpad(modulus, bytes.data(), int(bytes.size())) == int(bytes.size());
    BN_free(modulus);
    if (!fits) return std::nullopt;
    return bytes;
}

/// The fields of a serialised offline authorisation, read by hand as the beacon's firmware does.
struct Authorization {
    double amount = 0;
    std::string timestamp;
    std::string financialAccountId;
    std::uint64_t orderHigh = 0;
    std::uint64_t orderLow = 0;
    std::string fingerprint;
    platform::Bytes signature;
    platform::Bytes hmac;
};

std::optional<Authorization> readAuthorization(platform::ByteView code) {
    Authorization message;
    std::size_t at = 0;
    const auto varint = [&]() -> std::optional<std::uint64_t> {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && at < code.size(); shift += 7) {
            const std::uint8_t byte = code[at++];
            value |= std::uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
        return std::nullopt;
    };
    while (at < code.size()) {
        const auto key = varint();
        if (!key) return std::nullopt;
        const auto field = *key >> 3;
        const auto type = *key & 7;
        if (type == 0) {
            const auto value = varint();
            if (!value) return std::nullopt;
            if (field == 4) message.orderHigh = *value;
            if (field == 5) message.orderLow = *value;
        } else if (type == 1) {
            if (code.size() - at < 8) return std::nullopt;
            std::uint64_t bits = 0;
            for (int index = 7; index >= 0; --index)
                bits = bits << 8 | code[at + std::size_t(index)];
            at += 8;
            if (field == 1) std::memcpy(&message.amount, &bits, sizeof bits);
        } else if (type == 2) {
            const auto length = varint();
            if (!length || *length > code.size() - at) return std::nullopt;
            const auto bytes = code.subspan(at, *length);
            at += *length;
            const std::string text(bytes.begin(), bytes.end());
            switch (field) {
                case 2: message.timestamp = text; break;
                case 3: message.financialAccountId = text; break;
                case 6: message.fingerprint = text; break;
                case 7: message.signature.assign(bytes.begin(), bytes.end()); break;
                case 8: message.hmac.assign(bytes.begin(), bytes.end()); break;
                default: break;
            }
        } else {
            return std::nullopt;
        }
    }
    return message;
}

std::string uuidText(std::uint64_t high, std::uint64_t low) {
    const std::string hex = fmt::format("{:016x}{:016x}", high, low);
    return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                       hex.substr(20));
}

/// RSA PKCS#1 v1.5 over SHA-256, by the key of a PEM certificate.
bool verify(const std::string& certificate, platform::ByteView signature, std::string_view text) {
    const KeyPointer key = keyOf(certificate);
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
    // The configuration names the beacon at the till, which takes offline payments only.
    server_.setHandler("smartphone/service/v22/mobile/config", Method::post, [](const fauxnet::BackendRequest&) {
        return fauxnet::jsonResponse(fmt::format(R"({{"SmartBeaconModule": {{"smartbeaconInfoList": [
            {{"rssiThreshold": -65, "smartbeaconUuid": "{}", "supportedPaymentMethod": "OFFLINE"}}]}}}})",
                                                 beaconServiceUuid));
    });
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

std::string Checkout::beaconService() {
    return std::string(beaconServiceUuid);
}

bool Checkout::acceptsOfflineAuthorization(platform::ByteView code, platform::ByteView challenge,
                                           platform::ByteView randomResponse, std::uint16_t major,
                                           std::uint16_t minor) const {
    std::string certificate;
    {
        const std::lock_guard lock(state_->mutex);
        certificate = state_->certificate;
    }
    const auto message = readAuthorization(code);
    const auto key = modulusOf(certificate);
    if (!message || !key || message->amount != 500.0) return false;
    const std::string text = fmt::format(
        "<Amount>500.00</Amount><Currency>CHF</Currency><Operation>WITHDRAW</Operation>"
        "<AuthorizationTimestamp>{}</AuthorizationTimestamp><OrderUuid>{}</OrderUuid>",
        message->timestamp, uuidText(message->orderHigh, message->orderLow));
    if (!verify(certificate, message->signature, text)) return false;

    platform::Bytes payload{std::uint8_t(major >> 8), std::uint8_t(major), std::uint8_t(minor >> 8),
                            std::uint8_t(minor)};
    payload.insert(payload.end(), challenge.begin(), challenge.end());
    payload.insert(payload.end(), randomResponse.begin(), randomResponse.end());
    payload.insert(payload.end(), message->fingerprint.begin(), message->fingerprint.end());
    payload.insert(payload.end(), message->signature.begin(), message->signature.end());
    platform::Bytes hmac(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key->data(), int(key->size()), payload.data(), payload.size(), hmac.data(), &length)) {
        return false;
    }
    hmac.resize(length);
    return hmac == message->hmac;
}

}  // namespace wallet
