#include <csignal>
#include <future>

#include <gmock/gmock.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Files/Files.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Security/Random.h>
#include <Tests/Support/Security/QuickSecurityConfiguration.h>
#include <Tests/Support/Security/SecuritySupport.h>
#include <Tests/Support/TestSupport.h>
#include <Tests/ZenopLib/Modules/SecurityCoreModule/FaultyVault.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLSigningFunction.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderDefaultService.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
using Service = ZNLSignatureProviderDefaultService;

const std::string prefix = "ch.quorix.znlsignatureproviderservice.";
const std::string saltItem = prefix + "salt";
const std::string counterItem = prefix + "retrycounter";
const std::string versionItem = prefix + "certificationCreationVersion";
const std::string caVectorItem = prefix + "initializationVector.caPrivateKey";
const std::string signingVectorItem = prefix + "initializationVector.signingPrivateKey";
const std::string caCertificateItem = prefix + "caCert";
const std::string signingCertificateItem = prefix + "signingcert";
const std::string caKeyItem = "example.wallet.privateKey." + prefix + "CA.identifier";
const std::string signingKeyItem = "example.wallet.privateKey." + prefix + "Sign.identifier";
const std::string caPublicKeyItem = "example.wallet.publicKey." + prefix + "CA.identifier";
const std::string signingPublicKeyItem = "example.wallet.publicKey." + prefix + "Sign.identifier";

const Secret pin("135790");
const Secret otherPin("246801");

/// "ok", the error's code, or for a wrong PIN "204/" and the remaining retries.
template <class T>
std::string outcome(const Result<T>& result) {
    if (result) return "ok";
    const Error& error = result.error();
    EXPECT_TRUE(error.is<ZNLSecurityCoreError>());
    const std::string code = std::to_string(error.code());
    return code == "204" ? code + "/" + std::to_string(ZNLSecurityCoreError::remainingRetries(error)) : code;
}

/// Lets the random source answer that many times and fail from then on.
Subscription failRandomAfter(int successes) {
    return replaceRandomSource([left = std::make_shared<int>(successes)](std::span<std::uint8_t> buffer) -> Result<> {
        if (--*left < 0) return Failure(Error::posix(EIO, "random"));
        std::ranges::fill(buffer, 7);
        return {};
    });
}

/// A device on which no keys have been made.
class NewDevice : public testing::Test {
protected:
    /// Counts the derivations, each of which asks for the rounds.
    struct Configuration : QuickSecurityConfiguration {
        mutable int derivations = 0;
        std::uint64_t rounds() const override {
            ++derivations;
            return QuickSecurityConfiguration::rounds();
        }
    };

    NewDevice() { Application::setBundle({.identifier = "example.wallet", .info = {{"CFBundleVersion", "6.1"}}}); }
    ~NewDevice() override {
        Keychain::setVault(nullptr);
        ServerTimeSyncManager::shared().setDeviceTimeOffset(0s);
    }

    KeychainItems items() const { return valueOf(Keychain(store->serviceName()).items()); }

    /// The items that differ from `before`, or are there on one side only.
    std::vector<std::string> changedSince(const KeychainItems& before) const {
        std::vector<std::string> keys;
        const KeychainItems now = items();
        KeychainItems all = now;
        all.insert(before.begin(), before.end());
        for (const auto& [key, item] : all) {
            if (!before.contains(key) || !now.contains(key) || before.at(key) != item) keys.push_back(key);
        }
        return keys;
    }

    /// Whether the PIN opens both keys, and each belongs to its stored certificate. Counts no wrong PIN.
    bool opensBothKeys(const Secret& candidate) {
        const auto works = [](const auto& signer, const auto& certificate) {
            return signer && *signer &&
                   isSignedBy(certificate.value(), valueOf((*signer)->signData(Bytes{1})).value(), Bytes{1}) &&
                   (*signer)->getPublicKey() == readCertificate(*certificate).modulus;
        };
        const std::int64_t count = store->integerForKey(counterItem);
        const bool opens = works(service.getDeviceSignerWithPin(candidate), service.getDeviceCertificate()) &&
                           works(service.getDeviceCASignerWithPin(candidate), service.getDeviceCACertificate());
        store->setInteger(count, counterItem);
        return opens;
    }

