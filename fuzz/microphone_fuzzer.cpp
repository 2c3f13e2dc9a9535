// Microphone characteristics, both ways: a legacy record of any bytes (identifier without
// a NUL, any counts) to a MicrophoneInfo and back, and a MicrophoneInfo with texts and
// lists at, under and past the legacy capacities to a legacy record and back.
#include <algorithm>

#include "CoreUtils.h"
#include "FloatBits.h"
#include "FuzzSupport.h"
#include "ModelCheck.h"

namespace {

using namespace coreutils::fuzz;
using velmora::hardware::audio::V7_0::FrequencyResponsePoint;
using velmora::hardware::audio::V7_0::MicrophoneInfo;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;
using Record = audio_microphone_characteristic_t;

constexpr size_t kPoints = AUDIO_FREQUENCY_RESPONSE_SIZE;
constexpr size_t kChannels = AUDIO_CHANNEL_MAPPING_SIZE;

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

void legacyFirst(Input& in) {
    const Record bytes = legacyRecord(in);
    Exact<Record> record(bytes);
    MicrophoneInfo info = staleInfo();
    const LentLists lent(in, &info);
    const status_t status = CoreUtils::microphoneInfoFromHal(record.get(), &info);
    FUZZ_CHECK(sameBytes(record.buffer.get(), &bytes, sizeof(bytes)));
    FUZZ_CHECK(lent.unchanged());
    FUZZ_CHECK(isCommonStatus(status));
    // The identifier stops within its 32 bytes, at the first NUL if there is one.
    FUZZ_CHECK(info.deviceId.size() <= strnlen(bytes.device_id, AUDIO_MICROPHONE_ID_SIZE));
    FUZZ_CHECK(sameBytes(info.deviceId.c_str(), bytes.device_id, info.deviceId.size()));
    FUZZ_CHECK(info.frequencyResponses.size() <= kPoints);
    if (status != 0) return;

    // Back into a record, and from there the same MicrophoneInfo.
    Record target;
    std::memset(&target, 0xA5, sizeof(target));
    Exact<Record> back(target);
    if (CoreUtils::microphoneInfoToHal(info, &back.get()) != 0) return;
    MicrophoneInfo again = staleInfo();
    FUZZ_CHECK(CoreUtils::microphoneInfoFromHal(back.get(), &again) == 0);
    FUZZ_CHECK(sameFields(again, info));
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

void interfaceFirst(Input& in) {
    MicrophoneInfo info = interfaceRecord(in);
    const LentLists lent(in, &info);
    Record target;
    std::memset(&target, in.u8(), sizeof(target));
    in.bytes(target.frequency_response, sizeof(target.frequency_response));

    Exact<Record> record(target);
    const status_t status = CoreUtils::microphoneInfoToHal(info, &record.get());
    FUZZ_CHECK(lent.unchanged());
    FUZZ_CHECK(isCommonStatus(status));
    FUZZ_CHECK(terminatedWithin(record.get().device_id, AUDIO_MICROPHONE_ID_SIZE));
    FUZZ_CHECK(terminatedWithin(record.get().address, AUDIO_DEVICE_ADDRESS_SIZE));
    FUZZ_CHECK(record.get().frequency_response_count <= kPoints);
    if (status != 0) return;

    // Once in legacy form, stable: back and again into the same target, byte for byte but for
    // the address's spelling.
    MicrophoneInfo back = staleInfo();
    if (CoreUtils::microphoneInfoFromHal(record.get(), &back) != 0) return;
    Exact<Record> again(target);
    FUZZ_CHECK(CoreUtils::microphoneInfoToHal(back, &again.get()) == 0);
    FUZZ_CHECK(sameButRespelled(again.get(), record.get(), &Record::address));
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

constexpr Way kWays[] = {{&toHalAgainstModel, &interfaceFirst}, {&fromHalAgainstModel, &legacyFirst}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runWay(kWays, data, size);
}
