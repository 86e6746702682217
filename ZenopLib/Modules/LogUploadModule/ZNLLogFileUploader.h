#pragma once

// Sends the in-memory log, with a few facts about the app and the device, to the backend as one file.

#include <memory>
#include <optional>
#include <string>

#include <ZenopLib/Commons/Logging/ZNLLogging.h>
#include <ZenopLib/Modules/LogUploadModule/ZNLFileService.h>

namespace zenop {

/// The app's identity, as the host knows it.
struct ApplicationInformations {
    std::string applicationIdentifier;
    std::string appVersion;
    std::string model;
    std::string bundleIdentifier;
};
using ZNLApplicationInformations = ApplicationInformations;

/// What an upload gives when its document cannot be written. The writer writes every document (text that is not valid
/// UTF-8 becomes U+FFFD), so no upload reports it yet.
struct RemoteLoggingError {
    static constexpr ErrorClass errorClass{"RemoteLoggingError", &Error::plainClass};
    static constexpr std::string_view domain = "ZenopLib.RemoteLoggingError";

    /// Code 0.
    static Error serializationFailure();
};

class ZNLLogFileUploader {
public:
    ZNLLogFileUploader(ApplicationInformations applicationInformations, std::shared_ptr<ZNLLogging> logger,
                       std::shared_ptr<ZNLFileService> fileService);

    /// The stored document's identifier. Without log entries nothing is sent, and the completion runs before the call
    /// returns; otherwise it runs on the main queue. A message that is not valid UTF-8 is sent with U+FFFD in place of
    /// what cannot be read.
    void sendApplicationLogs(Completion<std::optional<Uuid>> completionHandler) const;

    const ApplicationInformations& applicationInformations() const { return applicationInformations_; }
    const std::shared_ptr<ZNLLogging>& logger() const { return logger_; }
    const std::shared_ptr<ZNLFileService>& fileService() const { return fileService_; }

private:
    const ApplicationInformations applicationInformations_;
    const std::shared_ptr<ZNLLogging> logger_;
    const std::shared_ptr<ZNLFileService> fileService_;
};

}  // namespace zenop
