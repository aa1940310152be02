// The game panel round the playing area: its frame pictures, the level's time
// bar with its bubbles and warning band, the chip-set strip with the level's
// chip icons, and the two captions.

#include <algorithm>
#include <array>
#include <cmath>

#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "game/field/ChipAtlas.h"
#include "game/field/FieldReceiver.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The fill's length in pixels at no time left and at full time. The empty bar still shows 29
// pixels of liquid.
constexpr float kEmptyFill = 29.0f;
constexpr float kFullFill = 553.0f;

// The window the panel is laid out in; the field's view when there is no target yet.
IPoint WindowSize()
{
    const int w = Render::device->GetTargetWidth();
    const int h = Render::device->GetTargetHeight();
    if (w > 0 && h > 0)
        return IPoint(w, h);
    return IPoint(FieldViewRect.width, FieldViewRect.height);
}

// A missing picture counts as 0 wide and 0 high, so the layout can be worked out before anyone
// checks the pointers.
int PictureWidth(const Render::Texture* t) { return t ? t->GetRect().width : 0; }
int PictureHeight(const Render::Texture* t) { return t ? t->GetRect().height : 0; }

// The seven frame pictures in drawing order, each at its lower left corner.
// The top and bottom bars are drawn wider than their pictures when the window
// is wider than the play area, so the frame closes up to the right edge.
struct PanelPicture {
    Render::Texture* texture;
    IPoint at;
    int width = 0;  // drawn width; 0 draws the picture at its own size

    // Both this method and HitTest use the texture without a test, so callers skip entries whose
    // picture is missing.
    void Draw() const
    {
        if (width <= 0 || width == PictureWidth(texture)) {
            texture->Draw(at);
            return;
        }
        texture->DrawRectUV(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(width),
                            static_cast<float>(PictureHeight(texture)),
                            FRect(0.0f, texture->uvScaleX, 0.0f, texture->uvScaleY));
    }
    // A point of the window, mapped back onto the picture when it is drawn stretched.
    bool HitTest(const IPoint& point) const
    {
        IPoint local = point - at;
        const int own = PictureWidth(texture);
        if (width > 0 && width != own) {
            // The range is checked before scaling because integer division rounds towards zero: a
            // point at -1 on a doubled picture would otherwise become 0 and count as a hit.
            if (local.x < 0 || local.x >= width)
                return false;
            // With a picture 400 wide drawn 800 wide, a point 300 from the left is tested at 300 *
            // 400 / 800 = 150.
            local.x = local.x * own / width;
        }
        return texture->HitTestPoint(local);
    }
};
// Drawing and mouse tests both take their places from this list, so a change made here moves the
// picture and its hit area together.
template <class Lookup>
std::array<PanelPicture, 7> PanelPictures(Lookup tex, const IPoint& window)
{
    Render::Texture* top = tex("#RamkaTop");
    Render::Texture* right = tex("#RamkaRight");
    Render::Texture* leftTop = tex("#PanelMatch3LeftTop");
    Render::Texture* rightBottom = tex("#PanelMatch3RightBottom");
    Render::Texture* bottom = tex("#PanelMatch3Bottom");
    // The bar starts at x = 122 and must reach the right edge: in a window 1024 wide it is drawn
    // at least 902 wide. It is never made narrower than its picture.
    const int topWidth = std::max(PictureWidth(top), window.x - 122);
    const int bottomWidth = std::max(PictureWidth(bottom), window.x - 212);
    return {{{top, IPoint(122, window.y - PictureHeight(top)), topWidth},
             {tex("#RamkaLeft"), IPoint(-3, 0)},
             {right, IPoint(window.x - PictureWidth(right) + 3, 0)},
             {bottom, IPoint(212, 0), bottomWidth},
             {tex("#PanelMatch3LeftBottom"), IPoint(0, 0)},
             {leftTop, IPoint(0, window.y - PictureHeight(leftTop))},
             {rightBottom, IPoint(window.x - PictureWidth(rightBottom), 0)}}};
}

