/*
 * Replaces a file by writing a temporary one and renaming it over the target. WriteFileSafely runs
 * its steps as a chain in which the first failure sets failedStep, skips the later steps and leads
 * to the clean-up. The data is synced before the rename, so that after a power cut the new name
 * does not stand for unwritten data.
 */
#include "foundation/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"

namespace {

std::mutex hookMutex;
std::function<bool(const char*)> faultHook;
std::atomic<bool> syncing{true};

bool StepAllowed(const char* step)
{
    // The hook runs with the mutex held, so it must not set a hook or write a file through this
    // code: std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(hookMutex);
    return !faultHook || faultHook(step);
}

std::string FolderOf(const std::string& path)
{
    // "a/b/c" gives "a/b", "/a" gives "/" and a bare "a" gives ".".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // signal before any byte was written just repeats the call.
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncFolder(const std::string& folder)
{
    // The rename is a change to the folder, which the file's own sync does not cover. Failures
    // here are not reported, as the new file is already in place.
    if (!syncing.load())
        return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void SetSafeWriteFaultHook(std::function<bool(const char* step)> hook)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    faultHook = std::move(hook);
}

void SetSafeWriteSync(bool on) { syncing.store(on); }

bool WriteFileSafely(const std::string& givenPath, const void* data, std::size_t size)
{
    std::string path = givenPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    // A zero byte would end the path early in the system calls and name another file.
    if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos) {
        LogError("Cannot write file " + givenPath);
        return false;
    }

    // One temporary name per process: a stale one left by a crash is simply replaced.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const char* failedStep = nullptr;
    int fd = -1;
    if (!StepAllowed("open")
        || (fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) < 0) {
        failedStep = "open";
    } else if (!StepAllowed("write") || !WriteAll(fd, static_cast<const char*>(data), size)) {
        failedStep = "write";
    } else if (!StepAllowed("sync") || (syncing.load() && ::fsync(fd) != 0)) {
        failedStep = "sync";
    }
    // close can report a delayed write error, so it comes before the rename; an earlier failure
    // keeps its name.
    if (fd >= 0 && ::close(fd) != 0 && !failedStep)
        failedStep = "write";
    if (!failedStep && (!StepAllowed("rename") || ::rename(temporary.c_str(), path.c_str()) != 0))
        failedStep = "rename";

    if (failedStep) {
        // Copied before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        ForgetFolderListing(path);
        LogError("Cannot write file " + path + " (" + failedStep + ": "
                   + (error ? std::strerror(error) : "refused") + ")");
        return false;
    }
    SyncFolder(FolderOf(path));
    ForgetFolderListing(path);
    return true;
}

bool WriteFileSafely(const std::string& path, const std::string& text)
{
    return WriteFileSafely(path, text.data(), text.size());
}
