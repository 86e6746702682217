// The URL with which a merchant's app opens the wallet, and the answer URL that the wallet makes from it.

#include <Tests/Fuzz/Fuzzing.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppUrlService.h>

using namespace zenop;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto url = Url::parse(fuzzing::textOf(data, size));
    if (!url) return 0;
    (void)ZNLAppLinkRequest::isPaymentInUrl(*url);
    (void)ZNLAppLinkRequest::isUofRegistrationInUrl(*url);

    const auto request = ZNLAppUrlDefaultService().actionForUrl(*url);
    if (!request) return 0;
    (void)request->originType();
    for (const bool success : {true, false}) {
        const auto callback = request->createCallbackWithSuccess(success);
        if (!callback) continue;
        fuzzing::expect(Url::parse(callback->toString()).has_value(), "the answer URL to be valid",
                        callback->toString());
        const auto items = callback->queryItems();
        fuzzing::expect(!items.empty(), "the answer URL to carry the response", callback->toString());
    }
    return 0;
}
