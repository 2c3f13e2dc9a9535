// Source metadata (playback tracks), base and version-7 forms, both ways: legacy records
// of any bytes (tags without a NUL, any values) to a SourceMetadata and back, and a
// SourceMetadata with unknown names, long texts and long tag lists to records and back.
// The expected fields come from the common library's own answers, called in the order in
// which the operations call it; the legacy vectors are allocated at exactly their size.
#include "CoreUtils.h"
#include "FuzzSupport.h"
#include "TrackSupport.h"

namespace {

using namespace coreutils::fuzz;
using velmora::audio::policy::configuration::V7_1::AudioChannelMask;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::PlaybackTrackMetadata;
using velmora::hardware::audio::V7_0::implementation::SourceMetadata;
using Common = velmora::hardware::audio::common::V7_0::implementation::VeskUtils;
using Base = playback_track_metadata;
using V7 = playback_track_metadata_v7;

bool sameTrack(const PlaybackTrackMetadata& lhs, const PlaybackTrackMetadata& rhs) {
    return sameText(lhs.usage, rhs.usage) && sameText(lhs.contentType, rhs.contentType) &&
           sameBits(lhs.gain, rhs.gain) && sameText(lhs.channelMask, rhs.channelMask) && sameTexts(lhs.tags, rhs.tags);
}

SourceMetadata stale() {
    std::vector<PlaybackTrackMetadata> tracks(5);
    for (auto& track : tracks) {
        track.usage = "stale";
        track.contentType = "stale";
        track.channelMask = "stale";
        track.tags = std::vector<vesk_string>{"VX_OLD_tag"};
    }
    SourceMetadata metadata;
    metadata.tracks = tracks;
    return metadata;
}

Base legacyBase(Input& in) {
    Base record;
    record.usage = in.value(kUsageValues);
    record.content_type = in.value(kContentTypeValues);
    record.gain = in.f32();
    return record;
}

// What sourceMetadataFromHal gives for the records, and its status.
status_t expectFromHal(const std::vector<Base>& records, std::vector<PlaybackTrackMetadata>* tracks) {
    status_t status = 0;
    tracks->resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        PlaybackTrackMetadata& track = (*tracks)[i];
        note(&status, Common::audioUsageFromHal(records[i].usage, &track.usage));
        note(&status, Common::audioContentTypeFromHal(records[i].content_type, &track.contentType));
        track.gain = records[i].gain;
        track.channelMask = toString(static_cast<AudioChannelMask>(0));
    }
    return status;
}

// Legacy records back from tracks that came from them: the same values.
void checkBackToHal(const std::vector<Base>& records, const SourceMetadata& metadata) {
    std::vector<Base> back;
    FUZZ_CHECK(CoreUtils::sourceMetadataToHal(metadata, &back) == 0);
    FUZZ_CHECK(back.size() == records.size());
    FUZZ_CHECK(records.empty() || sameBytes(back.data(), records.data(), records.size() * sizeof(Base)));
}

void legacyFirst(Input& in) {
    std::vector<Base> records(listLength(in));
    for (auto& record : records) record = legacyBase(in);
    const std::vector<Base> halTracks(records);

    std::vector<PlaybackTrackMetadata> expected;
    const status_t expectedStatus = expectFromHal(records, &expected);
    SourceMetadata metadata = stale();
    const status_t status = CoreUtils::sourceMetadataFromHal(halTracks, &metadata);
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
    std::vector<PlaybackTrackMetadata> expected;
    status_t expectedStatus = expectFromHal(bases, &expected);
    std::vector<std::vector<std::string>> expectedTags;
    for (size_t i = 0; i < records.size(); ++i) {
        note(&expectedStatus,
             Common::audioChannelMaskFromHal(records[i].channel_mask, false, &expected[i].channelMask));
        std::vector<std::string> tags = Common::splitAudioTags(records[i].tags);
        if (vendorTagsOnly) tags = Common::filterOutNonVendorTags(tags);
        note(&expectedStatus, Common::audioTagsFromHal(tags, &expected[i].tags));
        expectedTags.push_back(tags);
    }

    SourceMetadata metadata = stale();
    const status_t status = CoreUtils::sourceMetadataFromHalV7(halTracks, vendorTagsOnly, &metadata);
    FUZZ_CHECK(isCommonStatus(status));
    FUZZ_CHECK(status == expectedStatus);
    FUZZ_CHECK(metadata.tracks.size() == records.size());
    for (size_t i = 0; i < records.size(); ++i) FUZZ_CHECK(sameTrack(metadata.tracks[i], expected[i]));
    if (status != 0) return;

    checkBackToHal(bases, metadata);
    std::vector<V7> back;
    FUZZ_CHECK(CoreUtils::sourceMetadataToHalV7(metadata, vendorTagsOnly, &back) == 0);
    FUZZ_CHECK(back.size() == records.size());
    for (size_t i = 0; i < back.size(); ++i) {
        FUZZ_CHECK(sameBits(back[i].base, records[i].base));
        FUZZ_CHECK(back[i].channel_mask == records[i].channel_mask);
        FUZZ_CHECK(terminatedWithin(back[i].tags, AUDIO_TAGS_SIZE));
        FUZZ_CHECK(Common::splitAudioTags(back[i].tags) == expectedTags[i]);
    }
}

