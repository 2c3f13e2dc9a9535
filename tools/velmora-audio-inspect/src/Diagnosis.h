// Where a conversion failed: each failing field with its path, its value and its status,
// as the library's FailingFields names them, in the tool's wording. The lines come in the
// order of the conversion's steps, so the last one names the status that the conversion
// returned.
#ifndef VELMORA_AUDIO_INSPECT_DIAGNOSIS_H
#define VELMORA_AUDIO_INSPECT_DIAGNOSIS_H

#include <string>
#include <vector>

#include "Forms.h"

namespace inspect {

// One line per failing field: "PATH: STATUS: what the value is".
using Faults = std::vector<std::string>;

// A status by its error name ("EINVAL"), or as "status N" when it has none.
std::string statusName(status_t status);

// The bits of `mask` that fail, for the direction whose operation `fromHal` is.
Faults flagsFromHalFaults(uint32_t mask, const char* direction, status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*));
// The names among `names` that fail, for the direction whose operation `toHal` is.
Faults flagsToHalFaults(const vesk_vec<vesk_string>& names, const char* direction,
                        status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*));

// A legacy device pair, its type and address text at the paths given.
Faults deviceFromHalFaults(audio_devices_t type, const char* address, const std::string& typePath,
                           const std::string& addressPath);
// A DeviceAddress at `path` ("" for the whole input).
Faults deviceToHalFaults(const DeviceAddress& device, const std::string& path);

Faults sinkFromHalFaults(const std::vector<record_track_metadata>& records);
Faults sinkFromHalFaults(const std::vector<record_track_metadata_v7>& records, bool vendorTagsOnly);
Faults sinkToHalFaults(const SinkMetadata& metadata);
Faults sinkToHalV7Faults(const SinkMetadata& metadata, bool vendorTagsOnly);
Faults sourceFromHalFaults(const std::vector<playback_track_metadata>& records);
Faults sourceFromHalFaults(const std::vector<playback_track_metadata_v7>& records, bool vendorTagsOnly);
Faults sourceToHalFaults(const SourceMetadata& metadata);
Faults sourceToHalV7Faults(const SourceMetadata& metadata, bool vendorTagsOnly);

Faults microphoneFromHalFaults(const audio_microphone_characteristic_t& record);
Faults microphoneToHalFaults(const MicrophoneInfo& microphone);

// A text for a message: quoted, bytes that are not UTF-8 or not printable as \xHH, cut
// after a few dozen bytes.
std::string shown(const std::string& text);

}  // namespace inspect

#endif  // VELMORA_AUDIO_INSPECT_DIAGNOSIS_H
