// Every operation from 8 threads at once, each call on its own outputs, against the real
// platform layers: every result, log lines included, must equal the single-threaded one.
// Run under ThreadSanitizer in CI, which also reports any data race on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "CoreUtils.h"
#include "UnderValgrind.h"
#include "vesk/log.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

// The log lines of the calling thread, so that each call's lines become part of its result.
thread_local std::string tLogLines;

// Appending to a thread_local string needs no lock, and a line lands with the call that caused it
// as long as the sink runs on the logging thread. The null check is needed because appending a
// null `char*` to a std::string is undefined. Priority 5, tag "a" and text "b" give "5a:b" and a
// newline.
void captureOnThisThread(int priority, const char* tag, const char* text) {
    tLogLines += std::to_string(priority) + (tag != nullptr ? tag : "<null>") + ":" + text + "\n";
}

// A call's result flattened to bytes: status, output fields, log lines.
class Result {
  public:
    // The status goes in first, so two calls that leave the same outputs but return different
    // statuses still compare unequal.
    explicit Result(status_t status) { add(&status, sizeof(status)); }
    Result& add(const void* bytes, size_t size) {
        text_.append(static_cast<const char*>(bytes), size);
        return *this;
    }
    // Copies the object's raw bytes, so Record must be trivially copyable and have no bytes left
    // unset, padding included, or two equal calls would compare unequal. An array is taken whole:
    // a `char[AUDIO_DEVICE_ADDRESS_SIZE]` adds all its bytes, not just the text before the NUL.
    template <typename Record>
    Result& record(const Record& value) {
        return add(&value, sizeof(value));
    }
    // The length in front keeps neighbouring texts apart: "ab" then "c" gives 2, "ab", 1, "c",
    // while "a" then "bc" gives 1, "a", 2, "bc". Without it both would flatten to "abc". It also
    // carries texts with an embedded NUL.
    Result& text(const vesk_string& value) {
        const size_t size = value.size();
        return add(&size, sizeof(size)).add(value.c_str(), size);
    }
    // The count comes before the texts, so an empty list still leaves a trace and cannot be
    // confused with whatever is added next.
    Result& texts(const vesk_vec<vesk_string>& values) {
        const size_t size = values.size();
        add(&size, sizeof(size));
        for (const vesk_string& value : values) text(value);
        return *this;
    }
    // The MAC needs no length in front, its size being fixed. It and the kind are added whatever
    // the device type, so a stray write to either one shows as well.
    Result& device(const DeviceAddress& value) {
        text(value.deviceType).text(value.address.id);
        return add(value.address.mac.data(), value.address.mac.size()).record(value.address.kind);
    }
    // Adds whole records, so the bytes behind a terminator in a fixed-size text field count too.
    // For an empty vector only the count 0 is added, since its data() may be null.
    template <typename Record>
    Result& records(const std::vector<Record>& values) {
        const size_t size = values.size();
        add(&size, sizeof(size));
        return size == 0 ? *this : add(values.data(), size * sizeof(Record));
    }
    // Must come last, after each library call whose lines belong to this result. It empties the
    // thread's log text, as otherwise the lines would also turn up in the next call on this
    // thread. The swap gives up the buffer, which clear() need not do. The text is moved out, so
    // the Result is spent afterwards.
    std::string take() {
        text_ += tLogLines;
        std::string().swap(tLogLines);
        return std::move(text_);
    }

  private:
    std::string text_;
};

// Sets only the type and the id; the MAC and the kind keep the values a new DeviceAddress starts
// with.
DeviceAddress device(const char* type, const char* id) {
    DeviceAddress address;
    address.deviceType = type;
    address.address.id = id;
    return address;
}

// One well-formed track, then two with faults of different kinds, so a conversion meets good and
// bad tracks in the same call.
SinkMetadata sinkMetadata() {
    std::vector<RecordTrackMetadata> tracks(3);
    tracks[0].source = "AUDIO_SOURCE_MIC";
    tracks[0].gain = 0.5f;
    tracks[0].destination.device(device("AUDIO_DEVICE_OUT_BUS", "bus0_media_out"));
    tracks[0].channelMask = "AUDIO_CHANNEL_IN_STEREO";
    tracks[0].tags = std::vector<vesk_string>{"VX_ACME_night", "plain"};
    // This track combines an unknown source, an output channel mask on a recording track and a tag
    // containing ';'. That character separates tags in the HAL text, as in recordTracks(), so
    // "bad;tag" could not be told from two tags there.
    tracks[1].source = "AUDIO_SOURCE_NOWHERE";
    tracks[1].channelMask = "AUDIO_CHANNEL_OUT_STEREO";
    tracks[1].tags = std::vector<vesk_string>{"bad;tag"};
    tracks[2].source = "AUDIO_SOURCE_HOTWORD";
    // 40 characters do not fit the HAL address field, which holds 31 and a NUL.
    tracks[2].destination.device(device("AUDIO_DEVICE_OUT_BUS", std::string(40, 'x').c_str()));
    SinkMetadata metadata;
    metadata.tracks = tracks;
    return metadata;
}

