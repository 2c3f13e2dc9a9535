// The ways of the two track metadata targets, over a kind that says what differs between a
// record track and a playback track: its base fields, their checks, the operations.
#ifndef COREUTILS_FUZZ_TRACK_TARGETS_H
#define COREUTILS_FUZZ_TRACK_TARGETS_H

#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "CoreUtils.h"
#include "FuzzSupport.h"
#include "InterposedBase.h"
#include "ModelCheck.h"
#include "TrackKinds.h"
#include "TrackSupport.h"

namespace coreutils::fuzz {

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

// A ...FromHal operation into an output of stale tracks, now and then lent ones: none of
// them changes, and one track comes of each record.
template <typename Kind, typename Convert>
typename Kind::Metadata convertedFromHal(Input& in, size_t records, Convert convert, status_t* status) {
    Lent<typename Kind::Track> lent(staleTracks<Kind>());
    typename Kind::Metadata metadata = staleOutput<Kind>(in, &lent);
    *status = convert(&metadata);
    FUZZ_CHECK(lent.unchanged(sameTrack<Kind>));
    FUZZ_CHECK(isCommonStatus(*status));
    FUZZ_CHECK(metadata.tracks.size() == records);
    return metadata;
}

template <typename Kind>
void legacyFirst(Input& in) {
    using Base = typename Kind::Base;
    std::vector<Base> records(listLength(in));
    for (auto& record : records) record = Kind::legacyBase(in);
    const std::vector<Base> halTracks(records);
    status_t status = 0;
    const typename Kind::Metadata metadata = convertedFromHal<Kind>(
            in, records.size(), [&](typename Kind::Metadata* out) { return Kind::fromHal(halTracks, out); }, &status);
    FUZZ_CHECK(sameRecords(halTracks, records));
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

// Version-7 records back from tracks that came from them: the base fields as the base
// operation gives them back, and from there the same tracks again.
template <typename Kind>
void checkBackToHalV7(const std::vector<typename Kind::V7>& records, bool vendorTagsOnly,
                      const typename Kind::Metadata& metadata) {
    std::vector<typename Kind::Base> bases;
    for (const typename Kind::V7& record : records) bases.push_back(record.base);
    checkBackToHal<Kind>(bases, metadata);
    std::vector<typename Kind::V7> back;
    FUZZ_CHECK(Kind::toHalV7(metadata, vendorTagsOnly, &back) == 0);
    FUZZ_CHECK(back.size() == records.size());
    for (size_t i = 0; i < back.size(); ++i) {
        FUZZ_CHECK(back[i].channel_mask == records[i].channel_mask);
        FUZZ_CHECK(terminatedWithin(back[i].tags, AUDIO_TAGS_SIZE));
    }
    typename Kind::Metadata again;
    FUZZ_CHECK(Kind::fromHalV7(back, vendorTagsOnly, &again) == 0);
    FUZZ_CHECK(again.tracks.size() == metadata.tracks.size());
    for (size_t i = 0; i < again.tracks.size(); ++i) FUZZ_CHECK(sameTrack<Kind>(again.tracks[i], metadata.tracks[i]));
}

template <typename Kind>
void legacyFirstV7(Input& in) {
    const bool vendorTagsOnly = in.flag();
    const std::vector<typename Kind::V7> records = legacyRecordsV7<Kind>(in);
    const std::vector<typename Kind::V7> halTracks(records);
    status_t status = 0;
    const typename Kind::Metadata metadata = convertedFromHal<Kind>(
            in, records.size(),
            [&](typename Kind::Metadata* out) { return Kind::fromHalV7(halTracks, vendorTagsOnly, out); }, &status);
    FUZZ_CHECK(sameRecords(halTracks, records));
    if (status == 0) checkBackToHalV7<Kind>(records, vendorTagsOnly, metadata);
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

// Tracks to convert, now and then in an array that `lent` keeps.
template <typename Kind>
typename Kind::Metadata interfaceInput(Input& in, Lent<typename Kind::Track>* lent) {
    typename Kind::Metadata metadata;
    metadata.tracks = listOf(lent->elements(), lent, in.flag());
    return metadata;
}

// Whether `kept` is `tags` less some of them, in their order.
inline bool keptInOrder(const vesk_vec<vesk_string>& kept, const vesk_vec<vesk_string>& tags) {
    size_t next = 0;
    for (size_t i = 0; i < tags.size() && next < kept.size(); ++i) {
        if (sameText(tags[i], kept[next])) ++next;
    }
    return next == kept.size();
}

// A record converted again from the tracks that came from `record`: the same bytes but for
// what the kind may respell.
template <typename Kind>
bool sameAgain(const typename Kind::Base& again, const typename Kind::Base& record) {
    return Kind::sameAgain(again, record);
}
template <typename Kind>
bool sameAgain(const typename Kind::V7& again, const typename Kind::V7& record) {
    return Kind::sameAgain(again.base, record.base) && again.channel_mask == record.channel_mask &&
           sameBytes(again.tags, record.tags, AUDIO_TAGS_SIZE);
}

// Tracks back from records that came from them: gains and, but for the filtered ones, tags as
// they were; and once in legacy form, stable.
template <typename Kind, typename Record, typename FromHal, typename ToHal>
void checkBackFromHal(const typename Kind::Metadata& metadata, const std::vector<Record>& records, FromHal fromHal,
                      ToHal toHal, bool filtered) {
    typename Kind::Metadata back;
    if (fromHal(records, &back) != 0) return;
    FUZZ_CHECK(back.tracks.size() == records.size());
    for (size_t i = 0; i < back.tracks.size(); ++i) {
        FUZZ_CHECK(sameBits(back.tracks[i].gain, metadata.tracks[i].gain));
        const vesk_vec<vesk_string>& tags = metadata.tracks[i].tags;
        if constexpr (std::is_same_v<Record, typename Kind::V7>) {
            FUZZ_CHECK(filtered ? keptInOrder(back.tracks[i].tags, tags) : sameTexts(back.tracks[i].tags, tags));
        }
    }
    std::vector<Record> again;
    FUZZ_CHECK(toHal(back, &again) == 0);
    FUZZ_CHECK(again.size() == records.size());
    for (size_t i = 0; i < again.size(); ++i) FUZZ_CHECK(sameAgain<Kind>(again[i], records[i]));
}

// The same tracks to base records and to version-7 records, each appended to an output
// already holding some.
template <typename Kind>
void interfaceFirst(Input& in) {
    using Base = typename Kind::Base;
    using V7 = typename Kind::V7;
    Lent<typename Kind::Track> lent(interfaceTracks<Kind>(in));
    const typename Kind::Metadata metadata = interfaceInput<Kind>(in, &lent);
    const bool vendorTagsOnly = in.flag();
    const size_t n = metadata.tracks.size();
    status_t baseStatus = 0;
    const std::vector<Base> bases =
            toHal<Base>(in, n, &baseStatus, [&](std::vector<Base>* out) { return Kind::toHal(metadata, out); });
    status_t v7Status = 0;
    const std::vector<V7> records = toHal<V7>(
            in, n, &v7Status, [&](std::vector<V7>* out) { return Kind::toHalV7(metadata, vendorTagsOnly, out); });
    FUZZ_CHECK(lent.unchanged(sameTrack<Kind>));
    for (const Base& base : bases) Kind::checkTerminated(base);
    for (const V7& record : records) {
        Kind::checkTerminated(record.base);
        FUZZ_CHECK(terminatedWithin(record.tags, AUDIO_TAGS_SIZE));
    }
    if (baseStatus == 0) checkBackFromHal<Kind>(metadata, bases, Kind::fromHal, Kind::toHal, false);
    if (v7Status != 0) return;
    checkBackFromHal<Kind>(
            metadata, records,
            [&](const std::vector<V7>& halTracks, typename Kind::Metadata* out) {
                return Kind::fromHalV7(halTracks, vendorTagsOnly, out);
            },
            [&](const typename Kind::Metadata& tracks, std::vector<V7>* out) {
                return Kind::toHalV7(tracks, vendorTagsOnly, out);
            },
            vendorTagsOnly);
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

// The ways of a track metadata target: each operation against the model under the script,
// then the properties of its direction, base and version-7 records alike from interface ones.
template <typename Kind>
constexpr Way kTrackWays[] = {
        {&fromHalAgainstModel<Kind>, &legacyFirst<Kind>},
        {&fromHalV7AgainstModel<Kind>, &legacyFirstV7<Kind>},
        {&toHalAgainstModel<Kind>, &interfaceFirst<Kind>},
        {&toHalV7AgainstModel<Kind>, &interfaceFirst<Kind>},
};

}  // namespace coreutils::fuzz

#endif  // COREUTILS_FUZZ_TRACK_TARGETS_H
