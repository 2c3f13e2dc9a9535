/*
 * Builds the inputs that operations and floors share, and the floors themselves. A track sample
 * starts from records generated by index, strips them to base records and converts them once to
 * metadata. A flag sample asks the real operations for each bit's name and the resulting mask, so
 * the flag floors look up no bits. The version-7 track floors run the base floor first, then add
 * channel masks and tags by index. The floors report no status and expect well-formed input. While
 * flagSample works it replaces the global log sink, then puts the previous one back.
 */
#include "Floors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "TrackRecords.h"
#include "vesk/audio/VeskUtils.h"
#include "vesk/log.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace coreutils::bench {
namespace {

using testing::withMaskAndTags;
using velmora::audio::policy::configuration::V7_1::AudioChannelMask;
using velmora::audio::policy::configuration::V7_1::AudioInOutFlag;
using velmora::audio::policy::configuration::V7_1::stringToAudioInOutFlag;
using VeskUtils = velmora::hardware::audio::common::V7_0::implementation::VeskUtils;

// The discriminator value under which baseToHal reads destination.device().
constexpr uint8_t kDestinationDevice = 1;
constexpr uint32_t kMaskBits = 32;
// Indexed by i % 3 in both halTrack functions, so it must keep at least three entries.
const char* const kTags[] = {"VX_ACME_denoise;call", "", "VX_ACME_beam_2;VX_ZOOM9_wind;video"};

// Copies the base part out of each version-7 record in order, so index i means the same track in
// both lists.
template <typename HalTrackV7>
std::vector<decltype(HalTrackV7::base)> baseRecords(const std::vector<HalTrackV7>& halTracks) {
    std::vector<decltype(HalTrackV7::base)> bases;
    bases.reserve(halTracks.size());
    for (const HalTrackV7& halTrack : halTracks) bases.push_back(halTrack.base);
    return bases;
}

}  // namespace

// Varies the record by index: i % 3 picks source and tags, i % 2 picks the channel mask and
// whether there is a destination. For i = 11 that gives AUDIO_SOURCE_CAMCORDER, stereo and the
// address bus3_in; for i = 6 it gives AUDIO_SOURCE_MIC, mono and no destination.
SinkKind::HalTrackV7 SinkKind::halTrack(size_t i) {
    const audio_source_t sources[] = {AUDIO_SOURCE_MIC, AUDIO_SOURCE_VOICE_COMMUNICATION, AUDIO_SOURCE_CAMCORDER};
    HalTrack base{};
    base.source = sources[i % 3];
    base.gain = 1.0f;
    if (i % 2 == 1) {
        base.destination_device = AUDIO_DEVICE_IN_BUS;
        std::snprintf(base.destination_address, AUDIO_DEVICE_ADDRESS_SIZE, "bus%zu_in", i % 8);
    }
    return withMaskAndTags<HalTrackV7>(base, i % 2 == 0 ? AUDIO_CHANNEL_IN_MONO : AUDIO_CHANNEL_IN_STEREO,
                                       kTags[i % 3]);
}

void SinkKind::baseFromHal(const HalTrack& halTrack, Track* track) {
    VeskUtils::audioSourceFromHal(halTrack.source, &track->source);
    track->gain = halTrack.gain;
    // Without a device no DeviceAddress is built, and the destination stays as the fresh track has
    // it.
    if (halTrack.destination_device != AUDIO_DEVICE_NONE) {
        DeviceAddress device;
        VeskUtils::deviceAddressFromHal(halTrack.destination_device, halTrack.destination_address, &device);
        track->destination.device(std::move(device));
    }
}

void SinkKind::baseToHal(const Track& track, HalTrack* halTrack) {
    halTrack->gain = track.gain;
    VeskUtils::audioSourceToHal(track.source, &halTrack->source);
    // A track without a device leaves type and address untouched, so the record has to arrive
    // zeroed, as toHalFloor provides it.
    if (track.destination.getDiscriminator() == kDestinationDevice) {
        VeskUtils::deviceAddressToHal(track.destination.device(), &halTrack->destination_device,
                                      halTrack->destination_address);
    }
}

// Three bases and two channel masks repeat as a pattern of six tracks. For i = 4 the result is the
// navigation guidance base with gain 0.7 and AUDIO_CHANNEL_OUT_STEREO.
SourceKind::HalTrackV7 SourceKind::halTrack(size_t i) {
    const HalTrack bases[] = {{AUDIO_USAGE_MEDIA, AUDIO_CONTENT_TYPE_MUSIC, 1.0f},
                              {AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE, AUDIO_CONTENT_TYPE_SPEECH, 0.7f},
                              {AUDIO_USAGE_GAME, AUDIO_CONTENT_TYPE_SONIFICATION, 0.4f}};
    return withMaskAndTags<HalTrackV7>(bases[i % 3], i % 2 == 0 ? AUDIO_CHANNEL_OUT_STEREO : AUDIO_CHANNEL_OUT_MONO,
                                       kTags[i % 3]);
}