    static CommandOutcome inAnotherProcess(std::vector<std::string> words) {
        words.insert(words.begin(), {SECURITY_CORE_PROCESS, testDirectory()});
        return runCommand(words);
    }

    ManualClock clock;
    std::shared_ptr<FaultyVault> vault = FaultyVault::install();
    std::shared_ptr<Configuration> configuration = std::make_shared<Configuration>();
    std::shared_ptr<KeychainStore> store = std::make_shared<KeychainStore>(prefix + "store");
    Service service{configuration};
};

/// A device with keys under `pin`.
class Device : public NewDevice {
protected:
    Device() { valueOf(service.initializeKeysWithPin(pin)); }

    ZNLCertificateDescription beginSigningReplacement(std::optional<Date> expiration = std::nullopt) {
        return valueOf(service.certificateDescriptionWithSigningCertificateWithKey(pin, expiration));
    }
};

TEST_F(NewDevice, HasOnlyACounter) {
    EXPECT_EQ(items(), (KeychainItems{{counterItem, {Bytes(8)}}}));
    EXPECT_EQ(valueOf(service.getDeviceSignerWithPin(pin)), nullptr);
    EXPECT_EQ(valueOf(service.getDeviceCASignerWithPin(pin)), nullptr);
    EXPECT_FALSE(service.getDeviceCertificate() || service.getDeviceCertificateFingerprint());
    EXPECT_FALSE(service.isOfflineLocked());
}

TEST_F(NewDevice, IssuesItsOwnCertificatesAtTheServersTime) {
    const Date serverTime = date("2026-01-15T09:30:00Z");
    ServerTimeSyncManager::shared().updateDeviceTimeOffset(serverTime);
    valueOf(service.initializeKeysWithPin(pin));

    const std::string caCertificate = service.getDeviceCACertificate().value();
    const auto ca = readCertificate(caCertificate);
    const auto signing = readCertificate(service.getDeviceCertificate().value());
    EXPECT_EQ(ca.subject, "/C=CH/O=ZENOP/CN=" + configuration->caIssuerName());
    EXPECT_THAT(signing.subject, testing::MatchesRegex("/C=CH/O=ZENOP/CN=[-0-9a-f]{36}"));
    EXPECT_TRUE(isIssuedBy(caCertificate, caCertificate));
    EXPECT_TRUE(isIssuedBy(*service.getDeviceCertificate(), caCertificate));
    EXPECT_EQ(ca.notAfter, serverTime + 315'360'000s);
    EXPECT_EQ(signing.notAfter, serverTime + 63'072'000s);
    for (const auto& facts : {ca, signing}) {
        EXPECT_EQ(facts.notBefore, serverTime);
        EXPECT_EQ(std::tuple(facts.version, facts.serial, facts.extensionCount, facts.modulus.size()),
                  std::tuple(2, 0, 0, 256U));
        EXPECT_EQ(facts.signatureAlgorithm, "sha256WithRSAEncryption");
    }

    EXPECT_EQ(service.getDeviceCACertificateFingerprint(), ca.sha256Fingerprint);
    const auto signer = valueOf(service.getDeviceSignerWithPin(pin));
    EXPECT_EQ(signer->getCertificate(), service.getDeviceCertificate());
    EXPECT_EQ(signer->getCertificateFingerprint(), signing.sha256Fingerprint);
    EXPECT_TRUE(opensBothKeys(pin));
}

