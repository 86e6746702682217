/*
 * Writes each request to a numbered directory of its own and puts the response beside it later. A
 * map shared by all recorders links the two: recording a request adds its directory, and recording
 * the response takes it out again. The request therefore has to be recorded first, and the same
 * value passed with the response. Failures to write come back as results.
 */
#include <Fauxnet/Recorder/NetworkRecorder.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <map>

#include <Fauxnet/Commons/Internal/Diagnostics.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Json/Credentials.h>
#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Utilities/Locked.h>

namespace fauxnet {
namespace {

// Compared without regard to case, so "authorization" is masked too. A header that carries a
// secret under another name has to be added here.
constexpr std::array credentialHeaders = {"Authorization", "Cookie", "Set-Cookie", "REG-TOKEN"};
constexpr std::string_view maskedValue = "***";

using OpenRequests = std::map<RecordedRequest, Path>;

/// The directories of the requests that await their response. Its lock also spans the work on the disk, so that two
/// requests never pick the same number.
Locked<OpenRequests>& openRequests() {
    // One map for the whole process, so a response can go through another recorder than its
    // request did.
    static Locked<OpenRequests> requests;
    return requests;
}

bool isCredential(std::string_view header) {
    return std::ranges::any_of(credentialHeaders, [&](auto name) { return equalsIgnoringAsciiCase(header, name); });
}

/// `text` as a name that stays inside the directory it is appended to.
std::string directoryName(std::string text) {
    // These two names contain no slash but would still lead out of or back to the base, so ".."
    // becomes "__". Elsewhere replacing slashes is enough: "/a/b" becomes "_a_b", and without a
    // leading slash it cannot replace the path it is appended to.
    if (text == "." || text == "..") return std::string(text.size(), '_');
    std::ranges::replace_if(text, [](char character) { return character == '/' || character == '\0'; }, '_');
    return text;
}

// Looks at the disk instead of keeping a counter, so numbering goes on after a restart: with GET_1
// and GET_2 present, the next is GET_3. The caller must hold the lock until the directory exists.
Path firstFreeDirectory(const Path& base, std::string_view method) {
    for (std::uint64_t number = 1;; ++number) {
        Path candidate = base / directoryName(fmt::format("{}_{}", method, number));
        // Whatever keeps us from looking is reported when the directory is created.
        std::error_code ignored;
        if (!std::filesystem::exists(candidate, ignored)) return candidate;
    }
}

/// A JSON body with credentials is written again with their values masked, any other body as it is.
std::string bodyText(ByteView body) {
    const auto json = parseJson(asText(body));
    if (!json || !holdsCredentialFields(*json)) return std::string(asText(body));
    return writeJson(maskingCredentialFields(*json, maskedValue));
}

Result<> writeMessage(const Path& file, std::string_view title, const std::optional<HeaderMap>& headers,
                      std::optional<ByteView> body) {
    std::string text = fmt::format("RECONSTRUCTED {}\r\n", title);
    // Absent headers leave out the blank line as well, so the body then follows the title
    // directly. A present but empty map still writes it.
    if (headers) {
        for (const auto& [name, value] : *headers) {
            text += fmt::format("{}: {}\r\n", name, isCredential(name) ? maskedValue : value);
        }
        text += "\r\n";
    }
    if (body) text += bodyText(*body);
    return writeFileAtomically(file, asBytes(text));
}

}  // namespace

const Path& NetworkRecorder::logPath() {
    // Runs once even when several threads come first together. Nothing writes the path afterwards,
    // so the returned reference can be read without a lock.
    std::call_once(logPathFound_, [this] {
        logPath_ = Directories::path(Directory::documents) / "networkRecorder";
        FAUXNET_LOG(info, "{}", logPath_.string());
    });
    return logPath_;
}

Result<> NetworkRecorder::record(const RecordedRequest& request) {
    if (!request.url || !request.method) return {};
    const std::string& url = request.url->toString();
    const Path base = logPath() / directoryName(request.url->path());

    return openRequests().with([&](OpenRequests& requests) {
        const Path directory = firstFreeDirectory(base, *request.method);
        std::cout << fmt::format("NetworkRecorder - creating directory file://{} for request {}\n",
                                 percentEncode(directory.string(), UrlPart::path), url)
                  << std::flush;
        // The key is the whole request, with headers and body. If an equal request is still
        // waiting, its directory is replaced by this one, and the next response goes here. The
        // entry is made before the disk is touched, so it stays even when writing fails.
        requests.insert_or_assign(request, directory);

        if (auto created = createDirectory(directory); !created) return created;
        return writeMessage(directory / "request.txt", fmt::format("{} {}", *request.method, url), request.headers,
                            request.body);
    });
}

Result<> NetworkRecorder::record(const RecordedResponse& response, std::optional<ByteView> data,
                                 const RecordedRequest& request) {
    return openRequests().with([&](OpenRequests& requests) -> Result<> {
        // Taking the entry out comes before the check of the status, so a response without a
        // status also closes its request. The extracted node keeps the path alive for the write
        // below.
        const auto entry = requests.extract(request);
        if (!entry || !response.statusCode) return {};

        const std::string status = std::to_string(*response.statusCode);
        return writeMessage(entry.mapped() / fmt::format("response_{}.txt", status), status, response.headers, data);
    });
}

}  // namespace fauxnet
