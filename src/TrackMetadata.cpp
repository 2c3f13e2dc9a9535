/*
 * Converts lists of record and playback tracks between HAL structs and the interface's metadata
 * types; with COREUTILS_FAILING_FIELDS defined, the same steps name the failing fields instead.
 * Sink and Source hold what differs between the two kinds of track, and the templates take one of
 * them as Kind. A status object goes through the steps, LastFailure for the operations and
 * FieldRecorder for the diagnosis: a step hands its result to note() and the next one runs
 * regardless, so a bad field stops neither its track nor the list. Version-7 conversions make two
 * passes, the base operation first, whose status seeds the second pass over channel masks and
 * tags.
 */
#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "Bits.h"
#include "Conversions.h"
#include "CoreUtils.h"
#include "Failing.h"
#include "FieldRecorder.h"
#include "LastFailure.h"
#include "vesk/audio/VeskUtils.h"
#include "vesk/log.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using common::V7_0::implementation::VeskUtils;
using ::velmora::audio::policy::configuration::V7_1::AudioChannelMask;

// Base records have no channel mask; their tracks get the name of this value.
constexpr auto kDefaultChannelMask = static_cast<AudioChannelMask>(0);
// The union's tag for a device address, as the number that Sink::baseToHal compares with
// getDiscriminator(). A destination with another tag adds nothing to the HAL record.
constexpr auto kDestinationDevice = static_cast<uint8_t>(RecordTrackMetadata::Destination::Discriminator::device);

// Converts into a local address and moves it into the union on a result of 0 alone. After a
// failure the destination keeps its earlier state, and the local, as far as it was filled, goes to
// the recorder beside the raw HAL values.
template <typename Steps>
void destinationFromHal(const record_track_metadata& halTrack, RecordTrackMetadata::Destination* destination,
                        Steps* status) {
    DeviceAddress device;
    const status_t result =
            VeskUtils::deviceAddressFromHal(halTrack.destination_device, halTrack.destination_address, &device);
    if (result == 0) {
        destination->device(std::move(device));
    } else {
        // The lambda refers to this function's locals, so it must not be kept after note()
        // returns. Its parameter is generic, so its body is compiled just for a status type that
        // calls it.
        status->note(result, [&](auto& fields, status_t failed) {
            fields.deviceFromHal(halTrack.destination_device, halTrack.destination_address, device,
                                 "destination_device", "destination_address", failed);
        });
    }
}

// A step's failing field, named by the recorder of FailingFields.
template <typename Value>
auto field(const char* name, const Value& value) {
    // The value is held by reference and turned into text when the lambda is called, not before,
    // so the caller's object has to live until note() returns.
    return [name, &value](auto& fields, status_t failed) { fields.add(name, valueText(value), failed); };
}

// What tells a record track from a playback track; everything else is shared.
struct Sink {
    using HalTrack = record_track_metadata;
    using HalTrackV7 = record_track_metadata_v7;
    using Track = RecordTrackMetadata;
    // Input and output channel masks are numbered separately in the HAL, so
    // audioChannelMaskFromHal needs the direction to name one. The way back needs no such flag, as
    // the name already tells the direction.
    static constexpr bool kIsInput = true;
    // Printed by the version-7 operations when the base operation left another count: the log line
    // names the base operation, not the version-7 one that noticed.
    static constexpr const char* kFromHalName = "sinkMetadataFromHal";
    static constexpr const char* kToHalName = "sinkMetadataToHal";

    // The order of the note() calls is part of the result. The operation's status is expected to
    // be that of the last field the diagnosis names, so when both the source and the destination
    // fail, the destination's status is returned. Moving a step changes which failure callers see.
    template <typename Steps>
    static void baseFromHal(const HalTrack& halTrack, Track* track, Steps* status) {
        status->note(VeskUtils::audioSourceFromHal(halTrack.source, &track->source), field("source", halTrack.source));
        copyBits(&track->gain, halTrack.gain);
        // Without a device the address is not read, and the destination stays as it is in a fresh
        // track.
        if (halTrack.destination_device != AUDIO_DEVICE_NONE) destinationFromHal(halTrack, &track->destination, status);
    }

