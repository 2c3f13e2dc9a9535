// The runs of the two track metadata targets, over a kind that says what differs between
// a record track and a playback track: its base fields, their checks, the operations.
// The expected fields come from the common library's own answers, called in the order in
// which the operations call it; the legacy vectors are allocated at exactly their size.
#ifndef COREUTILS_FUZZ_TRACK_TARGETS_H
#define COREUTILS_FUZZ_TRACK_TARGETS_H

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FuzzSupport.h"
#include "InterposedBase.h"
#include "ModelCheck.h"
#include "TrackKinds.h"
#include "TrackSupport.h"
#include "vesk/audio/VeskUtils.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace coreutils::fuzz {

using Common = velmora::hardware::audio::common::V7_0::implementation::VeskUtils;

// Gains go through sameBits because with == a NaN gain would differ from its own copy. The
// function is also the comparison that Lent uses to tell whether its tracks were touched.
template <typename Kind>
bool sameTrack(const typename Kind::Track& lhs, const typename Kind::Track& rhs) {
    return Kind::sameFields(lhs, rhs) && sameBits(lhs.gain, rhs.gain) && sameText(lhs.channelMask, rhs.channelMask) &&
           sameTexts(lhs.tags, rhs.tags);
}

// Output tracks already holding values, none of which may survive a conversion.
template <typename Kind>
std::vector<typename Kind::Track> staleTracks() {
    // Five tracks, so an output of fewer records has to shrink the list and one of more has to
    // grow it; either way the values set below must be gone.
    std::vector<typename Kind::Track> tracks(5);
    for (auto& track : tracks) {
        Kind::staleFields(&track);
        track.channelMask = "stale";
        track.tags = std::vector<vesk_string>{"VX_OLD_tag"};
    }
    return tracks;
}

// An output holding stale tracks, now and then in an array that `lent` keeps.
template <typename Kind>
typename Kind::Metadata staleOutput(Input& in, Lent<typename Kind::Track>* lent) {
    typename Kind::Metadata metadata;
    metadata.tracks = listOf(staleTracks<Kind>(), lent, in.flag());
    return metadata;
}

// What the base ...FromHal operation gives for the records, and its status.
template <typename Kind>
status_t expectFromHal(const std::vector<typename Kind::Base>& records, std::vector<typename Kind::Track>* tracks) {
    using velmora::audio::policy::configuration::V7_1::AudioChannelMask;
    status_t status = 0;
    tracks->resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        typename Kind::Track& track = (*tracks)[i];
        // A later failure replaces an earlier one and a success changes nothing: statuses -1, 0
        // and -2 for three records give -2. The records must therefore be taken in the order in
        // which the operation takes them.
        note(&status, Kind::expectFields(records[i], &track));
        // Base records carry no channel mask, so the expected text is the name of mask 0 and not
        // an empty string or the stale value.
        track.channelMask = toString(static_cast<AudioChannelMask>(0));
    }
    return status;
}

// Legacy records back from tracks that came from them.
template <typename Kind>
void checkBackToHal(const std::vector<typename Kind::Base>& records, const typename Kind::Metadata& metadata) {
    // Called only after a conversion with status 0, since a record with a field that failed to
    // convert need not come back the same. The vector starts empty, so its size is the number of
    // records added.
    std::vector<typename Kind::Base> back;
    FUZZ_CHECK(Kind::toHal(metadata, &back) == 0);
    FUZZ_CHECK(back.size() == records.size());
    for (size_t i = 0; i < back.size(); ++i) Kind::checkBack(back[i], records[i], metadata.tracks[i]);
}

