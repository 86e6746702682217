#pragma once

#include <string_view>

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Text/Regex.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// A pattern of codes that the wallet must not resolve.
struct ZNLIgnoredQRCode {
    /// Only carried.
    std::optional<std::string> androidRegEx;
    /// The one that this library evaluates.
    std::optional<std::string> iOSRegEx;
    /// The message key to report for a matching code.
    std::optional<std::string> reference;
};
void describe(Fields& fields, ZNLIgnoredQRCode& entry);

/// The remote configuration's section on scanning. It compiles its patterns once, since every scanned frame is checked
/// against them. Immutable, so any thread may use it.
class ZNLQrScannerModule {
public:
    using Entries = std::optional<std::vector<ZNLIgnoredQRCode>>;

    explicit ZNLQrScannerModule(Entries ignoredQRCodes);

    /// Without a list.
    ZNLQrScannerModule() = default;

    const Entries& ignoredQRCodes() const { return ignoredQRCodes_; }

    /// The `reference` of the first entry whose pattern is found in `code`; nothing means that the code may be
    /// resolved. An empty or invalid pattern matches nothing.
    std::optional<std::string> referenceForIgnoredCode(std::string_view code) const;

private:
    friend void describe(Fields& fields, ZNLQrScannerModule& section);

    struct Rule {
        Regex pattern;
        std::optional<std::string> reference;
    };

    void compileRules();

    Entries ignoredQRCodes_;
    std::vector<Rule> rules_;
};
void describe(Fields& fields, ZNLQrScannerModule& section);

}  // namespace zenop
