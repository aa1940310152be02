/*
 * Runs an emitter whose particles can each carry running copies of child emitters, so that effects
 * nest to any depth. Reset fills the pool with ages at or below zero, Update ages the particles
 * and calls Birth when an age reaches zero or a life ends, and AdvanceParticle moves the curves
 * and updates the children. Places are found by composing frames upwards through parent_, while
 * size and colour are handed down to the children at each step. The state goes from waiting to
 * running, then finishing and finished, and Reset has to come before Update because it creates the
 * particles.
 */
#include "particles/ParticleSystemVer3.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "particles/ParticleModule.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace {

// Keeps each life above zero, as Update subtracts it from the age and Reset wraps by it. With a
// start of 1 and a variation of 2 a draw of -0.5 is possible and becomes 0.0001.
constexpr float kMinLife = 0.0001f;

float Wrap(float value, float period)
{
    // Written as a negation so that NaN also ends here. Below, fmod keeps the sign of value, so
    // -0.25 with period 1 is lifted to 0.75.
    if (!(period > 0.0f))
        return 0.0f;
    float r = std::fmod(value, period);
    if (r < 0.0f)
        r += period;
    return r;
}

} // namespace

using EmitterSteps::Rotated;

// Turns the local place by this frame's angle before adding this frame's place; the angles add up.
// A frame at (10, 0) turned by a quarter circle puts the local point (5, 0) at (10, 5).
EmitterFrame EmitterFrame::Compose(const EmitterFrame& local) const
{
    const FPoint p = Rotated(local.x, local.y, angle);
    return EmitterFrame{x + p.x, y + p.y, local.angle + angle};
}

EmitterFrame ParticleVer3::Frame() const
{
    return emitterFrame.Compose(
        EmitterFrame{birthPoint.x + offset.x, birthPoint.y + offset.y, rotation});
}

ParticleSystemVer3::ParticleSystemVer3() : AbstractParticleSystem(3)
{
    for (int i = 0; i < TRACK_COUNT; ++i)
        tracks[i].name = kParticleTrackNames[i];
    tracks[TRACK_X].SetDefault(0.0f, 100.0f);
    tracks[TRACK_Y].SetDefault(0.0f, 100.0f);
    for (ParticleTrack colour : {TRACK_RED, TRACK_GREEN, TRACK_BLUE, TRACK_ALPHA})
        tracks[colour].SetDefault(255.0f, 0.0f);
    tracks[TRACK_ANGLE].scale = kParticleDegree;
    tracks[TRACK_SPIN].scale = kParticleDegree;
    tracks[TRACK_SIZE].removal = 1.0f;
    tracks[TRACK_YSIZE].removal = 1.0f;
    tracks[TRACK_FPS].removal = 5.0f;
}

ParticleSystemVer3::~ParticleSystemVer3() = default;

// Copies settings field by field and leaves out the running state: particles, elapsed time, state
// and parent start fresh, so the copy needs a Reset before use. A new setting has to be added here
// too, or the children that Birth clones will lack it. Children are cloned recursively; texture
// pointers are shared.
std::unique_ptr<ParticleSystemVer3> ParticleSystemVer3::CloneVer3() const
{
    auto copy = std::make_unique<ParticleSystemVer3>();
    copy->name = name;
    copy->numOfParticles = numOfParticles;
    copy->lifeInitial = lifeInitial;
    copy->lifeVariation = lifeVariation;
    copy->startTime = startTime;
    copy->deadCountTime = deadCountTime;
    copy->bornTime = bornTime;
    copy->additive = additive;
    copy->linkedParticles = linkedParticles;
    copy->needStartDeadCounter = needStartDeadCounter;
    copy->orientParticles = orientParticles;
    copy->isVelocity = isVelocity;
    copy->isEqual = isEqual;
    copy->texture = texture;
    copy->emitterType = emitterType;
    copy->emitterMask = emitterMask;
    copy->showEmitter = showEmitter;
    copy->mask = mask;
    copy->emitterAngle = emitterAngle;
    copy->emitterRange = emitterRange;
    copy->emitterOrientation = emitterOrientation;
    copy->shapeSize1 = shapeSize1;
    copy->shapeSize2 = shapeSize2;
    copy->shapeSize3 = shapeSize3;
    copy->isAnimation = isAnimation;
    copy->frameWidth = frameWidth;
    copy->frameHeight = frameHeight;
    copy->isScaledNonproportional = isScaledNonproportional;
    copy->isEqualCreateTime = isEqualCreateTime;
    copy->tracks = tracks;
    copy->texturePath_ = texturePath_;
    copy->particleTexture_ = particleTexture_;
    copy->maskTexture_ = maskTexture_;
    copy->position_ = position_;
    copy->colorFactors_ = colorFactors_;
    copy->alphaFactor_ = alphaFactor_;
    copy->scale_ = scale_;
    copy->children.reserve(children.size());
    for (const auto& child : children)
        copy->children.push_back(child->CloneVer3());
    return copy;
}

