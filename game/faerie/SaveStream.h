#pragma once

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Message;

// The one binary stream of the faerie and quest saves: a mode (0 writing,
// 1 reading, 2 closed) and the bytes of one file, held in memory. A save is
// gathered in memory and lands with a safe write on close; a load takes the
// whole file in at open. Every value routine below is symmetric: it writes
// its value in mode 0 and fills it in mode 1, so a save and its load are the
// same sequence of calls.
//
// After the first failure (a short read, a refused string, a full buffer)
// every routine returns false and touches nothing, and CloseSaveStream
// reports the failure: a caller can refuse a whole save with one test.
// Main thread only; one save or load runs from open to close.
class SaveStream
{
public:
    enum Mode { kWriting = 0, kReading = 1, kClosed = 2 };

    // Neither a save nor a file read may be larger than this.
    static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;

    static SaveStream& Instance();

    int mode = kClosed;
    // Whether a file is open: a target path for writing, a file read for reading.
    bool open = false;
    bool failed = false;
    std::string path;
    std::string bytes;
    std::size_t position = 0;

    // The raw transfer of every routine: n bytes out of or into data.
    bool Transfer(void* data, std::size_t n);
    // Marks the stream failed (once) and returns false.
    bool Fail();
};

// Forgets whatever is open (see ResetSaveStream), sets the mode, then for
// mode 0 prepares a save to path and for mode 1 reads the file at path whole.
// Returns whether a file is open; the mode stays as asked either way.
bool OpenSaveStream(int mode, const std::string& path);
// Reading over bytes in memory in place of a file (tests, fuzzing).
bool OpenSaveStreamOnBytes(std::string_view bytes);
// Mode 2; a save in progress is dropped and its previous file stays as it was.
void ResetSaveStream();
// Ends the save or load and closes the stream. Writing: the bytes land with
// a safe write; true only when every write succeeded and the file landed.
// Reading: true when every read succeeded. Closed: false.
bool CloseSaveStream();

bool SaveStreamIsWriting();
bool SaveStreamIsReading();
// Whether a routine has failed since the stream was opened.
bool SaveStreamFailed();
// Reading: the bytes not read yet; writing: the room left in the buffer.
std::size_t SaveStreamBytesLeft();
// The whole file read (or the bytes written so far).
std::string_view SaveStreamBytes();

// Fixed-size values, little-endian, field by field.
bool SerializeInt(std::int32_t& value);
bool SerializeInt(float& value);
bool SerializeInt(IPoint& value);  // x, y
bool SerializeInt(FPoint& value);  // x, y
bool SerializeInt(IRect& value);   // x, y, width, height
bool SerializeInt(Color& value);   // r, g, b, a
// One byte, 0 or 1; any non-zero byte reads as true.
bool SerializeBool(bool& value);
// A u32 length, then the bytes. Lengths of 256 or more are refused both ways.
bool SerializeString(std::string& value);
// Publisher, data, integer, the variables' XML attribute pairs between
// "tag_begin_data" and "tag_end_data", then "tag_message_end". The target
// layer does not travel.
bool SerializeMessage(Message& message);
