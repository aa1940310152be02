#pragma once
// The Fire quest's mouse: on "start" it comes out, eats three times and goes
// away, as three streamed animations; "stop" hides it.

#include <memory>
#include <string>

#include "foundation/IPoint.h"
#include "game/quest/QuestItemMessage.h"

namespace Render {
class StreamingAnimation;
}

namespace Quest {

class QuestFireMouse : public QuestItemMessage {
public:
    explicit QuestFireMouse(QuestItemDescriptor* descriptor) : QuestItemMessage(descriptor) {}
    ~QuestFireMouse() override;

    void Draw() override;
    void MouseMove(const IPoint&) override {}
    // Replaces the base update.
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    int GetState() const { return state; }
    int GetEatCount() const { return eatCount; }

private:
    std::shared_ptr<Render::StreamingAnimation> startAnimation;
    std::shared_ptr<Render::StreamingAnimation> eatAnimation;
    std::shared_ptr<Render::StreamingAnimation> endAnimation;
    IPoint position{491, 3};
    int state = 0;  // 0 hidden, 1 coming out, 2 eating, 3 going away
    int eatCount = 0;
};

}  // namespace Quest
