// Microphone characteristics, both ways: a legacy record of any bytes (identifier without
// a NUL, any counts) to a MicrophoneInfo and back, and a MicrophoneInfo with texts and
// lists at, under and past the legacy capacities to a legacy record and back.
#include <algorithm>

#include "CoreUtils.h"
#include "FuzzSupport.h"
#include "ModelCheck.h"
#include "vesk/audio/VeskUtils.h"

namespace {

using namespace coreutils::fuzz;
using velmora::hardware::audio::V7_0::FrequencyResponsePoint;
using velmora::hardware::audio::V7_0::MicrophoneInfo;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;
using Common = velmora::hardware::audio::common::V7_0::implementation::VeskUtils;
using Record = audio_microphone_characteristic_t;

constexpr size_t kPoints = AUDIO_FREQUENCY_RESPONSE_SIZE;
constexpr size_t kChannels = AUDIO_CHANNEL_MAPPING_SIZE;

// The id and the mac are compared whatever the kind, so a leftover in the member that is not in
// use also counts as a difference.
bool sameAddress(const DeviceAddress& lhs, const DeviceAddress& rhs) {
    return sameText(lhs.deviceType, rhs.deviceType) && lhs.address.kind == rhs.address.kind &&
           sameText(lhs.address.id, rhs.address.id) && lhs.address.mac == rhs.address.mac;
}

// Each point is taken as two 4-byte floats and compared as bytes: a NaN then equals itself, and
// 0.0 differs from -0.0. Empty lists are equal without a look at their data pointers.
bool samePoints(const vesk_vec<FrequencyResponsePoint>& lhs, const vesk_vec<FrequencyResponsePoint>& rhs) {
    return lhs.size() == rhs.size() && (lhs.empty() || sameBytes(lhs.data(), rhs.data(), lhs.size() * 8));
}

// Integers compare by value, floats by their bits, since a NaN that came through intact would fail
// an == test.
bool sameScalars(const MicrophoneInfo& info, const Record& record) {
    return info.location == record.location && info.group == record.group &&
           info.indexInGroup == record.index_in_group && sameBits(info.sensitivity, record.sensitivity) &&
           sameBits(info.maxSoundPressure, record.max_sound_pressure) &&
           sameBits(info.minSoundPressure, record.min_sound_pressure) && info.directionality == record.directionality &&
           sameBits(info.position.x, record.position.x) && sameBits(info.position.y, record.position.y) &&
           sameBits(info.position.z, record.position.z) && sameBits(info.orientation.x, record.orientation.x) &&
           sameBits(info.orientation.y, record.orientation.y) && sameBits(info.orientation.z, record.orientation.z);
}

// The entries are non-zero, so leftovers of this list cannot pass for the trailing zeros that a
// conversion drops.
const std::vector<int32_t> kStaleMapping(40, 7);
const std::vector<FrequencyResponsePoint> kStalePoints(300, FrequencyResponsePoint{1.0f, 2.0f});

// An output that already holds a text and two filled lists: a conversion that appends, or leaves a
// member alone, gives a result that differs from the expected one. The device address keeps its
// default.
MicrophoneInfo staleInfo() {
    MicrophoneInfo info;
    info.deviceId = "stale microphone";
    info.channelMapping = kStaleMapping;
    info.frequencyResponses = kStalePoints;
    return info;
}

bool sameEntry(int32_t lhs, int32_t rhs) {
    return lhs == rhs;
}

// The two lists of `info` viewing arrays that the fuzzer owns, now and then.
struct LentLists {
    // Both members copy the lists before lendTo points the lists of `info` at those copies. From
    // then on `info` must not be read once this object is gone. The flag is read in either case,
    // so the input advances alike.
    LentLists(Input& in, MicrophoneInfo* info)
        : mapping(std::vector<int32_t>(info->channelMapping)),
          points(std::vector<FrequencyResponsePoint>(info->frequencyResponses)) {
        if (!in.flag()) return;
        mapping.lendTo(&info->channelMapping);
        points.lendTo(&info->frequencyResponses);
    }
    // The points are compared by bits because the fuzzer's floats may be NaNs.
    bool unchanged() const {
        return mapping.unchanged(sameEntry) && points.unchanged(sameBits<FrequencyResponsePoint>);
    }

