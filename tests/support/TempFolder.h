#pragma once

// A fresh folder of a test's own under the system's temporary folder, removed
// with everything in it when the object goes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class TempFolder {
public:
    // Makes "<temporary folder>/<prefix>XXXXXX". When that fails, Made() is
    // false and every path below is empty, so nothing lands in "/" or is removed.
    explicit TempFolder(const std::string& prefix)
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (!error)
            Make(base, prefix);
    }

    // The same under the given folder instead.
    TempFolder(const std::string& prefix, const std::filesystem::path& base) { Make(base, prefix); }

    // Only the process that made the folder removes it: a forked child that
    // runs destructors leaves it to its parent.
    ~TempFolder()
    {
        if (path_.empty() || ::getpid() != owner_)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Made() const { return !path_.empty(); }

    const std::string& Path() const { return path_; }
    std::string PathWithSlash() const { return Made() ? path_ + '/' : std::string(); }
    // A name inside the folder.
    std::string operator/(const std::string& name) const { return Made() ? path_ + '/' + name : std::string(); }

private:
    void Make(const std::filesystem::path& base, const std::string& prefix)
    {
        std::string pattern = (base / (prefix + "XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            path_ = std::move(pattern);
    }

    std::string path_;
    pid_t owner_ = ::getpid();
};

}  // namespace testsupport
