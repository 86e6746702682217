/*
 * Runs a test program under a listener that rebuilds the process-wide state before each test and
 * drops the test's files after it. The listener leaves the directory's path in a file-level
 * string, from which testDirectory() serves it.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Text/Locale.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace platform;

std::string currentDirectory;

/// Gives each test the same world, and files of its own.
class FreshWorld : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        // Replaces the directory held so far, and comes first because the next line takes the root
        // from it.
        currentDirectory = directory_.emplace().path();
        Directories::setRoot(directory_->path());
        Locale::setCurrent(Locale("en_US"));
        TimeZone::setCurrent(*TimeZone::named("Europe/Zurich"));
        Application::setBundle({.identifier = "example.wallet"});
        Application::setScreenScale(2);
        Application::setState(ApplicationState::active);
    }

    void OnTestEnd(const testing::TestInfo&) override { directory_.reset(); }

    std::optional<TemporaryDirectory> directory_;
};

}  // namespace

const std::string& testDirectory() {
    return currentDirectory;
}

}  // namespace tests

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // The listener list takes ownership, so nothing here deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new tests::FreshWorld);
    return RUN_ALL_TESTS();
}
