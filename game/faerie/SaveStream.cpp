/*
 * Moves typed values between the caller and one in-memory buffer that a save fills or a loaded
 * file supplies. The fixed-size routines, strings and messages are layers that all end in
 * SaveStream::Transfer, which checks mode, failure and room on the single shared instance. A run
 * is an open, a sequence of value calls, then a close. The bytes carry no field names or types, so
 * a load must make its calls in exactly the order of the save. A failure sticks until the stream
 * is reset, and an open or a close resets it.
 */
#include "game/faerie/SaveStream.h"

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/SafeWrite.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Strings at or above this length cannot be read back.
constexpr std::uint32_t kMaxStringLength = 256;
// A damaged file must not make a message reader loop on empty strings.
constexpr int kMaxAttributesPerData = 16;
// With the limit above, one message can yield at most 1024 * 16 = 16384 attributes before reading
// fails.
constexpr int kMaxDataPerMessage = 1024;

// The markers travel as ordinary strings and are recognised by their text, so changing one makes
// existing saves with message variables unreadable.
const char* const kBeginData = "tag_begin_data";
const char* const kEndData = "tag_end_data";
const char* const kMessageEnd = "tag_message_end";

// Shifts fix the byte order whatever the machine: 258 is stored as 2, 1, 0, 0.
bool TransferU32(std::uint32_t& value)
{
    unsigned char raw[4];
    if (SaveStreamIsWriting()) {
        for (int i = 0; i < 4; ++i)
            raw[i] = static_cast<unsigned char>(value >> (8 * i));
        return SaveStream::Instance().Transfer(raw, 4);
    }
    // The value is put together only after all four bytes have arrived, so a short read leaves it
    // unchanged.
    if (!SaveStream::Instance().Transfer(raw, 4))
        return false;
    value = std::uint32_t(raw[0]) | (std::uint32_t(raw[1]) << 8) | (std::uint32_t(raw[2]) << 16) |
            (std::uint32_t(raw[3]) << 24);
    return true;
}

// Reads the whole file, refusing one above the limit; false with a log line.
bool ReadFileBounded(const std::string& path, std::string& bytes)
{
    // The pointer closes the file on each return below, including a refusal halfway through.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenDiskFileForReading(path), &std::fclose);
    if (!file) {
        LogErrorCaptioned("Save stream", "cannot open \"" + path + "\"");
        return false;
    }
    std::string data;
    char chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (got == 0)
            break;
        // Checked before the append, so the text in memory never passes the limit.
        if (data.size() + got > SaveStream::kMaxBytes) {
            LogErrorCaptioned("Save stream", "\"" + path + "\" is larger than 16 MiB and is not read");
            return false;
        }
        data.append(chunk, got);
    }
    // fread returns 0 both at the end of a file and on an error; only ferror tells them apart.
    if (std::ferror(file.get())) {
        LogErrorCaptioned("Save stream", "cannot read \"" + path + "\"");
        return false;
    }
    bytes = std::move(data);
    return true;
}

}  // namespace

SaveStream& SaveStream::Instance()
{
    static SaveStream stream;
    return stream;
}

bool SaveStream::Fail()
{
    failed = true;
    return false;
}

bool SaveStream::Transfer(void* data, std::size_t n)
{
    // A closed stream refuses quietly, while a stream with a mode but no open file is marked
    // failed, so a caller that ignored a failed open still finds out.
    if ((mode != kWriting && mode != kReading) || !open || failed)
        return mode == kClosed ? false : Fail();
    if (mode == kWriting) {
        // Written as a subtraction because size plus n could wrap around for a huge n; the buffer
        // never grows past the limit, so the difference cannot.
        if (n > kMaxBytes - bytes.size()) {
            LogErrorCaptioned("Save stream", "the save is larger than 16 MiB and is not written");
            return Fail();
        }
        bytes.append(static_cast<const char*>(data), n);
        return true;
    }
    // With 10 bytes held and position 8, a request for 4 fails because only 2 are left, and the
    // position stays at 8.
    if (n > bytes.size() - position) {
        LogErrorCaptioned("Save stream", "\"" + path + "\" ends early: " + std::to_string(n) + " bytes wanted, " +
                                             std::to_string(bytes.size() - position) + " left");
        return Fail();
    }
    std::memcpy(data, bytes.data() + position, n);
    position += n;
    return true;
}

void ResetSaveStream()
{
    SaveStream& s = SaveStream::Instance();
    s.mode = SaveStream::kClosed;
    s.open = false;
    s.failed = false;
    s.path.clear();
    s.bytes.clear();
    // clear alone keeps the capacity, which may be up to 16 MiB after a large save.
    s.bytes.shrink_to_fit();
    s.position = 0;
}