    // Expects a zeroed record: what is not written here keeps the value the caller gave it.
    template <typename Steps>
    static void baseToHal(const Track& track, HalTrack* halTrack, Steps* status) {
        copyBits(&halTrack->gain, track.gain);
        status->note(VeskUtils::audioSourceToHal(track.source, &halTrack->source), field("source", track.source));
        // For a destination without a device, destination_device and destination_address stay
        // zero. Zero is AUDIO_DEVICE_NONE, so baseFromHal reads such a record back as a track
        // without a destination.
        if (track.destination.getDiscriminator() == kDestinationDevice) {
            const DeviceAddress& device = track.destination.device();
            status->note(
                    VeskUtils::deviceAddressToHal(device, &halTrack->destination_device, halTrack->destination_address),
                    [&](auto& fields, status_t failed) {
                        // destination_device is read when the lambda runs, after the conversion
                        // has returned, so the recorder gets whatever type the call left there.
                        fields.deviceToHal(device, halTrack->destination_device, "destination.", failed);
                    });
        }
    }
};

// Offers the same static members as Sink, which is what lets the templates below take either. A
// member added to one for use in a shared template has to be added to the other.
struct Source {
    using HalTrack = playback_track_metadata;
    using HalTrackV7 = playback_track_metadata_v7;
    using Track = PlaybackTrackMetadata;
    static constexpr bool kIsInput = false;
    static constexpr const char* kFromHalName = "sourceMetadataFromHal";
    static constexpr const char* kToHalName = "sourceMetadataToHal";

    template <typename Steps>
    static void baseFromHal(const HalTrack& halTrack, Track* track, Steps* status) {
        status->note(VeskUtils::audioUsageFromHal(halTrack.usage, &track->usage), field("usage", halTrack.usage));
        // Fields are named as the input spells them: content_type here, where a HAL record is
        // read, and contentType in baseToHal, where the input is an interface track.
        status->note(VeskUtils::audioContentTypeFromHal(halTrack.content_type, &track->contentType),
                     field("content_type", halTrack.content_type));
        copyBits(&track->gain, halTrack.gain);
    }

    template <typename Steps>
    static void baseToHal(const Track& track, HalTrack* halTrack, Steps* status) {
        copyBits(&halTrack->gain, track.gain);
        status->note(VeskUtils::audioUsageToHal(track.usage, &halTrack->usage), field("usage", track.usage));
        status->note(VeskUtils::audioContentTypeToHal(track.contentType, &halTrack->content_type),
                     field("contentType", track.contentType));
    }
};

// The status is taken and returned by value, so the diagnosis can move a recorder through this
// pass and carry on with it in the next. The output gets one track per record even when steps
// fail; a failed field shows up in the status, not as a shorter list.
template <typename Kind, typename Steps>
Steps tracksFromHal(const std::vector<typename Kind::HalTrack>& halTracks, vesk_vec<typename Kind::Track>* tracks,
                    Steps status) {
    // Filled as a fresh list, so nothing of the output's earlier tracks survives.
    vesk_vec<typename Kind::Track> converted;
    converted.resize(halTracks.size());
    if (!halTracks.empty()) {
        // Made once for the whole list, and not at all for an empty one. In a version-7 conversion
        // the second pass hands this text to audioChannelMaskFromHal to be replaced.
        const std::string defaultChannelMask = toString(kDefaultChannelMask);
        for (size_t i = 0; i < halTracks.size(); ++i) {
            // Has to come before the steps of track i, so that their failures are recorded against
            // the right track.
            status.item(i);
            Kind::baseFromHal(halTracks[i], &converted[i], &status);
            converted[i].channelMask = defaultChannelMask;
        }
    }
    *tracks = std::move(converted);
    return status;
}

// Validating: each track's record starts zeroed, as an appended one does, and is dropped.
// Kept out of line, so that the appending path carries no stack record of its own.
template <typename Kind, typename Steps>
[[gnu::noinline]] Steps validateTracksToHal(const vesk_vec<typename Kind::Track>& tracks, Steps status) {
    for (size_t i = 0; i < tracks.size(); ++i) {
        status.item(i);
        typename Kind::HalTrack record{};
        Kind::baseToHal(tracks[i], &record, &status);
    }
    return status;
}

