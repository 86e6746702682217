/*
 * Turns the list of ignored codes into compiled patterns and looks scanned codes up in them.
 * Decoding and the constructor that takes entries both end in compileRules(), so the rules match
 * the list.
 */
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLQrScannerModule.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLIgnoredQRCode& entry) {
    fields.type("ZNLIgnoredQRCode");
    fields.ifPresent("androidRegEx", entry.androidRegEx);
    fields.ifPresent("iOSRegEx", entry.iOSRegEx);
    fields.ifPresent("reference", entry.reference);
}

void describe(Fields& fields, ZNLQrScannerModule& section) {
    fields.type("ZNLQrScannerModule");
    fields.optional({"IgnoredQRCodes", "ignoredQRCodes"}, section.ignoredQRCodes_);
    // Rules are no JSON field, so they are built once the list has been read. When encoding they
    // exist already, and compileRules() would append them a second time.
    if (fields.isDecoding()) section.compileRules();
}

ZNLQrScannerModule::ZNLQrScannerModule(Entries ignoredQRCodes) : ignoredQRCodes_(std::move(ignoredQRCodes)) {
    compileRules();
}

void ZNLQrScannerModule::compileRules() {
    if (!ignoredQRCodes_) return;
    for (const ZNLIgnoredQRCode& entry : *ignoredQRCodes_) {
        // An empty pattern would be found in every code, and so stop all payments.
        if (!entry.iOSRegEx || entry.iOSRegEx->empty()) continue;
        // An entry that does not compile is skipped and the rest still count.
        if (auto pattern = Regex::compile(*entry.iOSRegEx)) rules_.push_back({std::move(*pattern), entry.reference});
    }
}

std::optional<std::string> ZNLQrScannerModule::referenceForIgnoredCode(std::string_view code) const {
    for (const Rule& rule : rules_) {
        if (rule.pattern.isFoundIn(code)) return rule.reference;
    }
    return std::nullopt;
}

}  // namespace zenop
