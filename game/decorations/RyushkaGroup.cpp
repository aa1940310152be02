/*
 * Builds a group from its child elements, then drives the items as one decoration. The constructor
 * picks a maker by element name, skips incomplete items and sums up their rectangles. Activation
 * comes from a message or from the energy scan in Update; both only start the timer, and Update
 * calls OnActivated on the items when it runs out. Reset puts the items back and lets the scan
 * fire again. Items live in the group's own frame, so Draw translates to the group's corner and
 * mouse points are converted before they are passed on.
 */
#include "game/decorations/RyushkaGroup.h"

#include <algorithm>
#include <functional>
#include <map>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "game/decorations/GroupItems.h"
#include "game/decorations/MovingItems.h"
#include "game/field/GameField.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

using Node = rapidxml::xml_node<char>;
using ItemMaker = std::function<std::unique_ptr<RyushkaGroupItem>(const Node&, RyushkaGroup&)>;

template <class Kind>
ItemMaker MakeItem()
{
    return [](const Node& e, RyushkaGroup& g) { return std::make_unique<Kind>(e, g); };
}

const std::map<std::string, ItemMaker>& ItemKinds()
{
    static const std::map<std::string, ItemMaker> kinds = {
        {"Texture", MakeItem<ItemTexture>()},
        {"Tree", MakeItem<ItemTree>()},
        {"PendantEffect", MakeItem<ItemPendantEffect>()},
        {"PendantTexture", MakeItem<ItemPendantTexture>()},
        {"Effect", MakeItem<ItemEffect>()},
        {"Flag", MakeItem<ItemFlag>()},
        {"Butterfly", MakeItem<Butterfly::ItemButterfly>()},
        {"TextureMove", MakeItem<TextureMove>()},
        {"EffectMove", MakeItem<EffectMove>()},
        {"Chain", MakeItem<ItemChain>()},
        {"Text", MakeItem<ItemText>()},
        {"WaterPlant", MakeItem<ItemWaterPlant>()},
    };
    return kinds;
}

bool IsEffectKind(const std::string& kind) { return kind == "Effect" || kind == "PendantEffect" || kind == "EffectMove"; }

// The first attribute an item element needs and lacks; empty when whole.
std::string MissingOfItem(const std::string& kind, const Node& e)
{
    for (const char* a : {"name", "x", "y"})
        if (!Ryushka::Has(&e, a) || (std::string(a) == "name" && Ryushka::ReadText(&e, a).empty()))
            return a;
    // An effect may have no mask at all, but a mask without a texture has to give both its width
    // and its height.
    if (IsEffectKind(kind))
        if (const Node* mask = e.first_node("Mask"))
            if (!Ryushka::Has(mask, "texture"))
                for (const char* a : {"w", "h"})
                    if (!Ryushka::Has(mask, a))
                        return std::string("Mask ") + a;
    return std::string();
}

}  // namespace

// The spellings are those stored in scene files, so they have to stay as they are. Empty or
// unknown text gives 2, for which Save writes no attribute, and reading that back gives 2 again.
int RyushkaGroupItem::StateFromText(const std::string& text)
{
    if (text == "shaw")
        return 0;
    if (text == "hide")
        return 1;
    if (text == "reset")
        return 3;
    return 2;
}

RyushkaGroupItem::RyushkaGroupItem(const Node& element, RyushkaGroup& owner)
    : group(owner), elementName(element.name(), element.name_size()),
      state(StateFromText(Ryushka::ReadText(&element, "state_on"))), enabled(state != 0)
{
}

void RyushkaGroupItem::Save(TiXmlElement& element) const
{
    if (state == 0)
        element.SetAttribute("state_on", "shaw");
    else if (state == 1)
        element.SetAttribute("state_on", "hide");
    else if (state == 3)
        element.SetAttribute("state_on", "reset");
}