// With a null halTracks the steps run for their status alone. Otherwise records are appended: a
// vector holding 2 records holds 5 after a call with 3 tracks, and a track whose steps failed
// still has its record among them.
template <typename Kind>
status_t tracksToHal(const vesk_vec<typename Kind::Track>& tracks, std::vector<typename Kind::HalTrack>* halTracks) {
    if (halTracks == nullptr) return validateTracksToHal<Kind>(tracks, LastFailure()).value();
    // A capacity of one record per track before the first append, so that filling an empty
    // vector allocates once; a larger capacity is left as it is.
    halTracks->reserve(tracks.size());
    LastFailure status;
    // emplace_back() without arguments zeroes the new record, as baseToHal needs. The pointer to
    // it is used up before the next append, which could move the records. There is no item() call,
    // because this loop runs with LastFailure alone; the diagnosis takes validateTracksToHal.
    for (const typename Kind::Track& track : tracks) Kind::baseToHal(track, &halTracks->emplace_back(), &status);
    return status.value();
}

// The base operations take a vector of plain base records. In a version-7 list these are separated
// by the mask and tags of each record, so they have to be copied out.
template <typename HalTrackV7>
std::vector<decltype(HalTrackV7::base)> baseRecords(const std::vector<HalTrackV7>& halTracks) {
    std::vector<decltype(HalTrackV7::base)> bases;
    bases.reserve(halTracks.size());
    for (const HalTrackV7& halTrack : halTracks) bases.push_back(halTrack.base);
    return bases;
}

// The filter works on whole tags, so it follows the split. A tag it drops never reaches
// audioTagsFromHal and so cannot make the conversion fail.
std::vector<std::string> tagsFromHal(const char* halTags, bool vendorTagsOnly) {
    std::vector<std::string> tags = VeskUtils::splitAudioTags(halTags);
    if (vendorTagsOnly) tags = VeskUtils::filterOutNonVendorTags(tags);
    return tags;
}

// Filtering comes first, so dropped tags take no room in halTags, a fixed field of the record that
// also has to hold the terminating zero: a single tag of AUDIO_TAGS_SIZE characters gives
// -EOVERFLOW.
status_t tagsToHal(const vesk_vec<vesk_string>& tags, bool vendorTagsOnly, char* halTags) {
    if (vendorTagsOnly) return VeskUtils::audioTagsToHal(VeskUtils::filterOutNonVendorTags(tags), halTags);
    return VeskUtils::audioTagsToHal(tags, halTags);
}

// An interposed base operation may leave a list of another length than the input's; the
// second pass then touches only the records both lists hold, and the call fails.
[[gnu::cold]] void logTracksLeftForRecords(const char* baseName, size_t tracks, size_t records) {
    vesk_log_print(VESK_LOG_ERROR, nullptr, "VESK %s left %zu tracks for %zu records", baseName, tracks, records);
}

// The counts trade places here, as records are now what was left: 2 records for 3 tracks give
// "VESK sinkMetadataToHal left 2 records for 3 tracks".
[[gnu::cold]] void logRecordsLeftForTracks(const char* baseName, size_t records, size_t tracks) {
    vesk_log_print(VESK_LOG_ERROR, nullptr, "VESK %s left %zu records for %zu tracks", baseName, records, tracks);
}

// The whole list, when the base operation left another count.
auto countLeft(size_t count) {
    // The count is captured by value, since the parameter is gone by the time the lambda is
    // called. With 2 tracks left for 3 records, the recorder gets the text 2.
    return [count](auto& fields, status_t failed) { fields.addList(std::to_string(count), failed); };
}

// The second pass of a version-7 conversion, after the base operation's.
template <typename Kind, typename Steps>
Steps channelMasksAndTagsFromHal(const std::vector<typename Kind::HalTrackV7>& halTracks, bool vendorTagsOnly,
                                 vesk_vec<typename Kind::Track>* tracks, Steps status) {
    const bool complete = tracks->size() == halTracks.size();
    // The diagnosis runs this same pass but must write no log line, so the status type decides.
    if (!complete && Steps::kLogs) logTracksLeftForRecords(Kind::kFromHalName, tracks->size(), halTracks.size());
    // For 3 records, a base operation that left 2 tracks gets 2 converted. One that left 5 gets 3
    // converted, and the last two keep what the base operation put there.
    const size_t count = std::min(halTracks.size(), tracks->size());
    for (size_t i = 0; i < count; ++i) {
        status.item(i);
        const typename Kind::HalTrackV7& halTrack = halTracks[i];
        typename Kind::Track& track = (*tracks)[i];
        status.note(VeskUtils::audioChannelMaskFromHal(halTrack.channel_mask, Kind::kIsInput, &track.channelMask),
                    field("channel_mask", halTrack.channel_mask));
        // Needs a name of its own because the next step's lambda refers to it, next to the raw
        // field it was split from.
        const std::vector<std::string> tags = tagsFromHal(halTrack.tags, vendorTagsOnly);
        status.note(VeskUtils::audioTagsFromHal(tags, &track.tags), [&](auto& fields, status_t failed) {
            fields.tagsFromHal(halTrack.tags, tags, vendorTagsOnly, failed);
        });
    }
    // Uses outrank() instead of note(), so -EINVAL is the result even when the tags of every track
    // failed with -EOVERFLOW.
    if (!complete) status.outrank(-EINVAL, countLeft(tracks->size()));
    return status;
}