TEST_F(NewDevice, StoresKeysThatTheOpensslCommandUnwrapsAndNoPlainOnes) {
    const CapturedLog log;
    valueOf(Service().initializeKeysWithPin(pin));
    EXPECT_THAT(
        changedSince({}),
        UnorderedElementsAre(saltItem, counterItem, versionItem, caVectorItem, signingVectorItem, caCertificateItem,
                             signingCertificateItem, caKeyItem, signingKeyItem, caPublicKeyItem, signingPublicKeyItem));

    const Bytes salt = store->dataForKey(saltItem).value();
    EXPECT_EQ(salt.size(), 8U);
    const auto derived =
        runCommand({"openssl", "kdf", "-binary", "-keylen", "24", "-kdfopt", "digest:SHA256", "-kdfopt", "pass:135790",
                    "-kdfopt", "hexsalt:" + encodeHex(salt), "-kdfopt", "iter:10000", "PBKDF2"});
    const std::string aesKey = encodeHex(asBytes(encodeBase64(asBytes(derived.output))));
    const std::string privateKey = runCommand({"openssl", "enc", "-d", "-aes-256-cbc", "-a", "-A", "-K", aesKey, "-iv",
                                               encodeHex(store->dataForKey(signingVectorItem).value())},
                                              store->stringForKey(signingKeyItem).value())
                                       .output;
    ASSERT_TRUE(privateKey.starts_with("-----BEGIN RSA PRIVATE KEY-----\n"));
    EXPECT_EQ(runCommand({"openssl", "pkey", "-pubout"}, privateKey).output,
              readCertificate(service.getDeviceCertificate().value()).publicKey);

    for (const auto& [key, item] : items()) {
        EXPECT_FALSE(asText(item.data).contains("PRIVATE KEY")) << key;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testDirectory())) {
        if (entry.is_regular_file() && entry.file_size() > 0) {
            EXPECT_EQ(entry.path().filename(), "items.json");
        }
    }
    EXPECT_FALSE(log.contains("135790"));
}

TEST_F(NewDevice, NeedsAPinAVersionAndAWholeSalt) {
    const KeychainItems before = items();
    EXPECT_EQ(outcome(service.initializeKeysWithPin(std::nullopt)), "202");

    configuration->saltBits = 63;
    EXPECT_EQ(outcome(service.initializeKeysWithPin(pin)), "202");

    configuration->saltBits = 64;
    Application::setBundle({.identifier = "example.wallet"});
    EXPECT_EQ(outcome(service.initializeKeysWithPin(pin)), "202");
    EXPECT_EQ(items(), before);
}

TEST_F(NewDevice, StoresNothingWhenTheRandomSourceFails) {
    const KeychainItems before = items();
    const CapturedLog log;
    for (const int successes : {0, 1, 2}) {
        const auto fault = failRandomAfter(successes);
        EXPECT_EQ(outcome(service.initializeKeysWithPin(pin)), "202");
    }
    const auto fault = failRandomAfter(1);
    EXPECT_EQ(outcome(service.certificateDescriptionWithCACertificateWithKey(pin, std::nullopt)), "202");
    EXPECT_EQ(items(), before);
    EXPECT_TRUE(log.contains("Failed to generate random initialization vector for property: " + caVectorItem));
}

TEST_F(Device, ACertificateThatCannotBeBuiltCostsNoKey) {
    const KeychainItems before = items();
    configuration->country = "Switzerland";
    EXPECT_EQ(outcome(service.initializeKeysWithPin(otherPin)), "202");
    EXPECT_EQ(outcome(service.certificateDescriptionWithSigningCertificateWithKey(pin, std::nullopt)), "202");
    EXPECT_EQ(items(), before);
}

TEST_F(Device, NewKeysReplaceTheOldAndLiftTheLockButKeepSaltAndVectors) {
    service.activateOfflineLock();
    const KeychainItems before = items();
    valueOf(service.initializeKeysWithPin(otherPin));

    EXPECT_THAT(changedSince(before),
                UnorderedElementsAre(counterItem, caCertificateItem, signingCertificateItem, caKeyItem, signingKeyItem,
                                     caPublicKeyItem, signingPublicKeyItem));
    EXPECT_TRUE(opensBothKeys(otherPin));
    EXPECT_FALSE(opensBothKeys(pin));
}

