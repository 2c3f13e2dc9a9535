#include "Examples.h"

namespace examples {

void showFlags() {}

}  // namespace examples
