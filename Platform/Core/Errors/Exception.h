#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

/// A programmer's mistake, or one of the few failures that a library cannot go on from. Everything else is an `Error`.
class Exception : public std::runtime_error {
public:
    Exception(std::string_view name, std::string_view reason);

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }

private:
    std::string name_;
    std::string reason_;
};

}  // namespace platform
