/*
 * Holds what decorations have in common: reading attributes from XML, keeping texture ids, drawing
 * with scale, mirror, angle and tint, testing for the screen, editing and saving. A constructed
 * item remembers the current field with a token of its life, and later lookups go through that
 * token. DrawTransformed sets up the matrix and reaches the item's own Draw through DrawTinted.
 * ToLocal runs the same transform backwards for points, and ToFieldVector runs it forwards for
 * directions.
 */
#include "game/decorations/Ryushka.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tinyxml.h>

#include "app/Application.h"
#include "foundation/Color.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/GameField.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159265358979f;

const math::Vector3 kAxisZ(0.0f, 0.0f, 1.0f);

IPoint CentreOf(const IRect& r) { return IPoint(r.x + r.width / 2, r.y + r.height / 2); }

}  // namespace

// The highest id met so far, shared by all items so that EnsureId can hand out one above it.
int Ryushka::s_maxId = 0;

Ryushka::Ryushka(const Node& element)
{
    zLevel = ReadInt(&element, "zLevel", 1);
    scale = ReadFloat(&element, "scale", 1.0f);
    // Rounded to whole degrees, so 0.4 becomes 0 and counts as not turned.
    angle = static_cast<float>(RoundToInt(ReadFloat(&element, "angle", 0.0f)));
    name = ReadText(&element, "name");
    depth = ReadFloat(&element, "depth", 0.0f);
    mirrored = ReadText(&element, "xmirror") == "true";
    id = ReadInt(&element, "id", 0);
    parentId = ReadInt(&element, "id_con", 1);
    radius = ReadInt(&element, "radius", 1);
    // Loaded ids raise the mark, so an id given out later does not repeat one of them.
    if (id > s_maxId)
        s_maxId = id;
    // The token does not keep the field alive. It lets Field notice that the field is gone before
    // the plain pointer is used.
    if (GameField* current = GameField::Current()) {
        field_ = current;
        fieldToken_ = current->GetLifeToken();
    }
}

// --- reading ---------------------------------------------------------------------------

bool Ryushka::Has(const Node* node, const char* attribute)
{
    return node && node->first_attribute(attribute) != nullptr;
}

// Takes the length from the parser, as rapidxml need not end a value with a zero byte. An absent
// attribute and an empty one look the same here; Has tells them apart.
std::string Ryushka::ReadText(const Node* node, const char* attribute)
{
    const rapidxml::xml_attribute<char>* a = node ? node->first_attribute(attribute) : nullptr;
    return a ? std::string(a->value(), a->value_size()) : std::string();
}

// The fallback stands for an absent attribute. One that is there but cannot be read gives 0, and
// large values are cut to the limit on either side.
int Ryushka::ReadInt(const Node* node, const char* attribute, int fallback)
{
    if (!Has(node, attribute))
        return fallback;
    int value = 0;
    if (!ScanInt(ReadText(node, attribute), value))
        return 0;
    return value < -kNumberLimit ? -kNumberLimit : (value > kNumberLimit ? kNumberLimit : value);
}

float Ryushka::ReadFloat(const Node* node, const char* attribute, float fallback)
{
    if (!Has(node, attribute))
        return fallback;
    const float value = ParseFloat(ReadText(node, attribute));
    // Text such as "nan" or "inf" would reach positions and integers.
    if (!std::isfinite(value))
        return 0.0f;
    const float limit = static_cast<float>(kNumberLimit);
    return value < -limit ? -limit : (value > limit ? limit : value);
}

int Ryushka::RoundToInt(float value)
{
    // NaN is the one value unequal to itself. The limit of 1e9 below keeps the result within a
    // 32-bit integer.
    if (!(value == value))
        return 0;
    const float limit = 1e9f;
    return math::Round(value < -limit ? -limit : (value > limit ? limit : value));
}

// Keeps the first reason; later ones are often mere consequences of it.
void Ryushka::MarkMissing(const std::string& what)
{
    if (missing_.empty())
        missing_ = what;
}

const Ryushka::Node* Ryushka::RequireChild(const Node& element, const char* childName)
{
    const Node* child = element.first_node(childName);
    if (!child)
        MarkMissing("no \"" + std::string(childName) + "\"");
    return child;
}

