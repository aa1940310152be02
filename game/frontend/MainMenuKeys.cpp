// The main menu's developer keys and its button editor.

#include "game/frontend/MainMenu.h"

#include <tinyxml.h>

#include <cstring>

#include "app/Input.h"
#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlDocument.h"
#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "gui/MessageManagerImpl.h"
#include "MM/Manager.h"
#include "particles/EffectLibrary.h"

namespace {

// Typed characters arrive positive, pressed keys as their virtual-key code negated.
constexpr int kF4 = -115;
// The sign keeps the two kinds of key apart: the character '(' and the down arrow both have code
// 40, and arrive as 40 and -40.
constexpr int kScrollLock = -145;
constexpr int kHome = -36;
constexpr int kEnd = -35;
constexpr int kPageUp = -33;
constexpr int kPageDown = -34;
constexpr int kNumpad0 = -96;
constexpr int kNumpad1 = -97;
constexpr int kNumpadMultiply = -106;
constexpr int kNumpadDivide = -111;
constexpr int kLeft = -37;
constexpr int kUp = -38;
constexpr int kRight = -39;
constexpr int kDown = -40;

constexpr float kDegree = 3.1415927f / 180.0f;

// The buttons whose places the editor writes back; never the backgrounds.
constexpr const char* kSavedButtons[] = {"StartGame", "Options", "Achievements", "Exit", "BonusChallenges", "Extras"};

GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// Exact, case-sensitive match; name must not be null, as strcmp reads it.
bool IsSavedButton(const char* name)
{
    for (const char* saved : kSavedButtons)
        if (std::strcmp(name, saved) == 0)
            return true;
    return false;
}

void CallMenuFunction(const char* what) { CallLuaFunctionWithMessage("MainMenuFunc", Message(what)); }

}  // namespace

// Commands are tried first, then the book nudges, then the button editor, so a key taken by an
// earlier stage never reaches a later one. The "KeyPress" message calls this only in developer
// mode.
void MainMenu::HandleKey(int key)
{
    switch (key) {
    case 'a':
        Lua_RunFile("wizard_logic.lua");
        SendSelf("WizardHideText");
        LoadItems();
        return;
    case 'e':
        QueueAchieve("Savior", true);
        return;
    case kF4:
        CallMenuFunction("Run morphing editor");
        return;
    case kScrollLock:
        CallMenuFunction("Run faerie editor");
        return;
    case 'l':
        blinkTimer_ = 3.0f;
        blinkSoundPlayed_ = false;
        return;
    case 'm':
    case 'M':
        Core::messageManager.putMessage(Message("RestartMultTower"));
        return;
    case 'q':
        ReloadEffects();
        return;
    case 'v':
        windPictures_.LoadFromFile(kWindFile);
        book_->LoadAnimations();
        LoadFlyPaths();
        return;
    case 'b':
        // Edit mode is the opposite of the interface flag here: hiding the interface enters it,
        // showing the interface leaves it. The buttons' background ends up hidden either way.
        interfaceShown_ = !interfaceShown_;
        ShowButtons(interfaceShown_);
        editMode_ = !interfaceShown_;
        if (buttonsBackground_)
            buttonsBackground_->setVisible(false);
        return;
    case 'n':
        bookShown_ = !bookShown_;
        return;
    case 'c':
        if (IsControlDown())
            book_->SetDefaultTransform();
        else
            book_->LoadRestTransform();
        // The flights to and from the table start over with the new pose; the two intro animations
        // are left as they are.
        for (int which : {MainMenuBook::BookFlyOut, MainMenuBook::PageFlyOut, MainMenuBook::BookFlyIn,
                          MainMenuBook::PageFlyIn})
            book_->GetAnimation(which).Rewind();
        return;
    case '`':
        editCamera_ = !editCamera_;
        return;
    case '.':
    case ',': {
        FrameMeshModel& model = book_->Model();
        const int count = model.GetFrameCount();
        if (count > 0) {
            // The cast drops any fraction of the current frame, and the double modulo wraps both
            // ways: with 33 frames, 32 + 1 becomes 0, and 0 - 1 gives (-1 + 33) % 33 = 32. The
            // count check keeps the modulo from dividing by zero.
            const int frame = static_cast<int>(model.GetCurrentFrame()) + (key == '.' ? 1 : -1);
            model.SetFrame((frame % count + count) % count);
        }
        return;
    }
    case 'o':
        MM::Manager::Instance().ChangeTrack("MainMenu", 1.0f);
        return;
    case kHome:
        book_->SetOpen();
        return;
    case kEnd:
        book_->SetClosed();
        return;
    case kPageUp:
        book_->PlayBackwardFromRest();
        return;
    case kPageDown:
        if (!editMode_)
            book_->PlayForwardFromStart();
        return;
    case kNumpad0:
        showBookTransform_ = !showBookTransform_;
        return;
    case kNumpad1:
        book_->FreezeAtFlyOutStart();
        return;
    case kNumpadMultiply:
        book_->ReloadTextures();
        return;
    case kNumpadDivide:
        drawBookPage_ = !drawBookPage_;
        return;
    case 's':
        if (editMode_)
            SaveButtonPositions();
        return;
    case 'z':
        editMode_ = !editMode_;
        // Only entering sets the scene for editing; leaving keeps the page texture and the buttons
        // as they are.
        if (editMode_) {
            SetPageMesh("InsidePagesMat");
            ShowButtons(true);
            if (buttonsBackground_)
                buttonsBackground_->setVisible(false);
        }
        return;
    default:
        break;
    }
    // The nudges work outside edit mode too. Only keys they refuse go on to the button editor.
    if (NudgeBook(key))
        return;
    if (editMode_)
        EditButtons(key);
}

