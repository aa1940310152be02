/*
 * InstallDoubles has an empty body, so the services stay unchanged.
 */
#include "field/harness/FieldDoubles.h"

namespace fieldharness {

void InstallDoubles(FieldServices&) {}

}  // namespace fieldharness
