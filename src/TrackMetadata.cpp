#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "BestEffort.h"
#include "Bits.h"
#include "Conversions.h"
#include "CoreUtils.h"
#include "vesk/audio/VeskUtils.h"
#include "vesk/log.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using common::V7_0::implementation::VeskUtils;
using ::velmora::audio::policy::configuration::V7_1::AudioChannelMask;

// Base records have no channel mask; their tracks get the name of this value.
constexpr auto kDefaultChannelMask = static_cast<AudioChannelMask>(0);
constexpr auto kDestinationDevice = static_cast<uint8_t>(RecordTrackMetadata::Destination::Discriminator::device);

void destinationFromHal(const record_track_metadata& halTrack, RecordTrackMetadata::Destination* destination,
                        Status* status) {
    DeviceAddress device;
    const status_t result =
            VeskUtils::deviceAddressFromHal(halTrack.destination_device, halTrack.destination_address, &device);
    if (result == 0) {
        destination->device(std::move(device));
    } else {
        status->step(result);
    }
}

// What tells a record track from a playback track; everything else is shared.
struct Sink {
    using HalTrack = record_track_metadata;
    using HalTrackV7 = record_track_metadata_v7;
    using Track = RecordTrackMetadata;
    static constexpr bool kIsInput = true;
    static constexpr const char* kFromHalName = "sinkMetadataFromHal";
    static constexpr const char* kToHalName = "sinkMetadataToHal";

    static void baseFromHal(const HalTrack& halTrack, Track* track, Status* status) {
        status->step(VeskUtils::audioSourceFromHal(halTrack.source, &track->source));
        copyBits(&track->gain, halTrack.gain);
        if (halTrack.destination_device != AUDIO_DEVICE_NONE) destinationFromHal(halTrack, &track->destination, status);
    }

    static void baseToHal(const Track& track, HalTrack* halTrack, Status* status) {
        copyBits(&halTrack->gain, track.gain);
        status->step(VeskUtils::audioSourceToHal(track.source, &halTrack->source));
        if (track.destination.getDiscriminator() == kDestinationDevice) {
            status->step(VeskUtils::deviceAddressToHal(track.destination.device(), &halTrack->destination_device,
                                                       halTrack->destination_address));
        }
    }
};

struct Source {
    using HalTrack = playback_track_metadata;
    using HalTrackV7 = playback_track_metadata_v7;
    using Track = PlaybackTrackMetadata;
    static constexpr bool kIsInput = false;
    static constexpr const char* kFromHalName = "sourceMetadataFromHal";
    static constexpr const char* kToHalName = "sourceMetadataToHal";

    static void baseFromHal(const HalTrack& halTrack, Track* track, Status* status) {
        status->step(VeskUtils::audioUsageFromHal(halTrack.usage, &track->usage));
        status->step(VeskUtils::audioContentTypeFromHal(halTrack.content_type, &track->contentType));
        copyBits(&track->gain, halTrack.gain);
    }

    static void baseToHal(const Track& track, HalTrack* halTrack, Status* status) {
        copyBits(&halTrack->gain, track.gain);
        status->step(VeskUtils::audioUsageToHal(track.usage, &halTrack->usage));
        status->step(VeskUtils::audioContentTypeToHal(track.contentType, &halTrack->content_type));
    }
};

template <typename Kind>
status_t tracksFromHal(const std::vector<typename Kind::HalTrack>& halTracks, vesk_vec<typename Kind::Track>* tracks) {
    // Filled as a fresh list, so nothing of the output's earlier tracks survives.
    vesk_vec<typename Kind::Track> converted;
    converted.resize(halTracks.size());
    Status status;
    if (!halTracks.empty()) {
        const std::string defaultChannelMask = toString(kDefaultChannelMask);
        for (size_t i = 0; i < halTracks.size(); ++i) {
            Kind::baseFromHal(halTracks[i], &converted[i], &status);
            converted[i].channelMask = defaultChannelMask;
        }
    }
    *tracks = std::move(converted);
    return status.value();
}

