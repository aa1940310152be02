/*
 * Builds profile file paths as plain strings, checking the unique name before it is joined to the
 * folder; nothing here touches the disk.
 */
#include "game/state/ProfilePath.h"

#include "foundation/Log.h"

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

std::string ProfileFilePath(const std::string& folder, const std::string& uniqueName, const std::string& suffix)
{
    // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before
    // it.
    const bool leavesFolder = uniqueName.empty() || uniqueName == "." || uniqueName == ".."
                              || uniqueName.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
    if (leavesFolder) {
        LogError("Refused the profile file name \"" + uniqueName + suffix + "\": not a plain file name");
        return std::string();
    }
    return JoinPath(folder, uniqueName + suffix);
}
