#pragma once
// Faerie calls that play nothing and call no script: for tests and fuzz
// targets that run faeries without the sound system or Lua.

#include <string>

#include "foundation/Message.h"
#include "game/faerie/FaerieCalls.h"

namespace testsupport {

inline void SetSilentFaerieCalls()
{
    FaerieCalls calls;
    calls.play = [](const std::string&, bool, float) { return 1; };
    calls.playSample = [](const std::string&) {};
    calls.stopSample = [](int) {};
    calls.callWithString = [](const char*, const std::string&) {};
    calls.callWithStringBool = [](const char*, const std::string&) { return false; };
    calls.callWithMessage = [](const char*, const Message&) {};
    SetFaerieCalls(calls);
}

}  // namespace testsupport
