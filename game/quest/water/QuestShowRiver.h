#pragma once
// The Water quest's timed picture show: actions read from the water quest's
// settings ("ShowRiver") that wipe pictures in, fade them, slide them and send
// messages to other objects, started by a message.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/quest/QuestItemMessage.h"

class TiXmlElement;

namespace Render {
class Texture;
}

namespace Quest {

class ShowRiverAction {
public:
    enum Type {
        kShowFromAlpha = 0,
        kHideToAlpha = 1,
        kShowFromRightToLeft = 2,
        kShowFromLeftToRight = 3,
        kShowFromTopToBottom = 4,
        kShowFromBottomToTop = 5,
        kMove = 6,
        kMessage = 7,
    };
    enum State { kWaiting = 0, kRunning = 1, kDone = 2 };

    // False for a type of none of the eight names.
    bool Load(const TiXmlElement* element);
    void Step(float dt);
    void Draw();
    // Done as if it had run to its end.
    void Finish();

    int GetState() const { return state; }
    int GetType() const { return type; }
    float GetAlpha() const { return alpha; }
    const FPoint& GetPosition() const { return position; }

private:
    float Fraction() const;

    int state = kWaiting;
    int type = kShowFromAlpha;
    float start = 0.0f;
    float time = 0.0f;
    float timer = 0.0f;
    float alpha = 1.0f;
    FPoint position{0.0f, 0.0f};
    IPoint endPos{0, 0};
    IPoint startPos{0, 0};
    bool hideAfterAction = false;
    std::string objectId;
    std::string message;
    Render::Texture* texture = nullptr;
};

class QuestShowRiver : public QuestItemMessage {
public:
    enum State { kIdle = 0, kRunning = 1, kFinished = 2 };

    explicit QuestShowRiver(QuestItemDescriptor* descriptor);

    void Draw() override;
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;

    int GetState() const { return state; }
    const std::vector<std::unique_ptr<ShowRiverAction>>& Actions() const { return actions; }

private:
    int state = kIdle;
    std::vector<std::unique_ptr<ShowRiverAction>> actions;
};

}  // namespace Quest
