#pragma once

#include <memory>

#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolution.h>

namespace zenop {

class ZNLBackendService;

/// Resolves codes with POST "qrCodes". Any thread; it answers on the main queue.
class ZNLCodeResolverWebService final : public ZNLCodeResolverDataSource {
public:
    explicit ZNLCodeResolverWebService(std::shared_ptr<ZNLBackendService> backendService);

    /// With pre-confirmed payment options, signs a confirmation up to their limit first; if that fails, nothing is
    /// sent.
    void resolveCode(std::string code, const ZNLCodeResolutionOptions& options,
                     ZNLCodeResolutionCompletion completion) override;

    static void requestCodeResolutionDidSucceedWithResponse(const ZNLQrCodeProcessingResponse& response,
                                                            const ZNLCodeResolutionCompletion& completion);
    static void requestCodeResolutionDidFailWithError(const Error& error,
                                                      const ZNLCodeResolutionCompletion& completion);
    static void requestCodeResolutionDidRequireAuthorizationWithError(const Error& error,
                                                                      const ZNLCodeResolutionCompletion& completion);

    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }

private:
    const std::shared_ptr<ZNLBackendService> backendService_;
};

}  // namespace zenop
