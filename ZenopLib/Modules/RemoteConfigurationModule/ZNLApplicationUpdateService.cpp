/*
 * Asks the backend for the configuration and reduces the answer to one of three update types. The
 * request goes out as a raw one and the bytes are decoded here, which keeps a decoding failure
 * apart from a transport error.
 */
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLApplicationUpdateService.h>

#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

ZNLApplicationUpdateType updateTypeIn(std::optional<ByteView> answer) {
    // Missing or unreadable bytes are replaced by a default response, whose update type must stay
    // one that reaches the default case below.
    switch (fromData<ZNLConfigsResponse>(answer).value_or(ZNLConfigsResponse{}).clientUpdateType) {
        case ZNLClientUpdateType::updateOptional: return ZNLApplicationUpdateType::updateOptional;
        case ZNLClientUpdateType::updateRequired: return ZNLApplicationUpdateType::updateRequired;
        default: return ZNLApplicationUpdateType::noUpdate;
    }
}

}  // namespace

ZNLApplicationUpdateDefaultService::ZNLApplicationUpdateDefaultService(
    std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {}

void ZNLApplicationUpdateDefaultService::applicationUpdatesWithParameters(
    const ZNLGetConfigurationsHTTPRequest& parameters, Completion<ZNLApplicationUpdateType> onCompletion) {
    auto answered = [onCompletion = std::move(onCompletion)](const auto& response, const std::optional<Error>& error) {
        // The error is tested first, so a response that comes with one is ignored.
        if (error) return onCompletion(Failure(*error));
        onCompletion(updateTypeIn(response ? response->getRawData() : std::nullopt));
    };
    backendService_->executeRequest(HTTPRequestTransformer::znlRawBackendRequest(parameters), std::move(answered));
}

}  // namespace zenop
