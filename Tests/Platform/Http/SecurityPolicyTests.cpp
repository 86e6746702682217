/*
 * Builds small certificate chains from simulated authorities and asks a pinning policy whether
 * each is acceptable for one host name. The chains differ in one respect at a time, such as the
 * root, the name, the validity or the signature. A table then pairs each chain with a policy and
 * the expected verdict, so a new rule is tested by adding a row.
 */
#include <Platform/Http/SecurityPolicy.h>
#include <Simulators/Backend/Certificate.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace platform;
using simulators::Certificate;

TEST(SecurityPolicyTest, JudgesTheVerifiedChain) {
    const auto root = Certificate::root("Root");
    const auto authority = root.issueAuthority("Authority");
    // Another certificate for the same authority and key: pinning its key must still match chains
    // that carry the older certificate.
    const auto renewed = root.renewAuthority(authority);
    const auto leaf = authority.issueServer("bank.test");
    const auto chainOf = [](const Certificate& server) { return server.identity().chain; };

    const ServerTrust genuine{chainOf(leaf), {root.der()}};
    const ServerTrust unknownRoot{chainOf(leaf)};
    const ServerTrust otherHost{chainOf(authority.issueServer("shop.test")), {root.der()}};
    const ServerTrust expired{chainOf(authority.issueServer("bank.test", Certificate::Validity::expired)),
                              {root.der()}};
    // No anchor is given here, so the chain can pass only under a policy that allows invalid
    // certificates.
    const ServerTrust selfMade{chainOf(Certificate::root("Mine").issueServer("bank.test"))};

    // Valid under the same root, with the pinned certificate merely sent along.
    ServerTrust bystander{chainOf(root.issueAuthority("Other").issueServer("bank.test")), {root.der()}};
    bystander.certificates.push_back(authority.der());

    // Names the pinned authority as its issuer, but another key signed it.
    const ServerTrust forged{{Certificate::root("Authority").issueServer("bank.test").der(), authority.der()}};

    using enum PinningMode;
    const struct {
        const char* name;
        // The initializers give the mode, the pins, whether invalid chains are allowed and whether
        // the host name is checked. Allowing invalid chains does not switch the name check off, as
        // "invalid allowed, other host" shows. Pinned certificates also serve as anchors, so the
        // authority alone carries unknownRoot. Pinned keys do not, and that chain then needs the
        // third value set to true.
        SecurityPolicy policy;
        ServerTrust trust;
        bool isAccepted;
    } cases[] = {
        {"no pinning", {none}, genuine, true},
        {"no pinning, unknown root", {none}, unknownRoot, false},
        {"no pinning, invalid allowed", {none, {}, true}, selfMade, true},
        {"invalid allowed, other host", {none, {}, true}, otherHost, false},
        {"intermediate", {certificate, {authority.der()}}, genuine, true},
        {"root", {certificate, {root.der()}}, genuine, true},
        {"leaf", {certificate, {leaf.der()}}, genuine, true},
        {"intermediate as the only anchor", {certificate, {authority.der()}}, unknownRoot, true},
        {"key", {publicKey, {authority.der()}}, genuine, true},
        {"key of a renewed certificate", {publicKey, {renewed.der()}}, genuine, true},
        {"key, unknown root", {publicKey, {authority.der()}}, unknownRoot, false},
        {"key, unknown root allowed", {publicKey, {authority.der()}, true}, unknownRoot, true},
        {"no pins", {certificate}, genuine, false},
        {"no keys", {publicKey, {}, true}, genuine, false},
        {"unreadable pin", {certificate, {toBytes("junk")}}, genuine, false},
        {"bystander", {certificate, {authority.der()}}, bystander, false},
        {"bystander's key", {publicKey, {authority.der()}, true}, bystander, false},
        {"forged", {certificate, {authority.der()}, true}, forged, false},
        {"forged key", {publicKey, {authority.der()}, true}, forged, false},
        {"other host", {certificate, {authority.der()}}, otherHost, false},
        {"other host, name unchecked", {certificate, {authority.der()}, false, false}, otherHost, true},
        {"expired", {certificate, {authority.der()}}, expired, false},
        {"expired, invalid allowed", {certificate, {authority.der()}, true}, expired, true},
        {"nothing presented", {none, {}, true, false}, {}, false},
    };
    for (const auto& [name, policy, trust, isAccepted] : cases) {
        // The host stays the same for all rows, so a wrong name has to come from the leaf.
        EXPECT_EQ(policy.evaluateServerTrust(trust, "bank.test"), isAccepted) << name;
    }
}

}  // namespace
}  // namespace tests
