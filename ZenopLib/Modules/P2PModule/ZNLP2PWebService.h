#pragma once

#include <memory>

#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Models/P2P/ZNLP2PSettingsResponse.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PModels.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace zenop {

class ZNLBackendService;

/// The backend calls of transfers between customers, one operation each. Any thread; it answers on the main queue, and
/// exactly one of the two handlers runs.
///
/// The transport's errors come as they are. An answer that cannot be decoded is `unreadableAnswer` with the decoding
/// error as its cause: a `ZNLError`, except for the settings, where it is of no class of the library's.
class ZNLP2PRemoteService {
public:
    virtual ~ZNLP2PRemoteService() = default;

    virtual void sendMoney(ZNLP2PSendMoneyRequest body, OnSuccess<ZNLP2PSendMoneyResponse> onSuccess,
                           OnFailure onFailure) = 0;
    /// Comments on money received.
    virtual void answerSendMoneyOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                      OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) = 0;
    virtual void requestMoney(ZNLP2PRequestMoneyRequest body, OnSuccess<ZNLP2PRequestMoneyResponse> onSuccess,
                              OnFailure onFailure) = 0;
    virtual void acceptMoneyRequestForOrder(Uuid orderUuid, ZNLP2PAcceptRequestMoneyRequest data,
                                            OnSuccess<ZNLP2PAcceptRequestMoneyResponse> onSuccess,
                                            OnFailure onFailure) = 0;
    virtual void declineMoneyRequestForOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                             OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) = 0;
    virtual void withdrawMoneyRequestForOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                              OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) = 0;
    virtual void remindMoneyRequestForOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                            OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) = 0;
    virtual void requestSplit(ZNLP2PGroupRequestMoneyRequest body, OnSuccess<ZNLP2PGroupRequestMoneyResponse> onSuccess,
                              OnFailure onFailure) = 0;
    /// Marks a received gift as unboxed.
    virtual void unboxGiftForOrder(Uuid orderUuid, OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess,
                                   OnFailure onFailure) = 0;
    virtual void retrieveAccountSettings(OnSuccess<ZNLP2PSettingsResponse> onSuccess, OnFailure onFailure) = 0;
    /// Makes this wallet's account the one that receives, and enables P2P.
    virtual void setAccountAsP2PDefault(OnSuccess<ZNLP2PSettingsResponse> onSuccess, OnFailure onFailure) = 0;
    virtual void enableP2P(OnSuccess<ZNLP2PSettingsResponse> onSuccess, OnFailure onFailure) = 0;
};

/// A send within 2 seconds of the last one is only logged, since the order UUID already keeps the backend from paying
/// twice. A send that the transport could not deliver does not count as the last one.
class ZNLP2PWebService final : public ZNLP2PRemoteService {
public:
    explicit ZNLP2PWebService(std::shared_ptr<ZNLBackendService> backendService);

    void sendMoney(ZNLP2PSendMoneyRequest body, OnSuccess<ZNLP2PSendMoneyResponse> onSuccess,
                   OnFailure onFailure) override;
    void answerSendMoneyOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                              OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) override;
    void requestMoney(ZNLP2PRequestMoneyRequest body, OnSuccess<ZNLP2PRequestMoneyResponse> onSuccess,
                      OnFailure onFailure) override;
    void acceptMoneyRequestForOrder(Uuid orderUuid, ZNLP2PAcceptRequestMoneyRequest data,
                                    OnSuccess<ZNLP2PAcceptRequestMoneyResponse> onSuccess,
                                    OnFailure onFailure) override;
    void declineMoneyRequestForOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                     OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) override;
    void withdrawMoneyRequestForOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                      OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) override;
    void remindMoneyRequestForOrder(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                                    OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure) override;
    void requestSplit(ZNLP2PGroupRequestMoneyRequest body, OnSuccess<ZNLP2PGroupRequestMoneyResponse> onSuccess,
                      OnFailure onFailure) override;
    void unboxGiftForOrder(Uuid orderUuid, OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess,
                           OnFailure onFailure) override;
    void retrieveAccountSettings(OnSuccess<ZNLP2PSettingsResponse> onSuccess, OnFailure onFailure) override;
    void setAccountAsP2PDefault(OnSuccess<ZNLP2PSettingsResponse> onSuccess, OnFailure onFailure) override;
    void enableP2P(OnSuccess<ZNLP2PSettingsResponse> onSuccess, OnFailure onFailure) override;

    /// The call that the three status operations forward to.
    void updateP2POrderUuid(Uuid orderUuid, ZNLP2PUpdateStatusRequest data,
                            OnSuccess<ZNLP2PUpdateStatusResponse> onSuccess, OnFailure onFailure);

    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }

    /// When the last send began; the start of 1970 before the first.
    Date lastSendMoneyDate() const { return lastSendMoneyDate_->get(); }
    void setLastSendMoneyDate(Date date) { lastSendMoneyDate_->set(date); }

private:
    const std::shared_ptr<ZNLBackendService> backendService_;
    /// Shared with the completions of sends, which may outlive the service.
    const std::shared_ptr<Locked<Date>> lastSendMoneyDate_;
};

}  // namespace zenop
