/*
 * Checks how the default signer signs data, verifies signatures and issues certificates, with the
 * time held by a manual clock. Each test gets its own device signer and CA signer, feeds them data
 * or certificate requests, and reads the results back through certificate helpers or the openssl
 * command. Signing ends in one of three ways, an error, an empty value or a signature, whereas
 * signCSR gives a certificate or nothing. The dates of an issued certificate can depend on the
 * manual clock, on the offset in the shared server time manager and on the end of the signer's own
 * certificate.
 */
#include <future>

#include <Platform/Core/Files/Files.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Text/Unicode.h>
#include <Tests/Support/Security/SecuritySupport.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>
#include <ZenopLib/Models/Security/ZNLSecurityCoreError.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/Certificates.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLDefaultSigner.h>

namespace tests {
namespace {

using namespace zenop;
using Window = ZNLSecurityCoreCSRConfiguration;

std::string pem(std::string_view label, ByteView der) {
    return fmt::format("-----BEGIN {0}-----\n{1}\n-----END {0}-----\n", label, encodeBase64(der));
}

// Only the key varies. The certificate text is not a PEM block, so what these signers do with data
// has to follow from the key alone.
ZNLDefaultSigner signerWithKey(std::string_view key) {
    return {Secret(key), {}, "no certificate", "", ZNLSecurityCoreDefaultConfiguration()};
}

class Signer : public testing::Test {
protected:
    // The offset lives in an object shared by the whole process, so a test that moved the server
    // time would otherwise shift the dates of the tests after it.
    ~Signer() override { ServerTimeSyncManager::shared().setDeviceTimeOffset(0s); }