// Turns a key into one small step of offset, rotation or scale and adds it to the camera or to the
// book model, as editCamera_ says. Returns false, with nothing changed, for a key that is not a
// nudge.
bool MainMenu::NudgeBook(int key)
{
    math::Vector3 offset;
    math::Vector3 rotation;
    float scale = 0.0f;
    switch (key) {
    case 'r': offset.x = 0.01f; break;
    case 'f': offset.x = -0.01f; break;
    case 't': offset.y = 0.01f; break;
    case 'g': offset.y = -0.01f; break;
    case 'y': offset.z = 0.01f; break;
    case 'h': offset.z = -0.01f; break;
    // Angles are kept in radians, so a tenth of a degree is a step of about 0.001745.
    case 'u': rotation.x = 0.1f * kDegree; break;
    case 'j': rotation.x = -0.1f * kDegree; break;
    case 'i': rotation.y = 0.1f * kDegree; break;
    case 'k': rotation.y = -0.1f * kDegree; break;
    case '[': rotation.z = 0.1f * kDegree; break;
    case ']': rotation.z = -0.1f * kDegree; break;
    case 'p': scale = 0.001f; break;
    case ';': scale = -0.001f; break;
    default: return false;
    }
    const auto add = [](const math::Vector3& a, const math::Vector3& b) {
        return math::Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
    };
    // The same amount goes to all three axes. It is added, not multiplied: a scale of 1 becomes
    // 1.001, and unequal axes keep their differences, not their proportions.
    const math::Vector3 scaleStep(scale, scale, scale);
    if (editCamera_) {
        MeshCamera& camera = book_->Camera();
        camera.offset = add(camera.offset, offset);
        camera.angles = add(camera.angles, rotation);
        camera.scale = add(camera.scale, scaleStep);
    } else {
        FrameMeshModel& model = book_->Model();
        model.SetOffset(add(model.GetOffset(), offset));
        model.SetRotation(add(model.GetRotation(), rotation));
        model.SetScale(add(model.GetScale(), scaleStep));
    }
    return true;
}

// The library is reloaded first, because the effect copied afterwards comes from its prototypes.
void MainMenu::ReloadEffects()
{
    EffectLibrary& library = EffectLibrary::Instance();
    library.ReloadBinary(".\\Effects\\MainMenuEffects.pbi", "Common");
    library.ReloadBinary(".\\Effects\\MainMenuWizardEffects.pbi", "Common");
    // The reload replaced the prototypes: the menu's copy is made anew.
    CopyFlyEffect();
    LoadFlyPaths();
}

