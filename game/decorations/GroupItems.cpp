/*
 * Implements the items of a decoration group: pictures, texts, particle effects with a click area,
 * and variants that sway or wave. The constructors read resource name and place from XML, and Save
 * writes them back. A swaying item owns a Swing that Update advances; Draw then shows it either
 * through a mesh bent by the swing's offset or by turning the matrix about the swing's pivot.
 * Masks and swings work in coordinates relative to the item, so mouse points have the item's
 * position subtracted first. Draw methods undo their matrix changes, since the items share one
 * device.
 */
#include "game/decorations/GroupItems.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/FRect.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "gui/TText.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffectWrapper.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

using Node = rapidxml::xml_node<char>;

void SaveNamePlace(TiXmlElement& e, const std::string& id, const IRect& r)
{
    e.SetAttribute("name", id);
    e.SetAttribute("x", r.x);
    e.SetAttribute("y", r.y);
}

// Moves the pivot to the origin, rotates about the z axis and moves back, so the pivot point
// itself stays still. The matrix is left turned: callers wrap this in PushMatrix and PopMatrix.
void TurnAbout(const Swing& swing)
{
    Render::RenderDeviceImpl& device = *Render::device;
    const math::Vector3 p(static_cast<float>(swing.pos.x + swing.start.x),
                          static_cast<float>(swing.pos.y + swing.start.y), 0.0f);
    device.Translate(p);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), swing.GetOffset());
    device.Translate(math::Vector3(-p.x, -p.y, 0.0f));
}

}  // namespace

// The mesh starts at the origin with the texture's size, so the caller must translate to the
// item's place before drawing. Without a texture a mesh is still built, from a default rectangle,
// which lets the items call Deform and Draw without a null test.
std::unique_ptr<Mesh> BuildPictureMesh(Render::Texture* texture, int mode, const IPoint& start, const IPoint& end)
{
    auto mesh = std::make_unique<Mesh>(mode);
    const IRect size = texture ? texture->GetRect() : IRect();
    FRect place(0, static_cast<float>(size.width), 0, static_cast<float>(size.height));
    FRect uv(0, 1, 0, 1);
    // The full 0 .. 1 range holds only for textures without a UV scale; for the others ScaleUVRect
    // adjusts it. Only uv goes on to the mesh, the size stays the texture's own.
    if (texture && texture->HasUVScale())
        texture->ScaleUVRect(place, uv);
    mesh->Build(uv.xStart, uv.xEnd, uv.yStart, uv.yEnd, size.width, size.height);
    mesh->SetupDeform(start, end);
    return mesh;
}

// --- picture ----------------------------------------------------------------------------

ItemTexture::ItemTexture(const Node& element, RyushkaGroup& owner) : RyushkaGroupItem(element, owner)
{
    textureId = Ryushka::ReadText(&element, "name");
    texture = group.ItemTexture(textureId);
    // The size comes from the texture, not from the XML. An item whose texture was not found keeps
    // a default size, and DrawPicture skips it.
    const IRect size = texture ? texture->GetRect() : IRect();
    rect = IRect(Ryushka::ReadInt(&element, "x"), Ryushka::ReadInt(&element, "y"), size.width, size.height);
}

void ItemTexture::Save(TiXmlElement& element) const
{
    RyushkaGroupItem::Save(element);
    SaveNamePlace(element, textureId, rect);
}

void ItemTexture::DrawPicture() const
{
    if (texture)
        texture->DrawInRectUV(rect, 0.0f, 1.0f, 0.0f, 1.0f);
}

void ItemTexture::Draw() { DrawPicture(); }

// --- text -------------------------------------------------------------------------------

ItemText::ItemText(const Node& element, RyushkaGroup& owner) : RyushkaGroupItem(element, owner)
{
    textId = Ryushka::ReadText(&element, "name");
    text = Core::resourceManager.GetSharedText(textId);
    const int x = Ryushka::ReadInt(&element, "x");
    const int y = Ryushka::ReadInt(&element, "y");
    rect = IRect(x, y, 100, 100);
    int w = 0;
    if (text) {
        // The text is laid out anew before its width is read from the style on the next lines.
        text->Invalidate();
        text->Rebuild();
        w = static_cast<int>(text->GetStyle().width);
    }
    // Reaches half the text width to the left of x and a full width to the right: x = 300 with w =
    // 200 covers 200 to 500. In y it spans from 75 before the anchor to 150 past it. A missing
    // text leaves a width of 0.
    bounds = IRect(x - w / 2, y - 75, w + w / 2, 225);
}

