#pragma once

#include <string>

namespace sampledata {

// The particle pictures below "Textures/Particles/": a soft round dot, a spark
// sheet of 4 x 4 numbered 16 x 16 frames and a mask picture of a ring that
// fades toward its inside. Returns the number of files that failed.
int WriteParticleSamples(const std::string& installation);

}  // namespace sampledata