RyushkaGroup::RyushkaGroup(const Node& element) : Ryushka(element)
{
    // A missing "Position" or coordinate places the group at 0 on that axis.
    const Node* position = element.first_node("Position");
    const IPoint at(ReadInt(position, "x"), ReadInt(position, "y"));
    rect = IRect(at.x, at.y, 0, 0);
    boundingRect = rect;
    energy = ReadText(&element, "energy") == "true";
    IPoint lowA(0, 0), highA(0, 0), lowB(0, 0), highB(0, 0);
    // Both corners start at (0, 0), so the extent takes in the group's origin as well as the
    // items. A single item at x 50 with width 30 gives a width of 80, not 30.
    auto grow = [](IPoint& low, IPoint& high, const IRect& r) {
        low = IPoint(std::min(low.x, r.x), std::min(low.y, r.y));
        high = IPoint(std::max(high.x, r.x + r.width), std::max(high.y, r.y + r.height));
    };
    for (const Node* e = element.first_node(); e; e = e->next_sibling()) {
        const std::string kind(e->name(), e->name_size());
        const auto found = ItemKinds().find(kind);
        // Children that are not items, "Position" among them, are passed over without a log line.
        if (found == ItemKinds().end())
            continue;
        const std::string missing = MissingOfItem(kind, *e);
        if (!missing.empty()) {
            LogError("RyushkaGroup " + name + ": " + kind + " skipped, it lacks \"" + missing + "\"");
            continue;
        }
        std::unique_ptr<RyushkaGroupItem> item = found->second(*e, *this);
        grow(lowA, highA, item->GetRect());
        grow(lowB, highB, item->GetBoundingRect());
        items.push_back(std::move(item));
    }
    // The rectangle keeps the placement point as its corner, since Save writes it back and Draw
    // uses it as the items' origin; the bounding rectangle is shifted by the lowest item corner
    // instead. With the group at x 100 and one item reaching from -10 to 20, the first starts at
    // 100 and the second at 90, both 30 wide.
    rect = IRect(at.x, at.y, highA.x - lowA.x, highA.y - lowA.y);
    boundingRect = IRect(at.x + lowB.x, at.y + lowB.y, highB.x - lowB.x, highB.y - lowB.y);
    activated = false;
    timerRunning = false;
}

RyushkaGroup::~RyushkaGroup() = default;

void RyushkaGroup::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "RyushkaGroup");
    if (!e)
        return;
    if (energy)
        e->SetAttribute("energy", "true");
    e->SetAttribute("radius", radius);
    // Each item goes under the element name it was read from, which is the key the constructor
    // needs to find its maker again.
    for (const auto& item : items)
        item->Save(*Xml::AddChild(e, item->ElementName().c_str()));
    TiXmlElement* position = Xml::AddChild(e, "Position");
    position->SetAttribute("x", rect.x);
    position->SetAttribute("y", rect.y);
}

void RyushkaGroup::Reset()
{
    for (const auto& item : items)
        item->Reset();
    // Without this CheckEnergy would keep returning early and an energy group could switch only
    // once.
    activated = false;
}

void RyushkaGroup::DrawEditorInfo()
{
    const IRect b = boundingRect;
    Render::RenderDeviceImpl& device = *Render::device;
    // The marker and the frame are plain filled rectangles, so texturing is off for them and has
    // to be back on before the text, whose glyphs come from a font texture.
    device.EnableTexturing(false);
    if (energy) {
        const IRect& r = rect;
        Render::PushColor(Color(127, 255, 0, 100));
        Render::DrawRect(IRect(r.x + r.width / 2 - kSquareSize * radius, r.y + r.height / 2 - kSquareSize * radius,
                               2 * kSquareSize * radius, 2 * kSquareSize * radius));
        Render::PopColor();
    }
    Render::DrawRect(IRect(b.x, b.y, b.width, 1));
    Render::DrawRect(IRect(b.x, b.y, 1, b.height));
    Render::DrawRect(IRect(b.x + b.width - 1, b.y, 1, b.height));
    Render::DrawRect(IRect(b.x, b.y + b.height - 1, b.width, 1));
    device.EnableTexturing(true);
    Render::BindFont("arial");
    Render::PrintTextAt(b.x, b.y, std::to_string(id), 1.0f, 0);
    if (const std::shared_ptr<Ryushka> p = parent.lock())
        Render::PrintTextAt(b.x, b.y - 20, std::to_string(p->GetId()), 1.0f, 0);
    Render::PrintTextAt(b.x, b.y + 20, "_radius: " + std::to_string(radius), 1.0f, 0);
}

