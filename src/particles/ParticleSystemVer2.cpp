#include "particles/ParticleSystemVer2.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "particles/ParticleModule.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

const char* const kParticleTrackNames[TRACK_COUNT] = {"x",   "y",     "size",  "angle", "v",   "spin",
                                                      "red", "green", "blue",  "alpha", "fps", "ySize"};

namespace {

constexpr float kMinLife = 0.0001f;

FPoint Rotated(float x, float y, float angle)
{
    math::Vector3 v(x, y, 0.0f);
    math::RotateZ(v, angle);
    return FPoint(v.x, v.y);
}

int ChannelByte(float value)
{
    const float truncated = std::trunc(value);
    if (!(truncated > 0.0f))
        return 0;
    return truncated > 255.0f ? 255 : int(truncated);
}

} // namespace

ParticleSystemVer2::ParticleSystemVer2() : AbstractParticleSystem(2)
{
    for (int i = 0; i < TRACK_COUNT; ++i)
        tracks[i].name = kParticleTrackNames[i];
    tracks[TRACK_X].SetDefault(0.0f, 300.0f);
    tracks[TRACK_Y].SetDefault(0.0f, 300.0f);
    tracks[TRACK_SIZE].SetDefault(5.0f, 0.0f);
    for (ParticleTrack colour : {TRACK_RED, TRACK_GREEN, TRACK_BLUE, TRACK_ALPHA})
        tracks[colour].SetDefault(255.0f, 0.0f);
    tracks[TRACK_ANGLE].scale = kParticleDegree;
    tracks[TRACK_SPIN].scale = kParticleDegree;
}

std::unique_ptr<AbstractParticleSystem> ParticleSystemVer2::Clone() const
{
    return std::unique_ptr<AbstractParticleSystem>(new ParticleSystemVer2(*this));
}

void ParticleSystemVer2::UploadResources() { UploadEmitterTextures(texturePath_, showEmitter, maskTexture_); }

void ParticleSystemVer2::ReleaseResources() { ReleaseEmitterTextures(texturePath_, showEmitter, maskTexture_); }

void ParticleSystemVer2::Finish()
{
    if (idle_) {
        finished_ = true;
    } else {
        stopping_ = true;
        emitting_ = false;
    }
}

void ParticleSystemVer2::SetColor(float r, float g, float b) { colorFactors_ = {r, g, b}; }

void ParticleSystemVer2::SetKeyValue(const std::string& trackName, unsigned index, float value)
{
    for (ParamTrack& track : tracks) {
        if (track.name == trackName) {
            track.SetKeyValue(index, value);
            return;
        }
    }
}

ParticleSystemVer2::FrameGrid ParticleSystemVer2::GridFor(int width, int height) const
{
    if (frameWidth <= 0 || frameHeight <= 0 || width <= 0 || height <= 0)
        return FrameGrid{};
    FrameGrid grid{width / frameWidth, height / frameHeight};
    if (grid.columns == 0 || grid.rows == 0)
        return FrameGrid{};
    return grid;
}

float ParticleSystemVer2::DrawLife() const
{
    return Math::RandomBetween(lifeInitial - lifeVariation, lifeInitial + lifeVariation);
}

void ParticleSystemVer2::Reset()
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

    int lastFrame = 0;
    if (particleTexture_) {
        const FrameGrid grid = GridFor(int(particleTexture_->image.width), int(particleTexture_->image.height));
        const long long cells = (long long)grid.columns * grid.rows;
        lastFrame = int(std::min<long long>(std::max<long long>(cells - 1, 0), INT_MAX));
    }
    for (int i = 0; i < count; ++i) {
        ParticleV2& p = particles_[std::size_t(i)];
        if (!isEqualCreateTime)
            p.age = -Math::RandomBetween(0.0f, startTime);
        else
            p.age = count == 1 ? 0.0f : -startTime * float(i) / float(count);
        p.life = std::max(DrawLife(), kMinLife);
        p.firstFrame = 0;
        p.alive = true;
        p.lastFrame = lastFrame;
        Birth(p, i, count);
    }
}