// Shared by the appending and the validating pass, so both take the mask before the tags and end
// with the same status. It leaves halTrack->base alone.
template <typename Kind, typename Steps>
void channelMaskAndTagsToHal(const typename Kind::Track& track, bool vendorTagsOnly,
                             typename Kind::HalTrackV7* halTrack, Steps* status) {
    status->note(VeskUtils::audioChannelMaskToHal(track.channelMask, &halTrack->channel_mask),
                 field("channelMask", track.channelMask));
    status->note(tagsToHal(track.tags, vendorTagsOnly, halTrack->tags),
                 [&](auto& fields, status_t failed) { fields.tagsToHal(track.tags, vendorTagsOnly, failed); });
}

// Validating, the base operation had no output to fill: each track's record starts zeroed,
// as an appended one does, and is dropped; out of line for the same reason.
template <typename Kind, typename Steps>
[[gnu::noinline]] Steps validateChannelMasksAndTagsToHal(const vesk_vec<typename Kind::Track>& tracks,
                                                         bool vendorTagsOnly, Steps status) {
    for (size_t i = 0; i < tracks.size(); ++i) {
        status.item(i);
        typename Kind::HalTrackV7 record{};
        channelMaskAndTagsToHal<Kind>(tracks[i], vendorTagsOnly, &record, &status);
    }
    return status;
}

// Appends one version-7 record per track, whatever number of base records it is given; a wrong
// number changes the status, not the length of the output.
template <typename Kind, typename Steps>
Steps channelMasksAndTagsToHal(const vesk_vec<typename Kind::Track>& tracks, bool vendorTagsOnly,
                               const std::vector<typename Kind::HalTrack>& baseTracks,
                               std::vector<typename Kind::HalTrackV7>* halTracks, Steps status) {
    // Must come before the counts are compared. When validating, the base operation got no vector
    // either, so baseTracks is empty, and 0 records for 3 tracks would be reported as -EINVAL.
    if (halTracks == nullptr) return validateChannelMasksAndTagsToHal<Kind>(tracks, vendorTagsOnly, std::move(status));
    // Counted once: the calls below could otherwise be taken to change them.
    const size_t trackCount = tracks.size();
    const size_t baseCount = baseTracks.size();
    const bool complete = baseCount == trackCount;
    if (!complete && Steps::kLogs) logRecordsLeftForTracks(Kind::kToHalName, baseCount, trackCount);
    halTracks->reserve(trackCount);
    for (size_t i = 0; i < trackCount; ++i) {
        status.item(i);
        typename Kind::HalTrackV7& halTrack = halTracks->emplace_back();
        // Index i counts this call's tracks, while halTracks may already hold earlier records, so
        // the new record is reached through the reference and not by index. With 2 base records
        // for 3 tracks, the third record keeps its zero base.
        if (i < baseCount) halTrack.base = baseTracks[i];
        channelMaskAndTagsToHal<Kind>(tracks[i], vendorTagsOnly, &halTrack, &status);
    }
    // Reports the number of base records, not the length of halTracks, which has grown by
    // trackCount either way.
    if (!complete) status.outrank(-EINVAL, countLeft(baseCount));
    return status;
}

// FailingFields: the same steps, each failing field recorded. The base fields of a
// version-7 conversion are named only when the base operation failed; when its steps do
// not end with its status (an interposed one), the list is named with that status.
template <typename Kind>
status_t failingFieldsFromHal(const std::vector<typename Kind::HalTrack>& halTracks, vesk_vec<FailingField>* fields) {
    // A place for the steps to write to, dropped on return; what is wanted is the recorder's list,
    // which store() hands over along with the status.
    vesk_vec<typename Kind::Track> tracks;
    return tracksFromHal<Kind>(halTracks, &tracks, FieldRecorder()).store(fields);
}

