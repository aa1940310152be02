/*
 * Supplies the curves and the drawing that make single glyphs swing in, spin and fall. Callers
 * build the swing and spin curves ahead, then on each frame turn a time fraction into an offset,
 * alpha, scale and angle, which DrawGlyph applies about the glyph's centre. The player's choices
 * are read from the game state, with fixed defaults when there is none.
 */
#include "game/questeffects/LetterMotion.h"

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "game/state/GameInfo.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace LetterMotion {

const char* const kFont = "BookText";

namespace {

// Null when there is no instance or it is not a GameInfo, so each caller tests it before use.
GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// The fall fades between these heights of the letter's offset.
constexpr float kFadeTop = 100.0f - 392.0f;
// The two heights are -292 and -317, offsets from the letter's own place and not page positions.
constexpr float kFadeBottom = 75.0f - 392.0f;

}  // namespace

FPoint Centre(const std::string& glyph)
{
    const float width = static_cast<float>(Render::GetTextWidthInFont(glyph, kFont));
    const float height = static_cast<float>(Render::GetFontHeight(kFont));
    return FPoint(width / 2.0f, height / 2.0f) + FPoint(0.0f, -2.0f);
}

bool SwingLetters()
{
    GameInfo* info = Info();
    return info ? info->GetLocalBoolOrDef("temp:swingLetters", false) : false;
}

std::string DisappearingType()
{
    GameInfo* info = Info();
    return info ? info->GetLocalStringOrDef("temp:disappearingType", "Gravity") : std::string("Gravity");
}

void BuildSwing(SplinePath<float>& scale, SplinePath<float>& angle, float peak)
{
    // Each letter builds its curves: their keys in one allocation each.
    scale.Clear();
    scale.Reserve(3);
    for (float key : {0.1f, peak, 1.0f})
        scale.addKey(key);
    scale.CalculateGradient(false);
    angle.Clear();
    angle.Reserve(8);
    // The choice is read while the curve is built, so changing it later leaves curves already
    // built as they are.
    if (SwingLetters()) {
        for (float key : {-10.0f, 10.0f, -15.0f, 15.0f, -20.0f, 15.0f, -10.0f, 0.0f})
            angle.addKey(key);
    } else {
        // Two equal keys give a curve that holds the letter upright, so the drawing code needs no
        // case for it.
        angle.addKey(0.0f);
        angle.addKey(0.0f);
    }
    angle.CalculateGradient(false);
}

void BuildSpin(SplinePath<float>& angle)
{
    const float sign = math::Sign(math::RandFraction() * 2.0f - 1.0f);
    angle.Clear();
    angle.Reserve(2);
    angle.addKey(0.0f);
    angle.addKey(sign * 75.398226f);
    angle.CalculateGradient(false);
}

FPoint FallOffset(float F, float vx, float vy) { return FPoint(F * vx, F * vy - 600.0f * F * F); }

float FallAlpha(float F, const FPoint& offset)
{
    // An offset of -292 still gives 1, -304.5 gives 0.5 and -317 gives 0.
    const float low = 1.0f - math::Clamp(0.0f, 1.0f, (offset.y - kFadeTop) / (kFadeBottom - kFadeTop));
    // At F 0.35 this is 0.5 and from 0.4 on it is 0. A letter with vy 0 has then dropped just 96,
    // so this fade ends it well before the height does.
    const float late = 1.0f - math::Clamp(0.0f, 1.0f, (F - 0.3f) / 0.1f);
    return low < late ? low : late;
}

void DrawGlyph(const std::string& glyph, const FPoint& p, const FPoint& centre, float alpha, float scale,
               float angle)
{
    Render::RenderDeviceImpl& device = *Render::device;
    Render::BindFont(kFont);
    Render::PushAlpha(alpha);
    device.PushMatrix();
    // The glyph meets these steps in reverse: its centre goes to the origin, it is turned and
    // scaled there, then moved to its place. At scale 1 and angle 0 the centre cancels out and the
    // glyph prints at p.
    device.Translate(math::Vector3(p.x + centre.x, p.y + centre.y, 0.0f));
    device.ScaleUniform(scale);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    device.Translate(math::Vector3(-centre.x, -centre.y, 0.0f));
    Render::PrintText(0.0f, 0.0f, glyph, 1.0f, 0);
    device.PopMatrix();
    Render::PopAlpha();
}

}  // namespace LetterMotion
