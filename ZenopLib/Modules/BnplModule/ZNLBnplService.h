#pragma once

#include <memory>

#include <ZenopLib/Modules/BnplModule/ZNLBnplPreferences.h>

namespace zenop {

class ZNLBackendService;

/// Reads and changes whether the customer wants to buy now and pay later. Any thread; it answers on a thread of the
/// shared pool, not on the main queue, and errors are the transport's or the decoder's.
class ZNLBnplService {
public:
    virtual ~ZNLBnplService() = default;

    /// Asks the backend every time.
    virtual void bnplPreferences(Completion<ZNLGetBnplPreferencesResponse> completion) = 0;
    virtual void update(ZNLBnplPreferences bnplPreferences, Completion<> completion) = 0;
};

class ZNLBnplDefaultService : public ZNLBnplService {
public:
    explicit ZNLBnplDefaultService(std::shared_ptr<ZNLBackendService> service);

    void bnplPreferences(Completion<ZNLGetBnplPreferencesResponse> completion) override;
    void update(ZNLBnplPreferences bnplPreferences, Completion<> completion) override;

    std::shared_ptr<ZNLBackendService> service() const { return service_; }

private:
    const std::shared_ptr<ZNLBackendService> service_;
};

}  // namespace zenop
