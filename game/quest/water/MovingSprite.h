#pragma once
// A picture that, on "move", travels in a straight line to (toX, toY) over
// "time" seconds, trembling by up to "jitter" pixels on the way.

#include "foundation/FPoint.h"
#include "game/quest/QuestItemMessage.h"

namespace Quest {

class MovingSprite : public QuestItemMessage {
public:
    explicit MovingSprite(QuestItemDescriptor* descriptor);

    void Update(float dt) override;
    void AcceptMessage(std::string text) override;
    bool SaveState() override;
    bool LoadState() override;

    bool IsMoving() const { return moving; }
    float GetProgress() const { return progress; }

private:
    float time;
    FPoint start;
    float jitter;
    FPoint offset;
    bool moving = false;
    float progress = 0.0f;
    float jitterPhase = 0.0f;
    float jitterX = 0.0f;
    float jitterY = 0.0f;
};

}  // namespace Quest
