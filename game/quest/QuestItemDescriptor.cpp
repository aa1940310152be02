/*
 * Turns a level element into a placed picture or particle effect, draws it and finds which of its
 * pixels a point meets. Parse fills the fields and a table of text attributes. DrawPicture's
 * transform is undone by PixelAt, on which the hit tests rest, and repeated in
 * GetOpaqueCentreOnScreen and DrawShine, so all four must change together. The list keeps one
 * descriptor per child element and moves the effects' time on.
 */
#include "game/quest/QuestItemDescriptor.h"

#include <algorithm>
#include <climits>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "render/ColorStack.h"
#include "render/Draw2DEffects.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

// "%d" of an attribute; 0 when absent or not a number.
int ScanIntAttribute(const TiXmlElement* element, const char* name)
{
    int value = 0;
    ScanInt(Xml::ReadString(element, name), value);
    return value;
}

const std::string& EmptyText()
{
    // GetAttribute returns a reference, so a missing name needs a text that outlives the call.
    static const std::string empty;
    return empty;
}

}  // namespace

QuestItemDescriptor::QuestItemDescriptor(const TiXmlElement* element, const std::string& prefix)
{
    Parse(element, prefix);
}

void QuestItemDescriptor::Parse(const TiXmlElement* element, const std::string& prefix)
{
    // Everything is cleared first, so a second Parse keeps nothing and a null element leaves a
    // blank descriptor.
    alpha = 0;
    alphaRaised = false;
    texture = nullptr;
    xZoom = yZoom = 0.0f;
    position = FPoint(0.0f, 0.0f);
    angle = 0.0f;
    reservedFlags[0] = reservedFlags[1] = 0;
    opaqueCentre = IPoint(0, 0);
    attributes.clear();
    isEffect = false;
    effectName.clear();
    effect = ParticleEffectWrapper();
    color = Color();
    if (!element)
        return;

    position = FPoint(static_cast<float>(ScanIntAttribute(element, "x")),
                      static_cast<float>(ScanIntAttribute(element, "y")));
    isEffect = element->ValueStr() == "effect";

    // The level files always carry these; a missing one reads as 0 (the
    // colour as opaque white) and is named once.
    std::string missing;
    for (const char* name : {"angle", "xZoom", "yZoom", "alpha", "color"}) {
        if (!Xml::HasAttr(element, name))
            missing += missing.empty() ? name : std::string(", ") + name;
    }
    angle = ParseFloat(Xml::ReadString(element, "angle"));
    xZoom = ParseFloat(Xml::ReadString(element, "xZoom"));
    yZoom = ParseFloat(Xml::ReadString(element, "yZoom"));
    alpha = ScanIntAttribute(element, "alpha");
    color = Xml::ReadColor(element, "color");

    if (isEffect) {
        effectName = Xml::ReadString(element, "effectName");
        SetAttribute("isEnabled", "false");
        SetAttribute("isVisible", "true");
        effect = ParticleEffectWrapper(effectName, position);
    } else {
        texture = Core::resourceManager.GetTexture("#" + prefix + Xml::ReadString(element, "textureId"));
        SetAttribute("isEnabled", Xml::ReadString(element, "enabled"));
        SetAttribute("isVisible", Xml::ReadString(element, "visible"));
    }
    SetAttribute("objectId", Xml::ReadString(element, "objectId"));
    if (!missing.empty())
        Log::Instance().WriteError("Quest object", GetAttribute("objectId") + " lacks " + missing + ", read as 0");

    if (const TiXmlElement* extra = element->FirstChildElement("attributes")) {
        for (const TiXmlAttribute* a = extra->FirstAttribute(); a; a = a->Next())
            SetAttribute(a->Name(), a->ValueStr());
    }
    for (const char* name : {"hidden", "superItem", "substr"}) {
        if (HasAttribute(name)) {
            SetAttribute("isVisible", "false");
            SetAttribute("isEnabled", "false");
            SetAttribute("fictive", "true");
        }
    }
}

