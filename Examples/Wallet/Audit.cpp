#include "Audit.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

#include <fmt/format.h>

#include <Beaconry/Scanning/BeaconryManager.h>
#include <Beaconry/Timeline/BLELoggerInterface.h>
#include <Platform/Core/Logging/LogHub.h>
#include <Platform/Core/Url/Url.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Commons/Logging/ZNLConsoleLogFormatter.h>
#include <ZenopLib/Commons/Logging/ZNLLogging.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace wallet {
namespace {

std::string withoutLineBreaks(std::string text) {
    std::erase_if(text, [](char character) { return character == '\n' || character == '\r'; });
    return text;
}

/// `text` as it reads once the escapes of URLs ("%2B") and of JSON ("\/") are undone, as a token in a query or a
/// body would be written.
std::string unescaped(const std::string& text) {
    std::string plain = platform::percentDecode(text);
    for (auto at = plain.find("\\/"); at != std::string::npos; at = plain.find("\\/", at + 1))
        plain.erase(at, 1);
    return plain;
}

bool isBase64(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) || character == '+' || character == '/' ||
           character == '=';
}

/// What the long Base64 runs of `text` decode to, such as the items of the keychain file.
std::string decodedRuns(const std::string& text) {
    std::string decoded;
    for (std::size_t at = 0; at < text.size();) {
        if (!isBase64(text[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && isBase64(text[at]))
            ++at;
        if (at - start < 16) continue;
        const std::string_view run(text.data() + start, (at - start) / 4 * 4);
        if (const auto bytes = platform::decodeBase64(run)) decoded.append(bytes->begin(), bytes->end()).append("\n");
    }
    return decoded;
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

/// Whether `form` is in `text`. A number such as a PIN counts only on its own, not inside a longer one such as a
/// time stamp.
bool holds(std::string_view text, std::string_view form) {
    const bool numeric = std::ranges::all_of(form, isDigit);
    for (auto at = text.find(form); at != std::string_view::npos; at = text.find(form, at + 1)) {
        const bool alone = (at == 0 || !isDigit(text[at - 1])) &&
                           (at + form.size() == text.size() || !isDigit(text[at + form.size()]));
        if (!numeric || alone) return true;
    }
    return false;
}

std::string upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char character) { return char(std::toupper(character)); });
    return text;
}

/// The forms in which `bytes` may have been written: as they are, in hexadecimal, and in Base64, standard or URL-safe,
/// wherever they begin in the encoded stream. A Base64 form is only the groups that lie wholly within `bytes`, and only
/// when it is long enough not to turn up by chance.
std::vector<std::string> formsOf(platform::ByteView bytes) {
    std::vector<std::string> forms{std::string(bytes.begin(), bytes.end()), platform::encodeHex(bytes),
                                   upper(platform::encodeHex(bytes))};
    for (std::size_t skipped = 0; skipped < 3 && skipped < bytes.size(); ++skipped) {
        const auto rest = bytes.subspan(skipped);
        std::string encoded = platform::encodeBase64(rest.first(rest.size() / 3 * 3));
        if (encoded.size() < 8) continue;
        std::string urlSafe = encoded;
        std::ranges::replace(urlSafe, '+', '-');
        std::ranges::replace(urlSafe, '/', '_');
        if (urlSafe != encoded) forms.push_back(std::move(urlSafe));
        forms.push_back(std::move(encoded));
    }
    return forms;
}

}  // namespace

/// Keeps every line of the library's log hub, as the console shows it, and of the beacon library's log.
struct LeakAudit::Capture final : platform::Logger, beaconry::BLELogger {
    explicit Capture(bool echo) : echo(echo) {}

    void logMessage(const platform::LogMessage& message) override { keep(formatter.formatLogMessage(message)); }
    void setLogLevel(std::int32_t) override {}
    void log(const std::string& message, std::int32_t level) override {
        keep(fmt::format("[Beaconry {}] {}", level, message));
    }

