/*
 * Works out the per-user folders from environment variables, with the home folder as the fallback,
 * and creates the subfolders of the data folder. An unset variable reads as "", so a single
 * emptiness test covers both unset and empty. Paths are joined by plain concatenation, which is
 * why a base passes through WithSlash before a name is appended. The getters only compute strings;
 * CreateDataFolders is the one that changes the disk.
 */
#include "platform/DataFolder.h"

#include "foundation/FileAccess.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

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

// HOME wins over the password database. With neither, the result is "", which WithSlash turns into
// "/".
std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid())) return entry->pw_dir ? entry->pw_dir : "";
    return "";
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// $XDG_CONFIG_HOME when absolute, else ~/.config; ends with '/'.
std::string ConfigBase() {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = WithSlash(HomeFolder()) + ".config";
    return WithSlash(config);
}

// The XDG_DOCUMENTS_DIR line of "user-dirs.dirs": a quoted path that starts
// with "$HOME/" or '/'; "" when there is none.
std::string DocumentsFromUserDirs() {
    std::ifstream in(ConfigBase() + "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        // Matches at the start of the line only, so a line commented out with '#' is passed over.
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos) return "";
        std::string value = line.substr(key.size(), end - key.size());
        // With the home folder "/home/u", "$HOME/Docs" becomes "/home/u/" + "Docs"; the six
        // characters dropped include the slash that WithSlash supplies.
        if (value.compare(0, 6, "$HOME/") == 0) value = WithSlash(HomeFolder()) + value.substr(6);
        return !value.empty() && value[0] == '/' ? value : "";
    }
    return "";
}

}  // namespace

std::string GetUserDocumentsFolder() {
    std::string folder = Environment("XDG_DOCUMENTS_DIR");
    if (folder.empty() || folder[0] != '/') folder = DocumentsFromUserDirs();
    if (folder.empty()) folder = WithSlash(HomeFolder()) + "Documents";
    return WithSlash(folder);
}

std::string GetUserDataFolder() {
    const std::string override = Environment("VANTOREL_DATA_DIR");
    if (!override.empty()) return WithSlash(override);
    std::string base = Environment("XDG_DATA_HOME");
    // Relative XDG folders are to be ignored.
    if (base.empty() || base[0] != '/') base = WithSlash(HomeFolder()) + ".local/share";
    return WithSlash(base) + "Korvane Entertainment/Vantorel/";
}

std::string GetUserConfigFolder() { return ConfigBase() + "Korvane Entertainment/Vantorel/"; }

bool CreateDataFolders(const std::string& dataFolder) {
    const std::string root = WithSlash(dataFolder);
    bool complete = true;
    for (const char* sub : {"ScreenShots", "Log/CommonLog", "CRASHDUMP"}) {
        const std::string path = root + sub;
        CreateDirectoryTree(path);
        // Tested on disk after the attempt, so a folder that already existed counts, and a failure
        // does not stop the remaining folders from being tried.
        complete = complete && IsFolder(path);
    }
    return complete;
}

}  // namespace Platform
