/*
 * Ties the bodies and answers of the P2P calls to their JSON keys. Each describe overload names
 * its type, then pairs every member with a key and one of four rules: required, optional,
 * ifPresent or defaulted. Composite members such as the attachment and the group's participants
 * have overloads of their own here, so a change to one reaches each body that holds it. The action
 * enum goes by a table of names instead, and that table is the only object that outlives a call.
 */
#include <ZenopLib/Modules/P2PModule/ZNLP2PModels.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

// Shared by the send, request and group bodies, each of which holds it under p2pAttachment. Once
// there is an attachment its content is required, while the reference may be missing.
void describe(Fields& fields, ZNLP2PAttachment& attachment) {
    fields.type("ZNLP2PAttachment");
    fields.required("content", attachment.content);
    fields.ifPresent("contentReference", attachment.contentReference);
}

// The argument only selects this overload by its type; its value is ignored, and every action
// leads to the same table.
const WireNames& wireNames(ZNLP2PAction) {
    using enum ZNLP2PAction;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new enumerator needs its pair here too: giftUnboxed, for example, goes by
    // GIFT_UNBOXED and not by its number 2.
    static const WireNames names("ZNLP2PAction", {{comment, "COMMENT"},
                                                  {decline, "DECLINE"},
                                                  {giftUnboxed, "GIFT_UNBOXED"},
                                                  {remind, "REMIND"},
                                                  {withdraw, "WITHDRAW"}});
    return names;
}

void describe(Fields& fields, ZNLP2PSendMoneyRequest& body) {
    fields.type("ZNLP2PSendMoneyRequest");
    fields.required("amount", body.amount);
    fields.required("certificateFingerprint", body.certificateFingerprint);
    fields.required("moneyReceiverMobileNumber", body.moneyReceiverMobileNumber);
    fields.required("orderUuid", body.orderUuid);
    // Stays text, since the signature covers these exact characters; parsing and formatting the
    // date again could yield others that no longer match.
    fields.required("reservationDate", body.reservationDate);
    fields.required("sendMoneyEvenIfCustomerUnknown", body.sendMoneyEvenIfCustomerUnknown);
    fields.required("signature", body.signature);
    fields.optional("financialAccountId", body.financialAccountId);
    fields.optional("message", body.message);
    fields.optional("moneyReceiver", body.moneyReceiver);
    fields.optional("moneySender", body.moneySender);
    fields.optional("p2pAttachment", body.p2pAttachment);
}

void describe(Fields& fields, ZNLP2PSendMoneyResponse& response) {
    fields.type("ZNLP2PSendMoneyResponse");
    // Defaulted here, whereas the answer to a money request requires the same flag. The member
    // starts out false.
    fields.defaulted("customerIsUnknownSendSMS", response.customerIsUnknownSendSMS);
    fields.required("orderState", response.orderState);
    fields.required("orderUuid", response.orderUuid);
}

void describe(Fields& fields, ZNLP2PRequestMoneyRequest& body) {
    fields.type("ZNLP2PRequestMoneyRequest");
    fields.required("orderUuid", body.orderUuid);
    fields.required("requestMoneyEvenIfCustomerUnknown", body.requestMoneyEvenIfCustomerUnknown);
    fields.required("requestedAmount", body.requestedAmount);
    fields.optional("message", body.message);
    fields.optional("moneyReceiver", body.moneyReceiver);
    fields.optional("moneySender", body.moneySender);
    fields.optional("moneySenderMobileNumber", body.moneySenderMobileNumber);
    fields.optional("p2pAttachment", body.p2pAttachment);
}

void describe(Fields& fields, ZNLP2PRequestMoneyResponse& response) {
    fields.type("ZNLP2PRequestMoneyResponse");
    fields.required("customerIsUnknownSendSMS", response.customerIsUnknownSendSMS);
    fields.required("orderState", response.orderState);
    fields.required("orderUuid", response.orderUuid);
    fields.required("receiverMobileNumber", response.receiverMobileNumber);
}

// Holds just what differs from one person to the next; the message, the attachment and the
// initiator stand once in the group body.
void describe(Fields& fields, ZNLP2PRequestMoneyBaseType& participant) {
    fields.type("ZNLP2PRequestMoneyBaseType");
    fields.required("requestedAmount", participant.requestedAmount);
    fields.ifPresent("moneySender", participant.moneySender);
    fields.ifPresent("moneySenderMobileNumber", participant.moneySenderMobileNumber);
}

// With 30.00 split evenly among three, initiatorAmount is 10.00 and p2pRequests holds two entries
// of 10.00. The total is not a field of its own.
void describe(Fields& fields, ZNLP2PGroupRequestMoneyRequest& body) {
    fields.type("ZNLP2PGroupRequestMoneyRequest");
    fields.required("groupUuid", body.groupUuid);
    fields.required("initiatorAmount", body.initiatorAmount);
    fields.required("p2pRequests", body.p2pRequests);
    fields.optional("initiator", body.initiator);
    fields.optional("message", body.message);
    fields.optional("p2pAttachment", body.p2pAttachment);
}

// Each entry has the shape of a single request's answer and so brings its own order UUID;
// groupUuid stands for the split as a whole.
void describe(Fields& fields, ZNLP2PGroupRequestMoneyResponse& response) {
    fields.type("ZNLP2PGroupRequestMoneyResponse");
    fields.required("groupUuid", response.groupUuid);
    fields.required("p2pResponses", response.p2pResponses);
}

// The order is no field of this body: ZNLAcceptMoneyP2PHTTPRequest takes its UUID separately and
// puts it in the path.
void describe(Fields& fields, ZNLP2PAcceptRequestMoneyRequest& body) {
    fields.type("ZNLP2PAcceptRequestMoneyRequest");
    fields.required("certificateFingerprint", body.certificateFingerprint);
    fields.required("reservationDate", body.reservationDate);
    fields.required("signature", body.signature);
    fields.ifPresent("financialAccountId", body.financialAccountId);
    fields.ifPresent("message", body.message);
    fields.ifPresent("moneyReceiver", body.moneyReceiver);
    fields.ifPresent("moneySender", body.moneySender);
}

void describe(Fields& fields, ZNLP2PAcceptRequestMoneyResponse& response) {
    fields.type("ZNLP2PAcceptRequestMoneyResponse");
    fields.required("orderState", response.orderState);
    fields.required("orderUuid", response.orderUuid);
}

// An untouched state is comment, the enumerator with value 0, so a caller that means another
// action has to set it.
void describe(Fields& fields, ZNLP2PUpdateStatusRequest& body) {
    fields.type("ZNLP2PUpdateStatusRequest");
    fields.required("state", body.state);
    fields.optional("message", body.message);
}

// The answer brings no state, so a caller that needs one has to derive it from the action it asked
// for.
void describe(Fields& fields, ZNLP2PUpdateStatusResponse& response) {
    fields.type("ZNLP2PUpdateStatusResponse");
    fields.required("orderUuid", response.orderUuid);
}

}  // namespace zenop
