/*
 * Converts audio track metadata, flag masks and microphone descriptions between the legacy C
 * records and the list-and-string types, both ways. Field conversions go to the common library,
 * flag names to the policy enumeration. A failing field does not stop a conversion: the remaining
 * fields and tracks are still converted, and the status of the last failure is returned. The
 * version-7 operations run their base operation first, then add channel mask and tags, matching
 * tracks and records by index. What they take over from the base can be resized through one
 * process-wide setting, which stays in force until it is set again.
 */
#include "Model.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "FlagNames.h"
#include "FloatBits.h"
#include "vesk/audio/VeskUtils.h"
#include "vesk/log.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace coreutils::model {
namespace {

using velmora::audio::policy::configuration::V7_1::AudioChannelMask;
using velmora::audio::policy::configuration::V7_1::AudioInOutFlag;
using velmora::audio::policy::configuration::V7_1::stringToAudioInOutFlag;
using velmora::hardware::audio::V7_0::FrequencyResponsePoint;
using velmora::hardware::audio::V7_0::implementation::PlaybackTrackMetadata;
using velmora::hardware::audio::V7_0::implementation::RecordTrackMetadata;
using Common = velmora::hardware::audio::common::V7_0::implementation::VeskUtils;
using coreutils::testing::copyBits;
using coreutils::testing::copyCoordinate;

// A failing step's status replaces the one before it.
void step(status_t* status, status_t result) {
    // A later success does not clear an earlier failure: results of -EINVAL, 0, -EOVERFLOW leave
    // -EOVERFLOW. Any nonzero result counts as a failure, positive ones too.
    if (result != 0) *status = result;
}

// The attribute lets the compiler check the arguments against the format. It needs a declaration
// of its own, since GCC does not accept it in this place on a function definition.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) {
    char text[VESK_LOG_MAX_MESSAGE];
    va_list arguments;
    va_start(arguments, format);
    // A text longer than the buffer is cut, still with its terminator, so a long name shortens the
    // log line and overruns nothing.
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    // The finished text goes through "%s" because it may hold names taken from the input: a
    // percent sign in one would otherwise be read as a conversion.
    vesk_log_print(VESK_LOG_ERROR, nullptr, "%s", text);
}

// Names the enumerator with value 0, as the library spells it. The base operations give it to each
// track, since they read no channel mask from the records.
std::string defaultChannelMask() {
    return toString(static_cast<AudioChannelMask>(0));
}

// The tags of a legacy record, vendor tags only when asked, into the track's list.
status_t tagsFromHal(const char* halTags, bool vendorTagsOnly, vesk_vec<vesk_string>* tags) {
    // Splitting and filtering report no status here, so the result is that of the last call alone.
    std::vector<std::string> split = Common::splitAudioTags(halTags);
    if (vendorTagsOnly) split = Common::filterOutNonVendorTags(split);
    return Common::audioTagsFromHal(split, tags);
}

// Filters before the tags are joined, so halTags receives vendor tags alone when asked. No length
// goes with halTags; the callers pass the tags array of a record they have just zeroed.
status_t tagsToHal(const vesk_vec<vesk_string>& tags, bool vendorTagsOnly, char* halTags) {
    if (vendorTagsOnly) return Common::audioTagsToHal(Common::filterOutNonVendorTags(tags), halTags);
    return Common::audioTagsToHal(tags, halTags);
}

// Mend: the version-7 operations check that their base operation left one track per
// record (an interposed one need not); the mismatch is logged and gives -EINVAL.
enum class Pass { fromHal, toHal };
// Reports and returns false, but stops nothing: the callers go on with the indices that both lists
// have and turn the false into -EINVAL at their end. Two tracks left for three records log "VESK
// sinkMetadataFromHal left 2 tracks for 3 records".
bool oneTrackPerRecord(Pass pass, const char* baseName, size_t left, size_t expected) {
    if (left == expected) return true;
    logError(pass == Pass::fromHal ? "VESK %s left %zu tracks for %zu records"
                                   : "VESK %s left %zu records for %zu tracks",
             baseName, left, expected);
    return false;
}