void ParticleSystemVer2::Birth(ParticleV2& p, int index, int count)
{
    p.origin = position_;
    p.birthOffset = FPoint(0.0f, 0.0f);
    float extra = 0.0f;
    switch (emitterType) {
    case EMITTER_ELLIPSE: {
        const float a = Math::RandomBetween(0.0f, math::TwoPi);
        const float rx = Math::RandomBetween(size1 - size3 / 2.0f, size1 + size3 / 2.0f);
        const float ry = Math::RandomBetween(size2 - size3 / 2.0f, size2 + size3 / 2.0f);
        p.birthOffset = Rotated(math::Cos(a) * rx, math::Sin(a) * ry, emitterOrientation);
        extra = emitterOrientation + a;
        break;
    }
    case EMITTER_LINE:
        p.birthOffset = Rotated(Math::RandomBetween(-size1 / 2.0f, size1 / 2.0f), 0.0f, emitterOrientation);
        extra = math::Pi / 2.0f + emitterOrientation;
        break;
    case EMITTER_RECT: {
        const float x = Math::RandomBetween(-size1 / 2.0f, size1 / 2.0f);
        const float y = Math::RandomBetween(-size2 / 2.0f, size2 / 2.0f);
        p.birthOffset = Rotated(x, y, emitterOrientation);
        extra = math::Pi / 2.0f + emitterOrientation;
        break;
    }
    case EMITTER_MASK: {
        const FPoint point = mask.RandomPoint(1.0f);
        p.birthOffset = Rotated(point.x, point.y, emitterOrientation);
        extra = math::Pi / 2.0f + emitterOrientation;
        break;
    }
    default:
        break;
    }

    p.travelled = FPoint(0.0f, 0.0f);
    p.direction = 0.0f;
    auto draw = [&p, this](ParticleTrack slot) { p.values[slot] = tracks[slot].GenerateSpline(p.curves[slot]); };
    for (ParticleTrack slot : {TRACK_X, TRACK_Y, TRACK_SIZE, TRACK_ANGLE, TRACK_RED, TRACK_GREEN, TRACK_BLUE,
                               TRACK_ALPHA})
        draw(slot);
    p.frameFraction = 0.0f;
    draw(TRACK_FPS);
    p.frame = p.firstFrame;
    p.previousFps = p.values[TRACK_FPS];
    draw(TRACK_YSIZE);
    draw(TRACK_V);
    draw(TRACK_SPIN);

    const float low = emitterAngle - emitterRange / 2.0f;
    if (isEqual)
        p.direction = low + emitterRange * float(index) / float(count) + extra;
    else
        p.direction = Math::RandomBetween(low, emitterAngle + emitterRange / 2.0f) + extra;
}

void ParticleSystemVer2::Update(float dt)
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
        ParticleV2& p = particles_[std::size_t(i)];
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
                    Birth(p, i, count);
                }
            } else {
                p.age = 0.0f;
                p.alive = false;
            }
        }
        if (p.age >= 0.0f && p.alive)
            Advance(p, dt);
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

void ParticleSystemVer2::Advance(ParticleV2& p, float dt)
{
    const float t = p.age / p.life;
    auto at = [&p, t](ParticleTrack slot) { p.values[slot] = p.curves[slot].ValueAt(t); };
    if (!isVelocity) {
        for (ParticleTrack slot : {TRACK_X, TRACK_Y, TRACK_SIZE, TRACK_ANGLE, TRACK_RED, TRACK_GREEN, TRACK_BLUE,
                                   TRACK_ALPHA})
            at(slot);
        Animate(p, t, dt);
        at(TRACK_YSIZE);
        return;
    }
    for (ParticleTrack slot : {TRACK_SIZE, TRACK_ANGLE, TRACK_RED, TRACK_GREEN, TRACK_BLUE, TRACK_ALPHA})
        at(slot);
    Animate(p, t, dt);
    at(TRACK_YSIZE);
    const FPoint step = Rotated(dt * p.values[TRACK_V], 0.0f, p.direction + p.values[TRACK_SPIN]);
    p.travelled.x += step.x;
    p.travelled.y += step.y;
    at(TRACK_V);
    at(TRACK_SPIN);
}

