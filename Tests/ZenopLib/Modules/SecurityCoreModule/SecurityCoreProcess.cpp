// Another process of the app under test. It exits with the code of the security core's error, if there is one.
//
//     SecurityCoreProcess ROOT sign PIN TEXT          writes the signature
//     SecurityCoreProcess ROOT change OLD NEW WRITE   kills itself at that write to the keychain

#include <csignal>
#include <cstdio>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Environment/Directories.h>
#include <Tests/Support/Security/QuickSecurityConfiguration.h>
#include <Tests/ZenopLib/Modules/SecurityCoreModule/FaultyVault.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderDefaultService.h>

using namespace zenop;

int main(int count, char** arguments) {
    const std::vector<std::string> words(arguments, arguments + count);
    Application::setBundle({.identifier = "example.wallet"});
    Directories::setRoot(words.at(1));
    const auto vault = tests::FaultyVault::install();
    ZNLSignatureProviderDefaultService service(std::make_shared<tests::QuickSecurityConfiguration>());
    const Secret pin(words.at(3));

    if (words.at(2) == "change") {
        vault->failSave(std::stoi(words.at(5)));
        vault->beforeFailing = [] { std::raise(SIGKILL); };
        const auto changed = service.changePinWithOldPin(pin, Secret(words.at(4)));
        return changed ? 0 : changed.error().code();
    }

    const auto signer = service.getDeviceSignerWithPin(pin);
    if (!signer) return signer.error().code();
    const Bytes signature = (*signer)->signData(asBytes(words.at(4))).value().value();
    std::fwrite(signature.data(), 1, signature.size(), stdout);
}
