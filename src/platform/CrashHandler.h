#pragma once
// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, stack overflow
// included) write the crash lines into the HTML log and a dump file into the
// data folder's "CRASHDUMP", then end the process with the default action.

#include <string>
#include <vector>

namespace Platform {

// Installs the handlers with an alternate signal stack. dataFolder ends with
// '/'; the log file is usually dataFolder + "log.htm". Paths, the UTC offset and
// the stack bounds are taken now, so the handler itself only makes system calls.
void InstallCrashHandler(const std::string& dataFolder, const std::string& logPath);

// The dumps left by earlier crashes that nobody reported yet (full paths),
// and forgets them: the start after a crash packs and reports them.
std::vector<std::string> TakeUnreportedCrashDumps(const std::string& dataFolder);

}  // namespace Platform