// No value means that the output of the base operation is used as it is. This is a plain global
// without a lock, so it must not change while a version-7 operation runs on another thread.
std::optional<size_t> gBaseLeaves;

// What an interposed base operation left in its output, if any.
template <typename List>
void leftByBase(List* records) {
    // A value of 0 empties the list, which differs from having no value. A value above the current
    // size appends default elements.
    if (records != nullptr && gBaseLeaves.has_value()) records->resize(*gBaseLeaves);
}

// Whether `text` points at a byte of `string`, its terminator included.
bool holds(const vesk_string& string, const char* text) {
    // Compares for equality at each position, because ordering pointers into unrelated objects has
    // no specified result. For a string of 3 characters it tries 4 addresses; the last one is that
    // of the empty text at its end.
    for (size_t i = 0; i <= string.size(); ++i) {
        if (string.c_str() + i == text) return true;
    }
    return false;
}

}  // namespace

// Takes effect in the four version-7 metadata operations alone; a base operation called directly
// does not look at it. Pass std::nullopt to end it.
void leaveFromBaseOperations(std::optional<size_t> records) {
    gBaseLeaves = records;
}

status_t deviceAddressToHal(const DeviceAddress& deviceAddress, audio_devices_t* halDeviceType,
                            char* halDeviceAddress) noexcept {
    return Common::deviceAddressToHal(deviceAddress, halDeviceType, halDeviceAddress);
}

status_t deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                              DeviceAddress* deviceAddress) noexcept {
    // Mend: the common library may empty the output before it reads the address text, so a
    // text of the output's own, from its first byte to its terminator, goes as a copy.
    if (halDeviceAddress != nullptr &&
        (holds(deviceAddress->deviceType, halDeviceAddress) || holds(deviceAddress->address.id, halDeviceAddress))) {
        // The copy must live until the library call has returned, so it is a named local. A null
        // address does not come here and is handed on as null below.
        const std::string copy(halDeviceAddress);
        return Common::deviceAddressFromHal(halDeviceType, copy.c_str(), deviceAddress);
    }
    return Common::deviceAddressFromHal(halDeviceType, halDeviceAddress, deviceAddress);
}

// The output must not be null. As the function is noexcept, an allocation that fails in here ends
// the process instead of reaching the caller.
status_t sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks, SinkMetadata* sinkMetadata) noexcept {
    const size_t n = halTracks.size();
    // Resizing comes before the early return so that an empty input also clears the tracks of an
    // earlier call.
    sinkMetadata->tracks.resize(n);
    if (n == 0) return 0;
    status_t status = 0;
    for (size_t i = 0; i < n; ++i) {
        const record_track_metadata& r = halTracks[i];
        // A fresh track in place: a move of a whole track would carry its gain through a
        // float register, which on x87 quiets a signalling NaN.
        RecordTrackMetadata& track = sinkMetadata->tracks[i];
        // resize keeps elements that were already there, so without this reset a reused output
        // would still show an old destination or old tags.
        track = RecordTrackMetadata();
        step(&status, Common::audioSourceFromHal(r.source, &track.source));
        copyBits(&track.gain, r.gain);
        // Device type 0 stands for no device: the destination then keeps its default alternative,
        // and the library is not asked.
        if (r.destination_device != 0) {
            DeviceAddress device;
            const status_t result = Common::deviceAddressFromHal(r.destination_device, r.destination_address, &device);
            if (result == 0) {
                // The destination is set only after success, so whatever a failed call wrote into
                // the local device does not reach the track.
                track.destination.device(std::move(device));
            } else {
                status = result;
            }
        }
        // A placeholder; the version-7 operation hands this same field to the library afterwards
        // with the record's real mask.
        track.channelMask = defaultChannelMask();
    }
    return status;
}

