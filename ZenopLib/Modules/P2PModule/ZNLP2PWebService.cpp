/*
 * Turns each P2P operation into one typed request and sends it through the shared backend service,
 * which decodes the answer and calls one of the two handlers. Most methods only choose the
 * request, the timeout and the error class for an unreadable answer. Sending money also keeps the
 * time of the last send, which is set before the request goes out and put back if the send fails
 * without an answer. The completion shares that time, so it does not need this object to be alive.
 */
#include <ZenopLib/Modules/P2PModule/ZNLP2PWebService.h>

#include <Platform/Core/Queues/Clock.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PErrorCode.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PRequests.h>

namespace zenop {
namespace {

constexpr Seconds sendingTimeout = ZNLBackendRequestTimeoutLong;
constexpr Seconds duplicateSendInterval{2.0};

// Family decides the class of the error that wraps a decoding failure. The default matters to
// sendMoney, whose failure handler looks for a ZNLError with this code; the settings calls pass
// PlainError instead.
template <class Family = ZNLError>
SendOptions decodedAs(Seconds timeout = {}) {
    return {.timeout = timeout, .decodingError = wrappedIn<Family>(ZNLP2PErrorCode::unreadableAnswer)};
}

}  // namespace

// The date starts at the epoch, so the first send is far outside the duplicate interval.
ZNLP2PWebService::ZNLP2PWebService(std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)), lastSendMoneyDate_(std::make_shared<Locked<Date>>(Date())) {}

void ZNLP2PWebService::sendMoney(ZNLP2PSendMoneyRequest body, OnSuccess<ZNLP2PSendMoneyResponse> onSuccess,
                                 OnFailure onFailure) {
    // After a send at 10:00:00.0, one at 10:00:01.5 is logged, since 1.5 is below 2.0, and one at
    // 10:00:02.0 is not. Either way the send goes on.
    if (Clock::now() - lastSendMoneyDate_->get() < duplicateSendInterval) {
        ZNL_LOG(error, app, "Duplicate send money request attempted");
    }
    // Swapping in the new time hands back the old one in the same step, and the failure handler
    // needs it for the rollback. The order UUID is logged next, before the body is moved into the
    // request.
    const Date previous = lastSendMoneyDate_->exchange(Clock::now());
    ZNL_LOG(info, generic, "Sending money with orderUuid: {}", body.orderUuid);

    // Captures the shared date and not this, because the answer may come after the service is
    // gone. Example: the last send was at 10:00:00 and one at 10:00:05 fails in transport. The
    // date returns to 10:00:00, so a retry at 10:00:06 counts as 6 seconds later and is not logged
    // as a duplicate. With an unreadable answer it stays at 10:00:05, because the backend may have
    // carried out the order.
    auto failed = [lastSendMoneyDate = lastSendMoneyDate_, previous,
                   onFailure = std::move(onFailure)](const Error& error) {
        // Only an answer that arrived, readable or not, makes this send the last one.
        if (!isZNLErrorWithCode(error, ZNLP2PErrorCode::unreadableAnswer)) lastSendMoneyDate->set(previous);
        // The caller may pass an empty handler; the rollback above happens regardless.
        if (onFailure) onFailure(error);
    };
    backendService_->send<ZNLP2PSendMoneyResponse>(ZNLSendMoneyP2PHTTPRequest(std::move(body)), std::move(onSuccess),
                                                   std::move(failed), decodedAs(sendingTimeout));
}

// Sends the same request as updateP2POrderUuid. The state in data is passed on as it is, so the
// caller has to set it to comment.
void ZNLP2PWebService::answerSendMoneyOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                            OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) {
    backendService_->send<ZNLP2PUpdateStatusResponse>(ZNLUpdateP2PStatusHTTPRequest(std::move(data), orderUuid),
                                                      std::move(onSuccess), std::move(onFailure), decodedAs());
}

void ZNLP2PWebService::requestMoney(ZNLP2PRequestMoneyRequest body, OnSuccess<ZNLP2PRequestMoneyResponse> onSuccess,
                                    OnFailure onFailure) {
    backendService_->send<ZNLP2PRequestMoneyResponse>(ZNLRequestMoneyP2PHTTPRequest(std::move(body)),
                                                      std::move(onSuccess), std::move(onFailure),
                                                      decodedAs(sendingTimeout));
}

