/*
 * Packs the regular files of a folder tree into a zip built in memory, then writes it out in one
 * go. WriteFolderZip lists and sorts the files, then gives minizip a table of callbacks that work
 * on a MemoryFile in place of a disk file. AddMember packs one file at a time, and the bytes go to
 * WriteFileSafely only after zipClose. A listing error or a failed open or close of the zip ends
 * the run before anything is written, while a member that fails only turns the result false.
 */
#include "game/state/LogPackage.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "platform/DataFolder.h"

namespace {

// A zip built in memory, so the finished bytes go through the safe write.
struct MemoryFile {
    std::vector<char> bytes;
    std::size_t position = 0;
};

// The opaque pointer is the MemoryFile itself, so it serves as the stream handle and the file name
// is ignored.
voidpf ZCALLBACK OpenMemory(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK ReadMemory(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* file = static_cast<MemoryFile*>(stream);
    // With 10 bytes and position 8, a request for 5 copies 2; at the end the count is 0.
    const std::size_t available = file->position < file->bytes.size() ? file->bytes.size() - file->position : 0;
    const std::size_t count = std::min<std::size_t>(size, available);
    std::memcpy(buffer, file->bytes.data() + file->position, count);
    file->position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK WriteMemory(voidpf, voidpf stream, const void* buffer, uLong size)
{
    auto* file = static_cast<MemoryFile*>(stream);
    // Grows the buffer only when the write passes its end. minizip seeks back to fill in a
    // member's header, and such a write replaces bytes in place: 4 bytes at 14 of 100 leave the
    // size at 100, while 4 bytes at 98 make it 102.
    if (file->bytes.size() < file->position + size)
        file->bytes.resize(file->position + size);
    std::memcpy(file->bytes.data() + file->position, buffer, size);
    file->position += size;
    return size;
}

ZPOS64_T ZCALLBACK TellMemory(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->position; }

long ZCALLBACK SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<MemoryFile*>(stream);
    std::size_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = file->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = file->bytes.size();
    // Any other origin counts from the start, as base is still 0. The buffer does not grow here,
    // only on the next write.
    file->position = base + static_cast<std::size_t>(offset);
    return 0;
}

// Nothing is freed, because WriteFolderZip owns the buffer and still needs its bytes after
// zipClose.
int ZCALLBACK CloseMemory(voidpf, voidpf) { return 0; }
int ZCALLBACK ErrorMemory(voidpf, voidpf) { return 0; }

zip_fileinfo InfoOf(const std::filesystem::path& path)
{
    zip_fileinfo info{};
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return info;
    // Moves the time from the file clock to the system clock by way of its age: a file written 60
    // seconds ago becomes the system's now minus 60 seconds. The two clocks are read one after the
    // other, so the result can be off by a tiny amount.
    const auto since = written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(since));
    std::tm local{};
    if (!::localtime_r(&seconds, &local))
        return info;
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // tm counts years from 1900, so 124 becomes 2024. The month stays 0 to 11, which is what
    // minizip takes.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

bool AddMember(zipFile zip, const std::string& name, const std::filesystem::path& path)
{
    int size = 0;
    std::unique_ptr<char[]> bytes = ReadAndCloseFile(std::fopen(path.c_str(), "rb"), &size);
    // An empty file is packed as an empty member.
    std::error_code error;
    // On an error file_size returns the largest value, not 0, so a file that cannot be examined
    // fails here along with one that has content but gave no bytes.
    if (!bytes && std::filesystem::file_size(path, error) != 0)
        return false;
    const zip_fileinfo info = InfoOf(path);
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, size > 0x7FFFFFFF ? 1 : 0)
        != ZIP_OK)
        return false;
    const bool written = size == 0 || zipWriteInFileInZip(zip, bytes.get(), static_cast<unsigned>(size)) == ZIP_OK;
    // The close stands first in the && so that the member is closed even when its write failed.
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

}  // namespace

// The folder is joined on directly, so it has to end with a separator.
std::string LogZipPath() { return Platform::GetUserDocumentsFolder() + "Korvane Entertainment/Vantorel/log.zip"; }

bool WriteFolderZip(const std::string& folder, const std::string& zipPath)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root = fs::absolute(folder, error);
    // Made absolute like root, because the walk compares entry paths with it as text.
    const fs::path target = fs::absolute(zipPath, error);

    std::vector<std::pair<std::string, fs::path>> members;
    fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        // Kept apart from error, so a file whose type cannot be read is skipped and does not end
        // the walk.
        std::error_code kind;
        // is_regular_file follows links, so a link to a file needs the second test to be left out.
        if (!entry.is_regular_file(kind) || entry.is_symlink(kind))
            continue;
        // The package itself, when it lies in the folder, and its temporary files.
        if (entry.path().string().rfind(target.string(), 0) == 0)
            continue;
        // Member names are relative and use forward slashes, as zip expects: under root "/s",
        // "/s/a/b.xml" becomes "a/b.xml".
        members.emplace_back(entry.path().lexically_relative(root).generic_string(), entry.path());
    }
    if (error) {
        LogError("Cannot list the folder " + folder + " for " + zipPath + ": " + error.message());
        return false;
    }
    // The directory walk has no defined order; sorting by name makes the member order repeatable.
    std::sort(members.begin(), members.end());

    MemoryFile memory;
    zlib_filefunc64_def functions{};
    functions.zopen64_file = &OpenMemory;
    functions.zread_file = &ReadMemory;
    functions.zwrite_file = &WriteMemory;
    functions.ztell64_file = &TellMemory;
    functions.zseek64_file = &SeekMemory;
    functions.zclose_file = &CloseMemory;
    functions.zerror_file = &ErrorMemory;
    functions.opaque = &memory;
    zipFile zip = zipOpen2_64(zipPath.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip) {
        LogError("Cannot make " + zipPath);
        return false;
    }
    bool complete = true;
    for (const auto& [name, path] : members) {
        if (!AddMember(zip, name, path)) {
            LogError("Cannot pack " + path.string() + " into " + zipPath);
            complete = false;
        }
    }
    // zipClose appends the central directory, so the buffer is a complete zip only after this
    // call.
    if (zipClose(zip, nullptr) != ZIP_OK) {
        LogError("Cannot finish " + zipPath);
        return false;
    }
    // The write comes first in the &&, so a zip that lacks some members is still saved although
    // the result is false.
    return WriteFileSafely(zipPath, memory.bytes.data(), memory.bytes.size()) && complete;
}

bool PackFolderIntoLogZip(const std::string& saveFolder)
{
    const std::string zipPath = LogZipPath();
    // The target folder is made here because WriteFolderZip does not create it. The path is cut at
    // its last slash, which leaves out the file name.
    CreateDirectoryTree(zipPath.substr(0, zipPath.rfind('/')));
    return WriteFolderZip(saveFolder, zipPath);
}
