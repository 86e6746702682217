#pragma once

// The local copy of the user's loyalty subscriptions, which gives the payment screen its cards. Main queue. A host may
// derive the wrapper and override any of its operations.

#include <memory>
#include <vector>

#include <ZenopLib/Models/Loyalty/ZNLLoyaltyEnumerations.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/BaseStore.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/StoredAttributes.h>

namespace zenop {

class LocalLoyaltySubscription : public ZNLStoredObject {
public:
    ZNL_STORED_ATTRIBUTE(Uuid, programUuid, setProgramUuid)
    /// The library never writes it.
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, logoUuid, setLogoUuid)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, programNumber, setProgramNumber)
    /// The library never writes it.
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, status, setStatus)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, title, setTitle)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, iconPath, setIconPath)
    /// Kept across refreshes; the host may set it.
    ZNL_STORED_ATTRIBUTE(Date, lastUsed, setLastUsed)
    ZNL_STORED_ATTRIBUTE(std::string, programColor, setProgramColor)
    ZNL_STORED_ATTRIBUTE(bool, showOnPaymentScreen, setShowOnPaymentScreen)
    /// The raw value of the programme's barcode type, not of its programme type.
    ZNL_STORED_ATTRIBUTE(std::int32_t, programTypeValue, setProgramTypeValue)
    ZNL_STORED_ATTRIBUTE(std::int32_t, programTitleThemeValue, setProgramTitleThemeValue)

    /// Dark for 0, light for any other value.
    virtual ZNLLoyaltyProgramTitleTheme programTitleTheme() const;
    virtual void setProgramTitleTheme(ZNLLoyaltyProgramTitleTheme theme);

    /// The barcode type; a value that names none reads as none.
    virtual ZNLLoyaltyProgramBarcodeType programType() const;
    virtual void setProgramType(ZNLLoyaltyProgramBarcodeType type);
};

using LocalLoyaltySubscriptions = std::vector<std::shared_ptr<LocalLoyaltySubscription>>;

class LocalLoyaltySubscriptionStore : public BaseStore<LocalLoyaltySubscription> {
public:
    using BaseStore::BaseStore;

    /// Most recently used first.
    LocalLoyaltySubscriptions allObjects() override;

    /// The cards with an EAN-13 barcode that ask to be shown, most recently used first.
    virtual LocalLoyaltySubscriptions allPaymentSubscriptions();
};

class LocalLoyaltySubscriptionStoreWrapper {
public:
    explicit LocalLoyaltySubscriptionStoreWrapper(std::shared_ptr<ObjectContext> context)
        : store(std::make_shared<LocalLoyaltySubscriptionStore>(std::move(context))) {}
    virtual ~LocalLoyaltySubscriptionStoreWrapper() = default;

    virtual const std::shared_ptr<ObjectContext>& context() const { return store->context(); }

    virtual std::shared_ptr<LocalLoyaltySubscription> newObject() { return store->newObject(); }
    virtual void deleteObject(const std::shared_ptr<LocalLoyaltySubscription>& row) { store->deleteObject(row); }
    virtual void deleteObjects(const LocalLoyaltySubscriptions& rows) { store->deleteObjects(rows); }
    virtual LocalLoyaltySubscriptions allObjects() { return store->allObjects(); }
    virtual LocalLoyaltySubscriptions allPaymentSubscriptions() { return store->allPaymentSubscriptions(); }
    virtual LocalLoyaltySubscriptions fetch(const FetchRequest& request) { return store->fetch(request); }
    virtual void save() { store->save(); }
    virtual FetchRequest newFetchRequest() { return store->newFetchRequest(); }

    const std::shared_ptr<LocalLoyaltySubscriptionStore> store;
};

}  // namespace zenop
