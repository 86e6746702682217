#pragma once

// From a code or an app link to the service that acts on it.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolution.h>

namespace zenop {

class ZNLAppUrlService;
class ZNLCodeResolverDefaultService;
class ZNLPaymentServiceInternal;
class ZNLUserOnFileService;

enum class ZNLResolvedOperationType {
    none = 0,
    payment = 1,
    paymentWithUofRegistration = 2,
    uofRegistration = 3,
    campaign = 4,
    openUrl = 5,
    automaticBeaconPairing = 6,
};

/// What the caller must show itself: the offer for 3, the campaign for 4, the URL for 5.
using ZNLResolvedPayload = std::variant<std::monostate, ZNLUofRegistrationResponse, ZNLCampaigningResponse, ZNLUrlData>;

/// A failure comes beside the type that was attempted.
using ZNLOperationCompletion =
    std::function<void(ZNLResolvedOperationType type, ZNLResolvedPayload payload, std::optional<Error> error)>;

/// Starts what a resolved code stands for. Its thread is the caller's. A host may give the processor a dispatcher of
/// its own that overrides the dispatch.
class ZNLOperationDispatcher {
public:
    struct Dispatched {
        ZNLResolvedOperationType type = ZNLResolvedOperationType::none;
        std::optional<Error> error;
    };

    ZNLOperationDispatcher(std::shared_ptr<ZNLPaymentServiceInternal> paymentService,
                           std::shared_ptr<ZNLUserOnFileService> userOnFileService);
    virtual ~ZNLOperationDispatcher() = default;

    /// The starting origin is not used: it reached the backend with the code.
    virtual Dispatched dispatchOperationForCodeResolution(const ZNLCodeResolutionInfo& resolution,
                                                          ZNLStartingOrigin startingOrigin, bool isBnplEligible);

    static ZNLResolvedOperationType operationTypeForCodeResolution(const ZNLCodeResolutionInfo& resolution);

    const std::shared_ptr<ZNLPaymentServiceInternal>& paymentService() const { return paymentService_; }
    const std::shared_ptr<ZNLUserOnFileService>& userOnFileService() const { return userOnFileService_; }

private:
    const std::shared_ptr<ZNLPaymentServiceInternal> paymentService_;
    const std::shared_ptr<ZNLUserOnFileService> userOnFileService_;
};

/// What the host calls with a scanned or typed code or an app link. Any thread; the completion runs on the main queue
/// after a backend answer, and on the caller's thread for a refusal.
class ZNLOperationProcessing {
public:
    virtual ~ZNLOperationProcessing() = default;

    /// The code is the one in the link's app-link request.
    virtual void consumeUrl(const Url& url, const ZNLCodeResolutionOptions& options,
                            ZNLOperationCompletion completion) = 0;
    virtual void resolveCode(std::string code, const ZNLCodeResolutionOptions& options,
                             ZNLOperationCompletion completion) = 0;
    virtual std::optional<std::string> isCodeIgnored(std::string_view code) const = 0;
};

class ZNLOperationProcessor final : public ZNLOperationProcessing,
                                    public std::enable_shared_from_this<ZNLOperationProcessor> {
public:
    ZNLOperationProcessor(std::shared_ptr<ZNLAppUrlService> urlService,
                          std::shared_ptr<ZNLCodeResolverDefaultService> codeResolverService,
                          std::shared_ptr<ZNLOperationDispatcher> dispatcher);

    void consumeUrl(const Url& url, const ZNLCodeResolutionOptions& options,
                    ZNLOperationCompletion completion) override;
    /// If the processor is gone when the answer comes, nothing is started and the caller gets 108.
    void resolveCode(std::string code, const ZNLCodeResolutionOptions& options,
                     ZNLOperationCompletion completion) override;
    std::optional<std::string> isCodeIgnored(std::string_view code) const override;

    void processCodeResolution(const ZNLCodeResolutionInfo& resolution, ZNLStartingOrigin startingOrigin,
                               bool isBnplEligible, const ZNLOperationCompletion& handler);

    const std::shared_ptr<ZNLAppUrlService>& urlService() const { return urlService_; }
    const std::shared_ptr<ZNLCodeResolverDefaultService>& codeResolverService() const { return codeResolverService_; }
    const std::shared_ptr<ZNLOperationDispatcher>& dispatcher() const { return dispatcher_; }

private:
    const std::shared_ptr<ZNLAppUrlService> urlService_;
    const std::shared_ptr<ZNLCodeResolverDefaultService> codeResolverService_;
    const std::shared_ptr<ZNLOperationDispatcher> dispatcher_;
};

}  // namespace zenop