template <typename Kind>
void legacyFirst(Input& in) {
    using Base = typename Kind::Base;
    std::vector<Base> records(listLength(in));
    for (auto& record : records) record = Kind::legacyBase(in);
    // The operation reads this copy, whose storage ends with the last record, so a read past the
    // end leaves the allocation where a sanitizer can see it.
    const std::vector<Base> halTracks(records);

    std::vector<typename Kind::Track> expected;
    const status_t expectedStatus = expectFromHal<Kind>(records, &expected);
    // Declared before `metadata` and so destroyed after it, because the track list may refer to
    // the array kept here.
    Lent<typename Kind::Track> lent(staleTracks<Kind>());
    typename Kind::Metadata metadata = staleOutput<Kind>(in, &lent);
    const status_t status = Kind::fromHal(halTracks, &metadata);
    // The conversion has to replace the list and not write through to a borrowed array: the lent
    // tracks must still hold their stale values.
    FUZZ_CHECK(lent.unchanged(sameTrack<Kind>));
    FUZZ_CHECK(isCommonStatus(status));
    FUZZ_CHECK(status == expectedStatus);
    FUZZ_CHECK(metadata.tracks.size() == records.size());
    // Compared whatever the status is. The conversion is best effort, so after a failing field the
    // remaining fields and tracks must still have their expected values.
    for (size_t i = 0; i < records.size(); ++i) FUZZ_CHECK(sameTrack<Kind>(metadata.tracks[i], expected[i]));
    if (status == 0) checkBackToHal<Kind>(records, metadata);
}

// Version-7 records of any bytes: tags known or raw, so also without a NUL.
template <typename Kind>
std::vector<typename Kind::V7> legacyRecordsV7(Input& in) {
    std::vector<typename Kind::V7> records(listLength(in));
    for (auto& record : records) {
        record.base = Kind::legacyBase(in);
        record.channel_mask = in.value(kChannelMaskValues);
        if (in.flag()) {
            // strncpy fills the rest of the field with zeros after the text, so a known text
            // leaves no stray bytes behind it.
            std::strncpy(record.tags, kTagTexts[in.u8() % std::size(kTagTexts)], AUDIO_TAGS_SIZE);
        } else {
            in.bytes(record.tags, AUDIO_TAGS_SIZE);
        }
    }
    return records;
}

template <typename Kind>
void legacyFirstV7(Input& in) {
    using Base = typename Kind::Base;
    using V7 = typename Kind::V7;
    const bool vendorTagsOnly = in.flag();
    const std::vector<V7> records = legacyRecordsV7<Kind>(in);
    const std::vector<V7> halTracks(records);

    std::vector<Base> bases;
    for (const V7& record : records) bases.push_back(record.base);
    std::vector<typename Kind::Track> expected;
    // The base fields of all records come first, then mask and tags record by record. The last
    // failure wins, so the order counts: if the base of record 1 fails with -1 and the mask of
    // record 0 with -2, the result is -2, where a single loop would give -1.
    status_t expectedStatus = expectFromHal<Kind>(bases, &expected);
    std::vector<std::vector<std::string>> expectedTags;
    for (size_t i = 0; i < records.size(); ++i) {
        // Replaces the name of mask 0 that expectFromHal put there.
        note(&expectedStatus,
             Common::audioChannelMaskFromHal(records[i].channel_mask, Kind::kIsInput, &expected[i].channelMask));
        std::vector<std::string> tags = Common::splitAudioTags(records[i].tags);
        if (vendorTagsOnly) tags = Common::filterOutNonVendorTags(tags);
        note(&expectedStatus, Common::audioTagsFromHal(tags, &expected[i].tags));
        // Kept after the filter, because tags that were dropped on the way in cannot be expected
        // in the records converted back below.
        expectedTags.push_back(tags);
    }

    Lent<typename Kind::Track> lent(staleTracks<Kind>());
    typename Kind::Metadata metadata = staleOutput<Kind>(in, &lent);
    const status_t status = Kind::fromHalV7(halTracks, vendorTagsOnly, &metadata);
    FUZZ_CHECK(lent.unchanged(sameTrack<Kind>));
    FUZZ_CHECK(isCommonStatus(status));
    FUZZ_CHECK(status == expectedStatus);
    FUZZ_CHECK(metadata.tracks.size() == records.size());
    for (size_t i = 0; i < records.size(); ++i) FUZZ_CHECK(sameTrack<Kind>(metadata.tracks[i], expected[i]));
    if (status != 0) return;

    // The base operation also runs on version-7 tracks and must give back the base parts, whatever
    // mask and tags the tracks carry.
    checkBackToHal<Kind>(bases, metadata);
    std::vector<V7> back;
    FUZZ_CHECK(Kind::toHalV7(metadata, vendorTagsOnly, &back) == 0);
    FUZZ_CHECK(back.size() == records.size());
    for (size_t i = 0; i < back.size(); ++i) {
        FUZZ_CHECK(back[i].channel_mask == records[i].channel_mask);
        Kind::checkBackV7(back[i], records[i]);
        FUZZ_CHECK(terminatedWithin(back[i].tags, AUDIO_TAGS_SIZE));
        // Compared as split lists, not as bytes: a raw tags field may hold bytes after its NUL
        // that no conversion carries over.
        FUZZ_CHECK(Common::splitAudioTags(back[i].tags) == expectedTags[i]);
    }
}