    Lent<int32_t> mapping;
    Lent<FrequencyResponsePoint> points;
};

// A legacy record of any bytes, mostly with a count that fits.
Record legacyRecord(Input& in) {
    Record bytes;
    in.bytes(&bytes, sizeof(bytes));
    // The remainder runs from 0 to kPoints + 1, so a count one past the capacity still turns up
    // here; without the flag the count stays any 32-bit value.
    if (in.flag()) bytes.frequency_response_count %= kPoints + 2;
    return bytes;
}

// Converts a raw record, checks each member of the result against the record's own bytes, and then
// converts the result back. The address is the exception: its expected value comes from the common
// library.
void legacyFirst(Input& in) {
    const Record bytes = legacyRecord(in);
    // The converter gets a copy in a buffer of its own, while `bytes` stays as the reference that
    // shows below whether the input was written to.
    Exact<Record> exact(bytes);
    const Record& record = exact.get();

    MicrophoneInfo info = staleInfo();
    const LentLists lent(in, &info);
    // Starts from the same address as `info`, so the two can be compared even when the conversion
    // fails and leaves the output partly or wholly as it was.
    DeviceAddress expectedAddress = info.deviceAddress;
    const status_t expectedStatus = Common::deviceAddressFromHal(record.device, record.address, &expectedAddress);
    Log::clear();
    const status_t status = CoreUtils::microphoneInfoFromHal(record, &info);
    FUZZ_CHECK(sameBytes(exact.buffer.get(), &bytes, sizeof(bytes)));
    FUZZ_CHECK(lent.unchanged());

    // A count within the capacity adds no error of its own, so the status must be exactly the
    // address conversion's. Past the capacity only the kind of status is checked, and further down
    // the list size is left open.
    const uint32_t count = record.frequency_response_count;
    if (count <= kPoints) {
        FUZZ_CHECK(status == expectedStatus);
        FUZZ_CHECK(Log::lines().empty());
    } else {
        FUZZ_CHECK(isCommonStatus(status));
    }
    FUZZ_CHECK(sameAddress(info.deviceAddress, expectedAddress));

    // The identifier stops within its 32 bytes, at the first NUL if there is one.
    const size_t idLength = strnlen(record.device_id, AUDIO_MICROPHONE_ID_SIZE);
    const bool idTerminated = idLength < AUDIO_MICROPHONE_ID_SIZE;
    // Without a NUL the exact length is left open: the text must be a prefix of the field and no
    // longer than it. With a NUL the length is exact.
    FUZZ_CHECK(info.deviceId.size() <= AUDIO_MICROPHONE_ID_SIZE);
    FUZZ_CHECK(sameBytes(info.deviceId.c_str(), record.device_id, info.deviceId.size()));
    if (idTerminated) FUZZ_CHECK(info.deviceId.size() == idLength);

    // Only zeros at the end are dropped. A mapping of 3, 0, 5 followed by zeros gives channels =
    // 3, and the zero in the middle stays.
    size_t channels = kChannels;
    while (channels > 0 && record.channel_mapping[channels - 1] == 0) --channels;
    FUZZ_CHECK(info.channelMapping.size() == channels);
    FUZZ_CHECK(channels == 0 || sameBytes(info.channelMapping.data(), record.channel_mapping, channels * 4));
    FUZZ_CHECK(sameScalars(info, record));

    if (count <= kPoints) FUZZ_CHECK(info.frequencyResponses.size() == count);
    // The bound on kPoints keeps the reads inside the record's rows if the list is longer. Row 0
    // holds the frequencies and row 1 the levels, so point i is column i.
    for (size_t i = 0; i < std::min<size_t>(info.frequencyResponses.size(), kPoints); ++i) {
        FUZZ_CHECK(sameBits(info.frequencyResponses[i].frequency, record.frequency_response[0][i]));
        FUZZ_CHECK(sameBits(info.frequencyResponses[i].level, record.frequency_response[1][i]));
    }

    // Back into another record: the converted fields return, the identifier NUL-padded.
    if (count > kPoints || !idTerminated || status != 0) return;
    // Both records start with the same 0xA5 fill. Bytes that the conversion has no business
    // writing, such as response columns past the count, must still hold it in the final
    // comparison.
    Record target;
    std::memset(&target, 0xA5, sizeof(target));
    Record expected = target;
    // An address that the common library cannot convert back ends the check here; otherwise this
    // call has already put the expected device and address in place.
    if (Common::deviceAddressToHal(info.deviceAddress, &expected.device, expected.address) != 0) return;
    std::memset(expected.device_id, 0, sizeof(expected.device_id));
    std::memcpy(expected.device_id, record.device_id, idLength);
    // The whole array can be copied although the list was trimmed, because the dropped entries
    // were zeros and must return as zeros.
    std::memcpy(expected.channel_mapping, record.channel_mapping, sizeof(record.channel_mapping));
    // One copy covers all that lies from location up to frequency_response, so it depends on the
    // field order of Record. Nothing else here sets the scalars or the response count: a field
    // moved out of that span would keep its 0xA5 fill and fail the comparison.
    std::memcpy(&expected.location, &record.location,
                offsetof(Record, frequency_response) - offsetof(Record, location));
    for (size_t i = 0; i < count; ++i) {
        copyBits(&expected.frequency_response[0][i], record.frequency_response[0][i]);
        copyBits(&expected.frequency_response[1][i], record.frequency_response[1][i]);
    }
    copyCoordinate(&expected.position, record.position);
    copyCoordinate(&expected.orientation, record.orientation);

    Exact<Record> back(target);
    Log::clear();
    FUZZ_CHECK(CoreUtils::microphoneInfoToHal(info, &back.get()) == 0);
    FUZZ_CHECK(Log::lines().empty());
    FUZZ_CHECK(sameBytes(back.buffer.get(), &expected, sizeof(expected)));
}

// Builds a MicrophoneInfo whose text and list lengths cluster around the legacy capacities. The
// last three identifiers have 31, 32 and 33 characters: the first still leaves room for the NUL in
// a 32-byte field, the others do not.
MicrophoneInfo interfaceRecord(Input& in) {
    static const char* const kIds[] = {
            "",
            "builtin_mic_bottom",
            "0123456789012345678901234567890",
            "01234567890123456789012345678901",
            "012345678901234567890123456789012",
    };
    MicrophoneInfo info;
    info.deviceId = in.name(kIds);
    info.deviceAddress = deviceAddress<DeviceAddress>(in);
    // About one list in 64 may have up to 4095 entries; the others have 0 to kChannels + 2.
    std::vector<int32_t> channels(in.u8() % 64 == 63 ? in.u16() % 4096 : in.u8() % (kChannels + 3));
    // A quarter of the entries are forced to zero, so that zeros in the middle and at the end of a
    // mapping are common.
    for (auto& channel : channels) channel = in.u8() % 4 == 0 ? 0 : in.i32();
    info.channelMapping = channels;
    info.location = in.i32();
    info.group = in.i32();
    info.indexInGroup = in.i32();
    info.sensitivity = in.f32();
    info.maxSoundPressure = in.f32();
    info.minSoundPressure = in.f32();
    info.directionality = in.i32();
    const uint8_t length = in.u8();
    // Below 200 the byte is the length itself. From 200 on the length lies between kPoints - 2 and
    // kPoints + 3: 204 gives kPoints - 2, and 200 gives kPoints. The value 255 then takes any
    // 16-bit length instead.
    std::vector<FrequencyResponsePoint> points(length < 200 ? length : kPoints - 2 + length % 6);
    if (length == 255) points.resize(in.u16());
    // A braced list evaluates its elements from left to right, so the frequency is read before the
    // level with any compiler, and a saved input keeps its meaning.
    for (auto& point : points) point = FrequencyResponsePoint{in.f32(), in.f32()};
    info.frequencyResponses = points;
    info.position = {in.f32(), in.f32(), in.f32()};
    info.orientation = {in.f32(), in.f32(), in.f32()};
    return info;
}

// Works out the complete expected record, status and log lines first, then converts and compares.
// Errors do not stop the conversion: the remaining fields are still expected to be filled in.
void interfaceFirst(Input& in) {
    MicrophoneInfo info = interfaceRecord(in);
    const LentLists lent(in, &info);
    Record target;
    // The earlier contents come from the input, so response columns past the converted count are
    // seen to keep what they held.
    std::memset(&target, in.u8(), sizeof(target));
    in.bytes(target.frequency_response, sizeof(target.frequency_response));

    // What the record must hold afterwards, byte for byte, and the status and log lines.
    Record expected = target;
    // Each later failure overwrites the status of an earlier one. An identifier that is too long
    // followed by a failing address gives the address's status, and too many channels after that
    // give -EINVAL again.
    status_t expectedStatus = 0;
    std::vector<std::string> expectedLines;
    // strncpy stops at the first NUL and pads the rest with zeros. The last byte is then forced to
    // NUL, so an identifier of 33 characters keeps its first 31.
    std::strncpy(expected.device_id, info.deviceId.c_str(), AUDIO_MICROPHONE_ID_SIZE);
    expected.device_id[AUDIO_MICROPHONE_ID_SIZE - 1] = '\0';
    const size_t idText = std::strlen(info.deviceId.c_str());
    // One line at most is logged for the identifier, and the length goes first. A 5-byte text with
    // a NUL at index 3 is reported as "at 3 of 5", while one that is also too long gets only the
    // length line.
    if (info.deviceId.size() >= AUDIO_MICROPHONE_ID_SIZE) {
        expectedLines.push_back(format("VESK MicrophoneInfo device ID is too long: %zu", info.deviceId.size()));
        expectedStatus = -EINVAL;
    } else if (idText != info.deviceId.size()) {
        expectedLines.push_back(
                format("VESK MicrophoneInfo device ID holds a NUL at %zu of %zu", idText, info.deviceId.size()));
        expectedStatus = -EINVAL;
    }
    // A failure here changes the status but adds no expected log line. Whatever the common library
    // leaves in the two fields is what the record must hold.
    if (const status_t device = Common::deviceAddressToHal(info.deviceAddress, &expected.device, expected.address);
        device != 0) {
        expectedStatus = device;
    }
    const size_t channels = info.channelMapping.size();
    if (channels > kChannels) {
        expectedLines.push_back(format("VESK MicrophoneInfo has too many channelMapping elements: %zu", channels));
        expectedStatus = -EINVAL;
    }
    // Entries past the end of the list become zero, and those past the capacity are dropped.
    for (size_t i = 0; i < kChannels; ++i) expected.channel_mapping[i] = i < channels ? info.channelMapping[i] : 0;
    expected.location = info.location;
    expected.group = info.group;
    expected.index_in_group = info.indexInGroup;
    copyBits(&expected.sensitivity, info.sensitivity);
    copyBits(&expected.max_sound_pressure, info.maxSoundPressure);
    copyBits(&expected.min_sound_pressure, info.minSoundPressure);
    expected.directionality = info.directionality;
    const size_t points = info.frequencyResponses.size();
    if (points > kPoints) {
        expectedLines.push_back(
                format("VESK MicrophoneInfo has too many frequency responses: %u", static_cast<unsigned>(points)));
        expectedStatus = -EINVAL;
    }
    // A list that is too long is cut, not refused: with kPoints + 3 points the first kPoints are
    // stored and the count says kPoints, along with the -EINVAL above.
    expected.frequency_response_count = static_cast<uint32_t>(std::min(points, kPoints));
    for (size_t i = 0; i < expected.frequency_response_count; ++i) {
        copyBits(&expected.frequency_response[0][i], info.frequencyResponses[i].frequency);
        copyBits(&expected.frequency_response[1][i], info.frequencyResponses[i].level);
    }
    copyCoordinate(&expected.position, info.position);
    copyCoordinate(&expected.orientation, info.orientation);

    Exact<Record> record(target);
    // Working out the expectation has called the common library too, so the log is emptied to hold
    // only what this conversion writes.
    Log::clear();
    const status_t status = CoreUtils::microphoneInfoToHal(info, &record.get());
    FUZZ_CHECK(lent.unchanged());
    FUZZ_CHECK(status == expectedStatus);
    FUZZ_CHECK(Log::holdsErrors(expectedLines));
    FUZZ_CHECK(sameBytes(record.buffer.get(), &expected, sizeof(expected)));

    // Back: the same MicrophoneInfo, when everything fitted and the device converts both ways.
    const bool idFits = info.deviceId.size() < AUDIO_MICROPHONE_ID_SIZE &&
                        std::strlen(info.deviceId.c_str()) == info.deviceId.size();
    // A mapping that ends in zero cannot come back as it was: 5, 0 returns as 5 alone.
    const bool channelsFit = channels <= kChannels && (channels == 0 || info.channelMapping[channels - 1] != 0);
    if (!idFits || !channelsFit || points > kPoints || status != 0) return;
    // The address to compare with is read from the record, not taken from `info`, because a
    // conversion to the legacy form and back may change its spelling.
    DeviceAddress expectedAddress;
    if (Common::deviceAddressFromHal(expected.device, expected.address, &expectedAddress) != 0) return;

    MicrophoneInfo back = staleInfo();
    Log::clear();
    FUZZ_CHECK(CoreUtils::microphoneInfoFromHal(record.get(), &back) == 0);
    FUZZ_CHECK(Log::lines().empty());
    FUZZ_CHECK(sameText(back.deviceId, info.deviceId));
    FUZZ_CHECK(sameAddress(back.deviceAddress, expectedAddress));
    FUZZ_CHECK(back.channelMapping == info.channelMapping);
    FUZZ_CHECK(sameScalars(back, expected));
    FUZZ_CHECK(samePoints(back.frequencyResponses, info.frequencyResponses));
}

// Signalling NaNs (quiet bit clear), each with a payload of its own, for every float of a
// record or a MicrophoneInfo, now and then: an assignment through an x87 register (i686)
// would quiet them, where random bits seldom make one.
class SignallingNaNs {
  public:
    static bool wanted(Input& in) { return in.u8() % 4 == 3; }

