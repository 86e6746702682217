/*
 * Translates the raw integers of stored loyalty rows to and from their enumerations, and runs the
 * store's two sorted queries. Both queries go through one helper, so they share the same order.
 */
#include <ZenopLib/Modules/LoyaltyModule/LocalLoyaltySubscription.h>

namespace zenop {
namespace {

// Exists for its initialiser, which registers the entity class while static objects are set up;
// nothing here reads the flag itself.
[[maybe_unused]] const bool registered = registerEntityClass<LocalLoyaltySubscription>();

// The false asks for descending order, which puts the latest lastUsed first.
FetchRequest newestFirst(FetchRequest request) {
    request.sortDescriptors = {{"lastUsed", false}};
    return request;
}

}  // namespace

ZNLLoyaltyProgramTitleTheme LocalLoyaltySubscription::programTitleTheme() const {
    return programTitleThemeValue() == 0 ? ZNLLoyaltyProgramTitleTheme::dark : ZNLLoyaltyProgramTitleTheme::light;
}

void LocalLoyaltySubscription::setProgramTitleTheme(ZNLLoyaltyProgramTitleTheme theme) {
    setProgramTitleThemeValue(std::to_underlying(theme));
}

ZNLLoyaltyProgramBarcodeType LocalLoyaltySubscription::programType() const {
    return fromRawValue<ZNLLoyaltyProgramBarcodeType>(programTypeValue()).value_or(ZNLLoyaltyProgramBarcodeType::none);
}

void LocalLoyaltySubscription::setProgramType(ZNLLoyaltyProgramBarcodeType type) {
    setProgramTypeValue(std::to_underlying(type));
}

LocalLoyaltySubscriptions LocalLoyaltySubscriptionStore::allObjects() {
    return fetch(newestFirst(newFetchRequest()));
}

LocalLoyaltySubscriptions LocalLoyaltySubscriptionStore::allPaymentSubscriptions() {
    FetchRequest request = newestFirst(newFetchRequest());
    // The attributes are matched by their names as text, so renaming one in the class means
    // changing it here too; the compiler will not notice a mismatch.
    request.predicate =
        Predicate::equal("programTypeValue", std::int64_t{std::to_underlying(ZNLLoyaltyProgramBarcodeType::ean13)}) &&
        Predicate::equal("showOnPaymentScreen", true);
    return fetch(request);
}

}  // namespace zenop
