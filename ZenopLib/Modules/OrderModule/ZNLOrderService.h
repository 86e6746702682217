#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <ZenopLib/Models/Orders/ZNLOrderDetailResponse.h>
#include <ZenopLib/Models/Orders/ZNLOrderOverview.h>
#include <ZenopLib/Modules/OrderModule/ZNLOrderRequests.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace zenop {

class ZNLBackendService;

inline constexpr std::string_view ZNLOrderModuleExceptionInvalidArgumentName = "OrderModule.exception.invalidArgument";
inline constexpr std::string_view ZNLOrderModuleExceptionInvalidArgumentReason =
    "Invalid data provided for argument %@.";

/// The user's orders at the backend: pages of overviews, one order's details, one order's document. Every operation
/// returns at once and completes on the main queue. It leaves the local history alone.
///
/// An answer that cannot be decoded is the order error 700 with the decoding error as its parent; the transport's
/// errors come as they are.
class ZNLOrderService {
public:
    virtual ~ZNLOrderService() = default;

    /// The first page of orders changed since the date. A limit is kept within 0 to 300; none is 300.
    virtual void getOrdersSinceDate(Date since, std::optional<int> limit, Completion<ZNLOrderList> completion) = 0;

    /// The page after the one that gave the token.
    virtual void getOrdersWithPageToken(std::string pageToken, std::optional<int> limit,
                                        Completion<ZNLOrderList> completion) = 0;

    virtual void getOrderWithUuid(Uuid orderUuid, Completion<ZNLOrderDetailResponse> completion) = 0;

    /// Only a GIF, PNG or JPEG; anything else is the library error 3.
    virtual void getOrderDocumentWithUuid(Uuid orderUuid, std::function<void(Bytes, ZNLDocContentType)> success,
                                          OnFailure failure) = 0;
};

class ZNLOrderDefaultService final : public ZNLOrderService {
public:
    /// Raises "OrderModule.exception.invalidArgument" without a transport.
    explicit ZNLOrderDefaultService(std::shared_ptr<ZNLBackendService> backendService);

    void getOrdersSinceDate(Date since, std::optional<int> limit, Completion<ZNLOrderList> completion) override;
    void getOrdersWithPageToken(std::string pageToken, std::optional<int> limit,
                                Completion<ZNLOrderList> completion) override;
    void getOrderWithUuid(Uuid orderUuid, Completion<ZNLOrderDetailResponse> completion) override;
    void getOrderDocumentWithUuid(Uuid orderUuid, std::function<void(Bytes, ZNLDocContentType)> success,
                                  OnFailure failure) override;

    /// Where both list operations end.
    void getOrdersWithRequest(ZNLOrderListHTTPRequest request, Completion<ZNLOrderList> completion);

    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }

private:
    const std::shared_ptr<ZNLBackendService> backendService_;
};

}  // namespace zenop
