#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Bytes of one file held in memory: an entry of a tar pack (not owned; the
// mapping lives for the whole run) or, with loadWholeFile, a whole disk file
// read into a buffer of its own.
class MemoryFileReader {
public:
    explicit MemoryFileReader(bool loadWholeFile) : loadWholeFile_(loadWholeFile) {}

    // Releases what it held; then with loadWholeFile reads the plain disk name
    // whole, else takes the packed entry of the name (localised name first).
    void Open(const std::string& name);
    void Close();

    bool HasBytes() const { return data_ != nullptr; }
    const char* Data() const { return data_; }
    int Size() const { return size_; }
    int Position() const { return position_; }
    void SetPosition(int position) { position_ = position; }
    const std::string& Name() const { return name_; }
    bool LoadsWholeFile() const { return loadWholeFile_; }

private:
    const char* data_ = nullptr;
    int size_ = 0;
    int position_ = 0;
    std::string name_;
    std::unique_ptr<char[]> owned_;
    bool loadWholeFile_;
};

// An input file read from memory (a packed entry, or a whole file loaded
// first) or from disk. Used by one thread at a time.
class FileStream {
public:
    explicit FileStream(int loadWholeFile = 0);
    FileStream(const std::string& name, int loadWholeFile);
    // Disk only: runs OpenDiskFile on the name.
    explicit FileStream(const std::string& name);
    ~FileStream();

    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Memory first; the disk (localised name, then name) when nothing was found.
    void Open(const std::string& name);
    // Disk only: the localised name, then the name, both "rb".
    void OpenDiskFile(const std::string& name);

    bool IsOpen() const;
    // Copies up to count bytes; returns how many.
    std::size_t Read(void* buffer, std::size_t count);
    bool IsEof() const;
    int GetSize() const;
    void Rewind();
    // One line without its end; line ends in a row are skipped, so empty lines
    // come back only at the start of data or at the end.
    std::string ReadLine();
    void Close();

    // The disk side alone (image decoders hand the FILE* to their libraries).
    bool HasFile() const { return file_ != nullptr; }
    std::FILE* GetFile() const { return file_; }
    // Forgets the FILE* without closing it (the caller has taken it over).
    void ResetFile() { file_ = nullptr; }
    void CloseFile();

private:
    MemoryFileReader memory_;
    std::FILE* file_ = nullptr;
};
