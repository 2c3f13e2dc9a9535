// Sink metadata (record tracks), base and version-7 forms, both ways: legacy records of
// any bytes (addresses and tags without a NUL, any values) to a SinkMetadata and back, and
// a SinkMetadata with unknown names, long texts and long tag lists to records and back.
#include <strings.h>

#include "TrackTargets.h"

namespace {

using namespace coreutils::fuzz;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;

constexpr size_t kAddress = AUDIO_DEVICE_ADDRESS_SIZE;

// Compares id and mac whatever the kind, so two addresses of one kind still differ if the member
// that kind leaves unused differs.
bool sameAddress(const DeviceAddress& lhs, const DeviceAddress& rhs) {
    return sameText(lhs.deviceType, rhs.deviceType) && lhs.address.kind == rhs.address.kind &&
           sameText(lhs.address.id, rhs.address.id) && lhs.address.mac == rhs.address.mac;
}

// Supplies the record-track half of the round trips that runTrackTarget drives: building inputs,
// predicting results with direct Common calls, and checking what comes back.
struct Sink : coreutils::testing::SinkKind {
    using Base = HalTrack;
    using V7 = HalTrackV7;
    static constexpr auto modelFromHal = &coreutils::model::sinkMetadataFromHal;
    static constexpr auto modelFromHalV7 = &coreutils::model::sinkMetadataFromHalV7;
    static constexpr auto modelToHal = &coreutils::model::sinkMetadataToHal;
    static constexpr auto modelToHalV7 = &coreutils::model::sinkMetadataToHalV7;

    // Gain is not compared here. Discriminator 1 is the device alternative, and the discriminators
    // are compared before rhs.destination.device() is read, so device() is called only on tracks
    // that hold one.
    static bool sameFields(const Track& lhs, const Track& rhs) {
        const bool device = lhs.destination.getDiscriminator() == 1;
        return sameText(lhs.source, rhs.source) &&
               lhs.destination.getDiscriminator() == rhs.destination.getDiscriminator() &&
               (!device || sameAddress(lhs.destination.device(), rhs.destination.device()));
    }

    // Sets a device as well as a source, so a conversion that leaves an old destination in place
    // for a record without one can be noticed.
    static void staleFields(Track* track) {
        track->source = "stale";
        DeviceAddress device;
        device.deviceType = "stale";
        track->destination.device(std::move(device));
    }

    static Base legacyBase(Input& in) {
        Base record;
        record.source = in.value(kSourceValues);
        record.gain = in.f32();
        record.destination_device = in.value(kDeviceValues);
        if (in.flag()) {
            // strncpy fills the rest of the 32 bytes with NULs, so no byte stays unset; a text of
            // 32 characters or more would leave no NUL at all.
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

    // Converts source before destination, the order in which CoreUtils.h lets the last failure
    // decide the status.
    static status_t expectFields(const Base& record, Track* track) {
        status_t status = 0;
        note(&status, Common::audioSourceFromHal(record.source, &track->source));
        copyBits(&track->gain, record.gain);
        // With device 0 the address bytes are ignored, whatever they hold, and the destination is
        // not touched.
        if (record.destination_device != 0) {
            DeviceAddress device;
            const status_t converted =
                    Common::deviceAddressFromHal(record.destination_device, record.destination_address, &device);
            // A failed conversion gives no device, but its status still counts.
            if (converted == 0) track->destination.device(std::move(device));
            note(&status, converted);
        }
        return status;
    }

    // For a track without a device, destination_device and destination_address keep what the
    // caller put in base.
    static status_t fieldsToHal(const Track& track, Base* base) {
        status_t status = 0;
        copyBits(&base->gain, track.gain);
        note(&status, Common::audioSourceToHal(track.source, &base->source));
        if (track.destination.getDiscriminator() == 1) {
            note(&status, Common::deviceAddressToHal(track.destination.device(), &base->destination_device,
                                                     base->destination_address));
        }
        return status;
    }

    // Same values, the address cut at its NUL (in the common library's spelling of a MAC
    // address).
    static void checkBack(const Base& back, const Base& record, const Track& track) {
        FUZZ_CHECK(back.source == record.source);
        // Compared as bits because a NaN gain is unequal to itself under ==, while 0.0 and -0.0
        // would pass as equal.
        FUZZ_CHECK(sameBits(back.gain, record.gain));
        FUZZ_CHECK(back.destination_device == record.destination_device);
        FUZZ_CHECK(terminatedWithin(back.destination_address, kAddress));
        if (record.destination_device == 0) {
            // Stray address bytes in a record without a device must not come back: all 32 are
            // zero.
            FUZZ_CHECK(sameBytes(back.destination_address, std::string(kAddress, '\0').data(), kAddress));
        } else if (track.destination.device().address.kind == DeviceAddress::Address::Kind::mac) {
            FUZZ_CHECK(strcasecmp(back.destination_address, record.destination_address) == 0);
        } else {
            // strcmp ends at the first NUL, so bytes after an embedded one may differ: "ab", NUL,
            // "cd" matches a returned "ab".
            FUZZ_CHECK(std::strcmp(back.destination_address, record.destination_address) == 0);
        }
    }

    // The base fields were checked by checkBack already.
    static void checkBackV7(const V7&, const V7&) {}

    static void checkTerminated(const Base& base) { FUZZ_CHECK(terminatedWithin(base.destination_address, kAddress)); }

    // The address text may come back respelled (a MAC address) or cut at an embedded NUL.
    static void checkAgain(const V7& again, const V7& record) {
        // Taking the address from again leaves it out of the bitwise comparison, which then covers
        // gain, channel mask and every tag byte; the address is compared separately below,
        // ignoring case.
        V7 expected = record;
        std::memcpy(expected.base.destination_address, again.base.destination_address, kAddress);
        FUZZ_CHECK(sameBits(again, expected));
        FUZZ_CHECK(strcasecmp(again.base.destination_address, record.base.destination_address) == 0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runTrackTarget<Sink>(data, size);
}
