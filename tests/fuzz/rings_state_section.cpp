// The rings puzzles' section of the field's state file, on a level of two
// puzzles: a section is read whole or refused with the puzzles kept; what it
// read has sound entries, writes the same bytes again, and runs.

#include <cmath>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "MM/Manager.h"
#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/RingsInstall.h"
#include "game/field/features/RingsPuzzles.h"

namespace {

// The level, parsed once: the parse works in its text.
rapidxml::xml_document<char>& Level()
{
    static std::string text =
        "<Level><Rings><Puzzle x=\"2\" y=\"2\" holes=\"1010\"><Ring/><Ring holes=\"1010\"/><Ring dir=\"2\" "
        "holes=\"1010\"/></Puzzle><Puzzle x=\"6\" y=\"6\"><Ring/><Ring/><Ring holes=\"0111\"/><Ring/>"
        "<Ring dir=\"5\"/></Puzzle></Rings></Level>";
    static rapidxml::xml_document<char> document;
    static const bool parsed = (document.parse<0>(text.data()), true);
    (void)parsed;
    return document;
}

// Made once (fuzz::ReusedField).
fuzz::BareableField* MakeField()
{
    InstallRingsPuzzles(FieldServices::Get());
    // No sound device: the sound library's own start-up is not clean
    // under the guard-page allocator.
    MM::Manager::Instance().Shutdown();
    FieldViewRect = IRect(0, 0, 800, 600);
    return new fuzz::BareableField("GameField");
}

// How each input finds the field.
void LayField(GameField* made)
{
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r)
            made->squares.emplace_back(c, r);
    made->RebuildBoard();
    made->features[GameField::kRingsPuzzles]->ReadLevelElement(*Level().first_node("Level"));
}

GameField& Field() { return fuzz::CurrentField(); }

RingsPuzzles& Rings() { return static_cast<RingsPuzzles&>(*Field().features[GameField::kRingsPuzzles]); }

std::vector<std::uint8_t> Saved()
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    Rings().SaveState(out);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ReusedField reused(MakeField, LayField);
    RingsPuzzles& rings = Rings();
    const std::vector<std::uint8_t> before = Saved();
    // A block of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    FieldStateReader in(bytes.data(), bytes.data() + bytes.size());
    if (!rings.LoadState(in)) {
        FUZZ_CHECK(Saved() == before);
        return 0;
    }
    FUZZ_CHECK(rings.Puzzles().size() == 2);
    for (const auto& puzzle : rings.Puzzles()) {
        FUZZ_CHECK(!puzzle->rings.empty() && puzzle->rings.size() <= 5);
        for (std::size_t k = 0; k < puzzle->rings.size(); ++k) {
            const RingsPuzzle::Ring& ring = puzzle->rings[k];
            FUZZ_CHECK(ring.positions > 0 && ring.position >= 0 && ring.position < ring.positions);
            FUZZ_CHECK(ring.mode >= 0 && ring.mode <= 3 && ring.index == static_cast<int>(k));
            FUZZ_CHECK(std::isfinite(ring.angle) && std::isfinite(ring.step));
        }
    }
    const std::vector<std::uint8_t> written = Saved();
    FieldStateReader again(written);
    FUZZ_CHECK(rings.LoadState(again));
    FUZZ_CHECK(Saved() == written);
    // What was read runs: spins, snaps, the solved test and its channel.
    for (int frame = 0; frame < 4; ++frame)
        rings.Update(0.25f);
    for (const auto& puzzle : rings.Puzzles())
        for (const RingsPuzzle::Ring& ring : puzzle->rings)
            FUZZ_CHECK(ring.position >= 0 && ring.position < ring.positions);
    // The next input starts from the level's arrangement.
    std::vector<std::uint8_t> start = before;
    FieldStateReader reset(start);
    rings.LoadState(reset);
    return 0;
}
