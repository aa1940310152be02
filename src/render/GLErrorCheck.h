#pragma once
// The device's result log: every GL error queued since the last check becomes
// the error line caller text + " : " + the error's name; the caller goes on.

#include <string>

namespace Render {

// GL's name of an error code ("GL_INVALID_VALUE"...).
const char* GLErrorName(unsigned error);
// True when GL reported an error (each one logged).
bool CheckGLError(const std::string& caller);
// Logs one error GL already gave: caller + " : " + its name.
void LogGLError(const std::string& caller, unsigned error);

}  // namespace Render
