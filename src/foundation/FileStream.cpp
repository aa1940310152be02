/*
 * Reads bytes and lines from either a block of memory or a C file stream behind one interface.
 * Opening by name tries memory first, filled from a tar pack or from a whole disk file depending
 * on the constructor flag, and falls back to a disk stream when that yields no bytes. The reading
 * methods ask the memory reader first and touch the stream only when it is empty.
 */
#include "foundation/FileStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/FileAccess.h"
#include "foundation/PackedTextures.h"

void MemoryFileReader::Open(const std::string& name)
{
    // Clearing first means a failed open leaves the reader empty, not on the previous file.
    Close();
    if (loadWholeFile_) {
        // A missing file arrives as null and gives null back, with size_ still 0 from Close.
        owned_ = ReadAndCloseFile(OpenDiskFileForReading(name), &size_);
        if (owned_) {
            data_ = owned_.get();
            name_ = name;
        }
        return;
    }
    const PackedTextures& packs = PackedTextures::Instance();
    if (!packs.IsLoaded())
        return;
    // The entry's place is copied at once; the reader keeps its own position.
    // An empty entry holds no bytes, so the disk is tried next.
    if (const PackedSpan entry = packs.Find(name); entry.size > 0) {
        // Borrowed from the pack, not owned: owned_ stays null, so Close only drops the pointer.
        data_ = entry.data;
        size_ = entry.size;
        name_ = name;
    }
}

void MemoryFileReader::Close()
{
    owned_.reset();
    data_ = nullptr;
    size_ = 0;
    position_ = 0;
    name_.clear();
}

FileStream::FileStream(int loadWholeFile) : memory_(loadWholeFile != 0) {}

FileStream::FileStream(const std::string& name, int loadWholeFile) : memory_(loadWholeFile != 0)
{
    Open(name);
}

FileStream::FileStream(const std::string& name) : memory_(false)
{
    // The memory reader is never opened here, so packs are not consulted.
    OpenDiskFile(name);
}

FileStream::~FileStream()
{
    CloseFile();
}

void FileStream::Open(const std::string& name)
{
    Close();
    memory_.Open(name);
    if (!memory_.HasBytes())
        OpenDiskFile(name);
}

void FileStream::OpenDiskFile(const std::string& name)
{
    CloseFile();
    file_ = OpenLocalisedFileForReading(name, "rb");
}

bool FileStream::IsOpen() const
{
    return memory_.HasBytes() || file_ != nullptr;
}

std::size_t FileStream::Read(void* buffer, std::size_t count)
{
    if (memory_.HasBytes()) {
        const std::size_t left = static_cast<std::size_t>(std::max(memory_.Size() - memory_.Position(), 0));
        // A short count marks the end: with size 10 and position 8, asking for 4 bytes returns 2.
        const std::size_t n = std::min(count, left);
        if (n > 0) {
            std::memcpy(buffer, memory_.Data() + memory_.Position(), n);
            memory_.SetPosition(memory_.Position() + static_cast<int>(n));
        }
        return n;
    }
    if (file_)
        return std::fread(buffer, 1, count, file_);
    return 0;
}

bool FileStream::IsEof() const
{
    // True as soon as the last byte is taken, whereas feof below turns true only after a read has
    // run into the end.
    if (memory_.HasBytes())
        return memory_.Position() >= memory_.Size();
    if (file_)
        return std::feof(file_) != 0;
    return true;
}

int FileStream::GetSize() const
{
    if (memory_.HasBytes())
        return memory_.Size();
    if (!file_)
        return 0;
    // The size is found by seeking to the end, so the position is saved and restored around it.
    std::fpos_t position;
    if (std::fgetpos(file_, &position) != 0)
        return 0;
    long length = -1;
    if (std::fseek(file_, 0, SEEK_END) == 0)
        length = std::ftell(file_);
    std::fsetpos(file_, &position);
    return length < 0 ? 0 : static_cast<int>(std::min<long>(length, INT_MAX));
}

void FileStream::Rewind()
{
    if (memory_.HasBytes())
        memory_.SetPosition(0);
    else if (file_)
        std::fseek(file_, 0, SEEK_SET);
}

std::string FileStream::ReadLine()
{
    std::string line;
    if (memory_.HasBytes()) {
        const char* data = memory_.Data();
        const int size = memory_.Size();
        int pos = memory_.Position();
        const int start = pos;
        while (pos < size && data[pos] != '\n' && data[pos] != '\r')
            ++pos;
        line.assign(data + start, data + pos);
        // The whole run of breaks is consumed, so "a\r\n\r\nb" gives "a", then "b". A break at the
        // very start gives an empty line, so an empty result alone does not mean the end.
        while (pos < size && (data[pos] == '\n' || data[pos] == '\r'))
            ++pos;
        memory_.SetPosition(pos);
        return line;
    }
    if (!file_)
        return line;
    // Here breaks are skipped before the line: the loop below consumes just one, leaving the '\n'
    // of "\r\n" to the next call. An int keeps EOF distinct from the byte 0xFF.
    int c = std::getc(file_);
    while (c == '\n' || c == '\r')
        c = std::getc(file_);
    line.reserve(64);
    while (c != EOF && c != '\n' && c != '\r') {
        line.push_back(static_cast<char>(c));
        c = std::getc(file_);
    }
    return line;
}

void FileStream::Close()
{
    memory_.Close();
    CloseFile();
}

void FileStream::CloseFile()
{
    if (file_) {
        std::fclose(file_);
        // Cleared so that a repeated close, as from Close and then the destructor, does nothing.
        file_ = nullptr;
    }
}
