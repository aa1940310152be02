#pragma once
// Log lines of the platform layer.

#include <string>

namespace Platform {

void LogInfo(const std::string& text);
void LogFailure(const std::string& text);

}  // namespace Platform