std::unique_ptr<AbstractParticleSystem> ParticleSystemVer3::Clone() const { return CloneVer3(); }

void ParticleSystemVer3::UploadResources() { UploadEmitterTextures(texturePath_, showEmitter, maskTexture_); }

void ParticleSystemVer3::ReleaseResources() { ReleaseEmitterTextures(texturePath_, showEmitter, maskTexture_); }

// A waiting emitter has no living particles to wait for and ends at once. Otherwise the particles
// live out their time and Update finds the end.
void ParticleSystemVer3::Finish() { state_ = state_ == STATE_WAITING ? STATE_FINISHED : STATE_FINISHING; }

void ParticleSystemVer3::SetKeyValue(const std::string& trackName, unsigned index, float value)
{
    SetTrackKeyValue(tracks, trackName, index, value);
}

EmitterFrame ParticleSystemVer3::Frame() const
{
    const EmitterFrame own{position_.x, position_.y, 0.0f};
    return parent_ ? parent_->Frame().Compose(own) : own;
}

float ParticleSystemVer3::DrawLife() const
{
    return std::max(Math::RandomBetween(lifeInitial - lifeVariation, lifeInitial + lifeVariation), kMinLife);
}

int ParticleSystemVer3::LastFrame() const
{
    if (!particleTexture_)
        return 0;
    const int width = int(particleTexture_->image.width);
    const int height = int(particleTexture_->image.height);
    // No grid, and so no animation, when a frame does not fit the picture.
    if (frameWidth <= 0 || frameHeight <= 0 || width <= 0 || height <= 0)
        return 0;
    const long long columns = width / frameWidth, rows = height / frameHeight;
    if (columns == 0 || rows == 0)
        return 0;
    return int(std::min<long long>(columns * rows - 1, INT_MAX));
}

void ParticleSystemVer3::Reset()
{
    elapsed_ = 0.0f;
    state_ = STATE_WAITING;
    // Through the unsigned cast a negative count becomes a very large one, so it ends at
    // kMaxParticles like other counts above the limit.
    const unsigned wanted = static_cast<unsigned>(numOfParticles);
    numOfParticles = int(std::min<unsigned>(wanted, unsigned(kMaxParticles)));
    const int n = numOfParticles;
    if (particles_.size() != std::size_t(n)) {
        particles_.resize(std::size_t(n));
        // Entries may have moved: their running children follow them.
        for (ParticleVer3& p : particles_)
            for (auto& child : p.children)
                if (child)
                    child->parent_ = &p;
    }
    const int lastFrame = LastFrame();
    for (int i = 0; i < n; ++i) {
        ParticleVer3& p = particles_[std::size_t(i)];
        // The age starts at or below zero and counts up to the birth. With equal spacing, a
        // startTime of 2 and 4 particles give 0, -0.5, -1 and -1.5.
        p.age = isEqualCreateTime ? -startTime * float(i) / float(n) : -Math::RandomBetween(0.0f, startTime);
        p.life = DrawLife();
        p.lastFrame = lastFrame;
        // Besides asking Update for a birth, this makes Birth reset the particle's children, which
        // it skips for a particle still alive.
        p.alive = false;
        p.dead = false;
    }
    // A negative bornTime starts the effect as if it had been running already. With bornTime -3 an
    // age of -0.5 becomes 2.5, which for a life of 1 wraps to 0.5; the particle is born once and
    // advanced by that 0.5.
    if (bornTime < 0.0f) {
        state_ = STATE_RUNNING;
        for (int i = 0; i < n; ++i) {
            ParticleVer3& p = particles_[std::size_t(i)];
            p.age -= bornTime;
            if (p.age >= 0.0f) {
                p.age = Wrap(p.age, p.life);
                // Has to be set before Birth: a child reset there may give birth at once, and its
                // Frame reads this one through parent_.
                p.emitterFrame = Frame();
                Birth(p, i, n);
                AdvanceParticle(p, p.age);
            }
        }
    }
}

