/*
 * Stands in front of another data source and refuses codes that should not reach it.
 * `resolveCode()` tests for an empty code, a busy queue and an ignored code, in that order, and
 * wraps what passes in a `ZNLCodeResolutionOperation` that calls the data source. The ignore
 * patterns come from the remote configuration, read at construction and replaced by
 * `remoteConfigurationDidChange()`.
 */
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverDefaultService.h>

#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolutionOperation.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverModuleError.h>

namespace zenop {

ZNLCodeResolverDefaultService::ZNLCodeResolverDefaultService(
    std::shared_ptr<ZNLCodeResolverDataSource> dataSource, std::shared_ptr<BlockingOperationQueue> operationQueue,
    std::shared_ptr<ZNLRemoteConfigurationService> remoteConfiguration)
    : dataSource_(std::move(dataSource)),
      queue_(std::move(operationQueue)),
      remoteConfiguration_(std::move(remoteConfiguration)) {
    // Without a remote configuration the stored value stays empty, and then `isCodeIgnored()`
    // finds nothing to ignore.
    if (remoteConfiguration_) qrScannerConfiguration_.set(remoteConfiguration_->qrScannerConfiguration());
    verifyModuleState();
}

void ZNLCodeResolverDefaultService::verifyModuleState() const {
    if (dataSource_) return;
    throw ZNLCodeResolverModuleException(ZNLCodeResolverModuleExceptionInvalidStateName,
                                         ZNLCodeResolverModuleExceptionInvalidStateReason, "CodeResolverDataSource");
}

void ZNLCodeResolverDefaultService::remoteConfigurationDidChange(ZNLRemoteConfigurationService& service) {
    qrScannerConfiguration_.set(service.qrScannerConfiguration());
}

std::optional<std::string> ZNLCodeResolverDefaultService::isCodeIgnored(std::string_view code) const {
    // The local holds one configuration for both the test and the lookup, though another thread
    // may set a new one in between.
    const auto configuration = qrScannerConfiguration_.get();
    return configuration ? configuration->referenceForIgnoredCode(code) : std::nullopt;
}

void ZNLCodeResolverDefaultService::resolveCode(std::string code, const ZNLCodeResolutionOptions& options,
                                                ZNLCodeResolutionCompletion completion) {
    verifyModuleState();
    if (code.empty()) {
        completion(
            std::nullopt,
            Error(ZNLErrorDomain, static_cast<int>(ZNLCodeResolverErrorCode::emptyCode),
                  {{std::string(Error::localizedFailureReasonKey), "The code to be resolved cannot be empty."}}));
        return;
    }
    // One lock covers the test and `addOperation()`; otherwise two threads could both find the
    // queue free and both add an operation.
    const std::lock_guard lock(*queue_);
    if (!queue_->canStartBlockingOperation()) {
        completion(std::nullopt, queue_->blockingOperationInProgressError());
        return;
    }
    // Comes after the busy test, so an ignored code sent during a running operation gets the
    // in-progress error and not 510.
    if (const auto reference = isCodeIgnored(code)) {
        completion(std::nullopt, Error(ZNLErrorDomain, static_cast<int>(ZNLCodeResolverErrorCode::ignoredCode),
                                       {{std::string(Error::localizedFailureReasonKey), "This code is ignored."},
                                        {std::string(ZNLErrorKey), *reference}}));
        return;
    }
    queue_->addOperation(
        std::make_shared<ZNLCodeResolutionOperation>(std::move(code), options, dataSource_, std::move(completion)));
}

}  // namespace zenop
