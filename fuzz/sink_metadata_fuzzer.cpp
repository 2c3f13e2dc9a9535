// Sink metadata (record tracks), base and version-7 forms, both ways: legacy records of
// any bytes (addresses and tags without a NUL, any values) to a SinkMetadata and back, and
// a SinkMetadata with unknown names, long texts and long tag lists to records and back.
#include <strings.h>

#include "TrackTargets.h"

namespace {

using namespace coreutils::fuzz;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;

// This is 32 by the record layout (44 bytes less the 12 before destination_address), and it is the
// bound for both filling and checking that field.
constexpr size_t kAddress = AUDIO_DEVICE_ADDRESS_SIZE;

// Both id and mac are compared whatever the kind, so a leftover in the one not in use counts as a
// difference.
bool sameAddress(const DeviceAddress& lhs, const DeviceAddress& rhs) {
    return sameText(lhs.deviceType, rhs.deviceType) && lhs.address.kind == rhs.address.kind &&
           sameText(lhs.address.id, rhs.address.id) && lhs.address.mac == rhs.address.mac;
}

// Holds what kTrackWays needs to know about record tracks. Source offers the same set of members
// for playback tracks, so the two must change together.
struct Sink : coreutils::testing::SinkKind {
    using Base = HalTrack;
    using V7 = HalTrackV7;
    static constexpr auto modelFromHal = &coreutils::model::sinkMetadataFromHal;
    static constexpr auto modelFromHalV7 = &coreutils::model::sinkMetadataFromHalV7;
    static constexpr auto modelToHal = &coreutils::model::sinkMetadataToHal;
    static constexpr auto modelToHalV7 = &coreutils::model::sinkMetadataToHalV7;

    static bool sameFields(const Track& lhs, const Track& rhs) {
        // Discriminator 1 is the device form. device() is read on rhs only after both
        // discriminators have compared equal.
        const bool device = lhs.destination.getDiscriminator() == 1;
        return sameText(lhs.source, rhs.source) &&
               lhs.destination.getDiscriminator() == rhs.destination.getDiscriminator() &&
               (!device || sameAddress(lhs.destination.device(), rhs.destination.device()));
    }

    // Plants values that a ...FromHal call must replace, since nothing of the earlier tracks may
    // survive it.
    static void staleFields(Track* track) {
        track->source = "stale";
        DeviceAddress device;
        device.deviceType = "stale";
        track->destination.device(std::move(device));
    }

    static Base legacyBase(Input& in) {
        Base record;
        // Each read consumes input, so reordering them changes what a saved input decodes to.
        record.source = in.value(kSourceValues);
        record.gain = in.f32();
        record.destination_device = in.value(kDeviceValues);
        if (in.flag()) {
            // strncpy fills the rest of the field with NULs, so no byte of the uninitialised
            // record stays unset.
            std::strncpy(record.destination_address, kAddresses[in.u8() % std::size(kAddresses)], kAddress);
        } else {
            in.bytes(record.destination_address, kAddress);
        }
        return record;
    }

    static void readFields(Input& in, Track* track) {
        track->source = in.name(kSourceNames);
        track->gain = in.f32();
        if (in.flag()) track->destination.device(deviceAddress<DeviceAddress>(in));
    }

    // Same values, the address cut at its NUL (in the common library's spelling of a MAC
    // address).
    static void checkBack(const Base& back, const Base& record, const Track& track) {
        FUZZ_CHECK(back.source == record.source);
        // Compared as bits because the gain may be a NaN, which == would report as different from
        // itself.
        FUZZ_CHECK(sameBits(back.gain, record.gain));
        FUZZ_CHECK(back.destination_device == record.destination_device);
        // Must precede the string comparisons: they end at back's NUL at the latest, even when the
        // record's 32 bytes hold none.
        FUZZ_CHECK(terminatedWithin(back.destination_address, kAddress));
        // With device 0 the address is never read, so even a filled one comes back as 32 zero
        // bytes.
        if (record.destination_device == 0) {
            FUZZ_CHECK(sameBytes(back.destination_address, std::string(kAddress, '\0').data(), kAddress));
        } else if (track.destination.device().address.kind == DeviceAddress::Address::Kind::mac) {
            // Only letter case may differ here, as in "aB" against "AB".
            FUZZ_CHECK(strcasecmp(back.destination_address, record.destination_address) == 0);
        } else {
            FUZZ_CHECK(std::strcmp(back.destination_address, record.destination_address) == 0);
        }
    }

    static void checkTerminated(const Base& base) { FUZZ_CHECK(terminatedWithin(base.destination_address, kAddress)); }

    static bool sameAgain(const Base& again, const Base& record) {
        return sameButRespelled(again, record, &Base::destination_address);
    }
};

}  // namespace

// libFuzzer calls this repeatedly in one process, so Sink keeps no mutable state between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runWay(kTrackWays<Sink>, data, size);
}