template <typename Recorder>
void explainBase(status_t baseStatus, Recorder* recorder) {
    // Equal values mean that the fields named so far account for the base status. An interposed
    // operation that returns -ENODATA although the steps give 0 leaves them unequal, and the whole
    // list is named with -ENODATA and no value.
    if (recorder->value() != baseStatus) recorder->addList("", baseStatus);
}

// Takes the base operation as a pointer to the exported member, so an interposed one is called
// here too, once. The second pass works on the tracks it left, which is how a wrong count comes to
// be named.
template <typename Kind, typename Metadata>
status_t failingFieldsFromHalV7(const std::vector<typename Kind::HalTrackV7>& halTracks, bool vendorTagsOnly,
                                status_t (*base)(const std::vector<typename Kind::HalTrack>&, Metadata*),
                                vesk_vec<FailingField>* fields) {
    const std::vector<typename Kind::HalTrack> bases = baseRecords(halTracks);
    Metadata metadata;
    const status_t baseStatus = base(bases, &metadata);
    // In a version-7 record the base fields sit inside the member base, so their paths carry
    // .base. The call of within() clears it before the second pass, whose channel_mask and tags
    // belong to the record itself.
    FieldRecorder recorder("", ".base");
    if (baseStatus != 0) {
        // A separate list, because this rerun makes one track per record. Writing into
        // metadata.tracks would hide a wrong count left by the base operation.
        vesk_vec<typename Kind::Track> tracks;
        recorder = tracksFromHal<Kind>(bases, &tracks, std::move(recorder));
        explainBase(baseStatus, &recorder);
    }
    recorder.within("", "");
    return channelMasksAndTagsFromHal<Kind>(halTracks, vendorTagsOnly, &metadata.tracks, std::move(recorder))
            .store(fields);
}

template <typename Kind>
status_t failingFieldsToHal(const vesk_vec<typename Kind::Track>& tracks, vesk_vec<FailingField>* fields) {
    // Paths start at tracks because the caller passed a metadata object with that member; from the
    // HAL side the input is the list itself, and the path starts empty.
    return validateTracksToHal<Kind>(tracks, FieldRecorder("tracks")).store(fields);
}

template <typename Kind, typename Metadata>
status_t failingFieldsToHalV7(const Metadata& metadata, bool vendorTagsOnly,
                              status_t (*base)(const Metadata&, std::vector<typename Kind::HalTrack>*),
                              vesk_vec<FailingField>* fields) {
    std::vector<typename Kind::HalTrack> baseTracks;
    const status_t baseStatus = base(metadata, &baseTracks);
    // One prefix serves both passes: an interface track holds its base fields and its version-7
    // fields side by side, so there is no within() call here.
    FieldRecorder recorder("tracks");
    if (baseStatus != 0) {
        recorder = validateTracksToHal<Kind>(metadata.tracks, std::move(recorder));
        explainBase(baseStatus, &recorder);
    }
    // These records are dropped, yet a vector is passed on purpose: with a null one the second
    // pass would only validate, and a wrong number of base records would go unnamed.
    std::vector<typename Kind::HalTrackV7> halTracks;
    return channelMasksAndTagsToHal<Kind>(metadata.tracks, vendorTagsOnly, baseTracks, &halTracks, std::move(recorder))
            .store(fields);
}

}  // namespace

#ifndef COREUTILS_FAILING_FIELDS

// The version-7 operations reach their base operation through its exported symbol, so that
// a program interposing the base operation sees these calls too.

status_t conversions::sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                          SinkMetadata* sinkMetadata) {
    return tracksFromHal<Sink>(halTracks, &sinkMetadata->tracks, LastFailure()).value();
}

status_t conversions::sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                                            SinkMetadata* sinkMetadata) {
    // The base operation fills sinkMetadata and the second pass then edits those tracks in place,
    // so it has to finish first. Its status is the starting value, so a base failure survives a
    // second pass without failures.
    const LastFailure base(CoreUtils::sinkMetadataFromHal(baseRecords(halTracks), sinkMetadata));
    return channelMasksAndTagsFromHal<Sink>(halTracks, vendorTagsOnly, &sinkMetadata->tracks, base).value();
}