// The second track pairs a known content type with an unknown usage and gives a playback track an
// input channel mask. Its gain and tags stay at their defaults.
SourceMetadata sourceMetadata() {
    std::vector<PlaybackTrackMetadata> tracks(2);
    tracks[0].usage = "AUDIO_USAGE_MEDIA";
    tracks[0].contentType = "AUDIO_CONTENT_TYPE_MUSIC";
    tracks[0].gain = 1.0f;
    tracks[0].channelMask = "AUDIO_CHANNEL_OUT_STEREO";
    tracks[0].tags = std::vector<vesk_string>{"VX_ACME_loud", "plain"};
    tracks[1].usage = "AUDIO_USAGE_NOWHERE";
    tracks[1].contentType = "AUDIO_CONTENT_TYPE_SPEECH";
    tracks[1].channelMask = "AUDIO_CHANNEL_IN_MONO";
    SourceMetadata metadata;
    metadata.tracks = tracks;
    return metadata;
}

// The HAL-side counterpart of sinkMetadata(), with faults of its own. The V7 conversions take
// these tracks as they are, the older one takes them through bases().
std::vector<record_track_metadata_v7> recordTracks() {
    std::vector<record_track_metadata_v7> tracks(3);
    std::memset(tracks.data(), 0, tracks.size() * sizeof(tracks[0]));
    tracks[0].base = {AUDIO_SOURCE_MIC, 0.5f, AUDIO_DEVICE_OUT_BUS, "bus0_media_out"};
    tracks[0].channel_mask = AUDIO_CHANNEL_IN_STEREO;
    std::strcpy(tracks[0].tags, "VX_ACME_night;plain");
    // An unknown source number, a Bluetooth device whose address is not a MAC, and an arbitrary
    // channel mask. The tags stay all zero, which reads as an empty text.
    tracks[1].base = {12345, 0.25f, AUDIO_DEVICE_OUT_BLUETOOTH_A2DP, "not a mac"};
    tracks[1].channel_mask = 0xDEAD;
    tracks[2].base = {AUDIO_SOURCE_HOTWORD, 1.0f, AUDIO_DEVICE_NONE, ""};
    // Fills the field to its last byte and leaves no NUL, so whoever reads these tags has to stop
    // at the size of the field.
    std::memset(tracks[2].tags, 't', sizeof(tracks[2].tags));
    return tracks;
}

// The second track has an unknown content type, 999, and an input channel mask on a playback
// track; its zeroed tags read as an empty text.
std::vector<playback_track_metadata_v7> playbackTracks() {
    std::vector<playback_track_metadata_v7> tracks(2);
    std::memset(tracks.data(), 0, tracks.size() * sizeof(tracks[0]));
    tracks[0].base = {AUDIO_USAGE_MEDIA, AUDIO_CONTENT_TYPE_MUSIC, 1.0f};
    tracks[0].channel_mask = AUDIO_CHANNEL_OUT_STEREO;
    std::strcpy(tracks[0].tags, "VX_ACME_loud;plain");
    tracks[1].base = {AUDIO_USAGE_GAME, 999, 0.5f};
    tracks[1].channel_mask = AUDIO_CHANNEL_IN_MONO;
    return tracks;
}

// Cuts V7 tracks down to the part the older conversions accept; channel mask and tags are dropped.
// Both generations thereby run on the same sources, gains and devices.
std::vector<record_track_metadata> bases(const std::vector<record_track_metadata_v7>& tracks) {
    std::vector<record_track_metadata> result;
    for (const auto& track : tracks) result.push_back(track.base);
    return result;
}
std::vector<playback_track_metadata> bases(const std::vector<playback_track_metadata_v7>& tracks) {
    std::vector<playback_track_metadata> result;
    for (const auto& track : tracks) result.push_back(track.base);
    return result;
}

