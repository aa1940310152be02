// The controller section of the field's state file with the chain, line
// bonus and pieces kinds installed: a section is read whole or refused with
// nothing kept and nothing left in the field's list; what it read writes the
// same records again, and runs.

#include <vector>

#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldControllerSection.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/controllers/FieldControllerInstall.h"
#include "gui/ControllerManager.h"
#include "MM/Manager.h"

namespace {

// Made once (fuzz::ReusedField).
fuzz::BareableField* MakeField()
{
    InstallFieldControllers(FieldServices::Get());
    // No sound device: the panel texts play a sample on loading, and the
    // sound library's own start-up is not clean under the guard-page allocator.
    MM::Manager::Instance().Shutdown();
    return new fuzz::BareableField("GameField");
}

// How each input finds the field.
void LayField(GameField* made)
{
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            Square square(c, r);
            square.chip = (c + r) % 3;
            made->squares.push_back(square);
        }
    made->RebuildBoard();
    // The bonus panel the fillings name.
    made->bonusIndicators.resize(4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ReusedField reused(MakeField, LayField);
    GameField& field = *reused;
    // A block of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    FieldStateReader in(bytes.data(), bytes.data() + bytes.size());
    RestoredControllers restored;
    if (!LoadControllerSection(field, in, restored)) {
        FUZZ_CHECK(restored.empty());
        FUZZ_CHECK(field.controllers.empty());
        return 0;
    }
    FUZZ_CHECK(field.controllers.size() == restored.size());
    std::vector<std::uint8_t> written;
    FieldStateWriter out(written);
    FUZZ_CHECK(SaveControllerSection(field, out));
    FieldStateReader again(written);
    RestoredControllers second;
    FUZZ_CHECK(LoadControllerSection(field, again, second));
    FUZZ_CHECK(second.size() == restored.size());
    second.clear();
    // A few frames of what was restored, without the manager.
    for (int frame = 0; frame < 3; ++frame)
        for (auto& controller : restored)
            if (!controller->IsFinished())
                controller->Update(0.05f);
    restored.clear();
    // What they made on the way (removers, pieces) waits in the manager.
    Core::kernel.Clear();
    FUZZ_CHECK(field.controllers.empty());
    return 0;
}
