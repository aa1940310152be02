#pragma once
// The pictures and sounds of the field's texts and bonus flights: the
// long-chain picture "#Superb" and the "FlyBonus" tone.

#include <string>

namespace sampledata {

// The number of files that could not be written.
int WriteFieldTextSamples(const std::string& installation);

}  // namespace sampledata