void RyushkaGroup::ReleaseResources()
{
    Ryushka::ReleaseResources();
    for (const auto& item : items)
        item->ReleaseResources();
}

void RyushkaGroup::UploadResources()
{
    Ryushka::UploadResources();
    for (const auto& item : items)
        item->UploadResources();
}

void RyushkaGroup::Update(float dt)
{
    // Runs before the timer step, so the frame that finds energy already counts its own dt. Items
    // are updated before OnActivated is called, so one switched on here gets its first Update in
    // the next frame.
    CheckEnergy();
    for (const auto& item : items)
        if (item->IsEnabled())
            item->Update(dt);
    if (timerRunning) {
        timer += dt;
        if (timer > activationDelay) {
            timer = 0.0f;
            timerRunning = false;
            for (const auto& item : items)
                item->OnActivated();
        }
    }
}

void RyushkaGroup::CheckEnergy()
{
    if (activated || !energy)
        return;
    GameField* field = Field();
    if (!field)
        return;
    // Works in board squares: a group at x 100 with width 88 has its centre at 144, and 144 / 44
    // gives column 3. Radius 1 then scans columns 2 to 4, and radius 0 just the centre square.
    // Squares off the board are skipped before the lookup.
    const int cx = (rect.x + rect.width / 2) / kSquareSize;
    const int cy = (rect.y + rect.height / 2) / kSquareSize;
    for (int i = -radius; i <= radius; ++i) {
        const int col = cx + i;
        if (col < 0 || col >= kBoardSide)
            continue;
        for (int j = -radius; j <= radius; ++j) {
            const int row = cy + j;
            if (row < 0 || row >= kBoardSide)
                continue;
            const Square* square = field->GetSquare(col, row);
            if (square && (square->energyCount[0] > 0 || square->energyCount[1] > 0)) {
                // Raising the flag ends the scanning until Reset, so energy that stays on the
                // square does not restart the timer each frame.
                activated = true;
                timerRunning = true;
                return;
            }
        }
    }
}

void RyushkaGroup::MoveTo(const IPoint& p)
{
    // The bounding rectangle moves by the same step as the placement, so it has to be shifted
    // while rect still holds the old corner. Moving from x 100 to 150 takes a bounding x of 90 to
    // 140.
    boundingRect.x += p.x - rect.x;
    boundingRect.y += p.y - rect.y;
    rect.x = p.x;
    rect.y = p.y;
}

void RyushkaGroup::Activate(const Message& message)
{
    if (!message.is("ActivateRyushka", name))
        return;
    // The timer starts full, so a message takes effect in the next Update with a positive dt,
    // while energy waits out the whole delay from 0. A repeated message fires again, as the flag
    // is not tested here.
    timer = activationDelay;
    timerRunning = true;
    activated = true;
}

void RyushkaGroup::MouseMove(const IPoint& p)
{
    const IPoint local = ToLocal(p);
    for (const auto& item : items)
        if (item->IsEnabled())
            item->MouseMove(local);
}

void RyushkaGroup::MouseDown(const IPoint& p)
{
    const IPoint local = ToLocal(p);
    for (const auto& item : items)
        if (item->IsEnabled())
            item->MouseDown(local);
}

FPoint RyushkaGroup::GetSway() const
{
    FPoint sum(0.0f, 0.0f);
    // Disabled items are counted too; those that do not override GetSway add zero.
    for (const auto& item : items)
        sum += item->GetSway();
    return sum;
}

void RyushkaGroup::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(rect.x), static_cast<float>(rect.y), 0.0f));
    for (const auto& item : items) {
        // Disabled items still get a call, so a kind can show something in its hidden state; the
        // base draws nothing.
        if (item->IsEnabled())
            item->Draw();
        else
            item->DrawInactive();
    }
    device.PopMatrix();
}
