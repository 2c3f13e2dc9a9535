// Finding the fields that a track operation's status comes from. The operations return the
// status of the last failing field; FailingFields (<FailingFields.h>) runs the same steps
// again and names every failing field with its path in the input, its status and its value,
// in the order of the steps, so that the last one has the operation's status.
#include <FailingFields.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Examples.h"

namespace examples {

using velmora::hardware::vesk_vec;
using velmora::hardware::audio::common::V7_0::SourceMetadata;
using velmora::hardware::audio::V7_0::implementation::FailingField;
using velmora::hardware::audio::V7_0::implementation::FailingFields;

namespace {

// A value for a line: its first kShown bytes, then its size when it is longer.
std::string shown(const std::string& value) {
    constexpr size_t kShown = 24;
    if (value.size() <= kShown) return "\"" + value + "\"";
    return "\"" + value.substr(0, kShown) + "...\" (" + std::to_string(value.size()) + " bytes)";
}

// One line per field; returns the status of the last, which is the operation's.
status_t report(const vesk_vec<FailingField>& fields) {
    status_t last = 0;
    for (const FailingField& field : fields) {
        std::printf("    %s %s: status %s\n", field.path.c_str(), shown(field.value).c_str(),
                    describeStatus(field.status).c_str());
        last = field.status;
    }
    return last;
}

}  // namespace

status_t reportRejectedFields(const SourceMetadata& source, bool vendorTagsOnly) {
    vesk_vec<FailingField> fields;
    const status_t status = FailingFields::sourceMetadataToHalV7(source, vendorTagsOnly, &fields);
    return report(fields) == status ? status : 0;
}

status_t reportRejectedFields(const std::vector<record_track_metadata_v7>& records, bool vendorTagsOnly) {
    vesk_vec<FailingField> fields;
    const status_t status = FailingFields::sinkMetadataFromHalV7(records, vendorTagsOnly, &fields);
    return report(fields) == status ? status : 0;
}

}  // namespace examples
