// Sample inputs for every operation, and its floor: the same output built with exactly the
// work any conversion must do (the output's allocations, the copies, and the calls into
// the common library and the policy enumeration that the conversion requires, made to the
// real platform layers) and nothing else. The benchmarks and the instruction counter share
// them, so both measure the same thing.
#ifndef COREUTILS_BENCH_FLOORS_H
#define COREUTILS_BENCH_FLOORS_H

#include <cstdint>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "TrackKinds.h"

namespace coreutils::bench {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::V7_0::MicrophoneInfo;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;
using velmora::hardware::audio::V7_0::implementation::PlaybackTrackMetadata;
using velmora::hardware::audio::V7_0::implementation::RecordTrackMetadata;
using velmora::hardware::audio::V7_0::implementation::SinkMetadata;
using velmora::hardware::audio::V7_0::implementation::SourceMetadata;

// Track metadata, per kind: sample records and the floor of each base conversion of one track.
struct SinkKind : coreutils::testing::SinkKind {
    static HalTrackV7 halTrack(size_t i);
    static void baseFromHal(const HalTrack& halTrack, Track* track);
    static void baseToHal(const Track& track, HalTrack* halTrack);
};

struct SourceKind : coreutils::testing::SourceKind {
    static HalTrackV7 halTrack(size_t i);
    static void baseFromHal(const HalTrack& halTrack, Track* track);
    static void baseToHal(const Track& track, HalTrack* halTrack);
};

// n tracks in both legacy forms and in the interface form.
template <typename Kind>
struct TrackSample {
    explicit TrackSample(size_t n);

    std::vector<typename Kind::HalTrackV7> recordsV7;
    std::vector<typename Kind::HalTrack> records;
    typename Kind::Metadata metadata;
};

// Floors of the eight track operations, each filling a fresh output as a caller would give it.
// ...FromHal: the list allocated once, the default channel-mask name from the enumeration,
// per track the base calls into the common library and the name copies. ...FromHalV7 adds
// the temporary of base records the base operation takes, and per track the channel-mask
// and tag calls with the tag list they pass through. ...ToHal: the vector reserved once,
// per track a zeroed record and the base calls. ...ToHalV7 adds the temporary of base
// records, and per track the version-7 record, the base copy and the channel-mask and tag calls.
template <typename Kind>
void fromHalFloor(const std::vector<typename Kind::HalTrack>& halTracks, typename Kind::Metadata* metadata);
template <typename Kind>
void fromHalV7Floor(const std::vector<typename Kind::HalTrackV7>& halTracks, typename Kind::Metadata* metadata);
template <typename Kind>
void toHalFloor(const typename Kind::Metadata& metadata, std::vector<typename Kind::HalTrack>* halTracks);
template <typename Kind>
void toHalV7Floor(const typename Kind::Metadata& metadata, std::vector<typename Kind::HalTrackV7>* halTracks);

// Stream flags: a mask and the names it converts to, with each bit's name known beforehand.
struct FlagSample {
    bool isInput;
    uint32_t mask;
    std::vector<std::string> namedBits;  // per set bit in ascending order, empty for a bit without a name
    vesk_vec<vesk_string> names;         // the accepted names, plus the _NONE name when asked for
    uint32_t namesMask;                  // what the names convert back to
    std::vector<std::string> rowNames;   // each of `names` again, in storage of its own, as a table holds it
};

// `withNone` appends the direction's _NONE name to `names`.
FlagSample flagSample(bool isInput, uint32_t mask, bool withNone);
uint32_t everyNamedBit(bool isInput);

// Mask to names: per named bit the enumeration string and its check, the temporary list
// and the copy into the output; per other bit one log line, as the operation writes it.
void flagsFromHalFloor(const FlagSample& sample, vesk_vec<vesk_string>* flags);
// Names to mask: per name the enumeration string and its check, and the one whole-name
// comparison that accepting it takes; the bits are known.
void flagsToHalFloor(const FlagSample& sample, uint32_t* halFlags);

// Microphones: a typical one (3 channels, 32 points) and a full one (30 and 256).
struct MicrophoneShape {
    size_t channels;
    size_t points;
};
inline constexpr MicrophoneShape kTypicalMicrophone = {3, 32};
inline constexpr MicrophoneShape kFullMicrophone = {AUDIO_CHANNEL_MAPPING_SIZE, AUDIO_FREQUENCY_RESPONSE_SIZE};

audio_microphone_characteristic_t microphoneRecord(MicrophoneShape shape);

// The copies and the device call, for a record known to be well formed: no checks, no status.
void microphoneFromHalFloor(const audio_microphone_characteristic_t& halMicrophone, MicrophoneInfo* microphone);
void microphoneToHalFloor(const MicrophoneInfo& microphone, audio_microphone_characteristic_t* halMicrophone);

// A device address: the operations forward to the common library, which is their floor.
inline constexpr audio_devices_t kSampleDevice = AUDIO_DEVICE_OUT_BUS;
inline constexpr const char* kSampleAddress = "bus0_media_out";

// The legacy form of a device address: a type and its address field.
struct LegacyAddress {
    audio_devices_t type = AUDIO_DEVICE_NONE;
    char address[AUDIO_DEVICE_ADDRESS_SIZE] = {};
};

}  // namespace coreutils::bench

#endif  // COREUTILS_BENCH_FLOORS_H
