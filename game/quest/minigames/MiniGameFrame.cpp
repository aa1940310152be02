/*
 * Gives the minigames their common plumbing: the fly-in pose and panel transform, messages,
 * sounds, cursor looks, saved state and settings. A game reads its splines once, calls SetPose as
 * its timer runs, then draws between BeginPanel and EndPanel. The settings helpers accept null
 * elements, so a game can build itself from an incomplete file or none. Sound and mouse go through
 * replaceable functions held in static storage, which all games share.
 */
#include "game/quest/minigames/MiniGameFrame.h"

#include <functional>
#include <memory>

#include "MM/Manager.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestScreenLink.h"
#include "game/quest/QuestSupport.h"
#include "game/widgets/MessageReceiver.h"
#include "gui/Widget.h"
#include "gui/WidgetCursor.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Quest {

// Empties the keys only; the pose last set stays until the next SetPose.
void MiniGameFlyIn::Clear()
{
    path.Clear();
    angle.Clear();
    zoom.Clear();
    alpha.Clear();
}

// Clearing first makes a second Read replace the keys instead of adding to them. Each point adds a
// key to all four splines, which keeps them the same length, so one t means the same place on
// each. Gradients come last because they depend on the full set of keys.
void MiniGameFlyIn::Read(const TiXmlElement* flyspline)
{
    Clear();
    if (flyspline != nullptr) {
        for (const TiXmlElement* point = flyspline->FirstChildElement("point"); point != nullptr;
             point = point->NextSiblingElement("point")) {
            path.addKey(FPoint(Xml::ReadFloat(point, "x"), Xml::ReadFloat(point, "y")));
            angle.addKey(Xml::ReadFloat(point, "angle"));
            zoom.addKey(Xml::ReadFloat(point, "zoom"));
            alpha.addKey(Xml::ReadFloat(point, "alpha"));
        }
    }
    path.CalculateGradient(false);
    angle.CalculateGradient(false);
    zoom.CalculateGradient(false);
    alpha.CalculateGradient(false);
}

void MiniGameFlyIn::SetPose(float t)
{
    position = path.getGlobalFrame(t);
    currentAngle = angle.getGlobalFrame(t);
    currentZoom = zoom.getGlobalFrame(t);
    // The curve can rise above its keys between them, so a value such as 1.2 is brought back to 1.
    const float a = alpha.getGlobalFrame(t);
    currentAlpha = a > 1.0f ? 1.0f : a;
}

// The picture turns about its own centre but zooms from its top left corner, which sits at
// flyIn.position. For a 200 x 100 picture at zoom 0.5 the centre lands at position + (100, 50) *
// 0.5 = position + (50, 25), whatever the angle. Whatever is drawn before EndPanel follows the
// same transform and alpha, so each call needs its EndPanel.
void BeginPanel(const MiniGameFlyIn& flyIn, Render::Texture* picture, const FPoint& centre)
{
    const float w = picture ? static_cast<float>(picture->GetRect().width) : 0.0f;
    const float h = picture ? static_cast<float>(picture->GetRect().height) : 0.0f;
    Render::device->PushMatrix();
    Render::PushAlpha(flyIn.currentAlpha);
    Render::device->Translate(math::Vector3(flyIn.position.x, flyIn.position.y, 0.0f));
    Render::device->ScaleUniform(flyIn.currentZoom);
    Render::device->Translate(math::Vector3(w * 0.5f, h * 0.5f, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), flyIn.currentAngle);
    Render::device->Translate(math::Vector3(-w * 0.5f, -h * 0.5f, 0.0f));
    if (picture)
        DrawTextureCentered(*picture, false, centre);
}

void EndPanel()
{
    Render::PopAlpha();
    Render::device->PopMatrix();
}

void SendStartMiniGame() { SendToQuestScreen(Message("StartMiniGame")); }
void SendEndMiniGame() { SendToQuestScreen(Message("EndMiniGame")); }
void SendActivateLuaRegion(const std::string& regionId)
{
    SendToQuestScreen(Message("ActivateLuaRegion", regionId));
}
void DeliverFinishText(const std::string& text) { MessageReceiver_Send("QuestRegions", text); }