status_t sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                               SinkMetadata* sinkMetadata) noexcept {
    // The base operation takes a vector of base records, so the bases are copied out of the larger
    // version-7 records first, in the same order.
    std::vector<record_track_metadata> bases;
    bases.reserve(halTracks.size());
    for (const record_track_metadata_v7& r : halTracks) bases.push_back(r.base);
    status_t status = sinkMetadataFromHal(bases, sinkMetadata);
    leftByBase(&sinkMetadata->tracks);
    vesk_vec<RecordTrackMetadata>& tracks = sinkMetadata->tracks;
    const bool complete = oneTrackPerRecord(Pass::fromHal, "sinkMetadataFromHal", tracks.size(), halTracks.size());
    // Both bounds are needed, as the base may have left fewer or more tracks than there are
    // records. With 3 records and 2 tracks, indices 0 and 1 are completed; with 5 tracks, the last
    // two stay as the base left them.
    for (size_t i = 0; i < halTracks.size() && i < tracks.size(); ++i) {
        // The true marks an input mask; the source operation below passes false. These steps
        // follow the base conversion, so their failures replace its status.
        step(&status, Common::audioChannelMaskFromHal(halTracks[i].channel_mask, true, &tracks[i].channelMask));
        step(&status, tagsFromHal(halTracks[i].tags, vendorTagsOnly, &tracks[i].tags));
    }
    // A wrong track count outranks the steps: even if the last failure was -EOVERFLOW, the result
    // is -EINVAL.
    return complete ? status : -EINVAL;
}

// Appends to halTracks without clearing it: 3 tracks added to a vector of 2 records give 5. With a
// null halTracks the conversions still run and only their status comes back.
status_t sinkMetadataToHal(const SinkMetadata& sinkMetadata, std::vector<record_track_metadata>* halTracks) noexcept {
    const vesk_vec<RecordTrackMetadata>& tracks = sinkMetadata.tracks;
    if (halTracks != nullptr && halTracks->capacity() < tracks.size()) halTracks->reserve(tracks.size());
    if (tracks.empty()) return 0;
    status_t status = 0;
    for (const RecordTrackMetadata& t : tracks) {
        record_track_metadata record;
        // Zeroes the whole record, padding included, so that fields no step writes have a fixed
        // value, such as the destination of a track without a device.
        std::memset(&record, 0, sizeof(record));
        copyBits(&record.gain, t.gain);
        step(&status, Common::audioSourceToHal(t.source, &record.source));
        // device() is read only when the discriminator is 1. Otherwise the destination device
        // stays 0, which sinkMetadataFromHal reads back as no device.
        if (t.destination.getDiscriminator() == 1) {
            step(&status, Common::deviceAddressToHal(t.destination.device(), &record.destination_device,
                                                     record.destination_address));
        }
        // The record is added even if one of its steps failed. That keeps one record per track, on
        // which sinkMetadataToHalV7 relies when it pairs them by index.
        if (halTracks != nullptr) halTracks->push_back(record);
    }
    return status;
}

