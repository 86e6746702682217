// The factory's services for transfers between customers and their attachments.

#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentDefaultService.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PDefaultService.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PWebService.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace zenop {

// Builds the transfer, remote and attachment services, each on its first request, and keeps them
// in one holder behind servicesLock_. The get methods fill an empty slot, the const readers return
// it as it stands, and the set methods overwrite it. getP2PService calls getAttachmentService
// while it already holds the lock, so servicesLock_ must be a lock that its owning thread can take
// again.
struct ZNLZenopLibraryFactory::P2PServices {
    std::shared_ptr<ZNLP2PService> p2pService;
    std::shared_ptr<ZNLP2PRemoteService> remoteService;
    std::shared_ptr<ZNLAttachmentService> p2pAttachmentService;
};

// Runs the body under the lock and returns its result by value, so a caller gets its own
// shared_ptr and not a reference into the holder. Const readers may create the holder too, which
// is why p2pServices_ has to be assignable in a const method.
template <class Body>
auto ZNLZenopLibraryFactory::withP2PServices(Body&& body) const {
    const std::lock_guard lock(servicesLock_);
    if (!p2pServices_) p2pServices_ = std::make_shared<P2PServices>();
    return body(*p2pServices_);
}

// The default service gets a web service of its own, separate from the one kept in remoteService,
// but shares the attachment service with callers of getAttachmentService.
std::shared_ptr<ZNLP2PService> ZNLZenopLibraryFactory::getP2PService() {
    return withP2PServices([&](P2PServices& services) {
        if (!services.p2pService) {
            services.p2pService = ZNLP2PDefaultService::create(
                std::make_shared<ZNLP2PWebService>(getBackendServiceScheme()), getAttachmentService());
        }
        return services.p2pService;
    });
}

std::shared_ptr<ZNLP2PRemoteService> ZNLZenopLibraryFactory::getRemoteService() {
    return withP2PServices([&](P2PServices& services) {
        if (!services.remoteService) {
            services.remoteService = std::make_shared<ZNLP2PWebService>(getBackendServiceScheme());
        }
        return services.remoteService;
    });
}

std::shared_ptr<ZNLAttachmentService> ZNLZenopLibraryFactory::getAttachmentService() {
    return withP2PServices([&](P2PServices& services) {
        if (!services.p2pAttachmentService) {
            services.p2pAttachmentService = std::make_shared<ZNLAttachmentDefaultService>(getBackendServiceScheme());
        }
        return services.p2pAttachmentService;
    });
}

void ZNLZenopLibraryFactory::injectCustomP2PService(std::shared_ptr<ZNLP2PService> service) {
    withP2PServices([&](P2PServices& services) { setOnce(services.p2pService, std::move(service), "P2PService"); });
}

// Builds nothing: the result is null until a service has been built, injected or set.
std::shared_ptr<ZNLP2PService> ZNLZenopLibraryFactory::p2pService() const {
    return withP2PServices([](P2PServices& services) { return services.p2pService; });
}

// Setting null empties the slot, so the next getP2PService builds a default service again.
void ZNLZenopLibraryFactory::setP2PService(std::shared_ptr<ZNLP2PService> service) {
    withP2PServices([&](P2PServices& services) { services.p2pService = std::move(service); });
}

std::shared_ptr<ZNLP2PRemoteService> ZNLZenopLibraryFactory::remoteService() const {
    return withP2PServices([](P2PServices& services) { return services.remoteService; });
}

void ZNLZenopLibraryFactory::setRemoteService(std::shared_ptr<ZNLP2PRemoteService> service) {
    withP2PServices([&](P2PServices& services) { services.remoteService = std::move(service); });
}

std::shared_ptr<ZNLAttachmentService> ZNLZenopLibraryFactory::p2pAttachmentService() const {
    return withP2PServices([](P2PServices& services) { return services.p2pAttachmentService; });
}

void ZNLZenopLibraryFactory::setP2PAttachmentService(std::shared_ptr<ZNLAttachmentService> service) {
    withP2PServices([&](P2PServices& services) { services.p2pAttachmentService = std::move(service); });
}

}  // namespace zenop