// Accepts the null that RequireChild returns and adds no reason, since that call has already
// recorded one. The names run from first up to, but not including, last, and the check stops at
// the first gap.
bool Ryushka::RequireAttributes(const Node* node, const char* const* first, const char* const* last)
{
    if (!node)
        return false;
    for (const char* const* at = first; at != last; ++at) {
        const char* attribute = *at;
        if (!Has(node, attribute)) {
            MarkMissing("\"" + std::string(node->name(), node->name_size()) + "\" has no \"" + attribute + "\"");
            return false;
        }
    }
    return true;
}

// --- resources -------------------------------------------------------------------------

Render::Texture* Ryushka::AddTexture(const std::string& textureId)
{
    // Ids come with or without the leading "#". The list keeps the plain form for upload and
    // release, while the texture lookup gets the marked one.
    const std::string plain = !textureId.empty() && textureId[0] == '#' ? textureId.substr(1) : textureId;
    if (plain.empty()) {
        MarkMissing("an empty texture id");
        return nullptr;
    }
    // Listed before the lookup, so an id stays in the list even when no texture is returned.
    resourceIds.push_back(plain);
    Render::Texture* texture = Core::resourceManager.GetTexture("#" + plain);
    if (texture)
        texture->SetBilinear(true);
    return texture;
}

// An id added twice is uploaded twice, and ReleaseResources releases it twice, so the calls stay
// paired as long as the list is unchanged in between.
void Ryushka::UploadResources()
{
    for (const std::string& resource : resourceIds)
        Core::resourceManager.UploadResource(resource);
}

void Ryushka::ReleaseResources()
{
    for (const std::string& resource : resourceIds)
        Core::resourceManager.ReleaseResource(resource);
}

// --- the field -------------------------------------------------------------------------

GameField* Ryushka::Field() const { return fieldToken_.expired() ? nullptr : field_; }

// Without a living field the scroll counts as zero.
FPoint Ryushka::CameraOffset() const
{
    const GameField* f = Field();
    return f ? f->scroll : FPoint(0, 0);
}

bool Ryushka::FieldInEditor() const
{
    const GameField* f = Field();
    return f && f->editMode;
}

// Falls back to 800 by 600 while there is no application or its size is not yet above 0.
IPoint Ryushka::ScreenSize()
{
    const Core::Application* application = Core::Application::Get();
    if (application && application->GetWidth() > 0 && application->GetHeight() > 0)
        return IPoint(application->GetWidth(), application->GetHeight());
    return IPoint(800, 600);
}

// --- drawing ---------------------------------------------------------------------------

void Ryushka::DrawTextureCentred(const FPoint& centre, Render::Texture* texture)
{
    if (!texture)
        return;
    const IRect r = texture->GetRect();
    // The halves are whole numbers, so a centre on a whole pixel gives a corner on one: a width of
    // 25 moves it by 12.
    texture->DrawAtFloat(FPoint(centre.x - static_cast<float>(r.width / 2), centre.y - static_cast<float>(r.height / 2)));
}

void Ryushka::DrawTinted()
{
    // At a depth of 0 the item is drawn in whatever colour is already in force. Otherwise the push
    // must be matched by the pop, or the tint would spill over to later drawing.
    if (depth > 0.0f) {
        Render::PushColor(math::LerpColor(tintColor, Color(255, 255, 255, 255), depth));
        Draw();
        Render::PopColor();
    } else {
        Draw();
    }
}

