#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <ZenopLib/Commons/Operation/ZNLAsyncOperation.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolution.h>

namespace zenop {

/// One resolution on the blocking queue, which it holds until the data source has answered. Any thread; the
/// completion runs where the data source answers, after the operation has finished, and at most once.
///
/// Cancelling it only keeps the completion from being called: the request that is under way still holds the queue.
class ZNLCodeResolutionOperation : public ZNLAsyncOperation {
public:
    ZNLCodeResolutionOperation(std::string code, ZNLCodeResolutionOptions options,
                               std::shared_ptr<ZNLCodeResolverDataSource> dataSource,
                               ZNLCodeResolutionCompletion completion);

    void start() override;

    const std::string& code() const { return code_; }
    const ZNLCodeResolutionOptions& options() const { return options_; }
    const std::shared_ptr<ZNLCodeResolverDataSource>& dataSource() const { return dataSource_; }
    const ZNLCodeResolutionCompletion& completion() const { return completion_; }

private:
    void handleAnswer(std::optional<ZNLCodeResolutionInfo> info, std::optional<Error> error);

    const std::string code_;
    const ZNLCodeResolutionOptions options_;
    const std::shared_ptr<ZNLCodeResolverDataSource> dataSource_;
    const ZNLCodeResolutionCompletion completion_;
    std::atomic<bool> answered_ = false;
};

}  // namespace zenop
