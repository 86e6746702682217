/*
 * Builds one JSON document from the app's facts, the system release and the logger's in-memory
 * entries, and passes it as bytes to the file service. ApplicationLogs holds the values and its
 * describe function fixes the keys under which the encoder writes them. An empty log ends the call
 * early; otherwise the completion moves on to the file service, which answers for success and
 * failure alike.
 */
#include <ZenopLib/Modules/LogUploadModule/ZNLLogFileUploader.h>

#include <sys/utsname.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Queues/Clock.h>
#include <ZenopLib/Commons/Time/DateFormatting.h>

namespace zenop {
namespace {

/// The uploaded document.
struct ApplicationLogs {
    // Filled from the host's applicationIdentifier; the host's bundleIdentifier goes into
    // packageName instead.
    std::string bundleIdentifier;
    std::string appVersion;
    std::string model;
    std::string oem;
    std::string osVersion;
    std::string packageName;
    std::string timeCreated;
    std::vector<Dictionary> logMessages;
};

void describe(Fields& fields, ApplicationLogs& logs) {
    fields.type("ApplicationLogs");
    fields.required("bundleIdentifier", logs.bundleIdentifier);
    fields.required("appVersion", logs.appVersion);
    fields.required("model", logs.model);
    fields.required("oem", logs.oem);
    fields.required("osVersion", logs.osVersion);
    fields.required("packageName", logs.packageName);
    fields.required("timeCreated", logs.timeCreated);
    fields.required("logMessages", logs.logMessages);
}

// The release field of uname is the kernel's release string. A failing uname does not stop the
// upload: the fallback text goes out as osVersion, which is a required key.
std::string systemVersion() {
    utsname system{};
    if (uname(&system) != 0) return "";
    return system.release;
}

}  // namespace

ZNLLogFileUploader::ZNLLogFileUploader(ApplicationInformations applicationInformations,
                                       std::shared_ptr<ZNLLogging> logger, std::shared_ptr<ZNLFileService> fileService)
    : applicationInformations_(std::move(applicationInformations)),
      logger_(std::move(logger)),
      fileService_(std::move(fileService)) {}

Error RemoteLoggingError::serializationFailure() {
    return Error(errorClass, domain, 0);
}

void ZNLLogFileUploader::sendApplicationLogs(Completion<std::optional<Uuid>> completionHandler) const {
    // This is a success without an identifier, the same value that an answer without a uuid gives,
    // so the caller cannot tell the two apart from the result.
    if (logger_->inMemoryLogs().empty()) return completionHandler(std::nullopt);
    const ApplicationLogs logs{
        .bundleIdentifier = applicationInformations_.applicationIdentifier,
        .appVersion = applicationInformations_.appVersion,
        .model = applicationInformations_.model,
        .oem = "iOS",
        .osVersion = systemVersion(),
        .packageName = applicationInformations_.bundleIdentifier,
        .timeCreated = sharedZNLDateAndTimeFormatter().format(Clock::now()),
        // Read again, so that the document holds what was logged up to now.
        .logMessages = logger_->inMemoryLogs(),
    };
    std::string document = encode(logs);
    // Added after encoding, so the line break is part of the uploaded bytes but not of the JSON
    // value.
    document += '\n';
    fileService_->uploadLog(toBytes(document), std::move(completionHandler));
}

}  // namespace zenop
