/*
 * Offers the money calls between people on top of a remote service that can be exchanged while the
 * object is in use. A call reads its optional arguments, builds a request and returns; the result
 * comes through the completion, which may also run before the call returns when an argument is
 * missing. Sends go through a private step that can repeat itself, and status changes through
 * another that takes the remote method as a parameter.
 */
#pragma once

#include <memory>

#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentService.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PService.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PWebService.h>

namespace zenop {

/// Keeps nothing between calls, which may overlap freely. A send that waits for a gift's placeholder holds the
/// service only weakly: a placeholder that arrives once the service is gone ends that send without its completion.
class ZNLP2PDefaultService final : public ZNLP2PService, public std::enable_shared_from_this<ZNLP2PDefaultService> {
public:
    // The way to obtain an object: a send with a gift relies on weak_from_this, which needs a
    // shared pointer as owner.
    static std::shared_ptr<ZNLP2PDefaultService> create(std::shared_ptr<ZNLP2PRemoteService> webService,
                                                        std::shared_ptr<ZNLAttachmentService> attachmentService);

    // Signer, order, mobile number and amount are required despite being nullable; a missing one
    // fails the completion with invalidArgument. The remaining optionals may stay empty.
    void sendMoney(std::shared_ptr<const ZNLSigner> signer, std::optional<Uuid> orderUuid,
                   std::optional<std::string> mobileNumber, std::optional<ZNLName> moneyReceiver,
                   std::optional<ZNLName> moneySender, std::optional<std::string> financialAccountId,
                   std::optional<Amount> amount, std::optional<std::string> message,
                   std::optional<ProcessedImage> image, std::optional<P2PContentReference> contentReference,
                   bool sendMoneyEvenIfCustomerUnknown, Completion<ZNLP2PInfo> completionHandler) override;
    void answerSendMoney(std::optional<Uuid> orderUuid, std::optional<std::string> message,
                         Completion<ZNLP2PInfo> completionHandler) override;
    // The receiver and sender here are those of the request, not of the money, which flows the
    // other way.
    void requestMoney(std::optional<Uuid> orderUuid, std::optional<std::string> mobileNr,
                      std::optional<ZNLName> requestReceiver, std::optional<ZNLName> requestSender,
                      std::optional<Amount> amount, std::optional<std::string> message,
                      std::optional<ProcessedImage> image, std::optional<P2PContentReference> contentReference,
                      bool requestMoneyEvenIfCustomerUnknown, Completion<ZNLP2PInfo> completionHandler) override;
    // Signer, order and amount are required. The names, the account and the message may be left
    // out.
    void acceptP2PRequest(std::shared_ptr<const ZNLSigner> signer, std::optional<Uuid> orderUuid,
                          std::optional<std::string> financialAccountId, std::optional<ZNLName> moneyReceiver,
                          std::optional<ZNLName> moneySender, std::optional<Amount> amount,
                          std::optional<std::string> message, Completion<ZNLP2PInfo> completionHandler) override;
    void declineP2PRequest(std::optional<Uuid> orderUuid, std::optional<std::string> message,
                           Completion<ZNLP2PInfo> completionHandler) override;
    void withdrawP2PRequestWihOrderUuid(std::optional<Uuid> orderUuid,
                                        Completion<ZNLP2PInfo> completionHandler) override;
    void remindP2PRequestWihOrderUuid(std::optional<Uuid> orderUuid, Completion<ZNLP2PInfo> completionHandler) override;
    // The participants are taken by value because those with a zero amount are removed from the
    // list before it is sent.
    void requestGroupSplit(Uuid groupUuid, Amount initiatorAmount, std::optional<ZNLName> initiator,
                           std::optional<std::string> message,
                           std::vector<ZNLP2PRequestMoneyBaseType> otherParticipants,
                           std::optional<ProcessedImage> image, std::optional<P2PContentReference> contentReference,
                           Completion<ZNLP2PGroupRequestMoneyResponse> completionHandler) override;
    void retrieveP2PAccountSettings(Completion<ZNLP2PSettingsResponse> completion) override;
    void setAccountAsP2PDefault(Completion<ZNLP2PSettingsResponse> completion) override;
    void enableP2P(Completion<ZNLP2PSettingsResponse> completion) override;

    /// The picture as a JPEG or GIF document named "p2p.jpg" or "p2p.gif"; without a picture, the reference's bytes
    /// (none: empty) as a JPEG. The reference travels without its bytes.
    static ZNLP2PAttachment makeP2PAttachment(const std::optional<ProcessedImage>& image,
                                              const std::optional<P2PContentReference>& contentReference);

    // Returns a shared pointer of its own, so a call that has fetched the service keeps it alive
    // even if setWebService replaces it meanwhile.
    std::shared_ptr<ZNLP2PRemoteService> webService() const { return webService_.get(); }
    /// For every later call.
    void setWebService(std::shared_ptr<ZNLP2PRemoteService> webService) { webService_.set(std::move(webService)); }

    // The reference is valid as long as this object lives. The member is const, so it needs no
    // lock.
    const std::shared_ptr<ZNLAttachmentService>& attachmentService() const { return attachmentService_; }
    const ImageProcessingUtility& imageProcessingUtility() const { return imageProcessingUtility_; }

private:
    // Defined beside its use in the implementation; the declaration of send can take it by value
    // while it is still incomplete.
    struct Sending;

    ZNLP2PDefaultService(std::shared_ptr<ZNLP2PRemoteService> webService,
                         std::shared_ptr<ZNLAttachmentService> attachmentService);

    // Takes the arguments by value, since it may hand them to a callback that outlives the call.
    void send(Sending sending);
    using StatusCall = void (ZNLP2PRemoteService::*)(Uuid, ZNLP2PUpdateStatusRequest,
                                                     OnSuccess<ZNLP2PUpdateStatusResponse>, OnFailure);
    // The member pointer has to match StatusCall exactly, so a remote method with another request
    // or response type cannot use this path.
    void updateStatus(StatusCall call, std::optional<Uuid> orderUuid, ZNLP2PAction action,
                      std::optional<std::string> message, ZNLOrderState reportedState,
                      Completion<ZNLP2PInfo> completionHandler);

    // The one member that can change after construction, hence the lock. Fetch it anew for each
    // call and do not store it, or a replacement goes unnoticed.
    Locked<std::shared_ptr<ZNLP2PRemoteService>> webService_;
    const std::shared_ptr<ZNLAttachmentService> attachmentService_;
    // Shared by overlapping sends, which can reach it through const methods alone.
    const ImageProcessingUtility imageProcessingUtility_{};
};

}  // namespace zenop
