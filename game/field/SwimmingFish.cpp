/*
 * Moves a fish along random splines and draws it there. Respawn lays out a path, a depth curve and
 * a speed; Update advances progress from 0 to 1 along them and calls Respawn again at the end.
 * Draw reads the same curves at the current progress to place, scale, tint and turn the animation.
 * Without an animation, Update, Draw and OnClick return at once, since the curves were never
 * filled.
 */
#include "game/field/SwimmingFish.h"

#include <algorithm>
#include <cmath>

#include "foundation/Color.h"
#include "foundation/Log.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/StreamingAnimation.h"

namespace {

const Color kDeepColor(6, 91, 145, 0);
const Color kSurfaceColor(230, 230, 230, 255);

}  // namespace

SwimmingFish::SwimmingFish(const std::string& animationName)
    : SwimmingFish(Core::resourceManager.CloneStreamingAnimation(animationName), animationName)
{
}

SwimmingFish::SwimmingFish(std::shared_ptr<Render::StreamingAnimation> clone, const std::string& animationName)
    : animation(std::move(clone))
{
    if (!animation) {
        LogError("Fish \"" + animationName + "\" has no streamed animation; it stays out of the water");
        return;
    }
    halfWidth = animation->GetFrameWidth() / 2;
    halfHeight = animation->GetFrameHeight() / 2;
    Respawn();
    // Has to follow Respawn, which sets progress to 0. A new fish thus starts somewhere in the
    // first 80 % of its path instead of at the edge.
    progress = math::RandFraction() * 0.8f;
    bubbles = effects.AddEffect("FishBubbles");
    if (bubbles) {
        bubbles->SetPosition(FPoint(pathX.getGlobalFrame(0.0f), pathY.getGlobalFrame(0.0f)));
        bubbles->Reset();
    }
}

SwimmingFish::~SwimmingFish() = default;

// The arctangent of the ratio stays within 90 degrees either way, so the fish never turns upside
// down; left or right is settled by mirroring in Draw. A move of (-100, 100) gives -45 degrees,
// the same as (100, -100).
float SwimmingFish::Heading(float dx, float dy) { return std::atan(dy / dx) * 180.0f / 3.14159f; }

void SwimmingFish::Respawn()
{
    progress = 0.0f;
    speed = 0.02f + math::RandFraction() * 0.02f;
    const bool leftToRight = static_cast<int>(math::RandFraction() * 10.0f) < 5;
    pathX.Clear();
    pathY.Clear();
    // Ten keys, 280 apart, cover 2520 pixels: from originX - 1000 to + 1520, or from + 1800 back
    // to - 720. The origin is read only here, so a changed one takes effect with the next path.
    float x = leftToRight ? originX - 1000.0f : originX + 800.0f + 1000.0f;
    const float step = leftToRight ? 280.0f : -280.0f;
    float y = (originY - 400.0f) + math::RandFraction() * 1400.0f;
    for (int i = 0; i < 10; ++i) {
        // The jitter in x is applied per key and does not build up, so the keys keep advancing;
        // the one in y accumulates into a wandering line.
        pathX.addKey(x + math::RandFraction() * 60.0f - 30.0f);
        pathY.addKey(y);
        x += step;
        y += math::RandFraction() * 60.0f - 30.0f;
    }
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);
    depth.Clear();
    // The base lies in 0.1 .. 0.7 and each key strays by up to 0.1, so the keys stay within 0 ..
    // 0.8.
    const float base = 0.1f + math::RandFraction() * 0.59999996f;
    for (int i = 0; i < 8; ++i)
        depth.addKey(base + math::RandFraction() * 0.2f - 0.1f);
    depth.CalculateGradient(false);
    const float dx = pathX.getGlobalFrame(0.01f) - pathX.getGlobalFrame(0.0f);
    const float dy = pathY.getGlobalFrame(0.01f) - pathY.getGlobalFrame(0.0f);
    angle = Heading(dx, dy);
}

void SwimmingFish::Update(float dt)
{
    if (!animation)
        return;
    animation->Update(dt);
    // Depth slows the fish: at 0.8 it moves at 0.6 of its speed. At depth 0 and speed 0.02 a
    // crossing takes 50 seconds.
    progress += (1.0f - depth.getGlobalFrame(progress) * 0.5f) * speed * dt;
    if (progress >= 1.0f) {
        Respawn();
        return;
    }
    // The heading is taken from a point slightly ahead, held at the path's end: from 0.995 it
    // looks to 1.0.
    const float ahead = std::min(progress + 0.01f, 1.0f);
    const float dx = pathX.getGlobalFrame(ahead) - pathX.getGlobalFrame(progress);
    const float dy = pathY.getGlobalFrame(ahead) - pathY.getGlobalFrame(progress);
    angle = Heading(dx, dy);
    if (bubbles && effects.IsAlive(bubbles))
        bubbles->SetPosition(FPoint(pathX.getGlobalFrame(progress) + (dx < 0.0f ? -20.0f : 20.0f),
                                    pathY.getGlobalFrame(progress)));
}

float SwimmingFish::ScaleAtDepth(float d)
{
    if (d <= 0.0f)
        return 1.0f;
    if (d >= 1.0f)
        return 0.1f;
    return 1.0f - 0.9f * d;
}

Color SwimmingFish::ColorAtDepth(float d) { return math::LerpColor(kDeepColor, kSurfaceColor, std::clamp(d, 0.0f, 1.0f)); }

void SwimmingFish::Draw()
{
    if (!animation)
        return;
    const float ahead = std::min(progress + 0.01f, 1.0f);
    const float d = std::clamp(depth.getGlobalFrame(progress), 0.0f, 1.0f);
    const float dx = pathX.getGlobalFrame(ahead) - pathX.getGlobalFrame(progress);
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    // Translate, scale and rotate all act about the path point, because the frame is drawn offset
    // by half its size.
    device.Translate(math::Vector3(pathX.getGlobalFrame(progress), pathY.getGlobalFrame(progress), 0.0f));
    const float s = ScaleAtDepth(d);
    device.Scale(s, s, 1.0f);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::PushColor(ColorAtDepth(d));
    // The artwork faces left.
    animation->SetMirrored(dx > 0.0f);
    animation->DrawAt(IPoint(-halfWidth, -halfHeight));
    device.PopMatrix();
    Render::PopColor();
    // After both pops: the bubbles carry their own path position and must not take the fish's
    // transform or tint.
    effects.Draw();
}

void SwimmingFish::OnClick(const IPoint& point)
{
    if (!animation)
        return;
    // The box is the full frame round the path point, whatever the drawn scale. Hits add up, and
    // the gain lasts until Respawn draws a new speed.
    const int fx = static_cast<int>(pathX.getGlobalFrame(progress));
    const int fy = static_cast<int>(pathY.getGlobalFrame(progress));
    if (fx - halfWidth <= point.x && point.x < fx + halfWidth && fy - halfHeight <= point.y &&
        point.y < fy + halfHeight)
        speed += 0.02f;
}

float SwimmingFish::GetDepth() const { return progress > 1.0f ? 0.0f : depth.getGlobalFrame(progress); }
