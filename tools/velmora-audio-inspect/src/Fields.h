// The fields of every record that the program reads and writes, each record's list stated
// once: its JSON names in the order they print, and the kind of each value. Walked to write
// the JSON, to read it (the names a record allows come from here) and to name the paths in
// messages. It needs no JSON library, so that other readers of the records can walk it too.
//
// forEachField(record, visit) calls visit(name, value) for each field of `record`, const or
// not: `value` is a reference to the member, or one of the views below where the member alone
// does not say how it is written.
#ifndef VELMORA_AUDIO_INSPECT_FIELDS_H
#define VELMORA_AUDIO_INSPECT_FIELDS_H

#include <cstddef>
#include <type_traits>

#include "CoreUtils.h"

namespace inspect::fields {

// A legacy bit mask or device type, printed in hexadecimal; `kind` names it in messages.
template <typename T>
struct Bits {
    T& value;
    const char* kind;
};

// A legacy text field of `size` bytes: its text up to the first NUL.
template <typename C>
struct Chars {
    C* data;
    size_t size;
};

// A legacy array of `size` entries, all of which print.
template <typename T>
struct Entries {
    T* data;
    size_t size;
};

// The microphone record's two rows of frequency responses, the frequencies and the levels, of
// which the first `count` entries print.
template <typename Row, typename Count>
struct Responses {
    Row* rows;
    Count& count;
};

inline constexpr const char* kDeviceType = "device type";
inline constexpr const char* kChannelMask = "channel mask";

template <typename T>
Bits<T> bits(T& value, const char* kind) {
    return {value, kind};
}

template <typename C, size_t N>
Chars<C> chars(C (&field)[N]) {
    return {field, N};
}

template <typename T, size_t N>
Entries<T> entries(T (&array)[N]) {
    return {array, N};
}

template <typename Row, typename Count>
Responses<Row, Count> responses(Row* rows, Count& count) {
    return {rows, count};
}

// Each record's list, as Fields<Record>::visit(record, visit); see forEachField.
template <typename Record>
struct Fields;

// Whether forEachField walks `Record`: a record, not a value.
template <typename Record, typename = void>
struct IsRecord : std::false_type {};
template <typename Record>
struct IsRecord<Record, std::void_t<decltype(Fields<std::remove_const_t<Record>>::kRecord)>> : std::true_type {};

template <typename Record, typename Visit>
void forEachField(Record& record, Visit&& visit) {
    Fields<std::remove_const_t<Record>>::visit(record, visit);
}

using velmora::hardware::audio::common::V7_0::DeviceAddress;
using velmora::hardware::audio::common::V7_0::PlaybackTrackMetadata;
using velmora::hardware::audio::common::V7_0::RecordTrackMetadata;
using velmora::hardware::audio::common::V7_0::SinkMetadata;
using velmora::hardware::audio::common::V7_0::SourceMetadata;
using velmora::hardware::audio::V7_0::FrequencyResponsePoint;
using velmora::hardware::audio::V7_0::MicrophoneCoordinate;
using velmora::hardware::audio::V7_0::MicrophoneInfo;

// The interface records. A DeviceAddress's address (an id or a MAC address) and a track's
// destination (a device or none) are values of their own kinds.
template <>
struct Fields<DeviceAddress> {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("deviceType", r.deviceType);
        v("address", r.address);
    }
};

template <>
struct Fields<RecordTrackMetadata> {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("source", r.source);
        v("gain", r.gain);
        v("destination", r.destination);
        v("channelMask", r.channelMask);
        v("tags", r.tags);
    }
};

template <>
struct Fields<PlaybackTrackMetadata> {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("usage", r.usage);
        v("contentType", r.contentType);
        v("gain", r.gain);
        v("channelMask", r.channelMask);
        v("tags", r.tags);
    }
};

// Sink and source metadata: their tracks.
struct TracksFields {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("tracks", r.tracks);
    }
};

template <>
struct Fields<SinkMetadata> : TracksFields {};
template <>
struct Fields<SourceMetadata> : TracksFields {};

template <>
struct Fields<FrequencyResponsePoint> {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("frequency", r.frequency);
        v("level", r.level);
    }
};

// A microphone's position or orientation, in either form.
struct CoordinateFields {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("x", r.x);
        v("y", r.y);
        v("z", r.z);
    }
};

template <>
struct Fields<MicrophoneCoordinate> : CoordinateFields {};

template <>
struct Fields<MicrophoneInfo> {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("deviceId", r.deviceId);
        v("deviceAddress", r.deviceAddress);
        v("channelMapping", r.channelMapping);
        v("location", r.location);
        v("group", r.group);
        v("indexInGroup", r.indexInGroup);
        v("sensitivity", r.sensitivity);
        v("maxSoundPressure", r.maxSoundPressure);
        v("minSoundPressure", r.minSoundPressure);
        v("directionality", r.directionality);
        v("frequencyResponses", r.frequencyResponses);
        v("position", r.position);
        v("orientation", r.orientation);
    }
};

// The legacy records, by their C names.
template <>
struct Fields<record_track_metadata> {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("source", r.source);
        v("gain", r.gain);
        v("destination_device", bits(r.destination_device, kDeviceType));
        v("destination_address", chars(r.destination_address));
    }
};

template <>
struct Fields<playback_track_metadata> {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("usage", r.usage);
        v("content_type", r.content_type);
        v("gain", r.gain);
    }
};

// The version-7 records: the base record, then the channel mask and the tag text.
struct V7Fields {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("base", r.base);
        v("channel_mask", bits(r.channel_mask, kChannelMask));
        v("tags", chars(r.tags));
    }
};

template <>
struct Fields<record_track_metadata_v7> : V7Fields {};
template <>
struct Fields<playback_track_metadata_v7> : V7Fields {};

template <>
struct Fields<audio_microphone_coordinate> : CoordinateFields {};

template <>
struct Fields<audio_microphone_characteristic_t> {
    static constexpr bool kRecord = true;
    template <typename R, typename V>
    static void visit(R& r, V& v) {
        v("device_id", chars(r.device_id));
        v("id", r.id);
        v("device", bits(r.device, kDeviceType));
        v("address", chars(r.address));
        v("channel_mapping", entries(r.channel_mapping));
        v("location", r.location);
        v("group", r.group);
        v("index_in_group", r.index_in_group);
        v("sensitivity", r.sensitivity);
        v("max_sound_pressure", r.max_sound_pressure);
        v("min_sound_pressure", r.min_sound_pressure);
        v("directionality", r.directionality);
        v("frequency_response_count", r.frequency_response_count);
        v("frequency_response", responses(r.frequency_response, r.frequency_response_count));
        v("position", r.position);
        v("orientation", r.orientation);
    }
};

}  // namespace inspect::fields

#endif  // VELMORA_AUDIO_INSPECT_FIELDS_H
