/*
 * Simulates the merchant's and payment backend's side of a wallet session, answering HTTP routes
 * with JSON and checking what the device signs. The constructor prepares the keys, tokens and
 * routes; one state object, guarded by its mutex, is shared by the handlers and the public
 * methods. The device's certificate and its authority have to be handed over before a signed
 * request can be accepted. Requests that fail a check get an error answer and a line in the
 * problem list, which the caller reads afterwards. Offline authorisations arrive through a direct
 * call instead of a route, but are recorded in the same state.
 */
#include "Checkout.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "Login.h"
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Values/Bytes.h>

namespace wallet {
namespace {

using simulators::Answer;
using simulators::Exchange;
using simulators::ReceivedRequest;

// These identifiers are sent out in answers, and some are compared with what the device returns: a
// payment has to carry orderUuid and a merchant certificate registrationUuid.
constexpr std::string_view pairingUuid = "5f0c2a8e-1b7d-4c3e-9a21-7d4e8f6b3c10";
constexpr std::string_view orderUuid = "9b3e7d21-4a6f-4e8b-b1c2-0d5f8a7e6c34";
constexpr std::string_view registrationUuid = "2d7a9c41-6e3b-4f15-8a0d-5b9e1c7f3a62";
constexpr std::string_view connectionUuid = "7e2b5d83-0c4a-4b96-9f1e-3a8d6c2b5e07";
constexpr std::string_view certificateUuid = "c4a81f6e-9d2b-4e37-b5c0-1f7a3e9d8b24";
constexpr std::string_view merchantUuid = "1b9e4c7a-3f6d-4a28-8e5b-0c2d7f9a4e61";
constexpr std::string_view merchantLogoUuid = "e5d3a9b1-7c2f-4e60-9b84-6a1f3d8c5e29";
/// An order that the customer cancelled in the app, which the wallet's history does not keep.
constexpr std::string_view cancelledUuid = "0f6c3e9a-5b1d-4d72-a8e4-9c7b2f1a6d53";
// Pasted between quotes in the JSON templates without escaping, so it must not contain a quote, a
// backslash or a control character.
constexpr std::string_view merchantName = "Corner Bakery";
// The token that the first page of orders hands out and the request for the second page has to
// bring back.
constexpr std::string_view secondPage = "orders-after-2";
constexpr std::string_view beaconServiceUuid = "F0E1D2C3-B4A5-4697-8877-665544332211";

// Formats in UTC to whole seconds. dateOf goes through here too, so that dates from certificates
// can be compared as plain strings.
std::string isoDate(std::time_t time) {
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", fmt::gmtime(time));
}

// `amount` is inserted without quotes and becomes a JSON number, so it has to be valid as one,
// such as 12.50. With `withOrder`, the inserted fragment brings its own trailing comma; without
// it, the member is left out altogether.
std::string payment(std::string_view status, const std::string& amount, bool withOrder) {
    return fmt::format(R"({{"couponsPossible": false, "shouldRedirectToReceiptUrl": false, "status": "{}",
                           "pairingUuid": "{}", {} "amount": {}, "currency": "CHF", "merchantName": "{}"}})",
                       status, pairingUuid, withOrder ? fmt::format(R"("orderUuid": "{}",)", orderUuid) : "", amount,
                       merchantName);
}

using KeyPointer = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertificatePointer = std::unique_ptr<X509, decltype(&X509_free)>;

// Gives a null pointer when `pem` is empty or holds no certificate, and callers test for that. The
// BIO reads the caller's memory without copying it, which is fine because the parsed certificate
// doesn't refer to it.
CertificatePointer readCertificate(std::string_view pem) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())), BIO_free);
    return CertificatePointer(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
}

// X509_get_pubkey returns a reference of its own, so the key outlives the certificate that is
// freed here. Text that can't be read yields a null key.
KeyPointer keyOf(const std::string& certificate) {
    const CertificatePointer x509 = readCertificate(certificate);
    return KeyPointer(x509 ? X509_get_pubkey(x509.get()) : nullptr, EVP_PKEY_free);
}

/// The SHA-256 digest of the certified key, in lower-case hexadecimal, as the device names its certificates.
std::optional<std::string> fingerprintOf(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!certificate || X509_pubkey_digest(certificate, EVP_sha256(), digest, &size) != 1) return std::nullopt;
    return platform::encodeHex(platform::ByteView(digest, size));
}

