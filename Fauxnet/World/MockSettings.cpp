#include <Fauxnet/World/MockSettings.h>

#include <fmt/core.h>

namespace fauxnet {

std::string MockSettings::sampleDeviceCredentialToken() {
    // {"alg":"dir","enc":"A128GCM","typ":"JWT"}: direct encryption, which leaves the second part empty.
    constexpr auto header = "eyJhbGciOiJkaXIiLCJlbmMiOiJBMTI4R0NNIiwidHlwIjoiSldUIn0";
    return fmt::format("{}..{:A<16}.{:A<480}.{:A<22}", header, "mock-vector-", "mock-ciphertext-", "mock-tag-");
}

}  // namespace fauxnet