void ItemText::Save(TiXmlElement& element) const
{
    RyushkaGroupItem::Save(element);
    SaveNamePlace(element, textId, rect);
}

void ItemText::Draw()
{
    if (text)
        text->Draw(static_cast<float>(rect.x), static_cast<float>(rect.y));
}

// --- effect and its click area ----------------------------------------------------------

EffectMask::EffectMask(const Node& element, RyushkaGroup& owner)
{
    const Node* node = element.first_node("Mask");
    if (!node)
        return;
    if (Ryushka::Has(node, "texture")) {
        kind = 1;
        textureId = Ryushka::ReadText(node, "texture");
        // An empty or unknown texture name still makes a texture mask, but HitTest then returns
        // false for every point.
        texture = textureId.empty() ? nullptr : owner.ItemTexture(textureId);
        rect = texture ? texture->GetRect() : IRect();
    } else {
        kind = 0;
        rect.width = Ryushka::ReadInt(node, "w");
        rect.height = Ryushka::ReadInt(node, "h");
    }
    // Must follow the branches above: GetRect assigns the whole rectangle, so a position read
    // earlier would be lost.
    rect.x = Ryushka::ReadInt(node, "x");
    rect.y = Ryushka::ReadInt(node, "y");
    const std::string activ = Ryushka::ReadText(node, "activ");
    active = activ == "true" || activ == "1";
}

bool EffectMask::HitTest(const IPoint& point) const
{
    // The point is relative to the effect's position. A rectangle mask counts its border as
    // inside; a texture mask asks the texture, after the mask's own position is subtracted as
    // well.
    if (kind == 0)
        return rect.ContainsInclusive(point);
    return texture && texture->HitTestPoint(IPoint(point.x - rect.x, point.y - rect.y));
}

void EffectMask::Save(TiXmlElement& element) const
{
    TiXmlElement* e = Xml::AddChild(&element, "Mask");
    // The attribute also decides the kind on loading, so a rectangle mask must not write it. For a
    // texture mask the w and h below are written but not read back.
    if (kind == 1)
        e->SetAttribute("texture", textureId);
    e->SetAttribute("x", rect.x);
    e->SetAttribute("y", rect.y);
    e->SetAttribute("w", rect.width);
    e->SetAttribute("h", rect.height);
    // Loading accepts both "true" and "1", so this number reads back correctly.
    e->SetAttribute("activ", active ? 1 : 0);
}

void EffectMask::DrawEditorOutline() const
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.EnableTexturing(false);
    Render::PushColor(Color(186, 32, 42));
    if (kind == 1) {
        Render::PushAlpha(0.3f);
        if (texture)
            texture->Draw(IPoint(rect.x, rect.y));
        Render::PopColor();
    } else {
        // Four strips one unit thick, kept inside the rectangle: with x = 10 and width 50 the
        // right one is at x = 59.
        Render::DrawRect(IRect(rect.x, rect.y, rect.width, 1));
        Render::DrawRect(IRect(rect.x, rect.y, 1, rect.height));
        Render::DrawRect(IRect(rect.x + rect.width - 1, rect.y, 1, rect.height));
        Render::DrawRect(IRect(rect.x, rect.y + rect.height - 1, rect.width, 1));
    }
    Render::PopColor();
    device.EnableTexturing(true);
}

