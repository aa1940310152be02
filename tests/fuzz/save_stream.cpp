// The save stream's value routines over a stream opened on the input: the
// fixed-size values, a string, then message records until one fails. Every
// read stays inside the bytes, a refused read marks the stream failed, and
// no string longer than 255 bytes comes back.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/faerie/SaveStream.h"
#include "foundation/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    FUZZ_CHECK(OpenSaveStreamOnBytes(input));
    std::int32_t i = 0;
    float f = 0;
    IPoint ip;
    FPoint fp;
    IRect rect;
    Color color;
    bool flag = false;
    std::string text;
    bool ok = SerializeInt(i) && SerializeInt(f) && SerializeInt(ip) && SerializeInt(fp) && SerializeInt(rect) &&
              SerializeInt(color) && SerializeBool(flag) && SerializeString(text);
    FUZZ_CHECK(text.size() < 256);
    std::size_t left = SaveStreamBytesLeft();
    for (int n = 0; ok && n < 64 && left > 0; ++n) {
        Message message;
        ok = SerializeMessage(message);
        FUZZ_CHECK(message.getPublisher().size() < 256 && message.getData().size() < 256);
        FUZZ_CHECK(SaveStreamBytesLeft() <= left);
        left = SaveStreamBytesLeft();
    }
    FUZZ_CHECK(ok != SaveStreamFailed());
    FUZZ_CHECK(CloseSaveStream() == ok);
    return 0;
}
