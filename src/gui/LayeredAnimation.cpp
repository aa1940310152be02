/*
 * Runs a scripted scene inside a widget: messages load, start, stop and reset it, a controller
 * advances it, and Draw shows its layers, background and subtitle. The first "Upload" builds the
 * set, runs the script file, hands the player to the kernel and calls the script's start
 * functions. Widget and player point at each other without the widget owning the player, so
 * whichever goes first clears the other's link. The script functions are called through CallScene,
 * which holds the script lock for the whole call. The subtitle state and the background are
 * globals, common to the instances.
 */
#include "gui/LayeredAnimation.h"

#include <tinyxml.h>

#include "app/LuaRuntime.h"
#include "foundation/XmlDocument.h"
#include "gui/ControllerManager.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

SceneSubtitle sceneSubtitle;

namespace {

// Shared by every layered animation.
Render::Texture* background = nullptr;

template <class... A>
void CallScene(const char* function, const std::string& errorName, const A&... args)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    lua_State* L = Lua_CurrentState;
    if (!L)
        return;
    // The stack height is noted before the call and put back after success and failure alike, so
    // values left by a failed call do not pile up over many frames.
    const int top = lua_gettop(L);
    const std::string text = "LUA Error calling [" + errorName + "]";
    try {
        Bind::call_function<void>(L, function, args...);
    } catch (const Bind::Error& e) {
        Lua_ReportError(e.state(), text);
    } catch (const std::exception& e) {
        Lua_ReportError(L, text + ": " + e.what());
    }
    lua_settop(L, top);
}

}  // namespace

void CallSceneFunction(const char* function, const std::string& errorName) { CallScene(function, errorName); }

void CallSceneFunction(const char* function, const std::string& errorName, float dt)
{
    CallScene(function, errorName, dt);
}

std::string SceneTextId(int scene)
{
    // A number without a case, such as the initial 0, gives an empty id, which DrawSubtitle takes
    // as no subtitle.
    switch (scene) {
    case 1: return "Scene_1";
    case 2: return "Scene_2";
    case 3: return "Scene_3";
    case 4: return "Scene_4";
    case 5: return "Scene_5";
    case 6: return "Scene_6";
    case 7: return "Scene_7";
    case 8: return "Scene_9";  // 8 and 9 show each other's texts
    case 9: return "Scene_8";
    case 10: return "Scene_10";
    case 30: return "Scene_3a";
    default: return std::string();
    }
}

// --- LayeredAnimationPlayer ---

LayeredAnimationPlayer::LayeredAnimationPlayer(LayerSet& set, LayeredAnimation* owner,
                                               const std::string& loadingName)
    : IController("LayeredAnimationPlayer"), set_(&set), owner_(owner)
{
    paused = true;
    CallSceneFunction("AnimationReset", loadingName);
}

LayeredAnimationPlayer::~LayeredAnimationPlayer()
{
    // The widget outlives its player here, and with a null player_ it ignores a later "Play",
    // "Stop" or "Reset".
    if (owner_)
        owner_->player_ = nullptr;
}

void LayeredAnimationPlayer::Unlink()
{
    set_ = nullptr;
    owner_ = nullptr;
}

void LayeredAnimationPlayer::Update(float dt)
{
    if (paused || !set_)
        return;
    // The objects move before the script runs, so "AnimationDo" works on positions already
    // advanced by the same dt.
    for (const auto& layer : set_->layers)
        layer->Update(dt);
    CallSceneFunction("AnimationDo", errorName_, dt);
}

void LayeredAnimationPlayer::Reset() { CallSceneFunction("AnimationReset", errorName_); }

// --- LayeredAnimation ---

LayeredAnimation::LayeredAnimation(const std::string& name, const TiXmlElement*) : Widget(name)
{
    setPosition(IPoint(70, 520));
}

LayeredAnimation::~LayeredAnimation()
{
    // The player belongs to the controller manager and may be updated again. Unlinking makes that
    // update do nothing and IsFinished return true.
    if (player_)
        player_->Unlink();
}

void LayeredAnimation::Load()
{
    // Set before anything is read, so a missing scene file or element leaves an empty set and is
    // not tried again at the next "Upload".
    loaded_ = true;
    set_ = std::make_unique<LayerSet>();
    Xml::TiXmlDocument document;
    if (document.LoadFile("mults.xml")) {
        const TiXmlElement* root = document.RootElement();
        if (const TiXmlElement* scene = root ? root->FirstChildElement("LayerSet") : nullptr)
            set_->Load(*scene);
    }
    // Run after the set is loaded, because LayerSet::Load publishes the scene table the script can
    // then find in its globals.
    Lua_RunFile("mult.lua");
    // The constructor already calls "AnimationReset", so the script file must have been run by
    // now. The script sees reset, init, reset in that order.
    auto player = std::make_unique<LayeredAnimationPlayer>(*set_, this, name_);
    // The plain pointer has to be taken before the move below empties the unique_ptr.
    player_ = player.get();
    Core::kernel.addController(std::move(player));
    background = Core::resourceManager.GetTexture("#MultBackground", true);
    CallSceneFunction("AnimationInit", name_);
    CallSceneFunction("AnimationReset", name_);
}

void LayeredAnimation::AcceptMessage(const Message& message)
{
    const std::string& publisher = message.getPublisher();
    // "Upload" and "Release" are handled ahead of the player test, since no player exists until
    // the first "Upload" has made one.
    if (publisher == "Upload") {
        if (!loaded_)
            Load();
        uploaded_ = true;
    } else if (publisher == "Release") {
        uploaded_ = false;  // nothing is freed
    } else if (!player_) {
        return;
    } else if (publisher == "Play") {
        player_->paused = false;
    } else if (publisher == "Stop") {
        player_->paused = true;
    } else if (publisher == "Reset") {
        player_->Reset();
    }
}

Message LayeredAnimation::QueryState(const Message& message)
{
    if (message.getPublisher() == "GetCurrentScene")
        return Message("SceneNumber", sceneSubtitle.scene);
    return Message();
}

void LayeredAnimation::Update(float) {}

void LayeredAnimation::Draw()
{
    if (!set_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.Begin2DInViewport(150, 28, 500, 340);
    for (const auto& layer : set_->layers)
        layer->Draw();
    device.ResetViewportToTarget();
    device.End2D();
    if (background) {
        background->Bind(0, 0);
        background->Draw(IPoint(0, 0));
    }
    DrawSubtitle();
}

void LayeredAnimation::DrawSubtitle()
{
    const std::string id = SceneTextId(sceneSubtitle.scene);
    // GetText logs an error for an id it does not know, so an empty one must not reach it on every
    // frame.
    if (id.empty())
        return;
    TText& text = Core::resourceManager.GetText(id);
    // The script's 0 to 255 becomes a factor from 0 to 1: 51 gives 0.2. The push needs the
    // matching pop after the text.
    Render::PushAlpha(float(sceneSubtitle.alpha) / 255.0f);
    text.Draw(float(sceneSubtitle.x), float(sceneSubtitle.y));
    Render::PopAlpha();
}
