/*
 * Implements the getters for known experiments on top of the virtual experimentWithName(), so that
 * an implementation of the service only has to supply that one lookup.
 */
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationService.h>

namespace zenop {
namespace {

// `Known` must have a static `name` to search for and be constructible from a ZNLExperiment.
// Whether the experiment is active is not checked here, so a result only means that the
// configuration lists it.
template <class Known>
std::optional<Known> findIn(const ZNLRemoteConfigurationService& service) {
    auto experiment = service.experimentWithName(Known::name);
    if (!experiment) return std::nullopt;
    return Known{std::move(*experiment)};
}

}  // namespace

std::optional<ZNLPaymentSuccessAnimationExperiment> ZNLRemoteConfigurationService::paymentSuccessAnimationExperiment()
    const {
    return findIn<ZNLPaymentSuccessAnimationExperiment>(*this);
}

std::optional<DisableTenorGifExperiment> ZNLRemoteConfigurationService::disableTenorGifExperiment() const {
    return findIn<DisableTenorGifExperiment>(*this);
}

std::optional<DisableGiftWrappingExperiment> ZNLRemoteConfigurationService::disableGiftWrappingExperiment() const {
    return findIn<DisableGiftWrappingExperiment>(*this);
}

std::optional<RewardsAndLoyaltyExperiment> ZNLRemoteConfigurationService::rewardsAndLoyaltyExperiment() const {
    return findIn<RewardsAndLoyaltyExperiment>(*this);
}

std::optional<VoucherButtonInP2pGiftExperiment> ZNLRemoteConfigurationService::voucherButtonInP2pGiftExperiment()
    const {
    return findIn<VoucherButtonInP2pGiftExperiment>(*this);
}

}  // namespace zenop