void SourceKind::baseFromHal(const HalTrack& halTrack, Track* track) {
    VeskUtils::audioUsageFromHal(halTrack.usage, &track->usage);
    VeskUtils::audioContentTypeFromHal(halTrack.content_type, &track->contentType);
    track->gain = halTrack.gain;
}

void SourceKind::baseToHal(const Track& track, HalTrack* halTrack) {
    halTrack->gain = track.gain;
    VeskUtils::audioUsageToHal(track.usage, &halTrack->usage);
    VeskUtils::audioContentTypeToHal(track.contentType, &halTrack->content_type);
}

// Each form is derived from the one built first: the version-7 records come from halTrack, and
// both the base records and the metadata are made from them. All three therefore describe the same
// n tracks in the same order.
template <typename Kind>
TrackSample<Kind>::TrackSample(size_t n) {
    for (size_t i = 0; i < n; ++i) recordsV7.push_back(Kind::halTrack(i));
    records = baseRecords(recordsV7);
    // Only the converted tracks are wanted: every field converts whatever the status.
    static_cast<void>(Kind::fromHalV7(recordsV7, false, &metadata));
}

template <typename Kind>
void fromHalFloor(const std::vector<typename Kind::HalTrack>& halTracks, typename Kind::Metadata* metadata) {
    metadata->tracks.resize(halTracks.size());
    // An empty list returns before the mask name is built, so it pays for no string.
    if (halTracks.empty()) return;
    const std::string defaultChannelMask = toString(static_cast<AudioChannelMask>(0));
    for (size_t i = 0; i < halTracks.size(); ++i) {
        Kind::baseFromHal(halTracks[i], &metadata->tracks[i]);
        metadata->tracks[i].channelMask = defaultChannelMask;
    }
}

// The base pass must come first: it sizes metadata->tracks, which the loop then indexes, and
// writes the default mask name that the loop replaces.
template <typename Kind>
void fromHalV7Floor(const std::vector<typename Kind::HalTrackV7>& halTracks, typename Kind::Metadata* metadata) {
    fromHalFloor<Kind>(baseRecords(halTracks), metadata);
    for (size_t i = 0; i < halTracks.size(); ++i) {
        typename Kind::Track& track = metadata->tracks[i];
        VeskUtils::audioChannelMaskFromHal(halTracks[i].channel_mask, Kind::kIsInput, &track.channelMask);
        VeskUtils::audioTagsFromHal(VeskUtils::splitAudioTags(halTracks[i].tags), &track.tags);
    }
}

// Records are appended, so the vector is expected to be empty; the reserve then keeps emplace_back
// from reallocating. Each new record is value-initialised, which baseToHal relies on for a track
// without a device.
template <typename Kind>
void toHalFloor(const typename Kind::Metadata& metadata, std::vector<typename Kind::HalTrack>* halTracks) {
    halTracks->reserve(metadata.tracks.size());
    for (const typename Kind::Track& track : metadata.tracks) Kind::baseToHal(track, &halTracks->emplace_back());
}

template <typename Kind>
void toHalV7Floor(const typename Kind::Metadata& metadata, std::vector<typename Kind::HalTrackV7>* halTracks) {
    std::vector<typename Kind::HalTrack> bases;
    toHalFloor<Kind>(metadata, &bases);
    halTracks->reserve(metadata.tracks.size());
    // bases holds one record per track in metadata order, so i pairs each base with its own mask
    // and tags.
    for (size_t i = 0; i < bases.size(); ++i) {
        typename Kind::HalTrackV7& halTrack = halTracks->emplace_back();
        halTrack.base = bases[i];
        VeskUtils::audioChannelMaskToHal(metadata.tracks[i].channelMask, &halTrack.channel_mask);
        VeskUtils::audioTagsToHal(metadata.tracks[i].tags, halTrack.tags);
    }
}

// Instantiates the sample and the four floors for one kind. Their bodies are here while other
// sources see just the declarations in Floors.h, so a new kind needs its own line below to link.
#define TRACK_FLOORS(Kind)                                                                     \
    template struct TrackSample<Kind>;                                                         \
    template void fromHalFloor<Kind>(const std::vector<Kind::HalTrack>&, Kind::Metadata*);     \
    template void fromHalV7Floor<Kind>(const std::vector<Kind::HalTrackV7>&, Kind::Metadata*); \
    template void toHalFloor<Kind>(const Kind::Metadata&, std::vector<Kind::HalTrack>*);       \
    template void toHalV7Floor<Kind>(const Kind::Metadata&, std::vector<Kind::HalTrackV7>*)

