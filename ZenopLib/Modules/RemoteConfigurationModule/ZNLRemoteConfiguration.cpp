#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfiguration.h>

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/Internal/ExperimentFields.h>

namespace zenop {

namespace {

/// 2001-01-01T00:00:00Z
constexpr Date referenceDate = dateSince1970(978'307'200);

// The two functions must stay inverse: reading adds the reference date and writing subtracts it. A
// stored 86400 becomes 2001-01-02T00:00:00Z and is written as 86400 again.
constexpr Conversion<Date> asStoredDate{
    [](const JsonReader& json) -> Result<Date> {
        const auto seconds = json.real();
        if (!seconds) return Failure(seconds.error());
        return referenceDate + Seconds(*seconds);
    },
    [](const Date& date) { return Value((date - referenceDate).count()); },
};

// Adds no data. The separate type selects the describe() below, which hands asStoredDate to
// describeExperiment().
struct StoredExperiment : ZNLExperiment {};

void describe(Fields& fields, StoredExperiment& stored) {
    describeExperiment(fields, stored, asStoredDate);
}

struct StoredExperiments {
    std::optional<std::vector<StoredExperiment>> experiments;
};

void describe(Fields& fields, StoredExperiments& stored) {
    fields.optional("Experiments", stored.experiments);
}

// Serves both directions, since either element type binds to a const ZNLExperiment&. No list stays
// no list, and an empty list stays an empty one.
template <class To, class From>
std::optional<std::vector<To>> listOf(const std::optional<std::vector<From>>& experiments) {
    if (!experiments) return std::nullopt;
    std::vector<To> list;
    for (const ZNLExperiment& experiment : *experiments) {
        list.push_back(To{experiment});
    }
    return list;
}

constexpr Conversion<ZNLExperimentsModule> asStoredExperiments{
    [](const JsonReader& json) -> Result<ZNLExperimentsModule> {
        const auto stored = Codec<StoredExperiments>::read(json);
        if (!stored) return Failure(stored.error());
        return ZNLExperimentsModule{listOf<ZNLExperiment>(stored->experiments)};
    },
    [](const ZNLExperimentsModule& section) {
        return encodeValue(StoredExperiments{listOf<StoredExperiment>(section.experiments)});
    },
};

}  // namespace

void describe(Fields& fields, ZNLRemoteConfiguration& configuration) {
    fields.type("ZNLRemoteConfiguration");
    fields.ifPresent("experimentsModule", configuration.experimentsModule, asStoredExperiments);
    fields.ifPresent("qrScannerModule", configuration.qrScannerModule);
    fields.ifPresent("smartBeaconModule", configuration.smartBeaconModule);
    // The store computes the configuration's age from this date, so it is the one required field.
    fields.required("updateDate", configuration.updateDate, asStoredDate);
}

Result<ZNLRemoteConfiguration> ZNLRemoteConfiguration::remoteConfigurationFromJSONData(ByteView data) {
    return decode<ZNLRemoteConfiguration>(data);
}

ZNLRemoteConfiguration::ZNLRemoteConfiguration(std::optional<ZNLExperimentsModule> experimentsModule,
                                               std::optional<ZNLQrScannerModule> qrScannerModule,
                                               std::optional<ZNLSmartBeaconModule> smartBeaconModule, Date updateDate)
    : experimentsModule(std::move(experimentsModule)),
      qrScannerModule(std::move(qrScannerModule)),
      smartBeaconModule(std::move(smartBeaconModule)),
      updateDate(updateDate) {}

Bytes ZNLRemoteConfiguration::encodeToJSON() const {
    return toBytes(writeJson(encode()));
}

Value ZNLRemoteConfiguration::encode() const {
    // Sees only the fields of this class, whatever the object's dynamic type. A derived class that
    // overrides encode() also changes the file, because encodeToJSON() calls it virtually.
    return encodeValue(*this);
}

}  // namespace zenop
