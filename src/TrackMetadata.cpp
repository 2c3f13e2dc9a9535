#include <cerrno>

#include "CoreUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {

status_t CoreUtils::sinkMetadataFromHal(const std::vector<record_track_metadata>&, SinkMetadata*) { return -ENOSYS; }
status_t CoreUtils::sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>&, bool, SinkMetadata*) {
    return -ENOSYS;
}
status_t CoreUtils::sinkMetadataToHal(const SinkMetadata&, std::vector<record_track_metadata>*) { return -ENOSYS; }
status_t CoreUtils::sinkMetadataToHalV7(const SinkMetadata&, bool, std::vector<record_track_metadata_v7>*) {
    return -ENOSYS;
}
status_t CoreUtils::sourceMetadataFromHal(const std::vector<playback_track_metadata>&, SourceMetadata*) {
    return -ENOSYS;
}
status_t CoreUtils::sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>&, bool, SourceMetadata*) {
    return -ENOSYS;
}
status_t CoreUtils::sourceMetadataToHal(const SourceMetadata&, std::vector<playback_track_metadata>*) {
    return -ENOSYS;
}
status_t CoreUtils::sourceMetadataToHalV7(const SourceMetadata&, bool, std::vector<playback_track_metadata_v7>*) {
    return -ENOSYS;
}

}  // namespace velmora::hardware::audio::V7_0::implementation