// Validating: each track's record starts zeroed, as an appended one does, and is dropped.
// Kept out of line, so that the appending path carries no stack record of its own.
template <typename Kind>
[[gnu::noinline]] status_t validateTracksToHal(const vesk_vec<typename Kind::Track>& tracks) {
    Status status;
    for (const typename Kind::Track& track : tracks) {
        typename Kind::HalTrack record{};
        Kind::baseToHal(track, &record, &status);
    }
    return status.value();
}

template <typename Kind>
status_t tracksToHal(const vesk_vec<typename Kind::Track>& tracks, std::vector<typename Kind::HalTrack>* halTracks) {
    if (halTracks == nullptr) return validateTracksToHal<Kind>(tracks);
    // A capacity of one record per track before the first append, so that filling an empty
    // vector allocates once; a larger capacity is left as it is.
    halTracks->reserve(tracks.size());
    Status status;
    for (const typename Kind::Track& track : tracks) Kind::baseToHal(track, &halTracks->emplace_back(), &status);
    return status.value();
}

template <typename HalTrackV7>
std::vector<decltype(HalTrackV7::base)> baseRecords(const std::vector<HalTrackV7>& halTracks) {
    std::vector<decltype(HalTrackV7::base)> bases;
    bases.reserve(halTracks.size());
    for (const HalTrackV7& halTrack : halTracks) bases.push_back(halTrack.base);
    return bases;
}

std::vector<std::string> tagsFromHal(const char* halTags, bool vendorTagsOnly) {
    std::vector<std::string> tags = VeskUtils::splitAudioTags(halTags);
    if (vendorTagsOnly) tags = VeskUtils::filterOutNonVendorTags(tags);
    return tags;
}

status_t tagsToHal(const vesk_vec<vesk_string>& tags, bool vendorTagsOnly, char* halTags) {
    if (vendorTagsOnly) return VeskUtils::audioTagsToHal(VeskUtils::filterOutNonVendorTags(tags), halTags);
    return VeskUtils::audioTagsToHal(tags, halTags);
}

// An interposed base operation may leave a list of another length than the input's; the
// second pass then touches only the records both lists hold, and the call fails.
[[gnu::cold]] void logTracksLeftForRecords(const char* baseName, size_t tracks, size_t records) {
    vesk_log_print(VESK_LOG_ERROR, nullptr, "VESK %s left %zu tracks for %zu records", baseName, tracks, records);
}

[[gnu::cold]] void logRecordsLeftForTracks(const char* baseName, size_t records, size_t tracks) {
    vesk_log_print(VESK_LOG_ERROR, nullptr, "VESK %s left %zu records for %zu tracks", baseName, records, tracks);
}

// The second pass of a version-7 conversion; `baseStatus` is the base operation's result.
template <typename Kind>
status_t channelMasksAndTagsFromHal(const std::vector<typename Kind::HalTrackV7>& halTracks, bool vendorTagsOnly,
                                    vesk_vec<typename Kind::Track>* tracks, status_t baseStatus) {
    const bool complete = tracks->size() == halTracks.size();
    if (!complete) logTracksLeftForRecords(Kind::kFromHalName, tracks->size(), halTracks.size());
    Status status(baseStatus);
    const size_t count = std::min(halTracks.size(), tracks->size());
    for (size_t i = 0; i < count; ++i) {
        const typename Kind::HalTrackV7& halTrack = halTracks[i];
        typename Kind::Track& track = (*tracks)[i];
        status.step(VeskUtils::audioChannelMaskFromHal(halTrack.channel_mask, Kind::kIsInput, &track.channelMask));
        status.step(VeskUtils::audioTagsFromHal(tagsFromHal(halTrack.tags, vendorTagsOnly), &track.tags));
    }
    return complete ? status.value() : -EINVAL;
}

template <typename Kind>
void channelMaskAndTagsToHal(const typename Kind::Track& track, bool vendorTagsOnly,
                             typename Kind::HalTrackV7* halTrack, Status* status) {
    status->step(VeskUtils::audioChannelMaskToHal(track.channelMask, &halTrack->channel_mask));
    status->step(tagsToHal(track.tags, vendorTagsOnly, halTrack->tags));
}

