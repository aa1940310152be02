// The Lua fields', energy-speed fields' and snap gadgets' records of the
// field's state file, read one after the other from the input: each is read
// whole or refused with nothing changed, and what was read writes the same
// bytes again.

#include <vector>

#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/features/EnergySpeedFields.h"
#include "game/field/features/LuaFields.h"
#include "game/field/features/SnapGadgets.h"
#include "gui/MessageManagerImpl.h"

namespace {

// Made once (fuzz::ReusedField).
fuzz::BareableField* MakeField()
{
    return new fuzz::BareableField("GameField");
}

// How each input finds the field.
void LayField(GameField* made)
{
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            made->squares.emplace_back(c, r);
    made->RebuildBoard();
}

GameField& Field() { return fuzz::CurrentField(); }

template <class T>
std::vector<std::uint8_t> Written(const T& collection)
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    FUZZ_CHECK(collection.SaveState(out));
    return bytes;
}

// Reads one record from the stream; false when it was refused.
template <class T>
bool ReadOne(T& collection, FieldStateReader& in)
{
    const std::vector<std::uint8_t> before = Written(collection);
    const std::size_t left = in.Remaining();
    if (!collection.LoadState(in)) {
        FUZZ_CHECK(Written(collection) == before);
        return false;
    }
    // Exactly the bytes taken are written again.
    const std::vector<std::uint8_t> again = Written(collection);
    FUZZ_CHECK(again.size() == left - in.Remaining());
    T copy(&Field());
    FieldStateReader reread(again);
    FUZZ_CHECK(copy.LoadState(reread) && reread.Remaining() == 0);
    FUZZ_CHECK(Written(copy) == again);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ReusedField reused(MakeField, LayField);
    GameField& field = *reused;
    // A block of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    FieldStateReader in(bytes.data(), bytes.data() + bytes.size());
    LuaFields lua(&field);
    EnergySpeedFields speeds(&field);
    SnapGadgets snaps(&field);
    if (!ReadOne(lua, in) || !ReadOne(speeds, in) || !ReadOne(snaps, in))
        return 0;
    // What was read runs.
    lua.UpdateAll();
    speeds.UpdateAll();
    snaps.UpdateActive(0.1f);
    snaps.Update(0.1f);
    Core::messageManager.ClearAll();
    return 0;
}
