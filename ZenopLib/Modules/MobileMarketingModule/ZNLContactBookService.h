#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zenop {

/// The host's contact book, which the home stream asks for the names behind phone numbers. Main queue.
class ZNLContactBookService {
public:
    virtual ~ZNLContactBookService() = default;

    /// The display name of the contact with that number, exactly as a campaign message carries it; nothing when the
    /// book knows none.
    virtual std::optional<std::string> contactDisplayNameWithPhoneNumber(std::string_view phoneNumber) = 0;
};

}  // namespace zenop
