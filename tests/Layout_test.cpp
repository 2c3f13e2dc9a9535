// The records shared with hardware modules and other processes, byte for byte.
#include <gtest/gtest.h>

#include <cstddef>

#include "CoreUtils.h"
#include "FailingFields.h"

namespace velmora::hardware::audio::V7_0 {
namespace {

using common::V7_0::DeviceAddress;
using common::V7_0::PlaybackTrackMetadata;
using common::V7_0::RecordTrackMetadata;
using common::V7_0::SinkMetadata;
using common::V7_0::SourceMetadata;

// One size, offset or alignment of a record as compiled here, and as it must be on every
// architecture that hardware modules and other processes are built for.
struct Field {
    // The macros below build it from the source spelling, such as "Mic::location". It is what
    // tells one failure from another, since every comparison runs through the same EXPECT_EQ.
    const char* name;
    size_t actual;
    size_t expected;
};

// Taking the table as an array reference lets N be deduced, so a row can be added without updating
// a count. The expectations are non-fatal: one run reports every mismatch, which shows whether a
// single field moved or everything after it shifted.
template <size_t N>
void expectLayout(const Field (&fields)[N]) {
    for (const Field& field : fields) {
        // The trace lives for one pass of the loop, so a failure carries the name of its own row
        // alone.
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.actual, field.expected);
    }
}

// The member may be a path or an element, as in position.x or channel_mapping[29], because
// offsetof accepts these on the compilers in use here. The member text becomes part of the name
// through adjacent string literals. A type or member containing a comma would be split into
// further macro arguments; give such a type an alias first.
#define FIELD(type, member, offset)                        \
    Field {                                                \
#type "::" #member, offsetof(type, member), offset \
    }
// The size includes tail padding, so this row notices a field appended after the last one checked,
// unless the new field fits into that padding.
#define SIZE(type, size)                        \
    Field {                                     \
        "sizeof(" #type ")", sizeof(type), size \
    }
// Checked apart from size and offsets because those can agree while alignment differs: 32-bit x86
// aligns a plain 64-bit integer inside a struct to 4. A record that embeds this one, or follows it
// with other fields, would then be laid out differently.
#define ALIGNMENT(type, alignment)                     \
    Field {                                            \
        "alignof(" #type ")", alignof(type), alignment \
    }

// Each V7 record begins with its older form, so channel_mask sits exactly at the older record's
// size: 44 for record tracks, 12 for playback tracks. Growing a base record would shift everything
// behind it. From tags to the end both leave the same room: 304 - 48 = 256 and 272 - 16 = 256
// bytes.
TEST(Layout, LegacyTrackRecords) {
    const Field fields[] = {
            SIZE(record_track_metadata, 44),
            ALIGNMENT(record_track_metadata, 4),
            FIELD(record_track_metadata, source, 0),
            FIELD(record_track_metadata, gain, 4),
            FIELD(record_track_metadata, destination_device, 8),
            FIELD(record_track_metadata, destination_address, 12),
            SIZE(record_track_metadata_v7, 304),
            ALIGNMENT(record_track_metadata_v7, 4),
            FIELD(record_track_metadata_v7, base, 0),
            FIELD(record_track_metadata_v7, channel_mask, 44),
            FIELD(record_track_metadata_v7, tags, 48),
            SIZE(playback_track_metadata, 12),
            ALIGNMENT(playback_track_metadata, 4),
            FIELD(playback_track_metadata, usage, 0),
            FIELD(playback_track_metadata, content_type, 4),
            FIELD(playback_track_metadata, gain, 8),
            SIZE(playback_track_metadata_v7, 272),
            ALIGNMENT(playback_track_metadata_v7, 4),
            FIELD(playback_track_metadata_v7, base, 0),
            FIELD(playback_track_metadata_v7, channel_mask, 12),
            FIELD(playback_track_metadata_v7, tags, 16),
    };
    expectLayout(fields);
}

// First and last elements are checked to pin both the element size and the array length. The last
// channel_mapping entry lies at 72 + 4 * 29 = 188 and location follows at 192, so there is room
// for 30 entries of 4 bytes. Likewise frequency_response[0][255] lies at 224 + 1020 = 1244 and the
// second row starts at 1248, and that row ends at 2272, where position begins.
TEST(Layout, LegacyMicrophoneRecord) {
    using Mic = audio_microphone_characteristic_t;
    const Field fields[] = {
            SIZE(Mic, 2296),
            ALIGNMENT(Mic, 4),
            FIELD(Mic, device_id, 0),
            FIELD(Mic, id, 32),
            FIELD(Mic, device, 36),
            FIELD(Mic, address, 40),
            FIELD(Mic, channel_mapping, 72),
            FIELD(Mic, channel_mapping[29], 72 + 4 * 29),
            FIELD(Mic, location, 192),
            FIELD(Mic, group, 196),
            FIELD(Mic, index_in_group, 200),
            FIELD(Mic, sensitivity, 204),
            FIELD(Mic, max_sound_pressure, 208),
            FIELD(Mic, min_sound_pressure, 212),
            FIELD(Mic, directionality, 216),
            FIELD(Mic, frequency_response_count, 220),
            FIELD(Mic, frequency_response[0][0], 224),
            FIELD(Mic, frequency_response[0][255], 224 + 4 * 255),
            FIELD(Mic, frequency_response[1][0], 1248),
            FIELD(Mic, frequency_response[1][255], 1248 + 4 * 255),
            FIELD(Mic, position.x, 2272),
            FIELD(Mic, position.y, 2276),
            FIELD(Mic, position.z, 2280),
            FIELD(Mic, orientation.x, 2284),
            FIELD(Mic, orientation.y, 2288),
            FIELD(Mic, orientation.z, 2292),
    };
    expectLayout(fields);
}

// The pointer slots of the IDL types are 64 bits wide and 8-aligned on 32-bit targets too,
// so that every record holding them keeps its offsets there.
TEST(Layout, IdlTypes) {
    // A vector takes 16 bytes for each element type listed, whether scalar, string or record, so
    // changing the size of an element does not move the fields that follow a vector in its owner.
    const Field fields[] = {
            SIZE(vesk_string, 16),
            ALIGNMENT(vesk_string, 8),
            SIZE(vesk_vec<int32_t>, 16),
            ALIGNMENT(vesk_vec<int32_t>, 8),
            SIZE(vesk_vec<vesk_string>, 16),
            ALIGNMENT(vesk_vec<vesk_string>, 8),
            SIZE(vesk_vec<FrequencyResponsePoint>, 16),
            ALIGNMENT(vesk_vec<FrequencyResponsePoint>, 8),
            SIZE(vesk_vec<RecordTrackMetadata>, 16),
            ALIGNMENT(vesk_vec<RecordTrackMetadata>, 8),
            SIZE(vesk_vec<PlaybackTrackMetadata>, 16),
            ALIGNMENT(vesk_vec<PlaybackTrackMetadata>, 8),
    };
    expectLayout(fields);
}

// The offsets add up from the 16-byte strings and vectors. In RecordTrackMetadata the destination
// starts at 24, a multiple of 8 as its alignment demands, and its 48 bytes put channelMask at 72,
// tags at 88 and the end at 104. A change to DeviceAddress therefore spreads to Destination, both
// track records that embed it or MicrophoneInfo, and their expected numbers must be worked out
// again together.
TEST(Layout, InterfaceRecords) {
    const Field fields[] = {
            SIZE(DeviceAddress, 40),
            ALIGNMENT(DeviceAddress, 8),
            FIELD(DeviceAddress, deviceType, 0),
            FIELD(DeviceAddress, address, 16),
            SIZE(DeviceAddress::Address, 24),
            SIZE(RecordTrackMetadata::Destination, 48),
            ALIGNMENT(RecordTrackMetadata::Destination, 8),
            SIZE(RecordTrackMetadata, 104),
            ALIGNMENT(RecordTrackMetadata, 8),
            FIELD(RecordTrackMetadata, source, 0),
            FIELD(RecordTrackMetadata, gain, 16),
            FIELD(RecordTrackMetadata, destination, 24),
            FIELD(RecordTrackMetadata, channelMask, 72),
            FIELD(RecordTrackMetadata, tags, 88),
            SIZE(SinkMetadata, 16),
            FIELD(SinkMetadata, tracks, 0),
            SIZE(PlaybackTrackMetadata, 72),
            ALIGNMENT(PlaybackTrackMetadata, 8),
            FIELD(PlaybackTrackMetadata, usage, 0),
            FIELD(PlaybackTrackMetadata, contentType, 16),
            FIELD(PlaybackTrackMetadata, gain, 32),
            FIELD(PlaybackTrackMetadata, channelMask, 40),
            FIELD(PlaybackTrackMetadata, tags, 56),
            SIZE(SourceMetadata, 16),
            FIELD(SourceMetadata, tracks, 0),
            SIZE(MicrophoneInfo, 144),
            ALIGNMENT(MicrophoneInfo, 8),
            FIELD(MicrophoneInfo, deviceId, 0),
            FIELD(MicrophoneInfo, deviceAddress, 16),
            FIELD(MicrophoneInfo, channelMapping, 56),
            FIELD(MicrophoneInfo, location, 72),
            FIELD(MicrophoneInfo, group, 76),
            FIELD(MicrophoneInfo, indexInGroup, 80),
            FIELD(MicrophoneInfo, sensitivity, 84),
            FIELD(MicrophoneInfo, maxSoundPressure, 88),
            FIELD(MicrophoneInfo, minSoundPressure, 92),
            FIELD(MicrophoneInfo, directionality, 96),
            FIELD(MicrophoneInfo, frequencyResponses, 104),
            FIELD(MicrophoneInfo, position, 120),
            FIELD(MicrophoneInfo, orientation, 132),
            SIZE(FrequencyResponsePoint, 8),
            ALIGNMENT(FrequencyResponsePoint, 4),
            FIELD(FrequencyResponsePoint, frequency, 0),
            FIELD(FrequencyResponsePoint, level, 4),
            SIZE(MicrophoneCoordinate, 12),
            ALIGNMENT(MicrophoneCoordinate, 4),
            FIELD(MicrophoneCoordinate, x, 0),
            FIELD(MicrophoneCoordinate, y, 4),
            FIELD(MicrophoneCoordinate, z, 8),
    };
    expectLayout(fields);
}

// Two 16-byte fields put status at 32. The reserved field at 36 gives a name to the bytes that
// round the record up to 40, a multiple of its alignment of 8.
TEST(Layout, FailingField) {
    using implementation::FailingField;
    const Field fields[] = {
            SIZE(FailingField, 40),         ALIGNMENT(FailingField, 8),      FIELD(FailingField, path, 0),
            FIELD(FailingField, value, 16), FIELD(FailingField, status, 32), FIELD(FailingField, reserved, 36),
    };
    expectLayout(fields);
}

TEST(Layout, DestinationHoldsADeviceOnlyAsDiscriminatorOne) {
    RecordTrackMetadata::Destination destination;
    // A fresh union must not already claim to hold a device, or the check after the setter would
    // prove nothing.
    EXPECT_NE(destination.getDiscriminator(), 1);
    DeviceAddress device;
    device.deviceType = "AUDIO_DEVICE_OUT_BUS";
    // The setter stores the value and switches the discriminator in one call; the getter below is
    // used only once the discriminator says a device is held.
    destination.device(std::move(device));
    EXPECT_EQ(destination.getDiscriminator(), 1);
    EXPECT_EQ(destination.device().deviceType, "AUDIO_DEVICE_OUT_BUS");
    // Declared first and assigned afterwards, so that move assignment onto an existing union is
    // exercised rather than move construction.
    RecordTrackMetadata::Destination moved;
    moved = std::move(destination);
    EXPECT_EQ(moved.getDiscriminator(), 1);
    // The source has to give up the discriminator together with the value; otherwise it would
    // still claim a device whose contents now belong to the other union.
    EXPECT_NE(destination.getDiscriminator(), 1);  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0
