// What the example programs share: how they print a status and report a surprise.
#include <cstdio>
#include <cstring>

#include "Examples.h"

namespace examples {

std::string describeStatus(status_t status) {
    if (status == 0) return "0";
    return std::to_string(status) + " (" + std::strerror(-status) + ")";
}

bool expect(bool holds, const char* what) {
    if (!holds) std::printf("unexpected: %s\n", what);
    return holds;
}

}  // namespace examples
