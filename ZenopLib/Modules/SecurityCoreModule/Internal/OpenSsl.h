#pragma once

// What the security core's uses of OpenSSL have in common. Any thread.

#include <optional>
#include <string>
#include <string_view>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Security/Secret.h>
#include <Platform/Core/Utilities/Handle.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop::openssl {

using Bio = Handle<BIO, BIO_free>;
using Key = Handle<EVP_PKEY, EVP_PKEY_free>;

/// Empties the thread's error queue on the way in and out: the next user of the thread, a TLS connection perhaps, would
/// take what is left there for its own.
class ErrorScope {
public:
    ErrorScope() { ERR_clear_error(); }
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;
    ~ErrorScope() { ERR_clear_error(); }

    /// The general error of the security core, caused by what went wrong in this scope.
    Error error() const;
};

Bio reading(std::string_view text);

/// Without it, OpenSSL would ask on the terminal for the pass phrase of a text that claims to be encrypted.
int refusePassPhrase(char* buffer, int size, int writing, void* context);

/// The object that `read`, one of the `PEM_read_bio_` functions, finds in `text`; null when there is none.
template <class Owner>
Owner readPem(std::string_view text, auto read) {
    const ErrorScope errors;
    const Bio source = reading(text);
    return Owner(source ? read(source.get(), nullptr, refusePassPhrase, nullptr) : nullptr);
}

/// What `write`, one of the `PEM_write_bio_` functions, makes of an object that is no secret.
std::optional<std::string> writePem(const auto* object, auto write) {
    const ErrorScope errors;
    const Bio sink(BIO_new(BIO_s_mem()));
    if (!object || !sink || write(sink.get(), object) != 1) return std::nullopt;
    char* text = nullptr;
    const long size = BIO_get_mem_data(sink.get(), &text);
    return std::string(text, static_cast<std::size_t>(size));
}

/// Null unless the PEM text holds an RSA private key.
Key readPrivateKey(const Secret& pem);

/// From a SubjectPublicKeyInfo in PEM form.
Key readPublicKey(std::string_view pem);

/// The standard alphabet, padded, on one line.
Secret encodeSecretBase64(ByteView bytes);

/// Passes over characters outside the alphabet.
std::optional<Secret> decodeSecretBase64(std::string_view text);

/// The pieces one after the other, without a copy that would stay unwiped.
Secret joinSecret(std::span<const std::string_view> pieces);

}  // namespace zenop::openssl