status_t conversions::sinkMetadataToHal(const SinkMetadata& sinkMetadata,
                                        std::vector<record_track_metadata>* halTracks) {
    return tracksToHal<Sink>(sinkMetadata.tracks, halTracks);
}

status_t conversions::sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                                          std::vector<record_track_metadata_v7>* halTracks) {
    std::vector<record_track_metadata> baseTracks;
    // A null output is passed on as null, so that the base operation validates as well instead of
    // filling a vector nobody reads.
    const LastFailure base(CoreUtils::sinkMetadataToHal(sinkMetadata, halTracks != nullptr ? &baseTracks : nullptr));
    return channelMasksAndTagsToHal<Sink>(sinkMetadata.tracks, vendorTagsOnly, baseTracks, halTracks, base).value();
}

status_t conversions::sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                            SourceMetadata* sourceMetadata) {
    return tracksFromHal<Source>(halTracks, &sourceMetadata->tracks, LastFailure()).value();
}

status_t conversions::sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks,
                                              bool vendorTagsOnly, SourceMetadata* sourceMetadata) {
    const LastFailure base(CoreUtils::sourceMetadataFromHal(baseRecords(halTracks), sourceMetadata));
    return channelMasksAndTagsFromHal<Source>(halTracks, vendorTagsOnly, &sourceMetadata->tracks, base).value();
}

status_t conversions::sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                          std::vector<playback_track_metadata>* halTracks) {
    return tracksToHal<Source>(sourceMetadata.tracks, halTracks);
}

status_t conversions::sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                                            std::vector<playback_track_metadata_v7>* halTracks) {
    // Starts empty, so base record i belongs to track i even when halTracks holds records from an
    // earlier call.
    std::vector<playback_track_metadata> baseTracks;
    const LastFailure base(
            CoreUtils::sourceMetadataToHal(sourceMetadata, halTracks != nullptr ? &baseTracks : nullptr));
    return channelMasksAndTagsToHal<Source>(sourceMetadata.tracks, vendorTagsOnly, baseTracks, halTracks, base).value();
}

#else

// One compilation holds either the operations above or these members, never both; the unnamed
// namespace before them is compiled for each.
status_t failing::sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                      vesk_vec<FailingField>* fields) {
    return failingFieldsFromHal<Sink>(halTracks, fields);
}

status_t failing::sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                                        vesk_vec<FailingField>* fields) {
    return failingFieldsFromHalV7<Sink, SinkMetadata>(halTracks, vendorTagsOnly, &CoreUtils::sinkMetadataFromHal,
                                                      fields);
}

// Runs the function that the operation runs for a null halTracks, with a recorder in place of
// LastFailure, so both make the same platform calls in the same order.
status_t failing::sinkMetadataToHal(const SinkMetadata& sinkMetadata, vesk_vec<FailingField>* fields) {
    return failingFieldsToHal<Sink>(sinkMetadata.tracks, fields);
}

status_t failing::sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                                      vesk_vec<FailingField>* fields) {
    return failingFieldsToHalV7<Sink>(sinkMetadata, vendorTagsOnly, &CoreUtils::sinkMetadataToHal, fields);
}

status_t failing::sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                        vesk_vec<FailingField>* fields) {
    return failingFieldsFromHal<Source>(halTracks, fields);
}

status_t failing::sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                                          vesk_vec<FailingField>* fields) {
    return failingFieldsFromHalV7<Source, SourceMetadata>(halTracks, vendorTagsOnly, &CoreUtils::sourceMetadataFromHal,
                                                          fields);
}

status_t failing::sourceMetadataToHal(const SourceMetadata& sourceMetadata, vesk_vec<FailingField>* fields) {
    return failingFieldsToHal<Source>(sourceMetadata.tracks, fields);
}

// Has no output parameter and so no validate-only case: the number of base records is always
// checked, unlike in the operation called with a null halTracks.
status_t failing::sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                                        vesk_vec<FailingField>* fields) {
    return failingFieldsToHalV7<Source>(sourceMetadata, vendorTagsOnly, &CoreUtils::sourceMetadataToHal, fields);
}

#endif

}  // namespace velmora::hardware::audio::V7_0::implementation