template <typename Kind>
std::vector<typename Kind::Track> interfaceTracks(Input& in) {
    std::vector<typename Kind::Track> tracks(listLength(in));
    for (auto& track : tracks) {
        Kind::readFields(in, &track);
        track.channelMask = in.name(kChannelMaskNames);
        track.tags = tagList(in);
    }
    return tracks;
}

template <typename Kind>
void interfaceFirst(Input& in) {
    using Base = typename Kind::Base;
    using V7 = typename Kind::V7;
    const std::vector<typename Kind::Track> tracks = interfaceTracks<Kind>(in);
    Lent<typename Kind::Track> lent(tracks);
    typename Kind::Metadata metadata;
    // The tracks are input here, and `lent` holds the same values, so the later check shows that
    // the conversions to legacy form did not change a borrowed list.
    metadata.tracks = listOf(tracks, &lent, in.flag());
    const bool vendorTagsOnly = in.flag();
    const size_t n = metadata.tracks.size();

    std::vector<Base> bases(n);
    std::vector<V7> records(n);
    status_t baseStatus = 0;
    for (size_t i = 0; i < n; ++i) {
        // toHal compares complete records, so bytes that the field conversions leave alone must
        // have a known value; zero is what the operations are held to as well.
        std::memset(&bases[i], 0, sizeof(Base));
        note(&baseStatus, Kind::fieldsToHal(metadata.tracks[i], &bases[i]));
    }
    // Starts from the base status because the version-7 operation converts the bases of all tracks
    // first; a failing mask or tag then replaces it.
    status_t v7Status = baseStatus;
    for (size_t i = 0; i < n; ++i) {
        const typename Kind::Track& track = metadata.tracks[i];
        V7& record = records[i];
        std::memset(&record, 0, sizeof(record));
        record.base = bases[i];
        note(&v7Status, Common::audioChannelMaskToHal(track.channelMask, &record.channel_mask));
        note(&v7Status, Common::audioTagsToHal(vendorTagsOnly ? Common::filterOutNonVendorTags(track.tags) : track.tags,
                                               record.tags));
    }

    // toHal calls the lambda twice, once with an output that may already hold records and once
    // with null, and wants the same status from both.
    FUZZ_CHECK(toHal<Base>(in, bases, [&](std::vector<Base>* out) { return Kind::toHal(metadata, out); }) ==
               baseStatus);
    FUZZ_CHECK(toHal<V7>(in, records, [&](std::vector<V7>* out) {
                   return Kind::toHalV7(metadata, vendorTagsOnly, out);
               }) == v7Status);
    FUZZ_CHECK(lent.unchanged(sameTrack<Kind>));
    // Checked before the status is looked at, so text fields must be terminated even in records
    // whose conversion failed.
    for (const V7& record : records) {
        Kind::checkTerminated(record.base);
        FUZZ_CHECK(terminatedWithin(record.tags, AUDIO_TAGS_SIZE));
    }
    if (v7Status != 0) return;

    // Back: gains and tags as they were; and once in legacy form, stable.
    const std::vector<V7> halTracks(records);
    typename Kind::Metadata back;
    // A failure here ends the checks without failing the run: legacy values accepted on the way
    // out are not required to convert back.
    if (Kind::fromHalV7(halTracks, vendorTagsOnly, &back) != 0) return;
    FUZZ_CHECK(back.tracks.size() == n);
    for (size_t i = 0; i < n; ++i) {
        FUZZ_CHECK(sameBits(back.tracks[i].gain, metadata.tracks[i].gain));
        const vesk_vec<vesk_string>& tags = metadata.tracks[i].tags;
        // With vendorTagsOnly the other tags were dropped on the way to legacy form, so the
        // filtered list is what has to return.
        FUZZ_CHECK(sameTexts(back.tracks[i].tags, vendorTagsOnly ? Common::filterOutNonVendorTags(tags) : tags));
    }
    std::vector<V7> again;
    // Names may change on the first trip, so the second legacy form is held against the first one
    // instead of the tracks against the original tracks.
    FUZZ_CHECK(Kind::toHalV7(back, vendorTagsOnly, &again) == 0);
    FUZZ_CHECK(again.size() == n);
    for (size_t i = 0; i < n; ++i) Kind::checkAgain(again[i], records[i]);
}