void ParticleSystemVer3::Update(float dt)
{
    if (state_ == STATE_FINISHED)
        return;
    // AdvanceParticle sets childrenDone to true before it updates the children, and each child
    // that is not finished clears it here. One running child is therefore enough to keep the
    // parent emitter from finishing.
    if (parent_)
        parent_->childrenDone = false;
    elapsed_ += dt;
    if (state_ == STATE_WAITING) {
        if (bornTime <= elapsed_)
            state_ = STATE_RUNNING;
        else
            return;
    }
    bool allFinished = true;
    const int n = int(particles_.size());
    for (int i = 0; i < n; ++i) {
        ParticleVer3& p = particles_[std::size_t(i)];
        p.age += dt;
        if (!p.alive && p.age >= 0.0f) {
            p.emitterFrame = Frame();
            Birth(p, i, n);
        }
        if (p.life <= p.age && !p.dead) {
            if (state_ == STATE_FINISHING) {
                p.dead = true;
                for (auto& child : p.children)
                    child->Finish();
            } else {
                // The overshoot is carried into the next life, which keeps the rhythm independent
                // of the frame rate: age 1.03 of life 1 restarts at 0.03. The new life is drawn
                // before Birth because the curves are generated for its length.
                p.age -= p.life;
                p.life = DrawLife();
                p.emitterFrame = Frame();
                Birth(p, i, n);
            }
        }
        // Dead particles are passed on too, since their children may still be running.
        AdvanceParticle(p, dt);
        allFinished = allFinished && p.dead && p.childrenDone;
    }
    if (needStartDeadCounter && deadCountTime <= elapsed_)
        state_ = STATE_FINISHING;
    // Checked after the dead counter, so that an emitter with nothing left ends as finished and is
    // not set back to finishing.
    if (allFinished)
        state_ = STATE_FINISHED;
}

