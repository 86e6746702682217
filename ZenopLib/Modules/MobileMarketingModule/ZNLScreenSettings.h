/*
 * Keeps the settings of two screens, each as one plain `Values` struct inside a `Locked`. A getter
 * reads the struct under the lock and picks one field; a setter goes through `change`, which
 * writes one field under the same lock. Values that must belong together are best read from a copy
 * of the object, since the copy is taken in one step while two getter calls may have a write
 * between them.
 */
#pragma once

// What the campaign service is told with a screen's messages. Any thread: the location and Bluetooth events write
// single fields on the thread that delivers them.

#include <optional>

#include <Platform/Core/Utilities/Locked.h>
#include <Platform/Core/Values/Decimal.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

class ZNLHomeStreamSettings {
public:
    ZNLHomeStreamSettings(bool isOptinEnabled, bool isBleEnabled, bool isPushEnabled, bool isLocationEnabled,
                          Decimal latitude, Decimal longitude, std::optional<Decimal> balance);

    /// Everything off, the coordinates 0 and a balance of 0.
    static ZNLHomeStreamSettings defaultSettings();
    ZNLHomeStreamSettings makeCopy() const;

    // Written out because the fields have to be read through the other object's lock; the new
    // object starts with a lock of its own.
    ZNLHomeStreamSettings(const ZNLHomeStreamSettings& other) : values_(other.values_.get()) {}
    ZNLHomeStreamSettings& operator=(const ZNLHomeStreamSettings& other);

    bool isOptinEnabled() const { return values_.get().isOptinEnabled; }
    void setIsOptinEnabled(bool enabled) { change(&Values::isOptinEnabled, enabled); }
    bool isBleEnabled() const { return values_.get().isBleEnabled; }
    void setIsBleEnabled(bool enabled) { change(&Values::isBleEnabled, enabled); }
    bool isPushEnabled() const { return values_.get().isPushEnabled; }
    void setIsPushEnabled(bool enabled) { change(&Values::isPushEnabled, enabled); }
    bool isLocationEnabled() const { return values_.get().isLocationEnabled; }
    void setIsLocationEnabled(bool enabled) { change(&Values::isLocationEnabled, enabled); }
    Decimal latitude() const { return values_.get().latitude; }
    // Latitude and longitude are set in two separate steps, so a reader in between sees the new
    // latitude with the old longitude.
    void setLatitude(Decimal latitude) { change(&Values::latitude, latitude); }
    Decimal longitude() const { return values_.get().longitude; }
    void setLongitude(Decimal longitude) { change(&Values::longitude, longitude); }
    std::optional<Decimal> balance() const { return values_.get().balance; }
    // An empty optional means no balance, which is a different state from the zero that the
    // default settings hold.
    void setBalance(std::optional<Decimal> balance) { change(&Values::balance, balance); }

private:
    // The public constructor fills this struct by position. The four flags have the same type, so
    // reordering them here without reordering the constructor's list would still compile and
    // silently exchange their meaning.
    struct Values {
        bool isOptinEnabled = false;
        bool isBleEnabled = false;
        bool isPushEnabled = false;
        bool isLocationEnabled = false;
        Decimal latitude;
        Decimal longitude;
        std::optional<Decimal> balance = Decimal();
    };

    // The member pointer selects the field, and the assignment runs while the lock is held.
    // Reading the whole struct, altering it and setting it back would lose updates: with one
    // thread writing `latitude` and another `isBleEnabled`, the later write would restore the
    // other's old value. Here both survive.
    template <class Field, class Value>
    void change(Field Values::* field, Value value) {
        values_.with([&](Values& values) { values.*field = std::move(value); });
    }

    explicit ZNLHomeStreamSettings(Values values) : values_(std::move(values)) {}

    Locked<Values> values_;
};

class ZNLMarketplaceSettings {
public:
    ZNLMarketplaceSettings(bool isOptinEnabled, Decimal latitude, Decimal longitude, bool isLocationEnabled);

    /// Opt-in and location off, the coordinates 0.
    static ZNLMarketplaceSettings defaultSettings();
    ZNLMarketplaceSettings makeCopy() const;

    ZNLMarketplaceSettings(const ZNLMarketplaceSettings& other) : values_(other.values_.get()) {}
    ZNLMarketplaceSettings& operator=(const ZNLMarketplaceSettings& other);

    bool isOptinEnabled() const { return values_.get().isOptinEnabled; }
    void setIsOptinEnabled(bool enabled) { change(&Values::isOptinEnabled, enabled); }
    Decimal latitude() const { return values_.get().latitude; }
    void setLatitude(Decimal latitude) { change(&Values::latitude, latitude); }
    Decimal longitude() const { return values_.get().longitude; }
    void setLongitude(Decimal longitude) { change(&Values::longitude, longitude); }
    bool isLocationEnabled() const { return values_.get().isLocationEnabled; }
    void setIsLocationEnabled(bool enabled) { change(&Values::isLocationEnabled, enabled); }

private:
    // Filled by position as well, but in another order than the home stream's struct: the location
    // flag comes last, after the coordinates.
    struct Values {
        bool isOptinEnabled = false;
        Decimal latitude;
        Decimal longitude;
        bool isLocationEnabled = false;
    };

    // Writes a single field under the lock, so concurrent setters of different fields do not undo
    // each other.
    template <class Field, class Value>
    void change(Field Values::* field, Value value) {
        values_.with([&](Values& values) { values.*field = std::move(value); });
    }

    Locked<Values> values_;
};

}  // namespace zenop