// Output tracks for a ...FromHal operation to replace: none or a few stale ones.
template <typename Kind>
typename Kind::Metadata staleMetadata(size_t count) {
    const std::vector<typename Kind::Track> stale = staleTracks<Kind>();
    typename Kind::Metadata metadata;
    // The remainder runs from 0 to 5, so the end iterator stays within the five stale tracks: a
    // count of 13 gives one track, 5 gives five and 6 gives none.
    metadata.tracks = std::vector<typename Kind::Track>(stale.begin(), stale.begin() + count % (stale.size() + 1));
    return metadata;
}

template <typename Kind>
void fromHalAgainstModel(Input& in, Script script) {
    std::vector<typename Kind::Base> records(listLength(in));
    for (auto& record : records) record = Kind::legacyBase(in);
    // Drawn here and not inside the lambda: the lambda runs once per side, and a second read from
    // `in` would give the model another output to start from.
    const size_t stale = in.u8();
    // The temporary string lives until the end of the full expression, so the name stays valid
    // throughout the call.
    compareWithModel((std::string(Kind::kName) + "MetadataFromHal").c_str(), script, Kind::fromHal, Kind::modelFromHal,
                     [&](auto operation, Fields* fields) {
                         typename Kind::Metadata metadata = staleMetadata<Kind>(stale);
                         const status_t status = operation(records, &metadata);
                         describe(fields, "tracks", metadata.tracks);
                         return status;
                     });
}

// Mostly none; now and then the base operations leave two fewer to two more records than
// they were given, as interposed ones may.
inline std::optional<size_t> baseLeaves(Input& in, size_t records) {
    const uint8_t pick = in.u8();
    if (pick % 4 != 3) return std::nullopt;
    // Two is subtracted after the addition so that the unsigned value cannot wrap. With three
    // records, a pick of 3 gives 3 + 0 - 2 = 1 and a pick of 19 gives 3 + 4 - 2 = 5; with one
    // record, a pick of 3 gives 0.
    const size_t shifted = records + pick / 4 % 5;
    return shifted >= 2 ? shifted - 2 : 0;
}

template <typename Kind>
void fromHalV7AgainstModel(Input& in, Script script) {
    const bool vendorTagsOnly = in.flag();
    const std::vector<typename Kind::V7> records = legacyRecordsV7<Kind>(in);
    const size_t stale = in.u8();
    // A named object, so the count holds for the product's run and the model's; a temporary would
    // be gone before either. It is cleared on return, so the later checks against the common
    // library see unchanged base operations.
    const BaseOperationsLeave leave(baseLeaves(in, records.size()));
    compareWithModel((std::string(Kind::kName) + "MetadataFromHalV7").c_str(), script, Kind::fromHalV7,
                     Kind::modelFromHalV7, [&](auto operation, Fields* fields) {
                         typename Kind::Metadata metadata = staleMetadata<Kind>(stale);
                         const status_t status = operation(records, vendorTagsOnly, &metadata);
                         describe(fields, "tracks", metadata.tracks);
                         return status;
                     });
}

