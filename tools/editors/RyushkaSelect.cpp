/*
 * Fills a list widget that lives elsewhere with the names of one tab, and animates a preview of
 * the name picked there. The constructor sorts the names by tab. FirstUse, called from both Update
 * and Draw, finds the list and fills it through the same message the tab buttons send. Update then
 * polls the list for its current item and rebuilds the preview when the name changes. The list can
 * vanish at any time, so it is reached through List(), which checks its life token.
 */
#include "tools/editors/RyushkaSelect.h"

#include <cmath>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/RapidFileDocument.h"
#include "foundation/XmlAttributes.h"
#include "game/decorations/Ryushka.h"
#include "game/field/DecorationListFile.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/Image.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "tools/editors/EditorPartners.h"

namespace {

const char* const kListFile = "SpisokRyushek.xml";

const char* const kCaptions[RyushkaSelect::kTabCount] = {
    "AirColibri",  "AirSorceress", "AirFaerie",  "AirPegasus",  "FireSalamander", "FireBlacksmith",
    "FireIfrit",   "FireDragon",   "EarthDeer",  "EarthDruid",  "EarthFavn",      "EarthEnt",
    "WaterTurtle", "WaterCaptain", "WaterMermaid", "WaterNeptune", "Water",       ""};

}  // namespace

RyushkaSelect::RyushkaSelect(const std::string& name, const TiXmlElement*) : GUI::Widget(name)
{
    Xml::RapidFileDocument document(kListFile);
    // The names are copied into strings, so the tabs outlive the document, which ends with the
    // constructor.
    tabs_ = ReadTabs(document.Root());
    highlight_ = Core::resourceManager.GetTexture("#EditorButtonActive");
}

RyushkaSelect::~RyushkaSelect() = default;

RyushkaSelect::TabLists RyushkaSelect::ReadTabs(const rapidxml::xml_node<char>* root)
{
    TabLists tabs;
    if (!root)
        return tabs;
    for (const rapidxml::xml_node<char>* child = root->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = Xml::RapidReadString(child, "name");
        const int tab = Xml::RapidReadInt(child, "tab");
        if (tab < 1 || tab > kTabCount) {
            LogError("RyushkaSelect: \"" + name + "\" has tab " + std::to_string(tab) +
                           ", not 1 to 18; left out");
            continue;
        }
        // The attribute counts from 1 and the array from 0: tab 1 goes to tabs[0], tab 18 to
        // tabs[17]. Names keep the order of the file, and duplicates stay.
        tabs[tab - 1].push_back(name);
    }
    return tabs;
}

std::string RyushkaSelect::Caption(int tab) { return tab >= 0 && tab < kTabCount ? kCaptions[tab] : ""; }

std::string RyushkaSelect::MouseText()
{
    const IPoint mouse = Core::Input::GetMousePos();
    return std::to_string(mouse.x) + " " + std::to_string(mouse.y);
}

void RyushkaSelect::FirstUse()
{
    if (List())
        return;
    // A list that went away is looked for again; the look-up is quiet, as it
    // runs every frame until the list is there.
    const bool refind = list_ != nullptr;
    GUI::Widget* list = EditorPartners::Find("EditorList", "List");
    if (!list) {
        if (!listMissingLogged_)
            LogError("RyushkaSelect: no widget \"List\" in the layer \"EditorList\"");
        listMissingLogged_ = true;
        return;
    }
    // Pointer and token are set together and before the message, since SelectTab reaches the list
    // through List() and would otherwise fill nothing.
    list_ = list;
    listToken_ = list->GetLifeToken();
    AcceptMessage(Message("SelectTab", refind ? currentTab_ + 1 : 1));
}

void RyushkaSelect::AcceptMessage(const Message& message)
{
    if (message.is("SelectTab"))
        SelectTab(message.getIntegerParam());
}

void RyushkaSelect::SelectTab(int number)
{
    if (number < 1 || number > kTabCount) {
        LogError("RyushkaSelect: no tab " + std::to_string(number));
        return;
    }
    // Stored before the list is checked, so a tab chosen while a lost list is absent is the one
    // refilled when the list returns.
    currentTab_ = number - 1;
    GUI::Widget* list = List();
    if (!list)
        return;
    list->AcceptMessage(Message("Clear"));
    for (const std::string& name : tabs_[currentTab_])
        list->AcceptMessage(Message("Add", name));
}

// Expects currentItem_ to be set and preview_ to be empty. Each early return leaves no preview,
// and Update does not try the same name again until another one has been selected.
void RyushkaSelect::MakePreview()
{
    DecorationListFile file;
    if (!file.Read(kListFile))
        return;
    const rapidxml::xml_node<char>* prototype = file.Find(currentItem_);
    if (!prototype)
        return;
    preview_ = CreateRyushka(*prototype);
    if (preview_) {
        std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
        preview_->UploadResources();
    }
}

void RyushkaSelect::Update(float dt)
{
    FirstUse();
    time_ += dt;
    GUI::Widget* list = List();
    const std::string selected = list ? list->QueryState(Message("CurrentItem")).getData() : std::string();
    // An empty answer, from a list with no selection or no list at all, keeps the last preview.
    if (!selected.empty() && selected != currentItem_) {
        preview_.reset();
        currentItem_ = selected;
        MakePreview();
    }
    if (preview_)
        preview_->Update(dt);
}

void RyushkaSelect::Draw()
{
    FirstUse();
    Render::RenderDeviceImpl& device = *Render::device;
    if (highlight_) {
        // The absolute sine makes the highlight pulse between alpha 0 and 128, about every 0.79
        // seconds. Its place steps 40 pixels a tab, so currentTab_ 3 draws at x = 150.
        const float a = std::fabs(std::sin(4.0f * time_));
        Render::PushColor(Color(255, 255, 255, static_cast<std::uint8_t>(static_cast<int>(a * 128.0f))));
        highlight_->BindDefault();
        highlight_->Draw(IPoint(30 + 40 * currentTab_, 550));
        Render::PopColor();
    }
    if (preview_) {
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(math::Vector3(600.0f, 300.0f, 0.0f));
        preview_->DrawTransformed();
        device.PopMatrix();
    }
    Render::BindFont("TitlePanel");
    Render::PrintTextAt(50, 50, MouseText());
    Render::PrintTextAt(420, 50, Caption(currentTab_), 1.0f, 2);
}
