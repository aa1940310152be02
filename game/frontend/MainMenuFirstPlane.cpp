/*
 * Draws the main menu's foreground in a fixed order: the items, the menu's welcome line, then a
 * black iris that opens around a candle effect. Update advances the iris clock openingTime_ and
 * the candle; the "Show" message restarts both, while "Start" restarts only the iris. A "Draw"
 * message paints the plane ahead of the layer and clears drawEnabled_, so the layer's next Draw
 * skips the plane once and sets the flag again. The collector logo flag picks the item file at
 * construction and later decides whether the collector items are looked up at all.
 */
#include "game/frontend/MainMenuFirstPlane.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "game/frontend/MainMenu.h"
#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

bool ShowCollectorLogo()
{
    GameInfo* info = Info();
    return info && info->GetGlobalBool("show_collector_logo");
}

bool DeveloperMode()
{
    GameInfo* info = Info();
    return info && info->IsDeveloperMode();
}

math::Vector3 LayerOffset()
{
    const IPoint offset = GetLayerOffset();
    return math::Vector3(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f);
}

// The menu draws the welcome line over the foreground items; without a menu
// (none built yet, or the last one gone) there is no line.
void MainMenuDrawWelcome()
{
    if (MainMenu* menu = MainMenu::Instance)
        menu->DrawWelcome();
}

}  // namespace

MainMenuFirstPlane::MainMenuFirstPlane(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    items_.LoadFromFile(ShowCollectorLogo() ? ".\\MainMenu\\FirstPlaneItemsPremium.xml"
                                            : ".\\MainMenu\\FirstPlaneItems.xml");
    fader_ = Core::resourceManager.GetTexture("CircleFader");
}

// Defined here because the header only forward-declares ParticleEffect, and the unique_ptr needs
// the full type to delete it.
MainMenuFirstPlane::~MainMenuFirstPlane() = default;

int MainMenuFirstPlane::OpeningRadius(float t, float duration)
{
    // u stays 0 until t passes half the duration and reaches 1 at its end. A negative t, such as
    // the initial -1000, clamps to 0 as well, so the hole stays shut until the opening is started.
    const float u = std::clamp((2.0f * t - duration) / duration, 0.0f, 1.0f);
    // The angle runs from 270 down to 180 degrees, which makes s equal to 1 - cos(u * 90 degrees):
    // a slow start and a fast finish. With a duration of 1 and t = 0.75, u is 0.5, s about 0.29
    // and the radius about 439 of 1500.
    const float s = std::sin(math::Lerp(4.712389f, 3.1415927f, u)) + 1.0f;
    return math::LerpInt(0, kMaxRadius, s);
}

void MainMenuFirstPlane::Draw()
{
    if (drawEnabled_ && drawingOn_)
        DrawPlane();
    drawEnabled_ = true;
}

void MainMenuFirstPlane::DrawPlane()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    // The plane is drawn both by its layer and on a message, so it starts from identity instead of
    // the matrix current at that moment; the pop gives the caller its own back.
    device.LoadIdentity();
    device.Translate(LayerOffset());
    items_.Draw();
    device.PopMatrix();

    device.PushMatrix();
    device.LoadIdentity();
    MainMenuDrawWelcome();
    device.PopMatrix();

    device.PushMatrix();
    device.LoadIdentity();
    device.Translate(LayerOffset());
    if (openingTime_ < openingDuration_)
        DrawOpening();
    if (candle_)
        candle_->Draw();
    device.PopMatrix();
}

void MainMenuFirstPlane::DrawOpening()
{
    const int r = OpeningRadius(openingTime_, openingDuration_);
    Render::RenderDeviceImpl& device = *Render::device;
    if (fader_) {
        device.PushMatrix();
        device.Translate(math::Vector3(static_cast<float>(kCentreX), static_cast<float>(kCentreY), 0.0f));
        // Modulated, so the black picture keeps its colour.
        fader_->Bind(0, 0);
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        device.MapUVRectOnly(uv);
        Render::DrawRectUV(IRect(-r, -r, 2 * r, 2 * r), uv);
        device.PopMatrix();
    }
    device.EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0));
    // Everything outside the hole's square, over the widest window.
    const auto rect = [](double x, double y, double w, double h) {
        Render::DrawRect(IRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)));
    };
    // With r = 100 the left strip ends at x 337 and the right one starts at 537; the two between
    // them leave y 15 to 215 open, the square that the fader picture fills.
    rect(-208, 0, 437 - r + 208, 768);
    rect(437 + r, 0, 1440 - r - 437, 768);
    rect(437 - r, 0, 2 * r, 115 - r);
    rect(437 - r, 115 + r, 2 * r, 768 - 115 - r);
    Render::PopColor();
    device.EnableTexturing(true);
}

void MainMenuFirstPlane::Update(float dt)
{
    items_.Update(dt);
    openingTime_ += dt;
    if (candle_) {
        candle_->Update(dt);
        if (candle_->finished)
            candle_.reset();
    }
}

void MainMenuFirstPlane::AcceptMessage(const Message& message)
{
    if (message.is("Draw")) {
        if (drawingOn_)
            DrawPlane();
        drawEnabled_ = false;
    } else if (message.is("Show")) {
        openingTime_ = 0.0f;
        candle_.reset();
        if (EffectLibrary::Instance().Find("CandleStart")) {
            candle_ = EffectLibrary::Instance().Copy("CandleStart");
            candle_->SetPosition(FPoint(437.0f, 95.0f));
            candle_->Reset();
        } else {
            LogMissingOnce("CandleStart", "MainMenuFirstPlane: no effect \"CandleStart\", the opening has no candle");
        }
        // A first small step right after the reset, before anything is drawn. It also updates the
        // items and puts the iris clock at 0.01.
        Update(0.01f);
    } else if (message.is("Start")) {
        openingTime_ = 0.0f;
    } else if (message.is("CollectorsShow")) {
        SetCollectorsVisible(true);
    } else if (message.is("CollectorsHide")) {
        SetCollectorsVisible(false);
    } else if (message.is("KeyPress")) {
        if (!DeveloperMode())
            return;
        const std::string& data = message.getData();
        int key = 0;
        const auto parsed = std::from_chars(data.data(), data.data() + data.size(), key);
        // The whole text has to be one number: "98" is 'b', while "98x" or an empty string is
        // ignored.
        if (parsed.ec != std::errc() || parsed.ptr != data.data() + data.size())
            return;
        if (key == 'b')
            drawingOn_ = false;
        else if (key == 'B')
            drawingOn_ = true;
    }
}

void MainMenuFirstPlane::SetCollectorsVisible(bool visible)
{
    if (!ShowCollectorLogo())
        return;
    for (const char* id : {"MainMenuCollectors", "MainMenuCollectorsShadow"}) {
        if (Menu::Item* item = items_.Find(id))
            item->SetVisible(visible);
        else
            LogMissingOnce(id, std::string("MainMenuFirstPlane: no item \"") + id + "\" among the first plane's items");
    }
}

void MainMenuFirstPlane::LogMissingOnce(const std::string& name, const std::string& text)
{
    // insert reports true only for a name this widget has not logged yet, so repeated messages do
    // not fill the log.
    if (loggedMissing_.insert(name).second)
        LogError(text);
}
