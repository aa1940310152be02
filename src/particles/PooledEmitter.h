#pragma once
// The pool life cycle the version-1 and version-2 emitters share: the clock,
// the wait for the birth time, the particles born again at the end of each
// life until the emitter stops, and the count of those that died since. The
// version supplies what a particle is and how it is drawn and moved:
//   void SeedParticle(Particle&)           once per particle on Reset;
//   void Birth(Particle&, int index, int count);
//   void Advance(Particle&, float dt);
//   int LastFrame() const                  the last sprite-sheet frame;
//   void DrawBatch(bool plain)             the living particles as quads.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/MathUtils.h"
#include "particles/AbstractParticleSystem.h"
#include "particles/EmitterKinds.h"
#include "particles/EmitterMask.h"
#include "particles/EmitterSteps.h"
#include "particles/ParticleModule.h"

namespace Render {
class Texture;
}

// What the pool keeps of every particle; the version adds its parameters.
struct PooledParticle {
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
};

template <class Derived, class Particle>
class PooledEmitter : public AbstractParticleSystem {
public:
    void Reset() override;
    void Update(float dt) override;
    // The plain batch, without blending or fog changes.
    void DrawPlain() override;
    bool IsFinished() const override { return finished_; }
    bool IsEndless() const override { return !needStartDeadCounter; }
    void Finish() override;
    void SetPosition(float x, float y) override { position_ = FPoint(x, y); }
    void SetAlpha(float alpha) override { alphaFactor_ = alpha; }
    float GetAlphaFactor() const { return alphaFactor_; }
    void SetColor(float r, float g, float b) override { colorFactors_ = {r, g, b}; }
    int GetFrameWidth() const override { return frameWidth; }
    int GetFrameHeight() const override { return frameHeight; }
    float GetPeriod() const override { return lifeInitial; }

    // Normalises the name and takes the texture from the resource manager
    // (the fallback texture for an empty name).
    void LoadTexture(const std::string& name)
    {
        particleTexture_ = TakeParticleTexture(name, GetGroup(), texture, texturePath_);
    }
    Render::Texture* GetParticleTexture() const { return particleTexture_; }
    bool IsIdle() const { return idle_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Set every frame by owners that turn or size the emitter themselves.
    float GetOrientation() const { return emitterOrientation; }
    void SetOrientation(float radians) override { emitterOrientation = radians; }
    float GetShapeSize() const { return size1; }
    void SetShapeSize(float size) override { size1 = size; }
    float GetAngle() const { return emitterAngle; }
    void SetAngle(float radians) { emitterAngle = radians; }

    // Settings, as the files hold them (angles in radians).
    float lifeInitial = 1.0f;
    float emitterAngle = 0.0f;
    float emitterRange = 0.0f;
    float emitterOrientation = 0.0f;
    float size1 = 1.0f; // ellipse horizontal radius, line length or rectangle width
    float size2 = 1.0f; // ellipse vertical radius or rectangle height
    float size3 = 0.0f; // ellipse ring thickness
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
    bool linkedParticles = false;
    bool orientParticles = false;
    bool isVelocity = false;
    bool isEqual = false;

protected:
    static constexpr float kMinLife = 0.0001f;

    explicit PooledEmitter(std::uint8_t version) : AbstractParticleSystem(version) {}
    PooledEmitter(const PooledEmitter& other) = default;

    float DrawLife() const;
    // The particle's origin and its offset on the emitter's shape (a mask
    // shape only with a mask); gives the turn the shape adds to the heading.
    float PlaceOnShape(Particle& p, const EmitterMask* mask) const;
    // The heading: spread evenly over the range by index, or drawn in it.
    float DrawDirection(int index, int count, float turn) const;
    // The sprite-sheet frame after a step at this frame rate.
    static void StepFrames(Particle& p, float fps, float dt);

    std::vector<Particle> particles_;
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

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

template <class Derived, class Particle>
void PooledEmitter<Derived, Particle>::Finish()
{
    if (idle_) {
        finished_ = true;
    } else {
        stopping_ = true;
        emitting_ = false;
    }
}

template <class Derived, class Particle>
float PooledEmitter<Derived, Particle>::DrawLife() const
{
    return Math::RandomBetween(lifeInitial - lifeVariation, lifeInitial + lifeVariation);
}

template <class Derived, class Particle>
void PooledEmitter<Derived, Particle>::Reset()
{
    time_ = 0.0f;
    stopping_ = false;
    emitting_ = true;
    deadCount_ = 0;
    finished_ = false;
    idle_ = true;
    numOfParticles = std::min(numOfParticles, kMaxParticles);
    const int count = std::max(numOfParticles, 0);
    particles_.resize(std::size_t(count));

    const int lastFrame = Self().LastFrame();
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[std::size_t(i)];
        if (!isEqualCreateTime)
            p.age = -Math::RandomBetween(0.0f, startTime);
        else
            p.age = count == 1 ? 0.0f : -startTime * float(i) / float(count);
        p.life = std::max(DrawLife(), kMinLife);
        p.firstFrame = 0;
        p.alive = true;
        p.lastFrame = lastFrame;
        Self().SeedParticle(p);
        Self().Birth(p, i, count);
    }
}

template <class Derived, class Particle>
void PooledEmitter<Derived, Particle>::Update(float dt)
{
    time_ += dt;
    if (bornTime <= time_ && !finished_ && idle_) {
        idle_ = false;
        dt = time_ - bornTime;
    }
    if (idle_)
        return;
    const int count = int(particles_.size());
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[std::size_t(i)];
        if (p.age < 0.0f)
            p.origin = position_;
        p.age += dt;
        if (p.life <= p.age && p.life > 0.0f) {
            if (stopping_ && p.alive)
                ++deadCount_;
            if (emitting_) {
                const float life = DrawLife();
                p.age = isEqualCreateTime ? p.age - life : 0.0f;
                if (life < kMinLife) {
                    // Too short to be born again: the old curves run once more.
                    p.age = 0.0f;
                    p.life = kMinLife;
                } else {
                    p.life = life;
                    Self().Birth(p, i, count);
                }
            } else {
                p.age = 0.0f;
                p.alive = false;
            }
        }
        if (p.age >= 0.0f && p.alive)
            Self().Advance(p, dt);
    }
    if (needStartDeadCounter && deadCountTime <= time_) {
        stopping_ = true;
        emitting_ = false;
    }
    if (deadCount_ == count) {
        idle_ = true;
        finished_ = true;
    }
}