TEST_F(Device, AnotherProcessSignsWhatTheOpensslCommandVerifies) {
    const Path folder = testDirectory();
    const auto key = runCommand({"openssl", "x509", "-pubkey", "-noout"}, service.getDeviceCertificate().value());
    valueOf(writeFileAtomically(folder / "key", asBytes(key.output)));
    valueOf(writeFileAtomically(folder / "signature", asBytes(inAnotherProcess({"sign", "135790", "pay"}).output)));

    const auto verified = runCommand(
        {"openssl", "dgst", "-sha256", "-verify", folder / "key", "-signature", folder / "signature"}, "pay");
    EXPECT_EQ(verified.output, "Verified OK\n");
}

TEST_F(Device, TheCreationVersionChoosesTheFingerprintsDigest) {
    const auto facts = readCertificate(service.getDeviceCertificate().value());
    for (const char* version : {"5.0", "05.00", "5", "4.9.9", "4.10", "5-1", ""}) {
        store->setString(version, versionItem);
        EXPECT_EQ(service.getDeviceCertificateFingerprint(), facts.sha1Fingerprint) << version;
    }
    for (const char* version : {"5.0.1", "5.1", "10", "5.0b", "beta", "100000000000000000000"}) {
        store->setString(version, versionItem);
        EXPECT_EQ(service.getDeviceCertificateFingerprint(), facts.sha256Fingerprint) << version;
    }
    store->deleteValueWithKey(versionItem);
    EXPECT_EQ(service.getDeviceCertificateFingerprint(), facts.sha1Fingerprint);
}

TEST_F(Device, ThreeWrongPinsLockItUntilTheCounterIsReset) {
    EXPECT_EQ(outcome(service.getDeviceSignerWithPin(otherPin)), "204/2");
    EXPECT_EQ(outcome(service.getDeviceSignerWithPin(pin)), "ok");
    EXPECT_EQ(outcome(service.getDeviceCASignerWithPin(std::nullopt)), "204/1");
    EXPECT_FALSE(service.isOfflineLocked());
    EXPECT_EQ(outcome(service.getDeviceSignerWithPin(Secret(std::string_view("135790\0\1", 8)))), "205");

    EXPECT_FALSE(service.storeSigningCertificateWithCertificateDescription(
        {prefix + "Sign.identifier", service.getDeviceCertificate().value(), ""}));
    EXPECT_EQ(inAnotherProcess({"sign", "135790", "pay"}).exitStatus, 205);
    EXPECT_EQ(outcome(service.changePinWithOldPin(pin, otherPin)), "205");
    EXPECT_EQ(outcome(service.certificateDescriptionWithSigningCertificateWithKey(pin, std::nullopt)), "205");
    EXPECT_EQ(outcome(service.resetFailureCounterWithPin(otherPin)), "204/0");
    EXPECT_EQ(store->dataForKey(counterItem), decodeHex("0300000000000000"));

    EXPECT_EQ(outcome(service.resetFailureCounterWithPin(pin)), "ok");
    EXPECT_FALSE(service.isOfflineLocked());
    EXPECT_TRUE(opensBothKeys(pin));
}

TEST_F(Device, ProcessesThatGuessSideBySideShareTheThreeTries) {
    std::vector<std::future<CommandOutcome>> guesses;
    for (int guess = 0; guess < 5; ++guess) {
        guesses.push_back(std::async(std::launch::async, [] { return inAnotherProcess({"sign", "0", "pay"}); }));
    }
    std::vector<int> codes;
    for (auto& guess : guesses) {
        codes.push_back(guess.get().exitStatus);
    }
    EXPECT_THAT(codes, UnorderedElementsAre(204, 204, 205, 205, 205));
    EXPECT_EQ(store->integerForKey(counterItem), 3);
}

TEST_F(Device, ALoweredLimitLeavesNoRetries) {
    service.activateOfflineLock();
    EXPECT_TRUE(service.isOfflineLocked());
    configuration->tries = 2;
    EXPECT_EQ(outcome(service.resetFailureCounterWithPin(otherPin)), "204/0");
}