    // The mask keeps the counter out of the quiet bit. Payloads repeat only after 4194304 values,
    // far more than the 131079 floats of a MicrophoneInfo with 65535 points, so two swapped fields
    // show up as a difference.
    void set(float* value) { coreutils::testing::setBits(value, kSignallingNaN | (payload_++ & kPayload)); }
    // A float pointer picks the plain overload above, which wins over a template on an equal
    // match, so the three calls do not come back here.
    template <typename Coordinate>
    void set(Coordinate* c) {
        set(&c->x);
        set(&c->y);
        set(&c->z);
    }
    void setAll(Record* record) {
        set(&record->sensitivity);
        set(&record->max_sound_pressure);
        set(&record->min_sound_pressure);
        // Fills every column whatever the count says, and leaves the count itself alone.
        for (auto& row : record->frequency_response) {
            for (float& value : row) set(&value);
        }
        set(&record->position);
        set(&record->orientation);
    }
    void setAll(MicrophoneInfo* info) {
        set(&info->sensitivity);
        set(&info->maxSoundPressure);
        set(&info->minSoundPressure);
        for (FrequencyResponsePoint& point : info->frequencyResponses) {
            set(&point.frequency);
            set(&point.level);
        }
        set(&info->position);
        set(&info->orientation);
    }

