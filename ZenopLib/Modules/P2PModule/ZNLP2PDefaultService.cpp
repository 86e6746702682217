/*
 * Sends, requests, accepts, answers and splits money between people by turning each call into one
 * request to the remote service and its answer into one result for the caller's completion. Calls
 * with optional identifiers first check what is required and fail at once, without a request, if
 * something is absent. Sending and accepting also sign the payment before the body is built. A
 * send with a gift that lacks its bytes takes a detour: it fetches a placeholder picture, puts it
 * into the saved arguments and runs from the start again. Calls that merely change an order's
 * status share one path and report a state chosen in advance.
 */
#include <ZenopLib/Modules/P2PModule/ZNLP2PDefaultService.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <Platform/Core/Text/Format.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentConfirmationSigner.h>

namespace zenop {
namespace {

// The name is a view, not a copy. The callers pass string literals, which outlive the check.
struct Argument {
    bool isPresent;
    std::string_view name;
};

/// Fails with the name of the last absent argument, for the caller to hand on at once.
Result<> checked(std::initializer_list<Argument> arguments) {
    std::optional<std::string_view> missing;
    // Runs through to the end without stopping at the first gap, so a later absence overwrites an
    // earlier one. A send that lacks both mobileNumber and amount is reported as missing "amount",
    // hence the wording "At least" in the message.
    for (const Argument& argument : arguments) {
        if (!argument.isPresent) missing = argument.name;
    }
    if (!missing) return {};
    return Failure(znlErrorWithCode(ZNLP2PErrorCode::invalidArgument,
                                    {{std::string(Error::localizedFailureReasonKey),
                                      fmt::format("At least the argument {} is missing.", *missing)}}));
}

// Adapts a completion that takes a result to the separate failure callback of the remote service.
// The completion is copied into the callback, so the caller can still capture its own for the
// success side.
template <class T>
OnFailure failingWith(const Completion<T>& completion) {
    return [completion](const Error& error) { completion(Failure(error)); };
}

// With neither a picture nor a reference the request carries no attachment at all. Calling
// makeP2PAttachment directly would instead yield a document with empty data.
std::optional<ZNLP2PAttachment> attachmentOf(const std::optional<ProcessedImage>& image,
                                             const std::optional<P2PContentReference>& contentReference) {
    if (!image && !contentReference) return std::nullopt;
    return ZNLP2PDefaultService::makeP2PAttachment(image, contentReference);
}

// Asks whether data is set, not whether it holds anything: present but empty bytes count as bytes.
// That is what ends the repetition in send, because data is set after the placeholder has arrived,
// whatever its size.
bool isGiftWithoutBytes(const std::optional<P2PContentReference>& contentReference) {
    return contentReference && contentReference->source == ZNLContentReferenceSourceType::giftContentId &&
           !contentReference->data;
}

}  // namespace

// All the arguments of one send in a single value, so that it can be captured while the
// placeholder is fetched and then started again unchanged. Keep the order of the fields in step
// with sendMoney, which fills them by position: moneyReceiver and moneySender share a type, so a
// swap would still compile.
struct ZNLP2PDefaultService::Sending {
    std::shared_ptr<const ZNLSigner> signer;
    std::optional<Uuid> orderUuid;
    std::optional<std::string> mobileNumber;
    std::optional<ZNLName> moneyReceiver;
    std::optional<ZNLName> moneySender;
    std::optional<std::string> financialAccountId;
    std::optional<Amount> amount;
    std::optional<std::string> message;
    std::optional<ProcessedImage> image;
    std::optional<P2PContentReference> contentReference;
    bool sendMoneyEvenIfCustomerUnknown = false;
    Completion<ZNLP2PInfo> completion;
};

std::shared_ptr<ZNLP2PDefaultService> ZNLP2PDefaultService::create(
    std::shared_ptr<ZNLP2PRemoteService> webService, std::shared_ptr<ZNLAttachmentService> attachmentService) {
    // The constructor is private, which std::make_shared cannot reach, so the object is created
    // with new.
    return std::shared_ptr<ZNLP2PDefaultService>(
        new ZNLP2PDefaultService(std::move(webService), std::move(attachmentService)));
}

ZNLP2PDefaultService::ZNLP2PDefaultService(std::shared_ptr<ZNLP2PRemoteService> webService,
                                           std::shared_ptr<ZNLAttachmentService> attachmentService)
    : webService_(std::move(webService)), attachmentService_(std::move(attachmentService)) {}

void ZNLP2PDefaultService::sendMoney(std::shared_ptr<const ZNLSigner> signer, std::optional<Uuid> orderUuid,
                                     std::optional<std::string> mobileNumber, std::optional<ZNLName> moneyReceiver,
                                     std::optional<ZNLName> moneySender, std::optional<std::string> financialAccountId,
                                     std::optional<Amount> amount, std::optional<std::string> message,
                                     std::optional<ProcessedImage> image,
                                     std::optional<P2PContentReference> contentReference,
                                     bool sendMoneyEvenIfCustomerUnknown, Completion<ZNLP2PInfo> completionHandler) {
    // Filled by position, in the order in which Sending declares its fields.
    send({std::move(signer), orderUuid, std::move(mobileNumber), std::move(moneyReceiver), std::move(moneySender),
          std::move(financialAccountId), std::move(amount), std::move(message), std::move(image),
          std::move(contentReference), sendMoneyEvenIfCustomerUnknown, std::move(completionHandler)});
}

// May run twice for one call: once up to the fetch of the gift's placeholder, and again with its
// bytes filled in. Both passes go through the same checks and signing, and the completion is
// carried along inside the argument.
void ZNLP2PDefaultService::send(Sending sending) {
    // Copied out so that the callbacks below can hold the completion alone and not the whole
    // sending with its picture.
    const Completion<ZNLP2PInfo> completion = sending.completion;
    if (auto valid = checked({{sending.signer != nullptr, "signer"},
                              {sending.orderUuid.has_value(), "orderUuid"},
                              {sending.mobileNumber.has_value(), "mobileNumber"},
                              {sending.amount.has_value(), "amount"}});
        !valid) {
        return completion(Failure(valid.error()));
    }
    // The optionals may be dereferenced from here on because of the check above. Signing comes
    // before the gift branch, so a signing failure is reported without fetching a placeholder
    // first; on the gift path this confirmation is discarded.
    auto confirmation = ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
        *sending.amount, *sending.orderUuid, sending.financialAccountId, *sending.signer);
    if (!confirmation) return completion(Failure(confirmation.error()));

