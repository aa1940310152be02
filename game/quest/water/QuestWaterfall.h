#pragma once
// The Water quest's two waterfalls, both started by a message. The first
// wipes its picture in from its upper edge while an effect travels along a
// line; the second is a scene of still pictures, two wobbling meshes, bottom,
// stream and edge effects, and splashes raised by touching or sweeping over
// the falling water. Its layout is in "QuestLevels/WaterQuest_settings.xml".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/quest/QuestItemMessage.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"

class GridMesh;
class TiXmlElement;

namespace Render {
class Texture;
}

namespace Quest {

enum WaterfallState { kWaterfallWaiting = 0, kWaterfallStarted = 1, kWaterfallRunning = 2, kWaterfallFinished = 3 };

// The reveal both waterfalls share: read from the descriptor, advanced by
// the same rule, saved as one state.
struct WaterfallReveal {
    explicit WaterfallReveal(const QuestItemDescriptor& descriptor);
    // Progress and state of one update in states 1 and 2.
    void Advance(float dt);
    // Restored: any started reveal is finished.
    bool Load(std::int32_t value);

    float time;
    std::int32_t step;
    float effDelay;
    IPoint down;
    FPoint effectStart;
    FPoint effectEnd;
    float progress = 0.0f;
    std::int32_t state = kWaterfallWaiting;
};

class QuestWaterfall : public QuestItemMessage {
public:
    explicit QuestWaterfall(QuestItemDescriptor* descriptor);

    void Draw() override;
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;

    int GetState() const { return reveal.state; }
    float GetProgress() const { return reveal.progress; }
    // Null when none runs.
    const ParticleEffect* GetMovingEffect() const;

private:
    WaterfallReveal reveal;
    EffectsContainer effects;
    ParticleEffect* movingEffect = nullptr;
};

struct WaterfallCellWave {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

class QuestWaterFall2 : public QuestItemMessage {
public:
    static constexpr int kMinGrid = 2;
    static constexpr int kMaxGrid = 256;
    static constexpr std::size_t kMaxSplashes = 11;

    explicit QuestWaterFall2(QuestItemDescriptor* descriptor);
    ~QuestWaterFall2() override;

    void Draw() override;
    void MouseMove(const IPoint& position) override;
    bool MouseDown(const IPoint& position) override;
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;

    virtual void LoadSettings(const TiXmlElement* element);
    virtual bool OnEvent(std::int32_t a, std::int32_t b, std::int32_t c, std::string text);
    virtual void OnValue(std::int32_t value, std::string text);

    int GetState() const { return reveal.state; }
    float GetProgress() const { return reveal.progress; }
    float GetClock() const { return clock; }
    bool IsLoaded() const { return loaded; }
    bool HasMeshes() const { return mesh1 && mesh2; }
    std::size_t SplashCount() const { return splashes.size(); }
    int GetPendingSplashes() const { return pendingSplashes; }
    std::size_t EdgeEffectCount() const { return edgeEffects.size(); }
    std::size_t StreamCount() const { return streamEffects.size(); }
    const std::vector<WaterfallCellWave>& CellWaves() const { return cellWaves; }
    float GetRainbowAlpha() const { return rainbowAlpha; }

private:
    // Whether the sheet picture is opaque at the screen point.
    bool OnSheet(const IPoint& p) const;
    void RaiseSplash(float dx, float dy);

    WaterfallReveal reveal;
    Render::Texture* frontTexture = nullptr;
    FPoint frontPosition;
    float clock = 0.0f;
    Render::Texture* sheetTexture = nullptr;
    FPoint sheetPosition;
    Render::Texture* meshTexture = nullptr;
    FPoint meshPosition;
    std::unique_ptr<GridMesh> mesh1;
    std::unique_ptr<GridMesh> mesh2;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    std::vector<WaterfallCellWave> cellWaves;
    IPoint gridSize{0, 0};
    ParticleEffect bottomEffect;
    std::vector<ParticleEffect> streamEffects;
    std::vector<ParticleEffect> edgeEffects;
    ParticleEffect splashPrototype;
    std::vector<ParticleEffect> splashes;
    FPoint cellSize{1.0f, 1.0f};
    FPoint lastCellPoint{0.0f, 0.0f};
    std::int32_t pendingSplashes = 0;
    float lastSplashTime = 0.0f;
    float lastTouchTime = 0.0f;
    bool loaded = false;
    // Kept as read; not drawn.
    Render::Texture* rainbowTexture = nullptr;
    FPoint rainbowPosition;
    float rainbowDuration = 0.0f;
    float rainbowAlpha = 0.0f;
};

}  // namespace Quest
