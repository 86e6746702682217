/*
 * Maps the account models and the bodies of their routes to JSON fields, builds new accounts from
 * requests and moves the default flags between them. A new account starts with both flags off and
 * gets one only through a setter. Bank accounts and cards draw their identifiers from the same
 * range with no check for a number in use, and the setters go by identifier alone, so a bank
 * account and a card with the same number get a flag together.
 */
#include <Fauxnet/Models/FinancialAccounts.h>

#include <array>
#include <bit>

#include <Fauxnet/Commons/Internal/Diagnostics.h>
#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Security/Random.h>

namespace fauxnet {
namespace {

// Inclusive. It must stay below 65536, since each draw has only 16 bits; a larger limit would
// leave the upper identifiers out of reach.
constexpr unsigned largestIdentifier = 20'000;

/// Draws again instead of taking a remainder, which would favour the small numbers.
std::int64_t randomIdentifier() {
    // Each round succeeds with a chance of 20001 in 32768, about 61 percent, so the loop rarely
    // runs more than a few times.
    while (true) {
        std::array<std::uint8_t, sizeof(std::uint16_t)> bytes{};
        if (const auto filled = fillRandom(bytes); !filled) fatalError(filled.error().description());
        // `bit_ceil(20001)` is 32768, which divides the 65536 possible draws evenly, so this
        // remainder favours no number. A draw of 52768 gives 20000 and is taken; 52769 gives 20001
        // and is drawn again. The order of the bytes does not matter, as all of them are random.
        const unsigned number = std::bit_cast<std::uint16_t>(bytes) % std::bit_ceil(largestIdentifier + 1);
        if (number <= largestIdentifier) return number;
    }
}

// Works on either flag through a pointer to a member of the shared base, so withdrawal and deposit
// follow the same rule. Both lists must be walked in full: stopping at the first match would leave
// the flag on its former holder.
void moveFlag(VRXFinancialAccounts& accounts, bool VRXFinancialAccountProtocol::* flag,
              std::optional<std::int64_t> id) {
    for (auto& account : accounts.bankAccounts) {
        // An empty optional equals no number, so an absent `id` clears the flag everywhere, and so
        // does an `id` that no account has. With accounts 5 and 7, an `id` of 7 gives false and
        // true.
        account.*flag = account.identifier == id;
    }
    for (auto& card : accounts.creditCards) {
        card.*flag = card.identifier == id;
    }
}

}  // namespace

// Optional members go through `ifPresent` and the others through `required`, here and in the other
// descriptions. A member that changes between the two has to change its call as well.
void describe(Fields& fields, VRXBankAccountCreate& request) {
    fields.type("VRXBankAccountCreate");
    fields.required("accountId", request.accountId);
    fields.ifPresent("accountDescription", request.accountDescription);
    fields.ifPresent("ibanMasked", request.ibanMasked);
}

void describe(Fields& fields, VRXCreditCardCreate& request) {
    fields.type("VRXCreditCardCreate");
    // Where two names are given, the second is that of the C++ member, which differs from the
    // shorter name before it.
    fields.ifPresent({"description", "cardDescription"}, request.cardDescription);
    fields.required("expMonth", request.expMonth);
    fields.required("expYear", request.expYear);
    fields.required("number", request.number);
    fields.required("holderName", request.holderName);
    fields.required("verificationCode", request.verificationCode);
}

// Account and card are independent optionals, and nothing here demands exactly one of them. Code
// that takes this request has to decide what both or neither means.
void describe(Fields& fields, VRXFinancialAccountsCreateRequest& request) {
    fields.type("VRXFinancialAccountsCreateRequest");
    fields.ifPresent({"account", "bankAccount"}, request.bankAccount);
    fields.ifPresent("creditCard", request.creditCard);
    fields.ifPresent("accessToken", request.accessToken);
}

void describe(Fields& fields, FinancialAccountsCurrentRequest& request) {
    fields.type("FinancialAccountsCurrentRequest");
    fields.ifPresent("depositFinancialAccountId", request.depositFinancialAccountId);
    fields.ifPresent("withdrawalFinancialAccountId", request.withdrawalFinancialAccountId);
}

// The parameter has no name because its type alone picks the overload. The table is built on the
// first call, which is thread-safe for a local static, and the reference stays valid until the
// program ends.
const WireNames& wireNames(VRXBankAccountLockStatus) {
    using enum VRXBankAccountLockStatus;
    static const WireNames names(
        "VRXBankAccountLockStatus",
        {{none, "none"}, {debit, "debit"}, {credit, "credit"}, {total, "total"}, {inactive, "inactive"}},
        WireNames::RawValues::names);
    return names;
}

// The request's `accountId` is not carried over: the new identifier is the random one. The lock
// status stays absent and `zenopFinancialAccountId` empty until a caller sets them.
VRXBankAccount VRXBankAccount::create(const VRXBankAccountCreate& request) {
    VRXBankAccount account;
    account.identifier = randomIdentifier();
    account.bankAccountDescription = request.accountDescription;
    // The model's field is not optional, so a missing masked IBAN becomes an empty string.
    account.ibanMasked = request.ibanMasked.value_or("");
    return account;
}

void describe(Fields& fields, VRXBankAccount& account) {
    fields.type("VRXBankAccount");
    fields.required({"id", "identifier"}, account.identifier);
    fields.required("defaultWithdrawalAccountFlag", account.defaultWithdrawalAccountFlag);
    fields.required("defaultDepositAccountFlag", account.defaultDepositAccountFlag);
    fields.required("ibanMasked", account.ibanMasked);
    fields.required("zenopFinancialAccountId", account.zenopFinancialAccountId);
    fields.ifPresent("bankAccountLockStatus", account.bankAccountLockStatus);
    fields.ifPresent({"description", "bankAccountDescription"}, account.bankAccountDescription);
}

const WireNames& wireNames(VRXCreditCardType) {
    using enum VRXCreditCardType;
    static const WireNames names("VRXCreditCardType",
                                 {{unknown, "UNKNOWN"},
                                  {masterCard, "MASTER_CARD"},
                                  {visa, "VISA"},
                                  {discover, "DISCOVER"},
                                  {americanExpress, "AMERICAN_EXPRESS"}},
                                 WireNames::RawValues::names);
    return names;
}

// The `verificationCode` is not kept. As with a bank account, the flags are off and
// `zenopFinancialAccountId` is empty afterwards.
VRXCreditCard VRXCreditCard::create(const VRXCreditCardCreate& request) {
    VRXCreditCard card;
    card.identifier = randomIdentifier();
    card.holderName = request.holderName;
    // A holder "Ada" gives "Ada's card"; the name is required in the request, but an empty one
    // would give just "'s card".
    card.creditCardDescription = request.holderName + "'s card";
    card.expMonth = request.expMonth;
    card.expYear = request.expYear;
    card.numberMasked = request.number;
    card.type = VRXCreditCardType::visa;
    return card;
}

void describe(Fields& fields, VRXCreditCard& card) {
    fields.type("VRXCreditCard");
    fields.required({"id", "identifier"}, card.identifier);
    fields.ifPresent({"description", "creditCardDescription"}, card.creditCardDescription);
    fields.required("defaultWithdrawalAccountFlag", card.defaultWithdrawalAccountFlag);
    fields.required("defaultDepositAccountFlag", card.defaultDepositAccountFlag);
    fields.required("expMonth", card.expMonth);
    fields.required("expYear", card.expYear);
    fields.ifPresent("holderName", card.holderName);
    fields.required("numberMasked", card.numberMasked);
    fields.required("zenopFinancialAccountId", card.zenopFinancialAccountId);
    fields.required("type", card.type);
}

// Collects pointers to the shared base, so that a caller can treat both kinds alike without
// copying. They point into this object's own vectors, so the object must outlive them too.
std::vector<const VRXFinancialAccountProtocol*> VRXFinancialAccounts::allAccounts() const {
    std::vector<const VRXFinancialAccountProtocol*> all;
    for (const auto& account : bankAccounts) {
        all.push_back(&account);
    }
    for (const auto& card : creditCards) {
        all.push_back(&card);
    }
    return all;
}

// When a bank account and a card both have the flag, the bank account wins, because it comes
// first. The result points into this object and not into the temporary list, so it remains usable
// after the return.
const VRXFinancialAccountProtocol* VRXFinancialAccounts::defaultWithdrawalAccount() const {
    for (const auto* account : allAccounts()) {
        if (account->defaultWithdrawalAccountFlag) return account;
    }
    return nullptr;
}

void VRXFinancialAccounts::setDefaultWithdrawalAccount(std::optional<std::int64_t> id) {
    moveFlag(*this, &VRXFinancialAccountProtocol::defaultWithdrawalAccountFlag, id);
}

void VRXFinancialAccounts::setDefaultDepositAccount(std::optional<std::int64_t> id) {
    moveFlag(*this, &VRXFinancialAccountProtocol::defaultDepositAccountFlag, id);
}

void describe(Fields& fields, VRXFinancialAccounts& accounts) {
    fields.type("VRXFinancialAccounts");
    fields.required({"accounts", "bankAccounts"}, accounts.bankAccounts);
    fields.required("creditCards", accounts.creditCards);
}

// The `id` comes from the base struct and starts as `noId`, so an answer that nobody filled in
// carries -1, a number that `randomIdentifier` cannot draw.
void describe(Fields& fields, VRXBankAccountCreateResponse& response) {
    fields.type("VRXBankAccountCreateResponse");
    fields.required("id", response.id);
}

void describe(Fields& fields, VRXCreditCardCreateResponse& response) {
    fields.type("VRXCreditCardCreateResponse");
    fields.required("id", response.id);
    fields.ifPresent("saferpayConfirmationUrl", response.saferpayConfirmationUrl);
    fields.ifPresent("saferpayToken", response.saferpayToken);
}

void describe(Fields& fields, FinancialAccountsCurrentResponse& response) {
    fields.type("FinancialAccountsCurrentResponse");
    fields.required("zenopFinancialAccountId", response.zenopFinancialAccountId);
}

}  // namespace fauxnet
