// Every operation that fills a list of the interface records replaces what its output held
// without reading it, also when the output's list was moved from: it then views the array
// it gave away, which is gone. ASan and valgrind show any read of that array.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CoreUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using common::V7_0::SinkMetadata;
using common::V7_0::SourceMetadata;

// Converts into a fresh output, and into one whose list the same conversion filled and that
// was then moved from, its array destroyed: both give the same status and list.
template <typename Output, typename Element, typename Convert, typename Same>
void expectMovedFromListReplaced(vesk_vec<Element>& (*listOf)(Output&), Convert convert, Same same) {
    // The reference result: nothing from an earlier conversion can be left in this output.
    Output fresh;
    const status_t status = convert(&fresh);
    Output output;
    // The status is dropped here, since this call only has to give the list an array; the assert
    // below confirms that it did.
    static_cast<void>(convert(&output));
    ASSERT_FALSE(listOf(output).empty()) << "the case must give the output an array to give away";
    { const vesk_vec<Element> taker(std::move(listOf(output))); }
    // From the move until this call nothing may look at the elements of the list. It is read again
    // only after convert has replaced it.
    EXPECT_EQ(convert(&output), status);
    const vesk_vec<Element>& list = listOf(output);
    // An assert and not an expectation, because the loop indexes both lists by the size of one.
    ASSERT_EQ(list.size(), listOf(fresh).size());
    for (size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(same(list[i], listOf(fresh)[i])) << "element " << i;
}

// For conversions whose output is the list itself. It lets the flag lists use the same helper as
// the lists that sit inside a record.
template <typename T>
vesk_vec<T>& itself(vesk_vec<T>& list) {
    return list;
}
// The accessors are plain functions because the helper deduces Output and Element from the type of
// the function pointer, which it could not do from a lambda.
vesk_vec<common::V7_0::RecordTrackMetadata>& sinkTracksOf(SinkMetadata& sink) {
    return sink.tracks;
}
vesk_vec<common::V7_0::PlaybackTrackMetadata>& sourceTracksOf(SourceMetadata& source) {
    return source.tracks;
}
vesk_vec<int32_t>& channelMappingOf(MicrophoneInfo& microphone) {
    return microphone.channelMapping;
}
vesk_vec<FrequencyResponsePoint>& frequencyResponsesOf(MicrophoneInfo& microphone) {
    return microphone.frequencyResponses;
}

constexpr auto kSameName = [](const vesk_string& lhs, const vesk_string& rhs) { return lhs == rhs; };
// One field for each kind of track is compared, the source or the usage; the other fields of a
// track are not looked at here.
constexpr auto kSameSource = [](const auto& lhs, const auto& rhs) { return lhs.source == rhs.source; };
constexpr auto kSameUsage = [](const auto& lhs, const auto& rhs) { return lhs.usage == rhs.usage; };

TEST(MovedFromOutput, FlagsFromHal) {
    // An input needs at least one flag that ends up in the list, or the helper's assert on a
    // non-empty list stops the case.
    const audio_input_flags_t input = AUDIO_INPUT_FLAG_FAST | AUDIO_INPUT_FLAG_RAW;
    expectMovedFromListReplaced(
            &itself<vesk_string>,
            [&](vesk_vec<vesk_string>* flags) { return CoreUtils::audioInputFlagsFromHal(input, flags); }, kSameName);
    const audio_output_flags_t output = AUDIO_OUTPUT_FLAG_PRIMARY | AUDIO_OUTPUT_FLAG_FAST;
    expectMovedFromListReplaced(
            &itself<vesk_string>,
            [&](vesk_vec<vesk_string>* flags) { return CoreUtils::audioOutputFlagsFromHal(output, flags); }, kSameName);
}

TEST(MovedFromOutput, MetadataFromHal) {
    const std::vector<record_track_metadata> records(
            2, record_track_metadata{AUDIO_SOURCE_MIC, 1.0f, AUDIO_DEVICE_NONE, {}});
    // Built on the base record above, so both forms carry the same source and one comparator
    // serves them.
    const std::vector<record_track_metadata_v7> recordsV7(
            2, record_track_metadata_v7{records[0], AUDIO_CHANNEL_IN_MONO, {}});
    const std::vector<playback_track_metadata> playbacks(
            2, playback_track_metadata{AUDIO_USAGE_MEDIA, AUDIO_CONTENT_TYPE_MUSIC, 1.0f});
    const std::vector<playback_track_metadata_v7> playbacksV7(
            2, playback_track_metadata_v7{playbacks[0], AUDIO_CHANNEL_OUT_STEREO, {}});
    expectMovedFromListReplaced(
            &sinkTracksOf, [&](SinkMetadata* sink) { return CoreUtils::sinkMetadataFromHal(records, sink); },
            kSameSource);
    // The false keeps tags that are not vendor tags. The records have no tags at all, so it makes
    // no difference to this list.
    expectMovedFromListReplaced(
            &sinkTracksOf, [&](SinkMetadata* sink) { return CoreUtils::sinkMetadataFromHalV7(recordsV7, false, sink); },
            kSameSource);
    expectMovedFromListReplaced(
            &sourceTracksOf,
            [&](SourceMetadata* source) { return CoreUtils::sourceMetadataFromHal(playbacks, source); }, kSameUsage);
    expectMovedFromListReplaced(
            &sourceTracksOf,
            [&](SourceMetadata* source) { return CoreUtils::sourceMetadataFromHalV7(playbacksV7, false, source); },
            kSameUsage);
}

TEST(MovedFromOutput, MicrophoneInfoFromHal) {
    audio_microphone_characteristic_t halMicrophone{};
    halMicrophone.device = AUDIO_DEVICE_IN_BUILTIN_MIC;
    // Entries 1 and 2 stay 0 from the initializer, which leaves a gap between the two used
    // channels.
    halMicrophone.channel_mapping[0] = 1;
    halMicrophone.channel_mapping[3] = 2;
    // Must match the loop below, which sets 100, 200 and 300 as frequencies with levels 0, -1 and
    // -2.
    halMicrophone.frequency_response_count = 3;
    for (int i = 0; i < 3; ++i) {
        halMicrophone.frequency_response[0][i] = 100.0f * static_cast<float>(i + 1);
        halMicrophone.frequency_response[1][i] = -static_cast<float>(i);
    }
    const auto convert = [&](MicrophoneInfo* microphone) {
        return CoreUtils::microphoneInfoFromHal(halMicrophone, microphone);
    };
    // One conversion fills both lists, but each call moves away only the list its accessor names.
    // The other one still owns its array when it is filled for the second time.
    expectMovedFromListReplaced(&channelMappingOf, convert, [](int32_t lhs, int32_t rhs) { return lhs == rhs; });
    // Comparing floats with == is exact enough, as both lists come from the same input values.
    expectMovedFromListReplaced(&frequencyResponsesOf, convert, [](const auto& lhs, const auto& rhs) {
        return lhs.frequency == rhs.frequency && lhs.level == rhs.level;
    });
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
