/*
 * Loads a pair of wings from XML and draws it as two flat textured quads, one mirrored. Until Load
 * has run, DrawPair draws nothing. DrawPair gets one flap angle from AngleAt, opens the wings by
 * it to either side of the body angle and has DrawWing paint the farther one first. The attachment
 * point is an argument, so the caller picks among the loaded ones.
 */
#include "game/faerie/model/FaerieWings.h"

#include <cmath>

#include "foundation/IPoint.h"
#include "foundation/MathUtils.h"
#include "game/faerie/model/FaerieXml.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

using namespace faeriexml;

void FaerieWings::Load(const rapidxml::xml_node<>* element)
{
    mainTexture = Core::resourceManager.GetTexture(Text(element, "main_tex"));
    blurTexture = Core::resourceManager.GetTexture(Text(element, "blur_tex"));
    staticTexture = Core::resourceManager.GetTexture(Text(element, "static_tex"));
    for (const RapidNode* p = First(element, "pos"); p; p = Next(p, "pos")) {
        // A missing index reads as 0 and fills slot 0; a repeated one overwrites the earlier
        // point.
        const int index = Int(p, "index");
        const IPoint point(p);
        if (index >= 0 && index < 4)
            points[std::size_t(index)] = math::Vector3(float(point.x), float(point.y), 0.0f);
    }
    if (const RapidNode* c = First(element, "rot_center")) {
        const IPoint centre(c);
        rotationCentre = math::Vector3(float(centre.x), float(centre.y), 0.0f);
    }
    phaseAdvance = Float(element, "phase_advance");
    // Cleared first so that loading again replaces the keys instead of adding to them.
    angleCurve.Clear();
    for (const RapidNode* k = First(element, "angle_spline"); k; k = Next(k, "angle_spline"))
        angleCurve.addKey(Float(k, "key"));
    angleCurve.CalculateGradient(true);
    loaded = true;
}

float FaerieWings::AngleAt(float phase) const
{
    // Wraps past the end of the cycle: phase 0.75 with an advance of 0.5 gives 0.25.
    if (phaseAdvance != 0.0f)
        phase = std::fmod(phase + phaseAdvance, 1.0f);
    return angleCurve.getGlobalFrame(phase);
}

void FaerieWings::DrawPair(float phase, float blur, float bodyAngle, const math::Vector3& point)
{
    if (!loaded || !visible)
        return;
    // Turned and mirrored quads must all show.
    Render::device->EnableCulling(false);
    const float a = AngleAt(phase);
    // With body angle 20 and flap angle 30 these are 50 and -10, so the plain wing is drawn first.
    const float plain = bodyAngle + a, mirrored = bodyAngle - a;
    // The wing turned further lies behind; on a tie the mirrored one.
    if (std::fabs(plain) > std::fabs(mirrored)) {
        DrawWing(point, plain, false, blur);
        DrawWing(point, mirrored, true, blur);
    } else {
        DrawWing(point, mirrored, true, blur);
        DrawWing(point, plain, false, blur);
    }
}

void FaerieWings::DrawWing(const math::Vector3& point, float angle, bool mirrored, float blur)
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(point);
    device.Rotate(math::Vector3(1.0f, 0.0f, 0.0f), 10.0f);
    device.Rotate(math::Vector3(0.0f, 1.0f, 0.0f), angle);
    if (mirrored)
        device.Scale(-1.0f, 1.0f, 1.0f);
    // Puts the picture's rotation centre at the origin, so the turns and the mirroring above pivot
    // on it and it lands on the point.
    device.Translate(-rotationCentre);
    // Shading by turn: 255 when flat at 0 degrees, down to 200 when edge-on at 90, brighter again
    // beyond.
    const float t = math::Clamp(0.0f, 1.0f, std::fabs(1.0f - std::fabs(angle) / 90.0f));
    const int c = math::LerpInt(200, 255, t);
    Render::PushColor(Color(std::uint8_t(c), std::uint8_t(c), std::uint8_t(c), 255));
    const float b = math::Clamp(0.0f, 1.0f, blur);
    auto draw = [](Render::Texture* texture) {
        if (texture)
            texture->Draw(IPoint(0, 0));
    };
    auto additive = [&](Render::Texture* texture) {
        device.SetBlendMode(2);
        draw(texture);
        device.SetBlendMode(0);
    };
    // The dominant picture goes down opaque and the other fades in over it: at 0.75 the still
    // picture covers the moving ones at alpha 0.25. Each branch pushes alpha once, matching the
    // single pop below.
    if (b > 0.5f) {
        draw(mainTexture);
        additive(blurTexture);
        Render::PushAlpha(1.0f - b);
        draw(staticTexture);
    } else {
        draw(staticTexture);
        Render::PushAlpha(b);
        draw(mainTexture);
        additive(blurTexture);
    }
    Render::PopAlpha();
    Render::PopColor();
    device.PopMatrix();
}
