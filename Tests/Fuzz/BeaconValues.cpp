// What a beacon advertises: the manufacturer data of its advertisement, applied to its entry, which the manager then
// shows in its debug information. The characteristic values of a pairing reach the connection only on the main queue
// of a live link, so they are exercised by the pairing tests over the simulated radio.

#include <Beaconry/Records/BLEBeaconEntry.h>
#include <Tests/Fuzz/Fuzzing.h>

using namespace beaconry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const BLEBeaconInfo info("0000F000-0000-1000-8000-00805F9B34FB");
    BLEBeaconEntry entry(info, nullptr);
    // An empty input advertises no manufacturer data; otherwise the bytes after the first are the data.
    const std::optional<platform::Bytes> manufacturerData =
        size == 0 ? std::nullopt : std::optional(platform::Bytes(data + 1, data + size));
    entry.updateFromManufacturerData(manufacturerData);

    const bool valid = manufacturerData && manufacturerData->size() >= 8 && (*manufacturerData)[0] == 0xFA &&
                       (*manufacturerData)[1] == 0xFA && (*manufacturerData)[2] == 0x01;
    fuzzing::expect(entry.beaconVersion() == (valid ? 2U : manufacturerData ? 0U : 1U), "the advertised version");
    if (valid) {
        fuzzing::expect(
            entry.major() == static_cast<std::uint32_t>((*manufacturerData)[3] << 8 | (*manufacturerData)[4]),
            "the major");
        fuzzing::expect(
            entry.minor() == static_cast<std::uint32_t>((*manufacturerData)[5] << 8 | (*manufacturerData)[6]),
            "the minor");
    }
    (void)entry.description();
    (void)entry.debugInfoState();
    return 0;
}