status_t sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                             std::vector<record_track_metadata_v7>* halTracks) noexcept {
    // A fresh vector, because the base operation appends: its size can then be compared with the
    // number of tracks, whatever halTracks already holds.
    std::vector<record_track_metadata> bases;
    status_t status = sinkMetadataToHal(sinkMetadata, halTracks != nullptr ? &bases : nullptr);
    leftByBase(halTracks != nullptr ? &bases : nullptr);
    const vesk_vec<RecordTrackMetadata>& tracks = sinkMetadata.tracks;
    // Without an output there are no base records to count, so the check is skipped and the status
    // of the steps stands.
    const bool complete =
            halTracks == nullptr || oneTrackPerRecord(Pass::toHal, "sinkMetadataToHal", bases.size(), tracks.size());
    if (halTracks != nullptr && halTracks->capacity() < tracks.size()) halTracks->reserve(tracks.size());
    // Runs over the tracks, not over the bases, so each track gets a record. With 3 tracks and 2
    // bases, the third record has a zeroed base but its own channel mask and tags, and the result
    // is -EINVAL.
    for (size_t i = 0; i < tracks.size(); ++i) {
        record_track_metadata_v7 record;
        std::memset(&record, 0, sizeof(record));
        // Mend: a base only where the base operation left one.
        if (halTracks != nullptr && i < bases.size()) record.base = bases[i];
        step(&status, Common::audioChannelMaskToHal(tracks[i].channelMask, &record.channel_mask));
        step(&status, tagsToHal(tracks[i].tags, vendorTagsOnly, record.tags));
        if (halTracks != nullptr) halTracks->push_back(record);
    }
    return complete ? status : -EINVAL;
}

// Works as sinkMetadataFromHal does, with usage and content type in place of source and
// destination. The output must not be null.
status_t sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                               SourceMetadata* sourceMetadata) noexcept {
    const size_t n = halTracks.size();
    sourceMetadata->tracks.resize(n);
    if (n == 0) return 0;
    status_t status = 0;
    for (size_t i = 0; i < n; ++i) {
        const playback_track_metadata& r = halTracks[i];
        // A fresh track in place: a move of a whole track would carry its gain through a
        // float register, which on x87 quiets a signalling NaN.
        PlaybackTrackMetadata& track = sourceMetadata->tracks[i];
        track = PlaybackTrackMetadata();
        // Usage and content type are converted independently. If both fail, the status of the
        // content type is the one kept.
        step(&status, Common::audioUsageFromHal(r.usage, &track.usage));
        step(&status, Common::audioContentTypeFromHal(r.content_type, &track.contentType));
        copyBits(&track.gain, r.gain);
        track.channelMask = defaultChannelMask();
    }
    return status;
}

status_t sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                                 SourceMetadata* sourceMetadata) noexcept {
    std::vector<playback_track_metadata> bases;
    bases.reserve(halTracks.size());
    for (const playback_track_metadata_v7& r : halTracks) bases.push_back(r.base);
    status_t status = sourceMetadataFromHal(bases, sourceMetadata);
    leftByBase(&sourceMetadata->tracks);
    vesk_vec<PlaybackTrackMetadata>& tracks = sourceMetadata->tracks;
    const bool complete = oneTrackPerRecord(Pass::fromHal, "sourceMetadataFromHal", tracks.size(), halTracks.size());
    for (size_t i = 0; i < halTracks.size() && i < tracks.size(); ++i) {
        // The false marks an output mask, as these are playback tracks.
        step(&status, Common::audioChannelMaskFromHal(halTracks[i].channel_mask, false, &tracks[i].channelMask));
        step(&status, tagsFromHal(halTracks[i].tags, vendorTagsOnly, &tracks[i].tags));
    }
    return complete ? status : -EINVAL;
}

// Keeps the rules of sinkMetadataToHal: it appends, accepts a null output, and adds a record for a
// track whose steps failed.
status_t sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                             std::vector<playback_track_metadata>* halTracks) noexcept {
    const vesk_vec<PlaybackTrackMetadata>& tracks = sourceMetadata.tracks;
    if (halTracks != nullptr && halTracks->capacity() < tracks.size()) halTracks->reserve(tracks.size());
    if (tracks.empty()) return 0;
    status_t status = 0;
    for (const PlaybackTrackMetadata& t : tracks) {
        playback_track_metadata record;
        std::memset(&record, 0, sizeof(record));
        copyBits(&record.gain, t.gain);
        step(&status, Common::audioUsageToHal(t.usage, &record.usage));
        step(&status, Common::audioContentTypeToHal(t.contentType, &record.content_type));
        if (halTracks != nullptr) halTracks->push_back(record);
    }
    return status;
}