void Ryushka::DrawTransformed()
{
    // The locked pointer is held for the whole draw, so the parent cannot vanish between the uses
    // below.
    const std::shared_ptr<Ryushka> p = parent.lock();
    const FPoint sway = p ? p->GetSway() : FPoint(0, 0);
    const bool swaying = p && (sway.x != 0.0f || sway.y != 0.0f);
    const IRect r = GetRect();
    Render::RenderDeviceImpl& device = *Render::device;

    // The parent's sway turns its children about the parent's centre.
    auto applySway = [&] {
        // Leaves the origin at the parent's centre, already shifted and turned. Each caller has to
        // move on from there, either back by that centre or across to the item's own.
        const IPoint c = CentreOf(p->GetRect());
        device.Translate(math::Vector3(sway.x, sway.y, 0.0f));
        device.Translate(math::Vector3(static_cast<float>(c.x), static_cast<float>(c.y), 0.0f));
        device.Rotate(kAxisZ, sway.x * 10.0f * kPi / 180.0f);
    };

    // An item with no change of its own needs no matrix work, unless its parent sways.
    if (scale == 1.0f && angle == 0.0f && !mirrored) {
        if (!swaying) {
            DrawTinted();
            return;
        }
        const IPoint c = CentreOf(p->GetRect());
        device.PushMatrix();
        applySway();
        device.Translate(math::Vector3(static_cast<float>(-c.x), static_cast<float>(-c.y), 0.0f));
        DrawTinted();
        device.PopMatrix();
        return;
    }

    const IPoint c = CentreOf(r);
    device.PushMatrix();
    if (swaying) {
        const IRect q = p->GetRect();
        applySway();
        // The way from the parent's centre to the item's: a parent at 0, 0 sized 100 by 100 and an
        // item at 200, 20 sized 50 by 40 give 175 and -10.
        const float tx = r.x + r.width * 0.5f - (q.x + q.width * 0.5f);
        const float ty = r.y + r.height * 0.5f - (q.y + q.height * 0.5f);
        device.Translate(math::Vector3(static_cast<float>(RoundToInt(tx)), static_cast<float>(RoundToInt(ty)), 0.0f));
    } else {
        device.Translate(math::Vector3(static_cast<float>(c.x), static_cast<float>(c.y), 0.0f));
    }
    // The origin is now the item's centre, so these steps act about it, and the last translation
    // moves back to the corner-based coordinates Draw uses. Vertices meet the steps in reverse,
    // the angle first and the scale last, an order that ToLocal depends on.
    if (scale != 1.0f)
        device.ScaleUniform(scale);
    if (mirrored)
        device.Scale(-1.0f, 1.0f, 1.0f);
    if (angle != 0.0f)
        device.Rotate(kAxisZ, angle);
    device.Translate(math::Vector3(static_cast<float>(-c.x), static_cast<float>(-c.y), 0.0f));
    DrawTinted();
    device.PopMatrix();
}

void Ryushka::DrawEditorInfo()
{
    const IRect b = GetBoundingRect();
    Render::RenderDeviceImpl& device = *Render::device;
    // The frame is plain colour and needs texturing off; the text after it needs it on again.
    device.EnableTexturing(false);
    Render::DrawRect(IRect(b.x, b.y, b.width, 1));
    Render::DrawRect(IRect(b.x, b.y, 1, b.height));
    Render::DrawRect(IRect(b.x + b.width - 1, b.y, 1, b.height));
    Render::DrawRect(IRect(b.x, b.y + b.height - 1, b.width, 1));
    device.EnableTexturing(true);
    Render::BindFont("arial");
    Render::PrintTextAt(b.x, b.y, std::to_string(id), 1.0f, 0);
    if (const std::shared_ptr<Ryushka> p = parent.lock())
        Render::PrintTextAt(b.x, b.y - 20, std::to_string(p->GetId()), 1.0f, 0);
}

// --- the on-screen test and coordinates ------------------------------------------------

void Ryushka::UpdateVisibility(float cameraX, float cameraY)
{
    IRect b = GetBoundingRect();
    IPoint m(0, 0);
    if (angle != 0.0f) {
        // Widens the test for a turned box. At 90 degrees a box of 100 by 20 gets a margin of 80
        // on both axes.
        const float s = std::fabs(std::sin(angle * kPi / 180.0f));
        m.x = RoundToInt(std::trunc(std::fabs(b.height * s - b.width)));
        m.y = RoundToInt(std::trunc(std::fabs(b.width * s - b.height)));
    }
    if (scale > 1.0f) {
        // Adds the full growth on each side: at scale 1.5 a width of 100 adds 50. Scales below 1
        // keep the unscaled box, which can at worst draw an item that is just off screen.
        m.x += RoundToInt((scale - 1.0f) * b.width);
        m.y += RoundToInt((scale - 1.0f) * b.height);
    }
    if (mirrored)
        b.width += GetRect().width;
    const IPoint screen = ScreenSize();
    // The box, widened by the margin on each side, must truly overlap the camera's window;
    // touching an edge counts as outside.
    visible = b.x + m.x + b.width > cameraX && b.x - m.x < cameraX + screen.x && b.y + m.y + b.height > cameraY &&
              b.y - m.y < cameraY + screen.y;
}

