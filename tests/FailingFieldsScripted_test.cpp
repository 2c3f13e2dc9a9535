// FailingFields under the scriptable platform, whose answers come from a script of bytes:
// positive statuses, outputs written in part, odd enumerations. Where a member makes the same
// platform calls as its operation (every family but the version-7 track operations, which try
// tags alone and may run the base steps again), the same script gives both the same answers,
// so the last field's status must be the operation's, and no field may be named when it
// succeeds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FailingFields.h"
#include "FailingFieldsAgreement.h"
#include "ScriptedPlatform.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::testing::expectAgrees;

using coreutils::fakes::ScriptedPlatform;

constexpr int kRounds = 1000;
constexpr size_t kScriptBytes = 96;

// One round's script, replayed from its start for the operation and for the diagnosis.
class Script {
  public:
    explicit Script(std::mt19937* random) : bytes_(kScriptBytes) {
        // Takes one draw per byte and keeps its low 8 bits, so a script uses up 96 numbers of the
        // generator. The inputs of the round come from the draws after those.
        for (uint8_t& byte : bytes_) byte = static_cast<uint8_t>((*random)() & 0xFF);
    }
    // Being const, it leaves the bytes as they were, so a second run starts from the same script.
    // The status is taken before forget() ends the replay, and calls made outside run() get no
    // answers from this script.
    template <typename Call>
    status_t run(Call call) const {
        ScriptedPlatform::play(bytes_.data(), bytes_.size());
        const status_t status = call();
        ScriptedPlatform::forget();
        return status;
    }

  private:
    std::vector<uint8_t> bytes_;
};

// Runs the operation and then the diagnosis on the same script.
template <typename Operation, typename Diagnosis>
void compare(const char* name, const Script& script, Operation operation, Diagnosis diagnosis) {
    vesk_vec<FailingField> fields;
    // The operation can go first because, in the pairs below, it writes only to objects that its
    // diagnosis does not read. A new pair has to keep to this, or the two would see different
    // inputs. The check comes after both runs, with no script in play.
    const status_t expected = script.run(operation);
    const status_t status = script.run([&] { return diagnosis(&fields); });
    expectAgrees(name, expected, status, fields);
}

TEST(FailingFieldsScripted, TheLastFieldHasTheOperationsStatus) {
    // With a fixed seed, and a generator whose output the standard defines, a failing round named
    // by SCOPED_TRACE comes up again in the next run. Adding or removing a draw changes the inputs
    // of all later rounds.
    std::mt19937 random(20270105);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const Script script(&random);
        // Gives 0 to 3 tracks. With 0 the track conversions take no step at all, so the status
        // must be 0 and no field may be named.
        const size_t count = random() % 4;

        SinkMetadata sink;
        sink.tracks = std::vector<RecordTrackMetadata>(count);
        for (size_t i = 0; i < count; ++i) {
            // About half of the tracks get a device, so both outcomes of the discriminator test in
            // Sink::baseToHal come up. The address can stay empty, as the script decides how its
            // conversion ends.
            if (random() % 2 == 0) sink.tracks[i].destination.device(DeviceAddress{});
        }
        // The null output sends the operation through validateTracksToHal, the function its
        // diagnosis uses.
        compare(
                "sinkMetadataToHal", script, [&] { return CoreUtils::sinkMetadataToHal(sink, nullptr); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::sinkMetadataToHal(sink, fields); });
        SourceMetadata source;
        source.tracks = std::vector<PlaybackTrackMetadata>(count);
        compare(
                "sourceMetadataToHal", script, [&] { return CoreUtils::sourceMetadataToHal(source, nullptr); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::sourceMetadataToHal(source, fields); });

        std::vector<record_track_metadata> records(count);
        // Gives 0 or 1: 0 is AUDIO_DEVICE_NONE, which skips the destination step, and 1 makes
        // deviceAddressFromHal run.
        for (record_track_metadata& record : records) record.destination_device = random() % 2;
        // Replaces the tracks of sink, so it has to stay after the comparison that uses them as
        // input.
        compare(
                "sinkMetadataFromHal", script, [&] { return CoreUtils::sinkMetadataFromHal(records, &sink); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::sinkMetadataFromHal(records, fields); });
        const std::vector<playback_track_metadata> playback(count);
        compare(
                "sourceMetadataFromHal", script, [&] { return CoreUtils::sourceMetadataFromHal(playback, &source); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::sourceMetadataFromHal(playback, fields); });

        const uint32_t mask = static_cast<uint32_t>(random());
        vesk_vec<vesk_string> names;
        compare(
                "audioInputFlagsFromHal", script, [&] { return CoreUtils::audioInputFlagsFromHal(mask, &names); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::audioInputFlagsFromHal(mask, fields); });
        compare(
                "audioOutputFlagsFromHal", script, [&] { return CoreUtils::audioOutputFlagsFromHal(mask, &names); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::audioOutputFlagsFromHal(mask, fields); });
        // An input flag's name serves for the output flags as well, since the scripted platform
        // answers from its bytes. The list is empty when count is 0.
        const vesk_vec<vesk_string> flags = std::vector<vesk_string>(count, vesk_string("AUDIO_INPUT_FLAG_FAST"));
        uint32_t back = 0;
        compare(
                "audioInputFlagsToHal", script, [&] { return CoreUtils::audioInputFlagsToHal(flags, &back); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::audioInputFlagsToHal(flags, fields); });
        compare(
                "audioOutputFlagsToHal", script, [&] { return CoreUtils::audioOutputFlagsToHal(flags, &back); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::audioOutputFlagsToHal(flags, fields); });

        DeviceAddress device;
        audio_devices_t type = AUDIO_DEVICE_NONE;
        // Sized in full, not just for "bus0", because deviceAddressToHal gets a bare pointer and
        // may write a whole address.
        char address[AUDIO_DEVICE_ADDRESS_SIZE] = "bus0";
        compare(
                "deviceAddressToHal", script, [&] { return CoreUtils::deviceAddressToHal(device, &type, address); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::deviceAddressToHal(device, fields); });
        compare(
                "deviceAddressFromHal", script,
                [&] { return CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_IN_BUS, "bus0", &device); },
                [&](vesk_vec<FailingField>* fields) {
                    return FailingFields::deviceAddressFromHal(AUDIO_DEVICE_IN_BUS, "bus0", fields);
                });

        MicrophoneInfo microphone;
        audio_microphone_characteristic_t halMicrophone{};
        halMicrophone.frequency_response_count = random() % 2 == 0 ? 300 : 2;
        compare(
                "microphoneInfoToHal", script,
                [&] { return CoreUtils::microphoneInfoToHal(microphone, &halMicrophone); },
                [&](vesk_vec<FailingField>* fields) { return FailingFields::microphoneInfoToHal(microphone, fields); });
        // Reads halMicrophone as the comparison before it left it, so swapping the two can change
        // what is converted here.
        compare(
                "microphoneInfoFromHal", script,
                [&] { return CoreUtils::microphoneInfoFromHal(halMicrophone, &microphone); },
                [&](vesk_vec<FailingField>* fields) {
                    return FailingFields::microphoneInfoFromHal(halMicrophone, fields);
                });
    }
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
