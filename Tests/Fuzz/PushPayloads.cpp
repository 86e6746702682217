// The payload of a push, as the host receives it: JSON text, or the dictionary that the phone's push service made of
// it.

#include <Tests/Fuzz/Fuzzing.h>
#include <ZenopLib/Models/Notification/ZNLIosNotification.h>

using namespace zenop;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json = fuzzing::textOf(data, size);
    fuzzing::decodeAndRoundTrip<ZNLIosNotification>(json);

    const auto dictionary = parseJson(json);
    if (!dictionary) return 0;
    const auto fromText = decode<ZNLIosNotification>(json);
    const auto fromDictionary = decodeValue<ZNLIosNotification>(*dictionary);
    fuzzing::expect(fromText.has_value() == fromDictionary.has_value(), "text and dictionary to decode alike");
    if (!fromText) return 0;
    fuzzing::expect(encode(*fromText) == encode(*fromDictionary), "text and dictionary to give the same push");
    (void)fromText->isOrderNotification();
    return 0;
}