void ParticleSystemVer2::Animate(ParticleV2& p, float t, float dt)
{
    if (p.firstFrame == p.lastFrame)
        return;
    const float fps = p.curves[TRACK_FPS].ValueAt(t);
    p.values[TRACK_FPS] = fps;
    const float step = (p.previousFps + fps) * dt / 2.0f;
    p.frameFraction += step;
    p.previousFps = fps;
    const int frames = p.lastFrame - p.firstFrame + 1;
    if (frames <= 0 || !std::isfinite(p.frameFraction))
        return;
    // Whole frames at once: a huge step would take as many single steps.
    if (step > 0.0f) {
        if (p.frameFraction >= 1.0f) {
            const float whole = std::floor(p.frameFraction);
            p.frameFraction -= whole;
            const int moves = int(std::fmod(whole, float(frames)));
            p.frame = p.firstFrame + (p.frame - p.firstFrame + moves) % frames;
        }
    } else if (p.frameFraction < 0.0f) {
        const float whole = std::ceil(-p.frameFraction);
        p.frameFraction += whole;
        const int moves = int(std::fmod(whole, float(frames)));
        p.frame = p.firstFrame + ((p.frame - p.firstFrame - moves) % frames + frames) % frames;
    }
}

void ParticleSystemVer2::Draw()
{
    if (idle_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    if (showEmitter && maskTexture_)
        DrawMaskPicture();
    Render::Texture* picture = particleTexture_ ? particleTexture_ : GetFallbackParticleTexture();
    if (picture)
        picture->Bind(0, 0);
    else
        device.BindTexture(nullptr, 0, 0);
    bool fogSwitchedOff = false;
    if (additive) {
        device.SetBlendMode(2);
        if (device.IsFogEnabled() && fogOffWhenAdditive_) {
            device.EnableFog(false);
            fogSwitchedOff = true;
        }
    } else {
        device.SetBlendMode(0);
    }
    DrawBatch(false);
    device.SetBlendMode(0);
    if (fogSwitchedOff)
        device.EnableFog(true);
}

void ParticleSystemVer2::DrawPlain()
{
    if (idle_)
        return;
    Render::Texture* picture = particleTexture_ ? particleTexture_ : GetFallbackParticleTexture();
    if (picture)
        picture->Bind(0, 0);
    else
        Render::device->BindTexture(nullptr, 0, 0);
    DrawBatch(true);
}

void ParticleSystemVer2::DrawMaskPicture()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(position_.x + tracks[TRACK_X].removal, position_.y + tracks[TRACK_Y].removal, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), emitterOrientation / kParticleDegree);
    device.Scale(mask.GetScaleX(), mask.GetScaleY(), 1.0f);
    device.Translate(math::Vector3(-float(maskTexture_->width) / 2.0f, -float(maskTexture_->height) / 2.0f, 0.0f));
    maskTexture_->Draw(IPoint(0, 0));
    device.PopMatrix();
}

