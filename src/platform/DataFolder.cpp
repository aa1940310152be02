#include "platform/DataFolder.h"

#include "foundation/FileAccess.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace Platform {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid())) return entry->pw_dir ? entry->pw_dir : "";
    return "";
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string GetUserDataFolder() {
    const std::string override = Environment("VANTOREL_DATA_DIR");
    if (!override.empty()) return WithSlash(override);
    std::string base = Environment("XDG_DATA_HOME");
    // Relative XDG folders are to be ignored.
    if (base.empty() || base[0] != '/') base = WithSlash(HomeFolder()) + ".local/share";
    return WithSlash(base) + "Korvane Entertainment/Vantorel/";
}

bool CreateDataFolders(const std::string& dataFolder) {
    const std::string root = WithSlash(dataFolder);
    bool complete = true;
    for (const char* sub : {"ScreenShots", "Log/CommonLog", "CRASHDUMP"}) {
        const std::string path = root + sub;
        CreateDirectoryTree(path);
        complete = complete && IsFolder(path);
    }
    return complete;
}

}  // namespace Platform