TRACK_FLOORS(SinkKind);
TRACK_FLOORS(SourceKind);

#undef TRACK_FLOORS

// For inputs 0x7FF sets bits 0 to 10, eleven in all. For outputs 0x1FE7FF sets bits 0 to 10 and 13
// to 20, nineteen in all, leaving out 11 and 12.
uint32_t everyNamedBit(bool isInput) {
    return isInput ? 0x7FF : 0x1FE7FF;
}

// Works out beforehand what the flag floors must not spend time on. For mask 0x5, namedBits gets
// two entries, for bit 0 and then bit 2.
FlagSample flagSample(bool isInput, uint32_t mask, bool withNone) {
    const auto fromHal = isInput ? CoreUtils::audioInputFlagsFromHal : CoreUtils::audioOutputFlagsFromHal;
    const auto toHal = isInput ? CoreUtils::audioInputFlagsToHal : CoreUtils::audioOutputFlagsToHal;
    // Bits without a name are logged when converted, so the sink stays replaced until all
    // conversions below are done.
    const vesk_log_sink previous = vesk_log_set_sink([](int, const char*, const char*) {});
    FlagSample sample{isInput, mask, {}, {}, 0, {}};
    for (uint32_t bit = 0; bit < kMaskBits; ++bit) {
        const uint32_t value = uint32_t{1} << bit;
        if ((mask & value) == 0) continue;
        vesk_vec<vesk_string> one;
        fromHal(value, &one);
        // A bit without a name still gets an entry, which keeps namedBits in step with the set
        // bits that flagsFromHalFloor walks.
        sample.namedBits.emplace_back(one.empty() ? "" : one[0].c_str());
    }
    fromHal(mask, &sample.names);
    std::vector<vesk_string> names(sample.names.begin(), sample.names.end());
    if (withNone) names.emplace_back(isInput ? "AUDIO_INPUT_FLAG_NONE" : "AUDIO_OUTPUT_FLAG_NONE");
    sample.names = names;
    // Separate copies, so the floor's comparison reads two buffers and not one string against
    // itself.
    for (const vesk_string& name : names) sample.rowNames.emplace_back(name);
    // Runs after the list is final, so namesMask is the result for exactly the names the floor
    // will check, _NONE included.
    toHal(sample.names, &sample.namesMask);
    vesk_log_set_sink(previous);
    return sample;
}

// Takes one namedBits entry per set bit, lowest first, so both must stem from the same mask.
void flagsFromHalFloor(const FlagSample& sample, vesk_vec<vesk_string>* flags) {
    std::vector<vesk_string> names;
    names.reserve(sample.namedBits.size());
    uint32_t remaining = sample.mask;
    for (const std::string& name : sample.namedBits) {
        // Isolates the lowest set bit, which the next line clears: with remaining at 0x6, value is
        // 0x2 and 0x4 is left.
        const uint32_t value = remaining & (~remaining + 1);
        remaining &= remaining - 1;
        // The operation holds its names as C strings: the enumeration needs a std::string of each.
        if (!name.empty() && stringToAudioInOutFlag(std::string(name.c_str())) != AudioInOutFlag::UNKNOWN) {
            names.emplace_back(name.c_str());
        } else if (sample.isInput) {
            vesk_log_print(VESK_LOG_ERROR, nullptr, "Unknown audio input flag value 0x%X", value);
        } else {
            vesk_log_print(VESK_LOG_ERROR, nullptr, "Unknown audio output flag value 0x%X", value);
        }
    }
    *flags = names;
}

// The result is the precomputed mask, or 0 once a name fails, which ties the output to the checks.
// An empty list passes.
void flagsToHalFloor(const FlagSample& sample, uint32_t* halFlags) {
    bool held = true;
    for (size_t i = 0; i < sample.names.size(); ++i) {
        const vesk_string& name = sample.names[i];
        // held stands last in the chain, so an earlier mismatch does not skip the work for later
        // names.
        held = stringToAudioInOutFlag(name) != AudioInOutFlag::UNKNOWN &&
               std::string_view(name.c_str(), name.size()) == sample.rowNames[i] && held;
    }
    *halFlags = held ? sample.namesMask : 0;
}