// Passes no timeout of its own, unlike sendMoney, requestMoney and requestSplit, which ask for the
// long one.
void ZNLP2PWebService::acceptMoneyRequestForOrder(Uuid orderUuid, ZNLP2PAcceptRequestMoneyRequest data,
                                                  OnSuccess<ZNLP2PAcceptRequestMoneyResponse> onSuccess,
                                                  OnFailure onFailure) {
    backendService_->send<ZNLP2PAcceptRequestMoneyResponse>(ZNLAcceptMoneyP2PHTTPRequest(std::move(data), orderUuid),
                                                            std::move(onSuccess), std::move(onFailure), decodedAs());
}

// The method's name does not set the action. Declining, withdrawing and reminding all forward data
// unchanged, so the caller must put the matching state in it.
void ZNLP2PWebService::declineMoneyRequestForOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                                   OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess,
                                                   OnFailure onFailure) {
    updateP2POrderUuid(orderUuid, std::move(data), std::move(onSuccess), std::move(onFailure));
}

void ZNLP2PWebService::withdrawMoneyRequestForOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                                    OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess,
                                                    OnFailure onFailure) {
    updateP2POrderUuid(orderUuid, std::move(data), std::move(onSuccess), std::move(onFailure));
}

void ZNLP2PWebService::remindMoneyRequestForOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                                  OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess,
                                                  OnFailure onFailure) {
    updateP2POrderUuid(orderUuid, std::move(data), std::move(onSuccess), std::move(onFailure));
}

void ZNLP2PWebService::updateP2POrderUuid(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                          OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) {
    backendService_->send<ZNLP2PUpdateStatusResponse>(ZNLUpdateP2PStatusHTTPRequest(std::move(data), orderUuid),
                                                      std::move(onSuccess), std::move(onFailure), decodedAs());
}

void ZNLP2PWebService::requestSplit(ZNLP2PGroupRequestMoneyRequest body,
                                    OnSuccess<ZNLP2PGroupRequestMoneyResponse> onSuccess, OnFailure onFailure) {
    backendService_->send<ZNLP2PGroupRequestMoneyResponse>(ZNLRequestMoneyGroupP2PHTTPRequest(std::move(body)),
                                                           std::move(onSuccess), std::move(onFailure),
                                                           decodedAs(sendingTimeout));
}

void ZNLP2PWebService::unboxGiftForOrder(Uuid orderUuid, OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess,
                                         OnFailure onFailure) {
    // The one status operation that fills in the action itself; the message stays empty.
    updateP2POrderUuid(orderUuid, {.state = ZNLP2PAction::giftUnboxed}, std::move(onSuccess), std::move(onFailure));
}

// The three settings calls all answer with the full settings response and report an unreadable
// answer as a plain error, so a check for a ZNLError does not match it.
void ZNLP2PWebService::retrieveAccountSettings(OnSuccess<ZNLP2PSettingsResponse> onSuccess, OnFailure onFailure) {
    backendService_->send<ZNLP2PSettingsResponse>(ZNLGetP2PSettingsHTTPRequest(), std::move(onSuccess),
                                                  std::move(onFailure), decodedAs<PlainError>());
}

void ZNLP2PWebService::setAccountAsP2PDefault(OnSuccess<ZNLP2PSettingsResponse> onSuccess, OnFailure onFailure) {
    // The first flag makes this account the receiving one, the second enables P2P.
    backendService_->send<ZNLP2PSettingsResponse>(ZNLSetP2PSettingsHTTPRequest(true, true), std::move(onSuccess),
                                                  std::move(onFailure), decodedAs<PlainError>());
}

void ZNLP2PWebService::enableP2P(OnSuccess<ZNLP2PSettingsResponse> onSuccess, OnFailure onFailure) {
    // The name in the list is the query key that ZNLSetP2PSettingsHTTPRequest::queryItems writes
    // for the first flag, so the two have to be renamed together.
    auto request = HTTPRequestTransformer::znlRawBackendRequest(ZNLSetP2PSettingsHTTPRequest(false, true),
                                                                {"isDefaultReceivingAccount"});
    backendService_->send<ZNLP2PSettingsResponse>(std::move(request), std::move(onSuccess), std::move(onFailure),
                                                  decodedAs<PlainError>());
}

}  // namespace zenop
