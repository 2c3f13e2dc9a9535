// Sink metadata (record tracks), base and version-7 forms, both ways: legacy records of
// any bytes (addresses and tags without a NUL, any values) to a SinkMetadata and back, and
// a SinkMetadata with unknown names, long texts and long tag lists to records and back.
// The expected fields come from the common library's own answers, called in the order in
// which the operations call it; the legacy vectors are allocated at exactly their size.
#include <strings.h>

#include "CoreUtils.h"
#include "FuzzSupport.h"
#include "TrackSupport.h"

namespace {

using namespace coreutils::fuzz;
using velmora::audio::policy::configuration::V7_1::AudioChannelMask;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;
using velmora::hardware::audio::V7_0::implementation::RecordTrackMetadata;
using velmora::hardware::audio::V7_0::implementation::SinkMetadata;
using Common = velmora::hardware::audio::common::V7_0::implementation::VeskUtils;
using Base = record_track_metadata;
using V7 = record_track_metadata_v7;

constexpr size_t kAddress = AUDIO_DEVICE_ADDRESS_SIZE;

bool sameAddress(const DeviceAddress& lhs, const DeviceAddress& rhs) {
    return sameText(lhs.deviceType, rhs.deviceType) && lhs.address.kind == rhs.address.kind &&
           sameText(lhs.address.id, rhs.address.id) && lhs.address.mac == rhs.address.mac;
}

bool sameTrack(const RecordTrackMetadata& lhs, const RecordTrackMetadata& rhs) {
    const bool device = lhs.destination.getDiscriminator() == 1;
    return sameText(lhs.source, rhs.source) && sameBits(lhs.gain, rhs.gain) &&
           lhs.destination.getDiscriminator() == rhs.destination.getDiscriminator() &&
           (!device || sameAddress(lhs.destination.device(), rhs.destination.device())) &&
           sameText(lhs.channelMask, rhs.channelMask) && sameTexts(lhs.tags, rhs.tags);
}

SinkMetadata stale() {
    std::vector<RecordTrackMetadata> tracks(5);
    for (auto& track : tracks) {
        track.source = "stale";
        track.channelMask = "stale";
        track.tags = std::vector<vesk_string>{"VX_OLD_tag"};
        DeviceAddress device;
        device.deviceType = "stale";
        track.destination.device(std::move(device));
    }
    SinkMetadata metadata;
    metadata.tracks = tracks;
    return metadata;
}

Base legacyBase(Input& in) {
    Base record;
    record.source = in.value(kSourceValues);
    record.gain = in.f32();
    record.destination_device = in.value(kDeviceValues);
    if (in.flag()) {
        std::strncpy(record.destination_address, kAddresses[in.u8() % std::size(kAddresses)], kAddress);
    } else {
        in.bytes(record.destination_address, kAddress);
    }
    return record;
}

// What sinkMetadataFromHal gives for the records, and its status.
status_t expectFromHal(const std::vector<Base>& records, std::vector<RecordTrackMetadata>* tracks) {
    status_t status = 0;
    tracks->resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        RecordTrackMetadata& track = (*tracks)[i];
        note(&status, Common::audioSourceFromHal(records[i].source, &track.source));
        track.gain = records[i].gain;
        if (records[i].destination_device != 0) {
            DeviceAddress device;
            const status_t converted = Common::deviceAddressFromHal(records[i].destination_device,
                                                                    records[i].destination_address, &device);
            if (converted == 0) track.destination.device(std::move(device));
            note(&status, converted);
        }
        track.channelMask = toString(static_cast<AudioChannelMask>(0));
    }
    return status;
}

