/*
 * Builds, copies and assigns the two settings holders. A copy or an assignment reads the source's
 * whole `Values` in one go and stores it behind the target's own lock, so it never mixes fields
 * from before and after a concurrent write.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLScreenSettings.h>

namespace zenop {

ZNLHomeStreamSettings::ZNLHomeStreamSettings(bool isOptinEnabled, bool isBleEnabled, bool isPushEnabled,
                                             bool isLocationEnabled, Decimal latitude, Decimal longitude,
                                             std::optional<Decimal> balance)
    : values_(Values{isOptinEnabled, isBleEnabled, isPushEnabled, isLocationEnabled, std::move(latitude),
                     std::move(longitude), std::move(balance)}) {}

ZNLHomeStreamSettings ZNLHomeStreamSettings::defaultSettings() {
    // The defaults are the member initialisers of `Values`, so a change there changes this result
    // too.
    return ZNLHomeStreamSettings(Values());
}

ZNLHomeStreamSettings ZNLHomeStreamSettings::makeCopy() const {
    return *this;
}

ZNLHomeStreamSettings& ZNLHomeStreamSettings::operator=(const ZNLHomeStreamSettings& other) {
    // The source is read before `set` starts on this object, so `a = b` on one thread and `b = a`
    // on another do not wait for each other's lock.
    if (this != &other) values_.set(other.values_.get());
    return *this;
}

ZNLMarketplaceSettings::ZNLMarketplaceSettings(bool isOptinEnabled, Decimal latitude, Decimal longitude,
                                               bool isLocationEnabled)
    : values_(Values{isOptinEnabled, std::move(latitude), std::move(longitude), isLocationEnabled}) {}

ZNLMarketplaceSettings ZNLMarketplaceSettings::defaultSettings() {
    return ZNLMarketplaceSettings(false, Decimal(), Decimal(), false);
}

ZNLMarketplaceSettings ZNLMarketplaceSettings::makeCopy() const {
    return *this;
}

ZNLMarketplaceSettings& ZNLMarketplaceSettings::operator=(const ZNLMarketplaceSettings& other) {
    if (this != &other) values_.set(other.values_.get());
    return *this;
}

}  // namespace zenop
