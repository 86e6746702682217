// A scanned code against a pattern of codes to ignore, which the remote configuration gives. An input is the pattern,
// a line break and the code.

#include <Tests/Fuzz/Fuzzing.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLQrScannerModule.h>

using namespace zenop;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::textOf(data, size);
    const std::size_t lineBreak = std::min(input.find('\n'), input.size());
    const std::string_view code = input.substr(std::min(lineBreak + 1, input.size()));

    const ZNLQrScannerModule section(std::vector<ZNLIgnoredQRCode>{
        {.iOSRegEx = std::string(input.substr(0, lineBreak)), .reference = "ignored"},
    });
    const auto reference = section.referenceForIgnoredCode(code);
    fuzzing::expect(!reference || *reference == "ignored", "the reference of the matching entry");
    return 0;
}
