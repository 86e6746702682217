/*
 * Sends one code to the data source and hands the answer to the completion. `start()` makes the
 * request, and `handleAnswer()` runs when the data source answers, on whatever thread that is, and
 * ends the operation. `answered_` and the cancelled state are read there to decide whether the
 * completion still gets the outcome.
 */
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
    // An operation cancelled while it waited sends no request, and its completion isn't called.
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

// The answer's lines name `start()`, whose request they end.
void ZNLCodeResolutionOperation::handleAnswer(std::optional<ZNLCodeResolutionInfo> info, std::optional<Error> error) {
    // `exchange` sets the flag and returns its old value in one step, so if two threads answer at
    // once, one reads false and goes on while the other stops here.
    if (answered_.exchange(true) || isCancelled() || !completion_) {
        finish();
        return;
    }
    if (info) {
        if (znlAppLogTakes(LogFlag::verbose)) {
            znlAppLogAs("start()", LogFlag::verbose,
                        fmt::format("Did receive code resolution info for identifier: {}", textOf(info->identifier)));
        }
        // The operation ends before the completion runs, so code called from there doesn't find it
        // still executing.
        finish();
        completion_(std::move(info), std::nullopt);
        return;
    }
    if (znlAppLogTakes(LogFlag::warning)) {
        znlAppLogAs("start()", LogFlag::warning,
                    fmt::format("ZNLCodeResolutionOperation failed: {}",
                                error ? fmt::format("Optional({})", error->description()) : std::string("nil")));
    }
    finish();
    completion_(std::nullopt, std::move(error));
}

}  // namespace zenop