// Legacy records back from tracks that came from them: same values, the address cut at its
// NUL (in the common library's spelling of a MAC address), the same tags.
void checkBackToHal(const std::vector<Base>& records, const SinkMetadata& metadata) {
    std::vector<Base> back;
    FUZZ_CHECK(CoreUtils::sinkMetadataToHal(metadata, &back) == 0);
    FUZZ_CHECK(back.size() == records.size());
    for (size_t i = 0; i < back.size(); ++i) {
        FUZZ_CHECK(back[i].source == records[i].source);
        FUZZ_CHECK(sameBits(back[i].gain, records[i].gain));
        FUZZ_CHECK(back[i].destination_device == records[i].destination_device);
        FUZZ_CHECK(terminatedWithin(back[i].destination_address, kAddress));
        if (records[i].destination_device == 0) {
            FUZZ_CHECK(sameBytes(back[i].destination_address, std::string(kAddress, '\0').data(), kAddress));
        } else if (metadata.tracks[i].destination.device().address.kind == DeviceAddress::Address::Kind::mac) {
            FUZZ_CHECK(strcasecmp(back[i].destination_address, records[i].destination_address) == 0);
        } else {
            FUZZ_CHECK(std::strcmp(back[i].destination_address, records[i].destination_address) == 0);
        }
    }
}

void legacyFirst(Input& in) {
    std::vector<Base> records(listLength(in));
    for (auto& record : records) record = legacyBase(in);
    const std::vector<Base> halTracks(records);

    std::vector<RecordTrackMetadata> expected;
    const status_t expectedStatus = expectFromHal(records, &expected);
    SinkMetadata metadata = stale();
    const status_t status = CoreUtils::sinkMetadataFromHal(halTracks, &metadata);
    FUZZ_CHECK(isCommonStatus(status));
    FUZZ_CHECK(status == expectedStatus);
    FUZZ_CHECK(metadata.tracks.size() == records.size());
    for (size_t i = 0; i < records.size(); ++i) FUZZ_CHECK(sameTrack(metadata.tracks[i], expected[i]));
    if (status == 0) checkBackToHal(records, metadata);
}

void legacyFirstV7(Input& in) {
    const bool vendorTagsOnly = in.flag();
    std::vector<V7> records(listLength(in));
    for (auto& record : records) {
        record.base = legacyBase(in);
        record.channel_mask = in.value(kChannelMaskValues);
        if (in.flag()) {
            std::strncpy(record.tags, kTagTexts[in.u8() % std::size(kTagTexts)], AUDIO_TAGS_SIZE);
        } else {
            in.bytes(record.tags, AUDIO_TAGS_SIZE);
        }
    }
    const std::vector<V7> halTracks(records);

    std::vector<Base> bases;
    for (const V7& record : records) bases.push_back(record.base);
    std::vector<RecordTrackMetadata> expected;
    status_t expectedStatus = expectFromHal(bases, &expected);
    std::vector<std::vector<std::string>> expectedTags;
    for (size_t i = 0; i < records.size(); ++i) {
        note(&expectedStatus, Common::audioChannelMaskFromHal(records[i].channel_mask, true, &expected[i].channelMask));
        std::vector<std::string> tags = Common::splitAudioTags(records[i].tags);
        if (vendorTagsOnly) tags = Common::filterOutNonVendorTags(tags);
        note(&expectedStatus, Common::audioTagsFromHal(tags, &expected[i].tags));
        expectedTags.push_back(tags);
    }

    SinkMetadata metadata = stale();
    const status_t status = CoreUtils::sinkMetadataFromHalV7(halTracks, vendorTagsOnly, &metadata);
    FUZZ_CHECK(isCommonStatus(status));
    FUZZ_CHECK(status == expectedStatus);
    FUZZ_CHECK(metadata.tracks.size() == records.size());
    for (size_t i = 0; i < records.size(); ++i) FUZZ_CHECK(sameTrack(metadata.tracks[i], expected[i]));
    if (status != 0) return;

    checkBackToHal(bases, metadata);
    std::vector<V7> back;
    FUZZ_CHECK(CoreUtils::sinkMetadataToHalV7(metadata, vendorTagsOnly, &back) == 0);
    FUZZ_CHECK(back.size() == records.size());
    for (size_t i = 0; i < back.size(); ++i) {
        FUZZ_CHECK(back[i].channel_mask == records[i].channel_mask);
        FUZZ_CHECK(terminatedWithin(back[i].tags, AUDIO_TAGS_SIZE));
        FUZZ_CHECK(Common::splitAudioTags(back[i].tags) == expectedTags[i]);
    }
}