// The memset gives a defined value to the fields not assigned below. The channel mapping therefore
// starts 1, 0, 2, with an unset channel between two set ones.
audio_microphone_characteristic_t halMicrophone() {
    audio_microphone_characteristic_t microphone;
    std::memset(&microphone, 0, sizeof(microphone));
    std::strcpy(microphone.device_id, "builtin_mic_bottom");
    microphone.device = AUDIO_DEVICE_IN_BUILTIN_MIC;
    std::strcpy(microphone.address, "bottom");
    microphone.channel_mapping[0] = 1;
    microphone.channel_mapping[2] = 2;
    microphone.sensitivity = -37.0f;
    microphone.frequency_response_count = 3;
    // The two rows are parallel: index i holds a frequency in row 0 and its response in row 1,
    // here 200 with -1 and 300 with -2. Only the first frequency_response_count entries are
    // filled.
    for (int i = 0; i < 3; ++i) {
        microphone.frequency_response[0][i] = 100.0f * static_cast<float>(i + 1);
        microphone.frequency_response[1][i] = -1.0f * static_cast<float>(i);
    }
    microphone.orientation = {0.0f, 0.0f, 1.0f};
    return microphone;
}

// With tooLong set, three variable-length members grow at once: the id from 15 to 40 characters,
// the channel mapping from 2 to 31 entries and the frequency responses from 4 to 300. The device
// address and the position are the same either way.
MicrophoneInfo microphoneInfo(bool tooLong) {
    MicrophoneInfo info;
    info.deviceId = tooLong ? std::string(40, 'm') : std::string("builtin_mic_top");
    info.deviceAddress = device("AUDIO_DEVICE_IN_BUILTIN_MIC", "top");
    info.channelMapping = std::vector<int32_t>(tooLong ? 31 : 2, 3);
    info.frequencyResponses =
            std::vector<FrequencyResponsePoint>(tooLong ? 300 : 4, FrequencyResponsePoint{1.0f, 2.0f});
    info.position = {1.0f, 2.0f, 3.0f};
    return info;
}

// Floats go in as raw bytes, so they must match bit for bit: 0.0 and -0.0 would count as
// different, which is stricter than comparing with ==.
Result microphoneResult(status_t status, const MicrophoneInfo& info) {
    Result result(status);
    result.text(info.deviceId).device(info.deviceAddress);
    result.add(info.channelMapping.data(), info.channelMapping.size() * sizeof(int32_t));
    result.record(info.location).record(info.group).record(info.indexInGroup).record(info.sensitivity);
    result.record(info.maxSoundPressure).record(info.minSoundPressure).record(info.directionality);
    result.add(info.frequencyResponses.data(), info.frequencyResponses.size() * sizeof(FrequencyResponsePoint));
    return result.record(info.position).record(info.orientation);
}

// Serves both directions of audio. The branch has to be `if constexpr`, because sink tracks lack
// the usage and content type that source tracks have, and a plain `if` would not compile. Tracks
// are added whatever the status, so what a failed call leaves behind is compared too.
template <typename Metadata>
Result tracksResult(status_t status, const Metadata& metadata) {
    Result result(status);
    for (const auto& track : metadata.tracks) {
        if constexpr (std::is_same_v<Metadata, SinkMetadata>) {
            result.text(track.source).record(track.destination.getDiscriminator());
            // The device is read only when the discriminator says the union holds one. The
            // discriminator itself is recorded for each track, so a destination that is set in one
            // run and unset in another shows up.
            if (track.destination.getDiscriminator() == 1) result.device(track.destination.device());
        } else {
            result.text(track.usage).text(track.contentType);
        }
        result.record(track.gain).text(track.channelMask).texts(track.tags);
    }
    return result;
}

