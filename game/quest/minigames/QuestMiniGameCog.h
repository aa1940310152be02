#pragma once
// The gear train of the Air quest: loose cogs put on axles between a motor
// cog and an output cog; when the turning reaches the output the motor runs
// up and the panel flies away. States: 6 idle, 0 flying in, 1 cogs flying
// in, 2 playing, 3 motor run, 4 flying out, 5 skipped.
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/SplinePath.h"
#include "game/quest/minigames/QuestMiniGame.h"
#include "game/quest/minigames/MiniGameFrame.h"
#include "particles/ParticleEffectWrapper.h"

class TiXmlElement;
namespace Render {
class Texture;
}

namespace Quest {

struct CogAxle {
    Render::Texture* texture = nullptr;
    FPoint position;
    float currentAngle = 0.0f;
    float phaseOffset = 0.0f;
    int size = 0;   // 0 free, 1 small cog, 2 big cog
    int drive = 1;  // 1 still; 2 and 3 turning (3 the motor's way); 0 the end before it turns
};

constexpr float kSmallCogRadius = 35.0f;
constexpr float kBigCogRadius = 62.0f;
// The radius of the cog an axle holds, by its size.
inline float AxleCogRadius(const CogAxle& axle) { return axle.size == 1 ? kSmallCogRadius : kBigCogRadius; }

class QuestMiniGameCog;

class CogWheel {
public:
    // States: 0 waiting for its intro, 1 flying in, 2 at home, 3 refused,
    // 4 going home, 5 held, 6 on an axle, 8 and 9 turning.
    Render::Texture* texture = nullptr;
    Render::Texture* mask = nullptr;
    Render::Texture* axleTexture = nullptr;
    bool small = false;
    FPoint home;
    FPoint position{-100.0f, -100.0f};
    float angle = 0.0f;
    float sway = 0.0f;
    float swayTime = 0.0f;
    FPoint grabOffset;
    float grabProgress = 1.0f;
    SplinePath<FPoint> grab;
    FPoint returnFrom;
    float progress = 0.0f;
    int axle = -1;
    int step = 1;
    int state = 0;
    KeySpline introX, introY, introAngle;
    bool hasIntro = false;
    float introStart = 0.0f;
    float introTime = 0.0f;
    float jitterTime = 0.0f;
    float jitterEnvelope = 0.0f;
    bool jitterOn = false;
    IPoint jitter;

    float Radius() const { return small ? kSmallCogRadius : kBigCogRadius; }
    bool Resting() const { return state != 0 && state != 1; }
    bool HitTest(const FPoint& point) const;
    // Whether the press was taken.
    bool Click(QuestMiniGameCog& game, const FPoint& point);
    // Moves a held cog; whether the cursor shows its hover look for this cog.
    bool MouseMove(QuestMiniGameCog& game, const FPoint& point);
    void Update(QuestMiniGameCog& game, float dt, float phase);
    void UpdateIntro(float time);
    void ReturnHome();
    void Draw(const FPoint& offset) const;
    void DrawShadow(const FPoint& offset) const;

private:
    FPoint DrawnAt(const FPoint& offset) const;
};

class QuestMiniGameCog : public QuestMiniGame {
public:
    static constexpr std::int32_t kIdle = 6;
    static constexpr const char* kFile = "QuestLevels/QuestAirMinigames.xml";

    explicit QuestMiniGameCog(QuestItemDescriptor* descriptor);
    ~QuestMiniGameCog() override;

    void Draw() override;
    void MouseMove(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;
    bool SaveState() override;
    bool LoadState() override;

    std::int32_t GetState() const { return state; }
    float GetT() const { return t; }
    float GetDim() const { return dimValue; }
    float GetPlayTime() const { return playTime; }
    float GetStartAngle() const { return startAngle; }
    float GetEndAngle() const { return endAngle; }
    int GetScriptCalls() const { return scriptCalls; }
    const MiniGameFlyIn& GetFlyIn() const { return flyIn; }
    const std::vector<CogAxle>& GetAxles() const { return axles; }
    const std::vector<CogWheel>& GetCogs() const { return cogs; }
    std::vector<CogWheel>& Cogs() { return cogs; }
    const EffectList& GetEffects() const { return effects; }
    const std::string& GetFinishText() const { return finishText; }

    // The first free axle within 40 pixels of the point in x and y, or -1.
    int FreeAxleNear(const FPoint& point, float range) const;
    void PropagateDrive(int from);
    void AddEffect(const std::string& name, const FPoint& position);
    std::vector<CogAxle>& Axles() { return axles; }

    // The motor and end cogs under their masks (also the benchmark's).
    void DrawMaskedCog(Render::Texture* picture, Render::Texture* mask, const FPoint& centre, float angle) const;

private:
    void LoadSettings(const TiXmlElement* root, const std::string& source) override;
    void RunMotor();
    void UpdateCogs(float dt);

    std::int32_t state = kIdle;
    float t = 0.0f;
    MiniGameFlyIn flyIn;
    SplinePath<float> dim;
    float dimValue = 0.0f;
    std::string finishText;
    Render::Texture* axleTexture = nullptr;
    Render::Texture* startTexture = nullptr;
    Render::Texture* startMask = nullptr;
    Render::Texture* endTexture = nullptr;
    Render::Texture* endMask = nullptr;
    FPoint startPosition;
    FPoint endPosition;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float phase = 0.0f;
    int startStep = 1;
    int endStep = 1;
    float introTime = 0.0f;
    float playTime = 0.0f;
    float motorTime = 0.0f;
    std::vector<CogAxle> axles;
    std::vector<CogWheel> cogs;
    EffectList effects;
    int scriptCalls = 0;
    bool hover = false;
};

}  // namespace Quest
