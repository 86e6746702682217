/*
 * Holds the library to its promise that a host can derive from the listed classes. The checks are
 * static assertions, so making one of these classes final, or taking away its virtual destructor,
 * stops this file from compiling instead of failing a test at run time. The classes are grouped
 * roughly by the area they serve, which keeps a failed assertion close to its cause.
 */
#include <type_traits>

#include <gmock/gmock.h>

#include <Beaconry/Beaconry.h>
#include <ZenopLib/Modules/SmartBeaconModule/BluetoothService.h>
#include <ZenopLib/ZenopLib.h>

namespace tests {
namespace {

using namespace zenop;

// True only if no class in the list is final and each has a virtual destructor, which lets a
// host's object be deleted through a pointer to its base. Both traits need the complete class, so
// a forward declaration is not enough.
template <class... Classes>
constexpr bool derivable = ((!std::is_final_v<Classes> && std::has_virtual_destructor_v<Classes>) && ...);

// The classes whose operations a host may override, whose only such operation may be their creation: a host derives
// from each. What the library then calls through the overrides is shown where each class is tested.
TEST(DerivableClassesTest, AHostMayDeriveFromEachClassWhoseOperationsItMayOverride) {
    static_assert(derivable<ZNLMobileMarketingItem, ZNLHomeStreamItem, ZNLMarketplaceItem, ZNLWalletItem,
                            ZNLRedeemableMarketingItem, ZNLRedeemedMarketingItem>);
    static_assert(derivable<ZNLUserOnFileDefaultService, ZNLUserOnFileRegistrationOperation, ZNLUserOnFileWebService,
                            ZNLCreateUofRegistrationHTTPRequest, ZNLCancelUofRegistrationHTTPRequest,
                            ZNLMonitorUofRegistrationHTTPRequest, ZNLUpdateUofConnectionsHTTPRequest,
                            ZNLCancelUofConnectionHTTPRequest, ZNLConfirmWithUofHTTPRequest,
                            ZNLConfirmWithUofAndAdditionalAuthenticationHTTPRequest>);
    static_assert(derivable<ZNLBnplDefaultService, ZNLConfirmPaymentWithBnplHTTPRequest, ZNLPaymentOperation,
                            ZNLCreatePairingHTTPRequest, ZNLMonitorPairingHTTPRequest, ZNLConfirmPaymentHTTPRequest,
                            ZNLConfirmWithAdditionalIssuerAuthenticationHTTPRequest, ZNLQrCodeScanHTTPRequest,
                            ZNLCodeResolutionOperation, ZNLCancelOrderHTTPRequest, ZNLCancelWithUofHTTPRequest>);
    static_assert(
        derivable<ZNLGetMobileConfigHTTPRequest, ZNLGetConfigurationsHTTPRequest, PersistenceDefaultService,
                  ZNLAsyncOperation, BluetoothService, ZNLClientCategoryComparator, ZNLCreateOrUpdateZenopIdHTTPRequest,
                  ZNLZenopIdDefaultService, ZNLAccountDefaultService, LocalLoyaltySubscription>);
    static_assert(derivable<ZNLAttachmentDefaultService, ZNLRemoteConfiguration, ZNLMobileMarketingFunction,
                            InactiveUsersSupportMigration>);
    static_assert(derivable<beaconry::BLERSSIFilter, beaconry::BLERSSIClassifier, beaconry::BeaconryStrategy>);
    // Reached only in a build where the assertions held; the test has nothing left to do at run
    // time.
    SUCCEED();
}

}  // namespace
}  // namespace tests
