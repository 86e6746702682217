/*
 * Keeps the remote configuration fresh and answers questions from it. A refresh, started by a
 * caller or by the token notification, first checks the age of the stored configuration and asks
 * the backend only if that is too old. The answer then goes to adopt(), which decodes, stores and
 * notifies in that order, or a failed request goes to fallBackOnStoredConfiguration(). The lookups
 * read the store at each call and start no request. Update checks are passed on to a separate
 * service that uses the maintenance backend.
 */
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationDefaultService.h>

#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Queues/Clock.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLMobileConfig.h>

namespace zenop {
namespace {

using Service = ZNLRemoteConfigurationDefaultService;

constexpr Seconds maximumAge = std::chrono::days(1);

// Transport and decoding failures both reach the caller under this one code, with the original
// error as the cause.
Failure invalidConfiguration(const Error& cause) {
    return Failure(znlErrorWithCode(ZNLRemoteConfigurationErrorCode::invalidRemoteConfiguration, {}, cause));
}

}  // namespace

std::shared_ptr<Service> Service::create(std::shared_ptr<ZNLBackendService> backendService,
                                         std::shared_ptr<ZNLBackendService> maintenanceService,
                                         Path configurationFilePath) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Service> service(
        new Service(std::move(backendService), std::move(maintenanceService), std::move(configurationFilePath)));
    // Subscribing has to wait until a shared_ptr owns the service, as inside the constructor there
    // is no owner yet to refer to. The callback captures a plain pointer, so the subscription does
    // not keep the service alive.
    service->tokenSubscription_ = service->notificationCenter().addObserver(
        ZNL_SETTOKEN_SUCCESSFUL_NOTIFICATION, service->backendService_.get(),
        whileAlive(*service, [self = service.get()](const Notification&) { self->tokenDidSetSuccessfully(); }));
    return service;
}

Service::ZNLRemoteConfigurationDefaultService(std::shared_ptr<ZNLBackendService> backendService,
                                              std::shared_ptr<ZNLBackendService> maintenanceService,
                                              Path configurationFilePath)
    : backendService_(std::move(backendService)),
      store_(std::move(configurationFilePath)),
      applicationUpdateService_(std::move(maintenanceService)) {}

Path Service::defaultConfigurationFilePath() {
    return Directories::path(Directory::library) / "znlRemoteConfig.json";
}

NotificationCenter& Service::notificationCenter() const {
    return NotificationCenter::defaultCenter();
}

void Service::tokenDidSetSuccessfully() {
    // Nobody waits for this refresh, so a failure is only logged.
    refreshConfigurationWithCompletion([](Result<> result) {
        if (result) return;
        ZNL_LOG(error, generic, "RemoteConfigurationModul failed to refresh remote configuration. {}", result.error());
    });
}

void Service::refreshConfigurationWithCompletion(Completion<> completion) {
    // With a fresh configuration the completion runs directly, before this method returns.
    if (!shouldRefreshLocalConfiguration()) return completion({});

    // The answer is stored and the caller told even if the service's owner lets go of it meanwhile.
    auto answered = [self = shared_from_this(), updateDate = Clock::now(), completion = std::move(completion)](
                        const auto& response, const std::optional<Error>& error) {
        // The error is looked at first; a response that came with it is ignored.
        if (error) return completion(self->fallBackOnStoredConfiguration(*error));
        // The date was captured before the request was sent, so the time the backend took to
        // answer counts towards the configuration's age.
        completion(self->adopt(response ? response->getRawData() : std::nullopt, updateDate));
    };
    // The device characteristic is left empty. The request is sent as a raw one because adopt()
    // decodes the bytes itself and reports unreadable ones under this module's error code.
    const ZNLGetMobileConfigHTTPRequest request(ZNLMobileDeviceCharacteristics{});
    backendService_->executeRequest(HTTPRequestTransformer::znlRawBackendRequest(request), std::move(answered));
}

bool Service::shouldRefreshLocalConfiguration() const {
    // The comparison is strict: an age of 86400 seconds is still fresh, 86401 is not. With nothing
    // stored the age is Seconds::max(), so a refresh is due.
    return store_.remoteConfigurationAge() > maximumAge;
}

Result<> Service::fallBackOnStoredConfiguration(const Error& transportError) const {
    // Any stored configuration, however old, turns the failed request into a success, and the
    // transport error is then dropped.
    if (!store_.remoteConfiguration()) return invalidConfiguration(transportError);
    return {};
}

Result<> Service::adopt(std::optional<ByteView> answer, Date updateDate) {
    auto response = fromData<ZNLMobileConfigResponse>(answer);
    // Returns before the store is touched, so the previous configuration stays in use. Unlike a
    // failed request, an unreadable answer is reported even when something is stored.
    if (!response) return invalidConfiguration(response.error());

    store_.setRemoteConfiguration(std::make_shared<const ZNLRemoteConfiguration>(
        std::move(response->experimentsModule), std::move(response->qrScannerModule),
        std::move(response->smartBeaconModule), updateDate));
    // Comes after storing, so that an observer that queries the service from its callback gets the
    // new configuration.
    notifyObserversAboutConfigurationChange();
    return {};
}

void Service::addRemoteConfigurationObserver(const std::shared_ptr<ZNLRemoteConfigurationObserver>& observer) {
    observers_.add(observer);
}

void Service::removeRemoteConfigurationObserver(const ZNLRemoteConfigurationObserver& observer) {
    observers_.remove(&observer);
}

void Service::notifyObserversAboutConfigurationChange() {
    observers_.forEach([&](ZNLRemoteConfigurationObserver& observer) { observer.remoteConfigurationDidChange(*this); });
}

std::optional<ZNLExperiment> Service::experimentWithName(std::string_view name) const {
    // This shared pointer keeps the configuration alive during the search, even if another thread
    // replaces the current one; `experiments` below refers into it.
    const auto configuration = store_.remoteConfiguration();
    if (!configuration || !configuration->experimentsModule) return std::nullopt;
    const auto& experiments = configuration->experimentsModule->experiments;
    if (!experiments) return std::nullopt;

    for (const ZNLExperiment& experiment : *experiments) {
        if (experiment.experimentName == name) return experiment;
    }
    return std::nullopt;
}

std::optional<std::vector<ZNLSmartbeaconInfo>> Service::smartbeaconInfos() const {
    const auto configuration = store_.remoteConfiguration();
    if (!configuration || !configuration->smartBeaconModule) return std::nullopt;
    return configuration->smartBeaconModule->smartbeaconInfoList;
}

std::optional<ZNLQrScannerModule> Service::qrScannerConfiguration() const {
    const auto configuration = store_.remoteConfiguration();
    // Hands out a copy, which stays usable after the configuration has been replaced.
    return configuration ? configuration->qrScannerModule : std::nullopt;
}

void Service::applicationUpdatesWithParameters(const ZNLGetConfigurationsHTTPRequest& parameters,
                                               Completion<ZNLApplicationUpdateType> onCompletion) {
    applicationUpdateService_.applicationUpdatesWithParameters(parameters, std::move(onCompletion));
}

}  // namespace zenop