bool OpenSaveStream(int mode, const std::string& path)
{
    ResetSaveStream();
    SaveStream& s = SaveStream::Instance();
    // Set before the path is checked, so that value calls after a failed open count as failures
    // and not as calls on a closed stream.
    s.mode = mode;
    s.path = path;
    // A zero byte inside the name would cut it short in C file functions and point to a different
    // file.
    if (path.empty() || path.find('\0') != std::string::npos) {
        LogErrorCaptioned("Save stream", "no usable file name");
        return false;
    }
    // Writing touches no file yet; the target is first used at close.
    if (mode == SaveStream::kWriting)
        s.open = true;
    else if (mode == SaveStream::kReading)
        s.open = ReadFileBounded(path, s.bytes);
    return s.open;
}

bool OpenSaveStreamOnBytes(std::string_view bytes)
{
    ResetSaveStream();
    SaveStream& s = SaveStream::Instance();
    s.mode = SaveStream::kReading;
    if (bytes.size() > SaveStream::kMaxBytes) {
        LogErrorCaptioned("Save stream", "the bytes are larger than 16 MiB and are not read");
        return false;
    }
    s.bytes.assign(bytes.data(), bytes.size());
    s.open = true;
    return true;
}

bool CloseSaveStream()
{
    SaveStream& s = SaveStream::Instance();
    bool landed = false;
    if (s.mode == SaveStream::kWriting && s.open) {
        // A failed save never reaches the safe write, so a partial buffer cannot replace the
        // previous file.
        if (s.failed)
            LogErrorCaptioned("Save stream", "the save to \"" + s.path + "\" failed; the previous file is kept");
        else
            landed = WriteFileSafely(s.path, s.bytes.data(), s.bytes.size());
    } else if (s.mode == SaveStream::kReading && s.open) {
        // Unread bytes are no failure here; a caller that cares asks SaveStreamBytesLeft before
        // closing.
        landed = !s.failed;
    }
    // Last, because it clears the path, the bytes and the failed flag that the result depends on.
    ResetSaveStream();
    return landed;
}

bool SaveStreamIsWriting() { return SaveStream::Instance().mode == SaveStream::kWriting; }
bool SaveStreamIsReading() { return SaveStream::Instance().mode == SaveStream::kReading; }
bool SaveStreamFailed() { return SaveStream::Instance().failed; }

std::size_t SaveStreamBytesLeft()
{
    const SaveStream& s = SaveStream::Instance();
    if (!s.open)
        return 0;
    if (s.mode == SaveStream::kReading)
        return s.bytes.size() - s.position;
    if (s.mode == SaveStream::kWriting)
        return SaveStream::kMaxBytes - s.bytes.size();
    return 0;
}

// The view points into the stream's own buffer, so use it before the next write, open, reset or
// close.
std::string_view SaveStreamBytes() { return SaveStream::Instance().bytes; }