// Every operation, each with good and bad input; each call builds its own outputs.
std::vector<std::function<std::string()>> allCalls() {
    // The threads share these closures, so each captures its input by value, only reads it and
    // keeps its outputs in locals. The order of the list matters within a run: the test matches
    // expected results and mismatches to calls by index.
    std::vector<std::function<std::string()>> calls;
    for (const DeviceAddress& address : {device("AUDIO_DEVICE_OUT_BUS", "bus0"), device("AUDIO_DEVICE_NOWHERE", ""),
                                         device("AUDIO_DEVICE_OUT_SPEAKER", std::string(40, 's').c_str())}) {
        calls.push_back([address] {
            // Both outputs start from known values. A call that fails without writing them would
            // otherwise return leftover stack bytes, and equal calls would differ.
            audio_devices_t type = 0;
            char text[AUDIO_DEVICE_ADDRESS_SIZE] = {};
            Result result(CoreUtils::deviceAddressToHal(address, &type, text));
            return result.record(type).record(text).take();
        });
    }
    struct Pair {
        audio_devices_t type;
        const char* address;
    };
    // Copying a Pair copies just the pointer to its address. That is enough here because string
    // literals live as long as the program.
    for (const Pair& pair : {Pair{AUDIO_DEVICE_OUT_BUS, "bus0"},
                             Pair{AUDIO_DEVICE_OUT_BLUETOOTH_A2DP, "00:1a:7D:DA:71:13"}, Pair{0x12345u, "x"}}) {
        calls.push_back([pair] {
            DeviceAddress address;
            return Result(CoreUtils::deviceAddressFromHal(pair.type, pair.address, &address)).device(address).take();
        });
    }

    const auto records = recordTracks();
    const auto playbacks = playbackTracks();
    calls.push_back([records] {
        SinkMetadata metadata;
        // tracksResult takes metadata by reference and reads it in its body, after all arguments
        // are evaluated, so it sees the converted tracks whichever argument comes first.
        return tracksResult(CoreUtils::sinkMetadataFromHal(bases(records), &metadata), metadata).take();
    });
    calls.push_back([playbacks] {
        SourceMetadata metadata;
        return tracksResult(CoreUtils::sourceMetadataFromHal(bases(playbacks), &metadata), metadata).take();
    });
    // The tracks carry both a "VX_" tag and a plain one, so the flag has something to tell apart.
    for (const bool vendorTagsOnly : {false, true}) {
        calls.push_back([records, vendorTagsOnly] {
            SinkMetadata metadata;
            const status_t status = CoreUtils::sinkMetadataFromHalV7(records, vendorTagsOnly, &metadata);
            return tracksResult(status, metadata).take();
        });
        calls.push_back([playbacks, vendorTagsOnly] {
            SourceMetadata metadata;
            const status_t status = CoreUtils::sourceMetadataFromHalV7(playbacks, vendorTagsOnly, &metadata);
            return tracksResult(status, metadata).take();
        });
        calls.push_back([vendorTagsOnly] {
            std::vector<record_track_metadata_v7> halTracks;
            const SinkMetadata metadata = sinkMetadata();
            const status_t status = CoreUtils::sinkMetadataToHalV7(metadata, vendorTagsOnly, &halTracks);
            // The same conversion with a null output yields only a status. Its log lines join
            // those of the first call, since take() runs after both.
            const status_t validated = CoreUtils::sinkMetadataToHalV7(metadata, vendorTagsOnly, nullptr);
            return Result(status).record(validated).records(halTracks).take();
        });
        calls.push_back([vendorTagsOnly] {
            std::vector<playback_track_metadata_v7> halTracks;
            const SourceMetadata metadata = sourceMetadata();
            const status_t status = CoreUtils::sourceMetadataToHalV7(metadata, vendorTagsOnly, &halTracks);
            const status_t validated = CoreUtils::sourceMetadataToHalV7(metadata, vendorTagsOnly, nullptr);
            return Result(status).record(validated).records(halTracks).take();
        });
    }
    calls.push_back([] {
        std::vector<record_track_metadata> halTracks;
        const SinkMetadata metadata = sinkMetadata();
        const status_t status = CoreUtils::sinkMetadataToHal(metadata, &halTracks);
        return Result(status).record(CoreUtils::sinkMetadataToHal(metadata, nullptr)).records(halTracks).take();
    });
    calls.push_back([] {
        std::vector<playback_track_metadata> halTracks;
        const SourceMetadata metadata = sourceMetadata();
        const status_t status = CoreUtils::sourceMetadataToHal(metadata, &halTracks);
        return Result(status).record(CoreUtils::sourceMetadataToHal(metadata, nullptr)).records(halTracks).take();
    });

    // No bit, bits 0 and 2, bits 0 and 11, and all 32 bits.
    for (const uint32_t mask : {0x0u, 0x5u, 0x801u, 0xFFFFFFFFu}) {
        calls.push_back([mask] {
            vesk_vec<vesk_string> names;
            return Result(CoreUtils::audioInputFlagsFromHal(mask, &names)).texts(names).take();
        });
        calls.push_back([mask] {
            vesk_vec<vesk_string> names;
            return Result(CoreUtils::audioOutputFlagsFromHal(mask, &names)).texts(names).take();
        });
    }
    const vesk_vec<vesk_string> good{"AUDIO_INPUT_FLAG_FAST", "AUDIO_OUTPUT_FLAG_FAST", "AUDIO_INPUT_FLAG_RAW"};
    const vesk_vec<vesk_string> bad{"AUDIO_OUTPUT_FLAG_PRIMARY", "audio_input_flag_fast", "", "AUDIO_INPUT_FLAG_NONE"};
    // Both lists go to the input and the output conversion alike, so each one also meets names
    // that belong to the other direction.
    for (const vesk_vec<vesk_string>& names : {good, bad}) {
        calls.push_back([names] {
            audio_input_flags_t mask = 0;
            return Result(CoreUtils::audioInputFlagsToHal(names, &mask)).record(mask).take();
        });
        calls.push_back([names] {
            audio_output_flags_t mask = 0;
            return Result(CoreUtils::audioOutputFlagsToHal(names, &mask)).record(mask).take();
        });
    }

    calls.push_back([] {
        MicrophoneInfo info;
        return microphoneResult(CoreUtils::microphoneInfoFromHal(halMicrophone(), &info), info).take();
    });
    for (const bool tooLong : {false, true}) {
        calls.push_back([tooLong] {
            audio_microphone_characteristic_t microphone;
            // The whole struct is compared, padding and untouched members included. The fill gives
            // those bytes one known value; without it they would be indeterminate and vary from
            // call to call.
            std::memset(&microphone, 0x5A, sizeof(microphone));
            const status_t status = CoreUtils::microphoneInfoToHal(microphoneInfo(tooLong), &microphone);
            return Result(status).record(microphone).take();
        });
    }
    return calls;
}

