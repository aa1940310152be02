#pragma once
// The Water quest's moving objects: effects flying along key-framed paths, a
// picture looping along one, the cart that swings into place and the rock
// fall whose stones break into flying pieces.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/Vector3.h"
#include "game/quest/QuestItemMessage.h"
#include "particles/ParticleEffectWrapper.h"
#include "particles/effects/EffectsContainer.h"

class QuestItemSet;

namespace Render {
class Texture;
}

namespace Quest {

// Every emitter of the effect turned to the angle (radians) and its shape
// sized horizontally, whatever its version.
void SteerEmitters(ParticleEffect& effect, float radians, float size);

struct SplineEffectTrack {
    enum State { kWaiting = 0, kRunning = 1, kDone = 2 };

    void Step(float dt, const EffectsContainer& container);

    std::int32_t state = kWaiting;
    float timer = 0.0f;
    float start = 0.0f;
    float time = 0.0f;
    ParticleEffect* effect = nullptr;
    KeySpline xSpline;
    KeySpline ySpline;
    KeySpline angleSpline;
    KeySpline widthSpline;
};

class QuestSplineEffect : public QuestItemMessage {
public:
    enum State { kIdle = 0, kRunning = 1, kFinished = 2 };

    explicit QuestSplineEffect(QuestItemDescriptor* descriptor);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;

    int GetState() const { return state; }
    const std::vector<SplineEffectTrack>& Tracks() const { return tracks; }

private:
    std::int32_t state = kIdle;
    std::vector<SplineEffectTrack> tracks;
    EffectsContainer effects;
};

class QuestSplineItem : public QuestItemMessage {
public:
    explicit QuestSplineItem(QuestItemDescriptor* descriptor);

    void Draw() override;
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    float GetTime() const { return time; }
    float GetPhase() const { return phase; }
    float GetProgress() const { return progress; }
    int GetState() const { return state; }
    // The place the picture is drawn at now.
    FPoint CurrentPosition() const;

private:
    KeySpline xSpline;
    KeySpline ySpline;
    KeySpline angleSpline;
    KeySpline greySpline;
    KeySpline zoomSpline;
    float progress = 0.0f;
    float total = 0.0f;
    float phase = 0.0f;
    math::Vector3 position;
    float time = 0.0f;
    std::int32_t state = 0;
};

struct TelegaPart {
    // The item's place turned by the angle about the pivot.
    void Rotate(float degrees, const FPoint& pivot);
    void Offset(const FPoint& offset);

    FPoint basePosition;
    float baseAngle = 0.0f;
    QuestItem* item = nullptr;
};

class Telega : public QuestItem {
public:
    static const FPoint kPivot;

    Telega(QuestItemDescriptor* descriptor, const QuestItemSet& items);

    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void Init() override;

    int GetState() const { return state; }
    float GetProgress() const { return progress; }
    // The pose at the progress: the turn in degrees and the shift.
    static void Pose(float progress, float& angle, FPoint& offset);

private:
    void Place(float angle, const FPoint& offset);

    const QuestItemSet& items;
    TelegaPart parts[5];
    std::int32_t state = 0;
    float progress = 0.0f;
};

struct ZavalPiece {
    // One flight step; false once the piece has landed.
    bool Step(float dt, float speed);
    void Draw(Render::Texture& texture, float width, float height) const;

    FPoint start;
    FPoint end;
    FPoint current{0.0f, 0.0f};
    std::int32_t id = 0;
    float alpha = 1.0f;
    float progress = 0.0f;
    std::int32_t state = 1;
};

struct ZavalStone {
    enum State { kGone = 0, kStanding = 1, kBreaking = 2 };

    void Update(float dt);

    std::int32_t state = kStanding;
    Render::Texture* fullTexture = nullptr;
    FPoint staticPosition;
    Render::Texture* piecesTexture = nullptr;
    float speed = 0.0f;
    float pieceWidth = 0.0f;
    float pieceHeight = 0.0f;
    std::vector<ZavalPiece> pieces;
};

class QuestZaval : public QuestItemMessage {
public:
    static constexpr std::size_t kMaxStones = 100;
    static constexpr std::size_t kMaxPieces = 100;

    explicit QuestZaval(QuestItemDescriptor* descriptor);

    void Draw() override;
    bool MouseDown(const IPoint& position) override;
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;

    // The last stone not gone, from the end of the list; -1 when none.
    int FindLastStandingStone() const;
    const std::vector<ZavalStone>& Stones() const { return stones; }
    const std::shared_ptr<ParticleEffectWrapper>& DestroyEffect() const { return destroyEffect; }

private:
    std::vector<ZavalStone> stones;
    std::shared_ptr<ParticleEffectWrapper> destroyEffect;
};

}  // namespace Quest