// ASN1_TIME holds UTC, hence timegm, since mktime would shift the result by the local time zone.
// An absent or malformed time gives nullopt.
std::optional<std::string> dateOf(const ASN1_TIME* time) {
    std::tm parts{};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return std::nullopt;
    return isoDate(timegm(&parts));
}

/// The merchant's request for a certificate of its own key, which the device is to sign.
std::string certificateRequest(EVP_PKEY* key) {
    // The subject and the key have to be set before signing, because the signature covers them
    // both. Signing with the private half of the same key shows that the requester holds it.
    const std::unique_ptr<X509_REQ, decltype(&X509_REQ_free)> request(X509_REQ_new(), X509_REQ_free);
    X509_NAME* subject = X509_REQ_get_subject_name(request.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(merchantName.data()), int(merchantName.size()),
                               -1, 0);
    X509_REQ_set_pubkey(request.get(), key);
    X509_REQ_sign(request.get(), key, EVP_sha256());
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509_REQ(bio.get(), request.get());
    char* data = nullptr;
    // BIO_get_mem_data only lends the buffer, which goes away with the BIO, so the text is copied
    // into the returned string.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, std::size_t(size));
}

/// The bare modulus of the certificate's RSA key, in 256 big-endian bytes: the key of the handshake's HMAC.
std::optional<platform::Bytes> modulusOf(const std::string& certificate) {
    const KeyPointer key = keyOf(certificate);
    // Starting from null makes OpenSSL allocate the number, which this function then owns and
    // frees on both the fitting and the non-fitting path.
    BIGNUM* modulus = nullptr;
    if (!key || EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &modulus) != 1) return std::nullopt;
    platform::Bytes bytes(256);
    // Pads on the left with zeros to exactly 256 bytes and returns -1 if the number is larger. A
    // fixed width matters because these bytes serve as a key, and a 3072-bit modulus is therefore
    // turned down.
    const bool fits = BN_bn2binpad(modulus, bytes.data(), int(bytes.size())) == int(bytes.size());
    BN_free(modulus);
    if (!fits) return std::nullopt;
    return bytes;
}

/// The fields of a serialised offline authorisation, read by hand as the beacon's firmware does.
struct Authorization {
    // Fields missing from the message keep these defaults. An absent amount stays 0 and so can't
    // pass the later comparison with 500.
    double amount = 0;
    std::string timestamp;
    std::string financialAccountId;
    std::uint64_t orderHigh = 0;
    std::uint64_t orderLow = 0;
    std::string fingerprint;
    platform::Bytes signature;
    platform::Bytes hmac;
};

// Walks the protobuf wire format: a varint key holds the field number above three bits of wire
// type, so 0x20 is field 4 of type 0 and 0x12 is field 2 of type 2. Unknown fields of the handled
// types are skipped, a repeated field keeps its last value, and truncated input or another wire
// type gives nullopt. Empty input is a valid message with default fields.
std::optional<Authorization> readAuthorization(platform::ByteView code) {
    Authorization message;
    std::size_t at = 0;
    // Reads seven bits per byte, lowest group first, until a byte without the top bit: AC 02 gives
    // 0x2C + (2 << 7) = 300. It advances `at`, and gives nullopt if the input ends early or ten
    // bytes pass without a final one.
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
            // `at` never exceeds the size, so the subtraction can't wrap. The check has to come
            // before the eight reads below.
            if (code.size() - at < 8) return std::nullopt;
            std::uint64_t bits = 0;
            // Fixed 64-bit values are little-endian, so reading from the last byte down builds the
            // number on any host. For 500.0 the bytes 00 00 00 00 00 40 7F 40 become
            // 0x407F400000000000.
            for (int index = 7; index >= 0; --index)
                bits = bits << 8 | code[at + std::size_t(index)];
            at += 8;
            // Copies the bit pattern into the double; a cast would convert the integer's value
            // instead.
            if (field == 1) std::memcpy(&message.amount, &bits, sizeof bits);
        } else if (type == 2) {
            const auto length = varint();
            // Compares with what is left instead of adding the length to `at`, since a huge length
            // could overflow that sum and slip past the check.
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

// Pads each half to 16 digits before cutting it up, otherwise leading zeros would be lost and the
// groups would shift. A high half of 1 and a low half of 2 give
// 00000000-0000-0001-0000-000000000002.
std::string uuidText(std::uint64_t high, std::uint64_t low) {
    const std::string hex = fmt::format("{:016x}{:016x}", high, low);
    return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                       hex.substr(20));
}