template <typename Kind>
void toHalAgainstModel(Input& in, Script script) {
    typename Kind::Metadata metadata;
    metadata.tracks = interfaceTracks<Kind>(in);
    const bool validate = in.flag();
    const std::vector<typename Kind::Base> earlier = earlierRecords<typename Kind::Base>(in);
    compareWithModel((std::string(Kind::kName) + "MetadataToHal").c_str(), script, Kind::toHal, Kind::modelToHal,
                     [&](auto operation, Fields* fields) {
                         std::vector<typename Kind::Base> records = earlier;
                         // When validating, the operation gets null and `records` keeps the
                         // earlier records on both sides, so the status, the log and the platform
                         // calls are what can differ.
                         const status_t status = operation(metadata, validate ? nullptr : &records);
                         describe(fields, "halTracks", records);
                         return status;
                     });
}

template <typename Kind>
void toHalV7AgainstModel(Input& in, Script script) {
    typename Kind::Metadata metadata;
    metadata.tracks = interfaceTracks<Kind>(in);
    const bool validate = in.flag();
    const bool vendorTagsOnly = in.flag();
    const std::vector<typename Kind::V7> earlier = earlierRecords<typename Kind::V7>(in);
    // Taken from the number of tracks, not from the earlier records, so the shift of up to two is
    // measured against what the base conversion is given.
    const BaseOperationsLeave leave(baseLeaves(in, metadata.tracks.size()));
    compareWithModel((std::string(Kind::kName) + "MetadataToHalV7").c_str(), script, Kind::toHalV7, Kind::modelToHalV7,
                     [&](auto operation, Fields* fields) {
                         std::vector<typename Kind::V7> records = earlier;
                         const status_t status = operation(metadata, vendorTagsOnly, validate ? nullptr : &records);
                         describe(fields, "halTracks", records);
                         return status;
                     });
}

// One run of a track metadata target: the mode byte picks the operation held against the
// model under the scriptable platform, and where the conversions against the common
// library start; each reads the arguments that follow the script.
template <typename Kind>
int runTrackTarget(const uint8_t* data, size_t size) {
    Log log;
    Input in(data, size);
    const Front front = frontOf(in);
    // A copy, so both halves begin at the same argument bytes and the first cannot use up what the
    // second reads. With mode 1 both read a flag and then version-7 records, and so convert the
    // same ones.
    Input scripted = in;
    // The remainders by 4 and by 3 are independent, so modes 0 to 11 cover the twelve pairs. Mode
    // 7 gives toHalV7AgainstModel here and legacyFirstV7 below.
    switch (front.mode % 4) {
        case 0: fromHalAgainstModel<Kind>(scripted, front.script); break;
        case 1: fromHalV7AgainstModel<Kind>(scripted, front.script); break;
        case 2: toHalAgainstModel<Kind>(scripted, front.script); break;
        default: toHalV7AgainstModel<Kind>(scripted, front.script); break;
    }

    // The checks below call the common library for their expected values and then the product, so
    // both need the same unscripted platform.
    fakes::ScriptedPlatform::passThrough();
    switch (front.mode % 3) {
        case 0: legacyFirst<Kind>(in); break;
        case 1: legacyFirstV7<Kind>(in); break;
        default: interfaceFirst<Kind>(in); break;
    }
    FUZZ_CHECK(Log::lines().empty());  // track metadata rejects nothing of its own
    return 0;
}

}  // namespace coreutils::fuzz

#endif  // COREUTILS_FUZZ_TRACK_TARGETS_H
