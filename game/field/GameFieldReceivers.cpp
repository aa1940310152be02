// The field's share of its energy receivers that the level reader needs.

#include <atomic>

#include "game/field/FieldReceiver.h"
#include "game/field/GameField.h"
#include "particles/EffectLibrary.h"

void GameField::LoadAltarEffects()
{
    // The library keeps its prototypes for the run: a second read would log
    // every effect as a duplicate.
    static std::atomic<bool> loaded{false};
    if (loaded.exchange(true))
        return;
    EffectLibrary::Instance().Load("Effects/AltarsEffects.xml", "Common");
}

bool GameField::ReceiverOnBoard(const FieldReceiver& receiver)
{
    const auto on = [](int v) { return v >= 0 && v < kBoardSize; };
    return receiver.width >= 1 && receiver.height >= 1 && on(receiver.x) && on(receiver.y) &&
           on(receiver.x + receiver.width - 1) && on(receiver.y + receiver.height - 1);
}
