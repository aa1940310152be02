/*
 * Builds animated pictures from XML, advances them by dt, draws them and writes them back.
 * Constructors stop at the first missing part, so Draw and Update must cope with an object that
 * was only partly filled. Update moves a phase forward, and Draw turns that phase into a matrix, a
 * texture shift or an alpha; the flag differs in that Update rewrites its vertices. Phases start
 * at random and are not saved, so equal pictures do not move in step. Matrix and alpha changes are
 * undone before Draw returns, since the device is shared.
 */
#include "game/decorations/ImageKinds.h"

#include <cmath>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

const math::Vector3 kAxisZ(0.0f, 0.0f, 1.0f);

// A flag of more columns than pixels shows nothing more.
constexpr int kMaxSteps = 1024;

// Acts on whichever matrix is selected at the moment: normally the world matrix, but
// LavaImage::Draw also uses it to shift texture coordinates.
void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

}  // namespace

// --- leaves ----------------------------------------------------------------------------

TreeImage::TreeImage(const Node& element) : StaticImage(element)
{
    if (!IsComplete())
        return;
    for (const Node* e = element.first_node("Leaf"); e; e = e->next_sibling("Leaf")) {
        if (!RequireAttributes(e, {"texture", "x", "y", "cx", "cy", "angle"}))
            return;
        Leaf leaf;
        leaf.textureId = ReadText(e, "texture");
        leaf.texture = AddTexture(leaf.textureId);
        // Only leaves with a texture reach the vector, which is why Draw can use leaf.texture
        // without a null check.
        if (!leaf.texture)
            return;
        leaf.x = ReadInt(e, "x");
        leaf.y = ReadInt(e, "y");
        leaf.cx = ReadInt(e, "cx");
        leaf.cy = ReadInt(e, "cy");
        leaf.angle = ReadInt(e, "angle");
        leaf.phase = math::RandFraction() * 6.0f;
        leaves.push_back(leaf);
    }
}

void TreeImage::Update(float dt)
{
    for (Leaf& leaf : leaves)
        leaf.phase += dt;
}

void TreeImage::Draw()
{
    DrawPicture();
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    // Leaf coordinates are relative to the picture's centre, so leaves follow when the picture is
    // moved.
    Translate(static_cast<float>(centre.x), static_cast<float>(centre.y));
    for (const Leaf& leaf : leaves) {
        device.PushMatrix();
        Translate(static_cast<float>(leaf.cx), static_cast<float>(leaf.cy));
        // The translations by (cx, cy) and back make that point the pivot, and the one by (x, y)
        // then places the leaf. The sine runs from -1 to 1, so an angle of 10 swings the leaf
        // between -10 and 10.
        device.Rotate(kAxisZ, leaf.angle * std::sin(leaf.phase));
        Translate(static_cast<float>(-leaf.cx), static_cast<float>(-leaf.cy));
        Translate(static_cast<float>(leaf.x), static_cast<float>(leaf.y));
        const IRect size = leaf.texture->GetRect();
        leaf.texture->Bind(0, 0);
        // Centres the leaf on its point. Integer division drops the half pixel: a width of 25
        // starts at -12.
        leaf.texture->Draw(IPoint(-size.width / 2, -size.height / 2));
        device.PopMatrix();
    }
    device.PopMatrix();
}

void TreeImage::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "TreeImage");
    if (!e)
        return;
    SaveTexture(*e);
    SavePosition(*e);
    for (const Leaf& leaf : leaves) {
        TiXmlElement* l = Xml::AddChild(e, "Leaf");
        l->SetAttribute("texture", leaf.textureId);
        l->SetAttribute("x", leaf.x);
        l->SetAttribute("y", leaf.y);
        l->SetAttribute("cx", leaf.cx);
        l->SetAttribute("cy", leaf.cy);
        l->SetAttribute("angle", leaf.angle);
    }
}

// --- floating --------------------------------------------------------------------------

