// A merchant's certificate signing request, which the device's CA key issues a certificate for. An input is the request
// in PEM form, or else its DER bytes, which the harness wraps in PEM so that the fuzzer works on the structure.

#include <Platform/Core/Values/Bytes.h>
#include <Tests/Fuzz/Fuzzing.h>
#include <Tests/Support/Security/SecuritySupport.h>

namespace {

std::string pemOf(platform::ByteView der) {
    const std::string base64 = platform::encodeBase64(der);
    std::string pem = "-----BEGIN CERTIFICATE REQUEST-----\n";
    for (std::size_t start = 0; start < base64.size(); start += 64) {
        pem.append(base64, start, 64).push_back('\n');
    }
    return pem + "-----END CERTIFICATE REQUEST-----\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tests::DeviceSigners device = tests::makeDeviceSigners();
    const std::string_view text = fuzzing::textOf(data, size);
    const std::string request =
        text.starts_with("-----BEGIN") ? std::string(text) : pemOf(fuzzing::bytesOf(data, size));

    const auto issued = device.caSigner->signCSR(request);
    if (!issued) return 0;
    fuzzing::expect(tests::isIssuedBy(issued->pemCertificate, device.caSigner->getCertificate()),
                    "the certificate to be issued by the CA", issued->pemCertificate);
    fuzzing::expect(issued->creationDate < issued->expirationDate, "a certificate that is valid for a while");
    return 0;
}
