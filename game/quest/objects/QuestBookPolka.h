#pragma once
// The Fire quest's book shelf: on "move" it travels through the waypoints of
// the settings file, pausing at each and changing its grey tint, and is gone
// after the last one.

#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "game/quest/QuestItemMessage.h"

namespace Quest {

struct ShelfMove {
    FPoint position;  // centre of the shelf picture
    int grey = 0;
    float wait = 0.0f;
    float time = 0.0f;
};

class QuestBookPolka : public QuestItemMessage {
public:
    explicit QuestBookPolka(QuestItemDescriptor* descriptor) : QuestItemMessage(descriptor) {}

    void Draw() override;
    bool SaveState() override;
    bool LoadState() override;
    // Replaces the base update.
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    const FPoint& GetPosition() const { return position; }
    const Color& GetColor() const { return color; }
    int GetState() const { return state; }
    int GetIndex() const { return index; }
    const std::vector<ShelfMove>& GetMoves() const { return moves; }

private:
    FPoint position;
    Color color;
    float time = 0.0f;
    int index = 1;
    std::vector<ShelfMove> moves;
    int state = 0;  // 0 waiting, 1 pausing, 2 travelling, 3 finished
};

}  // namespace Quest
