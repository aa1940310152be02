/*
 * Decodes and encodes effect data held whole in memory. The reader's calls share one position and
 * one sticky failure flag, so a caller can read a run of fields and test Ok() once afterwards. The
 * writer appends to its buffer until SaveFile hands the whole of it to the safe write.
 */
#include "particles/BinaryStream.h"

#include <cstring>

#include "foundation/FileAccess.h"
#include "foundation/FileStream.h"
#include "foundation/SafeWrite.h"

bool BinaryReader::LoadFile(const std::string& path)
{
    // Resetting all three lets one reader serve several files. An empty file loads successfully
    // and fails at its first read.
    buffer_.clear();
    position_ = 0;
    failed_ = false;
    if (!ResourceFileExists(path))
        return false;
    FileStream file;
    file.Open(path);
    if (!file.IsOpen())
        return false;
    const int size = file.GetSize();
    if (size < 0)
        return false;
    buffer_.resize(std::size_t(size));
    if (file.Read(buffer_.data(), buffer_.size()) != buffer_.size()) {
        buffer_.clear();
        return false;
    }
    return true;
}

bool BinaryReader::Take(void* out, std::size_t count)
{
    // The position never passes the end of the buffer, so the subtraction cannot wrap. Zeroing the
    // output matters because the callers pass uninitialised locals.
    if (failed_ || buffer_.size() - position_ < count) {
        failed_ = true;
        std::memset(out, 0, count);
        return false;
    }
    std::memcpy(out, buffer_.data() + position_, count);
    position_ += count;
    return true;
}

std::int32_t BinaryReader::ReadInt()
{
    std::uint8_t b[4];
    Take(b, 4);
    // Widening to unsigned comes first because a byte of 128 or more shifted by 24 would overflow
    // an int. Bytes 1, 2, 0, 0 give 1 + 512 = 513.
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                     std::uint32_t(b[3]) << 24);
}

float BinaryReader::ReadFloat()
{
    const std::uint32_t bits = static_cast<std::uint32_t>(ReadInt());
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

bool BinaryReader::ReadBool()
{
    std::uint8_t b;
    Take(&b, 1);
    return b != 0;
}

std::string BinaryReader::ReadString()
{
    const std::int32_t count = ReadInt();
    // Checking before the string is built keeps a broken count from causing a huge allocation or a
    // read outside the buffer.
    if (count < 0 || std::size_t(count) > Remaining() || std::size_t(count) > MaxStringBytes) {
        failed_ = true;
        return std::string();
    }
    std::string text(reinterpret_cast<const char*>(buffer_.data() + position_), std::size_t(count));
    position_ += std::size_t(count);
    return text;
}

void BinaryWriter::PutU32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        buffer_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void BinaryWriter::WriteInt(std::int32_t value) { PutU32(static_cast<std::uint32_t>(value)); }

void BinaryWriter::WriteFloat(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bits);
}

void BinaryWriter::WriteBool(bool value) { buffer_.push_back(value ? 1 : 0); }

void BinaryWriter::WriteString(const std::string& value)
{
    WriteInt(static_cast<std::int32_t>(value.size()));
    buffer_.insert(buffer_.end(), value.begin(), value.end());
}

bool BinaryWriter::SaveFile(const std::string& path) const
{
    return WriteFileSafely(path, buffer_.data(), buffer_.size());
}
