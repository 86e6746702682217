#pragma once

// Turns every log of the libraries to its most verbose and keeps what they write, so that the wallet can look, at the
// end, through all it logged, printed and left in its files for the secrets that must never be there in the clear.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Values/Bytes.h>

namespace wallet {

class LeakAudit {
public:
    /// Makes the libraries log everything they can, sensitive data included. With `echo`, the lines also go to the
    /// console.
    explicit LeakAudit(bool echo);
    ~LeakAudit();

    /// Text that the wallet printed, such as an error's description.
    void note(std::string_view text);

    /// A secret that must appear nowhere: as it is, in hexadecimal or in Base64.
    void addSecret(std::string name, platform::ByteView secret);

    /// A private RSA key, known by its public modulus: its encoded form starts with the version and the modulus,
    /// which no public encoding of the key has.
    void addPrivateKey(std::string name, platform::ByteView modulus);

    /// "NAME in WHERE" for each secret found in the logs, in what was noted or in a file under `folder`.
    std::vector<std::string> findLeaks(const std::filesystem::path& folder);

private:
    struct Capture;
    struct Needle {
        std::string name;
        std::vector<std::string> forms;
    };

    std::shared_ptr<Capture> capture_;
    std::vector<Needle> needles_;
};

}  // namespace wallet
