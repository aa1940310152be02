#pragma once
// The field's creators of its controller kinds, one slot per kind, with the
// kind's own constructor arguments; and the restore constructors the state
// file uses. An empty slot creates nothing.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/Message.h"
#include "game/field/GameFieldController.h"

class GameField;

// One sweep of a line bonus: the step and its flame sprite.
struct LineBonusDirection {
    int dx = 0;
    int dy = 0;
    int effect = 0;
};

struct FieldControllerCreators {
    using Made = std::unique_ptr<GameFieldController>;

    // (chain cells, field)
    std::function<Made(const std::vector<IPoint>& chain, GameField* field)> SequenceDestroyer;
    // (x, y, z, chip code, delay, effect name, effect time, field)
    std::function<Made(float x, float y, float z, int chip, float delay, const std::string& effect, float effectTime,
                       GameField* field)>
        ChipRemover;
    // (square cell, chip position x, y, z, velocity x, y, field)
    std::function<Made(const IPoint& square, float x, float y, float z, float vx, float vy, GameField* field)>
        ChipExplodeRemover;
    // (delay, field, pieces flag, column, row)
    std::function<Made(float delay, GameField* field, bool pieces, int col, int row)> DelayDestroySquare;
    // (range, field, picture A, picture B, column, row, sweeps in order)
    std::function<Made(int range, GameField* field, int pictureA, int pictureB, int col, int row,
                       const std::vector<LineBonusDirection>& directions)>
        LineBonus;
    // (bonus number, from, to, field)
    std::function<Made(int bonus, float from, float to, GameField* field)> IBonusAdding;
    // (delay, duration, field, cell A, cell B, target point)
    std::function<Made(float delay, float duration, GameField* field, const IPoint& a, const IPoint& b,
                       const FPoint& target)>
        SwapChip;
    // (field, bonus number)
    std::function<Made(GameField* field, int bonus)> BonusChipLighter;
    // (new chip code, field, delay, column, row)
    std::function<Made(int chip, GameField* field, float delay, int col, int row)> ReshuffleChipNew;
    // (hinted cells, field, auto-end flag)
    std::function<Made(const std::vector<IPoint>& cells, GameField* field, bool autoEnd)> ShowMaybeMove;
    // (field, stay flag)
    std::function<Made(GameField* field, bool stay)> MoveFieldOnStart;
    // (field, speed)
    std::function<Made(GameField* field, float speed)> FieldMover;
    // (square pixel x, y, pieces picture, colour, field)
    std::function<Made(float x, float y, const std::string& picture, const Color& colour, GameField* field)>
        PiecesFly;
    // (corner pixel x, y, pieces picture, colour, field, start time, speed factor, columns, rows)
    std::function<Made(float x, float y, const std::string& picture, const Color& colour, GameField* field,
                       float startTime, float speedFactor, int cols, int rows)>
        ChipPiecesFly;
    // (field)
    std::function<Made(GameField* field)> ShowTimeUp;
    std::function<Made(GameField* field)> ShowNoMovesReshuffle;
    // (field, kind, start time, x, y)
    std::function<Made(GameField* field, int kind, float startTime, int x, int y)> ShowLongChainText;
    // (layer, widget, message, delay, field)
    std::function<Made(const std::string& layer, const std::string& widget, const Message& message, float delay,
                       GameField* field)>
        DelaySendMessage;
};

// The eleven kinds that keep state, each restored with only its field.
struct FieldControllerRestorers {
    using Restorer = std::function<std::unique_ptr<GameFieldController>(GameField* field)>;

    static const std::array<const char*, 11>& KindsWithState();
    static bool KeepsState(const std::string& name);

    // False, installing nothing, for a name that is not one of the eleven.
    bool Install(const std::string& name, Restorer restorer);
    // Null when the kind has no restorer installed.
    std::unique_ptr<GameFieldController> Restore(const std::string& name, GameField* field) const;

    std::map<std::string, Restorer> byName;
};
