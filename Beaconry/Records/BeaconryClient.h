#pragma once

#include <memory>
#include <optional>

#include <Platform/Core/Errors/Error.h>

namespace beaconry {

class Beaconry;

/// The party on whose behalf one pairing runs. The pairing holds it weakly and calls it on the main queue.
class BeaconryClient {
public:
    virtual ~BeaconryClient() = default;

    /// Before anything is connected; false ends the pairing with code 14.
    virtual bool shouldStartPairing(const std::shared_ptr<Beaconry>& pairing) = 0;
    virtual void didStartPairing(const std::shared_ptr<Beaconry>& pairing) = 0;

    /// The beacon's answers are all in; expected to answer with `sendTransactionCode` or `stop`. At most once.
    virtual void authenticatePairing(const std::shared_ptr<Beaconry>& pairing) = 0;

    /// Exactly once; no error means success.
    virtual void didCompletePairing(const std::shared_ptr<Beaconry>& pairing,
                                    const std::optional<platform::Error>& error) = 0;
};

}  // namespace beaconry