/// RSA PKCS#1 v1.5 over SHA-256, by the key of a PEM certificate.
bool verify(const std::string& certificate, platform::ByteView signature, std::string_view text) {
    // An unreadable or empty certificate gives a null key and hence false. OpenSSL reports a
    // mismatch as 0 and some errors as negative numbers, so only a result of exactly 1 counts as
    // valid.
    const KeyPointer key = keyOf(certificate);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return key && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

/// The text that the device signs for a withdrawal.
std::string signedText(std::string_view amount, std::string_view date, std::string_view order) {
    // The signature covers these exact bytes, so tag order, spacing and number format all matter.
    // Callers pass the amount with two decimals: "20" in place of "20.00" would make a good
    // signature fail.
    return fmt::format(
        "<Amount>{}</Amount><Currency>CHF</Currency><Operation>WITHDRAW</Operation>"
        "<AuthorizationTimestamp>{}</AuthorizationTimestamp><OrderUuid>{}</OrderUuid>",
        amount, date, order);
}

/// A token of a session, new for every one.
std::string newToken() {
    // 24 is a multiple of three, so the Base64 text is 32 characters without padding.
    platform::Bytes bytes(24);
    if (RAND_bytes(bytes.data(), int(bytes.size())) != 1) throw std::runtime_error("no random bytes for a token");
    return platform::encodeBase64(bytes);
}

/// Money sent to someone, as the checkout's side passed it on.
struct Transfer {
    // Built only after the signature has been verified. `amount` is the two-decimal text that was
    // signed, and `message` is empty when the request had none.
    std::string orderUuid;
    std::string amount;
    std::string mobileNumber;
    std::optional<std::string> message;
};

}  // namespace

// Held through a shared pointer that the route handlers copy, so it lives as long as any of them.
// The methods here don't lock: their callers already hold the mutex, which isn't recursive, so
// locking again inside them would deadlock.
struct Checkout::State {
    // Set once, before the backend starts.
    std::string amount;
    // The login compares the PIN and hands out the tokens, and the other routes compare the
    // session token. None of these change after construction.
    std::string pin;
    std::string token;
    std::string longLivedToken;
    std::time_t opened = 0;
    KeyPointer merchantKey{nullptr, EVP_PKEY_free};
    std::string merchantRequest;

    // Guards the members below, which the handlers and the public methods of Checkout both use.
    std::mutex mutex;
    // Empty until trust() is called; until then no signature can be verified and signed requests
    // are refused.
    std::string certificate;
    std::string fingerprint;
    // The PEM certificate whose key must have signed the merchant's certificate; empty until
    // trustAuthority() is called.
    std::string authority;
    bool paid = false;
    bool connected = false;
    std::optional<Transfer> transfer;
    // The order of the last accepted offline authorisation. Once set, it shows up in the first
    // page of orders and in ordersToKeep().
    std::optional<std::string> offlineOrder;
    std::vector<std::string> problems;

    // Records the reason for the caller and sends the device only a general error. It changes
    // `problems`, so the lock has to be held.
    Answer refuse(std::string why) {
        problems.push_back(std::move(why));
        return Answer::error(400, "qvapp_smartphoneservice_technicalError");
    }

    /// Rebuilds the text that the device must have signed, from what the checkout asked for.
    bool isValidPayment(const platform::Value& confirmation) const {
        // The date is the device's own choice, so it is taken from the request and put into the
        // text to verify. Amount, currency, order and fingerprint have to match what is expected
        // here.
        const auto date = confirmation["reservationDate"].text();
        const auto signature = platform::decodeBase64(confirmation["signature"].text().value_or(""));
        const auto paid = confirmation["amount"]["amount"].real();
        // The number is brought back to two decimals before the comparison, so 12.5 matches an
        // order of "12.50". An order set up as "12.5" would never match.
        if (!date || !signature || !paid || fmt::format("{:.2f}", *paid) != amount ||
            confirmation["amount"]["currency"].text() != "CHF" || confirmation["orderUuid"].text() != orderUuid ||
            confirmation["certificateFingerprint"].text() != fingerprint) {
            return false;
        }
        return verify(certificate, *signature, signedText(amount, *date, orderUuid));
    }

