#pragma once
// The emitter of version-1 effect files and of cut-scene clips: the pool,
// shapes, frames and batch of the version-2 emitter, with each parameter a
// start value, rate and acceleration drawn at birth, or a curve over the
// particle's age whose key values are drawn at birth. Read, never written.

#include <array>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "particles/AbstractParticleSystem.h"
#include "particles/ParticleSystemVer2.h"

namespace Render {
class Texture;
}

struct ParamVer1Key {
    float drawn = 0.0f;
    float time = 0.0f;
    float value = 0.0f;
    float variation = 0.0f;
    bool offset = false;
};

struct ParamVer1 {
    ParamVer1();

    // Numbers to 0, then the file's; the start values are drawn.
    void ReadXml(const TiXmlElement* element);
    // False when the stream failed or holds more keys than bytes.
    bool ReadBinary(BinaryReader& reader);
    // Start value, rate and acceleration; then the curve in spline mode.
    void DrawStart();
    // New key values for the curve, its times kept.
    void DrawCurve();
    void Advance(float dt, float t);
    float Gradient(float t) const { return spline ? curve.GradientAt(t) : rate; }

    float value = 0.0f;
    float initial = 0.0f;
    float variation = 0.0f;
    float scale = 1.0f;
    float yRemoval = 0.0f;
    float rate = 0.0f;
    float d = 0.0f;
    float dVariation = 0.0f;
    float acceleration = 0.0f;
    float d2 = 0.0f;
    float d2Variation = 0.0f;
    bool spline = false;
    std::vector<ParamVer1Key> keys;
    KeySpline curve;

private:
    void SortAndDraw();
};

struct ParticleV1 {
    float life = 0.0f;
    float age = 0.0f; // below 0 the particle waits to be born
    FPoint birthOffset;
    FPoint origin;
    FPoint travelled;
    float direction = 0.0f;
    bool alive = false;
    int frame = 0, firstFrame = 0, lastFrame = 0;
    float previousFps = 0.0f;
    float frameFraction = 0.0f;
    std::array<ParamVer1, TRACK_COUNT> params;
};

class ParticleSystemVer1 : public AbstractParticleSystem {
public:
    ParticleSystemVer1();

    std::unique_ptr<AbstractParticleSystem> Clone() const override;
    void UploadResources() override;
    void ReleaseResources() override;
    bool ReadXml(const TiXmlElement* element) override;
    bool ReadBinary(BinaryReader& reader) override;
    void WriteXml(TiXmlElement*) const override {}
    void WriteBinary(BinaryWriter&) const override {}
    void Reset() override;
    void Update(float dt) override;
    void Draw() override;
    void DrawPlain() override;
    bool IsFinished() const override { return finished_; }
    bool IsEndless() const override { return !needStartDeadCounter; }
    void Finish() override;
    void SetPosition(float x, float y) override { position_ = FPoint(x, y); }
    void SetAlpha(float alpha) override { alphaFactor_ = alpha; }
    void SetColor(float r, float g, float b) override { colorFactors_ = {r, g, b}; }
    void SetKeyValue(const std::string& paramName, unsigned index, float value) override;
    int GetFrameWidth() const override { return frameWidth; }
    int GetFrameHeight() const override { return frameHeight; }

    void LoadTexture(const std::string& name);
    Render::Texture* GetParticleTexture() const { return particleTexture_; }
    bool IsIdle() const { return idle_; }
    const std::vector<ParticleV1>& Particles() const { return particles_; }
    ParamVer1& Param(ParticleTrack slot) { return params[slot]; }

    // Set every frame by owners that turn or size the emitter themselves.
    float GetOrientation() const { return emitterOrientation; }
    void SetOrientation(float radians) { emitterOrientation = radians; }
    float GetShapeSize() const { return size1; }
    void SetShapeSize(float size) { size1 = size; }
    float GetAngle() const { return emitterAngle; }
    void SetAngle(float radians) { emitterAngle = radians; }

    float lifeInitial = 1.0f;
    float emitterAngle = 0.0f;
    float emitterRange = 0.0f;
    float emitterOrientation = 0.0f;
    float size1 = 1.0f;
    float size2 = 1.0f;
    float size3 = 0.0f;
    int numOfParticles = 1;
    float lifeVariation = 0.0f;
    float startTime = 0.0f;
    std::string name;
    std::string texture;
    bool isAnimation = false;
    int frameWidth = 1;
    int frameHeight = 1;
    bool isScaledNonproportional = false;
    bool isEqualCreateTime = false;
    bool additive = false;
    int emitterType = EMITTER_POINT;
    float bornTime = 0.0f;
    bool needStartDeadCounter = false;
    float deadCountTime = 0.0f;
    std::array<ParamVer1, TRACK_COUNT> params;
    bool linkedParticles = false;
    bool orientParticles = false;
    bool isVelocity = false;
    bool isEqual = false;

private:
    ParticleSystemVer1(const ParticleSystemVer1& other) = default;

    void Birth(ParticleV1& particle, int index, int count);
    float DrawLife() const;
    void Advance(ParticleV1& particle, float dt);
    void Animate(ParticleV1& particle, float t, float dt);
    void DrawBatch(bool plain);

    std::vector<ParticleV1> particles_;
    float time_ = 0.0f;
    std::string texturePath_;
    Render::Texture* particleTexture_ = nullptr; // owned by the resource manager
    bool emitting_ = true;
    bool stopping_ = false;
    int deadCount_ = 0;
    bool idle_ = true;
    bool finished_ = false;
    std::array<float, 3> colorFactors_{1.0f, 1.0f, 1.0f};
    float alphaFactor_ = 1.0f;
    FPoint position_{0.0f, 0.0f};
};