status_t sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                               std::vector<playback_track_metadata_v7>* halTracks) noexcept {
    // Starts empty for the same reason as in sinkMetadataToHalV7: the count check below needs the
    // records of this call alone.
    std::vector<playback_track_metadata> bases;
    status_t status = sourceMetadataToHal(sourceMetadata, halTracks != nullptr ? &bases : nullptr);
    leftByBase(halTracks != nullptr ? &bases : nullptr);
    const vesk_vec<PlaybackTrackMetadata>& tracks = sourceMetadata.tracks;
    const bool complete =
            halTracks == nullptr || oneTrackPerRecord(Pass::toHal, "sourceMetadataToHal", bases.size(), tracks.size());
    if (halTracks != nullptr && halTracks->capacity() < tracks.size()) halTracks->reserve(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        playback_track_metadata_v7 record;
        std::memset(&record, 0, sizeof(record));
        // Mend: a base only where the base operation left one.
        if (halTracks != nullptr && i < bases.size()) record.base = bases[i];
        step(&status, Common::audioChannelMaskToHal(tracks[i].channelMask, &record.channel_mask));
        step(&status, tagsToHal(tracks[i].tags, vendorTagsOnly, record.tags));
        if (halTracks != nullptr) halTracks->push_back(record);
    }
    return complete ? status : -EINVAL;
}

namespace {

// The tables of both directions, one row per bit and the _NONE row last.
struct FlagTable {
    // A reference to an array of fixed length, so a table with another number of rows does not
    // compile. It refers to the names without copying them, so they must outlive the table.
    const char* const (&names)[coreutils::testing::kFlagTableRows];  // null: the bit has no name
    bool isInput;                                                    // chooses the log messages
};

const FlagTable kInputTable{coreutils::testing::kInputFlagNames, true};
const FlagTable kOutputTable{coreutils::testing::kOutputFlagNames, false};

bool enumerationHolds(const std::string& name) {
    return stringToAudioInOutFlag(name) != AudioInOutFlag::UNKNOWN;
}

// Lists the names of the set bits from the lowest up. They are gathered in a local list that
// replaces the output at the end. Mask 0 gives an empty list, not the name of the _NONE row.
status_t flagsFromHal(const FlagTable& table, uint32_t halFlags, vesk_vec<vesk_string>* flags) {
    std::vector<vesk_string> names;
    status_t status = 0;
    if (halFlags == 0) {
        *flags = names;
        return 0;
    }
    uint32_t mask = halFlags;
    for (unsigned n = 0; n < 32; ++n) {
        // With mask 0x5 the values 0x1 and 0x4 match. Each is cleared from the mask once handled,
        // so the loop ends after bit 2 without trying the other 29.
        const uint32_t value = uint32_t{1} << n;
        if ((mask & value) != 0) {
            const std::string name = table.names[n] != nullptr ? table.names[n] : "";
            // A bit without a name in the table fails before the enumeration is asked. A named bit
            // must also be one the enumeration holds.
            if (name.empty() || !enumerationHolds(name)) {
                // Logs the single bit, not the whole mask: an unknown bit 4 appears as 0x10. The
                // bits after it are still converted.
                logError(table.isInput ? "Unknown audio input flag value 0x%X" : "Unknown audio output flag value 0x%X",
                         value);
                status = -EINVAL;
            } else {
                names.emplace_back(name.c_str());
            }
            mask &= ~value;
        }
        if (mask == 0) break;
    }
    *flags = names;
    return status;
}

// The row's value for `name` compared as a C string, _NONE row included; false if none.
bool rowValue(const FlagTable& table, const vesk_string& name, uint32_t* value) {
    // This row is tried first and gives true with value 0, so its name is accepted but adds no
    // bit. Unlike the rows of the bits, it must not be null, as strcmp reads it unchecked.
    if (std::strcmp(table.names[coreutils::testing::kNoFlagRow], name.c_str()) == 0) {
        *value = 0;
        return true;
    }
    for (unsigned n = 0; n < 32; ++n) {
        // The null check must come first, since strcmp must not be given a null pointer.
        if (table.names[n] != nullptr && std::strcmp(table.names[n], name.c_str()) == 0) {
            *value = uint32_t{1} << n;
            return true;
        }
    }
    return false;
}

// Clears the output, then combines the values of the names it accepts. Names for bits 0 and 2 with
// an unknown one between them give 0x5 and -EINVAL. A repeated name changes nothing, since the
// values are combined with OR.
status_t flagsToHal(const FlagTable& table, const vesk_vec<vesk_string>& flags, uint32_t* halFlags) {
    *halFlags = 0;
    status_t status = 0;
    for (const vesk_string& name : flags) {
        uint32_t value = 0;
        // The enumeration is asked first, for each name, and the table only if it holds the name.
        // A name must pass both; the table alone is not enough.
        if (enumerationHolds(std::string(name)) && rowValue(table, name, &value)) {
            *halFlags |= value;
        } else {
            logError(table.isInput ? "Unknown audio input flag \"%s\"" : "Unknown audio output flag \"%s\"",
                     name.c_str());
            status = -EINVAL;
        }
    }
    return status;
}

}  // namespace

