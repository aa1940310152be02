/*
 * Builds a promotional panel from three XML files and hands frames and pointer events on to the
 * parts it built. The "Init" message runs Load, "Appear" starts the icons and "Release" drops the
 * pictures and icons. Load joins the files by name and by position: the links file creates the
 * icons, their number picks a layout of slots, and the resources file's order decides which icon
 * takes which slot. The base class goes first in each handler, and a press it takes goes no
 * further.
 */
#include "game/frontend/MoreKorvaneGamesWidget.h"

#include <algorithm>

#include "app/Application.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/RapidFileDocument.h"
#include "foundation/XmlAttributes.h"
#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/StockWidgetSupport.h"
#include "platform/ShellOpen.h"

namespace {

// Null when there is no instance or it is of another type, so Load tests the result before each
// use.
GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// The "value"s of the node's "trackingLink" children that are web addresses;
// anything else is refused here, so a click can only pick an openable link.
std::vector<std::string> TrackingLinks(const MKG::Node* node)
{
    std::vector<std::string> links;
    // A null node gives an empty list, which lets callers pass on a lookup that found nothing.
    for (const MKG::Node* link = node ? node->first_node("trackingLink") : nullptr; link;
         link = link->next_sibling("trackingLink")) {
        const std::string value = Xml::RapidReadString(link, "value");
        if (Platform::IsWebAddress(value))
            links.push_back(value);
        else
            LogError("MoreKorvaneGames: not a web address, refused: \"" + value + "\"");
    }
    return links;
}

// Zero without an application, which makes the width test under "Init" hide the curtains.
int ContentWidth()
{
    Core::Application* app = Core::Application::Get();
    return app ? app->GetWidth() : 0;
}

}  // namespace

MoreKorvaneGamesWidget::MoreKorvaneGamesWidget(const std::string& name, const TiXmlElement* xml)
    : ChildrenListWidget(name, xml)
{
}

MoreKorvaneGamesWidget::~MoreKorvaneGamesWidget() = default;

void MoreKorvaneGamesWidget::Clear()
{
    // Both icon containers share ownership of the same objects, so they are emptied together; a
    // name left in the map would keep its icon alive. Load relies on this to start from empty
    // lists when "Init" comes again.
    items_.clear();
    icons_.clear();
    iconsByName_.clear();
}

void MoreKorvaneGamesWidget::AcceptMessage(const Message& message)
{
    if (message.is("Init")) {
        if (Layer* layer = Core::gui.getLayer("MoreKorvaneGamesLayer")) {
            // The limit is strict: a width of 800 hides the curtains, 801 shows them.
            if (GUI::Widget* curtains = layer->getWidget("MoreKorvaneGamesShtori"))
                curtains->setVisible(ContentWidth() > 800);
        }
        Load();
    } else if (message.is("Appear")) {
        for (const auto& icon : icons_)
            icon->Appear();
    } else if (message.is("Release")) {
        Clear();
    } else {
        ChildrenListWidget::AcceptMessage(message);
    }
}