    if (isGiftWithoutBytes(sending.contentReference)) {
        // Sent again with the placeholder's bytes, and signed anew then.
        const std::string reference = sending.contentReference->reference;
        // The success callback owns a copy of the whole sending, since this call has returned by
        // the time an asynchronous answer arrives. It holds the service weakly, so a pending fetch
        // does not prolong the service's life. The failure callback does not need the service and
        // reports even when it is gone.
        attachmentService_->giftWrappingPlaceholder(
            reference,
            [weak = weak_from_this(), sending](const Image& placeholder) mutable {
                const auto self = weak.lock();
                if (!self) return;
                const ProcessedImage jpeg =
                    self->imageProcessingUtility_.process(placeholder, ImageProcessingConfiguration::image());
                // From now on isGiftWithoutBytes is false for this sending, so the next pass goes
                // on to the request and does not fetch again.
                sending.contentReference->data = jpeg.data();
                // Moves the captured sending away, which is why the lambda is mutable and fit for
                // a single call.
                self->send(std::move(sending));
            },
            [completion](const Error& error) {
                // Code, user info and cause are carried over; the error itself is built anew by
                // the same helper as the other errors of this service.
                completion(Failure(znlErrorWithCode(error.code(), error.userInfo(), error.cause())));
            });
        // Without this return the money would be sent at once without the gift's bytes, and a
        // second time when the placeholder arrives.
        return;
    }

