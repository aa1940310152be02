/*
 * Plays a short full-screen scene on "show" and sways a grass picture. The scene is a state
 * machine: 1 waits and then fades through black into the scene, 2 holds it, 3 fades back through
 * black, and 0 is idle. Update moves one clock, time, whose meaning depends on the state, and sets
 * the darkness and alpha that Draw uses. The scene's pictures are separate quest items found by
 * name, so their alpha is pushed to them before they are drawn. The grass shares nothing with the
 * movie; it bends a small grid from a looping phase.
 */
#include "game/quest/air/QuestAirMovie.h"

#include <cmath>

#include "foundation/FRect.h"
#include "foundation/IRect.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestScreenLink.h"
#include "game/state/GameInfo.h"
#include "particles/ParticleEffectWrapper.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.1415927f;

// The order is also the drawing order: later names cover earlier ones, and the companions come on
// top of them all.
const char* const kPictures[] = {"earth_movie_top", "0006_root6", "0008_root8", "0002_root2",
                                 "0003_root3",      "0004_root4", "0005_root5"};
const char* const kCompanions[] = {"Earth_Quest_Smoke1", "Earth_Quest_Light1"};

// The keys are the values at the start, middle and end of a fade. Clearing first lets Init run
// again without piling up keys.
void Curve(SplinePath<float>& curve, float a, float b, float c)
{
    curve.Clear();
    curve.addKey(a);
    curve.addKey(b);
    curve.addKey(c);
    curve.CalculateGradient(false);
}

bool DeveloperMode()
{
    // The cast gives null for a missing or different game info object, and the answer is then
    // false.
    GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info && info->IsDeveloperMode();
}

bool Finite(float v) { return std::isfinite(v); }

// Keeps a bad attribute out of the sway. A NaN in timeScale would stay in phase for good, because
// each update builds on the last value.
float Sane(float v) { return std::isfinite(v) ? ClampFloat(v, -100000.0f, 100000.0f) : 0.0f; }
}  // namespace

// Only the address of the set is kept, so the set must outlive the movie.
QuestAirMovie::QuestAirMovie(QuestItemDescriptor* descriptor, const QuestItemSet& items_)
    : QuestItemMessage(descriptor), items(&items_)
{
}

QuestAirMovie::~QuestAirMovie() = default;

void QuestAirMovie::Init()
{
    effect = std::make_shared<ParticleEffectWrapper>("Air_Quest_Korzina", FPoint(700.0f, 600.0f));
    Curve(darknessCurve, 0.0f, 1.0f, 0.0f);
    darkness = darknessCurve.getGlobalFrame(0.0f);
    Curve(sceneAlphaCurve, 0.0f, 0.0f, 1.0f);
    sceneAlpha = sceneAlphaCurve.getGlobalFrame(0.0f);
}

// Looks the item up afresh on each call, so no pointer can go stale and an item added later is
// found. Callers must check for null. FindQuestObject is called on a first miss only for its
// report; its result is not used.
QuestItem* QuestAirMovie::SceneItem(const std::string& name)
{
    if (QuestItem* item = items->Find(name))
        return item;
    // The lookup runs every frame: one line per level is enough.
    if (reported.insert(name).second)
        FindQuestObject(*items, name);
    return nullptr;
}

void QuestAirMovie::AcceptMessage(std::string text)
{
    if (text != "show")
        return;
    // The clock climbs to 0 at normal speed, a wait of 1.7 s, before the fade begins. A "show"
    // during a running scene starts it over from here.
    time = -1.7f;
    state = 1;
    if (effect)
        effect->Restart();
    sceneAlpha = 0.0f;
    for (const char* name : kPictures)
        if (QuestItem* item = SceneItem(name)) {
            item->SetVisible(true);
            item->SetAlpha(0.0f);
        }
    for (const char* name : kCompanions)
        if (QuestItem* item = SceneItem(name))
            item->SetAlpha(1.0f);
}