void MainMenu::EditButtons(int key)
{
    const int count = static_cast<int>(buttons_.size());
    // Selection wraps at both ends: with four buttons, '+' on 3 gives 0 and '-' on 0 gives 3. From
    // -1, nothing selected, '+' picks the first button and '-' the last.
    if (key == '+' || key == '-') {
        if (count == 0)
            selectedButton_ = -1;
        else if (key == '+')
            selectedButton_ = selectedButton_ + 1 >= count ? 0 : selectedButton_ + 1;
        else
            selectedButton_ = selectedButton_ - 1 < 0 ? count - 1 : selectedButton_ - 1;
        return;
    }
    // Guards against no selection, an index beyond the present list and an empty slot in it.
    if (selectedButton_ < 0 || selectedButton_ >= count || !buttons_[selectedButton_])
        return;
    GUI::Widget& button = *buttons_[selectedButton_];
    IPoint p = button.GetPosition();
    // One unit per press; y grows upwards here, so the up arrow adds to it.
    switch (key) {
    case kUp: ++p.y; break;
    case kDown: --p.y; break;
    case kRight: ++p.x; break;
    case kLeft: --p.x; break;
    default: return;
    }
    button.setPosition(p);
}

// Loads the layout file of the running edition, overwrites the positions of the saved buttons with
// the widgets' present ones and writes the result under another name: "MainMenu_GUI.xml" is read
// and "MainMenu_GUI_loc.xml" written. Returns false when either the load or the write fails.
bool MainMenu::SaveButtonPositions()
{
    GameInfo* info = Info();
    std::string base = "MainMenu_GUI";
    // Premium is asked first and wins if both hold; without a GameInfo the plain layout is used.
    if (info && info->IsPremium())
        base = "MainMenuPremium_GUI";
    else if (info && info->IsChallenges())
        base = "MainMenuChallenges_GUI";

    Xml::TiXmlDocument document;
    if (!document.LoadFile((base + ".xml").c_str()))
        return false;  // the loader has reported it
    // The menu's own layer when the file holds several, else the first.
    TiXmlElement* root = document.RootElement();
    TiXmlElement* layer = root ? root->FirstChildElement("Layer") : nullptr;
    for (TiXmlElement* l = layer; l; l = l->NextSiblingElement("Layer"))
        if (const char* name = l->Attribute("name"); name && std::strcmp(name, kLayerName) == 0) {
            layer = l;
            break;
        }
    TiXmlElement* controls = layer ? layer->FirstChildElement("Controls") : nullptr;
    for (TiXmlElement* element = controls ? controls->FirstChildElement("Button") : nullptr; element;
         element = element->NextSiblingElement("Button")) {
        const char* name = element->Attribute("name");
        if (!name || !IsSavedButton(name))
            continue;
        const GUI::Widget* button = nullptr;
        // There is no break, so with two widgets of the same name the later one supplies the
        // position. An element with no widget keeps the position it was loaded with.
        for (const GUI::Widget* candidate : buttons_)
            if (candidate && candidate->GetName() == name)
                button = candidate;
        if (!button)
            continue;
        // A button without a position element gets one. LinkEndChild hands the new node to the
        // document, which deletes it, so it must not be freed here.
        TiXmlElement* position = element->FirstChildElement("position");
        if (!position)
            position = element->LinkEndChild(new TiXmlElement("position"))->ToElement();
        position->SetAttribute("x", button->GetPosition().x);
        position->SetAttribute("y", button->GetPosition().y);
    }
    // The whole document is printed, so backgrounds, other layers and other controls go into the
    // new file with the values they were loaded with.
    TiXmlPrinter printer;
    document.Accept(&printer);
    const std::string saved = base + "_loc.xml";
    if (!WriteFileSafely(saved, printer.Str()))
        return false;
    LogMessage("MainMenu: button positions saved to \"" + saved + "\"");
    return true;
}
