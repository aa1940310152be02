#pragma once

// Shared pieces of the fuzz targets: a failed promise aborts (libFuzzer and the
// seed runner both report it), the input can be split into pieces, and files
// are written in a folder of the process's own.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "support/TempFolder.h"

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);    \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

namespace fuzz {

inline std::string Bytes(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The pieces of the input between newline bytes, so one input drives several calls.
inline std::vector<std::string> Lines(const std::string& input)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = input.find('\n', start);
        lines.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// A fresh folder made the working folder on first use, so no pack or file of
// the caller's folder is seen; removed at exit. It lies on the memory file
// system where there is one: drivers write, replace and remove files for
// every input, and a disk file system spends much of an input's time on
// freeing and finding blocks.
inline const testsupport::TempFolder& WorkFolder()
{
    static const testsupport::TempFolder inMemory("vantorel-fuzz-", "/dev/shm");
    if (inMemory.Made())
        return inMemory;
    static const testsupport::TempFolder folder("vantorel-fuzz-");
    return folder;
}

// Writes the bytes to a file of that name in the work folder, which is the
// working folder from then on.
inline std::string WriteWorkFile(const std::string& name, const std::string& bytes)
{
    const testsupport::TempFolder& folder = WorkFolder();
    FUZZ_CHECK(folder.Made());
    std::filesystem::current_path(folder.Path());
    // Written over in place and then cut to its length: a file truncated to
    // nothing first has the file system free its blocks and find them again,
    // much of a short input's time. Nothing is written where nothing opens.
    const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0)
        return name;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(file, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // A full work folder (a small memory file system) would hand the reader a
    // cut input and a false finding.
    FUZZ_CHECK(written == bytes.size());
    const int cut = ::ftruncate(file, static_cast<off_t>(written));
    (void)cut;
    ::close(file);
    return name;
}

// The text with its ASCII letters in upper case: a name that look-ups which
// ignore letter case take for the same.
inline std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace fuzz