void QuestAirMovie::ApplyAlpha()
{
    for (const char* name : kPictures)
        if (QuestItem* item = SceneItem(name))
            item->SetAlpha(sceneAlpha);
    for (const char* name : kCompanions)
        if (QuestItem* item = SceneItem(name))
            item->SetAlpha(sceneAlpha);
}

void QuestAirMovie::Update(float dt)
{
    switch (state) {
    case 1:
        // Above 0 the clock runs three times as fast, so the fade itself takes a third of a
        // second.
        if (time < 0.0f)
            time += dt;
        else
            time += 3.0f * dt;
        // The end values are set outright because the last step may jump past 1. The items receive
        // the full alpha on the next update, from state 2.
        if (time > 1.0f) {
            state = 2;
            time = 0.0f;
            darkness = 0.0f;
            sceneAlpha = 1.0f;
        } else if (time > 0.0f) {
            if (effect)
                effect->Update(dt);
            darkness = darknessCurve.getGlobalFrame(time);
            // The clamp keeps the alpha valid if the spline dips below 0 between its keys 0, 0 and
            // 1.
            sceneAlpha = ClampFloat01(sceneAlphaCurve.getGlobalFrame(time));
            ApplyAlpha();
        }
        break;
    case 2:
        // Here time is the share of duration that has passed: with a duration of 10, a dt of 0.05
        // adds 0.005. A duration of 0 must not get here.
        time += dt / duration;
        if (time > 1.0f) {
            state = 3;
            time = 0.0f;
            sceneAlpha = 1.0f;
        }
        if (effect && !effect->IsFinished())
            effect->Update(dt);
        ApplyAlpha();
        break;
    case 3:
        time += 3.0f * dt;
        if (time > 1.0f) {
            state = 0;
            time = 0.0f;
            darkness = 0.0f;
            sceneAlpha = 0.0f;
        } else {
            if (effect)
                effect->Update(dt);
            darkness = darknessCurve.getGlobalFrame(time);
            // The fade-out reads the fade-in's alpha curve backwards: time 0.25 reads it at 0.75.
            // The darkness curve rises and falls evenly, so it is read forwards both times.
            sceneAlpha = ClampFloat01(sceneAlphaCurve.getGlobalFrame(1.0f - time));
            ApplyAlpha();
        }
        break;
    default:
        break;
    }
}

// Paints from back to front: backdrop, particles, pictures, companions.
void QuestAirMovie::DrawScene()
{
    if (Render::Texture* texture = descriptor->GetTexture())
        texture->Draw(IPoint(0, 0));
    if (effect && !effect->IsFinished())
        effect->Draw();
    for (const char* name : kPictures)
        if (QuestItem* item = SceneItem(name))
            item->Draw();
    for (const char* name : kCompanions)
        if (QuestItem* item = SceneItem(name))
            item->Draw();
}

void QuestAirMovie::Draw()
{
    if (state == 0)
        return;
    if (state == 2) {
        isVisible = true;
        DrawScene();
    } else {
        // The scene appears or vanishes at time 0.5, the middle key of the darkness curve, so full
        // black hides the switch. Drawing also sets isVisible, so skipping Draw leaves that flag
        // stale.
        const bool shown = state == 1 ? time > 0.5f : time < 0.5f;
        isVisible = shown;
        if (shown)
            DrawScene();
        IRect overlay(0, 0, 800, 600);
        overlay.Inflate(-2);
        Render::PushAlpha(darkness);
        // The overlay is a plain colour, so texturing is off for it and must come back on for
        // whatever is drawn next.
        Render::device->EnableTexturing(false);
        Render::PushColor(Color(0, 0, 0, 255));
        Render::DrawRect(overlay);
        Render::PopColor();
        Render::device->EnableTexturing(true);
        Render::PopAlpha();
    }
    // Sent after the scene and the black overlay in each active state, but not when idle.
    SendToQuestScreen(Message("DrawInterface"));
    if (DeveloperMode()) {
        Render::BindFont("arial");
        Render::PrintTextAt(20, 420, "_timer: " + GeneralFloatText(time), 1.0f);
    }
}

