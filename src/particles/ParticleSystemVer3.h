#pragma once
// The newest emitter design: the version-2 emitter's shapes, mask, tracks and
// sprite sheets, plus nested child emitters of which every particle carries
// running copies, placed, scaled and tinted by that particle.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "particles/AbstractParticleSystem.h"
#include "particles/EmitterMask.h"
#include "particles/EmitterSteps.h"
#include "particles/ParamTrack.h"
#include "particles/ParticleSystemVer2.h"

namespace Render {
class Texture;
}

class ParticleSystemVer3;

// A position and a heading; composing puts a local frame into an outer one.
struct EmitterFrame {
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    EmitterFrame Compose(const EmitterFrame& local) const;
};

struct ParticleVer3 {
    FPoint birthPoint;
    float direction = 0.0f;
    FPoint offset;
    float rotation = 0.0f;
    EmitterFrame emitterFrame;
    Color colour;
    float life = 0.0f;
    float age = 0.0f; // below 0 while waiting for the first birth
    bool alive = false;
    bool dead = false;
    bool childrenDone = true;
    int frame = 0, lastFrame = 0;
    float previousFps = 0.0f;
    float framePhase = 0.0f;
    std::array<ParamCurve, TRACK_COUNT> curves;
    std::vector<std::unique_ptr<ParticleSystemVer3>> children;

    EmitterFrame Frame() const;
};

class ParticleSystemVer3 : public AbstractParticleSystem {
public:
    ParticleSystemVer3();
    ~ParticleSystemVer3() override;

    std::unique_ptr<AbstractParticleSystem> Clone() const override;
    std::unique_ptr<ParticleSystemVer3> CloneVer3() const;
    void UploadResources() override;
    void ReleaseResources() override;
    bool ReadXml(const TiXmlElement* element) override;
    bool ReadBinary(BinaryReader& reader) override;
    void WriteXml(TiXmlElement* element) const override;
    void WriteBinary(BinaryWriter& writer) const override;
    void Reset() override;
    void Update(float dt) override;
    void Draw() override;
    void DrawPlain() override { Draw(); }
    bool IsFinished() const override { return state_ == STATE_FINISHED; }
    bool IsEndless() const override { return !needStartDeadCounter; }
    void Finish() override;
    void SetPosition(float x, float y) override { position_ = FPoint(x, y); }
    void SetAlpha(float alpha) override { alphaFactor_ = alpha; }
    void SetColor(float r, float g, float b) override { colorFactors_ = {r, g, b}; }
    void SetKeyValue(const std::string& trackName, unsigned index, float value) override;
    int GetFrameWidth() const override { return frameWidth; }
    int GetFrameHeight() const override { return frameHeight; }
    float GetPeriod() const override { return lifeInitial; }
    void SetOrientation(float radians) override { emitterOrientation = radians; }
    void SetShapeSize(float size) override { shapeSize1 = size; }

    enum State { STATE_WAITING = 0, STATE_RUNNING = 1, STATE_FINISHING = 2, STATE_FINISHED = 3 };

    // Normalise the name and take the picture from the resource manager; an
    // empty name keeps the texture the emitter had.
    void SetTexture(const std::string& name);
    void SetMask(const std::string& name);
    void SetParticleTexture(Render::Texture* texture) { particleTexture_ = texture; }
    Render::Texture* GetParticleTexture() const { return particleTexture_; }
    const std::string& GetTexturePath() const { return texturePath_; }

    using FrameCell = EmitterSteps::SheetCell;
    // The sheet cell of an animation frame: frame 0 at u 0 next to v 1, then
    // along u and row by row toward v 0; the whole picture without a sheet.
    FrameCell CellOf(int frame) const;
    // The emitter's position, inside its parent particle's frame when it has one.
    EmitterFrame Frame() const;
    int GetState() const { return state_; }
    float GetElapsed() const { return elapsed_; }
    float GetScale() const { return scale_; }
    void SetScale(float scale) { scale_ = scale; }
    float GetAlphaFactor() const { return alphaFactor_; }
    const std::array<float, 3>& GetColorFactors() const { return colorFactors_; }
    const std::vector<ParticleVer3>& Particles() const { return particles_; }
    std::vector<ParticleVer3>& Particles() { return particles_; }
    ParamTrack& Track(ParticleTrack slot) { return tracks[slot]; }
    const ParamTrack& Track(ParticleTrack slot) const { return tracks[slot]; }
    // The owned nested emitters every particle carries copies of.
    std::vector<std::unique_ptr<ParticleSystemVer3>> children;

    // Settings, as the files hold them (angles in radians).
    std::string name;
    int numOfParticles = 10;
    float lifeInitial = 1.0f;
    float lifeVariation = 0.0f;
    float startTime = 0.0f;
    float deadCountTime = 0.0f;
    float bornTime = 0.0f;
    bool additive = false;
    bool linkedParticles = false;
    bool needStartDeadCounter = false;
    bool orientParticles = false;
    bool isVelocity = false;
    bool isEqual = false;
    std::string texture;
    int emitterType = EMITTER_POINT;
    std::string emitterMask;
    bool showEmitter = false;
    EmitterMask mask;
    float emitterAngle = 0.0f;
    float emitterRange = 0.0f;
    float emitterOrientation = 0.0f;
    float shapeSize1 = 1.0f;
    float shapeSize2 = 1.0f;
    float shapeSize3 = 0.0f;
    bool isAnimation = false;
    int frameWidth = 1;
    int frameHeight = 1;
    bool isScaledNonproportional = false;
    bool isEqualCreateTime = false;
    std::array<ParamTrack, TRACK_COUNT> tracks;

private:
    float DrawLife() const;
    int LastFrame() const;
    void Birth(ParticleVer3& p, int index, int count);
    void AdvanceParticle(ParticleVer3& p, float dt);
    void Animate(ParticleVer3& p, float dt);
    void DrawBatch();

    std::vector<ParticleVer3> particles_;
    int state_ = STATE_WAITING;
    float elapsed_ = 0.0f;
    std::string texturePath_;
    Render::Texture* particleTexture_ = nullptr; // owned by the resource manager
    Render::Texture* maskTexture_ = nullptr;     // likewise
    FPoint position_{0.0f, 0.0f};
    std::array<float, 3> colorFactors_{1.0f, 1.0f, 1.0f};
    float alphaFactor_ = 1.0f;
    float scale_ = 1.0f;
    ParticleVer3* parent_ = nullptr; // the particle carrying this running copy
};
