#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <Platform/Core/Values/Decimal.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The values with which a placeholder processor fills an item's content template.
class ZNLPlaceholderProcessable {
public:
    virtual ~ZNLPlaceholderProcessable() = default;

    virtual std::optional<std::string> externalMessageId() const = 0;
    virtual std::optional<std::string> individualDiscount() const = 0;
    virtual std::optional<std::string> currentBalance() const = 0;
    virtual std::int64_t stampCurrent() const = 0;
    virtual std::string stampCurrentFormatted() const = 0;
    virtual std::int64_t stampMissing() const = 0;
    virtual std::string stampMissingFormatted() const = 0;
    virtual std::int64_t stampTotalRequired() const = 0;
    virtual std::string stampTotalRequiredFormatted() const = 0;
    virtual std::optional<std::string> p2pMobilePhoneNumber() const = 0;
    virtual std::optional<Decimal> p2pTransactionValue() const = 0;
    /// A date for the user to read.
    virtual std::optional<std::string> messageValidDate() const = 0;
    virtual std::optional<std::string> messageCreateDate() const = 0;
    virtual std::optional<std::string> messageText() const = 0;
    /// The campaign message as JSON, from which the variable placeholders come.
    virtual std::string originalSASMessage() const = 0;
};

}  // namespace zenop