bool SerializeInt(std::int32_t& value)
{
    // The casts keep the bit pattern, so -1 travels as four bytes of 255 and comes back as -1.
    std::uint32_t raw = static_cast<std::uint32_t>(value);
    if (!TransferU32(raw))
        return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool SerializeInt(float& value)
{
    std::uint32_t raw;
    // Copies the bits rather than converting the number, so the float returns exactly as it was.
    std::memcpy(&raw, &value, 4);
    if (!TransferU32(raw))
        return false;
    std::memcpy(&value, &raw, 4);
    return true;
}

// The compound values go through a copy, so that a short read leaves them whole.
bool SerializeInt(IPoint& value)
{
    IPoint v = value;
    if (!SerializeInt(v.x) || !SerializeInt(v.y))
        return false;
    value = v;
    return true;
}

bool SerializeInt(FPoint& value)
{
    FPoint v = value;
    if (!SerializeInt(v.x) || !SerializeInt(v.y))
        return false;
    value = v;
    return true;
}

bool SerializeInt(IRect& value)
{
    IRect v = value;
    if (!SerializeInt(v.x) || !SerializeInt(v.y) || !SerializeInt(v.width) || !SerializeInt(v.height))
        return false;
    value = v;
    return true;
}

bool SerializeInt(Color& value)
{
    unsigned char raw[4] = {value.r, value.g, value.b, value.a};
    // One transfer for all four channels, so a colour is read whole or not at all.
    if (!SaveStream::Instance().Transfer(raw, 4))
        return false;
    value = Color(raw[0], raw[1], raw[2], raw[3]);
    return true;
}

bool SerializeBool(bool& value)
{
    unsigned char raw = value ? 1 : 0;
    if (!SaveStream::Instance().Transfer(&raw, 1))
        return false;
    value = raw != 0;
    return true;
}

bool SerializeString(std::string& value)
{
    SaveStream& s = SaveStream::Instance();
    if (s.mode != SaveStream::kWriting && s.mode != SaveStream::kReading)
        return false;
    if (s.mode == SaveStream::kWriting) {
        // Tested before the length, so a stream that has already failed does not log a second
        // error for a long string.
        if (s.failed || !s.open)
            return s.Fail();
        // A string the reader would refuse is not written at all.
        if (value.size() >= kMaxStringLength) {
            Log::Instance().WriteError("Error on SaveStringToFile!", std::to_string(value.size()));
            return s.Fail();
        }
        std::uint32_t length = static_cast<std::uint32_t>(value.size());
        std::string copy = value;
        // "abc" takes 7 bytes: 3, 0, 0, 0 and the three letters. An empty string is just its zero
        // length.
        return TransferU32(length) && s.Transfer(copy.data(), copy.size());
    }
    std::uint32_t length = 0;
    if (!TransferU32(length))
        return false;
    // Must come before the transfer: the buffer has room for 255 bytes and the closing zero.
    if (length >= kMaxStringLength) {
        Log::Instance().WriteError("Error on LoadStringFromFile!", std::to_string(length));
        value.clear();
        return s.Fail();
    }
    char buffer[kMaxStringLength];
    if (!s.Transfer(buffer, length))
        return false;
    buffer[length] = '\0';
    value = buffer;  // a stored zero byte ends the text
    return true;
}

namespace {

// The order of fields here is the format, and ReadMessage must follow it step by step. The copies
// exist because the value routines take references they may also fill.
bool WriteMessage(Message& message)
{
    std::string publisher = message.getPublisher();
    std::string data = message.getData();
    std::int32_t integer = message.getIntegerParam();
    if (!SerializeString(publisher) || !SerializeString(data) || !SerializeInt(integer))
        return false;

    // The variables write themselves into a scratch element, and only the attributes of its Data
    // children travel.
    TiXmlElement temp("message");
    message.getVariables().SaveXml(&temp);
    std::string beginData = kBeginData, endData = kEndData;
    for (TiXmlElement* element = temp.FirstChildElement("Data"); element;
         element = element->NextSiblingElement("Data")) {
        if (!SerializeString(beginData))
            return false;
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
            std::string name = attribute->Name();
            std::string value = attribute->Value();
            if (!SerializeString(name) || !SerializeString(value))
                return false;
        }
        if (!SerializeString(endData))
            return false;
    }
    std::string end = kMessageEnd;
    return SerializeString(end);
}

bool ReadFailure(const char* text, const std::string& publisher)
{
    // Also covers faults of content, such as too many blocks, that Transfer cannot notice, so the
    // whole load is refused at close.
    Log::Instance().WriteError(text, publisher);
    SaveStream::Instance().Fail();
    return false;
}

bool ReadMessage(Message& message)
{
    std::string publisher, data;
    std::int32_t integer = 0;
    if (!SerializeString(publisher))
        return ReadFailure("QSaveError Message save000", "");
    if (!SerializeString(data))
        return ReadFailure("QSaveError Message save0", publisher);
    if (!SerializeInt(integer))
        return ReadFailure("QSaveError Message save1", publisher);
    // Replaced before the variables are read, so after a false return the message may be half
    // filled and must not be used.
    message = Message(publisher, data, integer);

    TiXmlElement temp("message");
    std::string tag;
    if (!SerializeString(tag))
        return ReadFailure("QSaveError Message save2", publisher);
    int blocks = 0;
    // One block with a single attribute arrives as begin marker, name, value, end marker, and then
    // the tag that decides whether another block follows.
    while (tag == kBeginData) {
        if (++blocks > kMaxDataPerMessage)
            return ReadFailure("QSaveError Message too many Data blocks", publisher);
        // InsertEndChild stores a copy, so attributes must go to the element it returns.
        TiXmlElement* element = temp.InsertEndChild(TiXmlElement("Data"))->ToElement();
        std::string name;
        if (!SerializeString(name))
            return ReadFailure("QSaveError Message save3", publisher);
        int attributes = 0;
        while (name != kEndData) {
            if (++attributes > kMaxAttributesPerData)
                return ReadFailure("QSaveError Message too many attributes", publisher);
            // TinyXML cannot add an attribute beside one without a name; no
            // save holds one.
            if (name.empty())
                return ReadFailure("QSaveError Message attribute without a name", publisher);
            std::string value;
            if (!SerializeString(value))
                return ReadFailure("QSaveError Message save4", publisher);
            element->SetAttribute(name.c_str(), value.c_str());
            // Fetches either the next name or the end marker, which the loop condition then tests.
            if (!SerializeString(name))
                return ReadFailure("QSaveError Message save5", publisher);
        }
        if (!SerializeString(tag))
            return ReadFailure("QSaveError Message save6", publisher);
    }
    message.getVariables().LoadXml(&temp);
    return true;
}

}  // namespace

bool SerializeMessage(Message& message)
{
    if (SaveStreamIsWriting())
        return WriteMessage(message);
    if (SaveStreamIsReading())
        return ReadMessage(message);
    return false;
}
