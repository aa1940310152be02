/*
 * Declares four short animations that share one pattern: Step advances them and Done tells when
 * they are over. The filling and the swap also have a constructor that takes just the field, to be
 * completed by LoadState before the first step. The glow and the charge have no such pair and do
 * not override the state methods.
 */
#pragma once
// The bonus panel's controllers: the filling of an indicator, the swap of two
// chips, the glow of a bonus, and a charge flying into a gate.

#include <memory>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "foundation/Vector3.h"
#include "game/field/controllers/FieldControllerKind.h"

class ParticleEffect;
class Square;

class IBonusAdding : public FieldControllerKind {
public:
    IBonusAdding(int bonus, float from, float to, GameField* field);
    explicit IBonusAdding(GameField* field);

    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

    float from = 0;
    float to = 0;
    int bonus = 0;
    // Set when the filling reaches 1; Done copies it into the indicator's ready mark.
    bool full = false;

protected:
    void Step(float dt) override;
    bool Done() override;

private:
    void BuildCurve();
    SplinePath<float> fillCurve;
};

class SwapChip : public FieldControllerKind {
public:
    SwapChip(float delay, float duration, GameField* field, const IPoint& a, const IPoint& b, const FPoint& target);
    explicit SwapChip(GameField* field);
    ~SwapChip() override;

    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

    IPoint cellA, cellB;
    math::Vector3 positionA, positionB;
    // Offsets from positionA and positionB, the ends of the two flight curves.
    math::Vector3 startA, endA, startB, endB;
    IPoint target;
    bool curved = true;
    // Held only while the field's second container keeps them alive.
    ParticleEffect* sparkA = nullptr;
    ParticleEffect* sparkB = nullptr;

protected:
    void Step(float dt) override;
    bool Done() override;

private:
    void BuildPaths();
    Square* SquareA() const;
    Square* SquareB() const;
    // Returns the spark or null, and clears the given pointer when the spark no longer exists.
    ParticleEffect* Alive(ParticleEffect*& spark) const;
    void DropSparks(bool kill);
    SplinePath<float> ax, ay, bx, by, scale;
};

class BonusChipLighter : public FieldControllerKind {
public:
    BonusChipLighter(GameField* field, int bonus);

    int bonus = 0;

protected:
    void Step(float dt) override;
    bool Done() override;
};

class ChargeEffect : public FieldControllerKind {
public:
    ChargeEffect(const std::string& effectName, float speed, const FPoint& start, const FPoint& end, GameField* field);
    // Defined in the source file, because the unique_ptr needs the complete ParticleEffect to
    // delete it.
    ~ChargeEffect() override;

    void DrawPass2() override;
    bool HasEffect() const { return effect != nullptr; }

protected:
    void Step(float dt) override;
    // An effect that could not be copied leaves the pointer empty, so the controller is then done
    // at once.
    bool Done() override { return !effect; }

private:
    SplinePath<FPoint> path;
    std::unique_ptr<ParticleEffect> effect;
};
