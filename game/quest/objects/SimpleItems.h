#pragma once
// Small animated quest pictures: a picture that flickers on its own, a lever
// that swings about a pivot on "turn", a stone that rolls into its place when
// first seen, and a crystal that glows while the mouse is over it.

#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"
#include "game/quest/QuestItemMessage.h"
#include "game/quest/QuestObject.h"

namespace Quest {

class FlickItem : public QuestItem {
public:
    explicit FlickItem(QuestItemDescriptor* descriptor);

    // The flicker owns the alpha: fades from outside are ignored.
    void SetAlpha(float) override {}
    void SetVisible(bool visible) override;
    // Replaces the base update: no shine, fade-out or timer.
    void Update(float dt) override;

    float GetPhase() const { return phase; }

private:
    float phase = 0.0f;
    SplinePath<float> flicker;
};

class Lever : public QuestItemMessage {
public:
    explicit Lever(QuestItemDescriptor* descriptor);

    bool SaveState() override;
    bool LoadState() override;
    // Replaces the base update.
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;

    bool IsTurning() const { return turning; }
    float GetTurnProgress() const { return turnProgress; }

private:
    FPoint pivot;
    float swingAngle = 0.0f;  // degrees
    float swingTime = 0.0f;
    float baseAngle = 0.0f;
    FPoint basePosition;
    bool turning = false;
    float turnProgress = 0.0f;
};

class RollingStone : public QuestItem {
public:
    explicit RollingStone(QuestItemDescriptor* descriptor);

    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;

    int GetRollState() const { return rollState; }
    float GetRollProgress() const { return rollProgress; }
    float GetRollTime() const { return rollTime; }

private:
    float rollTime = 0.0f;
    FPoint rollFrom{564.0f, 297.0f};
    FPoint rollTo;
    float rollProgress = 0.0f;
    int rollState = 0;
};

class QuestCrystal : public QuestItem {
public:
    explicit QuestCrystal(QuestItemDescriptor* descriptor) : QuestItem(descriptor) {}

    void MouseMove(const IPoint& position) override;
    void Update(float dt) override;

    int GetGlowState() const { return glowState; }
    float GetGlow() const { return glow; }

private:
    float riseTime = 0.2f;
    float fallTime = 1.0f;
    float glow = 0.0f;
    int glowState = 2;  // 0 rising, 1 falling, 2 idle
};

}  // namespace Quest
