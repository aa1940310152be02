/*
 * Writes each message as a line to stderr, information and failures alike.
 */
#include "platform/PlatformLog.h"

#include <cstdio>

namespace Platform {

void LogInfo(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

void LogFailure(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

}  // namespace Platform
