// The receiver's record and the bomb section of the field's state file: the
// first byte picks which. A record is read whole or refused with nothing
// changed; what it read writes as many bytes, which read back and write the
// same again (a flag byte reads as true or false), and runs.

#include <vector>

#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/EnergyReceiver.h"
#include "game/field/features/ReceiverAndBombInstall.h"
#include "MM/Manager.h"

namespace {

// Made once (fuzz::ReusedField).
fuzz::BareableField* MakeField()
{
    InstallReceiversAndBombs(FieldServices::Get());
    MM::Manager::Instance().Shutdown();
    return new fuzz::BareableField("GameField");
}

// How each input finds the field.
void LayField(GameField* made)
{
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            Square square(c, r);
            square.chip = (c + r) % 3;
            square.energyCount[0] = c == 4 && r == 4;
            made->squares.push_back(square);
        }
    made->RebuildBoard();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const fuzz::ReusedField reused(MakeField, LayField);
    GameField& field = *reused;
    // A block of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    FieldStateReader in(bytes.data(), bytes.data() + bytes.size());
    std::vector<std::uint8_t> again, twice;
    FieldStateWriter out(again), twiceOut(twice);
    if (data[0] % 2 == 0) {
        EnergyReceiver receiver;
        receiver.x = 17;
        if (!receiver.LoadState(in)) {
            FUZZ_CHECK(receiver.x == 17 && receiver.width == 3);
            return 0;
        }
        FUZZ_CHECK(GameField::ReceiverOnBoard(receiver) && receiver.width <= 5 && receiver.height <= 5);
        FUZZ_CHECK(receiver.element >= 0 && receiver.element <= 3);
        receiver.SaveState(out);
        EnergyReceiver back;
        FieldStateReader reread(again);
        FUZZ_CHECK(back.LoadState(reread));
        back.SaveState(twiceOut);
        for (int i = 0; i < 3; ++i)
            receiver.Update(0.1f);
    } else {
        BombFields& bombs = static_cast<BombFields&>(*field.features[GameField::kBombFields]);
        bombs.Clear();
        bombs.bombs.push_back(std::make_unique<BombField>(&field));
        bombs.bombs[0]->position = IPoint(2, 3);
        if (!bombs.LoadState(in)) {
            FUZZ_CHECK(bombs.bombs.size() == 1 && bombs.bombs[0]->position == IPoint(2, 3));
            return 0;
        }
        for (const auto& bomb : bombs.bombs)
            FUZZ_CHECK(BombField::PositionOnBoard(bomb->position) && bomb->state >= 0 && bomb->state <= 3);
        bombs.SaveState(out);
        BombFields back(&field);
        FieldStateReader reread(again);
        FUZZ_CHECK(back.LoadState(reread));
        back.SaveState(twiceOut);
        for (int i = 0; i < 3; ++i)
            bombs.UpdateAll(0.4f);
        FUZZ_CHECK(field.sentinel.bombField == -1);
    }
    const std::size_t used = bytes.size() - in.Remaining();
    FUZZ_CHECK(again.size() == used && twice == again);
    return 0;
}
