#pragma once

// The user's bank accounts and credit cards, and the bodies of the routes that change them.

#include <Fauxnet/Commons/Prelude.h>
#include <Platform/Core/Json/Model.h>

namespace fauxnet {

// Requests

struct VRXBankAccountCreate {
    std::string accountId;
    std::optional<std::string> accountDescription;
    std::optional<std::string> ibanMasked;
};
void describe(Fields& fields, VRXBankAccountCreate& request);

struct VRXCreditCardCreate {
    std::optional<std::string> cardDescription;
    std::int64_t expMonth = 0;
    std::int64_t expYear = 0;
    std::string number;
    std::string holderName;
    std::string verificationCode;
};
void describe(Fields& fields, VRXCreditCardCreate& request);

/// The body of the add and replace routes.
struct VRXFinancialAccountsCreateRequest {
    std::optional<VRXBankAccountCreate> bankAccount;
    std::optional<VRXCreditCardCreate> creditCard;
    std::optional<std::string> accessToken;
};
void describe(Fields& fields, VRXFinancialAccountsCreateRequest& request);

/// The body of the defaults route.
struct FinancialAccountsCurrentRequest {
    std::optional<std::int64_t> depositFinancialAccountId;
    std::optional<std::int64_t> withdrawalFinancialAccountId;
};
void describe(Fields& fields, FinancialAccountsCurrentRequest& request);

// Accounts

/// What both kinds of account have.
struct VRXFinancialAccountProtocol {
    bool defaultDepositAccountFlag = false;
    bool defaultWithdrawalAccountFlag = false;
    std::int64_t identifier = 0;
    std::string zenopFinancialAccountId;
};

enum class VRXBankAccountLockStatus { none, debit, credit, total, inactive };
const WireNames& wireNames(VRXBankAccountLockStatus);

struct VRXBankAccount : VRXFinancialAccountProtocol {
    /// A new account with a random identifier from 0 to 20000.
    static VRXBankAccount create(const VRXBankAccountCreate& request);

    std::string ibanMasked;
    std::optional<VRXBankAccountLockStatus> bankAccountLockStatus;
    std::optional<std::string> bankAccountDescription;
};
void describe(Fields& fields, VRXBankAccount& account);

enum class VRXCreditCardType { unknown, masterCard, visa, discover, americanExpress };
const WireNames& wireNames(VRXCreditCardType);

struct VRXCreditCard : VRXFinancialAccountProtocol {
    /// A new card with a random identifier from 0 to 20000. Its type is always `visa`, and its number stays as sent.
    static VRXCreditCard create(const VRXCreditCardCreate& request);

    std::optional<std::string> creditCardDescription;
    std::int64_t expMonth = 0;
    std::int64_t expYear = 0;
    std::optional<std::string> holderName;
    std::string numberMasked;
    VRXCreditCardType type = VRXCreditCardType::unknown;
};
void describe(Fields& fields, VRXCreditCard& card);

/// The accounts document. Identifiers need not be unique.
struct VRXFinancialAccounts {
    /// The bank accounts, then the cards. The pointers hold until a list changes.
    std::vector<const VRXFinancialAccountProtocol*> allAccounts() const;

    /// The first of `allAccounts` that has the flag, or null.
    const VRXFinancialAccountProtocol* defaultWithdrawalAccount() const;

    // Each gives the flag to the accounts with that identifier and takes it from all others.
    void setDefaultWithdrawalAccount(std::optional<std::int64_t> id);
    void setDefaultDepositAccount(std::optional<std::int64_t> id);

    std::vector<VRXBankAccount> bankAccounts;
    std::vector<VRXCreditCard> creditCards;
};
void describe(Fields& fields, VRXFinancialAccounts& accounts);

// Answers

/// What the answers about both kinds of account have.
struct VRXFinancialAccountResponse {
    static constexpr std::int64_t noId = -1;

    std::int64_t id = noId;
};

struct VRXBankAccountCreateResponse : VRXFinancialAccountResponse {};
void describe(Fields& fields, VRXBankAccountCreateResponse& response);

struct VRXCreditCardCreateResponse : VRXFinancialAccountResponse {
    std::optional<std::string> saferpayConfirmationUrl;
    std::optional<std::string> saferpayToken;
};
void describe(Fields& fields, VRXCreditCardCreateResponse& response);

/// The answer of the defaults route.
struct FinancialAccountsCurrentResponse {
    std::string zenopFinancialAccountId;
};
void describe(Fields& fields, FinancialAccountsCurrentResponse& response);

}  // namespace fauxnet