bool RelaxMode()
{
    GameInfo* info = GameField::Info();
    return info && info->isRelaxModeEnabled();
}

// The fill's length for a fraction of the time left.
float FillLength(float p)
{
    // The fraction is limited at both ends here, so callers may pass values outside 0 to 1. In
    // between the length is linear: 0.5 gives 29 + 524 * 0.5 = 291.
    if (p <= 0)
        return kEmptyFill;
    if (p >= 1)
        return kFullFill;
    return kEmptyFill + (kFullFill - kEmptyFill) * p;
}

// A slow wobble of about 1.5 px: two sines of the clock at rates of the corner's own.
float CornerWobble(float clock, int corner)
{
    // Each corner has its own pair of rates, so the four move out of step and the edge tilts and
    // stretches. The sum of sines lies within -2 and 2, which makes the shift at most 0.75 either
    // way.
    static const float kRates[4][2] = {{1.5f, 2.7f}, {1.9f, 3.3f}, {2.3f, 3.8f}, {1.7f, 3.1f}};
    return 0.375f * (std::sin(kRates[corner][0] * clock) + std::sin(kRates[corner][1] * clock));
}

}  // namespace

// A result of 0 means there is no receiver or no limit; the warning band tests for it before
// dividing.
float GameField::TimeBarLimit() const
{
    return !receivers.empty() && receivers.front() ? receivers.front()->timeLimit : 0.0f;
}

// False means there is no receiver and no bar to draw. A receiver without a limit still gives
// true, with a fraction of 0. The fraction may exceed 1 when the timer is above the limit.
bool GameField::TimeBarFraction(float& fraction) const
{
    fraction = 0;
    if (receivers.empty() || !receivers.front())
        return false;
    const FieldReceiver& receiver = *receivers.front();
    // A level without a limit shows an empty bar rather than dividing by it.
    if (receiver.timeLimit > 0)
        fraction = receiver.timer / receiver.timeLimit;
    return true;
}

void GameField::DrawPanel()
{
    const IPoint window = WindowSize();
    // 1. The frame pictures.
    for (const PanelPicture& one : PanelPictures([this](const char* id) { return Tex(id); }, window))
        if (one.texture)
            one.Draw();

    // 2. The time bar, only for a level with a receiver.
    float p = 0;
    // In relax mode the bar is skipped altogether, so timeBarFraction is not refreshed by this
    // call either.
    if (!RelaxMode() && TimeBarFraction(p))
        DrawTimeBar(p);

    // 3. The bonus indicators and the chip-set strip under the chip icons.
    const IPoint offset = GetLayerOffset();
    if (!editMode) {
        DrawBonusPanel();
        if (Render::Texture* stands = Tex("#BonusStands"))
            stands->Draw(IPoint(414 + 2 * offset.x, 2 * offset.y));
        if (Render::Texture* shadow = Tex("#MinichipShadows"))
            for (std::size_t i = 0; i < bonusIndicators.size(); ++i)
                if (bonusIndicators[i].inUse)
                    shadow->Draw(IPoint(466 + 2 * offset.x + 90 * static_cast<int>(i), 10 + 2 * offset.y));
    }

    // 4. Half-size chip icons of the level's colours, each with its glow.
    if (chipsTexture) {
        const float alpha = std::clamp(fieldAlpha, 0.0f, 1.0f);
        for (std::size_t i = 0; i < bonusIndicators.size(); ++i) {
            if (!bonusIndicators[i].inUse)
                continue;
            // The glow is read for the first four indicators; further ones are drawn without it.
            const float glow = i < 4 ? bonusGlow[i] : 0.0f;
            const IPoint at = bonusIndicators[i].position + IPoint(32, -22);
            // The second bound keeps the index within kMaxChips even if the set's count is larger.
            for (int k = 0; k < chipSet.count && k < kMaxChips; ++k) {
                const int id = chipSet.ids[k];
                // An icon goes to the indicator whose index equals the chip's bonus colour. Chips
                // of one set that share a colour are drawn at the same place, the later over the
                // earlier.
                if (ChipBonusColour(id) != static_cast<int>(i))
                    continue;
                Render::device->PushMatrix();
                Render::device->Translate(math::Vector3(static_cast<float>(at.x), static_cast<float>(at.y), 0));
                // The scale follows the translation, so the 44 pixel quad shrinks about its own
                // centre and covers 22 pixels around the icon's point.
                Render::device->ScaleUniform(0.5f);
                chipsTexture->Bind(0, 0);
                Render::DrawFRectUVxywh(-22, -22, 44, 44, ChipCellUV(id));
                if (glow > 0) {
                    // The mode in force is remembered and put back after the glow, so the next
                    // icon is not drawn additively.
                    const int blend = Render::device->GetBlendMode();
                    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
                    Render::PushAlpha(glow * alpha);
                    Render::device->PushMatrix();
                    // The glow is a second copy of the icon, up to a tenth larger. At a glow of 1
                    // it measures 44 * 0.5 * 1.1 = 24.2 pixels.
                    Render::device->ScaleUniform(1 + 0.1f * glow);
                    Render::DrawFRectUVxywh(-22, -22, 44, 44, ChipCellUV(id));
                    Render::device->PopMatrix();
                    Render::PopAlpha();
                    Render::device->SetBlendMode(blend);
                }
                Render::device->PopMatrix();
            }
        }
    }

    // 5.
    if (!editMode)
        DrawBonusCursor();

    // 6. The captions.
    Render::BindFont("SmallTextInPanel");
    Render::PrintText(132, 25, levelTitle[0], 1.0f, 2);
    Render::PrintText(198, 7, levelTitle[1], 1.0f, 1);
}