ItemEffect::ItemEffect(const Node& element, RyushkaGroup& owner) : RyushkaGroupItem(element, owner)
{
    effectName = Ryushka::ReadText(&element, "name");
    rect.x = Ryushka::ReadInt(&element, "x");
    rect.y = Ryushka::ReadInt(&element, "y");
    // The mask must be loaded first, since it gives the item its size; its own x and y are
    // relative to the effect.
    mask = std::make_unique<EffectMask>(element, owner);
    rect.width = mask->rect.width;
    rect.height = mask->rect.height;
    // Adds 100 around the mask and keeps at least 350 each way: a mask 50 wide gives 350, one 200
    // wide gives 400.
    bounds = IRect(rect.x + mask->rect.x - 100, rect.y + mask->rect.y - 100, std::max(mask->rect.width + 200, 350),
                   std::max(mask->rect.height + 200, 350));
    prewarm = Ryushka::ReadFloat(&element, "dt", 0.0f);
    effect = std::make_unique<ParticleEffectWrapper>(
        effectName, FPoint(static_cast<float>(rect.x), static_cast<float>(rect.y)));
    // Single precision on purpose: a "dt" of 1 gives ten steps.
    for (float t = 0.0f; t < prewarm; t += 0.1f) {
        // Bounds the loading time when "dt" is very large. Steps are counted even after the effect
        // has finished, so the limit holds for the loop itself.
        if (prewarmSteps >= kMaxPrewarmSteps) {
            LogError("RyushkaGroup " + owner.GetName() + ": effect " + effectName + " pre-warm stops after " +
                       std::to_string(kMaxPrewarmSteps) + " steps");
            break;
        }
        ++prewarmSteps;
        if (EffectLive())
            effect->Update(0.1f);
    }
}

ItemEffect::~ItemEffect() = default;

bool ItemEffect::EffectLive() const { return effect && !effect->IsFinished(); }

void ItemEffect::Save(TiXmlElement& element) const
{
    RyushkaGroupItem::Save(element);
    SaveNamePlace(element, effectName, rect);
    Xml::WriteFloat(&element, "dt", prewarm);
    mask->Save(element);
}

void ItemEffect::Update(float dt)
{
    if (EffectLive())
        effect->Update(dt);
}

void ItemEffect::DrawEffect()
{
    if (EffectLive())
        effect->Draw();
    // The class-qualified call draws the editor marker of this class even if a derived class
    // overrides DrawInactive. It does nothing outside the editor.
    ItemEffect::DrawInactive();
    if (group.IsSelected() && group.FieldInEditor() && mask->active) {
        Render::RenderDeviceImpl& device = *Render::device;
        device.PushMatrix();
        // The mask's rectangle is relative to the effect, so the matrix is moved to the effect's
        // position before the outline is drawn.
        device.Translate(math::Vector3(static_cast<float>(rect.x), static_cast<float>(rect.y), 0.0f));
        mask->DrawEditorOutline();
        device.PopMatrix();
    }
}

void ItemEffect::Draw() { DrawEffect(); }

void ItemEffect::DrawInactive()
{
    if (!group.FieldInEditor())
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(rect.x), static_cast<float>(rect.y), 0.0f));
    device.EnableTexturing(false);
    Render::PushColor(Color(186, 32, 42));
    // A 6 x 6 square centred on the effect's position, which shows where an effect is even when it
    // draws nothing.
    Render::DrawRect(IRect(-3, -3, 6, 6));
    Render::PopColor();
    device.EnableTexturing(true);
    device.PopMatrix();
}

void ItemEffect::MouseDown(const IPoint& point)
{
    // Tests the pointer and not EffectLive, so a click also restarts an effect that has finished.
    if (mask->active && HitTest(point) && effect)
        effect->Restart();
}

bool ItemEffect::HitTest(const IPoint& point) const
{
    return mask->HitTest(IPoint(point.x - rect.x, point.y - rect.y));
}

IRect ItemEffect::GetRect() const
{
    return IRect(rect.x + mask->rect.x, rect.y + mask->rect.y, mask->rect.width, mask->rect.height);
}

void ItemEffect::OnActivated()
{
    // State 1 disables the item and any other enables it. States 0 and 3 also start the effect
    // afresh, while the remaining ones leave it as it is.
    enabled = state != 1;
    if ((state == 3 || state == 0) && effect)
        effect->Restart();
    // Comes after the restart, which would otherwise discard the advance. The whole pre-warm time
    // goes in as one step here, unlike the 0.1 steps of the constructor.
    if (state == 0 && EffectLive())
        effect->Update(prewarm);
}

bool ItemEffect::ResetState()
{
    if (effect)
        effect->Restart();
    return enabled;
}

void ItemEffect::UploadResources() { EffectLibrary::Instance().UploadEffectResources(effectName); }

void ItemEffect::ReleaseResources() { EffectLibrary::Instance().ReleaseEffectResources(effectName); }

// --- tree, pendants, flag ---------------------------------------------------------------

ItemTree::ItemTree(const Node& element, RyushkaGroup& owner, int swingMode, int meshMode)
    : ItemTexture(element, owner)
{
    swing = std::make_unique<Swing>(element, &owner, swingMode);
    // Needs the texture loaded by the ItemTexture constructor and the start and end points read by
    // the swing, so the swing must be made first.
    mesh = BuildPictureMesh(texture, meshMode, swing->start, swing->end);
}

