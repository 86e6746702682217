#pragma once

// The merchant's side of the demo: a mock backend whose payment routes check the device's signature, as the real
// backend does.

#include <memory>
#include <string>

#include <Fauxnet/Server/FauxnetServer.h>

namespace wallet {

class Checkout {
public:
    /// A checkout that sells one item for `amount` francs, such as "12.50", to whoever scans its code.
    explicit Checkout(std::string amount);
    ~Checkout();

    /// The certificate of the device key whose signatures it accepts, in PEM form.
    void trust(const std::string& certificate);

    std::string address() const { return server_.address(); }

    /// Whether a confirmation came whose signature is the device's over exactly what was to be paid.
    bool wasPaid() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    fauxnet::FauxnetServer server_;
};

}  // namespace wallet
