#pragma once

#include <memory>
#include <optional>
#include <string>

#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Commons/Operation/BlockingOperationQueue.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolution.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationService.h>

namespace zenop {

/// Checks a code, keeps resolutions from running beside a payment or a registration, and queues them. Any thread.
///
/// Refusals are answered at once, on the caller's thread; a resolution's outcome on the main queue, after its
/// operation has left the queue.
class ZNLCodeResolverDefaultService final : public ZNLCodeResolverDataSource, public ZNLRemoteConfigurationObserver {
public:
    /// Throws "CodeResolverModule.exception.invalidState" without a data source.
    ZNLCodeResolverDefaultService(std::shared_ptr<ZNLCodeResolverDataSource> dataSource,
                                  std::shared_ptr<BlockingOperationQueue> operationQueue,
                                  std::shared_ptr<ZNLRemoteConfigurationService> remoteConfiguration);

    /// Refuses an empty code with 501, a busy queue with its in-progress error and an ignored code with 510.
    void resolveCode(std::string code, const ZNLCodeResolutionOptions& options,
                     ZNLCodeResolutionCompletion completion) override;

    /// The reference of the first ignored-code pattern that is found in `code`.
    std::optional<std::string> isCodeIgnored(std::string_view code) const;

    void verifyModuleState() const;
    void remoteConfigurationDidChange(ZNLRemoteConfigurationService& service) override;

    const std::shared_ptr<ZNLCodeResolverDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<BlockingOperationQueue>& queue() const { return queue_; }
    const std::shared_ptr<ZNLRemoteConfigurationService>& remoteConfiguration() const { return remoteConfiguration_; }
    std::optional<ZNLQrScannerModule> qrScannerConfiguration() const { return qrScannerConfiguration_.get(); }

private:
    const std::shared_ptr<ZNLCodeResolverDataSource> dataSource_;
    const std::shared_ptr<BlockingOperationQueue> queue_;
    const std::shared_ptr<ZNLRemoteConfigurationService> remoteConfiguration_;
    Locked<std::optional<ZNLQrScannerModule>> qrScannerConfiguration_;
};

}  // namespace zenop
