#pragma once
// The in-memory stream of binary effect files: little-endian 32-bit ints and
// floats, one-byte booleans, strings as an int32 byte count and the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BinaryReader {
public:
    // Longest string a reader accepts.
    static constexpr std::size_t MaxStringBytes = 64 * 1024;

    BinaryReader() = default;
    explicit BinaryReader(std::vector<std::uint8_t> bytes) : buffer_(std::move(bytes)) {}

    // Finds the file in the packs, then on disk, and reads it whole; false
    // when there is no such file.
    bool LoadFile(const std::string& path);

    // A read past the end fails and the failure sticks: it and every later
    // read give zeros (an empty string) and Ok() stays false.
    std::int32_t ReadInt();
    float ReadFloat();
    bool ReadBool();
    // Fails for a negative count, one larger than what remains or than
    // MaxStringBytes.
    std::string ReadString();
    // Marks the stream failed (a record found its content impossible).
    void Fail() { failed_ = true; }

    bool Ok() const { return !failed_; }
    std::size_t Remaining() const { return failed_ ? 0 : buffer_.size() - position_; }
    std::size_t Position() const { return position_; }
    const std::vector<std::uint8_t>& Buffer() const { return buffer_; }

private:
    bool Take(void* out, std::size_t count);

    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

class BinaryWriter {
public:
    BinaryWriter() { buffer_.reserve(102400); }

    void WriteInt(std::int32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    void WriteString(const std::string& value);

    // Through the safe write: a temporary file beside the target, renamed
    // over it. False when it cannot be written.
    bool SaveFile(const std::string& path) const;

    const std::vector<std::uint8_t>& Buffer() const { return buffer_; }

private:
    void PutU32(std::uint32_t value);

    std::vector<std::uint8_t> buffer_;
};