// Undoes DrawTransformed step by step, scale and mirror first and then the angle, and returns a
// point counted from the rect's corner. With scale 2 and a rect at 100, 100 sized 40 by 40, the
// point 140, 120 lies 20 right of the centre, which becomes 10, so the result is 30, 20.
IPoint Ryushka::ToLocal(const IPoint& p) const
{
    const IRect r = GetRect();
    FPoint d(p.x - r.x - r.width * 0.5f, p.y - r.y - r.height * 0.5f);
    // A scale of 0 leaves the point at the centre instead of dividing by it.
    if (scale == 0.0f)
        d = FPoint(0, 0);
    else
        d = d.ScaledBy((mirrored ? -1.0f : 1.0f) / scale, 1.0f / scale);
    d = FPoint(static_cast<float>(RoundToInt(d.x)), static_cast<float>(RoundToInt(d.y)));
    d = d.Rotated(-angle * kPi / 180.0f);
    d = FPoint(static_cast<float>(RoundToInt(d.x)), static_cast<float>(RoundToInt(d.y)));
    return IPoint(RoundToInt(d.x + r.width * 0.5f), RoundToInt(d.y + r.height * 0.5f));
}

// Follows the drawing order, the turn before mirror and scale, but without a centre because a
// direction has no place. Unturned, mirrored and at scale 2, the vector 3, 0 becomes -6, 0.
FPoint Ryushka::ToFieldVector(const FPoint& v) const
{
    const FPoint turned = v.Rotated(angle * kPi / 180.0f);
    return turned.ScaledBy(mirrored ? -scale : scale, scale);
}

// --- editor ----------------------------------------------------------------------------

void Ryushka::SetParent(const std::shared_ptr<FieldDecoration>& parentDecoration)
{
    // A decoration of another kind fails the cast and leaves the item without a parent. The link
    // does not own the parent.
    parent = std::dynamic_pointer_cast<Ryushka>(parentDecoration);
}

std::shared_ptr<FieldDecoration> Ryushka::Select()
{
    selected = true;
    // Needs the item to be held by a shared pointer already.
    return shared_from_this();
}

std::shared_ptr<FieldDecoration> Ryushka::Deselect()
{
    selected = false;
    return nullptr;
}

// An id of 0 means none was given; with 12 as the highest so far, the item gets 13.
void Ryushka::EnsureId()
{
    if (id != 0)
        return;
    id = s_maxId + 1;
    s_maxId = id;
}

void Ryushka::SetTintColor(const Color& color)
{
    tintColor = color;
    // Set again after the colour has changed, so SetDepth runs with the new tint in place.
    SetDepth(depth);
}

void Ryushka::SetZLevelFromKey(char key)
{
    // Level 0 is left out: key 4 gives -1 and key 5 gives 1. Other keys change nothing.
    static const int kLevels[8] = {-4, -3, -2, -1, 1, 2, 3, 4};
    if (key >= '1' && key <= '8')
        zLevel = kLevels[key - '1'];
}

void Ryushka::SetScaleFromSlider(float t)
{
    // Written as a negation so that NaN also ends up at 0.
    if (!(t > 0.0f))
        t = 0.0f;
    // Cuts the slider into six equal parts: 0.5 gives step 3. The far end, 1.0, gives 6 and is
    // pulled back to 5.
    int index = static_cast<int>(std::min(t, 1.0f) * 6.0f);
    if (index > 5)
        index = 5;
    scale = kScaleSteps[index];
}

float Ryushka::GetScaleSliderPos() const
{
    for (int i = 0; i < 6; ++i)
        if (kScaleSteps[i] == scale)
            return (i + 0.5f) / 6.0f;
    return 0.0f;
}

// --- writing ---------------------------------------------------------------------------

TiXmlElement* Ryushka::SaveCommon(TiXmlElement& parentElement, const char* className) const
{
    // Writes attributes under the names the constructor reads. The result is null when no child
    // could be added, so callers have to allow for that.
    TiXmlElement* e = Xml::AddChild(&parentElement, className);
    if (!e)
        return nullptr;
    Xml::WriteFloat(e, "scale", scale);
    Xml::WriteFloat(e, "angle", angle);
    e->SetAttribute("zLevel", zLevel);
    e->SetAttribute("name", name);
    Xml::WriteFloat(e, "depth", depth);
    e->SetAttribute("xmirror", mirrored ? "true" : "false");
    e->SetAttribute("id", id);
    // Written just for a living parent; without the attribute the constructor takes 1 as the
    // parent id.
    if (const std::shared_ptr<Ryushka> p = parent.lock())
        e->SetAttribute("id_con", p->GetId());
    return e;
}

void WriteGeneralFloat(TiXmlElement* element, const char* attribute, float value)
{
    // A null element is passed over.
    if (element)
        element->SetAttribute(attribute, GeneralFloatText(value));
}
