#pragma once

// The merchant's side of the demo: a backend on the loopback interface that checks what the wallet sends as the real
// one does: the PIN of the login, then the session's token on every request, the device's signatures over exactly what
// is paid or sent, and the certificate that the device issues for the merchant's key. It answers with the orders that
// happened.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Values/Bytes.h>
#include <Simulators/Backend/ScriptedBackend.h>

namespace wallet {

class Checkout {
public:
    /// A checkout that sells one item for `amount` francs, such as "12.50", to whoever scans its code, at a backend
    /// that signs the customer in with `pin`.
    Checkout(std::string amount, std::string pin);
    ~Checkout();

    std::string address() const;

    /// The device's certificates in PEM form: the one whose signatures it accepts, with the fingerprint by which the
    /// device names it, and the authority that must have issued the certificate of a merchant connection.
    void trust(const std::string& certificate, const std::string& fingerprint);
    void trustAuthority(const std::string& certificate);

    /// The codes on the counter: one to pay, one to keep the wallet on file.
    static std::string paymentCode() { return "https://pay.example/c/7Q2X"; }
    static std::string onFileCode() { return "https://pay.example/u/7Q2X"; }

    /// Whether a confirmation came whose signature is the device's over exactly what was to be paid.
    bool wasPaid() const;
    /// Whether the device sent `amount` francs, such as "20.00", to `mobileNumber` with `message`, signed over its
    /// amount and order.
    bool passedOn(std::string_view amount, std::string_view mobileNumber, std::string_view message) const;
    /// The UUIDs of the orders that the wallet's history is to keep of all those that the checkout serves: each one
    /// that happened, but not the one cancelled in the app.
    std::vector<std::string> ordersToKeep() const;

    /// The service of the checkout's beacon, which takes offline payments only; the backend's configuration names it.
    static std::string beaconService();

    /// What the beacon's side checks of an offline authorisation written to it: the device's signature over the
    /// reserved 500.00 CHF, and the HMAC that binds it to this handshake, keyed with the device's public key. The
    /// order then shows in the history.
    bool acceptsOfflineAuthorization(platform::ByteView code, platform::ByteView challenge,
                                     platform::ByteView randomResponse, std::uint16_t major, std::uint16_t minor);

    /// One line for each request that was refused or not expected.
    std::vector<std::string> problems() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    simulators::ScriptedBackend backend_;
};

}  // namespace wallet