TEST_F(Device, KeepsADerivedKeyOnlyWhileInTheForeground) {
    const auto derivationsToUnlock = [&] {
        configuration->derivations = 0;
        EXPECT_TRUE(opensBothKeys(pin));
        return configuration->derivations;
    };
    EXPECT_EQ(derivationsToUnlock(), 0);

    Application::setState(ApplicationState::background);
    Application::setState(ApplicationState::active);
    EXPECT_EQ(derivationsToUnlock(), 1);

    valueOf(service.resetFailureCounterWithPin(pin));
    EXPECT_EQ(derivationsToUnlock(), 1);

    const KeychainItems before = items();
    service.deleteAllKeys();
    for (const auto& [key, item] : before) {
        store->setData(item.data, key);
    }
    EXPECT_EQ(derivationsToUnlock(), 1);
}

TEST_F(Device, DamagedItemsGiveNoSigner) {
    store->setString("-----BEGIN RSA PUBLIC KEY-----\nAAAA\n-----END RSA PUBLIC KEY-----", signingPublicKeyItem);
    EXPECT_EQ(valueOf(service.getDeviceSignerWithPin(pin)), nullptr);

    store->setString("no certificate", caCertificateItem);
    EXPECT_EQ(valueOf(service.getDeviceCASignerWithPin(pin)), nullptr);

    store->setData(Bytes(15), caVectorItem);
    store->setData(Bytes{9}, counterItem);
    EXPECT_EQ(outcome(service.getDeviceCASignerWithPin(pin)), "204/2");
}

TEST_F(Device, ALockedKeychainNeitherRenewsTheSaltNorLiftsTheLock) {
    service.activateOfflineLock();
    const KeychainItems before = items();

    vault->loadFailure = KeychainStatus::interactionNotAllowed;
    for (const auto& operation : std::vector<std::function<void()>>{
             [&] { service.isOfflineLocked(); }, [&] { std::ignore = service.resetFailureCounterWithPin(pin); },
             [&] { Service{configuration}; }}) {
        EXPECT_TRUE(thrownBy(operation).reason().starts_with("Failed to read data from the Keychain"));
    }
    vault->loadFailure.reset();
    EXPECT_EQ(items(), before);
}

TEST_F(NewDevice, KeepsNoUnwrappedKeyAfterMakingOne) {
    ZNLSigningFunction function(store, configuration);
    valueOf(function.createAndStoreCertificatesWithKey(pin, "1"));
    valueOf(function.certificateDescriptionWithSigningCertificateWithKey(pin, std::nullopt));
    for (const std::string& identifier : {configuration->cAKeyIdentifier(), configuration->signingKeyIdentifier()}) {
        for (const std::string& tag : {ZNLRSACryptor::privateKeyIdentifierWithTag(identifier),
                                       ZNLRSACryptor::publicKeyIdentifierWithTag(identifier)}) {
            EXPECT_FALSE(function.cryptor().keyDataWithTag(tag, nullptr)) << tag;
        }
    }
}

TEST_F(Device, UnregisteringKeepsTheCaAndDeletingKeepsNothing) {
    ZNLSigningFunction function(store, configuration);
    const KeychainItems before = items();
    EXPECT_TRUE(function.isReady());
    EXPECT_TRUE(function.unregister());
    EXPECT_THAT(changedSince(before),
                UnorderedElementsAre(signingCertificateItem, signingKeyItem, signingPublicKeyItem));
    EXPECT_FALSE(function.isReady());
    EXPECT_TRUE(function.isCACertificateStored());

    valueOf(service.initializeKeysWithPin(pin));
    service.activateOfflineLock();
    service.deleteAllKeys();
    EXPECT_EQ(items(), KeychainItems());
    EXPECT_FALSE(service.isOfflineLocked());
}

