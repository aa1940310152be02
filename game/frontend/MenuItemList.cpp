/*
 * Owns the items of a menu scene and passes updates, drawing and mouse events on to them. Loading
 * and inserting keep the vector sorted by ascending z; drawing walks it forwards and presses walk
 * it backwards, so the item drawn last is asked first. The item that takes a press is remembered
 * as captured until its release, the next press or a clear.
 */
#include "game/frontend/MenuItemList.h"

#include <algorithm>

#include "app/Application.h"
#include "foundation/Log.h"
#include "foundation/Vector3.h"
#include "foundation/XmlDocument.h"
#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace Menu {

namespace {

// Falls back to the render target's width when there is no application object.
int WindowWidth()
{
    if (const Core::Application* application = Core::Application::Get())
        return application->GetWidth();
    return Render::device->GetTargetWidth();
}

bool DeveloperMode()
{
    GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info && info->IsDeveloperMode();
}

}  // namespace

ItemList::~ItemList() { Clear(); }

void ItemList::Clear()
{
    // A raw pointer into items_, so it is dropped before the items are destroyed.
    captured_ = nullptr;
    items_.clear();
}

void ItemList::LoadFromFile(const std::string& path)
{
    Xml::TiXmlDocument document;
    document.LoadFile(path.c_str());
    Clear();
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return;
    for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        const char* value = element->Value();
        const std::string typeName = value ? value : "";
        std::unique_ptr<Item> item = CreateItem(typeName);
        if (!item) {
            LogError("Unknown menu item type \"" + typeName + "\" in " + path);
            continue;
        }
        // Load comes before the sort below, which needs the z it reads.
        item->Load(element);
        items_.push_back(std::move(item));
    }
    // Items of equal z keep the file's order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const std::unique_ptr<Item>& a, const std::unique_ptr<Item>& b) { return a->GetZ() < b->GetZ(); });
}

// When ids repeat, the item with the lowest z wins.
Item* ItemList::Find(const std::string& id) const
{
    for (const auto& item : items_)
        if (item->GetId() == id)
            return item.get();
    return nullptr;
}

void ItemList::Update(float dt)
{
    for (const auto& item : items_)
        item->Update(dt);
}

void ItemList::Draw(bool captureLineOnly)
{
    Render::RenderDeviceImpl& device = *Render::device;
    if (!captureLineOnly) {
        const int mode = device.GetMatrixMode();
        device.SetMatrixMode(Render::MATRIX_WORLD);
        for (const auto& item : items_) {
            if (!item->IsVisible())
                continue;
            device.PushMatrix();
            device.Translate(math::Vector3(float(item->GetPosition().x), float(item->GetPosition().y), 0.0f));
            item->Draw();
            // An item may leave another matrix mode set; the pop has to act on the world stack
            // that was pushed above.
            device.SetMatrixMode(Render::MATRIX_WORLD);
            device.PopMatrix();
        }
        device.SetMatrixMode(mode);
    }
    if (captured_ && DeveloperMode()) {
        Render::BindFont("arial");
        // 10 pixels from the left edge of the visible part of the 1116 wide scene.
        Render::PrintText(float((1116 - WindowWidth()) / 2 + 10), 550.0f, "Capture: " + captured_->GetId(), 1.0f);
    }
}

bool ItemList::MouseDown(const IPoint& point)
{
    // An item still captured here has had no release since its press, so it gets one before the
    // new press is handed out.
    if (captured_) {
        Item* earlier = captured_;
        captured_ = nullptr;
        earlier->MouseUp(point);
    }
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if ((*it)->MouseDown(point)) {
            captured_ = it->get();
            return true;
        }
    }
    return false;
}

void ItemList::MouseUp(const IPoint& point)
{
    if (!captured_)
        return;
    Item* item = captured_;
    // Cleared before the call, so Captured() is already null while the item handles its release.
    captured_ = nullptr;
    item->MouseUp(point);
}

// Moves go to every item, whether or not one is captured.
void ItemList::MouseMove(const IPoint& point)
{
    for (const auto& item : items_)
        item->MouseMove(point);
}

// The item's z must be set beforehand, as it decides the place: a z of 2 put into 1, 2, 2, 5 lands
// just before the 5. The vector holds pointers, so captured_ stays valid when it grows.
void ItemList::Insert(std::unique_ptr<Item> item, const std::string& id)
{
    if (!item)
        return;
    item->SetId(id);
    const int z = item->GetZ();
    const auto at = std::find_if(items_.begin(), items_.end(),
                                 [z](const std::unique_ptr<Item>& other) { return other->GetZ() > z; });
    items_.insert(at, std::move(item));
}

}  // namespace Menu