FlyImage::FlyImage(const Node& element) : StaticImage(element)
{
    // The completeness test comes first, so the attributes are looked at only when the base
    // picture was read in full. On an early return speed and amplitude stay 0 and the picture does
    // not float.
    if (!IsComplete() || !RequireAttributes(&element, {"speed", "amplitude"}))
        return;
    speed = ReadFloat(&element, "speed");
    amplitude = ReadFloat(&element, "amplitude");
    phase = math::RandFraction() * 3.14f;
}

void FlyImage::Draw()
{
    if (!texture)
        return;
    Render::device->PushMatrix();
    // With amplitude 5 the picture moves between 5 above and 5 below its place. Only the matrix
    // changes, so rect keeps the resting position.
    Translate(0.0f, amplitude * std::sin(speed * phase));
    DrawPicture();
    Render::device->PopMatrix();
}

void FlyImage::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "FlyImage");
    if (!e)
        return;
    WriteGeneralFloat(e, "speed", speed);
    WriteGeneralFloat(e, "amplitude", amplitude);
    SaveTexture(*e);
    SavePosition(*e);
}

// --- lava ------------------------------------------------------------------------------

LavaImage::LavaImage(const Node& element) : StaticImage(element)
{
    if (!IsComplete())
        return;
    for (const Node* e = element.first_node("Lava"); e; e = e->next_sibling("Lava")) {
        if (!RequireAttributes(e, {"speed", "scale"}))
            return;
        const Node* lavaTexture = RequireChild(*e, "LavaTexture");
        const Node* path = RequireChild(*e, "Path");
        if (!RequireAttributes(lavaTexture, {"name"}) || !path)
            return;
        Stream stream;
        stream.speed = ReadFloat(e, "speed");
        stream.scale = ReadFloat(e, "scale");
        stream.phase = math::RandFraction() * 6.0f;
        stream.textureId = ReadText(lavaTexture, "name");
        stream.texture = AddTexture(stream.textureId);
        // Streams without a texture are not stored, so Draw binds stream.texture unchecked.
        if (!stream.texture)
            return;
        stream.trail = std::make_unique<SplineTrail>();
        stream.trail->textureScroll = stream.speed;
        stream.trail->textureRepeat = stream.scale;
        stream.trail->bandWidth = 100.0f;
        for (const Node* key = path->first_node("Key"); key; key = key->next_sibling("Key")) {
            if (!RequireAttributes(key, {"x", "y", "h"}))
                return;
            // The third component carries the width of the band at this key, not a depth.
            const math::Vector3 point(ReadFloat(key, "x"), ReadFloat(key, "y"), ReadFloat(key, "h"));
            stream.trail->x.addKey(point.x);
            stream.trail->y.addKey(point.y);
            stream.trail->width.addKey(point.z);
            stream.keys.push_back(point);
        }
        // Has to follow the key loop, because it works on the splines filled there. The argument
        // grows with the path: 4 keys give 8.
        stream.trail->Build(2 * static_cast<int>(stream.keys.size()));
        stream.trail->SetProgress(0.5f);
        // A stream owns its trail through a unique_ptr, so it can only be moved into the vector,
        // not copied.
        streams.push_back(std::move(stream));
    }
}

void LavaImage::Update(float dt)
{
    // Speed is applied as time passes, so the phase is already a distance, unlike in FlyImage,
    // where speed enters only in Draw.
    for (Stream& stream : streams)
        stream.phase += dt * stream.speed;
}

void LavaImage::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    for (Stream& stream : streams) {
        stream.texture->Bind(0, 0);
        device.SetMatrixMode(Render::MATRIX_TEXTURE0);
        // Scrolls the lava by moving its texture coordinates while the strip stays put: a phase of
        // 5 shifts them by -0.5.
        Translate(-0.1f * stream.phase, 0.0f);
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        Translate(static_cast<float>(centre.x), static_cast<float>(centre.y));
        // The strip's colour is refreshed at each draw so that it follows the device's current
        // colour.
        stream.trail->SetColor(device.GetColor());
        device.DrawStripDepthTested(stream.trail->vertices);
        device.PopMatrix();
        device.SetMatrixMode(Render::MATRIX_TEXTURE0);
        // The texture matrix was not pushed, so it is reset by hand. Otherwise the shift would
        // carry over to the next stream and to the picture below. The world mode must be selected
        // again as well, or later translations would land in the texture matrix.
        device.LoadIdentity();
        device.SetMatrixMode(Render::MATRIX_WORLD);
    }
    if (!texture)
        return;
    // The picture comes after the streams, so it is painted over them.
    texture->Bind(0, 0);
    Render::DrawRectUVOriented(rect, uv[0], uv[1], uv[2], uv[3], 0);
}

