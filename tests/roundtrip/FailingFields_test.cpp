// FailingFields against the real platform layers: each failing field by its path, status
// and value, and the status of the last one the operation's own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FailingFields.h"
#include "TrackRecords.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::testing::withMaskAndTags;

// One line of the expected diagnosis. value is the offending input as text: names and addresses as
// they are, masks, bits and device types in hex, other numbers in decimal.
struct Expected {
    std::string path;
    status_t status;
    std::string value;
};

// Checks the fields one by one, and that the call returned the last one's status.
void expectFields(status_t status, const vesk_vec<FailingField>& fields, const std::vector<Expected>& expected) {
    // Stops on a different count, because the loop indexes fields by the size of expected. The
    // assertion leaves only this function; the calling test goes on.
    ASSERT_EQ(fields.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(std::string(fields[i].path), expected[i].path);
        EXPECT_EQ(fields[i].status, expected[i].status);
        EXPECT_EQ(std::string(fields[i].value), expected[i].value);
    }
    EXPECT_EQ(status, expected.empty() ? 0 : expected.back().status);
}

// One track whose source and channel mask convert, so that a failure can come from the tags alone.
SinkMetadata sinkWithTags(std::vector<vesk_string> tags) {
    SinkMetadata metadata;
    std::vector<RecordTrackMetadata> tracks(1);
    tracks[0].source = "AUDIO_SOURCE_MIC";
    tracks[0].channelMask = "AUDIO_CHANNEL_IN_MONO";
    tracks[0].tags = tags;
    metadata.tracks = tracks;
    return metadata;
}

struct TagCase {
    const char* name;
    std::vector<vesk_string> tags;
    bool vendorTagsOnly;
    std::vector<Expected> expected;
};

// The index counts the tags as given, before the filter drops any: with vendor tags only, "plain"
// and "other" are left out, yet the long tag is still tags[2]. The path without an index stands
// for the joined list, when its tags are good one by one but too long together.
TEST(FailingFields, TagsToHalAreNamedByTheirOwnIndexAmongTheTracksTags) {
    const std::string longTag = "VX_ACME_" + std::string(292, 'a');
    // 8 + 150 = 158 characters fit alone, but two such tags and a separator make 317, past the 255
    // that the field holds before its terminator.
    const std::string fitting = "VX_ACME_" + std::string(150, 'b');
    const TagCase cases[] = {
            {"a repeated failing tag at each of its places",
             {"VX_ACME_a", "b;c", "", "b;c"},
             false,
             {{"tracks[0].tags[1]", -EINVAL, "b;c"},
              {"tracks[0].tags[2]", -EINVAL, ""},
              {"tracks[0].tags[3]", -EINVAL, "b;c"}}},
            {"a failing tag and then a good one: no line for the list",
             {"b;c", "VX_ACME_good"},
             false,
             {{"tracks[0].tags[0]", -EINVAL, "b;c"}}},
            {"vendor tags only: the index among all of the track's tags",
             {"plain", "other", longTag},
             true,
             {{"tracks[0].tags[2]", -EOVERFLOW, longTag}}},
            {"tags that fit alone but not together: the list",
             {fitting, fitting},
             false,
             {{"tracks[0].tags", -EOVERFLOW, fitting + ";" + fitting}}},
            {"every tag good", {"VX_ACME_a", "b"}, false, {}},
    };
    for (const TagCase& test : cases) {
        SCOPED_TRACE(test.name);
        const SinkMetadata metadata = sinkWithTags(test.tags);
        vesk_vec<FailingField> fields;
        const status_t status = FailingFields::sinkMetadataToHalV7(metadata, test.vendorTagsOnly, &fields);
        expectFields(status, fields, test.expected);
        std::vector<record_track_metadata_v7> records;
        // The status is also held against the operation, so the table and FailingFields cannot
        // agree with each other and still differ from the product.
        EXPECT_EQ(status, CoreUtils::sinkMetadataToHalV7(metadata, test.vendorTagsOnly, &records));
    }
}

record_track_metadata recordTrack(audio_source_t source, audio_devices_t device, const char* address) {
    record_track_metadata record{};
    record.source = source;
    record.destination_device = device;
    // The record starts zeroed and the last byte of the field is never copied to, so the address
    // stays terminated; a test that needs an unterminated one overwrites the field afterwards.
    std::strncpy(record.destination_address, address, AUDIO_DEVICE_ADDRESS_SIZE - 1);
    return record;
}

