#include "foundation/ZipArchive.h"

#include <algorithm>
#include <stdexcept>

#include <minizip/unzip.h>

namespace {

// minizip's case sensitivity argument: 2 ignores case on every system.
constexpr int kIgnoreCase = 2;
constexpr unsigned kReadChunk = 1u << 20;

}  // namespace

struct ZipArchive::Handle {
    unzFile file = nullptr;

    ~Handle()
    {
        if (file)
            unzClose(file);
    }
};

ZipArchive::ZipArchive() : handle_(std::make_unique<Handle>()) {}

ZipArchive::ZipArchive(const std::string& path) : ZipArchive()
{
    Open(path);
}

ZipArchive::~ZipArchive() = default;

void ZipArchive::Open(const std::string& path)
{
    if (handle_->file) {
        unzClose(handle_->file);
        handle_->file = nullptr;
    }
    if (path.find('\0') == std::string::npos)
        handle_->file = unzOpen64(path.c_str());
    if (!handle_->file)
        throw std::runtime_error("cannot open file " + path);
}

void ZipArchive::ReadFile(const std::string& member, std::vector<char>& out, std::size_t extraBytes)
{
    unzFile file = handle_->file;
    if (!file)
        throw std::runtime_error("archive is not opened");
    if (member.find('\0') != std::string::npos || unzLocateFile(file, member.c_str(), kIgnoreCase) != UNZ_OK)
        throw std::runtime_error("cannot locate file " + member);

    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw std::runtime_error("cannot get info for file " + member);
    if (info.uncompressed_size > sizeLimit_)
        throw std::runtime_error("cannot read file " + member);
    if (unzOpenCurrentFile(file) != UNZ_OK)
        throw std::runtime_error("cannot open file " + member);

    // The buffer grows only as far as the data really inflates.
    const std::size_t size = static_cast<std::size_t>(info.uncompressed_size);
    out.clear();
    std::size_t done = 0;
    while (done < size) {
        const std::size_t chunk = std::min<std::size_t>(size - done, kReadChunk);
        out.resize(done + chunk);
        const int got = unzReadCurrentFile(file, out.data() + done, static_cast<unsigned>(chunk));
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (done != size) {
        unzCloseCurrentFile(file);
        throw std::runtime_error("cannot read file " + member);
    }
    out.resize(size + extraBytes, '\0');
    if (unzCloseCurrentFile(file) != UNZ_OK)
        throw std::runtime_error("cannot close file " + member);
}