ItemTree::~ItemTree() = default;

void ItemTree::Save(TiXmlElement& element) const
{
    ItemTexture::Save(element);
    swing->Save(element);
}

void ItemTree::Update(float dt)
{
    // The swing moves first, so the mesh is bent by this frame's offset and not the previous one.
    swing->Update(dt);
    mesh->Deform(swing->GetOffset());
}

void ItemTree::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    // The mesh is built at the origin, so the matrix is moved to the item and moved back by the
    // same amount at the end. The swing's editor points are drawn between the two shifts and so
    // are relative to the item.
    device.Translate(math::Vector3(static_cast<float>(rect.x), static_cast<float>(rect.y), 0.0f));
    if (texture)
        texture->Bind(0, 0);
    mesh->Draw();
    swing->DrawEditorPoints();
    device.Translate(math::Vector3(static_cast<float>(-rect.x), static_cast<float>(-rect.y), 0.0f));
}

void ItemTree::MouseMove(const IPoint& point)
{
    // The swing receives the point relative to the picture's corner, along with the group's scale.
    swing->MouseMove(group.GetScale(), IPoint(point.x - rect.x, point.y - rect.y));
}

ItemPendantTexture::ItemPendantTexture(const Node& element, RyushkaGroup& owner) : ItemTexture(element, owner)
{
    swing = std::make_unique<Swing>(element, &owner, 0);
}

void ItemPendantTexture::Save(TiXmlElement& element) const
{
    ItemTexture::Save(element);
    swing->Save(element);
}

void ItemPendantTexture::Update(float dt) { swing->Update(dt); }

void ItemPendantTexture::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    // Both the picture and the editor points are drawn under the turned matrix, so the points
    // swing along with the picture.
    TurnAbout(*swing);
    DrawPicture();
    swing->DrawEditorPoints();
    device.PopMatrix();
}

void ItemPendantTexture::MouseMove(const IPoint& point)
{
    swing->MouseMove(group.GetScale(), IPoint(point.x - rect.x, point.y - rect.y));
}

void ItemPendantTexture::Reset() { swing->RestartFadeIn(); }

ItemPendantEffect::ItemPendantEffect(const Node& element, RyushkaGroup& owner) : ItemEffect(element, owner)
{
    swing = std::make_unique<Swing>(element, &owner, 0);
}

void ItemPendantEffect::Save(TiXmlElement& element) const
{
    ItemEffect::Save(element);
    swing->Save(element);
}

void ItemPendantEffect::Update(float dt)
{
    // The swing is advanced on its own, so the pendant goes on swaying after its effect has
    // finished.
    swing->Update(dt);
    ItemEffect::Update(dt);
}

void ItemPendantEffect::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    TurnAbout(*swing);
    // Draws the effect with its editor marker and mask outline, all turned about the pivot.
    DrawEffect();
    swing->DrawEditorPoints();
    device.PopMatrix();
}

void ItemPendantEffect::MouseMove(const IPoint& point)
{
    swing->MouseMove(group.GetScale(), IPoint(point.x - rect.x, point.y - rect.y));
}

void ItemPendantEffect::Reset() { swing->RestartFadeIn(); }

ItemFlag::ItemFlag(const Node& element, RyushkaGroup& owner) : ItemTexture(element, owner)
{
    // A flag has no swing, so the deform points are both (0, 0).
    mesh = BuildPictureMesh(texture, 2, IPoint(0, 0), IPoint(0, 0));
}

ItemFlag::~ItemFlag() = default;

void ItemFlag::Update(float dt)
{
    time += dt;
    // Passes the summed time where ItemTree passes the swing's offset, so the waving depends on
    // elapsed time alone.
    mesh->Deform(time);
}

void ItemFlag::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    // Shifted to the item and back by hand, as in ItemTree::Draw, because this mesh also starts at
    // the origin.
    device.Translate(math::Vector3(static_cast<float>(rect.x), static_cast<float>(rect.y), 0.0f));
    if (texture)
        texture->Bind(0, 0);
    mesh->Draw();
    device.Translate(math::Vector3(static_cast<float>(-rect.x), static_cast<float>(-rect.y), 0.0f));
}
