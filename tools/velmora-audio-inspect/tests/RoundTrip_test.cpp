// Random valid records of every family, through the program's commands from their raw bytes
// to the interface JSON, to the legacy JSON and back to raw bytes: the bytes must come back
// the same. Floats take every bit pattern (signalling NaNs among them) and texts random
// bytes, most of them not UTF-8. The generator is seeded, so a failure repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FloatBits.h"
#include "Forms.h"
#include "Inspect.h"
#include "LogCapture.h"
#include "UnderValgrind.h"
#include "vesk/audio/VeskUtils.h"

namespace {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::common::V7_0::DeviceAddress;
using velmora::hardware::audio::common::V7_0::implementation::VeskUtils;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

// Every Random starts its engine from this one seed, so a test draws the same sequence whether it
// runs alone or after the others.
constexpr std::mt19937::result_type kSeed = 20261221;
// The count is drawn with below(kMostRecords + 1), so an input holds 0 to 4 records and the empty
// input is tried too.
constexpr size_t kMostRecords = 4;

// The inputs of each family and form; a microphone record is 40 times the size of a track's.
int inputs() {
    return coreutils::testing::rounds(150, 10);
}
int microphones() {
    return coreutils::testing::rounds(40, 3);
}

// Runs one command line on `input` as its standard input; it must succeed silently.
std::string run(const std::vector<std::string>& args, const std::string& input) {
    inspect::Io io;
    std::string out;
    // Only "-" can be read: a command that asked for a file would get false here and fail the
    // status check.
    io.read = [&](const std::string& path, std::string* data, std::string*) {
        *data = input;
        return path == "-";
    };
    // Appends, because a command may hand over its output in several pieces.
    io.write = [&](const char* data, size_t size) { out.append(data, size); };
    const int status = inspect::run(args, &io);
    // EXPECT and not ASSERT, which needs a function returning void. After a failure the output so
    // far is still returned, and the caller's next command runs on it.
    EXPECT_EQ(status, inspect::kSuccess) << io.err;
    EXPECT_EQ(io.err, "");
    return out;
}

// The values that the common library and the library convert, found by asking them.
struct Tables {
    // The generators pick from these lists alone, since a value that the conversion rejects would
    // end a command with an error instead of testing the round trip.
    std::vector<int32_t> sources, usages, contentTypes;
    std::vector<uint32_t> inputMasks, outputMasks;
    std::vector<uint32_t> idDevices, macDevices;
    uint32_t inputFlags = 0, outputFlags = 0;

    // The channel masks only for the version-7 records.
    explicit Tables(bool withChannelMasks) {
        const coreutils::testing::LogCapture quiet;  // the rejected flags
        vesk_string name;
        for (int32_t value = -1; value < 4096; ++value) {
            if (VeskUtils::audioSourceFromHal(static_cast<audio_source_t>(value), &name) == 0) sources.push_back(value);
            if (VeskUtils::audioUsageFromHal(static_cast<audio_usage_t>(value), &name) == 0) usages.push_back(value);
            if (VeskUtils::audioContentTypeFromHal(static_cast<audio_content_type_t>(value), &name) == 0) {
                contentTypes.push_back(value);
            }
        }
        // The flag is part of the loop condition: without it no mask is tried and both mask lists
        // stay empty, which spares the other tests 131072 conversions.
        for (uint32_t mask = 0; withChannelMasks && mask <= 0xFFFF; ++mask) {
            if (VeskUtils::audioChannelMaskFromHal(mask, true, &name) == 0) inputMasks.push_back(mask);
            if (VeskUtils::audioChannelMaskFromHal(mask, false, &name) == 0) outputMasks.push_back(mask);
        }
        for (int bit = 0; bit < 31; ++bit) {
            // Each bit is tried as an output and as an input device. The shift binds tighter than
            // the bitwise or, so bit 2 gives 0x4 and AUDIO_DEVICE_BIT_IN | 0x4.
            for (const uint32_t type : {uint32_t{1} << bit, AUDIO_DEVICE_BIT_IN | uint32_t{1} << bit}) {
                DeviceAddress device;
                // The address decides the list: a type that converts with the plain text "a" goes
                // here, one that converts with a MAC address goes into macDevices. Nothing keeps a
                // type out of both.
                if (VeskUtils::deviceAddressFromHal(type, "a", &device) == 0) idDevices.push_back(type);
                if (VeskUtils::deviceAddressFromHal(type, "0A:1B:2C:3D:4E:5F", &device) == 0) {
                    macDevices.push_back(type);
                }
            }
            vesk_vec<vesk_string> names;
            // Bits are tried one at a time and the accepted ones gathered into one mask, which the
            // Flags test lays over random bits.
            if (CoreUtils::audioInputFlagsFromHal(uint32_t{1} << bit, &names) == 0) inputFlags |= uint32_t{1} << bit;
            if (CoreUtils::audioOutputFlagsFromHal(uint32_t{1} << bit, &names) == 0) outputFlags |= uint32_t{1} << bit;
        }
    }
};

// The source of all test data: the convertible values and the seeded engine. The order of the
// draws decides every later record, so an added or removed draw changes all the inputs after it.
class Random {
  public:
    explicit Random(bool withChannelMasks = false) : tables(withChannelMasks) {}