    /// The certificate of the merchant's connection: issued by the device's authority for the key of the merchant's
    /// request, for the registration that was offered, and described as it is.
    bool isIssuedConnection(const platform::Value& registration) const {
        const CertificatePointer issued = readCertificate(registration["signatureCertificate"].text().value_or(""));
        const KeyPointer issuer = keyOf(authority);
        // The null checks come first because the later terms dereference both. The certificate has
        // to be signed by the authority and carry the merchant's key, and the fingerprint and
        // dates sent beside it must equal those read from the certificate itself. The get0 calls
        // lend their results, so nothing is freed.
        return issued && issuer && registration["orderUuid"].text() == registrationUuid &&
               X509_verify(issued.get(), issuer.get()) == 1 &&
               EVP_PKEY_eq(X509_get0_pubkey(issued.get()), merchantKey.get()) == 1 &&
               registration["signatureCertificateFingerprint"].text() == fingerprintOf(issued.get()) &&
               registration["creationDate"].text() == dateOf(X509_get0_notBefore(issued.get())) &&
               registration["expirationDate"].text() == dateOf(X509_get0_notAfter(issued.get()));
    }

    /// Money to send: signed by the device's key, whose certificate it names, over its amount and order.
    std::optional<Transfer> signedTransfer(const platform::Value& send) const {
        const auto amount = send["amount"]["amount"].real();
        const auto order = send["orderUuid"].text();
        const auto date = send["reservationDate"].text();
        const auto number = send["moneyReceiverMobileNumber"].text();
        const auto signature = platform::decodeBase64(send["signature"].text().value_or(""));
        if (!amount || !order || !date || !number || number->empty() || !signature ||
            send["amount"]["currency"].text() != "CHF" || send["certificateFingerprint"].text() != fingerprint) {
            return std::nullopt;
        }
        // This text is both verified and stored, so a JSON amount of 20 is kept as "20.00", the
        // form that passedOn() compares with.
        const std::string text = fmt::format("{:.2f}", *amount);
        if (!verify(certificate, *signature, signedText(text, *date, *order))) return std::nullopt;
        return Transfer{*order, text, *number, send["message"].text()};
    }

    // One description serves the upload, the poll and the list of connections. Only the state
    // differs: PROCESSING right after the upload, ACTIVE from then on.
    std::string connection(std::string_view state) const {
        return fmt::format(R"({{"certificateUuid": "{}", "connectionState": "{}", "creationDate": "{}",
                               "merchantLogoUuid": "{}", "merchantName": "{}", "merchantUuid": "{}",
                               "uofConnectionUuid": "{}", "expirationDate": null,
                               "preferredFinancialAccountId": null}})",
                           certificateUuid, state, isoDate(opened), merchantLogoUuid, merchantName, merchantUuid,
                           connectionUuid);
    }

    // The signing request is PEM text with line breaks, so writeJson escapes it and supplies the
    // quotes; that is why its placeholder has none. The offer expires 365 days after the checkout
    // was opened.
    std::string offer() const {
        return fmt::format(R"({{"certificateSigningRequest": {}, "creationDate": "{}", "expirationDate": "{}",
                               "orderUuid": "{}", "merchantLogoUuid": "{}", "merchantName": "{}",
                               "merchantUuid": "{}"}})",
                           platform::writeJson(platform::Value(merchantRequest)), isoDate(opened),
                           isoDate(opened + 365 * 24 * 3600), registrationUuid, merchantLogoUuid, merchantName,
                           merchantUuid);
    }

    /// The orders that happened, newest last, on two pages; the second has one that the history drops.
    std::string orders(bool first) const {
        // Builds one order with the members they share. `minute` is an offset from the opening, so
        // -60 means an hour before it, and `rest` must be a non-empty list of members, since a
        // comma precedes it.
        const auto entry = [&](std::string_view uuid, int minute, std::string_view type, std::string_view state,
                               std::string_view rest) {
            const std::string date = isoDate(opened + minute * 60);
            return fmt::format(R"({{"ctlCreTs": "{}", "ctlModTs": "{}", "orderUuid": "{}", "orderType": "{}",
                                   "orderState": "{}", "transactionSide": "DEBIT", "currency": "CHF", {}}})",
                               date, date, uuid, type, state, rest);
        };
        std::vector<std::string> entries;
        if (first) {
            entries.push_back(entry(orderUuid, 1, "PAYMENT", "SUCCESSFUL",
                                    fmt::format(R"("paymentAuthorizationType": "FINAL_AUTH", "paidAmount": {},
                                                   "merchantName": "{}")",
                                                amount, merchantName)));
            // Listed only once acceptsOfflineAuthorization() has taken an authorisation, with the
            // fixed 500.00 that it demands.
            if (offlineOrder) {
                entries.push_back(entry(*offlineOrder, 2, "PAYMENT", "WAITING_MERCHANT_UPDATE",
                                        fmt::format(R"("paymentAuthorizationType": "PRE_AUTH",
                                                       "authorizedAmount": 500.00, "merchantName": "{}")",
                                                    merchantName)));
            }
        } else {
            // Present on the second page whether or not money was sent, so that there is an order
            // for the history to leave out. ordersToKeep() doesn't name it.
            entries.push_back(entry(cancelledUuid, -60, "PAYMENT", "CANCELED_BY_APP",
                                    fmt::format(R"("paidAmount": 4.20, "merchantName": "{}")", merchantName)));
            if (transfer) {
                // The number and the message come from the request and may hold characters that
                // need escaping, so writeJson writes them, quotes included.
                entries.push_back(entry(transfer->orderUuid, 3, "P2P_SEND_MONEY", "SUCCESSFUL",
                                        fmt::format(R"("paidAmount": {}, "p2pRecipientMobileNr": {},
                                                       "p2pInitiateMessage": {})",
                                                    transfer->amount, platform::writeJson(transfer->mobileNumber),
                                                    platform::writeJson(platform::Value(transfer->message)))));
            }
        }
        // Only the first page names a next one; the missing pageToken on the second tells the
        // client to stop.
        return fmt::format(R"({{"entries": [{}], "serverUpdateTime": "{}"{}}})", fmt::join(entries, ", "),
                           isoDate(std::time(nullptr)), first ? fmt::format(R"(, "pageToken": "{}")", secondPage) : "");
    }
};

