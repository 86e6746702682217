#pragma once

#include <string>
#include <vector>

#include <Platform/Core/Environment/Application.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

class BundleInfoProvider {
public:
    virtual ~BundleInfoProvider() = default;

    /// The URL schemes that open the app.
    virtual std::vector<std::string> availableInAppURLSchemes() const = 0;
};

/// Answers from a bundle's information; by default from the host app's.
class AppBundle final : public BundleInfoProvider {
public:
    explicit AppBundle(Bundle bundle = Application::bundle()) : bundle_(std::move(bundle)) {}

    /// Only the first entry of "CFBundleURLTypes" counts. Empty when anything is missing or of another kind.
    std::vector<std::string> availableInAppURLSchemes() const override;

private:
    Bundle bundle_;
};

}  // namespace zenop
