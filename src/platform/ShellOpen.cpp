#include "platform/ShellOpen.h"

#include "foundation/Log.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace Platform {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return text.size() > n && strncasecmp(text.c_str(), prefix, n) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsExecutableFile(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos && IsRegularFile(path) &&
           access(path.c_str(), X_OK) == 0;
}

// Reaped on the side, so the caller never waits for the child.
void ReapLater(pid_t pid) {
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

bool IsWebAddress(const std::string& target) {
    return StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://");
}

bool IsOpenableTarget(const std::string& target) {
    if (target.empty() || target.find('\0') != std::string::npos) return false;
    // A leading '-' would reach the handler as an option.
    if (target[0] == '-') return false;
    return IsWebAddress(target) || IsRegularFile(target);
}

bool OpenWithDesktop(const std::string& target) {
    if (!IsOpenableTarget(target)) {
        LogError("Can't open " + target + ": not a file or a web address");
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        LogError("Can't start xdg-open for " + target);
        return false;
    }
    ReapLater(pid);
    return true;
}

bool StartProgram(const std::string& path) {
    if (!IsExecutableFile(path)) {
        LogError("Can't start " + path + ": not an executable file");
        return false;
    }
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogError("Can't start " + path);
        return false;
    }
    ReapLater(pid);
    return true;
}

}  // namespace Platform