void LavaImage::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "LavaImage");
    if (!e)
        return;
    SaveTexture(*e);
    SavePosition(*e);
    for (const Stream& stream : streams) {
        TiXmlElement* l = Xml::AddChild(e, "Lava");
        WriteGeneralFloat(l, "speed", stream.speed);
        WriteGeneralFloat(l, "scale", stream.scale);
        Xml::AddChild(l, "LavaTexture")->SetAttribute("name", stream.textureId);
        TiXmlElement* path = Xml::AddChild(l, "Path");
        // Writes the points as they were read, with z going back to "h", so nothing has to be
        // recovered from the trail's splines.
        for (const math::Vector3& key : stream.keys) {
            TiXmlElement* k = Xml::AddChild(path, "Key");
            WriteGeneralFloat(k, "x", key.x);
            WriteGeneralFloat(k, "y", key.y);
            WriteGeneralFloat(k, "h", key.z);
        }
    }
}

// --- the flag --------------------------------------------------------------------------

FlagImage::FlagImage(const Node& element) : StaticImage(element)
{
    if (!IsComplete() || !RequireAttributes(&element, {"steps", "freq"}))
        return;
    steps = ReadInt(&element, "steps");
    // The strip is sized by the steps and divided by them.
    if (steps < 1) {
        LogError("FlagImage: \"steps\" " + std::to_string(steps) + " is below 1; 1 is used");
        steps = 1;
    } else if (steps > kMaxSteps) {
        LogError("FlagImage: \"steps\" " + std::to_string(steps) + " is above " + std::to_string(kMaxSteps) +
                 "; " + std::to_string(kMaxSteps) + " is used");
        steps = kMaxSteps;
    }
    freq = ReadFloat(&element, "freq");
    // Without the attribute the wave height follows the picture: a height of 100 gives 40.
    ampl = ReadFloat(&element, "ampl", rect.height * 0.4f);
    period = ReadFloat(&element, "period", rect.width / 3.14f);
    phase = math::RandFraction() * 6.38f;

    const IRect allocated = texture->GetAllocatedRect();
    // The allocated texture can be larger than the picture, so u and v stop at the used part: 100
    // pixels in an allocated width of 128 end at 0.78125. A zero size gives 0 instead of a
    // division by zero.
    const float uMax = allocated.width > 0 ? static_cast<float>(rect.width) / allocated.width : 0.0f;
    const float vMax = allocated.height > 0 ? static_cast<float>(rect.height) / allocated.height : 0.0f;
    const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    std::vector<Render::Vertex>& vertices = strip.GetVertices();
    vertices.clear();
    // Makes steps + 1 columns of two vertices, the y = h/2 edge first and the y = -h/2 edge
    // second. Update relies on this order when it addresses vertices 2i and 2i + 1.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        vertices.push_back(Render::Vertex{w * t - w / 2.0f, h - h / 2.0f, 0.0f, 0xFFFFFFFFu, t * uMax, vMax});
        vertices.push_back(Render::Vertex{w * t - w / 2.0f, -h / 2.0f, 0.0f, 0xFFFFFFFFu, t * uMax, 0.0f});
    }
    strip.SetVertexCount(static_cast<int>(vertices.size()));
    // A strip of 2(steps + 1) vertices holds 2 * steps triangles: 4 steps give 10 vertices and 8
    // triangles.
    strip.SetPrimitiveCount(steps * 2);
}