// The calling thread first runs each call once for the expected results; then all threads repeat
// the calls and only count differences, which are reported after the join.
TEST(Concurrency, EveryOperationGivesTheSameResultsFromEightThreads) {
    constexpr int kThreads = 8;
    const int roundsPerThread = coreutils::testing::rounds(100, 3);
    // Has to precede the expected run, or the expected results would lack their log lines. The
    // sink is one function for all threads; its thread_local text is what keeps their lines apart.
    const vesk_log_sink previous = vesk_log_set_sink(&captureOnThisThread);
    const auto calls = allCalls();
    // Filled completely before a thread starts and only read from then on, so it needs no lock.
    std::vector<std::string> expected;
    for (const auto& call : calls) expected.push_back(call());

    std::atomic<bool> go{false};
    // One row per thread: a thread writes only its own counters, and they are read after the join,
    // so plain ints do.
    std::vector<std::vector<int>> mismatches(kThreads, std::vector<int>(calls.size(), 0));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop goes on changing it. The captured references
        // stay valid because the threads are joined before those locals go away. Each thread then
        // waits for `go`, so that early ones do not finish before late ones exist.
        threads.emplace_back([&, t] {
            while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
            for (int round = 0; round < roundsPerThread; ++round) {
                // Each thread walks the operations from its own starting point, so different
                // operations overlap as well as the same ones.
                for (size_t i = 0; i < calls.size(); ++i) {
                    // With the 33 calls built above, thread 1 starts at call 5 and thread 7 at 35
                    // % 33 = 2. The eight starting points all differ.
                    const size_t call = (i + static_cast<size_t>(t) * 5) % calls.size();
                    if (calls[call]() != expected[call]) ++mismatches[t][call];
                }
            }
        });
    }
    go.store(true, std::memory_order_release);
    // Joining comes before the sink is put back, as a running thread would otherwise lose lines
    // and report false mismatches.
    for (auto& thread : threads) thread.join();
    vesk_log_set_sink(previous);

    for (int t = 0; t < kThreads; ++t) {
        for (size_t call = 0; call < calls.size(); ++call) {
            // The call number is the position in allCalls(): 0 to 2 are deviceAddressToHal, 3 to 5
            // deviceAddressFromHal, and so on in order of insertion.
            EXPECT_EQ(mismatches[t][call], 0) << "thread " << t << ", call " << call;
        }
    }
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
