#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Files of the installation come from three places: the tar packs (see
// PackedTextures.h), the language folder of Core::LanguageSettings and the plain
// path relative to the working folder. Names from data may use '\' and any
// letter case: disk look-ups turn '\' into '/' and, when the exact name is
// missing, take a case-insensitive match in its folder.
//
// Nothing here logs or throws: failures are results.

// True when the path opens for reading. Disk only, no language folder.
bool FileExists(const std::string& path);
// True when a mounted tar pack holds the path (no language folder).
bool PackedFileExists(const std::string& path);
// PackedFileExists, else FileExists.
bool ResourceFileExists(const std::string& path);

// Reads a disk file whole, the localised name first. Null for a missing, empty
// or short-read file; then size is left alone (or 0 after a short read).
// Otherwise size gets the length and `extraBytes` zero bytes follow the data.
std::unique_ptr<char[]> ReadWholeFile(const std::string& path, int* size = nullptr, int extraBytes = 0);
// The same over a file opened for reading ("rb"), closed afterwards (null does nothing).
std::unique_ptr<char[]> ReadAndCloseFile(std::FILE* file, int* size = nullptr, int extraBytes = 0);

bool SetWorkingDirectory(const std::string& path);
// Fails when the destination exists.
bool CopyFileNoOverwrite(const std::string& source, const std::string& destination);
bool RemoveFile(const std::string& path);
// Creates one folder readable and writable by its owner only (0700). False when
// it cannot be created, also when it exists (its rights are left alone).
bool CreatePrivateDirectory(const std::string& path);
// CreatePrivateDirectory on every prefix ending before a '\' or '/', then on the
// whole path; existing folders are passed over.
void CreateDirectoryTree(const std::string& path);

struct LocalTime {
    int year = 0;
    int month = 0;      // 1..12
    int dayOfWeek = 0;  // 0 = Sunday
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};
LocalTime GetLocalTimeNow();
void SleepMilliseconds(int milliseconds);

// The language folder followed by the name while the language folder is on,
// else "".
std::string LocalisedName(const std::string& name);

// The path as it is on disk: '\' turned into '/', then the exact name when it
// exists, else the first case-insensitive match of each missing component.
// "" when nothing matches or the name holds a NUL byte.
std::string ResolveDiskPath(const std::string& path);

// False when no file on disk can be named path followed by more letters
// (its folder is missing, or none of its entries begins with the last part,
// letter case ignored): a caller trying many endings checks this once.
bool DiskNameMayBeginWith(const std::string& path);

// fopen of ResolveDiskPath(path) for reading ("rb" or "r"); null when missing.
std::FILE* OpenDiskFileForReading(const std::string& path, const char* mode = "rb");
// The same, the localised name first while the language folder is on.
std::FILE* OpenLocalisedFileForReading(const std::string& path, const char* mode = "rb");

// Drops the cached listing of the folder holding path (done by the writers
// above; callers that write files by other means may call it too).
void ForgetFolderListing(const std::string& path);