void MoreKorvaneGamesWidget::Load()
{
    GameInfo* info = Info();
    advertisement_ = info ? info->GetGlobalBool("advertisement") : false;
    // "not_draw" is the marker IsButtonShown tests, so without game info or with cross promotion
    // off the button can't appear, whatever the files hold.
    buttonType_ = info && info->IsCrossPromotion() ? info->GetGlobalString("mkg_type") : "not_draw";

    Xml::RapidFileDocument settings(kSettingsFile);
    Clear();
    if (const MKG::Node* root = settings.Root()) {
        for (const MKG::Node* item = root->first_node("Item"); item; item = item->next_sibling("Item")) {
            const std::string type = Xml::RapidReadString(item, "type");
            // An "Item" of another type is passed over without a log entry.
            if (type == "MKGBaseItem")
                items_.push_back(std::make_shared<MKGBaseItem>(item));
            else if (type == "MKGTexture")
                items_.push_back(std::make_shared<MKGTexture>(item));
        }
    }
    // Drawn in this order; ties keep the file's order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a->GetYBound() < b->GetYBound(); });

    Xml::RapidFileDocument linksFile(kLinksFile);
    const MKG::Node* linksRoot = linksFile.Root();
    for (const MKG::Node* link = linksRoot ? linksRoot->first_node("link") : nullptr; link;
         link = link->next_sibling("link")) {
        auto icon = std::make_shared<MKGIcon>(Xml::RapidReadString(link, "name"), TrackingLinks(link));
        icons_.push_back(icon);
        // Two links of one name both stay in icons_, but the map keeps only the later one, so only
        // that one can be given a slot below.
        iconsByName_[icon->GetName()] = icon;
    }

    const MKG::Node* slot = nullptr;
    if (const MKG::Node* layouts = linksRoot ? linksRoot->first_node("Settings") : nullptr) {
        for (const MKG::Node* layout = layouts->first_node("icons"); layout;
             layout = layout->next_sibling("icons")) {
            // The count must match exactly: five links need an "icons" element with count 5. With
            // no match slot stays null and no icon is set up.
            if (MKG::Int(layout, "count") == static_cast<int>(icons_.size())) {
                slot = layout->first_node("icon");
                break;
            }
        }
    }

    Xml::RapidFileDocument resources(kResourcesFile);
    const MKG::Node* resourcesRoot = resources.Root();
    const MKG::Node* tooltip = resourcesRoot ? resourcesRoot->first_node("Tooltip") : nullptr;
    float delay = 0.0f;
    for (const MKG::Node* link = resourcesRoot ? resourcesRoot->first_node("link") : nullptr; link;
         link = link->next_sibling("link")) {
        const auto found = iconsByName_.find(Xml::RapidReadString(link, "name"));
        // A resource without an icon of its name uses up neither a slot nor a delay step.
        if (found == iconsByName_.end())
            continue;
        // Past the layout's slots an icon stays unplaced, and so left out.
        if (slot) {
            found->second->SetUp(link, IPoint(MKG::Int(slot, "x"), MKG::Int(slot, "y")),
                                 Xml::RapidReadString(slot, "dir"), delay, tooltip);
            slot = slot->next_sibling("icon");
        }
        // Staggers the icons in resources order: the first three matched links have delays of 0,
        // 0.1 and 0.2.
        delay += 0.1f;
    }

    if (buttonType_ != "not_draw" && advertisement_) {
        // The type is the tail of the element's name: a type "A" looks for "TryMoreA". If that
        // element is absent the type falls back to "not_draw", and the pictures kept for the
        // buttonless panel are drawn.
        const std::string name = "TryMore" + buttonType_;
        if (const MKG::Node* element = resourcesRoot ? resourcesRoot->first_node(name.c_str()) : nullptr) {
            button_ = std::make_shared<MKGButton>(element, this);
            button_->links = TrackingLinks(linksRoot ? linksRoot->first_node("ButtonLink") : nullptr);
        } else {
            buttonType_ = "not_draw";
        }
    }
}

void MoreKorvaneGamesWidget::Update(float dt)
{
    ChildrenListWidget::Update(dt);
    for (const auto& item : items_)
        item->Update(dt);
    for (const auto& icon : icons_)
        if (icon->IsPlaced())
            icon->Update(dt);
    if (IsButtonShown())
        button_->Update(dt);
}

void MoreKorvaneGamesWidget::Draw()
{
    ChildrenListWidget::Draw();
    // Asked once, so the picture that depends on the button and the button itself follow the same
    // answer within a frame. Icons come last and lie over both.
    const bool buttonShown = IsButtonShown();
    for (const auto& item : items_) {
        if (buttonShown && item->GetType() == "IfNoButtonTexture")
            continue;
        item->Draw();
    }
    if (buttonShown)
        button_->Draw();
    for (const auto& icon : icons_)
        icon->Draw();
}

void MoreKorvaneGamesWidget::MouseMove(const IPoint& p)
{
    ChildrenListWidget::MouseMove(p);
    for (const auto& item : items_)
        item->MouseMove(p);
    for (const auto& icon : icons_)
        if (icon->IsPlaced())
            icon->MouseMove(p);
    if (IsButtonShown())
        button_->MouseMove(p);
    // Asked after the icons have handled the move, so IsOver is judged on their updated state.
    const bool overIcon =
        std::any_of(icons_.begin(), icons_.end(), [&](const auto& icon) { return icon->IsOver(p); });
    if (overIcon)
        GUI::CursorActive();
}

bool MoreKorvaneGamesWidget::MouseDown(const IPoint& p)
{
    if (ChildrenListWidget::MouseDown(p))
        return true;
    // The first taker ends the search: icons in links file order, then the button. With
    // "advertisement" off neither is asked.
    if (advertisement_) {
        for (const auto& icon : icons_)
            if (icon->GetState() == MKGIcon::Shown && icon->MouseDown(p))
                return true;
    }
    return IsButtonShown() && button_->MouseDown(p);
}

void MoreKorvaneGamesWidget::MouseUp(const IPoint& p)
{
    ChildrenListWidget::MouseUp(p);
    if (advertisement_) {
        // Unlike MouseDown this doesn't stop at the first icon: each shown one hears the release,
        // including one that was pressed before the pointer moved off it.
        for (const auto& icon : icons_)
            if (icon->GetState() == MKGIcon::Shown)
                icon->MouseUp(p, advertisement_);
    }
    if (IsButtonShown())
        button_->MouseUp(p);
}