  private:
    static constexpr uint32_t kSignallingNaN = coreutils::testing::kSignallingNaN;
    static constexpr uint32_t kPayload = 0x3FFFFF;  // below the quiet bit
    uint32_t payload_ = 0;
};

void fromHalAgainstModel(Input& in, Script script) {
    Record bytes = legacyRecord(in);
    // The start runs from 0, which clears the whole mapping, to kChannels, which clears nothing.
    if (in.flag()) {
        // A mapping that ends in zeros, as most do.
        std::fill(std::begin(bytes.channel_mapping) + in.u8() % (kChannels + 1), std::end(bytes.channel_mapping), 0);
    }
    if (SignallingNaNs::wanted(in)) SignallingNaNs().setAll(&bytes);
    Exact<Record> record(bytes);
    compareWithModel("microphoneInfoFromHal", script, &CoreUtils::microphoneInfoFromHal,
                     &coreutils::model::microphoneInfoFromHal, [&](auto operation, Fields* fields) {
                         // Built anew in each call, so that both operations start from the same
                         // stale output and neither sees the other's result.
                         MicrophoneInfo info = staleInfo();
                         const status_t status = operation(record.get(), &info);
                         describe(fields, "microphone", info);
                         return status;
                     });
}

void toHalAgainstModel(Input& in, Script script) {
    MicrophoneInfo info = interfaceRecord(in);
    Record earlier;
    std::memset(&earlier, in.u8(), sizeof(earlier));
    in.bytes(earlier.frequency_response, sizeof(earlier.frequency_response));
    if (SignallingNaNs::wanted(in)) SignallingNaNs().setAll(&info);
    compareWithModel("microphoneInfoToHal", script, &CoreUtils::microphoneInfoToHal,
                     &coreutils::model::microphoneInfoToHal, [&](auto operation, Fields* fields) {
                         // Each operation writes to a fresh copy of the earlier record, so bytes
                         // that it leaves untouched compare equal as well.
                         Exact<Record> record(earlier);
                         const status_t status = operation(info, &record.get());
                         describe(fields, "halMicrophone", record.get());
                         return status;
                     });
}

}  // namespace

// The mode byte picks the direction: against the model under the scriptable platform, then
// against the common library, each reading the arguments that follow the script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Log log;
    const Front front = frontOf(in);
    const bool legacy = (front.mode & 1) != 0;
    // Copied once the front has been read and before any argument is: the model pass advances only
    // the copy, and the second pass decodes the same bytes from the start.
    Input scripted = in;
    if (legacy) {
        fromHalAgainstModel(scripted, front.script);
    } else {
        toHalAgainstModel(scripted, front.script);
    }

    // Has to come before the second pass, whose expected addresses and statuses are taken from the
    // common library and must not follow the script.
    coreutils::fakes::ScriptedPlatform::passThrough();
    if (legacy) {
        legacyFirst(in);
    } else {
        interfaceFirst(in);
    }
    return 0;
}
