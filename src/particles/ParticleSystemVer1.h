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
#include "particles/ParticleSystemVer2.h"
#include "particles/PooledEmitter.h"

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

struct ParticleV1 : PooledParticle {
    std::array<ParamVer1, TRACK_COUNT> params;
};

class ParticleSystemVer1 : public PooledEmitter<ParticleSystemVer1, ParticleV1> {
public:
    ParticleSystemVer1();

    std::unique_ptr<AbstractParticleSystem> Clone() const override;
    void UploadResources() override;
    void ReleaseResources() override;
    bool ReadXml(const TiXmlElement* element) override;
    bool ReadBinary(BinaryReader& reader) override;
    void WriteXml(TiXmlElement*) const override {}
    void WriteBinary(BinaryWriter&) const override {}
    void Draw() override;
    void SetKeyValue(const std::string& paramName, unsigned index, float value) override;

    ParamVer1& Param(ParticleTrack slot) { return params[slot]; }

    std::array<ParamVer1, TRACK_COUNT> params;

private:
    friend class PooledEmitter<ParticleSystemVer1, ParticleV1>;

    ParticleSystemVer1(const ParticleSystemVer1& other) = default;

    int LastFrame() const;
    // Every particle carries its own copy of the parameters.
    void SeedParticle(ParticleV1& particle) { particle.params = params; }
    void Birth(ParticleV1& particle, int index, int count);
    void Advance(ParticleV1& particle, float dt);
    void Animate(ParticleV1& particle, float t, float dt);
    void DrawBatch(bool plain);
};