// Validating, the base operation had no output to fill: each track's record starts zeroed,
// as an appended one does, and is dropped; out of line for the same reason.
template <typename Kind>
[[gnu::noinline]] status_t validateChannelMasksAndTagsToHal(const vesk_vec<typename Kind::Track>& tracks,
                                                            bool vendorTagsOnly, status_t baseStatus) {
    Status status(baseStatus);
    for (const typename Kind::Track& track : tracks) {
        typename Kind::HalTrackV7 record{};
        channelMaskAndTagsToHal<Kind>(track, vendorTagsOnly, &record, &status);
    }
    return status.value();
}

template <typename Kind>
status_t channelMasksAndTagsToHal(const vesk_vec<typename Kind::Track>& tracks, bool vendorTagsOnly,
                                  const std::vector<typename Kind::HalTrack>& baseTracks,
                                  std::vector<typename Kind::HalTrackV7>* halTracks, status_t baseStatus) {
    if (halTracks == nullptr) return validateChannelMasksAndTagsToHal<Kind>(tracks, vendorTagsOnly, baseStatus);
    // Counted once: the calls below could otherwise be taken to change them.
    const size_t trackCount = tracks.size();
    const size_t baseCount = baseTracks.size();
    const bool complete = baseCount == trackCount;
    if (!complete) logRecordsLeftForTracks(Kind::kToHalName, baseCount, trackCount);
    Status status(baseStatus);
    halTracks->reserve(trackCount);
    for (size_t i = 0; i < trackCount; ++i) {
        typename Kind::HalTrackV7& halTrack = halTracks->emplace_back();
        if (i < baseCount) halTrack.base = baseTracks[i];
        channelMaskAndTagsToHal<Kind>(tracks[i], vendorTagsOnly, &halTrack, &status);
    }
    return complete ? status.value() : -EINVAL;
}

}  // namespace

// The version-7 operations reach their base operation through its exported symbol, so that
// a program interposing the base operation sees these calls too.

status_t conversions::sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                          SinkMetadata* sinkMetadata) {
    return tracksFromHal<Sink>(halTracks, &sinkMetadata->tracks);
}

status_t conversions::sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                                            SinkMetadata* sinkMetadata) {
    const status_t baseStatus = CoreUtils::sinkMetadataFromHal(baseRecords(halTracks), sinkMetadata);
    return channelMasksAndTagsFromHal<Sink>(halTracks, vendorTagsOnly, &sinkMetadata->tracks, baseStatus);
}

status_t conversions::sinkMetadataToHal(const SinkMetadata& sinkMetadata,
                                        std::vector<record_track_metadata>* halTracks) {
    return tracksToHal<Sink>(sinkMetadata.tracks, halTracks);
}

status_t conversions::sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                                          std::vector<record_track_metadata_v7>* halTracks) {
    std::vector<record_track_metadata> baseTracks;
    const status_t baseStatus =
            CoreUtils::sinkMetadataToHal(sinkMetadata, halTracks != nullptr ? &baseTracks : nullptr);
    return channelMasksAndTagsToHal<Sink>(sinkMetadata.tracks, vendorTagsOnly, baseTracks, halTracks, baseStatus);
}

status_t conversions::sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                            SourceMetadata* sourceMetadata) {
    return tracksFromHal<Source>(halTracks, &sourceMetadata->tracks);
}

status_t conversions::sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks,
                                              bool vendorTagsOnly, SourceMetadata* sourceMetadata) {
    const status_t baseStatus = CoreUtils::sourceMetadataFromHal(baseRecords(halTracks), sourceMetadata);
    return channelMasksAndTagsFromHal<Source>(halTracks, vendorTagsOnly, &sourceMetadata->tracks, baseStatus);
}

status_t conversions::sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                          std::vector<playback_track_metadata>* halTracks) {
    return tracksToHal<Source>(sourceMetadata.tracks, halTracks);
}

status_t conversions::sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                                            std::vector<playback_track_metadata_v7>* halTracks) {
    std::vector<playback_track_metadata> baseTracks;
    const status_t baseStatus =
            CoreUtils::sourceMetadataToHal(sourceMetadata, halTracks != nullptr ? &baseTracks : nullptr);
    return channelMasksAndTagsToHal<Source>(sourceMetadata.tracks, vendorTagsOnly, baseTracks, halTracks, baseStatus);
}

}  // namespace velmora::hardware::audio::V7_0::implementation
