/*
 * Fills the field's service tables with functions that build controllers, so that the field can
 * make them without knowing their classes. One table holds a creator slot per kind, called with
 * the values of a new effect. The other maps a kind's name to a function that makes a bare object
 * for a field, whose values LoadState then reads. The bonus, text and board-moving kinds are added
 * by a second installer, called at the end.
 */
#include "game/field/controllers/FieldControllerInstall.h"

#include "game/field/FieldServices.h"
#include "game/field/controllers/ChipRemovers.h"
#include "game/field/controllers/FieldControllerInstallMore.h"
#include "game/field/controllers/LineBonus.h"
#include "game/field/controllers/PiecesFly.h"
#include "game/field/controllers/SequenceDestroyer.h"

namespace {
using Made = std::unique_ptr<GameFieldController>;
}

void InstallFieldControllers(FieldServices& services)
{
    FieldControllerCreators& make = services.controllers;
    // The lambdas capture nothing, so they stay valid after this function returns. Ownership of
    // the new controller passes to the caller.
    make.SequenceDestroyer = [](const std::vector<IPoint>& chain, GameField* field) {
        return Made(new SequenceDestroyer(chain, field));
    };
    make.ChipRemover = [](float x, float y, float z, int chip, float delay, const std::string& effect,
                          float effectTime, GameField* field) {
        // The arguments must keep the constructor's order: delay and effectTime are both floats,
        // and a mix-up would compile.
        return Made(new Game::ChipRemover(x, y, z, chip, delay, effect, effectTime, field));
    };
    make.ChipExplodeRemover = [](const IPoint& square, float x, float y, float z, float vx, float vy,
                                 GameField* field) {
        return Made(new Game::ChipExplodeRemover(square, x, y, z, vx, vy, field));
    };
    make.DelayDestroySquare = [](float delay, GameField* field, bool pieces, int col, int row) {
        return Made(new DelayDestroySquare(delay, field, pieces, col, row));
    };
    make.LineBonus = [](int range, GameField* field, int pictureA, int pictureB, int col, int row,
                        const std::vector<LineBonusDirection>& directions) {
        auto* bonus = new LineBonus(range, field, pictureA, pictureB, col, row);
        // made owns the object before any direction is added, so an exception in the loop cannot
        // leak it. The plain pointer stays because AddDirection is called on LineBonus, not on the
        // base class that made points to.
        Made made(bonus);
        for (const LineBonusDirection& d : directions)
            bonus->AddDirection(d.dx, d.dy, d.effect);
        return made;
    };
    make.PiecesFly = [](float x, float y, const std::string& picture, const Color& colour, GameField* field) {
        return Made(new PiecesFly(x, y, picture, colour, field));
    };
    make.ChipPiecesFly = [](float x, float y, const std::string& picture, const Color& colour, GameField* field,
                            float startTime, float speedFactor, int cols, int rows) {
        return Made(new ChipPiecesFly(x, y, picture, colour, field, startTime, speedFactor, cols, rows));
    };

    FieldControllerRestorers& restore = services.restorers;
    // The key has to equal the name the class gives its base, as with ChipRemover, which is
    // written without its namespace.
    restore.Install("SequenceDestroyer", [](GameField* field) { return Made(new SequenceDestroyer(field)); });
    restore.Install("ChipRemover", [](GameField* field) { return Made(new Game::ChipRemover(field)); });
    restore.Install("ChipExplodeRemover", [](GameField* field) { return Made(new Game::ChipExplodeRemover(field)); });
    restore.Install("DelayDestroySquare", [](GameField* field) { return Made(new DelayDestroySquare(field)); });
    restore.Install("LineBonus", [](GameField* field) { return Made(new LineBonus(field)); });
    // PiecesFly has a creator above but gets no restorer here; ChipPiecesFly has both.
    restore.Install("ChipPiecesFly", [](GameField* field) { return Made(new ChipPiecesFly(field)); });

    InstallBonusAndTextControllers(services);
}