    const Tables tables;

    uint32_t bits() { return engine_(); }
    // From 0 to bound - 1. A bound of 0 gives 0 without a draw, as the remainder by zero is
    // undefined.
    size_t below(size_t bound) { return bound == 0 ? 0 : engine_() % bound; }
    template <typename T>
    T pick(const std::vector<T>& values) {
        // `values` must not be empty: below(0) is 0, and values[0] would then be out of range. The
        // channel mask lists are filled only when the constructor got true.
        return values[below(values.size())];
    }
    // Any bit pattern; one in four with the exponent all ones: an infinity or a NaN,
    // quiet or signalling, of either sign.
    float anyFloat() {
        constexpr uint32_t kExponent = 0x7F800000;
        // The or keeps the drawn sign and mantissa: 0x00000001 becomes 0x7F800001, a signalling
        // NaN, and 0x80000000 becomes 0xFF800000, minus infinity.
        const uint32_t pattern = below(4) == 0 ? bits() | kExponent : bits();
        float value = 0.0f;
        coreutils::testing::setBits(&value, pattern);
        return value;
    }
    // Non-empty bytes that are neither NUL nor `excluded`, mostly not UTF-8.
    std::string text(size_t most, char excluded = '\0') {
        // The length is 1 to `most`, both included.
        std::string result(1 + below(most), 'x');
        for (char& c : result) {
            do {
                // 1 + below(255) is 1 to 255, so NUL never comes up and the default `excluded`
                // never causes a second draw.
                c = static_cast<char>(1 + below(255));
            } while (c == excluded);
        }
        return result;
    }