void ParticleSystemVer3::Birth(ParticleVer3& p, int index, int count)
{
    const float l1 = shapeSize1 * scale_, l2 = shapeSize2 * scale_, l3 = shapeSize3 * scale_;
    FPoint point(0.0f, 0.0f);
    float heading = 0.0f;
    switch (emitterType) {
    case EMITTER_LINE:
        point = FPoint(0.0f, Math::RandomBetween(-l1 / 2.0f, l1 / 2.0f));
        heading = emitterOrientation;
        break;
    case EMITTER_RECT: {
        const float x = Math::RandomBetween(-l1 / 2.0f, l1 / 2.0f);
        const float y = Math::RandomBetween(-l2 / 2.0f, l2 / 2.0f);
        point = FPoint(x, y);
        heading = emitterOrientation;
        break;
    }
    case EMITTER_ELLIPSE: {
        // Sizes 1 and 2 are the half axes and size 3 is the width of the ring: 50 and 10 give
        // radii from 45 to 55. Adding the angle to the heading sends the particles outwards.
        const float a = Math::RandomBetween(0.0f, math::TwoPi);
        const float rh = Math::RandomBetween(l1 - l3 / 2.0f, l1 + l3 / 2.0f);
        const float rv = Math::RandomBetween(l2 - l3 / 2.0f, l2 + l3 / 2.0f);
        point = FPoint(rh * math::Cos(a), rv * math::Sin(a));
        heading = emitterOrientation + a;
        break;
    }
    case EMITTER_MASK:
        point = mask.RandomPoint(scale_);
        heading = emitterOrientation;
        break;
    default:
        break;
    }
    point = Rotated(point.x, point.y, emitterOrientation);
    if (isVelocity) {
        // Equal headings start at the lower edge of the range and never reach the upper one, so a
        // full circle has no doubled direction. With 4 particles, range 360 and angle 0 degrees
        // they are -180, -90, 0 and 90.
        if (isEqual)
            heading += float(index) / float(count) * emitterRange + emitterAngle - emitterRange / 2.0f;
        else
            heading += Math::RandomBetween(emitterAngle - emitterRange / 2.0f, emitterAngle + emitterRange / 2.0f);
    }
    p.birthPoint = point;
    p.direction = heading;
    p.offset = FPoint(0.0f, 0.0f);
    p.rotation = 0.0f;
    for (ParticleTrack slot : {TRACK_X, TRACK_Y, TRACK_SIZE, TRACK_ANGLE, TRACK_RED, TRACK_GREEN, TRACK_BLUE,
                               TRACK_ALPHA, TRACK_YSIZE, TRACK_V, TRACK_SPIN, TRACK_FPS})
        tracks[slot].GenerateCurve(p.curves[slot], p.life);
    p.frame = 0;
    p.framePhase = 0.0f;
    p.previousFps = p.curves[TRACK_FPS].value;

    // The emitter's own children serve as patterns; each particle runs its own clones, kept and
    // reused after a Reset. They restart only at the first birth after a Reset and run on through
    // later rebirths, so alive must not be set before this test.
    if (!p.alive && !children.empty()) {
        if (p.children.size() != children.size()) {
            p.children.clear();
            p.children.resize(children.size());
        }
        for (std::size_t c = 0; c < children.size(); ++c) {
            if (!p.children[c])
                p.children[c] = children[c]->CloneVer3();
            p.children[c]->parent_ = &p;
            p.children[c]->Reset();
        }
    }
    p.alive = true;
}

void ParticleSystemVer3::AdvanceParticle(ParticleVer3& p, float dt)
{
    if (!p.alive)
        return;
    p.childrenDone = true;
    for (auto& child : p.children) {
        // The children get the size and colour of the previous step, because this particle's
        // curves advance further down.
        child->scale_ = p.curves[TRACK_SIZE].value;
        const float a = p.colour.a / 255.0f, r = p.colour.r / 255.0f, g = p.colour.g / 255.0f,
                    b = p.colour.b / 255.0f;
        // A linked child multiplies the colour into all its particles at each step. For the others
        // it goes into the tracks from which Birth draws the curves, so it acts through the
        // child's births.
        if (child->linkedParticles) {
            child->alphaFactor_ = a;
            child->colorFactors_ = {r, g, b};
        } else {
            child->tracks[TRACK_ALPHA].scale = a;
            child->tracks[TRACK_RED].scale = r;
            child->tracks[TRACK_GREEN].scale = g;
            child->tracks[TRACK_BLUE].scale = b;
        }
        child->Update(dt);
    }
    if (p.dead)
        return;
    // Linked particles follow the emitter at each step; the others keep the frame taken at birth.
    if (linkedParticles)
        p.emitterFrame = Frame();
    for (ParticleTrack slot : {TRACK_SIZE, TRACK_RED, TRACK_GREEN, TRACK_BLUE, TRACK_ALPHA, TRACK_YSIZE, TRACK_ANGLE})
        p.curves[slot].Advance(dt);
    if (isVelocity) {
        p.curves[TRACK_V].Advance(dt);
        p.curves[TRACK_SPIN].Advance(dt);
        // Speed and spin have already been advanced here, so the step uses their new values. A
        // speed of 100 with dt 0.02 adds 2 units to the offset.
        const FPoint step = Rotated(p.curves[TRACK_V].value, 0.0f, p.curves[TRACK_SPIN].value + p.direction);
        p.offset.x += dt * step.x;
        p.offset.y += dt * step.y;
    } else {
        p.curves[TRACK_X].Advance(dt);
        p.curves[TRACK_Y].Advance(dt);
        p.offset = FPoint(p.curves[TRACK_X].value, p.curves[TRACK_Y].value);
    }
    p.rotation = p.curves[TRACK_ANGLE].value;
    if (orientParticles) {
        if (isVelocity) {
            p.rotation += p.curves[TRACK_SPIN].value + p.direction;
        } else {
            // The heading of the motion, in [0, 2 pi).
            float turn = math::Atan2(p.curves[TRACK_Y].Gradient(), p.curves[TRACK_X].Gradient());
            if (turn < 0.0f)
                turn += math::TwoPi;
            p.rotation += turn;
        }
    }
    Animate(p, dt);
    const Color tint = Render::device->GetColor();
    // The device colour is applied at update time, so a tint set just before Draw does not show
    // until the next update. Red 200 with a tint of 128 and a factor of 0.5 gives about 50.
    p.colour = Color(EmitterSteps::ChannelByte(p.curves[TRACK_RED].value * tint.r / 255.0f * colorFactors_[0]),
                     EmitterSteps::ChannelByte(p.curves[TRACK_GREEN].value * tint.g / 255.0f * colorFactors_[1]),
                     EmitterSteps::ChannelByte(p.curves[TRACK_BLUE].value * tint.b / 255.0f * colorFactors_[2]),
                     EmitterSteps::ChannelByte(p.curves[TRACK_ALPHA].value * tint.a / 255.0f * alphaFactor_));
}