// The base fields of all records come before the first mask, so [1].base.source precedes
// [0].channel_mask. The order decides the status: [1].tags comes last, hence -EOVERFLOW, although
// the three lines before it are -EINVAL.
TEST(FailingFields, SinkFromHalV7NamesBaseFieldsFirstThenMasksAndTags) {
    std::vector<record_track_metadata_v7> records = {
            withMaskAndTags<record_track_metadata_v7>(recordTrack(AUDIO_SOURCE_MIC, AUDIO_DEVICE_NONE, ""), 0xFFFF,
                                                      "VX_ACME_a"),
            withMaskAndTags<record_track_metadata_v7>(recordTrack(4242, AUDIO_DEVICE_IN_BUILTIN_MIC, ""),
                                                      AUDIO_CHANNEL_IN_MONO, ""),
    };
    // This field and the tags below are filled to their last byte, with no terminator. The
    // expected values have exactly the size of the field, so a read running on past it would show.
    std::memset(records[1].base.destination_address, 'x', AUDIO_DEVICE_ADDRESS_SIZE);
    std::memset(records[1].tags, 'y', AUDIO_TAGS_SIZE);
    vesk_vec<FailingField> fields;
    const status_t status = FailingFields::sinkMetadataFromHalV7(records, false, &fields);
    expectFields(status, fields,
                 {{"[1].base.source", -EINVAL, "4242"},
                  {"[1].base.destination_address", -EINVAL, std::string(AUDIO_DEVICE_ADDRESS_SIZE, 'x')},
                  {"[0].channel_mask", -EINVAL, "0xFFFF"},
                  {"[1].tags", -EOVERFLOW, std::string(AUDIO_TAGS_SIZE, 'y')}});
    SinkMetadata metadata;
    EXPECT_EQ(status, CoreUtils::sinkMetadataFromHalV7(records, false, &metadata));
}

// The channel masks of playback tracks are output masks.
TEST(FailingFields, SourceFromHalV7TakesOutputChannelMasks) {
    playback_track_metadata base{};
    base.usage = AUDIO_USAGE_MEDIA;
    base.content_type = AUDIO_CONTENT_TYPE_MUSIC;
    const std::vector<playback_track_metadata_v7> records = {
            withMaskAndTags<playback_track_metadata_v7>(base, AUDIO_CHANNEL_OUT_STEREO, "VX_ACME_a")};
    vesk_vec<FailingField> fields;
    fields = {FailingField{}};  // replaced, not appended to
    // The entry put in above gives the check for an empty list its force: a call that left fields
    // untouched on success would fail it.
    EXPECT_EQ(FailingFields::sourceMetadataFromHalV7(records, false, &fields), 0);
    EXPECT_TRUE(fields.empty());
}

TEST(FailingFields, MicrophoneFieldsAreNamedByTheirOwnStepsAlone) {
    audio_microphone_characteristic_t record{};
    record.device = 0x3;  // no such device
    vesk_vec<FailingField> fields;
    status_t status = FailingFields::microphoneInfoFromHal(record, &fields);
    expectFields(status, fields, {{"device", -EINVAL, "0x3"}});

    // With a valid device the count is the one failure left, and the earlier line for the device
    // must be gone.
    record.device = AUDIO_DEVICE_IN_BUILTIN_MIC;
    record.frequency_response_count = 300;
    status = FailingFields::microphoneInfoFromHal(record, &fields);
    expectFields(status, fields, {{"frequency_response_count", -EINVAL, "300"}});

    MicrophoneInfo microphone;
    microphone.deviceAddress.deviceType = "AUDIO_DEVICE_IN_BUILTIN_MIC";
    // 31 entries where 30 fit: the path names the first index without room, 30, and the value is
    // the number of entries, not the element 1 stored there.
    microphone.channelMapping = std::vector<int32_t>(AUDIO_CHANNEL_MAPPING_SIZE + 1, 1);
    status = FailingFields::microphoneInfoToHal(microphone, &fields);
    expectFields(status, fields, {{"channelMapping[30]", -EINVAL, "31"}});
    audio_microphone_characteristic_t back{};
    EXPECT_EQ(status, CoreUtils::microphoneInfoToHal(microphone, &back));
}

TEST(FailingFields, FlagsByBitAndByIndex) {
    vesk_vec<FailingField> fields;
    // 0x800 is 1 << 11, hence "bit 11". The valid flag beside it gets no line.
    status_t status = FailingFields::audioOutputFlagsFromHal(0x800 | AUDIO_OUTPUT_FLAG_FAST, &fields);
    expectFields(status, fields, {{"bit 11", -EINVAL, "0x800"}});
    // The name of an output flag is a failure for the input operation; the path is its place in
    // the list.
    const vesk_vec<vesk_string> names = {"AUDIO_INPUT_FLAG_FAST", "AUDIO_OUTPUT_FLAG_DEEP_BUFFER"};
    status = FailingFields::audioInputFlagsToHal(names, &fields);
    expectFields(status, fields, {{"[1]", -EINVAL, "AUDIO_OUTPUT_FLAG_DEEP_BUFFER"}});
}

TEST(FailingFields, DeviceTypeOrAddress) {
    vesk_vec<FailingField> fields;
    status_t status = FailingFields::deviceAddressFromHal(0x3, "", &fields);
    expectFields(status, fields, {{"halDeviceType", -EINVAL, "0x3"}});
    DeviceAddress device;
    device.deviceType = "AUDIO_DEVICE_OUT_BUS";
    // 39 characters do not fit the legacy field; the value reported is the whole address, not the
    // part that would fit.
    device.address.id = std::string(39, 'b');
    status = FailingFields::deviceAddressToHal(device, &fields);
    expectFields(status, fields, {{"address.id", -EOVERFLOW, std::string(39, 'b')}});
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
