#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Security/Secret.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

// The types of a collector's entries.
inline constexpr std::string_view ZNLCryptoErrorRSAGenerateKey = "ZNLCryptoErrorRSAGenerateKey";
inline constexpr std::string_view ZNLCryptoErrorRSACopyKey = "ZNLCryptoErrorRSACopyKey";
inline constexpr std::string_view ZNLCryptoErrorRSAKeyFormat = "ZNLCryptoErrorRSAKeyFormat";
inline constexpr std::string_view ZNLCryptoErrorRSAAddKey = "ZNLCryptoErrorRSAAddKey";
// For a key store that can fail to remove a key. The cryptor keeps its keys in memory, where removing cannot fail.
inline constexpr std::string_view ZNLCryptoErrorRSARemoveKey = "ZNLCryptoErrorRSARemoveKey";
inline constexpr std::string_view ZNLCryptoErrorEncrypt = "ZNLCryptoErrorEncrypt";
inline constexpr std::string_view ZNLCryptoErrorAESPlainTextSize = "ZNLCryptoErrorAESPlainTextSize";
inline constexpr std::string_view ZNLCryptoErrorDecrypt = "ZNLCryptoErrorDecrypt";
inline constexpr std::string_view ZNLCryptoErrorAESCreation = "ZNLCryptoErrorAESCreation";
inline constexpr std::string_view ZNLCryptoErrorAESUpdate = "ZNLCryptoErrorAESUpdate";
inline constexpr std::string_view ZNLCryptoErrorAESFinal = "ZNLCryptoErrorAESFinal";

/// Collects the failures of one operation of the cryptors, in their order.
class ZNLCryptoError {
public:
    static constexpr ErrorClass errorClass{"ZNLCryptoError"};

    static bool errorContainsErrors(const ZNLCryptoError* collector);
    static bool containsErrorType(const ZNLCryptoError* collector, std::string_view type, const ErrorClass& entryClass);

    const std::vector<Error>& errors() const { return errors_; }
    std::optional<Error> first() const;

    void addErrorWithType(std::string_view type, const ErrorClass& entryClass);
    void appendErrorsFromError(const ZNLCryptoError& other);

    std::string description() const;

private:
    std::vector<Error> errors_;
};

/// The class of every entry that the cryptors record.
struct ZNLCryptorError : ZNLCryptoError {
    static constexpr ErrorClass errorClass{"ZNLCryptorError", &ZNLCryptoError::errorClass};
};

/// Records a cryptor's failure, if there is a collector, and gives the nothing to return.
std::nullopt_t recordFailure(ZNLCryptoError* collector, std::string_view type);

/// Encrypts and decrypts texts. A failure gives nothing and an entry in `errors`, which may be null.
class ZNLCryptor {
public:
    virtual ~ZNLCryptor() = default;

    virtual std::optional<std::string> encrypt(const std::optional<Secret>& plainText, const Secret& key,
                                               std::optional<ByteView> initializationVector,
                                               ZNLCryptoError* errors) const = 0;
    virtual std::optional<Secret> decrypt(std::optional<std::string_view> cipherText, const Secret& key,
                                          std::optional<ByteView> initializationVector,
                                          ZNLCryptoError* errors) const = 0;
};

}  // namespace zenop
