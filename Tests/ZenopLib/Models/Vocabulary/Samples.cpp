/*
 * Turns short JSON texts with $ words into values for the tests, by replacing each word with its
 * sample text and parsing the result. `with` expands two such texts, joins the objects and writes
 * them back as JSON. Its result holds no more words, so it can go to a plain JSON reader as well
 * as back into `expand`.
 */
#include <Tests/ZenopLib/Models/Vocabulary/Samples.h>

#include <fmt/core.h>

#include <Platform/Core/Text/Unicode.h>

namespace zenop::samples {
namespace {

// A sample may use those below it.
const std::pair<std::string_view, std::string> words[] = {
    {"$payment", R"({"couponsPossible": true, "shouldRedirectToReceiptUrl": false, "status": "WAITING_CONFIRMATION"})"},
    {"$confirmation", R"({"amount": {"amount": 12.5, "currency": "CHF"}, "certificateFingerprint": "ab12",
        "orderUuid": $uuid1, "reservationDate": "2026-01-15T12:00:00", "signature": "c2ln"})"},
    {"$coupon", R"({"contentId": $uuid1, "messageType": "coupon_merchant"})"},
    {"$program", R"({"programColor": "#ff0000", "programTitleTheme": "LIGHT", "programUuid": $uuid1,
        "showOnPaymentScreen": true, "skipProgramPresentationScreen": false})"},
    {"$offer", R"({"certificateSigningRequest": "PEM", "creationDate": "2026-01-01T00:00:00Z",
        "expirationDate": "2027-01-01T00:00:00Z", "orderUuid": $uuid1})"},
    {"$registration", R"({"creationDate": "2026-01-01T00:00:00Z", "expirationDate": "2027-01-01T00:00:00Z",
        "orderUuid": $uuid1, "signatureCertificate": "PEM", "signatureCertificateFingerprint": "ab12"})"},
    {"$connection", R"({"certificateUuid": $uuid1, "connectionState": "ACTIVE", "creationDate": "2026-01-01T00:00:00Z",
        "merchantLogoUuid": $uuid2, "merchantName": "Kiosk", "merchantUuid": $uuid3, "uofConnectionUuid": $uuid4})"},
    {"$uuid1", fmt::format(R"("{}")", firstUuid)},
    {"$uuid2", fmt::format(R"("{}")", secondUuid)},
    {"$uuid3", fmt::format(R"("{}")", thirdUuid)},
    {"$uuid4", fmt::format(R"("{}")", fourthUuid)},
};

}  // namespace

Value expand(std::string_view text) {
    std::string expanded(text);
    for (const auto& [word, sample] : words) {
        // This is plain text replacement. The uuid samples bring their own quotes, so the words
        // stand unquoted in the JSON. A new word must not begin with one that stands above it:
        // $uuid10 would become the first uuid followed by a 0.
        expanded = replaceAll(expanded, word, sample);
    }
    return tests::json(expanded);
}

std::string with(std::string_view base, std::string_view changes) {
    // Both texts must expand to objects, since the dictionaries are used without a check.
    Dictionary object = *expand(base).dictionary();
    object.merge(*expand(changes).dictionary());
    return writeJson(object);
}

}  // namespace zenop::samples
