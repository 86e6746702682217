#pragma once

#include <memory>
#include <optional>

#include <ZenopLib/Modules/AccountModule/ZNLZenopId.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

class ZNLBackendService;

struct ZNLGetZenopIdHTTPRequest final : JSONRequest {
    ZNLGetZenopIdHTTPRequest();
};

struct ZNLImportZenopIdHTTPRequest final : JSONRequest {
    ZNLImportZenopIdHTTPRequest();
};

struct ZNLCreateOrUpdateZenopIdHTTPRequest : JSONBodyRequest<ZNLCreateOrUpdateZenopIdRequest> {
    explicit ZNLCreateOrUpdateZenopIdHTTPRequest(Body body);
};

/// Sends no header field of its own.
struct ZNLDeleteZenopIdHTTPRequest final : BasicRequest {
    ZNLDeleteZenopIdHTTPRequest();
};

/// Reads, stores, imports and deletes the user's ID object. Any thread; it answers on the main queue.
class ZNLZenopIdService {
public:
    virtual ~ZNLZenopIdService() = default;

    /// Nothing when the backend holds none, which it tells with 404.
    virtual void zenopId(Completion<std::optional<ZNLZenopId>> completion) = 0;
    virtual void createOrUpdate(ZNLZenopId zenopId, Completion<> completion) = 0;
    virtual void importZenopId(Completion<ZNLZenopId> completion) = 0;
    virtual void deleteZenopId(Completion<> completion) = 0;
};

/// Keeps nothing between calls, and a call does not keep it alive.
class ZNLZenopIdDefaultService : public ZNLZenopIdService {
public:
    explicit ZNLZenopIdDefaultService(std::shared_ptr<ZNLBackendService> service) : service_(std::move(service)) {}

    const std::shared_ptr<ZNLBackendService>& service() const { return service_; }

    void zenopId(Completion<std::optional<ZNLZenopId>> completion) override;
    void createOrUpdate(ZNLZenopId zenopId, Completion<> completion) override;
    void importZenopId(Completion<ZNLZenopId> completion) override;
    void deleteZenopId(Completion<> completion) override;

private:
    const std::shared_ptr<ZNLBackendService> service_;
};

}  // namespace zenop
