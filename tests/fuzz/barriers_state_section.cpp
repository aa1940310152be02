// The barriers' section of the field's state file, on a level of a complete
// and an incomplete barrier: a section is read whole or refused with the
// barriers kept; what it read agrees with the squares' links, writes the same
// bytes again, and runs.

#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/features/Barriers.h"
#include "game/field/features/BarriersInstall.h"
#include "MM/Manager.h"

namespace {

const char* const kLevel =
    "<Level><Barriers><Barrier><Stone x=\"2\" y=\"2\"/><Sensor x=\"0\" y=\"0\"/><Sensor x=\"5\" y=\"5\"/>"
    "</Barrier><Barrier><Sensor x=\"0\" y=\"5\"/></Barrier></Barriers></Level>";

// Made once (fuzz::ReusedField).
fuzz::BareableField* MakeField()
{
    InstallBarriers(FieldServices::Get());
    // No sound device: the sound library's own start-up is not clean
    // under the guard-page allocator.
    MM::Manager::Instance().Shutdown();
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

Barriers& TheBarriers() { return static_cast<Barriers&>(*Field().features[GameField::kBarriers]); }

// The level again: a gate opened by an earlier input gave its squares away.
void ReadLevel()
{
    std::string text(kLevel);
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    TheBarriers().ReadLevelElement(*document.first_node("Level"));
}

std::vector<std::uint8_t> Saved()
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    TheBarriers().SaveState(out);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ReusedField reused(MakeField, LayField);
    GameField& field = *reused;
    Barriers& barriers = TheBarriers();
    ReadLevel();
    const std::vector<std::uint8_t> before = Saved();
    // A block of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    FieldStateReader in(bytes.data(), bytes.data() + bytes.size());
    if (!barriers.LoadState(in)) {
        FUZZ_CHECK(Saved() == before);
        return 0;
    }
    for (std::size_t i = 0; i < barriers.Items().size(); ++i) {
        const Barrier& barrier = *barriers.Items()[i];
        FUZZ_CHECK(barrier.index == static_cast<int>(i) && barrier.charged >= 0 && barrier.charged <= 2);
        if (barrier.stone && barrier.stone->active)
            FUZZ_CHECK(field.GetSquare(barrier.stone->column, barrier.stone->row)->barrier == barrier.index);
        for (int k = 0; k < 2; ++k)
            if (barrier.sensors[k]) {
                FUZZ_CHECK(barrier.sensors[k]->number == k);
                FUZZ_CHECK(field.GetSquare(barrier.sensors[k]->column, barrier.sensors[k]->row)->barrierSensor == k);
            }
    }
    const std::vector<std::uint8_t> written = Saved();
    FieldStateReader again(written);
    FUZZ_CHECK(barriers.LoadState(again));
    FUZZ_CHECK(Saved() == written);
    // What was read runs: charges, keys and the gate.
    for (int frame = 0; frame < 3; ++frame)
        barriers.Update(0.2f);
    return 0;
}