void GameField::DrawTimeBar(float p)
{
    // The fraction is kept for UpdateBubbles, which uses it to decide how high the bubbles may
    // rise.
    timeBarFraction = p;
    const IPoint window = WindowSize();
    const float W = static_cast<float>(window.x);
    // X is the height of the liquid's surface above the window's lower edge; the front and the
    // warning band are placed by it too.
    const float X = FillLength(p);
    Render::Texture* fill = Tex("#ProbFill");
    // The fill's width also places the tube, the front and the cap, so these line up as long as
    // they share its left edge.
    const float fillWidth = static_cast<float>(PictureWidth(fill));

    // 1. The tube and its liquid, filling upwards from the lower end.
    if (Render::Texture* bar = Tex("#Probirka"))
        bar->Draw(IPoint(static_cast<int>(W - fillWidth), 0));
    if (fill) {
        const IRect allocated = fill->GetAllocatedRect();
        // The texture is cut off at height X instead of being squeezed into it, so the picture
        // stays still while the level moves. The coordinates are fractions of the allocated size:
        // for X = 291 and an allocated height of 1024 the upper one is about 0.28. The lower bound
        // of 1 prevents a division by zero.
        fill->DrawRectUV(W - fillWidth, 0, fillWidth, X,
                         FRect(0, fillWidth / static_cast<float>(std::max(1, allocated.width)), 0,
                               X / static_cast<float>(std::max(1, allocated.height))));
    }

    const int blend = Render::device->GetBlendMode();
    // 2. The bubbles fade out over the last fifth of the time.
    if (Render::Texture* bubble = Tex("#Bubble")) {
        // From a fraction of 0.2 upwards the factor is 1; at 0.1 it is 0.5, and at 0 no bubble is
        // drawn.
        const float m = std::min(1.0f, 5 * p);
        const IRect rect = bubble->GetRect();
        Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
        Render::device->PushMatrix();
        // Bubble positions are relative to this point, near the middle of the tube and 40 pixels
        // above its lower end. The limit in UpdateBubbles has to allow for those 40 pixels.
        Render::device->Translate(math::Vector3(W - fillWidth / 2 + 4, 40, 0));
        for (const PanelBubble& b : panelBubbles) {
            const float alpha = std::clamp(b.alpha * m, 0.0f, 1.0f);
            if (alpha <= 0)
                continue;
            Render::device->PushMatrix();
            // Small bubbles sway further than large ones: size 2 swings 8 pixels to each side,
            // size 12 only 3.
            Render::device->Translate(math::Vector3(
                b.position.x + std::sin(b.phase) * static_cast<float>(18 - b.size) * 0.5f, b.position.y, 0));
            Render::device->Rotate(math::Vector3(0, 0, 1), b.angle);
            Render::device->ScaleUniform(static_cast<float>(b.size) / 64.0f);
            Render::PushAlpha(alpha);
            // The quad is centred on the origin so that the rotation and scale above act about the
            // bubble's middle.
            bubble->DrawRectUV(-static_cast<float>(rect.width) / 2, -static_cast<float>(rect.height) / 2,
                               static_cast<float>(rect.width), static_cast<float>(rect.height),
                               FRect(0, bubble->uvScaleX, 0, bubble->uvScaleY));
            Render::PopAlpha();
            Render::device->PopMatrix();
        }
        Render::device->PopMatrix();
        Render::device->SetBlendMode(blend);
    }

    // 3. The liquid's front: two wobbling layers that cross-fade while the bar is nearly empty.
    const float shown = std::clamp(X - kEmptyFill, 0.0f, 1.0f);
    if (shown > 0) {
        float front = X;
        float first = 1;
        // Below 62 pixels the front is lifted along half a sine wave: 6 pixels at X = 31 and back
        // to 0 at 62, so there is no jump when the branch stops applying. The cross-fade runs
        // between 52 and 62: at 57 each layer has half the weight, and at 52 or less the second
        // one is alone.
        if (X < 62) {
            front += 6 * std::sin(kPi * X / 62);
            first = std::clamp((X - 52) / 10, 0.0f, 1.0f);
        }
        const float weights[2] = {first, 1 - first};
        Render::Texture* layers[2] = {Tex("#ProbUp"), Tex("#ProbUp2")};
        const float c = fieldClock;
        for (int k = 0; k < 2; ++k) {
            Render::Texture* layer = layers[k];
            const float alpha = 0.75f * weights[k] * shown;
            if (!layer || alpha <= 0)
                continue;
            // The half height pulses between 1.0 and 1.2 times the picture's half while the first
            // layer has full weight. The pulse dies away with that weight, leaving a steady 1.1.
            const float half = static_cast<float>(PictureHeight(layer)) / 2 * (1.1f + 0.1f * std::sin(3 * c + 15) * first);
            // The lower edge is held at 3 pixels before the wobble, so a tall layer does not hang
            // below the tube when the liquid is low.
            const float bottom = std::max(3.0f, front - half);
            const float topY = front + half;
            const float left = W - fillWidth, rightX = W;
            Render::PushAlpha(alpha);
            layer->Bind(0, 0);
            // Each corner gets its own wobble, so the quad is slightly skewed from frame to frame.
            Render::DrawQuad(math::Vector3(left, bottom + CornerWobble(c, 0), 0),
                             math::Vector3(rightX, bottom + CornerWobble(c, 1), 0),
                             math::Vector3(left, topY + CornerWobble(c, 2), 0),
                             math::Vector3(rightX, topY + CornerWobble(c, 3), 0), 0, layer->uvScaleX, 0,
                             layer->uvScaleY);
            Render::PopAlpha();
        }
    }

    // 4. The warning band in the last 30 seconds.
    const float limit = TimeBarLimit();
    Render::Texture* active = Tex("#ProbFillActive");
    // The fraction is compared with 30 seconds' worth of the limit: for a limit of 120 the band
    // appears below 0.25. A limit of 0 is ruled out before the division, and a won level shows no
    // band.
    if (active && limit > 0 && p < 30 / limit && !won) {
        // p * limit is the time left in seconds. Just under 30 seconds s is near 0.4 and alpha
        // near 126; from 18 seconds down s is 0 and alpha is the full 210.
        const float s = std::max(0.0f, p * limit / 30 - 0.6f);
        int alpha = 210 - static_cast<int>(210 * s);
        // The pulse multiplies alpha by a factor between 0.5 and 1, driven by the clock that
        // UpdateBubbles advances.
        alpha = static_cast<int>(static_cast<float>(alpha) * (std::sin(barClock) * 0.25f + 0.75f));
        if (alpha > 0) {
            const IRect allocated = active->GetAllocatedRect();
            const float w = static_cast<float>(PictureWidth(active));
            const float h = static_cast<float>(std::max(1, allocated.height));
            Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
            Render::PushColor(Color(255, 0, 0, static_cast<std::uint8_t>(std::min(alpha, 255))));
            // The band is 8 pixels high and sits on the liquid's surface. Its texture rows are
            // taken from the same height X, so the picture appears to stand still while the band
            // moves down over it.
            active->DrawRectUV(W - w + 12, X, w, 8, FRect(0, active->uvScaleX, X / h, (X + 8) / h));
            Render::PopColor();
            Render::device->SetBlendMode(blend);
        }
    }

    // 5. The cap.
    if (Render::Texture* cap = Tex("#ProbRamka"))
        cap->Draw(IPoint(static_cast<int>(W - fillWidth), 0));
}