template <class Derived, class Particle>
float PooledEmitter<Derived, Particle>::PlaceOnShape(Particle& p, const EmitterMask* mask) const
{
    using EmitterSteps::Rotated;
    p.origin = position_;
    p.birthOffset = FPoint(0.0f, 0.0f);
    switch (emitterType) {
    case EMITTER_ELLIPSE: {
        const float a = Math::RandomBetween(0.0f, math::TwoPi);
        const float rx = Math::RandomBetween(size1 - size3 / 2.0f, size1 + size3 / 2.0f);
        const float ry = Math::RandomBetween(size2 - size3 / 2.0f, size2 + size3 / 2.0f);
        p.birthOffset = Rotated(math::Cos(a) * rx, math::Sin(a) * ry, emitterOrientation);
        return emitterOrientation + a;
    }
    case EMITTER_LINE:
        p.birthOffset = Rotated(Math::RandomBetween(-size1 / 2.0f, size1 / 2.0f), 0.0f, emitterOrientation);
        return math::Pi / 2.0f + emitterOrientation;
    case EMITTER_RECT: {
        const float x = Math::RandomBetween(-size1 / 2.0f, size1 / 2.0f);
        const float y = Math::RandomBetween(-size2 / 2.0f, size2 / 2.0f);
        p.birthOffset = Rotated(x, y, emitterOrientation);
        return math::Pi / 2.0f + emitterOrientation;
    }
    case EMITTER_MASK:
        if (!mask)
            return 0.0f;
        {
            const FPoint point = mask->RandomPoint(1.0f);
            p.birthOffset = Rotated(point.x, point.y, emitterOrientation);
        }
        return math::Pi / 2.0f + emitterOrientation;
    default:
        return 0.0f;
    }
}

template <class Derived, class Particle>
float PooledEmitter<Derived, Particle>::DrawDirection(int index, int count, float turn) const
{
    const float low = emitterAngle - emitterRange / 2.0f;
    if (isEqual)
        return low + emitterRange * float(index) / float(count) + turn;
    return Math::RandomBetween(low, emitterAngle + emitterRange / 2.0f) + turn;
}

template <class Derived, class Particle>
void PooledEmitter<Derived, Particle>::StepFrames(Particle& p, float fps, float dt)
{
    const float step = (p.previousFps + fps) * dt / 2.0f;
    p.previousFps = fps;
    EmitterSteps::StepFrames(p.frame, p.frameFraction, step, p.firstFrame, p.lastFrame);
}

template <class Derived, class Particle>
void PooledEmitter<Derived, Particle>::DrawPlain()
{
    if (idle_)
        return;
    EmitterSteps::BindParticleTexture(particleTexture_);
    Self().DrawBatch(true);
}
