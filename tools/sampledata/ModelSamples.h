#pragma once

#include <string>

namespace sampledata {

// The sample 3D model "Models/sample.xml" and its texture "Models/sample.png":
// a plain node over a mesh node, a mesh node nested in it, a mesh used twice,
// a two-bone skinned strip, a textured material and one animation. Returns the
// number of files that failed.
int WriteModelSamples(const std::string& installation);

}  // namespace sampledata
