/*
 * Checks a target, then starts a separate process for it with posix_spawn, so no shell parses the
 * text. OpenWithDesktop relies on IsOpenableTarget, which takes a web address or an existing
 * regular file, while StartProgram wants an executable file. Both pass the child to ReapLater and
 * return at once, so true means started, not that the child did its work. InternetShortcutAddress
 * only parses text.
 */
#include "platform/ShellOpen.h"

#include "foundation/Log.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstring>
#include <strings.h>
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
    // stat and access stop at a NUL, so a path with one inside would be tested as a different,
    // shorter path.
    return !path.empty() && path.find('\0') == std::string::npos && IsRegularFile(path) &&
           access(path.c_str(), X_OK) == 0;
}

// Reaped on the side, so the caller never waits for the child.
void ReapLater(pid_t pid) {
    // Without waitpid the ended child would stay a zombie as long as this process runs.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

bool IsWebAddress(const std::string& target) {
    if (target.size() > kMaxWebAddressLength) return false;
    std::size_t start = 0;
    if (StartsWithNoCase(target, "http://"))
        start = 7;
    else if (StartsWithNoCase(target, "https://"))
        start = 8;
    else
        return false;
    for (const char c : target) {
        // Unsigned, so bytes from 0x80 up pass instead of comparing as negative and being taken
        // for control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    // The host: the authority up to the path, without user part and port.
    std::size_t end = target.find_first_of("/?#", start);
    if (end == std::string::npos) end = target.size();
    const std::size_t at = target.rfind('@', end - 1);
    if (at != std::string::npos && at >= start) start = at + 1;
    if (start < end && target[start] == '[') {
        // An IPv6 literal.
        const std::size_t close = target.find(']', start);
        if (close == std::string::npos || close >= end) return false;
        // Only a port may follow the literal.
        if (close + 1 < end && target[close + 1] != ':') return false;
        // Only the characters are checked, not the grouping, and at least one hex digit is
        // required.
        const std::string literal = target.substr(start + 1, close - start - 1);
        return literal.find_first_not_of("0123456789abcdefABCDEF:.") == std::string::npos &&
               literal.find_first_of("0123456789abcdefABCDEF") != std::string::npos;
    }
    const std::size_t colon = target.find(':', start);
    if (colon != std::string::npos && colon < end) end = colon;
    const std::size_t bracket = target.find_first_of("[]", start);
    return end > start && (bracket == std::string::npos || bracket >= end);
}

namespace {

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool EqualsNoCase(const std::string& text, const char* word) {
    return text.size() == std::strlen(word) && strncasecmp(text.c_str(), word, text.size()) == 0;
}

}  // namespace

std::string InternetShortcutAddress(const std::string& text) {
    bool inSection = false;
    std::size_t pos = 0;
    // A byte-order mark before the first section.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    // A last line without a line feed is still read: end becomes the text's size, and pos then
    // passes it, which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        line = TrimBlanks(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // close is at least 1 because the line starts with '[', so close - 1 cannot wrap. Any
            // other section header switches inSection off again.
            inSection = close != std::string::npos &&
                        EqualsNoCase(TrimBlanks(line.substr(1, close - 1)), "InternetShortcut");
            continue;
        }
        if (!inSection) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || !EqualsNoCase(TrimBlanks(line.substr(0, equals)), "URL")) continue;
        return TrimBlanks(line.substr(equals + 1));
    }
    return std::string();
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
    // argv needs writable strings, hence the local copies, which outlive the spawn call.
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
    // Unlike posix_spawnp above, this does not search PATH: the file checked is the one started.
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogError("Can't start " + path);
        return false;
    }
    ReapLater(pid);
    return true;
}

}  // namespace Platform
