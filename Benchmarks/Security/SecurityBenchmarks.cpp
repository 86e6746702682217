/*
 * Weighs PIN-protected signing through the service against the bare OpenSSL work: one signature by
 * a signer already obtained, and obtaining a signer from a new service. Both benchmarks create the
 * keys before anything is timed, then hand `compare` a side that uses the service and a yardstick
 * that calls OpenSSL directly.
 */
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <Benchmarks/Support/Ratio.h>
#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Utilities/Handle.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderDefaultService.h>

namespace benchmarks {
namespace {

using namespace zenop;
using Service = ZNLSignatureProviderDefaultService;

const Secret pin("135790");

// The service here is a temporary, so the keys it creates under `pin` must outlast it for the
// benchmarks' own services to use them.
void createKeys() {
    Application::setBundle({.identifier = "example.wallet", .info = {{"CFBundleVersion", "6.0"}}});
    Service().initializeKeysWithPin(pin).value();
}

/// One signature by a signer, against OpenSSL with a loaded key.
const Ratio sign("sign", 1.2, [] {
    createKeys();
    const auto signer = Service().getDeviceSignerWithPin(pin).value();
    const Handle<EVP_PKEY, EVP_PKEY_free> key(EVP_RSA_gen(2048));
    const Bytes confirmation(200, 'x');

    const auto bare = [&] {
        const Handle<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
        // An RSA signature is as long as the modulus: 2048 / 8 = 256 bytes.
        std::uint8_t signature[256];
        std::size_t size = sizeof signature;
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get());
        DoNotOptimize(EVP_DigestSign(context.get(), signature, &size, confirmation.data(), confirmation.size()));
    };
    return compare({[&] { DoNotOptimize(signer->signData(confirmation).value().value()); }}, {bare});
});

/// The first signer from a PIN, against the key derivation alone.
const Ratio unlock("unlock", 1.15, [] {
    createKeys();
    std::optional<Service> service;
    const ZNLSecurityCoreDefaultConfiguration configuration;
    const Bytes salt(configuration.saltSize() / 8);
    Bytes derived(configuration.keySize());

    const auto bare = [&] {
        DoNotOptimize(PKCS5_PBKDF2_HMAC(pin.revealText().data(), pin.size(), salt.data(), salt.size(),
                                        configuration.rounds(), EVP_sha256(), derived.size(), derived.data()));
    };
    // Emplacing replaces the service before each run, untimed, so that the timed call is the first
    // on its instance.
    return compare({[&] { DoNotOptimize(service->getDeviceSignerWithPin(pin).value()); }, [&] { service.emplace(); }},
                   {bare}, 11);
});

}  // namespace
}  // namespace benchmarks
