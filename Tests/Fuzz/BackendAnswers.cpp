// Backend answers as the transport receives them, read the way the request asked for and classified. An input is
//
//     STATUS TYPE [CLIENT-ERROR]
//     Name: value
//
//     body
//
// with TYPE one of json, rawData, image, xml, and CLIENT-ERROR the HTTP client's code, if it failed.

#include <charconv>

#include <Platform/Http/UrlError.h>
#include <Tests/Fuzz/Fuzzing.h>
#include <ZenopLib/Modules/BackendCommunicationModule/Internal/ResponseHandling.h>

namespace {

using namespace zenop;

// Cuts the first line off text and returns it without its newline. The last line may lack one:
// find then gives npos, which is clamped to the size. On empty text it returns an empty line,
// which ends the header loop.
std::string_view takeLine(std::string_view& text) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // Skips the newline too, but never more than there is, since remove_prefix past the end is
    // undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
    return line;
}

// Works like takeLine with a space as separator, so two spaces in a row yield an empty word.
std::string_view takeWord(std::string_view& line) {
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(std::min(end + 1, line.size()));
    return word;
}

// A word without a leading number, or one too large for int, leaves 0; "12x" gives 12.
int numberIn(std::string_view word) {
    int number = 0;
    std::from_chars(word.data(), word.data() + word.size(), number);
    return number;
}

ZNLBackendResponseType typeNamed(std::string_view word) {
    using enum ZNLBackendResponseType;
    if (word == "rawData") return rawData;
    if (word == "image") return image;
    if (word == "xml") return xml;
    // Unknown and missing words count as json, so every input selects a type.
    return json;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzzing::textOf(data, size);
    std::string_view statusLine = takeLine(input);
    const int status = numberIn(takeWord(statusLine));
    const ZNLBackendResponseType type = typeNamed(takeWord(statusLine));
    const int clientError = numberIn(takeWord(statusLine));

    HttpResponse response{.url = *Url::parse("https://backend.example/smartphone/service"), .statusCode = status};
    for (std::string_view line = takeLine(input); !line.empty(); line = takeLine(input)) {
        // A line without a colon becomes a header name with an empty value.
        const std::size_t colon = std::min(line.find(':'), line.size());
        const std::string_view value = line.substr(std::min(colon + 1, line.size()));
        // The bool serves as an offset: one leading space is dropped, further ones stay.
        response.headers.add(std::string(line.substr(0, colon)), std::string(value.substr(value.starts_with(' '))));
    }

    // Status 0 stands for a request that got no response, so the body is left out as well.
    RawAnswer answer{
        .response = status ? std::optional(response) : std::nullopt,
        .object = status ? RawResponseObject(toBytes(input)) : RawResponseObject(),
        .error = clientError ? std::optional(urlError(static_cast<UrlErrorCode>(clientError), response.url, "failed"))
                             : std::nullopt};
    const NormalisedAnswer normalised = processResponseContent(answer, type);
    (void)normalised.response.description();
    // A client error takes precedence over a parse error.
    const auto error = backendRequestErrorForStatusCodeForRequest(
        normalised.response, answer.object, answer.error ? answer.error : normalised.parseError,
        clientError == std::to_underlying(UrlErrorCode::cancelled));
    if (error) {
        (void)error->description();
        (void)error->localizedDescription();
    }
    return 0;
}