void ParticleSystemVer3::Animate(ParticleVer3& p, float dt)
{
    if (p.lastFrame == 0)
        return;
    ParamCurve& fpsCurve = p.curves[TRACK_FPS];
    fpsCurve.Advance(dt);
    const float fps = fpsCurve.value;
    // Takes the mean of the old and new rate over the step: from 10 to 20 frames per second in 0.1
    // seconds is 1.5 frames.
    const float step = (p.previousFps + fps) * dt * 0.5f;
    p.previousFps = fps;
    EmitterSteps::StepFrames(p.frame, p.framePhase, step, 0, p.lastFrame);
}

void ParticleSystemVer3::Draw()
{
    if (state_ == STATE_WAITING || state_ == STATE_FINISHED)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    const int previousBlend = device.GetBlendMode();
    device.SetBlendMode(additive ? 2 : 0);
    // An emitter with children draws only them, not its own particles, which then serve as moving
    // frames. Dead particles are included because alive stays true after death and their children
    // may still be visible.
    if (!children.empty()) {
        for (ParticleVer3& p : particles_)
            if (p.alive)
                for (auto& child : p.children)
                    child->Draw();
    } else {
        DrawBatch();
    }
    device.SetBlendMode(previousBlend);
}

ParticleSystemVer3::FrameCell ParticleSystemVer3::CellOf(int frame) const
{
    if (!isAnimation || !particleTexture_ || frameWidth <= 0 || frameHeight <= 0)
        return FrameCell{};
    const float sheetW = float(particleTexture_->image.width);
    const float sheetH = float(particleTexture_->image.height);
    const int perRow = int(particleTexture_->image.width) / frameWidth;
    if (perRow <= 0 || !(sheetH > 0.0f))
        return FrameCell{};
    return EmitterSteps::CellAt(frame, perRow, frameWidth, frameHeight, sheetW, sheetH);
}

void ParticleSystemVer3::DrawBatch()
{
    EmitterSteps::BindParticleTexture(particleTexture_);
    VertexBufferIndexed& buffer = GetParticleVertexBuffer();
    int n = 0;
    for (const ParticleVer3& p : particles_) {
        // Once born, a particle keeps alive set, and its end is marked by dead alone; clearing
        // alive at death would make Update give birth to it again.
        if (!p.alive || p.dead || n >= kMaxParticles)
            continue;
        const FrameCell cell = CellOf(p.frame);
        const EmitterFrame at = p.Frame();
        const float width = 2.0f * p.curves[TRACK_SIZE].value;
        const float height = isScaledNonproportional ? 2.0f * p.curves[TRACK_YSIZE].value : width;
        buffer.SetRotatedQuad(n, at.x, at.y, width, height, at.angle, p.colour, cell.uStart, cell.uEnd,
                              cell.vStart, cell.vEnd);
        ++n;
    }
    EmitterSteps::DrawQuads(buffer, n);
    Render::device->SetBlendMode(0);
}
