#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sampledata {

// A zip archive of the members (name, bytes), deflated, written under a
// temporary name renamed over the target; false when it cannot be written.
bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace sampledata
