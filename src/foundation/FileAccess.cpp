#include "foundation/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/LanguageSettings.h"
#include "foundation/PackedTextures.h"
#include "foundation/StringUtils.h"

namespace {

// Lower-cased names of a folder's entries to their names on disk, built on the
// first case-insensitive look-up in that folder. Folders are known by their
// inode, so changing the working folder does not confuse them, and a listing
// is read again when the folder's modification time moved on.
class FolderListings {
public:
    // Never destroyed: the sound thread opens files until the sound manager,
    // a static made earlier, joins it at exit, after statics made later.
    static FolderListings& Instance()
    {
        static FolderListings* listings = new FolderListings;
        return *listings;
    }

    // The entry of the folder whose folded name is `folded`, or "".
    std::string Match(const std::string& folder, const std::string& folded)
    {
        const char* path = folder.empty() ? "." : folder.c_str();
        struct stat info;
        if (::stat(path, &info) != 0)
            return std::string();
        std::lock_guard<std::mutex> lock(mutex_);
        const Listing& listing = Fresh(listings_[{info.st_dev, info.st_ino}], path, info);
        const auto found = listing.names.find(folded);
        return found == listing.names.end() ? std::string() : found->second;
    }

    // Whether an entry of the folder has a folded name that begins with
    // `folded`; false when the folder cannot be read.
    bool AnyBeginsWith(const std::string& folder, const std::string& folded)
    {
        const char* path = folder.empty() ? "." : folder.c_str();
        struct stat info;
        if (::stat(path, &info) != 0)
            return false;
        std::lock_guard<std::mutex> lock(mutex_);
        Listing& listing = Fresh(listings_[{info.st_dev, info.st_ino}], path, info);
        // Sorted on the first such question only: most folders are never asked.
        if (!listing.sortedMade) {
            for (const auto& entry : listing.names)
                listing.sorted.push_back(entry.first);
            std::sort(listing.sorted.begin(), listing.sorted.end());
            listing.sortedMade = true;
        }
        const auto next = std::lower_bound(listing.sorted.begin(), listing.sorted.end(), folded);
        return next != listing.sorted.end() && next->compare(0, folded.size(), folded) == 0;
    }

    void Forget(const std::string& folder)
    {
        struct stat info;
        if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        listings_.erase({info.st_dev, info.st_ino});
    }

private:
    using Names = std::unordered_map<std::string, std::string>;
    struct Listing {
        Names names;
        std::vector<std::string> sorted;  // the folded names, for beginnings
        bool sortedMade = false;
        timespec modified{};
        bool read = false;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<dev_t, ino_t>& key) const
        {
            return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(key.first) * 0x9E3779B97F4A7C15ull ^
                                              static_cast<std::uint64_t>(key.second));
        }
    };

    // The listing, read again when the folder's modification time moved on.
    static Listing& Fresh(Listing& listing, const char* path, const struct stat& info)
    {
        if (!listing.read || listing.modified.tv_sec != info.st_mtim.tv_sec ||
            listing.modified.tv_nsec != info.st_mtim.tv_nsec) {
            listing.names = Read(path);
            listing.sorted.clear();
            listing.sortedMade = false;
            listing.modified = info.st_mtim;
            listing.read = true;
        }
        return listing;
    }

    static Names Read(const char* folder)
    {
        std::vector<std::string> entries;
        if (DIR* dir = ::opendir(folder)) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    entries.push_back(name);
            }
            ::closedir(dir);
        }
        // Sorted, so that of names differing only in case the same one always wins.
        std::sort(entries.begin(), entries.end());
        Names names;
        for (const std::string& name : entries)
            names.emplace(ToLowerUtf8(name), name);
        return names;
    }

    std::mutex mutex_;
    std::unordered_map<std::pair<dev_t, ino_t>, Listing, KeyHash> listings_;
};

bool PathExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string WithSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The folder part of a path with '/' separators ("" for the working folder).
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The folder part resolved on disk when it exists there, else as written.
std::string ResolvedFolderOf(const std::string& path)
{
    const std::string folder = FolderOf(path);
    if (folder.empty() || folder == "/")
        return folder;
    const std::string resolved = ResolveDiskPath(folder);
    return resolved.empty() ? folder : resolved;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The target of a write: its folder found case-insensitively, the name as given.
std::string WriteTarget(const std::string& path)
{
    const std::string slashed = WithSlashes(path);
    const std::size_t slash = slashed.find_last_of('/');
    const std::string leaf = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
    return JoinPath(ResolvedFolderOf(slashed), leaf);
}

void ForgetFolderOf(const std::string& resolvedPath)
{
    FolderListings::Instance().Forget(FolderOf(resolvedPath));
}

}  // namespace

std::string ResolveDiskPath(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return std::string();
    const std::string slashed = WithSlashes(path);
    if (PathExists(slashed))
        return slashed;

    // Walk the components, keeping those that exist and matching the others
    // case-insensitively in the folder found so far.
    std::string resolved = slashed[0] == '/' ? "/" : "";
    std::size_t start = 0;
    while (start <= slashed.size()) {
        std::size_t end = slashed.find('/', start);
        if (end == std::string::npos)
            end = slashed.size();
        const std::string part = slashed.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        std::string next = JoinPath(resolved, part);
        // The whole path as written was looked up above and is missing: a
        // one-part name, or a walk that found every folder as written, needs
        // no second look.
        if (part != "." && part != ".." && (next == slashed || !PathExists(next))) {
            const std::string match = FolderListings::Instance().Match(resolved, ToLowerUtf8(part));
            if (match.empty())
                return std::string();
            next = JoinPath(resolved, match);
        }
        resolved = next;
    }
    return resolved;
}

