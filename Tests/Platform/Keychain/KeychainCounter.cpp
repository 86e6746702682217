// Another process of the app under test: KeychainCounter ROOT file|secret-service COUNT
// Adds COUNT bytes to the item "tally" of the service "wallet", one transaction each.

#include <cstdlib>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Keychain/Keychain.h>

using namespace platform;

int main(int, char** arguments) {
    Application::setBundle({.identifier = "example.wallet"});
    Directories::setRoot(arguments[1]);
    if (std::string_view(arguments[2]) != "file") Keychain::setVault(std::make_shared<SecretServiceVault>());

    for (int left = std::atoi(arguments[3]); left > 0; --left) {
        auto transaction = Keychain("wallet").begin();
        if (!transaction) return EXIT_FAILURE;
        KeychainItem tally = KeychainItems(transaction->items())["tally"];
        tally.data.push_back('|');
        if (!transaction->set("tally", tally) || !transaction->commit()) return EXIT_FAILURE;
    }
}
