/*
 * Turns values into a flat byte stream and back. The writer appends to a vector its caller owns;
 * the reader moves a cursor through a range it does not own, so those bytes must outlive it. The
 * stream carries no tags, so reads must follow the order and types of the writes. Both sides keep
 * a failure flag that nothing here sets back.
 */
#include "game/field/FieldState.h"

#include <cstring>

#include "foundation/Log.h"
#include "game/state/FieldAchievements.h"

void FieldStateWriter::WriteU32(std::uint32_t value)
{
    // Shifts fix the byte order on any machine: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void FieldStateWriter::WriteFloat(float value)
{
    std::uint32_t bits = 0;
    // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, not 1.
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(bits);
}

void FieldStateWriter::WriteBytes(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
}

void FieldStateWriter::SaveStringToFile(const std::string& text)
{
    if (text.size() > FieldStateReader::kMaxStringLength)
        ok_ = false;
    WriteU32(static_cast<std::uint32_t>(text.size()));
    WriteBytes(text.data(), text.size());
}

void FieldStateWriter::WriteAchievements(const FieldAchievements& record) { record.Write(out_); }

bool FieldStateReader::Take(std::size_t size, const std::uint8_t*& at)
{
    // Comparing the size with what is left, rather than adding it to the cursor, cannot overflow
    // for a huge size. A refused read leaves the cursor where it was.
    if (!ok_ || static_cast<std::size_t>(end_ - cursor_) < size) {
        ok_ = false;
        return false;
    }
    at = cursor_;
    cursor_ += size;
    return true;
}

bool FieldStateReader::ReadU8(std::uint8_t& value)
{
    const std::uint8_t* at = nullptr;
    if (!Take(1, at))
        return false;
    value = *at;
    return true;
}

bool FieldStateReader::ReadBool(bool& value)
{
    std::uint8_t byte = 0;
    if (!ReadU8(byte))
        return false;
    value = byte != 0;
    return true;
}

bool FieldStateReader::ReadU32(std::uint32_t& value)
{
    const std::uint8_t* at = nullptr;
    if (!Take(4, at))
        return false;
    // Each byte is widened before its shift; as a plain int, a high byte shifted by 24 would reach
    // the sign bit.
    value = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
            static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    return true;
}

bool FieldStateReader::ReadInt(std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (!ReadU32(bits))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

// Unlike the one-argument form, this one writes its target on failure too.
bool FieldStateReader::ReadInt(int& value, int fallbackOnFailure)
{
    std::int32_t read = 0;
    if (!ReadInt(read)) {
        value = fallbackOnFailure;
        return false;
    }
    value = read;
    return true;
}

bool FieldStateReader::ReadFloat(float& value)
{
    std::uint32_t bits = 0;
    if (!ReadU32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool FieldStateReader::ReadBytes(void* data, std::size_t size)
{
    const std::uint8_t* at = nullptr;
    if (!Take(size, at))
        return false;
    // A read of nothing may come with null pointers, which memcpy must not be given even for zero
    // bytes.
    if (size)
        std::memcpy(data, at, size);
    return true;
}

bool FieldStateReader::LoadStringFromFile(std::string& text)
{
    std::uint32_t length = 0;
    if (!ReadU32(length))
        return false;
    if (length > kMaxStringLength) {
        // The bytes after such a length are not a string of ours: the rest of
        // the stream would be read out of step, so the read fails.
        LogErrorCaptioned("Error on LoadStringFromFile!", std::to_string(length));
        text.clear();
        ok_ = false;
        return false;
    }
    const std::uint8_t* at = nullptr;
    if (!Take(length, at))
        return false;
    text.assign(reinterpret_cast<const char*>(at), length);
    return true;
}

bool FieldStateReader::ReadAchievements(FieldAchievements& record)
{
    if (!ok_)
        return false;
    // The record parses from the cursor without going through Take, so the flag is tested
    // beforehand and a refusal is carried into it here.
    if (!record.Read(cursor_, end_))
        ok_ = false;
    return ok_;
}

bool FieldStateReader::ReadCount(std::uint32_t& count, std::size_t recordSize, std::uint32_t limit)
{
    std::uint32_t read = 0;
    if (!ReadU32(read))
        return false;
    // Dividing avoids the overflow that count times size could bring. With 100 bytes left and
    // records of 12, a count of 8 passes and 9 fails. A record size of 0 leaves only the limit.
    if (read > limit || (recordSize && read > Remaining() / recordSize)) {
        ok_ = false;
        return false;
    }
    count = read;
    return true;
}
