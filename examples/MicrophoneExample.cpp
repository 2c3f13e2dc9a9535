#include "Examples.h"

namespace examples {

void showMicrophones() {}

}  // namespace examples