void QuestItemDescriptor::SetAttribute(const std::string& name, const std::string& value)
{
    // emplace leaves an existing name alone, so the first value wins: an "objectId" among the
    // extra attributes does not replace the element's own.
    attributes.emplace(name, value);
}

bool QuestItemDescriptor::HasAttribute(const std::string& name) const { return attributes.count(name) != 0; }

const std::string& QuestItemDescriptor::GetAttribute(const std::string& name) const
{
    auto found = attributes.find(name);
    return found == attributes.end() ? EmptyText() : found->second;
}

// Exactly "true" counts; "1", "True" and a missing name give false.
bool QuestItemDescriptor::GetBoolAttribute(const std::string& name) const { return GetAttribute(name) == "true"; }

int QuestItemDescriptor::GetIntAttribute(const std::string& name) const { return StringToInt(GetAttribute(name)); }

float QuestItemDescriptor::GetFloatAttribute(const std::string& name) const
{
    return ParseFloat(GetAttribute(name));
}

void QuestItemDescriptor::SetAlpha(int a)
{
    // Compared before alpha is replaced; an equal or lower value leaves the mark as it was.
    if (isEffect && a > alpha)
        alphaRaised = true;
    alpha = a;
}

void QuestItemDescriptor::Draw()
{
    if (isEffect)
        DrawEffect();
    else
        DrawPicture();
}

void QuestItemDescriptor::DrawPicture()
{
    if (!texture)
        return;
    Render::device->PushMatrix();
    // The calls apply to the picture in reverse: centred by the offset in Draw, zoomed, turned,
    // then moved to position.
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Scale(xZoom, yZoom, 1.0f);
    Render::PushColor(color);
    const IRect rect = texture->GetRect();
    const bool faded = alpha != 255;
    if (faded)
        Render::PushAlpha(static_cast<float>(alpha) / 255.0f);
    // Whole halves, so a width of 5 starts at -2. The hit test uses the same halves and would be a
    // pixel off with others.
    texture->Draw(IPoint(-(rect.width / 2), -(rect.height / 2)));
    if (faded)
        Render::PopAlpha();
    Render::PopColor();
    Render::device->PopMatrix();
}

void QuestItemDescriptor::DrawEffect()
{
    Render::device->PushMatrix();
    Render::PushAlpha(static_cast<float>(alpha) / 255.0f);
    // The particles live in screen coordinates: scale them about the effect.
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    Render::device->Scale(xZoom, yZoom, 1.0f);
    // With the effect at x 100 and a zoom of 2, a particle at 110 becomes 10, then 20, then lands
    // at 120.
    Render::device->Translate(math::Vector3(-position.x, -position.y, 0.0f));
    if (!effect.IsFinished())
        effect.Draw();
    Render::PopAlpha();
    Render::device->PopMatrix();
}

void QuestItemDescriptor::DrawShine(float progress)
{
    if (!texture)
        return;
    const IRect rect = texture->GetRect();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Scale(xZoom, yZoom, 1.0f);
    Render::device->Translate(
        math::Vector3(static_cast<float>(-(rect.width / 2)), static_cast<float>(-(rect.height / 2)), 0.0f));
    Render::PushColor(color);
    const bool faded = alpha != 255;
    if (faded)
        Render::PushAlpha(static_cast<float>(alpha) / 255.0f);
    Render::DrawTextureShine(*texture, 5, 5, 7.0f, progress, 100, Color(255, 255, 255));
    if (faded)
        Render::PopAlpha();
    Render::PopColor();
    Render::device->PopMatrix();
}

