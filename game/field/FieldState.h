#pragma once
// The byte stream of the field's state file. Everything the field and its
// controllers, features and receivers keep goes through these two: values are
// little-endian, floats IEEE single precision, booleans one byte.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FieldAchievements;

class FieldStateWriter {
public:
    explicit FieldStateWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void WriteU8(std::uint8_t value) { out_.push_back(value); }
    void WriteBool(bool value) { out_.push_back(value ? 1 : 0); }
    void WriteU32(std::uint32_t value);
    void WriteInt(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteFloat(float value);
    void WriteBytes(const void* data, std::size_t size);
    // The 32-bit length, then the bytes without a terminator. A text the
    // reader refuses (longer than FieldStateReader::kMaxStringLength) is
    // still written, and marks the stream failed.
    void SaveStringToFile(const std::string& text);
    void WriteAchievements(const FieldAchievements& record);

    // False once a record could not be written so that it reads back; the
    // stream is then never stored.
    bool Ok() const { return ok_; }
    // For a writer of a record that finds it cannot write it whole.
    void Fail() { ok_ = false; }

    std::vector<std::uint8_t>& Bytes() { return out_; }
    std::size_t Size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
    bool ok_ = true;
};

// Reads over [begin, end). Every read is checked against what remains; the
// first failure is kept and every later read fails too, leaving its target
// as it was, so a caller may read a whole record and test Ok() once.
class FieldStateReader {
public:
    // The longest string the state file holds (its writer keeps them shorter).
    static constexpr std::uint32_t kMaxStringLength = 255;

    FieldStateReader(const std::uint8_t* begin, const std::uint8_t* end) : cursor_(begin), end_(end) {}
    explicit FieldStateReader(const std::vector<std::uint8_t>& bytes)
        : cursor_(bytes.data()), end_(bytes.data() + bytes.size())
    {
    }

    bool ReadU8(std::uint8_t& value);
    bool ReadBool(bool& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadInt(std::int32_t& value);
    bool ReadInt(int& value, int fallbackOnFailure);
    bool ReadFloat(float& value);
    bool ReadBytes(void* data, std::size_t size);
    // Refuses a length above kMaxStringLength with an error line (a failure,
    // the text empty).
    bool LoadStringFromFile(std::string& text);
    // A record the achievements refuse is a failure.
    bool ReadAchievements(FieldAchievements& record);
    // A count of records of at least `recordSize` bytes each: refused when
    // more than `limit` or more than what remains could hold.
    bool ReadCount(std::uint32_t& count, std::size_t recordSize, std::uint32_t limit);

    bool Ok() const { return ok_; }
    // Marks the stream failed, for a value a caller finds out of range.
    void Fail() { ok_ = false; }
    std::size_t Remaining() const { return ok_ ? static_cast<std::size_t>(end_ - cursor_) : 0; }
    // Whether what remains starts with these bytes; reads nothing.
    bool StartsWith(const std::vector<std::uint8_t>& bytes) const
    {
        return Remaining() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), cursor_);
    }

private:
    bool Take(std::size_t size, const std::uint8_t*& at);

    const std::uint8_t* cursor_;
    const std::uint8_t* end_;
    bool ok_ = true;
};
