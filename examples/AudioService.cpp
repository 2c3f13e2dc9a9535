// The audio service's side of the pipeline: it reads the raw records that a hardware module
// wrote (HalModule.c, coreutils_hal_module DIRECTORY), converts them to the interface form
// with CoreUtils, and back, and checks that the legacy bytes come back as the module wrote
// them. On a failing status it names the failing fields (RejectedFields.cpp).
//   coreutils_service DIRECTORY
// Exits with 1 when a file cannot be read or a conversion does not come out so.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Examples.h"

namespace {

using examples::describeStatus;
using examples::expect;
using velmora::hardware::audio::common::V7_0::RecordTrackMetadata;
using velmora::hardware::audio::common::V7_0::SinkMetadata;
using velmora::hardware::audio::V7_0::MicrophoneInfo;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

// Reads the whole file as records laid end to end; fails on a file that does not hold a
// whole number of them.
template <typename Record>
bool readRecords(const std::string& path, std::vector<Record>* records) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    Record record;
    size_t read;
    while ((read = std::fread(&record, 1, sizeof(record), file)) == sizeof(record)) records->push_back(record);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::perror(path.c_str());
        return false;
    }
    if (read != 0) {
        std::fprintf(stderr, "%s: %zu bytes past the last whole record of %zu bytes\n", path.c_str(), read,
                     sizeof(record));
        return false;
    }
    return true;
}

template <typename Record>
bool sameBytes(const std::vector<Record>& lhs, const std::vector<Record>& rhs) {
    return lhs.size() == rhs.size() && std::memcmp(lhs.data(), rhs.data(), lhs.size() * sizeof(Record)) == 0;
}

bool recordTracks(const std::string& directory) {
    const std::string path = directory + "/record_tracks_v7.bin";
    std::vector<record_track_metadata_v7> records;
    if (!readRecords(path, &records)) return false;
    std::printf("read %s: %zu record tracks\n", path.c_str(), records.size());

    SinkMetadata sink;
    const status_t status = CoreUtils::sinkMetadataFromHalV7(records, /*vendorTagsOnly=*/false, &sink);
    std::printf("  to the interface form, status %s\n", describeStatus(status).c_str());
    if (status != 0) examples::reportRejectedFields(records, /*vendorTagsOnly=*/false);
    for (const RecordTrackMetadata& track : sink.tracks) {
        std::printf("    %s, %s, %u tags\n", track.source.c_str(), track.channelMask.c_str(),
                    static_cast<unsigned>(track.tags.size()));
    }

    std::vector<record_track_metadata_v7> back;
    const status_t backStatus = CoreUtils::sinkMetadataToHalV7(sink, /*vendorTagsOnly=*/false, &back);
    std::printf("  back to the legacy form, status %s, %s\n", describeStatus(backStatus).c_str(),
                sameBytes(back, records) ? "the bytes the module wrote" : "other bytes");
    return expect(status == 0 && backStatus == 0 && sameBytes(back, records), "the record tracks both ways");
}

bool microphone(const std::string& directory) {
    const std::string path = directory + "/microphone.bin";
    std::vector<audio_microphone_characteristic_t> records;
    if (!readRecords(path, &records)) return false;
    if (records.size() != 1) {
        std::fprintf(stderr, "%s: %zu microphones, not one\n", path.c_str(), records.size());
        return false;
    }
    std::printf("read %s: one microphone\n", path.c_str());

    MicrophoneInfo info;
    const status_t status = CoreUtils::microphoneInfoFromHal(records[0], &info);
    std::printf("  to the interface form, status %s: \"%s\", %s, %u channels, %u points\n",
                describeStatus(status).c_str(), info.deviceId.c_str(), info.deviceAddress.deviceType.c_str(),
                static_cast<unsigned>(info.channelMapping.size()),
                static_cast<unsigned>(info.frequencyResponses.size()));

    // microphoneInfoToHal writes the fields it converts and leaves the others (id, the
    // points past the count) as the record held them: into a copy of the module's record,
    // the bytes come back whole.
    std::vector<audio_microphone_characteristic_t> back = records;
    const status_t backStatus = CoreUtils::microphoneInfoToHal(info, &back[0]);
    std::printf("  back to the legacy form, status %s, %s\n", describeStatus(backStatus).c_str(),
                sameBytes(back, records) ? "the bytes the module wrote" : "other bytes");
    return expect(status == 0 && backStatus == 0 && sameBytes(back, records), "the microphone both ways");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY (where coreutils_hal_module wrote its records)\n", argv[0]);
        return 2;
    }
    const bool tracks = recordTracks(argv[1]);
    const bool mic = microphone(argv[1]);
    return tracks && mic ? 0 : 1;
}