// The point is made relative to the tube's lower left corner, and the picture's own hit test
// decides. Without the picture nothing is hit.
bool GameField::IsPointOnTimeBar(const IPoint& point) const
{
    Render::Texture* bar = Tex("#Probirka");
    if (!bar)
        return false;
    const IPoint at(WindowSize().x - PictureWidth(bar), 0);
    return bar->HitTestPoint(point - at);
}

// The mouse is tested against the frame pictures in their current places, including stretched
// bars; the time bar has its own test.
bool GameField::IsMouseOverPanel() const
{
    const IPoint mouse = Core::Input::GetMousePos();
    for (const PanelPicture& one : PanelPictures([this](const char* id) { return Tex(id); }, WindowSize()))
        if (one.texture && one.HitTest(mouse))
            return true;
    return false;
}

// Starts the bubble again in the lowest 30 pixels of its path, on the centre line since its phase
// is 0. The speeds, size and opacity are drawn anew, so a reused bubble does not repeat its last
// trip.
void GameField::RespawnBubble(PanelBubble& b)
{
    b.position = FPoint(0, math::RandFraction() * 30);
    b.riseSpeed = 40 + math::RandFraction() * 60;
    b.angleSpeed = math::RandFraction() * 200 - 100;
    b.angle = 0;
    b.size = 2 + static_cast<int>(math::RandFraction() * 12);
    b.alpha = 0.45f + math::RandFraction() * 0.55f;
    b.phase = 0;
    b.phaseSpeed = 0.35f + math::RandFraction() * 1.15f;
}