status_t audioInputFlagsFromHal(audio_input_flags_t halFlags, vesk_vec<vesk_string>* flags) noexcept {
    return flagsFromHal(kInputTable, halFlags, flags);
}
status_t audioInputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_input_flags_t* halFlags) noexcept {
    return flagsToHal(kInputTable, flags, halFlags);
}
status_t audioOutputFlagsFromHal(audio_output_flags_t halFlags, vesk_vec<vesk_string>* flags) noexcept {
    return flagsFromHal(kOutputTable, halFlags, flags);
}
status_t audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_output_flags_t* halFlags) noexcept {
    return flagsToHal(kOutputTable, flags, halFlags);
}

status_t microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone,
                               MicrophoneInfo* microphone) noexcept {
    // Our choice: a device_id without a NUL gives all of its 32 bytes.
    microphone->deviceId = std::string(halMicrophone.device_id, strnlen(halMicrophone.device_id, 32));
    status_t status =
            Common::deviceAddressFromHal(halMicrophone.device, halMicrophone.address, &microphone->deviceAddress);
    // Drops the zeros at the end of the mapping and keeps those between used entries: 1, 0, 2
    // followed by zeros gives 3 elements. A mapping of zeros alone gives an empty list.
    size_t k = 30;
    while (k > 0 && halMicrophone.channel_mapping[k - 1] == 0) --k;
    microphone->channelMapping.resize(k);
    for (size_t i = 0; i < k; ++i) microphone->channelMapping[i] = halMicrophone.channel_mapping[i];
    microphone->location = halMicrophone.location;
    microphone->group = halMicrophone.group;
    microphone->indexInGroup = halMicrophone.index_in_group;
    copyBits(&microphone->sensitivity, halMicrophone.sensitivity);
    copyBits(&microphone->maxSoundPressure, halMicrophone.max_sound_pressure);
    copyBits(&microphone->minSoundPressure, halMicrophone.min_sound_pressure);
    microphone->directionality = halMicrophone.directionality;
    // The capped copy, not the count in the record, bounds the loop below, which would otherwise
    // read past the 256 columns.
    uint32_t c = halMicrophone.frequency_response_count;
    if (c > 256) {
        // Mend: a count above the rows' capacity converts 256 points and is reported.
        logError(
                "VESK audio_microphone_characteristic_t frequency_response_count %u is above 256; "
                "converting the first 256 points",
                c);
        // Replaces a failure of the device address, as this check comes later.
        status = -EINVAL;
        c = 256;
    }
    microphone->frequencyResponses.resize(c);
    for (size_t i = 0; i < c; ++i) {
        FrequencyResponsePoint& point = microphone->frequencyResponses[i];
        // Row 0 holds the frequencies and row 1 the levels; a column is one point.
        copyBits(&point.frequency, halMicrophone.frequency_response[0][i]);
        copyBits(&point.level, halMicrophone.frequency_response[1][i]);
    }
    copyCoordinate(&microphone->position, halMicrophone.position);
    copyCoordinate(&microphone->orientation, halMicrophone.orientation);
    return status;
}