bool DiskNameMayBeginWith(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    const std::string slashed = WithSlashes(path);
    const std::size_t slash = slashed.find_last_of('/');
    const std::string leaf = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..")
        return true;
    std::string folder = FolderOf(slashed);
    if (!folder.empty() && folder != "/") {
        folder = ResolveDiskPath(folder);
        if (folder.empty())
            return false;
    }
    return FolderListings::Instance().AnyBeginsWith(folder, ToLowerUtf8(leaf));
}

std::FILE* OpenDiskFileForReading(const std::string& path, const char* mode)
{
    const std::string resolved = ResolveDiskPath(path);
    if (resolved.empty())
        return nullptr;
    std::FILE* file = std::fopen(resolved.c_str(), mode);
    if (!file)
        return nullptr;
    // A folder opens for reading here but is no file.
    struct stat info;
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

std::string LocalisedName(const std::string& name)
{
    if (!Core::LanguageSettings::HasLanguageFolder())
        return std::string();
    return Core::LanguageSettings::GetLanguageFolder() + name;
}

std::FILE* OpenLocalisedFileForReading(const std::string& path, const char* mode)
{
    const std::string localised = LocalisedName(path);
    if (!localised.empty()) {
        if (std::FILE* file = OpenDiskFileForReading(localised, mode))
            return file;
    }
    return OpenDiskFileForReading(path, mode);
}

void ForgetFolderListing(const std::string& path)
{
    ForgetFolderOf(WithSlashes(path));
}

bool FileExists(const std::string& path)
{
    std::FILE* file = OpenDiskFileForReading(path);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool PackedFileExists(const std::string& path)
{
    const PackedTextures& packs = PackedTextures::Instance();
    return packs.IsLoaded() && packs.Exists(path);
}

bool ResourceFileExists(const std::string& path)
{
    return PackedFileExists(path) || FileExists(path);
}

std::unique_ptr<char[]> ReadWholeFile(const std::string& path, int* size, int extraBytes)
{
    return ReadAndCloseFile(OpenLocalisedFileForReading(path), size, extraBytes);
}

std::unique_ptr<char[]> ReadAndCloseFile(std::FILE* file, int* size, int extraBytes)
{
    if (!file)
        return nullptr;
    extraBytes = std::max(extraBytes, 0);
    // Read whole in one piece: a stream buffer would only be allocated, and
    // sized by asking the file system, to be passed by.
    std::setvbuf(file, nullptr, _IONBF, 0);
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length <= 0 || length > INT_MAX - extraBytes || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(length) + extraBytes]);
    const std::size_t read = std::fread(buffer.get(), 1, static_cast<std::size_t>(length), file);
    std::fclose(file);
    if (read != static_cast<std::size_t>(length)) {
        if (size)
            *size = 0;
        return nullptr;
    }
    std::fill_n(buffer.get() + length, extraBytes, '\0');
    if (size)
        *size = static_cast<int>(length);
    return buffer;
}

bool SetWorkingDirectory(const std::string& path)
{
    const std::string resolved = ResolveDiskPath(path);
    return !resolved.empty() && ::chdir(resolved.c_str()) == 0;
}

bool CopyFileNoOverwrite(const std::string& source, const std::string& destination)
{
    const std::string from = ResolveDiskPath(source);
    if (from.empty())
        return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info;
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return false;
    }
    const std::string to = WriteTarget(destination);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    ForgetFolderOf(to);
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put <= 0)
                ok = false;
            else
                done += put;
        }
        if (!ok)
            break;
    }
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

bool RemoveFile(const std::string& path)
{
    const std::string resolved = ResolveDiskPath(path);
    if (resolved.empty())
        return false;
    struct stat info;
    if (::lstat(resolved.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    const bool removed = ::unlink(resolved.c_str()) == 0;
    ForgetFolderOf(resolved);
    return removed;
}

bool CreatePrivateDirectory(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos || !ResolveDiskPath(path).empty())
        return false;
    const std::string target = WriteTarget(path);
    const bool created = ::mkdir(target.c_str(), 0700) == 0;
    ForgetFolderOf(target);
    return created;
}

void CreateDirectoryTree(const std::string& path)
{
    for (std::size_t pos = path.find_first_of("\\/"); pos != std::string::npos;
         pos = path.find_first_of("\\/", pos + 1)) {
        if (pos > 0)
            CreatePrivateDirectory(path.substr(0, pos));
    }
    CreatePrivateDirectory(path);
}

LocalTime GetLocalTimeNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    ::localtime_r(&now.tv_sec, &parts);
    LocalTime time;
    time.year = parts.tm_year + 1900;
    time.month = parts.tm_mon + 1;
    time.dayOfWeek = parts.tm_wday;
    time.day = parts.tm_mday;
    time.hour = parts.tm_hour;
    time.minute = parts.tm_min;
    time.second = parts.tm_sec;
    time.milliseconds = static_cast<int>(now.tv_nsec / 1000000);
    return time;
}

void SleepMilliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(milliseconds, 0)));
}
