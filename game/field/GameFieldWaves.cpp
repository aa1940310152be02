// The list of shock waves the post effects draw.

#include <algorithm>

#include "game/field/GameField.h"

void GameField::AddWave(const IPoint& centre, float peak, float parameter, float speed, float rise, float hold, float end)
{
    // Only the post effects' update ages the waves: while they are off a
    // kept wave would never go.
    if (!postEffectsOn)
        return;
    FieldWave wave;
    wave.x = static_cast<float>(centre.x);
    wave.y = static_cast<float>(centre.y);
    wave.parameter = parameter;
    wave.peak = peak;
    wave.rise = rise;
    wave.hold = hold;
    wave.end = end;
    wave.speed = speed;
    waves.push_back(wave);
}

void GameField::UpdateWaves(float dt)
{
    for (FieldWave& wave : waves)
        wave.Update(dt);
    waves.erase(std::remove_if(waves.begin(), waves.end(), [](const FieldWave& w) { return w.IsOver(); }), waves.end());
}