TEST_F(Device, ADamagedKeychainIsClearedAtTheStartAndWhenTheKeysAreDeleted) {
    // A torn document reads as nothing at all, so no item of it can be deleted alone.
    valueOf(vault->save(store->serviceName(), R"({"items": {)"));
    EXPECT_TRUE(thrownBy([&] { service.getDeviceCertificate(); }).reason().starts_with("Failed to read data"));
    service.deleteAllKeys();
    EXPECT_EQ(items(), KeychainItems());
    EXPECT_FALSE(service.getDeviceCertificate());
    EXPECT_EQ(outcome(service.initializeKeysWithPin(pin)), "ok");

    // A keychain that cannot be read just now keeps its items, and the deletion still fails.
    vault->loadFailure = KeychainStatus::inputOutputFailed;
    EXPECT_TRUE(thrownBy([&] { service.deleteAllKeys(); }).reason().starts_with("Failed to delete item"));
    vault->loadFailure.reset();
    EXPECT_TRUE(service.getDeviceCertificate());

    // Torn before the app starts, it is cleared when the service is made, which would otherwise throw at every start.
    valueOf(vault->save(store->serviceName(), "{}"));
    const CapturedLog log;
    Service started{configuration};
    EXPECT_TRUE(log.contains("The keychain was damaged; its items are removed."));
    EXPECT_THAT(changedSince({}), ElementsAre(counterItem));
    EXPECT_EQ(store->integerForKey(counterItem), 0);
    EXPECT_FALSE(started.getDeviceCertificate());
    EXPECT_EQ(outcome(started.initializeKeysWithPin(pin)), "ok");
}

TEST_F(Device, APinChangeWrapsTheSameKeysAnew) {
    EXPECT_EQ(outcome(service.getDeviceSignerWithPin(otherPin)), "204/2");
    const KeychainItems before = items();
    valueOf(service.changePinWithOldPin(pin, otherPin));

    EXPECT_THAT(changedSince(before),
                UnorderedElementsAre(saltItem, caVectorItem, signingVectorItem, caKeyItem, signingKeyItem));
    EXPECT_TRUE(opensBothKeys(otherPin));
    EXPECT_EQ(outcome(service.getDeviceSignerWithPin(pin)), "204/1");
}

TEST_F(Device, APinChangeThatFailsChangesAtMostTheCount) {
    const KeychainItems before = items();
    EXPECT_EQ(outcome(service.changePinWithOldPin(otherPin, otherPin)), "ok");
    EXPECT_EQ(outcome(service.changePinWithOldPin(std::nullopt, otherPin)), "203");
    EXPECT_EQ(outcome(service.changePinWithOldPin(pin, std::nullopt)), "203");
    for (const int successes : {0, 1, 2}) {
        const auto fault = failRandomAfter(successes);
        EXPECT_EQ(outcome(service.changePinWithOldPin(pin, otherPin)), "203");
    }
    EXPECT_EQ(items(), before);

    EXPECT_EQ(outcome(service.changePinWithOldPin(otherPin, pin)), "204/2");
    EXPECT_THAT(changedSince(before), ElementsAre(counterItem));
}

TEST_F(Device, APinChangeSurvivesTheFailureOfEachWrite) {
    int write = 1;
    for (;; ++write) {
        vault->failSave(write);
        try {
            valueOf(service.changePinWithOldPin(pin, otherPin));
            break;
        } catch (const Exception& exception) {
            ASSERT_EQ(exception.name(), "ZNLInternalInconsistencyException");
            ASSERT_TRUE(opensBothKeys(pin)) << write;
        }
    }
    EXPECT_GT(write, 1);
    EXPECT_TRUE(opensBothKeys(otherPin));
}

TEST_F(Device, APinChangeSurvivesBeingKilledAtEachWrite) {
    int write = 1;
    while (inAnotherProcess({"change", "135790", "246801", std::to_string(write)}).exitStatus == 128 + SIGKILL) {
        ASSERT_TRUE(opensBothKeys(pin)) << write;
        ++write;
    }
    EXPECT_GT(write, 1);
    EXPECT_TRUE(opensBothKeys(otherPin));
}

