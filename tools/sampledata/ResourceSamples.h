#pragma once
// The sample resource list's generated files: a sprite sheet's atlas and
// description, and a small volume texture.

#include <string>

namespace sampledata {

// Writes them below the installation folder; returns how many failed.
int WriteResourceSamples(const std::string& installation);

}  // namespace sampledata