    // The signing certificate ends 730 days later: at noon on the Sunday when summer time has begun.
    ManualClock clock{date("2026-03-27T10:00:00Z")};
    // Members are initialised in the order of their declaration: the clock has to stand before the
    // signers are made, and the signers before the reference into them is bound.
    const DeviceSigners device = makeDeviceSigners();
    const ZNLSigner& signer = *device.signer;
    const Bytes data = toBytes("<amount>12.50</amount>");
};

TEST_F(Signer, ItsSignatureVerifiesOnlyForTheSameDataAndKey) {
    const Bytes signature = valueOf(signer.signData(data)).value();
    const Bytes key = toBytes(readCertificate(signer.getCertificate()).publicKey);
    const Bytes otherKey = toBytes(readCertificate(device.caSigner->getCertificate()).publicKey);

    EXPECT_TRUE(isSignedBy(signer.getCertificate(), signature, data));
    // An empty view still counts as data and gets a signature. Only std::nullopt, tried further
    // down, is refused as missing.
    EXPECT_TRUE(isSignedBy(signer.getCertificate(), valueOf(signer.signData(ByteView())).value(), {}));
    EXPECT_TRUE(signer.verifySignature(signature, key, data));
    EXPECT_FALSE(signer.verifySignature(signature, key, asBytes("<amount>12.51</amount>")));
    EXPECT_FALSE(signer.verifySignature(signature, otherKey, data));
    EXPECT_FALSE(signer.verifySignature(signature, {}, data));
    EXPECT_FALSE(signer.verifySignature({}, key, data));
    // OpenSSL keeps failures in a queue for each thread. An entry left by the rejected signatures
    // above could be taken for the cause of a later, unrelated failure.
    EXPECT_EQ(ERR_peek_error(), 0U);
}

TEST_F(Signer, SignsOnSeveralThreadsAtOnce) {
    const auto sign = [&] { return valueOf(signer.signData(data)); };
    // With the explicit launch policy the lambda gets its own thread. Under the default policy it
    // might be deferred until get() and then run after the other signature.
    auto other = std::async(std::launch::async, sign);
    const auto signature = sign();
    // Comparing bytes works because the same key and data give the same signature here. With a
    // randomly salted padding, two valid signatures would differ.
    EXPECT_EQ(other.get(), signature);
}

TEST_F(Signer, TellsWhyItCannotSign) {
    const Error noData = errorOf(signer.signData(std::nullopt));
    EXPECT_TRUE(isZNLErrorWithCode(noData, 1));
    EXPECT_EQ(noData.localizedFailureReason(), "Data to sign is nil.");

    // An unreadable key is not an error: the call succeeds with an empty value, so a caller has to
    // check for that as well.
    EXPECT_EQ(valueOf(signerWithKey("no key").signData(data)), std::nullopt);

    // The schoolbook key with the modulus 61 × 53 is too small for any digest.
    const auto tinyKey = decodeHex("301d02010002020ca102011102020ac102013d020135020135020131020126");
    // 61 × 53 is 3233, a modulus of two bytes. The key can be read, so the failure comes from the
    // signing step, and OpenSSL's own error is expected as the cause of the general one.
    const Error failed = errorOf(signerWithKey(pem("RSA PRIVATE KEY", tinyKey.value())).signData(data));
    EXPECT_TRUE(failed.is<ZNLSecurityCoreError>());
    EXPECT_EQ(zenopErrorKey(failed), "SecCore.error.generalError");
    const Error cause = failed.cause().value();
    EXPECT_EQ(cause.domain(), "OpenSSL");
    // The prefix is built from the code that the cause itself reports, so the test doesn't depend
    // on the number OpenSSL uses.
    EXPECT_TRUE(cause.localizedDescription().starts_with(
        fmt::format("OpenSSL internal error! (Code={},Description=error:", cause.code())))
        << cause.localizedDescription();
}

TEST_F(Signer, CertifiesTheSubjectAndKeyOfARequestFromTheOpensslCommand) {
    const std::string keyFile = testDirectory() + "/merchant.key";
    // The command writes the private key to the file and the request to its standard output, which
    // becomes the input of signCSR.
    const std::string request = runCommand({"openssl", "req", "-new", "-newkey", "rsa:2048", "-noenc", "-keyout",
                                            keyFile, "-subj", "/CN=Kiosk 7/O=Shop/C=LI"})
                                    .output;

    const auto issued = device.caSigner->signCSR(request).value();
    const auto facts = readCertificate(issued.pemCertificate);
    EXPECT_EQ(facts.subject, "/CN=Kiosk 7/O=Shop/C=LI");
    // The expected public key is derived from the private key file and not from the request, so a
    // mistake in reading the request can't hide on both sides.
    EXPECT_EQ(facts.publicKey, runCommand({"openssl", "pkey", "-pubout", "-in", keyFile}).output);
    EXPECT_EQ(issued.certificateFingerprint, facts.sha256Fingerprint);
    EXPECT_TRUE(isIssuedBy(issued.pemCertificate, device.caSigner->getCertificate()));

    // The signing key names the CA too, but cannot sign for it.
    const std::string bySigningKey = signer.signCSR(request).value().pemCertificate;
    EXPECT_EQ(readCertificate(bySigningKey).issuer, facts.issuer);
    EXPECT_FALSE(isIssuedBy(bySigningKey, device.caSigner->getCertificate()));
}

TEST_F(Signer, KeepsARequestedValidityWithinItsOwn) {
    // The device clock stands at 10:00 and the server time is given as 11:00. Default validity has
    // to start at 11:00, which shows that the offset is applied.
    ServerTimeSyncManager::shared().updateDeviceTimeOffset(date("2026-03-27T11:00:00Z"));
    const Date start = date("2020-01-01T00:00:00Z");
    const Date bound = date("2028-03-26T10:00:00Z");
    // Noon on the last day is 10:00Z in summer time, but noon on the day before is 11:00Z in
    // winter time. One calendar day back is therefore 23 hours here, and subtracting 24 hours
    // would give 10:00Z.
    const Date calendarDayBefore = date("2028-03-25T11:00:00Z");
    const Date serverTime = date("2026-03-27T11:00:00Z");
    // This is 390 times 24 hours after the server time: 365 days lead to 2027-03-27 and 25 more to
    // 2027-04-21.
    const Date after390Days = date("2027-04-21T11:00:00Z");
    // Fractions of a second are dropped, so an end at 09:59:59.5 becomes 09:59:59. An end at or
    // after the signer's own is moved to the calendar day before it, while a start in 2020 is
    // kept. A window with one side missing is ignored as a whole: even a given start gives way to
    // the server time.
    const struct {
        std::optional<Window> window;
        Date notBefore;
        Date notAfter;
    } cases[] = {
        {Window{start + 0.9s, bound - 0.5s}, start, bound - 1s},
        {Window{start, bound}, start, calendarDayBefore},
        {Window{start, bound + 24h * 365}, start, calendarDayBefore},
        {Window{start, std::nullopt}, serverTime, after390Days},
        {Window{std::nullopt, bound}, serverTime, after390Days},
        {std::nullopt, serverTime, after390Days},
    };

    const std::string request = makeCertificateRequest();
    const CapturedLog log;
    for (const auto& [window, notBefore, notAfter] : cases) {
        const auto issued = signer.signCSR(request, window).value();
        const auto facts = readCertificate(issued.pemCertificate);
        EXPECT_EQ(textOf(facts.notBefore) + textOf(facts.notAfter), textOf(notBefore) + textOf(notAfter));
        EXPECT_EQ(issued.creationDate, notBefore);
        EXPECT_EQ(issued.expirationDate, notAfter);
    }
    EXPECT_TRUE(eventually([&] { return log.contains("Trimming notValidAfter date to: 2028-03-25"); }));
}

TEST_F(Signer, IssuesForAnEmptySubjectAndWithoutCheckingTheRequestsSignature) {
    const std::string request = makeCertificateRequest("");
    Bytes der = toBytes(runCommand({"openssl", "req", "-outform", "DER"}, request).output);
    // The signature is the last field of a request, so flipping a bit in the final byte leaves the
    // subject and key readable and spoils nothing but the signature.
    der.back() ^= 1;
    const std::string forged = pem("CERTIFICATE REQUEST", der);

    EXPECT_TRUE(ZNL_X509CertificateSigningRequest::create(request).value().verify());
    EXPECT_FALSE(ZNL_X509CertificateSigningRequest::create(forged).value().verify());
    EXPECT_EQ(readCertificate(signer.signCSR(forged).value().pemCertificate).subject, "");
}

TEST_F(Signer, IssuesNothingRatherThanABrokenCertificate) {
    const std::string request = makeCertificateRequest();
    // These header lines declare the PEM body encrypted, for which OpenSSL would want a
    // passphrase. The other texts are empty, cut short, or a certificate in place of a request.
    const std::string encrypted =
        replaceAll(request, "BEGIN CERTIFICATE REQUEST-----\n",
                   "BEGIN CERTIFICATE REQUEST-----\nProc-Type: 4,ENCRYPTED\nDEK-Info: AES-128-CBC," +
                       std::string(32, '0') + "\n\n");
    for (const std::string& text : {std::string(), request.substr(0, 300), signer.getCertificate(), encrypted}) {
        EXPECT_FALSE(signer.signCSR(text)) << text;
    }

    const CapturedLog log;
    EXPECT_FALSE(signerWithKey("no key").signCSR(request));
    EXPECT_TRUE(log.contains("ZNLDefaultSigner failed to generate a valid certificate. notValidBefore: 2026-03-27"));
    // The end is the current time in each case. A start of 0 is refused although 1970 is a real
    // date, 1e12 seconds lies over 31,000 years ahead, and -1e30 doesn't fit a 64-bit count of
    // seconds.
    for (const double start : {0.0, 1e12, -1e30}) {
        EXPECT_FALSE(signer.signCSR(request, Window{dateSince1970(start), Clock::now()})) << start;
    }
}

TEST_F(Signer, ACertificateComparesItsDatesWithTheClock) {
    const ZNL_X509Certificate certificate(signer.getCertificate());
    // Moving on an hour puts the start of validity clearly in the past, so the comparison can't
    // come out as equal.
    clock.advance(1h);
    EXPECT_LT(certificate.compareValidFromWithCurrentTime(), 0);
    EXPECT_GT(certificate.compareValidToWithCurrentTime(), 0);
    clock.setDate(date("2028-03-27T00:00:00Z"));
    EXPECT_LT(certificate.compareValidToWithCurrentTime(), 0);
    EXPECT_EQ(certificate.toData(), toBytes(signer.getCertificate()));

    const ZNL_X509Certificate none("no certificate");
    // Zero is also the answer when there is no certificate to read, so it doesn't prove that the
    // dates are equal. The optional date is what tells the two apart.
    EXPECT_EQ(none.compareValidToWithCurrentTime(), 0);
    EXPECT_FALSE(none.toString() || none.notValidBeforeDate() || none.getFingerprintInHexWithDigest(EVP_sha1()));
}

}  // namespace
}  // namespace tests