    // Amount, fingerprint, reservation date and signature all come from the one confirmation, so
    // they belong together. The order and the account are the very values given to the signer;
    // changing any of them here would part the body from what was signed.
    ZNLP2PSendMoneyRequest body{
        .amount = confirmation->amount,
        .certificateFingerprint = confirmation->certificateFingerprint,
        .moneyReceiverMobileNumber = *sending.mobileNumber,
        .orderUuid = *sending.orderUuid,
        .reservationDate = confirmation->reservationDate,
        .sendMoneyEvenIfCustomerUnknown = sending.sendMoneyEvenIfCustomerUnknown,
        .signature = confirmation->signature,
        .financialAccountId = sending.financialAccountId,
        .message = sending.message,
        .moneyReceiver = sending.moneyReceiver,
        .moneySender = sending.moneySender,
        .p2pAttachment = attachmentOf(sending.image, sending.contentReference),
    };
    webService()->sendMoney(
        std::move(body),
        [completion, evenIfUnknown = sending.sendMoneyEvenIfCustomerUnknown](const ZNLP2PSendMoneyResponse& response) {
            // The remote service answers with success even for an unknown customer. If the caller
            // has not agreed to that, it becomes the failure customerUnknown, and the caller can
            // repeat the call with the flag set. With the flag set the same answer is a success,
            // and the info still says that the customer is unknown.
            if (!evenIfUnknown && response.customerIsUnknownSendSMS) {
                return completion(Failure(znlErrorWithCode(ZNLP2PErrorCode::customerUnknown)));
            }
            completion(ZNLP2PInfo{response.orderUuid, response.orderState, response.customerIsUnknownSendSMS});
        },
        failingWith(completion));
}

// Needs no signer, because asking for money confirms no payment. The names of the two people are
// optional, while the order, the mobile number and the amount must be there.
void ZNLP2PDefaultService::requestMoney(std::optional<Uuid> orderUuid, std::optional<std::string> mobileNr,
                                        std::optional<ZNLName> requestReceiver, std::optional<ZNLName> requestSender,
                                        std::optional<Amount> amount, std::optional<std::string> message,
                                        std::optional<ProcessedImage> image,
                                        std::optional<P2PContentReference> contentReference,
                                        bool requestMoneyEvenIfCustomerUnknown,
                                        Completion<ZNLP2PInfo> completionHandler) {
    if (auto valid = checked(
            {{orderUuid.has_value(), "orderUuid"}, {mobileNr.has_value(), "mobileNr"}, {amount.has_value(), "amount"}});
        !valid) {
        return completionHandler(Failure(valid.error()));
    }
    // The roles cross over here: whoever sends the request receives the money. If A asks B for 20,
    // A is requestSender and becomes moneyReceiver, while B is requestReceiver and becomes
    // moneySender, and the mobile number is B's.
    ZNLP2PRequestMoneyRequest body{
        .orderUuid = *orderUuid,
        .requestMoneyEvenIfCustomerUnknown = requestMoneyEvenIfCustomerUnknown,
        .requestedAmount = amount->znlCurrencyAmount(),
        .message = std::move(message),
        .moneyReceiver = std::move(requestSender),
        .moneySender = std::move(requestReceiver),
        .moneySenderMobileNumber = std::move(mobileNr),
        .p2pAttachment = attachmentOf(image, contentReference),
    };
    // Unlike in send, an unknown customer is not turned into a failure here, even if the flag is
    // false. The caller learns of it from the last field of the info.
    webService()->requestMoney(
        std::move(body),
        [completionHandler](const ZNLP2PRequestMoneyResponse& response) {
            completionHandler(ZNLP2PInfo{response.orderUuid, response.orderState, response.customerIsUnknownSendSMS});
        },
        failingWith(completionHandler));
}