bool QuestItemDescriptor::PixelAt(const IPoint& p, int& x, int& y) const
{
    // A zero zoom cannot be undone. True also promises the callers a texture, but not that x and y
    // lie inside it.
    if (!texture || xZoom == 0.0f || yZoom == 0.0f)
        return false;
    // DrawPicture undone: the inverse rotation, then the inverse zoom.
    const float a = angle / -180.0f * math::Pi;
    const FPoint screen(static_cast<float>(p.x), static_cast<float>(p.y));
    const FPoint q = (screen - position).Rotated(a) + position;
    const FPoint r = (q - position).ScaledBy(1.0f / xZoom, 1.0f / yZoom) + position;
    const IRect rect = texture->GetRect();
    // Example: position 100,100, no turn, zoom 2, a 40 by 20 picture. The point 110,104 is 10,4
    // away, 5,2 unzoomed, and so pixel 25,12.
    const FPoint pixel = r - position + FPoint(static_cast<float>(rect.width / 2), static_cast<float>(rect.height / 2));
    // Far off the picture a rounded value could leave int: it is outside anyway.
    constexpr float kLimit = 1.0e9f;
    // Written as a negated range so that a NaN, which fails every comparison, is turned away too.
    if (!(pixel.x > -kLimit && pixel.x < kLimit && pixel.y > -kLimit && pixel.y < kLimit))
        return false;
    x = math::Round(pixel.x);
    y = math::Round(pixel.y);
    return true;
}

bool QuestItemDescriptor::ContainsPoint(const IPoint& p) const
{
    int x = 0, y = 0;
    if (isEffect || !PixelAt(p, x, y))
        return false;
    return texture->HitTest(x, y);
}

bool QuestItemDescriptor::IsTransparentAt(const IPoint& p) const
{
    int x = 0, y = 0;
    // A point that cannot be mapped counts as transparent, as it counts as missed in
    // ContainsPoint.
    if (isEffect || !PixelAt(p, x, y))
        return true;
    return texture->IsTransparentAt(x, y);
}

IPoint QuestItemDescriptor::GetOpaqueCentre()
{
    // The scan reads every pixel, so its result is kept. 0,0 stands for not known yet, and a
    // picture without a hit is scanned again on each call.
    if (opaqueCentre.x != 0 || opaqueCentre.y != 0 || !texture)
        return opaqueCentre;
    const IRect rect = texture->GetRect();
    // The limits start crossed over: the first hit sets all four, and maxX below minX afterwards
    // means there was none.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            if (!texture->HitTest(x, y))
                continue;
            if (x < minX) minX = x;
            if (x > maxX) maxX = x;
            if (y < minY) minY = y;
            if (y > maxY) maxY = y;
        }
    }
    if (maxX >= minX)
        opaqueCentre = IPoint((minX + maxX) / 2, (minY + maxY) / 2);
    return opaqueCentre;
}

FPoint QuestItemDescriptor::GetOpaqueCentreOnScreen()
{
    const IPoint centre = GetOpaqueCentre();
    const IRect rect = texture ? texture->GetRect() : IRect(0, 0, 0, 0);
    // Measured from the picture's middle, then zoomed and turned as when drawn. Without a texture
    // this is 0,0 and the result is position itself.
    const FPoint local(static_cast<float>(centre.x - rect.width / 2), static_cast<float>(centre.y - rect.height / 2));
    return local.ScaledBy(xZoom, yZoom).Rotated(angle / 180.0f * math::Pi) + position;
}

int RoundRingReach(float reach)
{
    // Only NaN differs from itself; it would pass through the clamp and has no int to round to.
    if (!(reach == reach))
        return 0;
    // The bounds lie inside int's range of about 2.147e9, so the rounding cannot overflow.
    return math::Round(std::clamp(reach, -2.0e9f, 2.0e9f));
}

void QuestItemDescriptorList::Build(const TiXmlElement* objects, const std::string& prefix)
{
    if (!objects)
        return;
    for (const TiXmlElement* child = objects->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Held by pointer, so a descriptor's address survives the list's growth; a second Build
        // adds to the list.
        descriptors_.push_back(std::make_unique<QuestItemDescriptor>(child, prefix));
    }
}

void QuestItemDescriptorList::UpdateEffects(float dt)
{
    for (auto& descriptor : descriptors_) {
        // An effect at alpha 0 stands still and goes on from there when it is shown again.
        if (!descriptor->IsEffect() || descriptor->GetAlpha() <= 0)
            continue;
        ParticleEffectWrapper& effect = descriptor->GetEffect();
        if (!effect.IsFinished())
            effect.Update(dt);
    }
}