    void keep(const std::string& line) {
        const std::lock_guard lock(mutex);
        text += line;
        text += '\n';
        if (echo) std::clog << line << '\n';
    }

    const bool echo;
    const zenop::ZNLConsoleLogFormatter formatter;
    std::mutex mutex;
    std::string text;
    std::string noted;
};

LeakAudit::LeakAudit(bool echo) : capture_(std::make_shared<Capture>(echo)) {
    const auto logging = zenop::ZNLZenopLibraryFactory::sharedInstance().logging();
    logging->setLogLevel(zenop::ZNL_LOG_LEVEL_VERBOSE);
    logging->addNetworkLogger();
    logging->setLogSensitiveDataEnabled(true);
    platform::LogHub::setDynamicLevel(platform::LogLevel::all);
    platform::LogHub::addLogger(capture_);
    beaconry::BLELoggerInterface::setLoggerClass(capture_);
    // Tracing, the beacon library's most talkative level.
    beaconry::BeaconryManager::setDebugEnabled(true);
}

LeakAudit::~LeakAudit() {
    platform::LogHub::removeLogger(capture_);
}

void LeakAudit::note(std::string_view text) {
    const std::lock_guard lock(capture_->mutex);
    capture_->noted.append(text);
    capture_->noted += '\n';
}

void LeakAudit::addSecret(std::string name, platform::ByteView secret) {
    needles_.push_back({std::move(name), formsOf(secret)});
}

void LeakAudit::addPrivateKey(std::string name, platform::ByteView modulus) {
    // RSAPrivateKey, alone or inside PKCS#8: the version 0, then the 2048-bit modulus with its leading zero.
    platform::Bytes start{0x02, 0x01, 0x00, 0x02, 0x82, 0x01, 0x01, 0x00};
    start.insert(start.end(), modulus.begin(), modulus.begin() + std::min<std::ptrdiff_t>(40, modulus.size()));
    Needle needle{std::move(name), formsOf(start)};
    needle.forms.push_back("PRIVATE KEY-----");
    needles_.push_back(std::move(needle));
}

std::vector<std::string> LeakAudit::findLeaks(const std::filesystem::path& folder) {
    platform::LogHub::flush();
    std::vector<std::pair<std::string, std::string>> places;
    {
        const std::lock_guard lock(capture_->mutex);
        places.emplace_back("the log", capture_->text);
        places.emplace_back("what was printed", capture_->noted);
    }
    std::string inMemory;
    for (const auto& entry : zenop::ZNLZenopLibraryFactory::sharedInstance().logging()->inMemoryLogs()) {
        inMemory += entry["message"].text().value_or("") + '\n';
    }
    places.emplace_back("the in-memory log", std::move(inMemory));
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::ifstream file(it->path(), std::ios::binary);
        places.emplace_back(std::filesystem::relative(it->path(), folder).string(),
                            std::string(std::istreambuf_iterator<char>(file), {}));
    }

    // What is stored in Base64, and what that holds in Base64 again, as a certificate in the keychain does.
    for (std::size_t index = 0, end = places.size(); index < end; ++index) {
        std::string where = places[index].first;
        std::string once = decodedRuns(unescaped(withoutLineBreaks(places[index].second)));
        std::string twice = decodedRuns(withoutLineBreaks(once));
        places.emplace_back(std::move(where), std::move(once) + twice);
    }

    std::vector<std::string> leaks;
    for (const auto& [where, text] : places) {
        const std::string flat = withoutLineBreaks(text);
        const std::string plain = unescaped(flat);
        for (const auto& needle : needles_) {
            const bool found = std::ranges::any_of(needle.forms, [&](const std::string& form) {
                return holds(text, form) || holds(flat, form) || holds(plain, form);
            });
            const std::string leak = fmt::format("{} in {}", needle.name, where);
            if (found && std::ranges::find(leaks, leak) == leaks.end()) leaks.push_back(leak);
        }
    }
    return leaks;
}

}  // namespace wallet
