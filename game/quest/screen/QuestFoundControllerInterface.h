#pragma once
// A found item's flight into its slot, as the quest screen holds it: the
// screen updates and draws every running flight, deletes the finished ones
// and completes them all at once before it saves or leaves.

class QuestFoundControllerInterface {
public:
    virtual ~QuestFoundControllerInterface() = default;
    virtual bool IsFinished() = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    // Puts the item where the flight would leave it.
    virtual void Complete() = 0;
};