namespace {
// A static inside a function is built on first use, so a sink can be set during start-up whatever
// order the files' statics are built in.
std::function<void(const std::string&)>& SoundSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void SetMiniGameSoundSink(std::function<void(const std::string&)> sink) { SoundSink() = std::move(sink); }

void PlayMiniGameSound(const std::string& name)
{
    if (SoundSink())
        SoundSink()(name);
    else
        MM::Manager::Instance().PlaySample(name, false);
}

void SetCursorLook(CursorLook look)
{
    GUI::WidgetCursor* cursor = GUI::Widget::GetCursor();
    if (cursor == nullptr)
        return;
    switch (look) {
    case CursorLook::Normal: cursor->SetNormal(); break;
    case CursorLook::Hover: cursor->SetActive(); break;
    case CursorLook::Pressed: cursor->SetPressed(); break;
    }
}

// The qualified call runs the base version directly. A game's own SaveState calls this helper, so
// a virtual call would come back here without end. The state is written only after the base record
// succeeds, and LoadGameState reads in the same order.
bool SaveGameState(QuestItem& item, std::int32_t state)
{
    return item.QuestItem::SaveState() && SerializeInt(state);
}

bool LoadGameState(QuestItem& item, std::int32_t& state)
{
    if (!item.QuestItem::LoadState())
        return false;
    // Read into a local first, so a failed read cannot disturb the caller's state.
    std::int32_t value = 0;
    if (!SerializeInt(value))
        return false;
    state = value;
    return true;
}

// Passing null through lets calls be nested without checks between them.
const TiXmlElement* Child(const TiXmlElement* element, const char* child)
{
    return element ? element->FirstChildElement(child) : nullptr;
}

float ChildFloat(const TiXmlElement* element, const char* child, const char* attribute)
{
    const TiXmlElement* c = Child(element, child);
    return c ? Xml::ReadFloat(c, attribute) : 0.0f;
}

// An attribute of 2500000 is returned as 1000000, and -2500000 as -1000000.
int ChildCoordinate(const TiXmlElement* element, const char* child, const char* attribute)
{
    const TiXmlElement* c = Child(element, child);
    const int kLimit = 1000000;
    const int v = c ? Xml::ReadInt(c, attribute) : 0;
    return v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
}

std::string ChildString(const TiXmlElement* element, const char* child, const char* attribute)
{
    const TiXmlElement* c = Child(element, child);
    return c ? Xml::ReadString(c, attribute) : std::string();
}

IPoint ChildPoint(const TiXmlElement* element, const char* child)
{
    return IPoint(ChildCoordinate(element, child, "x"), ChildCoordinate(element, child, "y"));
}

Render::Texture* MiniGameTexture(const std::string& id)
{
    return id.empty() ? nullptr : Core::resourceManager.GetTexture(id);
}

}  // namespace Quest

#include "app/Input.h"
#include "game/widgets/TransitionHooks.h"
namespace Quest {
namespace {
std::function<IPoint()>& MouseSource()
{
    static std::function<IPoint()> source;
    return source;
}
std::function<bool()>& RightSource()
{
    static std::function<bool()> source;
    return source;
}
}  // namespace

IPoint MiniGameMouse()
{
    if (MouseSource())
        return MouseSource()();
    // A replacement source skips this subtraction, so it has to return play-area pixels itself.
    return Core::Input::GetMousePos() - GetLayerOffset();
}

bool MiniGameRightButton()
{
    if (RightSource())
        return RightSource()();
    return Core::Input::IsRightButtonDown();
}

// Both are replaced together; an empty function brings back the real input for its half.
void SetMiniGameMouseSource(std::function<IPoint()> mouse, std::function<bool()> rightButton)
{
    MouseSource() = std::move(mouse);
    RightSource() = std::move(rightButton);
}
}  // namespace Quest

namespace Quest {
// Calls load exactly once whether or not the file was read, so the caller can still reset itself.
// The local shared pointer keeps the elements alive during that call; load must copy what it needs
// and keep no element pointers.
void LoadMiniGameFile(const std::string& file, const char* logName,
                      const std::function<void(const TiXmlElement* root)>& load)
{
    const std::shared_ptr<const TiXmlDocument> document = file.empty() ? nullptr : Xml::LoadSharedDocument(file);
    // A document comes back even for a missing file: no root or an error
    // says it did not load. The root is handed on as it is either way.
    if (!document || document->Error() || !document->RootElement())
        Log::Instance().WriteError(logName, "cannot read \"" + file + "\"");
    load(document ? document->RootElement() : nullptr);
}

// The document is a local, so the root is gone once this returns.
void LoadMiniGameText(const std::string& text, const std::function<void(const TiXmlElement* root)>& load)
{
    TiXmlDocument document;
    const bool parsed = Xml::ParsePaddedText(document, text);
    load(parsed ? document.RootElement() : nullptr);
}
}  // namespace Quest
