/*
 * Gives each particle its own curves at birth, samples them at its age as a fraction of its life,
 * and draws the pool as rotated quads in one batch. Birth leaves curves and first values in the
 * particle, Advance replaces the values step by step, and DrawBatch reads what Advance left. There
 * are two ways of moving: in velocity mode steps add up in travelled, otherwise the X and Y curves
 * give the displacement directly.
 */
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

// The order has to match the ParticleTrack values, because the constructors name slot i with entry
// i. ReadXml finds a track's element by this text, so a changed spelling leaves the track at its
// defaults.
const char* const kParticleTrackNames[TRACK_COUNT] = {"x",   "y",     "size",  "angle", "v",   "spin",
                                                      "red", "green", "blue",  "alpha", "fps", "ySize"};

using EmitterSteps::ChannelByte;
using EmitterSteps::Rotated;

ParticleSystemVer2::ParticleSystemVer2() : PooledEmitter(2)
{
    for (int i = 0; i < TRACK_COUNT; ++i)
        tracks[i].name = kParticleTrackNames[i];
    tracks[TRACK_X].SetDefault(0.0f, 300.0f);
    tracks[TRACK_Y].SetDefault(0.0f, 300.0f);
    tracks[TRACK_SIZE].SetDefault(5.0f, 0.0f);
    for (ParticleTrack colour : {TRACK_RED, TRACK_GREEN, TRACK_BLUE, TRACK_ALPHA})
        tracks[colour].SetDefault(255.0f, 0.0f);
    // Angle and spin are needed in radians, since DrawBatch adds them to headings from Atan2 and
    // Advance passes spin to Rotated.
    tracks[TRACK_ANGLE].scale = kParticleDegree;
    tracks[TRACK_SPIN].scale = kParticleDegree;
}

std::unique_ptr<AbstractParticleSystem> ParticleSystemVer2::Clone() const
{
    return std::unique_ptr<AbstractParticleSystem>(new ParticleSystemVer2(*this));
}

void ParticleSystemVer2::UploadResources() { UploadEmitterTextures(texturePath_, showEmitter, maskTexture_); }

void ParticleSystemVer2::ReleaseResources() { ReleaseEmitterTextures(texturePath_, showEmitter, maskTexture_); }

void ParticleSystemVer2::SetKeyValue(const std::string& trackName, unsigned index, float value)
{
    SetTrackKeyValue(tracks, trackName, index, value);
}

ParticleSystemVer2::FrameGrid ParticleSystemVer2::GridFor(int width, int height) const
{
    if (frameWidth <= 0 || frameHeight <= 0 || width <= 0 || height <= 0)
        return FrameGrid{};
    // Only whole cells count: a 256 by 100 picture with 64 by 64 frames gives 4 columns and 1 row.
    // If one count is 0 both are returned as 0, so DrawBatch needs to test just the columns.
    FrameGrid grid{width / frameWidth, height / frameHeight};
    if (grid.columns == 0 || grid.rows == 0)
        return FrameGrid{};
    return grid;
}

int ParticleSystemVer2::LastFrame() const
{
    if (!particleTexture_)
        return 0;
    const FrameGrid grid = GridFor(int(particleTexture_->image.width), int(particleTexture_->image.height));
    // The product is formed in 64 bits because two large int counts could overflow. A grid of 4 by
    // 2 gives 7; an empty grid gives -1, which is raised to 0.
    const long long cells = (long long)grid.columns * grid.rows;
    return int(std::min<long long>(std::max<long long>(cells - 1, 0), INT_MAX));
}

// What adds up over a life (travelled, frame, frameFraction) is reset here, so that nothing
// carries over when a slot is filled again. The value returned by PlaceOnShape goes on to
// DrawDirection, so the place has to be drawn before the heading.
void ParticleSystemVer2::Birth(ParticleV2& p, int index, int count)
{
    const float extra = PlaceOnShape(p, &mask);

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

    p.direction = DrawDirection(index, count, extra);
}

// Needs a life above 0. The curves are sampled at the share of life that has passed, so age 0.5 of
// life 2 reads them at 0.25, whatever the step size.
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
    // This step uses the speed and spin left by the previous call, or by birth on the first one;
    // both are sampled only afterwards. A speed of 100 with dt 0.02 moves the particle 2 units
    // along its heading.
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
    StepFrames(p, fps, dt);
}

void ParticleSystemVer2::Draw()
{
    if (idle_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    if (showEmitter && maskTexture_)
        DrawMaskPicture();
    EmitterSteps::BindParticleTexture(particleTexture_);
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

void ParticleSystemVer2::DrawMaskPicture()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    // The calls act on the picture from last to first: it is centred on the origin, scaled,
    // turned, then moved to the emitter. It therefore turns about its own centre. The division
    // turns radians back into degrees.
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
        // n counts the quads written, not the particles looked at, so skipped particles leave no
        // gap in the buffer.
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
        // Size is half the edge length: size 5 gives a quad 10 units wide.
        const float width = 2.0f * p.values[TRACK_SIZE];
        const float height = 2.0f * (isScaledNonproportional ? p.values[TRACK_YSIZE] : p.values[TRACK_SIZE]);
        const float angle = p.values[TRACK_ANGLE] + turn;
        if (!plain) {
            // Moves the quad so that its hot point lies on the particle's position. At 0.5, 0.5
            // the shift is zero; with hotPoint.x 0, width 10 and no turn it is -5, so cx grows by
            // 5.
            const FPoint shift = Rotated((hotPoint.x - 0.5f) * width, (hotPoint.y - 0.5f) * height, angle);
            cx -= shift.x;
            cy -= shift.y;
        }
        const EmitterSteps::SheetCell cell =
            animated ? EmitterSteps::CellAt(std::max(p.frame, 0), grid.columns, frameWidth, frameHeight, sizeW, sizeH)
                     : EmitterSteps::SheetCell{};
        if (plain) {
            if (animated)
                buffer.SetRotatedQuad(n, cx, cy, width, height, angle, colour, cell.uStart, cell.uEnd, cell.vStart,
                                      cell.vEnd);
            else
                buffer.SetRotatedQuadFullUV(n, cx, cy, width, height, angle, colour);
        } else if (sizeW > 0.0f && sizeH > 0.0f) {
            // Picture size times scale gives the particle's size: a width of 10 on a picture 64
            // wide is a scale of about 0.156.
            buffer.SetScaledRotatedQuad(n, cx, cy, sizeW, sizeH, width / sizeW, height / sizeH, angle, colour,
                                        cell.uStart, cell.uEnd, cell.vStart, cell.vEnd);
        } else {
            // No picture size to scale from: the quad takes the particle's size.
            buffer.SetScaledRotatedQuad(n, cx, cy, width, height, 1.0f, 1.0f, angle, colour, cell.uStart, cell.uEnd,
                                        cell.vStart, cell.vEnd);
        }
        ++n;
    }
    EmitterSteps::DrawQuads(buffer, n);
}
