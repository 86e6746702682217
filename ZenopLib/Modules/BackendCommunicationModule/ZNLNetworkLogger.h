#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLRequestLogData.h>

namespace zenop {

/// Writes a log line when a request starts and one when it ends. Any thread. It must be owned by a `shared_ptr`.
class ZNLNetworkLogger final : public std::enable_shared_from_this<ZNLNetworkLogger> {
public:
    /// Whether lines show the query, the header fields and the body. Credentials stay masked.
    bool shouldLogSensitiveData() const { return shouldLogSensitiveData_; }
    void setShouldLogSensitiveData(bool should) { shouldLogSensitiveData_ = should; }

    void startLogging();
    void stopLogging();

    void requestDidStart(const Notification& notification) const;
    void requestDidEnd(const Notification& notification) const;

    std::string formatRequestStartLog(const ZNLRequestStartLogData& data) const;
    std::string formatRequestEndLog(const ZNLRequestEndLogData& data) const;

    /// Describes the image of an answer.
    static std::string requestBodyForImageRequest(const ZNLRequestEndLogData& data);

    /// JSON is printed prettily and a long body is cut; nothing for no bytes and for bytes that are no text.
    static std::optional<std::string> stringDescribingPayloadData(std::optional<ByteView> data);

    /// The URL without its query.
    static std::optional<std::string> urlByTrimmingSensitiveData(const std::optional<Url>& url);

private:
    std::atomic<bool> shouldLogSensitiveData_ = false;
    Locked<std::vector<Subscription>> subscriptions_;
};

}  // namespace zenop
