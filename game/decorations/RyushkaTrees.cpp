/*
 * Draws a group of pictures that bend on deformation grids, loaded from and saved to XML. The
 * group reads its Position first, then builds one Tree per Texture element and sizes its rectangle
 * around them. On each update a tree advances its Swing and hands the resulting offset to its
 * Mesh, and drawing uses the mesh as last deformed. Mouse points pass from group to tree to swing.
 * Moving the group changes just an offset, which drawing applies as an outer matrix.
 */
#include "game/decorations/RyushkaTrees.h"

#include <algorithm>
#include <iterator>

#include <tinyxml.h>

#include "foundation/FRect.h"
#include "foundation/XmlAttributes.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

Tree::Tree(const rapidxml::xml_node<char>& element, RyushkaTrees& owningTrees, const IPoint& position)
    : ownerPosition(position), owner(owningTrees)
{
    // Each early return leaves swing and mesh null, which IsWhole reports to the group. They are
    // created together at the end, so a loaded texture alone does not make a tree whole.
    if (!owner.RequireAttributes(&element, {"name"}) ||
        !owner.RequireAttributes(&element, std::begin(Swing::kAttributes), std::end(Swing::kAttributes)))
        return;
    textureId = Ryushka::ReadText(&element, "name");
    texture = owner.AddTexture(textureId);
    if (!texture)
        return;
    const IRect size = texture->GetRect();
    rect = IRect(Ryushka::ReadInt(&element, "x"), Ryushka::ReadInt(&element, "y"), size.width, size.height);
    FRect place(0, static_cast<float>(size.width), 0, static_cast<float>(size.height));
    FRect uv(0, 1, 0, 1);
    if (texture->HasUVScale())
        texture->ScaleUVRect(place, uv);
    swing = std::make_unique<Swing>(element, &owner, 0);
    mesh = std::make_unique<Mesh>(1);
    mesh->Build(uv.xStart, uv.xEnd, uv.yStart, uv.yEnd, size.width, size.height);
    mesh->SetupDeform(swing->start, swing->end);
}

Tree::~Tree() = default;

void Tree::Update(float dt)
{
    if (!IsWhole())
        return;
    swing->Update(dt);
    mesh->Deform(swing->GetOffset());
}

void Tree::Draw()
{
    if (!IsWhole())
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(ownerPosition.x + rect.x),
                                   static_cast<float>(ownerPosition.y + rect.y), 0.0f));
    texture->Bind(0, 0);
    mesh->Draw();
    swing->DrawEditorPoints();
    device.PopMatrix();
}

void Tree::MouseMove(const IPoint& p)
{
    if (swing)
        swing->MouseMove(owner.GetScale(), IPoint(p.x - rect.x, p.y - rect.y));
}

void Tree::Save(TiXmlElement& element) const
{
    element.SetAttribute("name", textureId);
    // The tree's x and y are written by the swing, which read them from the same attributes as
    // rect.
    if (swing)
        swing->Save(element);
}

RyushkaTrees::RyushkaTrees(const Node& element) : Ryushka(element)
{
    const Node* position = RequireChild(element, "Position");
    if (!RequireAttributes(position, {"x", "y"}))
        return;
    // The position must be known before the loop, because each tree keeps its own copy of it for
    // drawing.
    rect.x = ReadInt(position, "x");
    rect.y = ReadInt(position, "y");
    // Both corners start at the origin, so the size takes in the group's own position as well.
    // Trees at x 10, width 50, and x 40, width 100, give low.x 0 and high.x 140, hence a width of
    // 140.
    IPoint low(0, 0), high(0, 0);
    for (const Node* e = element.first_node("Texture"); e; e = e->next_sibling("Texture")) {
        auto tree = std::make_unique<Tree>(*e, *this, IPoint(rect.x, rect.y));
        if (!tree->IsWhole())
            return;
        const IRect& r = tree->Rect();
        low = IPoint(std::min(low.x, r.x), std::min(low.y, r.y));
        high = IPoint(std::max(high.x, r.x + r.width), std::max(high.y, r.y + r.height));
        trees.push_back(std::move(tree));
    }
    rect.width = high.x - low.x;
    rect.height = high.y - low.y;
}

RyushkaTrees::~RyushkaTrees() = default;

void RyushkaTrees::SetDepth(float value)
{
    depth = value;
    gridColor = math::LerpColor(tintColor, Color(255, 255, 255, 255), depth);
    for (const auto& tree : trees)
        if (tree->GetMesh())
            tree->GetMesh()->SetColor(gridColor);
}

void RyushkaTrees::Update(float dt)
{
    for (const auto& tree : trees)
        tree->Update(dt);
}

void RyushkaTrees::MouseMove(const IPoint& p)
{
    const IPoint local = ToLocal(p);
    for (const auto& tree : trees)
        tree->MouseMove(local);
}

IRect RyushkaTrees::GetRect() const { return IRect(rect.x + offset.x, rect.y + offset.y, rect.width, rect.height); }

// Replaces the offset rather than adding to it, and leaves rect and the trees' stored positions
// alone. With rect.x 100, moving to 130 gives an offset of 30.
void RyushkaTrees::MoveTo(const IPoint& topLeft) { offset = IPoint(topLeft.x - rect.x, topLeft.y - rect.y); }

void RyushkaTrees::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    const bool moved = offset.x != 0 || offset.y != 0;
    if (moved) {
        device.PushMatrix();
        device.Translate(math::Vector3(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f));
    }
    Render::PushColor(gridColor);
    for (const auto& tree : trees)
        tree->Draw();
    Render::PopColor();
    if (moved)
        device.PopMatrix();
}

void RyushkaTrees::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "RyushkaTrees");
    if (!e)
        return;
    for (const auto& tree : trees)
        tree->Save(*Xml::AddChild(e, "Texture"));
    TiXmlElement* position = Xml::AddChild(e, "Position");
    // Folding the offset in saves the moved position: 100 plus 30 is written as 130, and loading
    // starts from a zero offset.
    position->SetAttribute("x", rect.x + offset.x);
    position->SetAttribute("y", rect.y + offset.y);
}