bool QuestAirMovie::SaveState()
{
    if (!QuestItem::SaveState())
        return false;
    // SerializeInt takes variables by reference and serves loading too, so copies are passed. The
    // order state, time, duration, darkness, alpha must match LoadState.
    std::int32_t s = state;
    float t = time, d = duration, k = darkness, a = sceneAlpha;
    return SerializeInt(s) && SerializeInt(t) && SerializeInt(d) && SerializeInt(k) && SerializeInt(a);
}

bool QuestAirMovie::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    // Values go into locals first, so a short or invalid record leaves the movie's own fields as
    // they were.
    std::int32_t s = 0;
    float t = 0.0f, d = 0.0f, k = 0.0f, a = 0.0f;
    if (!(SerializeInt(s) && SerializeInt(t) && SerializeInt(d) && SerializeInt(k) && SerializeInt(a)))
        return false;
    // The fade-in's clock starts 1.7 s below 0; every state ends past 1.
    const bool valid = s >= 0 && s <= 3 && Finite(t) && t >= -1.7f && t <= 2.0f && Finite(d) && d > 0.0f &&
                       Finite(k) && k >= 0.0f && k <= 1.0f && Finite(a) && a >= 0.0f && a <= 1.0f;
    // NaN fails the range comparisons by itself, but an infinite duration would pass d > 0, so the
    // finite test matters there. A duration of 0 is refused because state 2 divides by it.
    if (!valid) {
        Log::Instance().WriteError("QSaveError", "QuestAirMovie::objectId=" + objectId);
        return false;
    }
    state = s;
    time = t;
    duration = d;
    darkness = k;
    sceneAlpha = a;
    return true;
}

QuestAirTrava::QuestAirTrava(QuestItemDescriptor* descriptor) : QuestItem(descriptor), grid(3, 3, true)
{
    if (Render::Texture* texture = descriptor->GetTexture()) {
        FRect position(0.0f, 1.0f, 0.0f, 1.0f);
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        texture->ScaleUVRect(position, uv);
        // The grid spans the texture's allocated area, with the uv range adjusted to match, while
        // Draw centres by the picture's own size.
        grid.SetRect(texture->GetAllocatedRect(), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
    }
    swing = 0.6f * Sane(descriptor->GetFloatAttribute("amp"));
    start = Sane(descriptor->GetFloatAttribute("start"));
    // Without the attribute timeScale keeps its default from the class.
    if (descriptor->HasAttribute("timeScale"))
        timeScale = Sane(descriptor->GetFloatAttribute("timeScale"));
}

void QuestAirTrava::Update(float dt)
{
    const float a = phase + timeScale * dt;
    // Wraps phase into 0 to 11.5. The floor also handles a negative timeScale: -0.5 becomes 11.
    phase = a - std::floor(a / 11.5f) * 11.5f;
    const float p = phase / 11.5f;
    // A slow swing times one three times as fast. Both complete whole cycles as p goes from 0 to
    // 1, so the wrap causes no jump. start shifts only the slow one, so pictures with different
    // values sway differently.
    const float wave = std::cos(2.0f * kPi * (p + start)) * std::cos(6.0f * kPi * p);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetVertexOffset(c, r, swing / static_cast<float>(3 - r) * wave, 0.0f, 0);
}

void QuestAirTrava::Draw()
{
    Render::Texture* texture = descriptor->GetTexture();
    if (!texture)
        return;
    const IRect rect = texture->GetRect();
    const FPoint p = descriptor->GetPosition();
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(p.x, p.y, 0.0f));
    // The half size is not rounded here, so a picture of odd width is centred to half a pixel.
    Render::device->Translate(
        math::Vector3(-static_cast<float>(rect.width) * 0.5f, -static_cast<float>(rect.height) * 0.5f, 0.0f));
    texture->Bind(0, 0);
    grid.Draw();
    Render::device->PopMatrix();
}

}  // namespace Quest