TEST_F(Device, ReplacesTheSigningKeyOnlyInTheSecondPhase) {
    ServerTimeSyncManager::shared().setDeviceTimeOffset(1h);
    const KeychainItems before = items();
    const auto description = beginSigningReplacement(date("2060-01-15T12:00:00Z"));
    EXPECT_EQ(items(), before);

    const auto facts = readCertificate(description.certificate);
    EXPECT_EQ(facts.notBefore, date("2026-01-15T11:00:00Z"));
    EXPECT_EQ(facts.notAfter, date("2060-01-15T11:00:00Z"));
    EXPECT_NE(facts.subject, readCertificate(service.getDeviceCertificate().value()).subject);
    EXPECT_EQ(description.fingerprint, facts.sha256Fingerprint);
    EXPECT_TRUE(isIssuedBy(description.certificate, service.getDeviceCACertificate().value()));

    service.activateOfflineLock();
    vault->failSave(1);
    thrownBy([&] { std::ignore = service.storeSigningCertificateWithCertificateDescription(description); });
    vault->failSave(2);
    EXPECT_TRUE(service.storeSigningCertificateWithCertificateDescription(description));
    EXPECT_THAT(changedSince(before),
                UnorderedElementsAre(signingCertificateItem, signingKeyItem, signingPublicKeyItem));
    EXPECT_EQ(service.getDeviceCertificate(), description.certificate);
    EXPECT_TRUE(opensBothKeys(pin));
    EXPECT_FALSE(service.storeSigningCertificateWithCertificateDescription(description));
}

TEST_F(Device, ReplacesTheCaKeyWithoutCheckingThePin) {
    EXPECT_EQ(outcome(service.certificateDescriptionWithSigningCertificateWithKey(otherPin, std::nullopt)), "204/2");
    const auto description = valueOf(service.certificateDescriptionWithCACertificateWithKey(otherPin, Clock::now()));
    EXPECT_EQ(readCertificate(description.certificate).notAfter, Clock::now() + 315'360'000s);
    EXPECT_TRUE(isIssuedBy(description.certificate, description.certificate));

    EXPECT_TRUE(service.storeCACertificateWithCertificateDescription(description));
    EXPECT_EQ(valueOf(service.getDeviceCASignerWithPin(otherPin))->getCertificate(), description.certificate);
    EXPECT_EQ(store->integerForKey(counterItem), 0);
}

TEST_F(Device, TheSecondPhaseTakesOnlyThePendingPairsOwnCertificate) {
    const auto ca = valueOf(service.certificateDescriptionWithCACertificateWithKey(pin, std::nullopt));
    const auto signing = beginSigningReplacement();
    EXPECT_EQ(outcome(service.certificateDescriptionWithSigningCertificateWithKey(pin, Clock::now() - 1s)), "207");

    service.activateOfflineLock();
    const KeychainItems before = items();
    for (const ZNLCertificateDescription& wrong : {ca,
                                                   {ca.identifier, signing.certificate},
                                                   {signing.identifier, ca.certificate},
                                                   {signing.identifier, "no certificate"}}) {
        EXPECT_FALSE(service.storeSigningCertificateWithCertificateDescription(wrong));
    }
    EXPECT_FALSE(service.storeCACertificateWithCertificateDescription(signing));
    EXPECT_EQ(items(), before);

    EXPECT_TRUE(service.storeSigningCertificateWithCertificateDescription(
        {signing.identifier, "a remark\n" + signing.certificate}));
    EXPECT_EQ(service.getDeviceCertificate(), signing.certificate);
    EXPECT_TRUE(opensBothKeys(pin));
}

TEST_F(Device, APendingPairEndsWithThePinItWasWrappedFor) {
    const auto changePinAndBack = [](Service& changer) {
        valueOf(changer.changePinWithOldPin(pin, otherPin));
        valueOf(changer.changePinWithOldPin(otherPin, pin));
    };
    Service elsewhere(configuration);
    const std::function<void()> changes[] = {[&] { changePinAndBack(service); }, [&] { changePinAndBack(elsewhere); },
                                             [&] { valueOf(service.initializeKeysWithPin(pin)); },
                                             [&] { service.deleteAllKeys(); }};

    for (const auto& change : changes) {
        const auto description = beginSigningReplacement();
        change();
        const KeychainItems before = items();
        EXPECT_FALSE(service.storeSigningCertificateWithCertificateDescription(description));
        EXPECT_EQ(items(), before);
    }
}

}  // namespace
}  // namespace tests
