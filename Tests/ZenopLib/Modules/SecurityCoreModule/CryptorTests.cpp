/*
 * Checks the hashing, AES and RSA helpers against published digests and the openssl command, which
 * has to be installed where the tests run. Most operations take a pointer to a ZNLCryptoError and
 * add an entry to it when they fail, or accept null when the caller does not want the reason. Some
 * misuse, such as a short AES key, throws instead. The RSA tests store keys under tags and read
 * them back, so the order of their steps matters.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Text/Unicode.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Crypto/ZNLByteComputingHelper.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLAESCBC256Cryptor.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLRSACryptor.h>

namespace tests {
namespace {

using namespace zenop;
using RSA = ZNLRSACryptor;

/// The type of the one failure that `operation` records.
std::string failureOf(const std::function<void(ZNLCryptoError*)>& operation) {
    // A result of "Errors: 0 Errors" stands for an operation that recorded nothing. With two or
    // more entries the full description comes back, so a comparison with a single type fails
    // visibly.
    ZNLCryptoError errors;
    operation(&errors);
    return errors.errors().size() == 1 ? errors.errors()[0].userInfo()["errorType"].description()
                                       : errors.description();
}

TEST(ByteComputing, GivesThePublishedDigests) {
    using Helper = ZNLByteComputingHelper;
    EXPECT_EQ(Helper::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The explicit length of 5 carries the NUL and the d into the call, yet the digest is that of
    // "abc": hashing stops at the NUL.
    EXPECT_EQ(Helper::sha256(std::string_view("abc\0d", 5)), Helper::sha256("abc"));
    // The byte 0xff cannot occur in UTF-8, and such text throws instead of giving a digest.
    EXPECT_EQ(thrownBy([] { Helper::sha256("\xff"); }).name(), "NSInternalInconsistencyException");

    // The data comes first and the key second. Swapping them would still compile but give another
    // code.
    EXPECT_EQ(encodeHex(Helper::calculateHmac(asBytes("what do ya want for nothing?"), asBytes("Jefe"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(encodeHex(Helper::calculateHmac({}, {})),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(ByteComputing, ReadsTheHalvesOfAUuidBigEndian) {
    const Uuid id = uuid("00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(ZNLByteComputingHelper::getMostSignificantBitsFrom(id), 0x0011223344556677U);
    // The top bit is set in this half, so the value has to be treated as unsigned.
    EXPECT_EQ(ZNLByteComputingHelper::getLeastSignificantBitsFrom(id), 0x8899aabbccddeeffU);
}

TEST(CryptoError, CollectsEntriesInOrder) {
    ZNLCryptoError errors;
    EXPECT_EQ(errors.description(), "Errors: 0 Errors");
    EXPECT_FALSE(ZNLCryptoError::errorContainsErrors(&errors));

    errors.addErrorWithType(ZNLCryptoErrorAESFinal, ZNLCryptorError::errorClass);
    ZNLCryptoError more;
    more.addErrorWithType(ZNLCryptoErrorDecrypt, ZNLCryptoError::errorClass);
    errors.appendErrorsFromError(more);

    EXPECT_EQ(errors.description(),
              "Errors:\n[ZNLCryptorError:ZNLCryptoErrorAESFinal]\n[ZNLCryptoError:ZNLCryptoErrorDecrypt]");
    EXPECT_EQ(errors.first().value().domain(), "example.wallet");
    EXPECT_TRUE(ZNLCryptoError::containsErrorType(&errors, ZNLCryptoErrorAESFinal, ZNLCryptorError::errorClass));
    // The type and the class must both match. Decrypt was recorded, but under ZNLCryptoError and
    // not ZNLCryptorError.
    EXPECT_FALSE(ZNLCryptoError::containsErrorType(&errors, ZNLCryptoErrorDecrypt, ZNLCryptorError::errorClass));
}

class AesCryptor : public testing::Test {
protected:
    const ZNLAESCBC256Cryptor aes{};
    const std::string keyText = "0123456789abcdef0123456789ABCDEF";
    const Secret key{keyText};
    const Bytes vector = toBytes("sixteen bytes!!!");
    // The text takes 39 bytes in UTF-8, because ü needs two, so encryption covers three blocks of
    // 16 bytes with padding.
    const Secret text{"Grüezi mitenand, and more than a block"};
};

TEST_F(AesCryptor, AgreesWithTheOpensslCommand) {
    // The key's characters are used directly as its 32 bytes, and turned into hex here because -K
    // expects that. The options -a and -A give Base64 on a single line.
    const auto byCommand = [&](ByteView iv) {
        return runCommand(
                   {"openssl", "enc", "-aes-256-cbc", "-a", "-A", "-K", encodeHex(key.reveal()), "-iv", encodeHex(iv)},
                   text.revealText())
            .output;
    };
    const std::string encrypted = byCommand(vector);
    EXPECT_EQ(aes.encrypt(text, key, vector, nullptr), encrypted);
    // White space around the cipher text is ignored, and key characters after the 32nd have no
    // effect.
    EXPECT_EQ(aes.decrypt(" \n" + encrypted + "\r\n", Secret(keyText + "ignored"), vector, nullptr), text);

    const CapturedLog log;
    // A missing vector is accepted and gives the same result as sixteen zero bytes, with a note in
    // the log.
    EXPECT_EQ(aes.encrypt(text, key, std::nullopt, nullptr), byCommand(Bytes(16)));
    EXPECT_TRUE(log.contains("No initializationVector available, using empty array"));
}

TEST_F(AesCryptor, NoWrongKeyDecryptsThoughSomePassThePadding) {
    const auto encrypted = aes.encrypt(text, key, vector, nullptr);
    int passedThePadding = 0;
    for (int guess = 0; guess < 2000; ++guess) {
        ZNLCryptoError errors;
        EXPECT_FALSE(aes.decrypt(encrypted, Secret(fmt::format("{:032}", guess)), vector, &errors));
        // A wrong key leaves valid padding by chance in about one of 256 tries, so around eight in
        // 2000. Those are refused without an entry in errors, which means that callers must look
        // at the result and not just at the errors.
        passedThePadding += errors.errors().empty();
    }
    EXPECT_GT(passedThePadding, 0);
}

TEST_F(AesCryptor, RecordsWhyItFails) {
    const auto encrypting = [&](const std::optional<Secret>& plainText, ByteView iv) {
        return failureOf([&](auto* errors) { aes.encrypt(plainText, key, iv, errors); });
    };
    const auto decrypting = [&](std::optional<std::string_view> cipherText) {
        return failureOf([&](auto* errors) { aes.decrypt(cipherText, key, vector, errors); });
    };
    EXPECT_EQ(encrypting(std::nullopt, vector), "ZNLCryptoErrorEncrypt");
    // Both long texts have 65535 characters, so the limit is not counted that way. With é the text
    // has 65535 UTF-16 units or 65536 bytes and passes; the emoji brings it to 65536 units or
    // 65538 bytes, which is refused.
    EXPECT_EQ(encrypting(Secret(std::string(65534, 'a') + "é"), vector), "Errors: 0 Errors");
    EXPECT_EQ(encrypting(Secret(std::string(65534, 'a') + "😀"), vector), "ZNLCryptoErrorAESPlainTextSize");
    EXPECT_EQ(encrypting(text, Bytes(15)), "ZNLCryptoErrorAESCreation");
    for (const auto cipherText : std::vector<std::optional<std::string_view>>{std::nullopt, "A", "A===", "AA=A"}) {
        EXPECT_EQ(decrypting(cipherText), "ZNLCryptoErrorDecrypt");
    }
    // Valid Base64, but its three bytes do not fill a block, so the failure comes from the final
    // decryption step and not from decoding.
    EXPECT_EQ(decrypting("AAAA"), "ZNLCryptoErrorAESFinal");
    EXPECT_EQ(decrypting(""), "ZNLCryptoErrorAESFinal");
    EXPECT_EQ(thrownBy([&] { aes.encrypt(text, Secret(keyText.substr(1)), vector, nullptr); }).reason(),
              "Encryption key too short. Minimum key length: 32.");
    // OpenSSL queues its errors for each thread. An entry left behind by one of the failures above
    // could be mistaken for the result of a later call.
    EXPECT_EQ(ERR_peek_error(), 0U);
}

TEST(RsaCryptor, ExportsAndImportsWhatTheOpensslCommandDoes) {
    RSA rsa;
    const auto pair = rsa.generateKeyPairWithKeyIdentifier("tag", nullptr).value();
    // Takes the options by value because it puts the command in front of them.
    const auto converted = [&](std::vector<std::string> options) {
        options.insert(options.begin(), {"openssl", "rsa"});
        return runCommand(options, pair.privateKey.revealText()).output;
    };
    // The lines of the body end in a carriage return too, and the last line in nothing.
    const auto inOurLayout = [](std::string pem) {
        // Every line end first becomes CR LF, then those touching the armour lines go back to LF.
        // A body of AB and CD ends up as AB, CR LF, CD, LF, with the footer next.
        pem = replaceAll(replaceAll(trimmed(pem), "\n", "\r\n"), "-\r\n", "-\n");
        return replaceAll(pem, "\r\n-", "\n-");
    };
    const std::string pkcs1 = converted({"-RSAPublicKey_out"});
    const Bytes der = toBytes(converted({"-RSAPublicKey_out", "-outform", "DER"}));

    EXPECT_EQ(pair.publicKey, inOurLayout(converted({"-pubout"})));
    EXPECT_EQ(pair.privateKey.revealText(), inOurLayout(converted({"-traditional"})));
    EXPECT_EQ(RSA::strippedPublicKey(pair.publicKey, nullptr), der);
    // Both public key forms strip to the same PKCS#1 bytes, whether or not the X.509 header is
    // there.
    EXPECT_EQ(RSA::strippedPublicKey(pkcs1, nullptr), der);
    EXPECT_EQ(rsa.keyDataWithTag("example.wallet.publicKey.tag", nullptr), Secret(der));
    EXPECT_EQ(EVP_PKEY_get_bits(rsa.keyRefWithTag("example.wallet.privateKey.tag", nullptr).get()), 2048);

    rsa.setPublicKey(pkcs1, "public", nullptr);
    rsa.setPrivateKey(pair.privateKey, "private", nullptr);
    EXPECT_EQ(rsa.X509FormattedPublicKey("public", nullptr), pair.publicKey);
    EXPECT_EQ(fmt::format("{}\n{}\n{}", RSA::X509PublicHeader,
                          rsa.X509FormattedPublicKey("public", false, nullptr).value(), RSA::X509PublicFooter),
              pair.publicKey);
    EXPECT_EQ(rsa.PEMFormattedPrivateKey("private", nullptr), pair.privateKey);

    const Secret notAKey(fmt::format("{}\nAAAA\n{}", RSA::PEMPrivateHeader, RSA::PEMPrivateFooter));
    EXPECT_EQ(failureOf([&](auto* errors) { rsa.setPrivateKey(Secret("AAAA"), "private", errors); }),
              "ZNLCryptoErrorRSAKeyFormat");
    EXPECT_EQ(failureOf([&](auto* errors) { rsa.setPrivateKey(notAKey, "other", errors); }), "ZNLCryptoErrorRSAAddKey");
    // The rejected text two steps earlier was set under this same tag, and the key stored there
    // before is gone. The second failure uses another tag and so does not affect this check.
    EXPECT_EQ(failureOf([&](auto* errors) { rsa.PEMFormattedPrivateKey("private", errors); }),
              "ZNLCryptoErrorRSACopyKey");
}

TEST(RsaCryptor, RefusesEveryCutOrBentPublicKeyHeader) {
    const Bytes header = decodeHex("30820122300d06092a864886f70d01010105000382010f00").value();
    const auto stripping = [](ByteView der) {
        const auto pem = fmt::format("{}\n{}\n{}", RSA::X509PublicHeader, encodeBase64(der), RSA::X509PublicFooter);
        return failureOf([&](auto* errors) { RSA::strippedPublicKey(pem, errors); });
    };
    // Runs up to and including the full size: even a complete header is refused when no key
    // follows it.
    for (std::size_t size = 0; size <= header.size(); ++size) {
        EXPECT_EQ(stripping(std::span(header).first(size)), "ZNLCryptoErrorRSAKeyFormat") << size;
    }

    Bytes whole = header;
    // A single byte behind the header is enough to pass, so stripping does not check that the rest
    // is a whole key.
    whole.push_back(0x30);
    EXPECT_EQ(stripping(whole), "Errors: 0 Errors");
    // These places hold the outer tag and its length, the tag of the algorithm sequence, then the
    // bit string's tag, its length and its count of unused bits.
    for (const std::size_t place : {0, 1, 4, 19, 20, 23}) {
        Bytes bent = whole;
        bent[place] = 0xff;
        EXPECT_EQ(stripping(bent), "ZNLCryptoErrorRSAKeyFormat") << place;
    }
    EXPECT_FALSE(RSA::strippedPublicKey("no armour", nullptr));
}

TEST(RsaCryptor, EncodesDerLengths) {
    Bytes buffer;
    std::vector<std::size_t> sizes;
    for (const std::size_t length : {127, 128, 255, 256, 65536}) {
        // Each call appends to the buffer and returns how many bytes it added. Up to 127 the
        // length is its own byte; beyond that, a first byte of 0x80 plus the number of length
        // bytes comes in front, so 256 becomes 82 01 00.
        sizes.push_back(RSA::encode(buffer, length));
    }
    EXPECT_THAT(sizes, testing::ElementsAre(1, 2, 2, 3, 4));
    EXPECT_EQ(encodeHex(buffer), "7f818081ff82010083010000");
}

}  // namespace
}  // namespace tests
