// The worked examples, one per family. Each converts sample data both ways, prints both
// forms and returns whether every conversion came out as its comments say.
#ifndef COREUTILS_EXAMPLES_H
#define COREUTILS_EXAMPLES_H

#include <CoreUtils.h>

#include <string>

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

}  // namespace examples

#endif  // COREUTILS_EXAMPLES_H