void ParticleSystemVer2::DrawBatch(bool plain)
{
    Render::Texture* picture = particleTexture_ ? particleTexture_ : GetFallbackParticleTexture();
    // Cells are measured in the logical size when drawing, in the picture's
    // own size for the plain draw.
    float sizeW = 0.0f, sizeH = 0.0f;
    if (picture) {
        sizeW = plain ? float(picture->image.width) : float(picture->width);
        sizeH = plain ? float(picture->image.height) : float(picture->height);
    }
    const FrameGrid grid = isAnimation ? GridFor(int(sizeW), int(sizeH)) : FrameGrid{};
    const bool animated = grid.columns > 0;
    const Color deviceColor = Render::device->GetColor();
    VertexBufferIndexed& buffer = GetParticleVertexBuffer();
    int n = 0;
    for (ParticleV2& p : particles_) {
        if (p.age < 0.0f || !p.alive || n >= kMaxParticles)
            continue;
        const Color colour(std::uint8_t(ChannelByte(p.values[TRACK_RED] * deviceColor.r / 255.0f)),
                           std::uint8_t(ChannelByte(p.values[TRACK_GREEN] * deviceColor.g / 255.0f)),
                           std::uint8_t(ChannelByte(p.values[TRACK_BLUE] * deviceColor.b / 255.0f)),
                           std::uint8_t(ChannelByte(p.values[TRACK_ALPHA] * deviceColor.a / 255.0f * alphaFactor_)));
        if (linkedParticles)
            p.origin = position_;
        float turn = 0.0f;
        if (orientParticles) {
            if (isVelocity) {
                turn = p.values[TRACK_SPIN] + p.direction;
            } else {
                // The heading of the motion, in [0, 2 pi).
                const float t = p.age / p.life;
                turn = math::Atan2(p.curves[TRACK_Y].GradientAt(t), p.curves[TRACK_X].GradientAt(t));
                if (turn < 0.0f)
                    turn += math::TwoPi;
            }
        }
        const FPoint moved = isVelocity ? p.travelled : FPoint(p.values[TRACK_X], p.values[TRACK_Y]);
        float cx = moved.x + p.origin.x + p.birthOffset.x;
        float cy = moved.y + p.origin.y + p.birthOffset.y;
        const float width = 2.0f * p.values[TRACK_SIZE];
        const float height = 2.0f * (isScaledNonproportional ? p.values[TRACK_YSIZE] : p.values[TRACK_SIZE]);
        const float angle = p.values[TRACK_ANGLE] + turn;
        if (!plain) {
            const FPoint shift = Rotated((hotPoint.x - 0.5f) * width, (hotPoint.y - 0.5f) * height, angle);
            cx -= shift.x;
            cy -= shift.y;
        }
        float uStart = 0.0f, uEnd = 1.0f, vStart = 0.0f, vEnd = 1.0f;
        if (animated) {
            const int frame = std::max(p.frame, 0);
            const int row = frame / grid.columns;
            const int column = frame % grid.columns;
            uStart = ClampFloat01(float(column * frameWidth) / sizeW);
            uEnd = ClampFloat01(float((column + 1) * frameWidth) / sizeW);
            vStart = ClampFloat01(1.0f - float((row + 1) * frameHeight) / sizeH);
            vEnd = ClampFloat01(1.0f - float(row * frameHeight) / sizeH);
        }
        if (plain) {
            if (animated)
                buffer.SetRotatedQuad(n, cx, cy, width, height, angle, colour, uStart, uEnd, vStart, vEnd);
            else
                buffer.SetRotatedQuadFullUV(n, cx, cy, width, height, angle, colour);
        } else if (sizeW > 0.0f && sizeH > 0.0f) {
            buffer.SetScaledRotatedQuad(n, cx, cy, sizeW, sizeH, width / sizeW, height / sizeH, angle, colour, uStart,
                                        uEnd, vStart, vEnd);
        } else {
            // No picture size to scale from: the quad takes the particle's size.
            buffer.SetScaledRotatedQuad(n, cx, cy, width, height, 1.0f, 1.0f, angle, colour, uStart, uEnd, vStart,
                                        vEnd);
        }
        ++n;
    }
    if (n > 0) {
        buffer.SetVertexCount(4 * n);
        buffer.SetIndexCount(6 * n);
        buffer.UploadCount(-1);
        buffer.Draw(-1);
    }
}