SinkMetadata interfaceRecord(Input& in) {
    std::vector<RecordTrackMetadata> tracks(listLength(in));
    for (auto& track : tracks) {
        track.source = in.name(kSourceNames);
        track.gain = in.f32();
        if (in.flag()) track.destination.device(deviceAddress<DeviceAddress>(in));
        track.channelMask = in.name(kChannelMaskNames);
        track.tags = tagList(in);
    }
    SinkMetadata metadata;
    metadata.tracks = tracks;
    return metadata;
}

void interfaceFirst(Input& in) {
    const SinkMetadata metadata = interfaceRecord(in);
    const bool vendorTagsOnly = in.flag();
    const size_t n = metadata.tracks.size();

    std::vector<Base> bases(n);
    std::vector<V7> records(n);
    status_t baseStatus = 0;
    for (size_t i = 0; i < n; ++i) {
        const RecordTrackMetadata& track = metadata.tracks[i];
        Base& base = bases[i];
        std::memset(&base, 0, sizeof(base));
        base.gain = track.gain;
        note(&baseStatus, Common::audioSourceToHal(track.source, &base.source));
        if (track.destination.getDiscriminator() == 1) {
            note(&baseStatus, Common::deviceAddressToHal(track.destination.device(), &base.destination_device,
                                                         base.destination_address));
        }
    }
    status_t v7Status = baseStatus;
    for (size_t i = 0; i < n; ++i) {
        const RecordTrackMetadata& track = metadata.tracks[i];
        V7& record = records[i];
        std::memset(&record, 0, sizeof(record));
        record.base = bases[i];
        note(&v7Status, Common::audioChannelMaskToHal(track.channelMask, &record.channel_mask));
        note(&v7Status, Common::audioTagsToHal(vendorTagsOnly ? Common::filterOutNonVendorTags(track.tags) : track.tags,
                                               record.tags));
    }

    FUZZ_CHECK(toHal<Base>(in, bases, [&](std::vector<Base>* out) {
                   return CoreUtils::sinkMetadataToHal(metadata, out);
               }) == baseStatus);
    FUZZ_CHECK(toHal<V7>(in, records, [&](std::vector<V7>* out) {
                   return CoreUtils::sinkMetadataToHalV7(metadata, vendorTagsOnly, out);
               }) == v7Status);
    for (const V7& record : records) {
        FUZZ_CHECK(terminatedWithin(record.base.destination_address, kAddress));
        FUZZ_CHECK(terminatedWithin(record.tags, AUDIO_TAGS_SIZE));
    }
    if (v7Status != 0) return;

    // Back: gains and tags as they were; and once in legacy form, stable.
    const std::vector<V7> halTracks(records);
    SinkMetadata back;
    if (CoreUtils::sinkMetadataFromHalV7(halTracks, vendorTagsOnly, &back) != 0) return;
    FUZZ_CHECK(back.tracks.size() == n);
    for (size_t i = 0; i < n; ++i) {
        FUZZ_CHECK(sameBits(back.tracks[i].gain, metadata.tracks[i].gain));
        const vesk_vec<vesk_string>& tags = metadata.tracks[i].tags;
        FUZZ_CHECK(sameTexts(back.tracks[i].tags, vendorTagsOnly ? Common::filterOutNonVendorTags(tags) : tags));
    }
    std::vector<V7> again;
    FUZZ_CHECK(CoreUtils::sinkMetadataToHalV7(back, vendorTagsOnly, &again) == 0);
    FUZZ_CHECK(again.size() == n);
    for (size_t i = 0; i < n; ++i) {
        // The address text may come back respelled (a MAC address) or cut at an embedded NUL.
        V7 expected = records[i];
        std::memcpy(expected.base.destination_address, again[i].base.destination_address, kAddress);
        FUZZ_CHECK(sameBits(again[i], expected));
        FUZZ_CHECK(strcasecmp(again[i].base.destination_address, records[i].base.destination_address) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Log log;
    switch (in.u8() % 3) {
        case 0: legacyFirst(in); break;
        case 1: legacyFirstV7(in); break;
        default: interfaceFirst(in); break;
    }
    FUZZ_CHECK(Log::lines().empty());  // track metadata rejects nothing of its own
    return 0;
}
