#pragma once

#include <memory>

#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLGetConfigurations.h>

namespace zenop {

class ZNLBackendService;

enum class ZNLApplicationUpdateType { noUpdate = 0, updateOptional = 1, updateRequired = 2 };

/// Tells the host whether the installed app may or must be updated. Any thread; it answers on the main queue.
class ZNLApplicationUpdateService {
public:
    virtual ~ZNLApplicationUpdateService() = default;

    /// Only the transport's errors are failures. An answer that cannot be read counts as `noUpdate`.
    virtual void applicationUpdatesWithParameters(const ZNLGetConfigurationsHTTPRequest& parameters,
                                                  Completion<ZNLApplicationUpdateType> onCompletion) = 0;
};

class ZNLApplicationUpdateDefaultService final : public ZNLApplicationUpdateService {
public:
    /// The backend is the one that works without a login.
    explicit ZNLApplicationUpdateDefaultService(std::shared_ptr<ZNLBackendService> backendService);

    void applicationUpdatesWithParameters(const ZNLGetConfigurationsHTTPRequest& parameters,
                                          Completion<ZNLApplicationUpdateType> onCompletion) override;

private:
    const std::shared_ptr<ZNLBackendService> backendService_;
};

}  // namespace zenop
