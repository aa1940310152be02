#pragma once
// The Air scene's mechanisms: the hatch that only reports presses on its
// shape, the windmill turning slowly under distant thunder (fast on
// "rotate_fast") with a clipped shadow, and the lever mechanism that a press
// or "start" sets spinning and that starts the actions of "ri4ag_start".

#include <string>

#include "foundation/IPoint.h"
#include "game/quest/QuestItemMessage.h"

class QuestItemSet;

namespace Quest {

class QuestAirLuk : public QuestItemMessage {
public:
    explicit QuestAirLuk(QuestItemDescriptor* descriptor) : QuestItemMessage(descriptor) {}

    bool MouseDown(const IPoint& point) override;
    bool SaveState() override { return true; }
    bool LoadState() override { return true; }
    void Update(float) override {}
    void Init() override {}
    void AcceptMessage(std::string) override {}
};

class QuestAirMelnica : public QuestItemMessage {
public:
    explicit QuestAirMelnica(QuestItemDescriptor* descriptor) : QuestItemMessage(descriptor) {}
    ~QuestAirMelnica() override = default;

    void Draw() override;
    void MouseMove(const IPoint&) override {}
    bool MouseDown(const IPoint&) override { return false; }
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    int GetMode() const { return mode; }
    float GetTurn() const { return turn; }
    float GetRotationZ() const { return rotationZ; }
    int GetThunderChannel() const { return thunderChannel; }
    float GetThunderTime() const { return thunderTime; }

private:
    int thunderChannel = -1;
    float thunderTime = 0.0f;
    int mode = 1;  // 1 slow with thunder, 2 fast
    float turn = 0.0f;
    float rotationX = 0.0f, rotationY = 0.0f, rotationZ = 0.0f;
    IPoint pivot;
};

class QuestAirRi4ag : public QuestItemMessage {
public:
    // Looks "richag1" to "richag3" up among the items made so far.
    QuestAirRi4ag(QuestItemDescriptor* descriptor, const QuestItemSet& items);
    ~QuestAirRi4ag() override = default;

    void Draw() override;
    bool MouseDown(const IPoint& point) override;
    bool SaveState() override { return true; }
    bool LoadState() override { return true; }
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    int GetRunning() const { return running; }
    bool GetEnabled() const { return enabled; }
    float GetAngle() const { return angle; }
    float GetTime() const { return time; }

private:
    void Start();
    void Stop();

    float time = 0.0f;
    float angle = 0.0f;
    QuestItem* part1 = nullptr;
    QuestItem* part2 = nullptr;
    QuestItem* part3 = nullptr;
    int running = 0;
    bool enabled = false;
};

}  // namespace Quest
