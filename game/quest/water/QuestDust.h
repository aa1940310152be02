#pragma once
// A patch of ground on which the player sows magic dust: once unblocked, each
// click throws a handful of glowing grains that fly in short arcs onto the
// patch's picture, and a flower grows where each grain lands. "start_random"
// covers the patch at once. The flower pictures are those of the items
// "flower1" to "flower8", which must come before the patch in the level.

#include <map>
#include <memory>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"
#include "game/quest/QuestItemMessage.h"

class QuestItemSet;

namespace Render {
class Texture;
}

namespace Quest {

class QuestDust;

class QuestDustParticle {
public:
    enum State { kRising = 0, kFlying = 1, kFading = 2, kFinished = 3 };

    QuestDustParticle(QuestDust& owner, const FPoint& from, const FPoint& to, float landingLine);

    void Update(float dt);
    void Draw();

    int GetState() const { return state; }
    const FPoint& GetPosition() const { return position; }
    const FPoint& GetFrom() const { return from; }
    const FPoint& GetTo() const { return to; }
    float GetScale() const { return scale; }
    float GetFlightTime() const { return flightTime; }

private:
    // The path point at the flight's progress: fast at first, slowing down.
    FPoint PathPoint() const;

    int state = kRising;
    float riseTime = 0.1f;
    float fadeTime = 2.0f;
    float flightTime = 0.0f;
    float stageProgress = 0.0f;
    float flightProgress = 0.0f;
    Render::Texture* texture = nullptr;
    Color color;
    FPoint from;
    FPoint to;
    FPoint position;
    float alpha = 0.0f;
    float scale = 0.0f;
    SplinePath<float> alphaCurve;
    float size = 0.0f;
    SplinePath<float> sizeCurve;
    SplinePath<FPoint> path;
    QuestDust* owner;
};

class QuestFlower {
public:
    QuestFlower(int x, int y, Render::Texture* texture);

    void Update(float dt);
    void Draw();

    int GetX() const { return x; }
    int GetY() const { return y; }
    float GetGrowth() const { return growth; }
    float GetSizeFactor() const { return sizeFactor; }
    bool IsDone() const { return done; }
    Render::Texture* GetTexture() const { return texture; }

private:
    int x;
    int y;
    float growth = 0.0f;
    float progress = 0.0f;
    float duration = 1.0f;
    float sizeFactor;
    bool mirrored;
    SplinePath<float> growthCurve;
    bool done = false;
    Render::Texture* texture;
};

class QuestDust : public QuestItemMessage {
public:
    static constexpr int kRows = 124;
    static constexpr int kColumns = 164;
    static constexpr int kCell = 5;

    QuestDust(QuestItemDescriptor* descriptor, const QuestItemSet& items);

    void Draw() override;
    bool MouseDown(const IPoint& position) override;
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    // Five to nine grains thrown from around the point onto the picture.
    void ThrowDust(int x, int y);
    // A flower in the point's cell unless it holds one already.
    void PlantFlower(const FPoint& point);

    bool IsBlocked() const { return blocked != 0; }
    const std::vector<std::shared_ptr<QuestDustParticle>>& Particles() const { return particles; }
    const std::vector<Render::Texture*>& FlowerTextures() const { return flowerTextures; }
    // The planted flowers, row by row and column by column.
    const std::map<int, std::shared_ptr<QuestFlower>>& Flowers() const { return planted_; }
    const QuestFlower* FlowerAt(int row, int column) const;

private:
    std::vector<std::shared_ptr<QuestDustParticle>> particles;
    // One cell per 5 x 5 pixels; planted_ walks the same flowers in cell
    // order, so a frame does not visit the empty cells.
    std::vector<std::shared_ptr<QuestFlower>> flowers;
    int blocked = 1;
    std::vector<Render::Texture*> flowerTextures;
    std::map<int, std::shared_ptr<QuestFlower>> planted_;
};

}  // namespace Quest