// Accepting a request means paying, so it is signed like a send. The amount goes to the signer but
// has no field of its own in the body.
void ZNLP2PDefaultService::acceptP2PRequest(std::shared_ptr<const ZNLSigner> signer, std::optional<Uuid> orderUuid,
                                            std::optional<std::string> financialAccountId,
                                            std::optional<ZNLName> moneyReceiver, std::optional<ZNLName> moneySender,
                                            std::optional<Amount> amount, std::optional<std::string> message,
                                            Completion<ZNLP2PInfo> completionHandler) {
    if (auto valid = checked(
            {{signer != nullptr, "signer"}, {orderUuid.has_value(), "orderUuid"}, {amount.has_value(), "amount"}});
        !valid) {
        return completionHandler(Failure(valid.error()));
    }
    // Has to come before the body is built, which moves financialAccountId away.
    auto confirmation =
        ZNLPaymentConfirmationSigner::signedPaymentConfirmation(*amount, *orderUuid, financialAccountId, *signer);
    if (!confirmation) return completionHandler(Failure(confirmation.error()));

    ZNLP2PAcceptRequestMoneyRequest body{
        .certificateFingerprint = confirmation->certificateFingerprint,
        .reservationDate = confirmation->reservationDate,
        .signature = confirmation->signature,
        .financialAccountId = std::move(financialAccountId),
        .message = std::move(message),
        .moneyReceiver = std::move(moneyReceiver),
        .moneySender = std::move(moneySender),
    };
    // The order travels beside the body and not in it. The info reports false for an unknown
    // customer because this answer is not asked about one.
    webService()->acceptMoneyRequestForOrder(
        *orderUuid, std::move(body),
        [completionHandler](const ZNLP2PAcceptRequestMoneyResponse& response) {
            completionHandler(ZNLP2PInfo{response.orderUuid, response.orderState, false});
        },
        failingWith(completionHandler));
}

// Adds a comment to an order and reports it as successful, whatever state it was in, since the
// status answer gives none.
void ZNLP2PDefaultService::answerSendMoney(std::optional<Uuid> orderUuid, std::optional<std::string> message,
                                           Completion<ZNLP2PInfo> completionHandler) {
    updateStatus(&ZNLP2PRemoteService::answerSendMoneyOrder, orderUuid, ZNLP2PAction::comment, std::move(message),
                 ZNLOrderState::successful, std::move(completionHandler));
}

void ZNLP2PDefaultService::declineP2PRequest(std::optional<Uuid> orderUuid, std::optional<std::string> message,
                                             Completion<ZNLP2PInfo> completionHandler) {
    updateStatus(&ZNLP2PRemoteService::declineMoneyRequestForOrder, orderUuid, ZNLP2PAction::decline,
                 std::move(message), ZNLOrderState::p2pRequestDeclined, std::move(completionHandler));
}

// A withdrawn request is reported to the caller as rejected, unlike one declined by the other
// side, which has a state of its own.
void ZNLP2PDefaultService::withdrawP2PRequestWihOrderUuid(std::optional<Uuid> orderUuid,
                                                          Completion<ZNLP2PInfo> completionHandler) {
    updateStatus(&ZNLP2PRemoteService::withdrawMoneyRequestForOrder, orderUuid, ZNLP2PAction::withdraw, std::nullopt,
                 ZNLOrderState::rejected, std::move(completionHandler));
}

void ZNLP2PDefaultService::remindP2PRequestWihOrderUuid(std::optional<Uuid> orderUuid,
                                                        Completion<ZNLP2PInfo> completionHandler) {
    updateStatus(&ZNLP2PRemoteService::remindMoneyRequestForOrder, orderUuid, ZNLP2PAction::remind, std::nullopt,
                 ZNLOrderState::p2pWaitingConfirmationReminded, std::move(completionHandler));
}

// Common path of the four status changes. The caller chooses the remote method through a member
// pointer, along with the action and the state to report; a missing order ends the call before
// that method is invoked.
void ZNLP2PDefaultService::updateStatus(StatusCall call, std::optional<Uuid> orderUuid, ZNLP2PAction action,
                                        std::optional<std::string> message, ZNLOrderState reportedState,
                                        Completion<ZNLP2PInfo> completionHandler) {
    if (auto valid = checked({{orderUuid.has_value(), "orderUuid"}}); !valid) {
        return completionHandler(Failure(valid.error()));
    }
    // The answer names only the order.
    auto reported = [completionHandler, reportedState](const ZNLP2PUpdateStatusResponse& response) {
        // The state is the one the caller expects after a success, not one read from the backend.
        // A new status action therefore has to bring the right state with it.
        completionHandler(ZNLP2PInfo{response.orderUuid, reportedState, false});
    };
    (*webService().*call)(*orderUuid, {action, std::move(message)}, std::move(reported),
                          failingWith(completionHandler));
}