void FlagImage::Update(float dt)
{
    phase += dt;
    std::vector<Render::Vertex>& vertices = strip.GetVertices();
    const float h = static_cast<float>(rect.height);
    // The second condition covers an object whose constructor returned early: steps is then 1 but
    // the strip is empty.
    for (int i = 0; i <= steps && 2 * i + 1 < static_cast<int>(vertices.size()); ++i) {
        const float t = static_cast<float>(i) / steps;
        // Across the flag the angle grows by period * 3.14, so a period of 2 lays about one full
        // wave over the width.
        const float s = std::sin(freq * phase + period * t * 3.14f);
        // The factor t holds the edge at t = 0 still and lets the far edge move by the full ampl.
        // Both vertices of a column shift equally, so the height is kept: with h 100, ampl 40, s 1
        // and t 0.5 they go to 70 and -30.
        vertices[static_cast<std::size_t>(2 * i)].y = h + s * ampl * t - h / 2.0f;
        vertices[static_cast<std::size_t>(2 * i + 1)].y = s * ampl * t - h / 2.0f;
    }
}

void FlagImage::Draw()
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    Render::device->PushMatrix();
    // The strip was built around the origin, so the translation alone puts it in place and moving
    // the picture needs no new vertices.
    Translate(static_cast<float>(centre.x), static_cast<float>(centre.y));
    Render::device->DrawStripDepthTested(strip);
    Render::device->PopMatrix();
}

void FlagImage::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "FlagImage");
    if (!e)
        return;
    // Writes the values in use: a clamped step count replaces the one read, and defaults for ampl
    // and period become explicit attributes.
    e->SetAttribute("steps", steps);
    WriteGeneralFloat(e, "freq", freq);
    WriteGeneralFloat(e, "ampl", ampl);
    WriteGeneralFloat(e, "period", period);
    SaveTexture(*e);
    SavePosition(*e);
}

// --- the lamp --------------------------------------------------------------------------

LampImage::LampImage(const Node& element) : StaticImage(element)
{
    if (!IsComplete())
        return;
    const Node* lightNode = RequireChild(element, "LightTexture");
    if (!RequireAttributes(lightNode, {"name"}))
        return;
    lightId = ReadText(lightNode, "name");
    light = AddTexture(lightId);
    phase = math::RandFraction();
    // Ten random alphas form the flicker curve; a fraction of 0.5 gives 0.8. The gradient is
    // calculated after the last key because it depends on the keys.
    for (int i = 0; i < 10; ++i)
        flicker.addKey(math::RandFraction() * 0.4f + 0.6f);
    flicker.CalculateGradient(true);
}

void LampImage::Update(float dt)
{
    // One pass through the curve takes 5 units of dt. Above 1 only the fraction is kept, so 1.25
    // becomes 0.25, while exactly 1 is left as it is.
    phase += dt * 0.2f;
    if (phase > 1.0f)
        phase -= std::floor(phase);
}

// A smooth curve can overshoot its keys, so the result is clamped before it serves as an alpha.
float LampImage::FlickerAlpha() const { return math::Clamp(0.0f, 1.0f, flicker.getGlobalFrame(phase)); }

void LampImage::Draw()
{
    // Both textures are required: without the light the lamp itself is not drawn either.
    if (!texture || !light)
        return;
    texture->Bind(0, 0);
    Render::DrawRectUVOriented(rect, uv[0], uv[1], uv[2], uv[3], 0);
    light->Bind(0, 0);
    // Only the light is faded, on top of the lamp drawn at full strength. The pop must match this
    // push, or the alpha would stay on for whatever is drawn next.
    Render::PushAlpha(FlickerAlpha());
    Render::DrawRectUVOriented(rect, uv[0], uv[1], uv[2], uv[3], 0);
    Render::PopAlpha();
}

void LampImage::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "LampImage");
    if (!e)
        return;
    SaveTexture(*e);
    Xml::AddChild(e, "LightTexture")->SetAttribute("name", lightId);
    SavePosition(*e);
}