status_t microphoneInfoToHal(const MicrophoneInfo& microphone,
                             audio_microphone_characteristic_t* halMicrophone) noexcept {
    status_t status = 0;
    // strncpy fills the rest of the field with zeros for a short identifier, but writes no
    // terminator for one of 32 bytes or more. The next line therefore sets the last byte itself.
    std::strncpy(halMicrophone->device_id, microphone.deviceId.c_str(), 32);
    halMicrophone->device_id[31] = '\0';
    // An identifier of 31 bytes just fits. One of 32 is cut to its first 31 bytes and reported,
    // and the conversion goes on.
    if (microphone.deviceId.size() >= 32) {
        logError("VESK MicrophoneInfo device ID is too long: %zu", microphone.deviceId.size());
        status = -EINVAL;
    } else if (std::strlen(microphone.deviceId.c_str()) != microphone.deviceId.size()) {
        // Mend: the field cannot carry what follows a NUL, so such an identifier is rejected.
        logError("VESK MicrophoneInfo device ID holds a NUL at %zu of %zu", std::strlen(microphone.deviceId.c_str()),
                 microphone.deviceId.size());
        status = -EINVAL;
    }
    // Comes after the identifier checks, so a failing address replaces their -EINVAL, while the
    // size checks further down replace its status in turn.
    step(&status, Common::deviceAddressToHal(microphone.deviceAddress, &halMicrophone->device, halMicrophone->address));
    const size_t n = microphone.channelMapping.size();
    if (n > 30) {
        logError("VESK MicrophoneInfo has too many channelMapping elements: %zu", n);
        status = -EINVAL;
    }
    // Writes all 30 entries: a longer mapping is cut, and a shorter one is filled up with zeros,
    // which microphoneInfoFromHal drops again.
    for (size_t i = 0; i < 30; ++i) halMicrophone->channel_mapping[i] = i < n ? microphone.channelMapping[i] : 0;
    halMicrophone->location = microphone.location;
    halMicrophone->group = microphone.group;
    halMicrophone->index_in_group = microphone.indexInGroup;
    copyBits(&halMicrophone->sensitivity, microphone.sensitivity);
    copyBits(&halMicrophone->max_sound_pressure, microphone.maxSoundPressure);
    copyBits(&halMicrophone->min_sound_pressure, microphone.minSoundPressure);
    halMicrophone->directionality = microphone.directionality;
    const size_t m = microphone.frequencyResponses.size();
    size_t c = m;
    if (m > 256) {
        logError("VESK MicrophoneInfo has too many frequency responses: %u", static_cast<unsigned>(m));
        status = -EINVAL;
        c = 256;
    }
    // The count written is the capped one, so it matches the columns filled below. With 300
    // responses it is 256; with 10, the columns from the 11th on keep what the caller's record
    // held.
    halMicrophone->frequency_response_count = static_cast<uint32_t>(c);
    for (size_t i = 0; i < c; ++i) {
        copyBits(&halMicrophone->frequency_response[0][i], microphone.frequencyResponses[i].frequency);
        copyBits(&halMicrophone->frequency_response[1][i], microphone.frequencyResponses[i].level);
    }
    copyCoordinate(&halMicrophone->position, microphone.position);
    copyCoordinate(&halMicrophone->orientation, microphone.orientation);
    return status;
}

}  // namespace coreutils::model