// The shape sets just the sizes and must fit the record's arrays. Mapped channels get a nonzero
// entry because microphoneFromHalFloor finds their number by trimming trailing zeros: three ones
// followed by zeros read back as 3.
audio_microphone_characteristic_t microphoneRecord(MicrophoneShape shape) {
    audio_microphone_characteristic_t record;
    // Clears the unused array slots as well, and fields not set below, such as group, stay 0.
    std::memset(&record, 0, sizeof(record));
    std::strcpy(record.device_id, "builtin_mic_bottom");
    record.device = AUDIO_DEVICE_IN_BUILTIN_MIC;
    std::strcpy(record.address, "bottom");
    std::fill_n(record.channel_mapping, shape.channels, 1);
    record.location = 1;
    record.index_in_group = 1;
    record.sensitivity = -37.5f;
    record.max_sound_pressure = 124.5f;
    record.min_sound_pressure = 28.0f;
    record.directionality = 1;
    record.frequency_response_count = static_cast<uint32_t>(shape.points);
    for (size_t i = 0; i < shape.points; ++i) {
        // Point 0 gets 100 and point 31 gets 1960; the level below runs from 0 to -1.9 and starts
        // over every 20 points.
        record.frequency_response[0][i] = 100.0f + 60.0f * static_cast<float>(i);
        record.frequency_response[1][i] = -0.1f * static_cast<float>(i % 20);
    }
    record.position = {0.034f, 0.0f, 0.002f};
    record.orientation = {0.0f, 0.0f, -1.0f};
    return record;
}

// Only the id is bounded here: the microphone must hold at most AUDIO_CHANNEL_MAPPING_SIZE
// channels and AUDIO_FREQUENCY_RESPONSE_SIZE points. Response slots past the count keep what the
// record held before.
void microphoneToHalFloor(const MicrophoneInfo& microphone, audio_microphone_characteristic_t* record) {
    // A short id is padded with zeros. One that fills the field gets no padding and loses its last
    // character to the terminator.
    const size_t idLength = strnlen(microphone.deviceId.c_str(), AUDIO_MICROPHONE_ID_SIZE);
    std::memcpy(record->device_id, microphone.deviceId.c_str(), idLength);
    std::memset(record->device_id + idLength, 0, AUDIO_MICROPHONE_ID_SIZE - idLength);
    record->device_id[AUDIO_MICROPHONE_ID_SIZE - 1] = '\0';
    VeskUtils::deviceAddressToHal(microphone.deviceAddress, &record->device, record->address);
    const size_t channels = microphone.channelMapping.size();
    std::copy_n(microphone.channelMapping.begin(), channels, record->channel_mapping);
    // The zeroed tail removes any earlier mapping and marks where the channels end for the
    // conversion back.
    std::fill(record->channel_mapping + channels, record->channel_mapping + AUDIO_CHANNEL_MAPPING_SIZE, 0);
    record->location = microphone.location;
    record->group = microphone.group;
    record->index_in_group = microphone.indexInGroup;
    record->sensitivity = microphone.sensitivity;
    record->max_sound_pressure = microphone.maxSoundPressure;
    record->min_sound_pressure = microphone.minSoundPressure;
    record->directionality = microphone.directionality;
    const size_t points = microphone.frequencyResponses.size();
    record->frequency_response_count = static_cast<uint32_t>(points);
    for (size_t i = 0; i < points; ++i) {
        record->frequency_response[0][i] = microphone.frequencyResponses[i].frequency;
        record->frequency_response[1][i] = microphone.frequencyResponses[i].level;
    }
    record->position = {microphone.position.x, microphone.position.y, microphone.position.z};
    record->orientation = {microphone.orientation.x, microphone.orientation.y, microphone.orientation.z};
}

void microphoneFromHalFloor(const audio_microphone_characteristic_t& record, MicrophoneInfo* microphone) {
    microphone->deviceId = record.device_id;
    VeskUtils::deviceAddressFromHal(record.device, record.address, &microphone->deviceAddress);
    // Counts down over the zeros at the end of the array. A zero between used channels is kept: 1,
    // 0, 1 and then zeros gives 3, and an array of zeros gives an empty mapping.
    size_t channels = AUDIO_CHANNEL_MAPPING_SIZE;
    while (channels > 0 && record.channel_mapping[channels - 1] == 0) --channels;
    microphone->channelMapping.resize(channels);
    std::copy_n(record.channel_mapping, channels, microphone->channelMapping.begin());
    microphone->location = record.location;
    microphone->group = record.group;
    microphone->indexInGroup = record.index_in_group;
    microphone->sensitivity = record.sensitivity;
    microphone->maxSoundPressure = record.max_sound_pressure;
    microphone->minSoundPressure = record.min_sound_pressure;
    microphone->directionality = record.directionality;
    // Used as it stands to size the list and index the record, so it must not exceed
    // AUDIO_FREQUENCY_RESPONSE_SIZE.
    const size_t points = record.frequency_response_count;
    microphone->frequencyResponses.resize(points);
    for (size_t i = 0; i < points; ++i) {
        microphone->frequencyResponses[i] = {record.frequency_response[0][i], record.frequency_response[1][i]};
    }
    microphone->position = {record.position.x, record.position.y, record.position.z};
    microphone->orientation = {record.orientation.x, record.orientation.y, record.orientation.z};
}

}  // namespace coreutils::bench
