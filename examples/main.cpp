// Converts realistic sample data between the legacy and the interface forms and prints both.
#include <cstdio>
#include <cstring>

#include "Examples.h"

namespace examples {

std::string describeStatus(status_t status) {
    if (status == 0) return "0";
    return std::to_string(status) + " (" + std::strerror(-status) + ")";
}

}  // namespace examples

int main() {
    examples::showDeviceAddresses();
    examples::showTrackMetadata();
    examples::showFlags();
    examples::showMicrophones();
    return 0;
}
