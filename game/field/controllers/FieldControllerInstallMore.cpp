/*
 * Adds the creators and restorers for the bonus, text, reshuffle and board-moving controllers to
 * the same service tables. The creators pass their arguments on to a constructor and hand back an
 * owning pointer. The restorers take just the field and leave the remaining values to a later
 * load. Fewer kinds are restorable than can be created, so a new kind needs a restorer here just
 * when it is to come back from a saved state.
 */
#include "game/field/controllers/FieldControllerInstallMore.h"

#include "game/field/FieldServices.h"
#include "game/field/controllers/BonusControllers.h"
#include "game/field/controllers/FieldMover.h"
#include "game/field/controllers/FieldTexts.h"
#include "game/field/controllers/MoveFieldOnStart.h"
#include "game/field/controllers/ReshuffleChips.h"

namespace {
using Made = std::unique_ptr<GameFieldController>;
}

void InstallBonusAndTextControllers(FieldServices& services)
{
    FieldControllerCreators& make = services.controllers;
    make.IBonusAdding = [](int bonus, float from, float to, GameField* field) {
        // The field comes last here but first for some other kinds, such as BonusChipLighter; each
        // lambda follows the order of its own constructor.
        return Made(new IBonusAdding(bonus, from, to, field));
    };
    make.SwapChip = [](float delay, float duration, GameField* field, const IPoint& a, const IPoint& b,
                       const FPoint& target) { return Made(new SwapChip(delay, duration, field, a, b, target)); };
    make.BonusChipLighter = [](GameField* field, int bonus) { return Made(new BonusChipLighter(field, bonus)); };
    make.ReshuffleChipNew = [](int chip, GameField* field, float delay, int col, int row) {
        return Made(new ReshuffleChipNew(chip, field, delay, col, row));
    };
    make.ShowMaybeMove = [](const std::vector<IPoint>& cells, GameField* field, bool autoEnd) {
        return Made(new ShowMaybeMove(cells, field, autoEnd));
    };
    make.MoveFieldOnStart = [](GameField* field, bool stay) { return Made(new MoveFieldOnStart(field, stay)); };
    make.FieldMover = [](GameField* field, float speed) { return Made(new FieldMover(field, speed)); };
    make.ShowTimeUp = [](GameField* field) { return Made(new ShowTimeUp(field)); };
    // This constructor is the one for a fresh effect; the restorer below picks another.
    make.ShowNoMovesReshuffle = [](GameField* field) { return Made(new ShowNoMovesReshuffle(field)); };
    make.ShowLongChainText = [](GameField* field, int kind, float startTime, int x, int y) {
        return Made(new ShowLongChainText(field, kind, startTime, x, y));
    };
    make.DelaySendMessage = [](const std::string& layer, const std::string& widget, const Message& message,
                               float delay, GameField* field) {
        return Made(new DelaySendMessage(layer, widget, message, delay, field));
    };

    FieldControllerRestorers& restore = services.restorers;
    // The name must match the one IBonusAdding gives its base class, or its saved state would not
    // find this function.
    restore.Install("IBonusAdding", [](GameField* field) { return Made(new IBonusAdding(field)); });
    restore.Install("SwapChip", [](GameField* field) { return Made(new SwapChip(field)); });
    restore.Install("ReshuffleChipNew", [](GameField* field) { return Made(new ReshuffleChipNew(field)); });
    restore.Install("ShowNoMovesReshuffle", [](GameField* field) {
        // The one-argument constructor already serves the creator, so the empty Restoring tag
        // selects the one meant for loading.
        return Made(new ShowNoMovesReshuffle(field, ShowNoMovesReshuffle::Restoring{}));
    });
    restore.Install("ShowLongChainText", [](GameField* field) { return Made(new ShowLongChainText(field)); });
}
