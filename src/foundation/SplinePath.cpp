/*
 * Emits the member code that the header's extern template lines suppress elsewhere.
 */
#include "foundation/SplinePath.h"

template class SplinePath<float>;
template class SplinePath<FPoint>;
template class SplinePath<math::Vector3>;
