/*
 * Tests the two conversions between MicrophoneInfo and the legacy
 * audio_microphone_characteristic_t, one direction at a time and then as round trips. A test
 * starts from a typical record, changes one aspect, converts it into a target already filled with
 * old data, and checks the status, the fields and usually the log lines. The device part is
 * answered by a fake common library, which records its calls and can be told to fail. That fake
 * and the captured log are state shared by the cases of a test, so loops that depend on them reset
 * them before each case.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreUtils.h"
#include "FakeVeskUtils.h"
#include "LogCapture.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::fakes::CommonCall;
using coreutils::fakes::CommonOp;
using coreutils::fakes::FakeCommonLib;
using coreutils::fakes::FakeScope;
using coreutils::fakes::kFailureMark;
using coreutils::testing::errorLine;
using coreutils::testing::LogCapture;
using coreutils::testing::LogLine;

using HalMicrophone = audio_microphone_characteristic_t;
using Log = std::vector<LogLine>;

constexpr audio_devices_t kDevice = AUDIO_DEVICE_IN_BUILTIN_MIC;
constexpr char kFakeDeviceType[] = "device#2147483652";  // the fake's name for kDevice
constexpr char kAddress[] = "bottom";
// Tests put this into the record's id before converting to the legacy form and expect it back
// unchanged, because that conversion does not own the field.
constexpr int32_t kId = 0x1D1D1D1D;
constexpr unsigned char kStale = 0x55;  // fills what the caller had in a record

// Floats are compared through their bits because == would call two equal NaNs different and would
// call -0.0f and 0.0f the same. The memcpy reads the representation without breaking the aliasing
// rules.
uint32_t bits(float value) {
    uint32_t result;
    std::memcpy(&result, &value, sizeof(result));
    return result;
}

float fromBits(uint32_t pattern) {
    float result;
    std::memcpy(&result, &pattern, sizeof(result));
    return result;
}

// Equals four kStale bytes read as a float, so a row entry that the conversion left alone compares
// equal to it bit for bit.
const float kStaleFloat = fromBits(0x55555555);

// A legacy record alone in a heap block of its exact size, so that ASan reports any access past it.
std::unique_ptr<HalMicrophone> newRecord(unsigned char fill = kStale) {
    auto record = std::make_unique<HalMicrophone>();
    // Filling the whole object also sets any padding, which lets two records be compared as raw
    // bytes. A field that a conversion misses keeps the fill and does not pass for a plausible
    // zero.
    std::memset(record.get(), fill, sizeof(HalMicrophone));
    return record;
}

// The offset of the first differing byte, or -1.
long firstDifference(const HalMicrophone& lhs, const HalMicrophone& rhs) {
    // Comparing bytes and not fields also catches writes to places no field check would look at.
    // The returned offset tells which field went wrong when the assertion prints it.
    const auto* a = reinterpret_cast<const unsigned char*>(&lhs);
    const auto* b = reinterpret_cast<const unsigned char*>(&rhs);
    for (size_t i = 0; i < sizeof(HalMicrophone); ++i) {
        if (a[i] != b[i]) return static_cast<long>(i);
    }
    return -1;
}

// Point i is (20 * (i + 1), -0.25 * i), so points(3) is (20, 0), (40, -0.25), (60, -0.5). No two
// points are equal, so a shifted or swapped row shows. A shorter list is a prefix of a longer one,
// and the truncation tests rely on that: the first 256 of points(257) are points(256).
std::vector<FrequencyResponsePoint> points(size_t count) {
    std::vector<FrequencyResponsePoint> result(count);
    for (size_t i = 0; i < count; ++i) {
        result[i] = {20.0f * static_cast<float>(i + 1), -0.25f * static_cast<float>(i)};
    }
    return result;
}

// Yields 100, 101, 102 and so on. No entry is zero, which matters because zeros at the end of a
// legacy mapping are dropped on the way back. As with points(), a shorter list is a prefix of a
// longer one.
std::vector<int32_t> channels(size_t count) {
    std::vector<int32_t> result(count);
    for (size_t i = 0; i < count; ++i) result[i] = static_cast<int32_t>(100 + i);
    return result;
}

std::vector<std::pair<uint32_t, uint32_t>> bitsOf(const vesk_vec<FrequencyResponsePoint>& list) {
    std::vector<std::pair<uint32_t, uint32_t>> result;
    for (const FrequencyResponsePoint& point : list) result.emplace_back(bits(point.frequency), bits(point.level));
    return result;
}

// Reads all columns, not just those below frequency_response_count, so that tests can also check
// what lies past the count. Row 0 holds the frequencies and row 1 the levels.
std::vector<std::pair<uint32_t, uint32_t>> rowBitsOf(const HalMicrophone& record) {
    std::vector<std::pair<uint32_t, uint32_t>> result;
    for (size_t i = 0; i < AUDIO_FREQUENCY_RESPONSE_SIZE; ++i) {
        result.emplace_back(bits(record.frequency_response[0][i]), bits(record.frequency_response[1][i]));
    }
    return result;
}

// Returns the full array with its trailing zeros, since the legacy record has no count for the
// mapping.
std::vector<int32_t> mappingOf(const HalMicrophone& record) {
    return std::vector<int32_t>(record.channel_mapping, record.channel_mapping + AUDIO_CHANNEL_MAPPING_SIZE);
}

std::vector<uint32_t> coordinateBits(const MicrophoneCoordinate& c) {
    return {bits(c.x), bits(c.y), bits(c.z)};
}

// Scalars chosen so that any conversion other than a copy of the bits shows.
MicrophoneInfo typicalMicrophone() {
    // The counterpart of typicalRecord(): apart from the identifier, both describe the same
    // microphone, so one can serve as the expected result of converting the other. Keep their
    // values in step.
    MicrophoneInfo microphone;
    microphone.deviceId = "builtin_mic_bottom";
    microphone.deviceAddress.deviceType = kFakeDeviceType;
    microphone.deviceAddress.address.id = kAddress;
    // The zero in the middle must survive a round trip, while only zeros at the end would be lost.
    microphone.channelMapping = std::vector<int32_t>{1, 0, 2};
    microphone.location = INT32_MIN;
    microphone.group = -1;
    microphone.indexInGroup = INT32_MAX;
    microphone.sensitivity = fromBits(0x7FA00001);  // signalling NaN with a payload
    // Negative zero equals positive zero under ==, so only the bit comparison notices a lost sign.
    microphone.maxSoundPressure = -0.0f;
    microphone.minSoundPressure = fromBits(0x00000001);  // smallest subnormal
    microphone.directionality = 3;
    microphone.frequencyResponses = points(32);
    microphone.position = {0.01f, -0.07f, 0.002f};
    // 0xFFC00000 is a quiet NaN with its sign bit set, which checks that coordinates are copied
    // bit for bit too.
    microphone.orientation = {0.0f, fromBits(0xFFC00000), 1.0f};
    return microphone;
}

// A record as a hardware module fills it: bytes after the identifier's NUL and row entries
// past the count hold leftovers.
std::unique_ptr<HalMicrophone> typicalRecord() {
    auto record = newRecord();
    // The 18 bytes are 8 for "back_mic", its NUL, 8 for "leftover" and the literal's own NUL. The
    // rest of the field keeps the 0x55 fill, so a reader that does not stop at the first NUL
    // returns visible junk.
    std::memcpy(record->device_id, "back_mic\0leftover", 18);
    record->id = kId;
    record->device = kDevice;
    std::memset(record->address, 0, sizeof(record->address));
    std::strcpy(record->address, kAddress);
    // The mapping has to be cleared first: stale entries are non-zero and would count as channels.
    // With entries 0 and 2 set afterwards, it reads as {1, 0, 2}.
    std::fill(std::begin(record->channel_mapping), std::end(record->channel_mapping), 0);
    record->channel_mapping[0] = 1;
    record->channel_mapping[2] = 2;
    record->location = INT32_MIN;
    record->group = -1;
    record->index_in_group = INT32_MAX;
    record->sensitivity = fromBits(0x7FA00001);
    record->max_sound_pressure = -0.0f;
    record->min_sound_pressure = fromBits(0x00000001);
    record->directionality = 3;
    record->frequency_response_count = 32;
    const std::vector<FrequencyResponsePoint> response = points(32);
    // Only columns 0 to 31 are written. The later ones keep the stale fill, so reading past the
    // count would bring in wrong points.
    for (size_t i = 0; i < response.size(); ++i) {
        record->frequency_response[0][i] = response[i].frequency;
        record->frequency_response[1][i] = response[i].level;
    }
    record->position = {0.01f, -0.07f, 0.002f};
    record->orientation = {0.0f, fromBits(0xFFC00000), 1.0f};
    return record;
}

// Uses EXPECT and not ASSERT so that one run reports all differing fields. The floats go through
// their bits because the typical microphone holds NaNs, which would never compare equal to
// themselves.
void expectSameMicrophone(const MicrophoneInfo& actual, const MicrophoneInfo& expected) {
    EXPECT_EQ(actual.deviceId, expected.deviceId);
    EXPECT_EQ(actual.deviceAddress, expected.deviceAddress);
    EXPECT_EQ(std::vector<int32_t>(actual.channelMapping), std::vector<int32_t>(expected.channelMapping));
    EXPECT_EQ(actual.location, expected.location);
    EXPECT_EQ(actual.group, expected.group);
    EXPECT_EQ(actual.indexInGroup, expected.indexInGroup);
    EXPECT_EQ(bits(actual.sensitivity), bits(expected.sensitivity));
    EXPECT_EQ(bits(actual.maxSoundPressure), bits(expected.maxSoundPressure));
    EXPECT_EQ(bits(actual.minSoundPressure), bits(expected.minSoundPressure));
    EXPECT_EQ(actual.directionality, expected.directionality);
    EXPECT_EQ(bitsOf(actual.frequencyResponses), bitsOf(expected.frequencyResponses));
    EXPECT_EQ(coordinateBits(actual.position), coordinateBits(expected.position));
    EXPECT_EQ(coordinateBits(actual.orientation), coordinateBits(expected.orientation));
}

// GoogleTest builds a new fixture for each test, but not for each case in a loop. Loops therefore
// call log_.clear() or FakeScope::resetAll() themselves where an earlier case could disturb a
// later one.
class MicrophoneTest : public ::testing::Test {
  protected:
    void SetUp() override { FakeScope::resetAll(); }

    FakeScope fakes_;
    LogCapture log_;
};

TEST_F(MicrophoneTest, ToHalWritesEveryFieldItOwnsAndNothingElse) {
    const MicrophoneInfo microphone = typicalMicrophone();
    auto record = newRecord();

    EXPECT_EQ(CoreUtils::microphoneInfoToHal(microphone, record.get()), 0);

    // The expected record starts from the same fill as the converted one, and only what the
    // conversion should write is set here. Fields left out, such as id and the row entries past
    // 32, must still hold 0x55 in the result.
    auto expected = newRecord();
    std::memset(expected->device_id, 0, sizeof(expected->device_id));
    std::strcpy(expected->device_id, "builtin_mic_bottom");
    expected->device = kDevice;
    std::strcpy(expected->address, kAddress);  // the fake writes the text and its NUL only
    std::fill(std::begin(expected->channel_mapping), std::end(expected->channel_mapping), 0);
    expected->channel_mapping[0] = 1;
    expected->channel_mapping[2] = 2;
    // Copies 28 bytes from location through directionality in one go. This needs the seven fields
    // to be adjacent and in the same order in both structs. Copying bytes also keeps the
    // signalling NaN as it is.
    std::memcpy(&expected->location, &microphone.location, 7 * sizeof(int32_t));  // the seven scalars in a row
    expected->frequency_response_count = 32;
    for (size_t i = 0; i < 32; ++i) {
        expected->frequency_response[0][i] = microphone.frequencyResponses[i].frequency;
        expected->frequency_response[1][i] = microphone.frequencyResponses[i].level;
    }
    std::memcpy(&expected->position, &microphone.position, sizeof(expected->position));
    std::memcpy(&expected->orientation, &microphone.orientation, sizeof(expected->orientation));
    EXPECT_EQ(firstDifference(*record, *expected), -1);
    // Exactly one call is expected, which shows that the device and its address go through the
    // common library together and are not converted twice.
    EXPECT_EQ(FakeCommonLib::calls(),
              (std::vector<CommonCall>{{CommonOp::deviceAddressToHal, std::string(kFakeDeviceType) + ",bottom"}}));
    EXPECT_TRUE(log_.lines().empty());
}

// The field holds 32 bytes including the NUL, so 31 characters is the longest identifier that
// fits. A longer one is still written, cut to 31, but yields -EINVAL and a log line.
TEST_F(MicrophoneTest, ToHalCutsTheIdentifierToItsFieldAndFillsAllOfIt) {
    struct Case {
        const char* name;
        std::string deviceId;
        std::string expectedField;  // the text; the rest of the 32 bytes must be NUL
        status_t status;
        Log log;
    };
    // 2 characters, the NUL and 37 more make 40 bytes. The reported length is the full 40, and the
    // case expects only the length error although the text also holds a NUL.
    const std::string nulAfterTwo = std::string("ab") + '\0' + std::string(37, 'd');
    const Case cases[] = {
            {"empty", "", "", 0, {}},
            {"short", "mic", "mic", 0, {}},
            {"31 characters", std::string(31, 'a'), std::string(31, 'a'), 0, {}},
            {"32 characters",
             std::string(32, 'b'),
             std::string(31, 'b'),
             -EINVAL,
             {errorLine("VESK MicrophoneInfo device ID is too long: 32")}},
            {"40 characters",
             std::string(40, 'c'),
             std::string(31, 'c'),
             -EINVAL,
             {errorLine("VESK MicrophoneInfo device ID is too long: 40")}},
            {"40 bytes, NUL after 2",
             nulAfterTwo,
             "ab",
             -EINVAL,
             {errorLine("VESK MicrophoneInfo device ID is too long: 40")}},
            {"5 bytes, NUL after 2",
             std::string("ab\0cd", 5),
             "ab",
             -EINVAL,
             {errorLine("VESK MicrophoneInfo device ID holds a NUL at 2 of 5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        MicrophoneInfo microphone = typicalMicrophone();
        microphone.deviceId = c.deviceId;
        auto record = newRecord();
        // With 31 old characters in the field, writing just "mic" and its NUL would leave 'z'
        // bytes behind. The comparison of all 32 bytes below would then fail.
        std::memset(record->device_id, 'z', sizeof(record->device_id) - 1);  // an older, longer text
        record->device_id[sizeof(record->device_id) - 1] = '\0';
        record->id = kId;

        EXPECT_EQ(CoreUtils::microphoneInfoToHal(microphone, record.get()), c.status);
        std::string expected = c.expectedField;
        expected.resize(AUDIO_MICROPHONE_ID_SIZE, '\0');
        EXPECT_EQ(std::string(record->device_id, AUDIO_MICROPHONE_ID_SIZE), expected);
        EXPECT_EQ(record->id, kId);
        EXPECT_EQ(log_.lines(), c.log);
    }
}

// Entries past the given count must become zero, because the legacy record has no other sign of
// where the mapping ends. With 3 channels the array is 100, 101, 102 and then 27 zeros.
TEST_F(MicrophoneTest, ToHalWritesAllThirtyChannelMappingEntries) {
    struct Case {
        size_t count;
        status_t status;
        Log log;
    };
    const Case cases[] = {
            {0, 0, {}},
            {3, 0, {}},
            {30, 0, {}},
            {31, -EINVAL, {errorLine("VESK MicrophoneInfo has too many channelMapping elements: 31")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        log_.clear();
        MicrophoneInfo microphone = typicalMicrophone();
        microphone.channelMapping = channels(c.count);
        auto record = newRecord();
        record->id = kId;

        EXPECT_EQ(CoreUtils::microphoneInfoToHal(microphone, record.get()), c.status);
        // For 31 channels this gives the first 30, 100 to 129: too many channels are cut and
        // reported, not refused outright.
        std::vector<int32_t> expected = channels(std::min<size_t>(c.count, AUDIO_CHANNEL_MAPPING_SIZE));
        expected.resize(AUDIO_CHANNEL_MAPPING_SIZE, 0);
        EXPECT_EQ(mappingOf(*record), expected);
        EXPECT_EQ(record->id, kId);
        EXPECT_EQ(log_.lines(), c.log);
    }
}

// In contrast to the channel mapping, the rows have a count, so entries past it are left as they
// were. For 257 points both the rows and the stored count stop at 256, and the status is -EINVAL.
TEST_F(MicrophoneTest, ToHalWritesTheCountedPointsAndLeavesTheRestOfTheRows) {
    struct Case {
        size_t count;
        uint32_t halCount;
        status_t status;
        Log log;
    };
    const Case cases[] = {
            {0, 0, 0, {}},
            {10, 10, 0, {}},
            {256, 256, 0, {}},
            {257, 256, -EINVAL, {errorLine("VESK MicrophoneInfo has too many frequency responses: 257")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        log_.clear();
        MicrophoneInfo microphone = typicalMicrophone();
        microphone.frequencyResponses = points(c.count);
        auto record = newRecord();
        record->id = kId;

        EXPECT_EQ(CoreUtils::microphoneInfoToHal(microphone, record.get()), c.status);
        EXPECT_EQ(record->frequency_response_count, c.halCount);
        auto expected = bitsOf(vesk_vec<FrequencyResponsePoint>(points(c.halCount)));
        // For 10 points the remaining 246 columns must still be stale. For 256 points the list
        // already has its full length and the resize adds nothing.
        expected.resize(AUDIO_FREQUENCY_RESPONSE_SIZE, {bits(kStaleFloat), bits(kStaleFloat)});
        EXPECT_EQ(rowBitsOf(*record), expected);
        EXPECT_EQ(record->id, kId);
        EXPECT_EQ(log_.lines(), c.log);
    }
}

// The steps run in the order identifier, device, channels, points. A failure does not stop the
// later steps, a later failure replaces an earlier status, and a later success does not clear it.
// So a long identifier followed by a device failure returns -ENODEV, and adding too many channels
// turns that into -EINVAL.
TEST_F(MicrophoneTest, ToHalReturnsTheStatusOfTheLastFailingStep) {
    constexpr status_t kDeviceFailure = -ENODEV;
    const LogLine idLine = errorLine("VESK MicrophoneInfo device ID is too long: 32");
    const LogLine channelLine = errorLine("VESK MicrophoneInfo has too many channelMapping elements: 31");
    const LogLine pointLine = errorLine("VESK MicrophoneInfo has too many frequency responses: 257");
    struct Case {
        const char* name;
        bool longId;
        status_t deviceStatus;
        bool tooManyChannels;
        bool tooManyPoints;
        status_t status;
        Log log;
    };
    const Case cases[] = {
            {"device alone", false, kDeviceFailure, false, false, kDeviceFailure, {}},
            {"device rejects with -EINVAL", false, -EINVAL, false, false, -EINVAL, {}},
            {"identifier alone", true, 0, false, false, -EINVAL, {idLine}},
            {"identifier, then device", true, kDeviceFailure, false, false, kDeviceFailure, {idLine}},
            {"device, then channels", false, kDeviceFailure, true, false, -EINVAL, {channelLine}},
            {"device, then points", false, kDeviceFailure, false, true, -EINVAL, {pointLine}},
            {"every step", true, kDeviceFailure, true, true, -EINVAL, {idLine, channelLine, pointLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the failure that the previous case set up, so that a case with status 0 gets
        // a working device conversion again.
        FakeScope::resetAll();
        log_.clear();
        FakeCommonLib::failEvery(CommonOp::deviceAddressToHal, c.deviceStatus);
        MicrophoneInfo microphone = typicalMicrophone();
        if (c.longId) microphone.deviceId = std::string(32, 'x');
        if (c.tooManyChannels) microphone.channelMapping = channels(31);
        if (c.tooManyPoints) microphone.frequencyResponses = points(257);
        auto record = newRecord();
        record->id = kId;

        EXPECT_EQ(CoreUtils::microphoneInfoToHal(microphone, record.get()), c.status);
        EXPECT_EQ(log_.lines(), c.log);
        const bool deviceFailed = c.deviceStatus != 0;
        // On failure the record keeps what the common library wrote, here the fake's mark and the
        // text "failed". The conversion does not restore or blank these fields.
        EXPECT_EQ(record->device, deviceFailed ? static_cast<audio_devices_t>(kFailureMark) : kDevice);
        EXPECT_STREQ(record->address, deviceFailed ? "failed" : kAddress);
        // channels(31) begins with 100 and the typical mapping with 1, so this shows which list
        // was written even though an earlier step may have failed.
        EXPECT_EQ(record->channel_mapping[0], c.tooManyChannels ? 100 : 1);
        EXPECT_EQ(record->frequency_response_count, c.tooManyPoints ? 256u : 32u);
        EXPECT_EQ(bits(record->orientation.z), bits(1.0f));
        EXPECT_EQ(record->id, kId);
    }
}

TEST_F(MicrophoneTest, FromHalConvertsEveryField) {
    auto record = typicalRecord();
    MicrophoneInfo microphone;

    EXPECT_EQ(CoreUtils::microphoneInfoFromHal(*record, &microphone), 0);

    MicrophoneInfo expected = typicalMicrophone();
    expected.deviceId = "back_mic";
    expectSameMicrophone(microphone, expected);
    EXPECT_EQ(FakeCommonLib::calls(),
              (std::vector<CommonCall>{{CommonOp::deviceAddressFromHal, std::to_string(kDevice) + ",bottom"}}));
    EXPECT_TRUE(log_.lines().empty());
}

// The field need not be terminated: with 32 characters and no NUL, all 32 become the identifier
// and the status is still 0. The other direction accepts only 31, so such an identifier cannot be
// written back whole.
TEST_F(MicrophoneTest, FromHalTakesTheIdentifierOnlyFromItsField) {
    struct Case {
        const char* name;
        std::string field;  // the 32 bytes of device_id
        std::string deviceId;
    };
    const Case cases[] = {
            {"32 NUL bytes", std::string(32, '\0'), ""},
            {"3 characters, NUL, leftovers", std::string("mic") + '\0' + std::string(28, 'Q'), "mic"},
            {"31 characters", std::string(31, 'a') + '\0', std::string(31, 'a')},
            {"no NUL in 32 bytes", std::string(32, 'x'), std::string(32, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every byte after the field is non-NUL, so a read past it would show in the text.
        auto record = newRecord('Q');
        std::memcpy(record->device_id, c.field.data(), AUDIO_MICROPHONE_ID_SIZE);
        // Without this the count would be 0x51515151 from the 'Q' fill, far above 256, and the
        // conversion would return -EINVAL.
        record->frequency_response_count = 0;
        MicrophoneInfo microphone;
        microphone.deviceId = "an older identifier, longer than any of these";

        EXPECT_EQ(CoreUtils::microphoneInfoFromHal(*record, &microphone), 0);
        EXPECT_EQ(std::string(microphone.deviceId), c.deviceId);
    }
    EXPECT_TRUE(log_.lines().empty());
}

// The legacy array has no length, so the mapping is taken to end at its last non-zero entry. {5,
// 0, 7, 0, ...} becomes {5, 0, 7}, and an array of zeros becomes an empty list. The -1 case makes
// sure the test is for non-zero and not for positive.
TEST_F(MicrophoneTest, FromHalEndsTheChannelMappingAtTheLastNonZeroEntry) {
    auto entries = [](std::vector<int32_t> leading) {
        leading.resize(AUDIO_CHANNEL_MAPPING_SIZE, 0);
        return leading;
    };
    std::vector<int32_t> onlyLast(AUDIO_CHANNEL_MAPPING_SIZE, 0);
    onlyLast.back() = 9;
    struct Case {
        const char* name;
        std::vector<int32_t> entries;
        std::vector<int32_t> mapping;
    };
    const Case cases[] = {
            {"all zero", entries({}), {}},
            {"inner zero", entries({5, 0, 7}), {5, 0, 7}},
            {"only entry 29", onlyLast, onlyLast},
            {"negative first entry", entries({-1}), {-1}},
            {"all thirty", channels(30), channels(30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = typicalRecord();
        std::copy(c.entries.begin(), c.entries.end(), record->channel_mapping);
        MicrophoneInfo microphone;
        // The output already holds 40 entries, more than any result here, so the old list must be
        // replaced and not merely overwritten from the front.
        microphone.channelMapping = channels(40);

        EXPECT_EQ(CoreUtils::microphoneInfoFromHal(*record, &microphone), 0);
        EXPECT_EQ(std::vector<int32_t>(microphone.channelMapping), c.mapping);
    }
    EXPECT_TRUE(log_.lines().empty());
}

// The count comes from the record and may exceed the rows. Up to 256 it is taken as it is; above
// that 256 points are converted and the status is -EINVAL. UINT32_MAX covers a count that would
// turn into -1 if it were treated as a signed number.
TEST_F(MicrophoneTest, FromHalReadsNoRowEntryPastTheLast) {
    const std::string countLine =
            "VESK audio_microphone_characteristic_t frequency_response_count %u is above 256; "
            "converting the first 256 points";
    // Puts the count into the message as text, so that 4294967295 is expected in its unsigned
    // form.
    auto lineFor = [&](const char* count) {
        std::string text = countLine;
        text.replace(text.find("%u"), 2, count);
        return errorLine(text);
    };
    struct Case {
        uint32_t halCount;
        size_t converted;
        status_t status;
        Log log;
    };
    const Case cases[] = {
            {0, 0, 0, {}},
            {10, 10, 0, {}},
            {256, 256, 0, {}},
            {257, 256, -EINVAL, {lineFor("257")}},
            {UINT32_MAX, 256, -EINVAL, {lineFor("4294967295")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halCount);
        log_.clear();
        auto record = typicalRecord();
        const std::vector<FrequencyResponsePoint> full = points(AUDIO_FREQUENCY_RESPONSE_SIZE);
        // All 256 columns get known values, since the typical record fills only 32 and the clamped
        // cases read every column.
        for (size_t i = 0; i < full.size(); ++i) {
            record->frequency_response[0][i] = full[i].frequency;
            record->frequency_response[1][i] = full[i].level;
        }
        record->frequency_response_count = c.halCount;
        MicrophoneInfo microphone;
        microphone.frequencyResponses = points(300);

        EXPECT_EQ(CoreUtils::microphoneInfoFromHal(*record, &microphone), c.status);
        EXPECT_EQ(bitsOf(microphone.frequencyResponses), bitsOf(vesk_vec<FrequencyResponsePoint>(points(c.converted))));
        // The position is still converted after a bad count, so the error does not cut the
        // conversion short.
        EXPECT_EQ(coordinateBits(microphone.position), coordinateBits({0.01f, -0.07f, 0.002f}));
        EXPECT_EQ(log_.lines(), c.log);
    }
}

TEST_F(MicrophoneTest, FromHalReturnsTheStatusOfTheDeviceConversion) {
    struct Case {
        status_t deviceStatus;
        uint32_t halCount;
        status_t status;
    };
    // With -ENODEV and a count of 257 the result is -EINVAL, following the same rule as the other
    // direction: the last failing step decides the status.
    const Case cases[] = {
            {0, 32, 0},
            {-EINVAL, 32, -EINVAL},
            {-ENODEV, 32, -ENODEV},
            {-ENODEV, 257, -EINVAL},  // the corrupt count is checked after the device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.deviceStatus << ", count " << c.halCount);
        FakeScope::resetAll();
        FakeCommonLib::failEvery(CommonOp::deviceAddressFromHal, c.deviceStatus);
        auto record = typicalRecord();
        record->frequency_response_count = c.halCount;
        MicrophoneInfo microphone;

        EXPECT_EQ(CoreUtils::microphoneInfoFromHal(*record, &microphone), c.status);
        // A failed device conversion leaves the fake's "failed-" text in the output, and the
        // fields checked below are filled in all the same.
        EXPECT_EQ(microphone.deviceAddress.deviceType,
                  std::string(c.deviceStatus == 0 ? "" : "failed-") + "device#" + std::to_string(kDevice));
        EXPECT_EQ(microphone.deviceId, "back_mic");
        EXPECT_EQ(std::vector<int32_t>(microphone.channelMapping), (std::vector<int32_t>{1, 0, 2}));
        EXPECT_EQ(microphone.directionality, 3);
        EXPECT_EQ(bits(microphone.orientation.z), bits(1.0f));
    }
}

// Through the fake's reversible device names.
MicrophoneInfo throughLegacy(const MicrophoneInfo& microphone) {
    // The record starts out stale, so a field that the first conversion skips comes back as junk
    // and not as the right value.
    auto record = newRecord();
    EXPECT_EQ(CoreUtils::microphoneInfoToHal(microphone, record.get()), 0);
    MicrophoneInfo result;
    EXPECT_EQ(CoreUtils::microphoneInfoFromHal(*record, &result), 0);
    return result;
}

TEST_F(MicrophoneTest, InterfaceRecordComesBackThroughTheLegacyRecord) {
    const MicrophoneInfo typical = typicalMicrophone();
    MicrophoneInfo atCapacity = typicalMicrophone();
    // 31 characters, 30 channels and 256 points are the largest sizes that convert without an
    // error.
    atCapacity.deviceId = std::string(31, 'i');
    atCapacity.deviceAddress.address.id = std::string(31, 'a');
    std::vector<int32_t> fullMapping = channels(30);
    // A zero inside a full mapping must not shorten it. Entry 29 stays non-zero, so all 30 entries
    // come back.
    fullMapping[4] = 0;
    atCapacity.channelMapping = fullMapping;
    atCapacity.frequencyResponses = points(256);
    MicrophoneInfo empty = typicalMicrophone();
    empty.deviceId = "";
    empty.channelMapping = std::vector<int32_t>{};
    empty.frequencyResponses = std::vector<FrequencyResponsePoint>{};
    const std::pair<const char*, const MicrophoneInfo*> cases[] = {
            {"typical", &typical}, {"at every capacity", &atCapacity}, {"empty", &empty}};
    for (const auto& [name, microphone] : cases) {
        SCOPED_TRACE(name);
        expectSameMicrophone(throughLegacy(*microphone), *microphone);
    }

    MicrophoneInfo trailingZeros = typicalMicrophone();
    // The one loss in this direction: {3, 0, 0} and {3} give the same legacy array, so only {3}
    // can come back.
    trailingZeros.channelMapping = std::vector<int32_t>{3, 0, 0};
    EXPECT_EQ(std::vector<int32_t>(throughLegacy(trailingZeros).channelMapping), (std::vector<int32_t>{3}));
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(MicrophoneTest, LegacyRecordComesBackExceptWhatIsNotConverted) {
    // Differs from the fill in typicalRecord(), which tells bytes carried over from the original
    // apart from bytes the target already had.
    constexpr unsigned char kTargetFill = 0x33;
    auto original = typicalRecord();
    MicrophoneInfo microphone;
    ASSERT_EQ(CoreUtils::microphoneInfoFromHal(*original, &microphone), 0);
    auto target = newRecord(kTargetFill);
    ASSERT_EQ(CoreUtils::microphoneInfoToHal(microphone, target.get()), 0);

    // The identifier's leftovers become NUL; id, the address bytes after its NUL (left to the
    // common library) and the rows past the count keep the target's bytes.
    auto expected = typicalRecord();
    // "back_mic" has 8 characters, so the remaining 24 bytes of the field are expected to be NUL.
    const size_t idLength = std::strlen(expected->device_id);
    std::memset(expected->device_id + idLength, 0, AUDIO_MICROPHONE_ID_SIZE - idLength);
    std::memset(&expected->id, kTargetFill, sizeof(expected->id));
    const size_t addressEnd = std::strlen(expected->address) + 1;
    std::memset(expected->address + addressEnd, kTargetFill, AUDIO_DEVICE_ADDRESS_SIZE - addressEnd);
    const uint32_t count = expected->frequency_response_count;
    // Both rows keep the target's fill from column 32 on, which is 224 floats each.
    for (auto& row : expected->frequency_response) {
        std::memset(row + count, kTargetFill, (AUDIO_FREQUENCY_RESPONSE_SIZE - count) * sizeof(float));
    }
    EXPECT_EQ(firstDifference(*target, *expected), -1);
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
