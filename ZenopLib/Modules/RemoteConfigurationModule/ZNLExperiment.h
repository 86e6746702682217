#pragma once

// The experiments that the backend runs. The library only serves them; acting on them is the host's business.

#include <string_view>

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

struct ZNLExperiment {
    /// The experiment's value.
    std::string configuration;
    Date endDate;
    std::string experimentName;
    std::string groupDescription;
    Date startDate;

    /// Whether the server's time lies between the two dates, both included.
    bool isActive() const;
};
void describe(Fields& fields, ZNLExperiment& experiment);

/// The remote configuration's section on experiments.
struct ZNLExperimentsModule {
    std::optional<std::vector<ZNLExperiment>> experiments;
};
void describe(Fields& fields, ZNLExperimentsModule& section);

// The experiments that hosts know, each with the name it is found by.

struct ZNLPaymentSuccessAnimationExperiment {
    static constexpr std::string_view name = "PaymentSuccessAnimation";

    ZNLExperiment experiment;

    const std::string& animation() const { return experiment.configuration; }
};

struct DisableTenorGifExperiment {
    static constexpr std::string_view name = "DisableTenorGif";

    ZNLExperiment experiment;
};

struct DisableGiftWrappingExperiment {
    static constexpr std::string_view name = "DisableGiftWrapping";

    ZNLExperiment experiment;
};

struct RewardsAndLoyaltyExperiment {
    static constexpr std::string_view name = "RLAtZenop";

    ZNLExperiment experiment;
};

struct VoucherButtonInP2pGiftExperiment {
    static constexpr std::string_view name = "VoucherButtonInP2pGift";

    ZNLExperiment experiment;
};

}  // namespace zenop
