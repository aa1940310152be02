// The field's share of its energy receivers that the level reader needs.

#include "game/field/FieldReceiver.h"
#include "game/field/GameField.h"
#include "particles/EffectLibrary.h"
#include "render/ResourceManagerImpl.h"

void GameField::LoadAltarEffects()
{
    // The library keeps its prototypes until it is cleared: a second read
    // would log every effect as a duplicate.
    static const char* const kNames[] = {"Altar_Air",     "Altar_Fire",      "Altar_Earth",    "Altar_Water",
                                         "Altar_WaterTop", "Altar_AirBack_2", "Altar_AirTop_2", "Altar_AirTop"};
    EffectLibrary& library = EffectLibrary::Instance();
    for (const char* name : kNames)
        if (library.Find(name))
            return;
    library.Load("Effects/AltarsEffects.xml", "Common");
}

void GameField::ReloadReceiverResources()
{
    for (const char* id : {"Receivers_1", "ReceiverWaterTop"}) {
        Core::resourceManager.ReleaseResource(id);
        Core::resourceManager.UploadResource(id);
    }
    // In place: the receivers' running effects keep their prototypes.
    EffectLibrary::Instance().Reload("Effects/AltarsEffects.xml", "Common");
    for (const std::unique_ptr<FieldReceiver>& receiver : receivers)
        if (receiver)
            receiver->LoadAltarSprites();
}

bool GameField::ReceiverOnBoard(const FieldReceiver& receiver)
{
    const auto on = [](int v) { return v >= 0 && v < kBoardSize; };
    return receiver.width >= 1 && receiver.height >= 1 && on(receiver.x) && on(receiver.y) &&
           on(receiver.x + receiver.width - 1) && on(receiver.y + receiver.height - 1);
}