// Fills in the state before registering routes, as the handlers read it without further setup.
// Throws std::runtime_error if no random bytes or no merchant key can be made.
Checkout::Checkout(std::string amount, std::string pin) : state_(std::make_shared<State>()) {
    state_->amount = std::move(amount);
    state_->pin = std::move(pin);
    state_->opened = std::time(nullptr);
    state_->token = newToken();
    state_->longLivedToken = newToken();
    state_->merchantKey.reset(EVP_RSA_gen(2048));
    if (!state_->merchantKey) throw std::runtime_error("no key for the merchant");
    state_->merchantRequest = certificateRequest(state_->merchantKey.get());

    // Every route asks for the session's token first, as the real backend does, and then answers under the lock.
    const auto state = state_;
    // Wraps a handler with the token check and the lock. The inner lambda copies the shared
    // pointer and moves the handler in, because it runs long after this constructor's locals are
    // gone. Handlers run with the mutex held and mustn't call public methods that take it.
    const auto serve = [&](std::string_view route, std::function<Answer(State&, const ReceivedRequest&)> answer) {
        backend_.serve(route, [state, answer = std::move(answer)](const Exchange& exchange) {
            const ReceivedRequest& request = exchange.request();
            const std::lock_guard lock(state->mutex);
            if (request.headers["Authorization"] != "Bearer " + state->token) {
                state->problems.push_back(request.line() + " came without the session's token");
                return exchange.answer(Answer::error(401, "qvapp_smartphoneservice_technicalError"));
            }
            exchange.answer(answer(*state, request));
        });
    };

    // The customer signs in with the PIN, which only this route takes.
    backend_.serve(fmt::format("POST {}", loginPath), [state](const Exchange& exchange) {
        const ReceivedRequest& request = exchange.request();
        const std::lock_guard lock(state->mutex);
        // Registered directly on the backend instead of through `serve`, since the device has no
        // token yet. A wrong or absent PIN is noted as a problem. Logging in again returns the
        // same tokens, so an earlier session stays valid.
        if (request.json()["pin"].text() != state->pin) {
            state->problems.push_back("the login came without the customer's PIN");
            return exchange.answer(Answer::error(401, "authservice_remaining_retries_2"));
        }
        exchange.answer(Answer::json(fmt::format(
            R"({{"longLivedToken": {{"token": "{}", "tokenLifetime": 31536000}},
                "shortLivedToken": {{"token": "{}", "tokenLifetime": 900}}}})",
            state->longLivedToken, state->token)));
    });
    // Nothing is left over from an earlier run.
    serve("GET /smartphone/service/v22/payments/resynchronisations*",
          [](State&, const ReceivedRequest&) { return Answer::json(""); });
    // The configuration names the beacon at the till, which takes offline payments only.
    serve("POST /smartphone/service/v22/mobile/config", [](State&, const ReceivedRequest&) {
        return Answer::json(fmt::format(R"({{"SmartBeaconModule": {{"smartbeaconInfoList": [
            {{"rssiThreshold": -65, "smartbeaconUuid": "{}", "supportedPaymentMethod": "OFFLINE"}}]}}}})",
                                        beaconServiceUuid));
    });
    // A payment code answers with the pairing, still without an order UUID, which follows with the
    // poll. The other known code answers with the merchant's offer to register.
    serve("POST /smartphone/service/v22/qrCodes", [](State& state, const ReceivedRequest& request) {
        const auto code = request.json()["qrCode"].text();
        if (code == paymentCode()) {
            return Answer::json(fmt::format(R"({{"identifier": "PAYMENT", "initiatePayment": {}}})",
                                            payment("CUSTOMER_PAIRED", state.amount, false)));
        }
        if (code == onFileCode()) {
            return Answer::json(fmt::format(R"({{"identifier": "UOF", "uofRegistration": {}}})", state.offer()));
        }
        return state.refuse("an unknown code was scanned: " + code.value_or("none"));
    });

    // The cashier has rung the order up by the first poll.
    serve("GET /smartphone/activenotificationservice/v16/monitorPairing*", [](State& state, const ReceivedRequest&) {
        // This answer brings the order UUID and the amount that the confirmation has to sign.
        return Answer::json(
            fmt::format(R"({{"initiatePayment": {}}})", payment("WAITING_CONFIRMATION", state.amount, true)));
    });
    serve("POST /smartphone/service/v22/payments/confirmations", [](State& state, const ReceivedRequest& request) {
        // `paid` is set only after this check, and a refused confirmation leaves an earlier
        // success in place.
        if (!state.isValidPayment(request.json())) return state.refuse("the payment's signature is not the device's");
        state.paid = true;
        return Answer::json(fmt::format(R"({{"paymentConfirmation": {{"isPartial": false}}, "paymentDetails": {}}})",
                                        payment("SUCCESSFUL", state.amount, true)));
    });

    // The merchant's side has the connection once it holds a certificate for its key, and confirms it at once.
    serve("POST /smartphone/service/v22/uof/registrations", [](State& state, const ReceivedRequest& request) {
        if (!state.isIssuedConnection(request.json())) {
            return state.refuse("the merchant's certificate is not one of the device's authority for its key");
        }
        // Opens the routes below: the poll is refused before this point, and the list of
        // connections is empty.
        state.connected = true;
        return Answer::json(state.connection("PROCESSING"));
    });
    serve("GET /smartphone/activenotificationservice/v16/monitorUofRegistration*",
          [](State& state, const ReceivedRequest& request) {
              // The poll has to follow an accepted upload and name the connection UUID that the
              // upload's answer gave out.
              if (!state.connected || request.queryValue("uofConnectionUuid") != connectionUuid ||
                  request.queryValue("appState") != "UNKNOWN") {
                  return state.refuse("the registration was followed before it was uploaded: " + request.line());
              }
              return Answer::json(fmt::format(
                  R"({{"pollingInterval": 500, "uofConnectionRegistrationState": {{"registrationState": "SUCCESSFUL",
                                                                                   "connection": {}}}}})",
                  state.connection("ACTIVE")));
          });
    serve("GET /smartphone/service/v22/uof/connections", [](State& state, const ReceivedRequest&) {
        return Answer::json(state.connected ? fmt::format(R"({{"connections": [{}]}})", state.connection("ACTIVE"))
                                            : R"({"connections": []})");
    });

    serve("POST /smartphone/service/v22/orders/p2p/send", [](State& state, const ReceivedRequest& request) {
        // Assigned before the check, so the state holds the latest attempt only: a second valid
        // transfer replaces the first, and a refused one clears it.
        state.transfer = state.signedTransfer(request.json());
        if (!state.transfer) return state.refuse("the money sent is not signed by the device over its amount");
        return Answer::json(fmt::format(R"({{"customerIsUnknownSendSMS": false, "orderState": "SUCCESSFUL",
                                             "orderUuid": "{}"}})",
                                        state.transfer->orderUuid));
    });

    // A full sync: every order since the beginning, 300 to a page, and then the page that the first one names.
    serve("GET /smartphone/service/v22/orders*", [](State& state, const ReceivedRequest& request) {
        const auto token = request.queryValue("pageToken");
        // Two forms are accepted: `since` at the epoch without a token, or the token of the second
        // page without `since`. Mixing both, another date or an unknown token is refused, as is a
        // limit other than 300.
        const bool first = !token && request.queryValue("since") == "1970-01-01T00:00:00Z";
        if (request.queryValue("limit") != "300" || (!first && (token != secondPage || request.queryValue("since")))) {
            return state.refuse("the orders were asked for out of order: " + request.line());
        }
        return Answer::json(state.orders(first));
    });
}