void GameField::ResetBubbles()
{
    panelBubbles.clear();
    // The fraction stays 0 until DrawTimeBar stores a new one.
    timeBarFraction = 0;
    panelBubbles.resize(kPanelBubbles);
    for (PanelBubble& b : panelBubbles)
        RespawnBubble(b);
}

void GameField::UpdateBubbles(float dt)
{
    barClock += timerHandSpeed * dt;
    // The limit follows the liquid's surface. At a full bar it is 553, and a bubble restarts above
    // 503, which with the 40 pixel offset in DrawTimeBar is 543 on screen, 10 below the surface.
    // At a fraction of 0 the threshold is -10, so the bubbles restart on every update, unseen
    // because their opacity is 0 then.
    const int limit = math::LerpInt(40, 553, timeBarFraction);
    for (std::size_t i = 0; i < panelBubbles.size(); ++i) {
        PanelBubble& b = panelBubbles[i];
        // The rise speed varies between 0.8 and 1.2 of the bubble's own. The index shifts the sine
        // by 3 radians per bubble, so they do not speed up and slow down together.
        const float h = 1 + 0.2f * std::sin(fieldClock * 3 + 3 * static_cast<float>(i));
        b.position.y += dt * b.riseSpeed * h;
        b.angle += dt * b.angleSpeed;
        b.phase += dt * b.phaseSpeed;
        if (b.position.y > static_cast<float>(limit - 50))
            RespawnBubble(b);
    }
}
