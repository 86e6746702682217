#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolutionOperation.h>

#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop {

ZNLCodeResolutionOperation::ZNLCodeResolutionOperation(std::string code, ZNLCodeResolutionOptions options,
                                                       std::shared_ptr<ZNLCodeResolverDataSource> dataSource,
                                                       ZNLCodeResolutionCompletion completion)
    : code_(std::move(code)),
      options_(std::move(options)),
      dataSource_(std::move(dataSource)),
      completion_(std::move(completion)) {}

void ZNLCodeResolutionOperation::start() {
    ZNLAsyncOperation::start();
    if (isCancelled()) {
        finish();
        return;
    }
    // The answer holds the operation, which stays executing until then.
    auto self = std::static_pointer_cast<ZNLCodeResolutionOperation>(shared_from_this());
    dataSource_->resolveCode(code_, options_,
                             [self](std::optional<ZNLCodeResolutionInfo> info, std::optional<Error> error) {
                                 self->handleAnswer(std::move(info), std::move(error));
                             });
}

void ZNLCodeResolutionOperation::handleAnswer(std::optional<ZNLCodeResolutionInfo> info, std::optional<Error> error) {
    auto completion = std::exchange(completion_, nullptr);
    if (isCancelled() || !completion) {
        finish();
        return;
    }
    if (info) {
        ZNL_APP_LOG(verbose, "Did receive code resolution info for identifier: {}", textOf(info->identifier));
        finish();
        completion(std::move(info), std::nullopt);
        return;
    }
    ZNL_APP_LOG(warning, "ZNLCodeResolutionOperation failed: {}",
                error ? fmt::format("Optional({})", error->description()) : std::string("nil"));
    finish();
    completion(std::nullopt, std::move(error));
}

}  // namespace zenop
