/*
 * Runs the order service against a scripted backend and checks both directions: which route and
 * query a call produces, and how the answer becomes a value or an error. Each test first tells the
 * backend which request to expect, then calls the service and reads the outcome from an Awaited. A
 * last test builds the service without a transport, which must raise an exception.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Text/Format.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Models/Orders/ZNLOrderError.h>
#include <ZenopLib/Modules/OrderModule/ZNLOrderService.h>

namespace tests {
namespace {

using namespace zenop;

const std::string orderId = "0a0a0a0a-0000-4000-8000-00000000000a";
const std::string ordersRoute = "GET /smartphone/service/v22/orders";
const std::string page = R"({"entries": [], "serverUpdateTime": "2026-01-01T00:00:00Z"})";

class OrderServiceTest : public BackendTest {
protected:
    ZNLOrderDefaultService service{transport};
};

TEST_F(OrderServiceTest, KeepsThePageSizeWithinItsBoundsAndSendsTheRightItems) {
    // Pairs the limit a caller passes with the one that must be sent. The range is 0 to 300 and no
    // limit means the maximum, so 500 becomes 300, -5 becomes 0 and 42 stays.
    const std::vector<std::pair<std::optional<int>, std::string>> limits = {
        {std::nullopt, "300"}, {500, "300"}, {-5, "0"}, {0, "0"}, {42, "42"}};
    for (const auto& [limit, sent] : limits) {
        const Exchange call =
            backend.expect(ordersRoute + "?limit=" + sent + "&since=2024-03-01T09:15:00Z", Answer::json(page));
        Awaited<Result<ZNLOrderList>> list;
        // The extra 250 milliseconds must not reach the query, whose since value has whole
        // seconds.
        service.getOrdersSinceDate(date("2024-03-01T09:15:00Z") + std::chrono::milliseconds(250), limit, list);
        EXPECT_TRUE(valueOf(list.get()).entries.empty());
        EXPECT_EQ(call.request().headers["Accept"], "application/json");
    }
    // The plus sign of the token has to be escaped as %2B, since a bare plus in a query is
    // commonly read as a space.
    backend.expect(ordersRoute + "?limit=300&pageToken=a%2Bb", Answer::json(page));
    Awaited<Result<ZNLOrderList>> list;
    service.getOrdersWithPageToken("a+b", std::nullopt, list);
    const ZNLOrderList orders = valueOf(list.get());
    EXPECT_TRUE(orders.groups.empty());
    EXPECT_EQ(orders.pageToken, std::nullopt);
    EXPECT_EQ(orders.serverUpdateTime, date("2026-01-01T00:00:00Z"));
}

TEST_F(OrderServiceTest, AnUnreadableAnswerIsTheOrderError700AndTransportErrorsPassUnchanged) {
    // The entry carries nothing but a modification time, so the page cannot be decoded. The
    // service reports its own code 700 and keeps the decoding error as the cause, whereas the
    // refusal further down keeps the transport's code 105.
    backend.expect(ordersRoute + "?limit=300&pageToken=t",
                   Answer::json(R"({"entries": [{"ctlModTs": "2026-01-01T00:00:00Z"}],
                                    "serverUpdateTime": "2026-01-01T00:00:00Z"})"));
    Awaited<Result<ZNLOrderList>> list;
    service.getOrdersWithPageToken("t", std::nullopt, list);
    const Error error = errorOf(list.get());
    EXPECT_EQ(error.code(), 700);
    EXPECT_TRUE(error.cause().has_value());

    backend.expect("GET /smartphone/service/v22/orders/" + orderId, Answer::error(400, "qvapp_refused"));
    Awaited<Result<ZNLOrderDetailResponse>> detail;
    // The UUID is given in upper case, but the expected route holds it in lower case.
    service.getOrderWithUuid(uuid("0A0A0A0A-0000-4000-8000-00000000000A"), detail);
    EXPECT_EQ(errorOf(detail.get()).code(), 105);
}

TEST_F(OrderServiceTest, FetchesAnOrdersDetails) {
    backend.expect("GET /smartphone/service/v22/orders/" + orderId,
                   Answer::json(fmt::format(R"({{"ctlCreTs": "2026-01-05T10:11:12Z",
                                                 "ctlModTs": "2026-01-05T11:11:12+01:00", "orderUuid": "{}",
                                                 "orderState": "SUCCESSFUL", "coupons": []}})",
                                            orderId)));
    Awaited<Result<ZNLOrderDetailResponse>> detail;
    service.getOrderWithUuid(uuid(orderId), detail);
    const ZNLOrderDetailResponse order = valueOf(detail.get());
    EXPECT_EQ(order.orderState, ZNLOrderState::successful);
    // 11:11:12 at an offset of +01:00 is 10:11:12 in UTC, so both texts name the same instant.
    EXPECT_EQ(order.ctlCreTs, order.ctlModTs);
    // An empty list in the answer stays a present, empty list and does not turn into an absent
    // one.
    ASSERT_TRUE(order.coupons.has_value());
    EXPECT_TRUE(order.coupons->empty());
}

TEST_F(OrderServiceTest, GivesADocumentOnlyForAnExactImageType) {
    const std::string route = "GET /smartphone/service/v22/orders/" + orderId + "/document/content";
    // The content type must match to the letter: another spelling, upper case or an added
    // parameter leads to error 3, even though the bytes are the same in each case.
    const std::vector<std::pair<std::string, std::optional<ZNLDocContentType>>> types = {
        {"image/jpeg", ZNLDocContentType::jpeg},
        {"image/gif", ZNLDocContentType::gif},
        {"image/png", ZNLDocContentType::png},
        {"image/jpg", std::nullopt},
        {"IMAGE/PNG", std::nullopt},
        {"image/png; charset=binary", std::nullopt},
        {"application/pdf", std::nullopt},
    };
    for (const auto& [type, kind] : types) {
        backend.expect(route, Answer::data("\x89PNG", type));
        Awaited<Result<std::pair<Bytes, ZNLDocContentType>>> document;
        // Success arrives as two arguments, so the lambda folds them into the one pair that the
        // Awaited holds.
        service.getOrderDocumentWithUuid(
            uuid(orderId), [&](Bytes bytes, ZNLDocContentType found) { document(std::pair(std::move(bytes), found)); },
            document.onFailure());
        if (kind) {
            EXPECT_EQ(valueOf(document.get()).second, *kind) << type;
            EXPECT_EQ(valueOf(document.get()).first, toBytes("\x89PNG"));
        } else {
            EXPECT_EQ(errorOf(document.get()).code(), 3) << type;
        }
    }
}

TEST(OrderServiceConstructionTest, RefusesToWorkWithoutATransport) {
    const Exception raised = thrownBy([] { ZNLOrderDefaultService service(nullptr); });
    EXPECT_EQ(raised.name(), "OrderModule.exception.invalidArgument");
    EXPECT_EQ(raised.reason(), "Invalid data provided for argument ZNLBackendService.");
}

}  // namespace
}  // namespace tests
