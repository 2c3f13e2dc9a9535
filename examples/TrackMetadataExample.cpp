#include "Examples.h"

namespace examples {

void showTrackMetadata() {}

}  // namespace examples
