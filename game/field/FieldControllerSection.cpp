/*
 * Writes the field's controllers to its state file and reads them back. A section is its name, a
 * count, and per controller an index, a name and whatever bytes the controller writes itself. No
 * record stores its length, so reading has to consume exactly what saving wrote. Loading only
 * builds the controllers; AttachRestoredControllers then hands them to the field as a separate
 * step.
 */
#include "game/field/FieldControllerSection.h"

#include <limits>

#include "foundation/Log.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"

// Loading compares this text exactly, so changing it makes existing state files unreadable.
const char* const kControllerSectionName = "Control point 10_1";

namespace {

// The kinds that keep no state: their records are a name only.
bool IsKindWithoutState(const std::string& name)
{
    // The loader reads nothing after these names. A kind whose SaveState writes bytes must not be
    // listed, or the next record would start in the middle of them.
    static const char* const kinds[] = {"BonusChipLighter", "ChargeEffect", "ShowMaybeMove", "MoveFieldOnStart",
                                        "FieldMover",       "PiecesFly",    "ShowTimeUp",    "DelaySendMessage"};
    for (const char* kind : kinds)
        if (name == kind)
            return true;
    return false;
}

}  // namespace

bool SaveControllerSection(const GameField& field, FieldStateWriter& out, std::uint32_t firstIndex)
{
    out.SaveStringToFile(kControllerSectionName);
    out.WriteU32(static_cast<std::uint32_t>(field.controllers.size()));
    // Numbers run on from the caller's first index; the loader reads them only to step past them.
    std::uint32_t index = firstIndex;
    for (GameFieldController* controller : field.controllers) {
        out.WriteU32(index++);
        out.SaveStringToFile(controller->name);
        controller->SaveState(out);
    }
    return out.Ok();
}

bool LoadControllerSection(GameField& field, FieldStateReader& in, RestoredControllers& restored)
{
    // Collected here first, so that a failure at any record destroys what was made and leaves the
    // caller's list as it was.
    RestoredControllers made;
    std::string section;
    std::uint32_t count = 0;
    // Every record holds at least its index and its name's length.
    if (!in.LoadStringFromFile(section) || section != kControllerSectionName ||
        !in.ReadCount(count, 8, std::numeric_limits<std::uint32_t>::max())) {
        LogError("The field's state file: the controller section is damaged");
        return false;
    }
    const FieldControllerRestorers& restorers = FieldServices::Get().restorers;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        std::string name;
        if (!in.ReadU32(index) || !in.LoadStringFromFile(name)) {
            LogError("The field's state file: the controller section is cut short");
            return false;
        }
        if (!FieldControllerRestorers::KeepsState(name)) {
            // Such a controller is not recreated, so the restored list can be shorter than the
            // count.
            if (IsKindWithoutState(name))
                continue;  // it wrote only its name
            // Another name may have written bytes of its own: nothing after
            // it can be read in step.
            LogError("The field's state file: \"" + name + "\" is no controller kind");
            return false;
        }
        std::unique_ptr<GameFieldController> controller = restorers.Restore(name, &field);
        if (!controller) {
            LogError("The field's state file: no restorer for the controller " + name);
            return false;
        }
        if (!controller->LoadState(in) || !in.Ok()) {
            LogError("The field's state file: the record of the controller " + name + " is damaged");
            return false;
        }
        made.push_back(std::move(controller));
    }
    restored = std::move(made);
    return true;
}

// Ownership passes to the field in file order. The clear removes the emptied pointers, so a second
// call adds nothing.
void AttachRestoredControllers(GameField& field, RestoredControllers& restored)
{
    for (std::unique_ptr<GameFieldController>& controller : restored)
        field.AddController(std::move(controller));
    restored.clear();
}