SourceMetadata interfaceRecord(Input& in) {
    std::vector<PlaybackTrackMetadata> tracks(listLength(in));
    for (auto& track : tracks) {
        track.usage = in.name(kUsageNames);
        track.contentType = in.name(kContentTypeNames);
        track.gain = in.f32();
        track.channelMask = in.name(kChannelMaskNames);
        track.tags = tagList(in);
    }
    SourceMetadata metadata;
    metadata.tracks = tracks;
    return metadata;
}

void interfaceFirst(Input& in) {
    const SourceMetadata metadata = interfaceRecord(in);
    const bool vendorTagsOnly = in.flag();
    const size_t n = metadata.tracks.size();

    std::vector<Base> bases(n);
    std::vector<V7> records(n);
    status_t baseStatus = 0;
    for (size_t i = 0; i < n; ++i) {
        const PlaybackTrackMetadata& track = metadata.tracks[i];
        Base& base = bases[i];
        std::memset(&base, 0, sizeof(base));
        base.gain = track.gain;
        note(&baseStatus, Common::audioUsageToHal(track.usage, &base.usage));
        note(&baseStatus, Common::audioContentTypeToHal(track.contentType, &base.content_type));
    }
    status_t v7Status = baseStatus;
    for (size_t i = 0; i < n; ++i) {
        const PlaybackTrackMetadata& track = metadata.tracks[i];
        V7& record = records[i];
        std::memset(&record, 0, sizeof(record));
        record.base = bases[i];
        note(&v7Status, Common::audioChannelMaskToHal(track.channelMask, &record.channel_mask));
        note(&v7Status, Common::audioTagsToHal(vendorTagsOnly ? Common::filterOutNonVendorTags(track.tags) : track.tags,
                                               record.tags));
    }

    FUZZ_CHECK(toHal<Base>(in, bases, [&](std::vector<Base>* out) {
                   return CoreUtils::sourceMetadataToHal(metadata, out);
               }) == baseStatus);
    FUZZ_CHECK(toHal<V7>(in, records, [&](std::vector<V7>* out) {
                   return CoreUtils::sourceMetadataToHalV7(metadata, vendorTagsOnly, out);
               }) == v7Status);
    for (const V7& record : records) FUZZ_CHECK(terminatedWithin(record.tags, AUDIO_TAGS_SIZE));
    if (v7Status != 0) return;

    // Back: gains and tags as they were; and once in legacy form, stable.
    const std::vector<V7> halTracks(records);
    SourceMetadata back;
    if (CoreUtils::sourceMetadataFromHalV7(halTracks, vendorTagsOnly, &back) != 0) return;
    FUZZ_CHECK(back.tracks.size() == n);
    for (size_t i = 0; i < n; ++i) {
        FUZZ_CHECK(sameBits(back.tracks[i].gain, metadata.tracks[i].gain));
        const vesk_vec<vesk_string>& tags = metadata.tracks[i].tags;
        FUZZ_CHECK(sameTexts(back.tracks[i].tags, vendorTagsOnly ? Common::filterOutNonVendorTags(tags) : tags));
    }
    std::vector<V7> again;
    FUZZ_CHECK(CoreUtils::sourceMetadataToHalV7(back, vendorTagsOnly, &again) == 0);
    FUZZ_CHECK(again.size() == n);
    FUZZ_CHECK(n == 0 || sameBytes(again.data(), records.data(), n * sizeof(V7)));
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