// Group, amounts and participants are not optional, so there is no argument check and each call
// reaches the remote service.
void ZNLP2PDefaultService::requestGroupSplit(Uuid groupUuid, Amount initiatorAmount, std::optional<ZNLName> initiator,
                                             std::optional<std::string> message,
                                             std::vector<ZNLP2PRequestMoneyBaseType> otherParticipants,
                                             std::optional<ProcessedImage> image,
                                             std::optional<P2PContentReference> contentReference,
                                             Completion<ZNLP2PGroupRequestMoneyResponse> completionHandler) {
    // Participants who owe nothing get no request: shares of 10, 0 and 5 leave two. If all shares
    // are zero the list is empty and the request is sent all the same. The initiator's own amount
    // is kept even when it is zero.
    std::erase_if(otherParticipants, [](const ZNLP2PRequestMoneyBaseType& participant) {
        return participant.requestedAmount.amount.isZero();
    });
    ZNLP2PGroupRequestMoneyRequest body{
        .groupUuid = groupUuid,
        .initiatorAmount = initiatorAmount.znlCurrencyAmount(),
        .p2pRequests = std::move(otherParticipants),
        .initiator = std::move(initiator),
        .message = std::move(message),
        .p2pAttachment = attachmentOf(image, contentReference),
    };
    // The response is taken by value so that it can be moved on to the completion without another
    // copy.
    webService()->requestSplit(
        std::move(body),
        [completionHandler](ZNLP2PGroupRequestMoneyResponse response) { completionHandler(std::move(response)); },
        failingWith(completionHandler));
}

// This and the two calls below have nothing to check; each passes the settings it gets back
// straight to the completion.
void ZNLP2PDefaultService::retrieveP2PAccountSettings(Completion<ZNLP2PSettingsResponse> completion) {
    webService()->retrieveAccountSettings([completion](ZNLP2PSettingsResponse settings) { completion(settings); },
                                          failingWith(completion));
}

void ZNLP2PDefaultService::setAccountAsP2PDefault(Completion<ZNLP2PSettingsResponse> completion) {
    webService()->setAccountAsP2PDefault([completion](ZNLP2PSettingsResponse settings) { completion(settings); },
                                         failingWith(completion));
}

void ZNLP2PDefaultService::enableP2P(Completion<ZNLP2PSettingsResponse> completion) {
    webService()->enableP2P([completion](ZNLP2PSettingsResponse settings) { completion(settings); },
                            failingWith(completion));
}

ZNLP2PAttachment ZNLP2PDefaultService::makeP2PAttachment(const std::optional<ProcessedImage>& image,
                                                         const std::optional<P2PContentReference>& contentReference) {
    // A given picture wins over the reference's bytes, which are then not used. Bytes from a
    // reference are labelled as JPEG without being looked at.
    const ProcessedImage picture =
        image ? *image
              : ProcessedImage(contentReference ? contentReference->data.value_or(Bytes()) : Bytes(),
                               ProcessedImageType::jpeg);
    // Any type other than GIF is declared as JPEG, in the content type and the file name alike, so
    // a further image type would need its own case here.
    const bool isGif = picture.type() == ProcessedImageType::gif;
    ZNLP2PAttachment attachment{
        .content = {._id = 0,
                    .contentType = isGif ? ZNLDocContentType::gif : ZNLDocContentType::jpeg,
                    .data = encodeBase64(picture.data()),
                    .docName = isGif ? "p2p.gif" : "p2p.jpg",
                    .docType = ZNLOrderDocType::p2pPicture},
    };
    // Set even when a picture supplied the data, so both can travel together. Just the reference
    // and its source are copied, as the bytes, if used, are already in the content.
    if (contentReference) attachment.contentReference = {contentReference->reference, contentReference->source};
    return attachment;
}

}  // namespace zenop
