#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ZenopLib/Commons/Money/Amount.h>
#include <ZenopLib/Models/P2P/ZNLContentReference.h>
#include <ZenopLib/Models/P2P/ZNLName.h>
#include <ZenopLib/Models/P2P/ZNLP2PSettingsResponse.h>
#include <ZenopLib/Models/Security/ZNLSigner.h>
#include <ZenopLib/Modules/AttachmentModule/ImageProcessingUtility.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PErrorCode.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PModels.h>

namespace zenop {

/// Moves money between two private customers: sends it to a mobile number, requests it from one person or splits it
/// among several, and answers those. Main queue.
///
/// Every operation returns at once and calls its completion once. An argument that the backend cannot do without and
/// that is absent fails with `invalidArgument` inside the call, naming the last such argument, and nothing is sent; a
/// failure to sign ends the call inside it too. Everything else is answered on the main queue.
class ZNLP2PService {
public:
    virtual ~ZNLP2PService() = default;

    /// Signs the amount with `signer` and sends it. Needs the signer, the order, the number and the amount. A gift
    /// without bytes is sent with its wrapping's placeholder picture, and without money when that cannot be fetched.
    /// Money for a number that belongs to no customer is only sent with `sendMoneyEvenIfCustomerUnknown`, and fails
    /// with `customerUnknown` otherwise.
    virtual void sendMoney(std::shared_ptr<const ZNLSigner> signer, std::optional<Uuid> orderUuid,
                           std::optional<std::string> mobileNumber, std::optional<ZNLName> moneyReceiver,
                           std::optional<ZNLName> moneySender, std::optional<std::string> financialAccountId,
                           std::optional<Amount> amount, std::optional<std::string> message,
                           std::optional<ProcessedImage> image, std::optional<P2PContentReference> contentReference,
                           bool sendMoneyEvenIfCustomerUnknown, Completion<ZNLP2PInfo> completionHandler) = 0;

    /// Comments on money received.
    virtual void answerSendMoney(std::optional<Uuid> orderUuid, std::optional<std::string> message,
                                 Completion<ZNLP2PInfo> completionHandler) = 0;

    /// Asks `requestReceiver`, reached at `mobileNr`, to pay the customer, `requestSender`. Needs the order, the number
    /// and the amount.
    virtual void requestMoney(std::optional<Uuid> orderUuid, std::optional<std::string> mobileNr,
                              std::optional<ZNLName> requestReceiver, std::optional<ZNLName> requestSender,
                              std::optional<Amount> amount, std::optional<std::string> message,
                              std::optional<ProcessedImage> image, std::optional<P2PContentReference> contentReference,
                              bool requestMoneyEvenIfCustomerUnknown, Completion<ZNLP2PInfo> completionHandler) = 0;

    /// Pays a request that `moneyReceiver` sent the customer, `moneySender`. Needs the signer, the order and the
    /// amount, which is signed but not sent.
    virtual void acceptP2PRequest(std::shared_ptr<const ZNLSigner> signer, std::optional<Uuid> orderUuid,
                                  std::optional<std::string> financialAccountId, std::optional<ZNLName> moneyReceiver,
                                  std::optional<ZNLName> moneySender, std::optional<Amount> amount,
                                  std::optional<std::string> message, Completion<ZNLP2PInfo> completionHandler) = 0;

    // The status updates report the state that each one leads to, whatever the backend did. Withdrawing and reminding
    // keep the spelling that hosts already call.
    virtual void declineP2PRequest(std::optional<Uuid> orderUuid, std::optional<std::string> message,
                                   Completion<ZNLP2PInfo> completionHandler) = 0;
    virtual void withdrawP2PRequestWihOrderUuid(std::optional<Uuid> orderUuid,
                                                Completion<ZNLP2PInfo> completionHandler) = 0;
    virtual void remindP2PRequestWihOrderUuid(std::optional<Uuid> orderUuid,
                                              Completion<ZNLP2PInfo> completionHandler) = 0;

    /// Asks each participant for a share; one who is asked for nothing is left out.
    virtual void requestGroupSplit(Uuid groupUuid, Amount initiatorAmount, std::optional<ZNLName> initiator,
                                   std::optional<std::string> message,
                                   std::vector<ZNLP2PRequestMoneyBaseType> otherParticipants,
                                   std::optional<ProcessedImage> image,
                                   std::optional<P2PContentReference> contentReference,
                                   Completion<ZNLP2PGroupRequestMoneyResponse> completionHandler) = 0;

    virtual void retrieveP2PAccountSettings(Completion<ZNLP2PSettingsResponse> completion) = 0;
    /// Makes this wallet's account the one that receives.
    virtual void setAccountAsP2PDefault(Completion<ZNLP2PSettingsResponse> completion) = 0;
    virtual void enableP2P(Completion<ZNLP2PSettingsResponse> completion) = 0;
};

}  // namespace zenop
