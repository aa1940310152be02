#pragma once
// The Air scene's sky: the bobbing airship with its spinning propeller, a band
// of dark clouds that drift, wrap and disperse on "Hide", and a vertical
// colour gradient.

#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IRect.h"
#include "foundation/Vector3.h"
#include "game/quest/QuestItemMessage.h"

class QuestItemSet;

namespace Render {
class Texture;
}

namespace Quest {

class QuestAirDirijabl : public QuestItemMessage {
public:
    // Looks the propeller "air_dirijabl_prop" up among the items made so far.
    QuestAirDirijabl(QuestItemDescriptor* descriptor, const QuestItemSet& items);

    void Draw() override;
    bool SaveState() override { return true; }
    bool LoadState() override { return true; }
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string) override {}

    const FPoint& GetOffset() const { return offset; }
    float GetTime() const { return time; }

private:
    FPoint offset;
    float time = 0.0f;
    QuestItem* propeller = nullptr;
};

struct CloudPuff {
    CloudPuff(const QuestItemDescriptor& descriptor, float x);

    void Respawn();
    void Update(float dt);
    void Draw();
    void Hide();

    Render::Texture* texture = nullptr;
    float hideSizeTo = 0.0f, hideSizeFrom = 0.0f;
    math::Vector3 drift;
    float x = 0.0f;
    float rightBound = 0.0f, leftBound = 0.0f;
    IRect rect;
    float size_min = 0.0f, size_max = 0.0f;
    float size = 1.0f;
    float speed = 0.0f;  // positive moves left
    float speedBase = 0.0f;
    float y = 0.0f;
    float fade = 1.0f;
    bool hiding = false;
};

class QuestBadCloud : public QuestItemMessage {
public:
    // More puffs than this are not made.
    static constexpr int kMaxCount = 100;

    explicit QuestBadCloud(QuestItemDescriptor* descriptor);

    void Draw() override;
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void Init() override { state = 0; }
    void AcceptMessage(std::string text) override;

    int GetState() const { return state; }
    int GetCount() const { return count; }
    const Color& GetColor() const { return color; }
    std::vector<CloudPuff>& Puffs() { return puffs; }

private:
    Color color;
    int state = 0;  // 0 shown, 1 hiding, 2 hidden
    int count = 3;
    std::vector<CloudPuff> puffs;
};

class QuestGradient : public QuestItemMessage {
public:
    explicit QuestGradient(QuestItemDescriptor* descriptor);

    void Draw() override;
    void Init() override {}
    // "Hide" is known and, like any text, changes nothing.
    void AcceptMessage(std::string) override {}

private:
    Color colorBottom, colorTop;
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace Quest
