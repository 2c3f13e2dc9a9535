// The worked examples, one per family. Each converts sample data both ways, prints both
// forms and returns whether every conversion came out as its comments say.
#ifndef COREUTILS_EXAMPLES_H
#define COREUTILS_EXAMPLES_H

#include <CoreUtils.h>

#include <string>
#include <vector>

namespace examples {

bool deviceAddressExample();
bool trackMetadataExample();
bool flagsExample();
bool microphoneExample();
bool logRoutingExample();

// "0" or "-22 (Invalid argument)".
std::string describeStatus(status_t status);

// Prints "unexpected: <what>" when `holds` is false, and returns `holds`.
bool expect(bool holds, const char* what);

// The track operations tell only the status of the last failing field. These print one
// line for each failing field that FailingFields names, in the order that the operation
// converts them: path, value, status. They return the status of the last line, which is
// the status that the operation returns (0 if the two differed, which they never do).

// To the legacy form: the fields of sourceMetadataToHalV7 with the same vendorTagsOnly.
status_t reportRejectedFields(const velmora::hardware::audio::common::V7_0::SourceMetadata& source,
                              bool vendorTagsOnly);

// From the legacy form: the fields of sinkMetadataFromHalV7 with the same vendorTagsOnly.
status_t reportRejectedFields(const std::vector<record_track_metadata_v7>& records, bool vendorTagsOnly);

}  // namespace examples

#endif  // COREUTILS_EXAMPLES_H
