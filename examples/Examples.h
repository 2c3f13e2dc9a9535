// Each example converts one kind of sample data both ways and prints both forms.
#ifndef COREUTILS_EXAMPLES_H
#define COREUTILS_EXAMPLES_H

#include <string>

#include "CoreUtils.h"

namespace examples {

void showDeviceAddresses();
void showTrackMetadata();
void showFlags();
void showMicrophones();

// "0" or "-22 (Invalid argument)".
std::string describeStatus(status_t status);

}  // namespace examples

#endif  // COREUTILS_EXAMPLES_H