  private:
    std::mt19937 engine_{kSeed};
};

// Writes `text` into a legacy text field, the rest zeroed.
void put(const std::string& text, char* field, size_t size) {
    // Strictly less, to leave room for the closing NUL. On failure this returns from put alone,
    // with the field unchanged; the callers' loops stop at the recorded failure.
    ASSERT_LT(text.size(), size);
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
}

void putDevice(Random* random, uint32_t* type, char* address) {
    const Tables& t = random->tables;
    // An even choice between free text, empty one time in four, and a MAC address.
    if (random->below(2) == 0) {
        *type = random->pick(t.idDevices);
        put(random->below(4) == 0 ? std::string() : random->text(AUDIO_DEVICE_ADDRESS_SIZE - 2), address,
            AUDIO_DEVICE_ADDRESS_SIZE);
    } else {
        *type = random->pick(t.macDevices);
        // Six pairs of digits, five colons and the NUL make 18. The digits are upper case, as in
        // the address the tables were probed with; the byte comparison would notice a change of
        // case.
        char mac[18];
        std::snprintf(mac, sizeof(mac), "%02X:%02X:%02X:%02X:%02X:%02X", random->bits() & 0xFF, random->bits() & 0xFF,
                      random->bits() & 0xFF, random->bits() & 0xFF, random->bits() & 0xFF, random->bits() & 0xFF);
        put(mac, address, AUDIO_DEVICE_ADDRESS_SIZE);
    }
}

void putTags(Random* random, char* tags) {
    std::string joined;
    for (size_t count = random->below(4); count > 0; --count) {
        // The separator is excluded, so the only separators in the field are those put between
        // tags.
        const std::string tag = random->text(60, VeskUtils::kTagSeparator);
        // Counts a separator before the first tag too, though none is written. Tags of 60 and 60
        // bytes need 121 to be below AUDIO_TAGS_SIZE; otherwise the tags joined so far are kept.
        if (joined.size() + 1 + tag.size() >= AUDIO_TAGS_SIZE) break;
        joined += (joined.empty() ? "" : std::string(1, VeskUtils::kTagSeparator)) + tag;
    }
    put(joined, tags, AUDIO_TAGS_SIZE);
}

record_track_metadata recordBase(Random* random) {
    record_track_metadata record{};
    record.source = static_cast<audio_source_t>(random->pick(random->tables.sources));
    record.gain = random->anyFloat();
    // One record in three keeps the zero device and empty address from its initialization.
    if (random->below(3) != 0) putDevice(random, &record.destination_device, record.destination_address);
    return record;
}

playback_track_metadata playbackBase(Random* random) {
    playback_track_metadata record{};
    record.usage = static_cast<audio_usage_t>(random->pick(random->tables.usages));
    record.content_type = static_cast<audio_content_type_t>(random->pick(random->tables.contentTypes));
    record.gain = random->anyFloat();
    return record;
}

record_track_metadata_v7 recordV7(Random* random) {
    record_track_metadata_v7 record{};
    record.base = recordBase(random);
    // Needs a Random built with channel masks, as playbackV7 does.
    record.channel_mask = random->pick(random->tables.inputMasks);
    putTags(random, record.tags);
    return record;
}

playback_track_metadata_v7 playbackV7(Random* random) {
    playback_track_metadata_v7 record{};
    record.base = playbackBase(random);
    record.channel_mask = random->pick(random->tables.outputMasks);
    putTags(random, record.tags);
    return record;
}

audio_microphone_characteristic_t microphone(Random* random) {
    audio_microphone_characteristic_t record{};
    put(random->text(AUDIO_MICROPHONE_ID_SIZE - 2), record.device_id, sizeof(record.device_id));
    putDevice(random, &record.device, record.address);
    const size_t mapped = random->below(AUDIO_CHANNEL_MAPPING_SIZE + 1);
    for (size_t i = 0; i < mapped; ++i) record.channel_mapping[i] = static_cast<int32_t>(random->bits());
    // Entries after the mapped part are zero, so a zero in its last place would look unused. With
    // 3 mapped and 7, 0, 0 drawn, the result is 7, 0, 1; inner zeros stay.
    if (mapped > 0 && record.channel_mapping[mapped - 1] == 0) record.channel_mapping[mapped - 1] = 1;
    for (int32_t* field : {&record.location, &record.group, &record.index_in_group, &record.directionality}) {
        *field = static_cast<int32_t>(random->bits());
    }
    for (float* field : {&record.sensitivity, &record.max_sound_pressure, &record.min_sound_pressure,
                         &record.position.x, &record.position.y, &record.position.z, &record.orientation.x,
                         &record.orientation.y, &record.orientation.z}) {
        *field = random->anyFloat();
    }
    // The count may be 0 or the full size. Only that many columns are filled, a value in each of
    // the two rows; the rest stay zero.
    record.frequency_response_count = static_cast<uint32_t>(random->below(AUDIO_FREQUENCY_RESPONSE_SIZE + 1));
    for (uint32_t i = 0; i < record.frequency_response_count; ++i) {
        record.frequency_response[0][i] = random->anyFloat();
        record.frequency_response[1][i] = random->anyFloat();
    }
    return record;
}

// Raw records to the interface JSON, to the legacy JSON, to the interface JSON again and
// back to raw records.
void expectRoundTrip(const std::vector<std::string>& family, const std::string& raw) {
    const auto command = [&](std::vector<std::string> rest) {
        std::vector<std::string> args = family;
        // Goes in after the family name, ahead of its options: {"sink", "--v7"} becomes sink
        // from-hal --raw --v7.
        args.insert(args.begin() + 1, rest.begin(), rest.end());
        return args;
    };
    const std::string metadata = run(command({"from-hal", "--raw"}), raw);
    const std::string legacy = run(command({"to-hal"}), metadata);
    const std::string again = run(command({"from-hal"}), legacy);
    const std::string back = run(command({"to-hal", "--raw"}), again);
    // Must come before std::mismatch, which reads as many bytes from `back` as `raw` has and would
    // run past the end of a shorter one.
    ASSERT_EQ(back.size(), raw.size()) << metadata;
    const auto differs = std::mismatch(raw.begin(), raw.end(), back.begin());
    EXPECT_TRUE(differs.first == raw.end())
            << "first differing byte " << (differs.first - raw.begin()) << " of " << raw.size() << "\n"
            << metadata << legacy;
}

template <typename Make>
// `family` is the family and, for the version-7 records, --v7.
void expectTracksRoundTrip(const std::vector<std::string>& family, Make make) {
    // A second element in `family` means --v7, the only records that have a channel mask.
    Random random(family.size() > 1);
    // Stops at the first failing input. The engine runs on from input to input, so repeating input
    // 7 means generating inputs 0 to 6 first.
    for (int input = 0; input < inputs() && !testing::Test::HasFailure(); ++input) {
        SCOPED_TRACE("input " + std::to_string(input) + " of seed " + std::to_string(kSeed));
        std::vector<decltype(make(&random))> records;
        for (size_t count = random.below(kMostRecords + 1); count > 0; --count) records.push_back(make(&random));
        expectRoundTrip(family, inspect::recordsToBytes(records));
    }
}

TEST(RoundTrip, SinkRecords) {
    expectTracksRoundTrip({"sink"}, recordBase);
}

TEST(RoundTrip, SinkRecordsV7) {
    expectTracksRoundTrip({"sink", "--v7"}, recordV7);
}

TEST(RoundTrip, SourceRecords) {
    expectTracksRoundTrip({"source"}, playbackBase);
}

TEST(RoundTrip, SourceRecordsV7) {
    expectTracksRoundTrip({"source", "--v7"}, playbackV7);
}

TEST(RoundTrip, Microphone) {
    Random random;
    for (int input = 0; input < microphones() && !HasFailure(); ++input) {
        SCOPED_TRACE("input " + std::to_string(input) + " of seed " + std::to_string(kSeed));
        expectRoundTrip({"microphone"},
                        inspect::recordsToBytes(std::vector<audio_microphone_characteristic_t>{microphone(&random)}));
    }
}

// A raw mask to its names as JSON and back.
TEST(RoundTrip, Flags) {
    Random random;
    for (int input = 0; input < inputs() && !HasFailure(); ++input) {
        for (const auto& [direction, named] : {std::pair<const char*, uint32_t>{"input", random.tables.inputFlags},
                                               std::pair<const char*, uint32_t>{"output", random.tables.outputFlags}}) {
            // Keeps only convertible flags: bits 0xE over named 0x5 give 0x4. The result may also
            // be 0, a mask without names.
            const uint32_t mask = random.bits() & named;
            // The size is given because the mask's bytes may include NUL, where a plain C string
            // would end.
            const std::string raw(reinterpret_cast<const char*>(&mask), sizeof(mask));
            const std::string names = run({"flags", direction, "from-hal", "--raw", "--json"}, raw);
            EXPECT_EQ(run({"flags", direction, "to-hal", "--json", "--raw"}, names), raw) << names;
        }
    }
}

// A device type and address text to a DeviceAddress as JSON and back.
TEST(RoundTrip, Device) {
    Random random;
    for (int input = 0; input < inputs() && !HasFailure(); ++input) {
        uint32_t type = 0;
        char address[AUDIO_DEVICE_ADDRESS_SIZE];
        putDevice(&random, &type, address);
        const std::string text = address;
        char typeText[16];
        std::snprintf(typeText, sizeof(typeText), "0x%X", static_cast<unsigned>(type));
        const std::string device = run({"device", "from-hal", "--json", typeText, text}, "");
        // The text form has upper-case hexadecimal digits without leading zeros, and an empty
        // address leaves the word "address" with no space after it.
        EXPECT_EQ(run({"device", "to-hal", "--json"}, device),
                  "type " + std::string(typeText) + "\naddress" + (text.empty() ? "" : " " + text) + "\n")
                << device;
    }
}

}  // namespace