Checkout::~Checkout() = default;

std::string Checkout::address() const {
    return backend_.url().toString();
}

// Call this before the device confirms a payment or sends money. Both values change under one
// lock, so a request can't meet a new certificate with an old fingerprint.
void Checkout::trust(const std::string& certificate, const std::string& fingerprint) {
    const std::lock_guard lock(state_->mutex);
    state_->certificate = certificate;
    state_->fingerprint = fingerprint;
}

// Needed before the device uploads a merchant certificate, which is refused as long as no
// authority is known.
void Checkout::trustAuthority(const std::string& certificate) {
    const std::lock_guard lock(state_->mutex);
    state_->authority = certificate;
}

bool Checkout::wasPaid() const {
    const std::lock_guard lock(state_->mutex);
    return state_->paid;
}

// `amount` is compared as text and needs two decimals, "20.00" and not "20". A transfer without a
// message doesn't match even an empty `message`.
bool Checkout::passedOn(std::string_view amount, std::string_view mobileNumber, std::string_view message) const {
    const std::lock_guard lock(state_->mutex);
    const auto& transfer = state_->transfer;
    return transfer && transfer->amount == amount && transfer->mobileNumber == mobileNumber &&
           transfer->message == message;
}

// The payment's order is included without looking at `paid`, so check wasPaid() separately. The
// other two appear only once they have been accepted.
std::vector<std::string> Checkout::ordersToKeep() const {
    const std::lock_guard lock(state_->mutex);
    std::vector<std::string> orders{std::string(orderUuid)};
    if (state_->offlineOrder) orders.push_back(*state_->offlineOrder);
    if (state_->transfer) orders.push_back(state_->transfer->orderUuid);
    return orders;
}

