#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Values/Value.h>

namespace platform {

/// What an app says of itself.
struct Bundle {
    /// Names the app's directories and keychain. The default is the program's name.
    std::string identifier;

    /// Entries such as "CFBundleShortVersionString" and "CFBundleURLTypes".
    Dictionary info;

    /// The app's languages that suit the user, best first.
    std::vector<std::string> preferredLocalizations;
};

enum class ApplicationState { active, inactive, background };

/// The host app as the libraries see it. The host sets it; any thread may read it.
class Application {
public:
    // Posted on the default notification center.
    static constexpr std::string_view willResignActiveNotification = "platform.application.willResignActive";
    static constexpr std::string_view didEnterBackgroundNotification = "platform.application.didEnterBackground";
    static constexpr std::string_view willEnterForegroundNotification = "platform.application.willEnterForeground";
    static constexpr std::string_view didBecomeActiveNotification = "platform.application.didBecomeActive";
    /// Posted by the host when the system asks apps to free memory; caches empty themselves.
    static constexpr std::string_view didReceiveMemoryWarningNotification =
        "platform.application.didReceiveMemoryWarning";

    static Bundle bundle();
    static void setBundle(Bundle bundle);

    /// Pixels per point of the main screen: 2 until the host says otherwise.
    static double screenScale();
    static void setScreenScale(double scale);

    /// The app starts active.
    static ApplicationState state();

    /// Main queue. The way between active and background leads through inactive, and each step posts its notification.
    static void setState(ApplicationState state);
};

}  // namespace platform