std::string Checkout::beaconService() {
    return std::string(beaconServiceUuid);
}

// Plays the beacon's part in the handshake: it parses the message, verifies the device's
// signature, then recomputes the HMAC that ties it to this beacon and this exchange. Any failure
// returns false and leaves the state as it was.
bool Checkout::acceptsOfflineAuthorization(platform::ByteView code, platform::ByteView challenge,
                                           platform::ByteView randomResponse, std::uint16_t major,
                                           std::uint16_t minor) {
    std::string certificate;
    {
        // Copies the certificate and lets go of the lock, so that the cryptography below doesn't
        // hold up the routes.
        const std::lock_guard lock(state_->mutex);
        certificate = state_->certificate;
    }
    const auto message = readAuthorization(code);
    const auto key = modulusOf(certificate);
    // Comparing doubles exactly works here because 500 has an exact binary form.
    if (!message || !key || message->amount != 500.0) return false;
    const std::string order = uuidText(message->orderHigh, message->orderLow);
    if (!verify(certificate, message->signature, signedText("500.00", message->timestamp, order))) return false;

    // Major and minor go in high byte first, so a major of 0x0102 gives the bytes 01 02. The order
    // of the parts is part of the protocol: both sides have to join them alike or the HMACs
    // differ.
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
    // The buffer was sized for the largest digest. Without cutting it to the 32 bytes written, the
    // comparison below would fail on length alone.
    hmac.resize(length);
    if (hmac != message->hmac) return false;
    const std::lock_guard lock(state_->mutex);
    state_->offlineOrder = order;
    return true;
}

std::vector<std::string> Checkout::problems() const {
    // The backend's own problems come first, fetched before the lock is taken, and then those that
    // the handlers recorded.
    std::vector<std::string> lines = backend_.problems();
    const std::lock_guard lock(state_->mutex);
    lines.insert(lines.end(), state_->problems.begin(), state_->problems.end());
    return lines;
}

}  // namespace wallet
