/*
 * Two waterfall items built around one shared WaterfallReveal, which turns elapsed time into a
 * progress and a state. A message starts either of them, Update advances the reveal, and drawing
 * waits until it is running or finished. The first wipes in one picture and moves one effect. The
 * second prepares its pictures, meshes and effects in LoadSettings, animates them in Update, and
 * lets mouse input add splashes. Both save the reveal state alone, after the base item's data, and
 * a started reveal is restored as finished.
 */
#include "game/quest/water/QuestWaterfall.h"

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/water/TraceOutline.h"
#include "particles/EffectLibrary.h"
#include "render/ColorStack.h"
#include "render/Draw2DEffects.h"
#include "render/GridMesh.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Quest {

WaterfallReveal::WaterfallReveal(const QuestItemDescriptor& d)
{
    time = d.GetFloatAttribute("time");
    step = StringToInt(d.GetAttribute("step"));
    // Compared with progress, so it counts in reveal durations, not seconds: with time 4, a value
    // of 0.5 stands for 2 seconds.
    effDelay = d.GetFloatAttribute("EffDelay");
    down = IPoint(StringToInt(d.GetAttribute("DownX")), StringToInt(d.GetAttribute("DownY")));
    effectStart = FPoint(d.GetFloatAttribute("EffStartX"), d.GetFloatAttribute("EffStartY"));
    effectEnd = FPoint(d.GetFloatAttribute("EffEndX"), d.GetFloatAttribute("EffEndY"));
}

void WaterfallReveal::Advance(float dt)
{
    // Waiting and finished reveals ignore the call, so QuestWaterFall2 can make it on every
    // update.
    if (state != kWaterfallStarted && state != kWaterfallRunning)
        return;
    // No duration: at the end at the first update.
    if (time > 0.0f)
        progress += dt / time;
    else
        progress = std::max(progress, std::max(effDelay, 0.0f) + 2.0f);
    if (effDelay > progress)
        state = kWaterfallRunning;
    // Progress has to pass effDelay by a full 1: with time 4 and effDelay 0.5 that is 1.5, or 6
    // seconds. The jump made for a zero duration gives 2.5 here, which is past the limit at once.
    if (progress - effDelay > 1.0f)
        state = kWaterfallFinished;
}

bool WaterfallReveal::Load(std::int32_t value)
{
    // Checked before anything is written, so a refused value leaves the reveal as it was.
    if (value < kWaterfallWaiting || value > kWaterfallFinished)
        return false;
    state = value;
    if (state != kWaterfallWaiting) {
        state = kWaterfallFinished;
        // Puts the wipe fraction, progress minus effDelay, at 1, so the picture is complete right
        // after loading.
        progress = effDelay + 1.0f;
    }
    return true;
}

// The descriptor is dereferenced to read the reveal, so it must not be null.
QuestWaterfall::QuestWaterfall(QuestItemDescriptor* d) : QuestItemMessage(d), reveal(*d) {}

// The text is ignored, and progress is kept rather than set back when another message arrives.
void QuestWaterfall::AcceptMessage(std::string)
{
    reveal.state = kWaterfallStarted;
    // The container may drop the effect later, so this pointer is just a handle: later uses ask
    // IsAlive first.
    movingEffect = effects.AddEffect("Water_Quest_VodoBrizdy_Move");
    if (movingEffect)
        movingEffect->SetPosition(reveal.effectStart);
}

const ParticleEffect* QuestWaterfall::GetMovingEffect() const
{
    return movingEffect && effects.IsAlive(movingEffect) ? movingEffect : nullptr;
}

void QuestWaterfall::Update(float dt)
{
    QuestItemMessage::Update(dt);
    if (reveal.state != kWaterfallStarted && reveal.state != kWaterfallRunning)
        return;
    reveal.Advance(dt);
    // The observer retires a finished effect; a gone one is not touched.
    if (reveal.progress < 1.0f && movingEffect && effects.IsAlive(movingEffect))
        movingEffect->SetPosition(reveal.effectStart + (reveal.effectEnd - reveal.effectStart) * reveal.progress);
}

void QuestWaterfall::Draw()
{
    if (reveal.state != kWaterfallRunning && reveal.state != kWaterfallFinished)
        return;
    if (Render::Texture* texture = descriptor->GetTexture()) {
        // The wipe lags behind the effect by effDelay: with 0.5, progress 0.5, 1.0 and 1.5 give
        // fractions 0, 0.5 and 1.
        const float t = std::min(1.0f, std::max(0.0f, reveal.progress - reveal.effDelay));
        Render::DrawTextureFillVerticalReversed(*texture, static_cast<float>(reveal.down.x),
                                                static_cast<float>(reveal.down.y), t,
                                                static_cast<float>(reveal.step));
    }
    // Drawn after the picture, so the effects lie over it.
    effects.Draw();
}

bool QuestWaterfall::SaveState() { return QuestItemMessage::SaveState() && SerializeInt(reveal.state); }

bool QuestWaterfall::LoadState()
{
    if (!QuestItemMessage::LoadState())
        return false;
    std::int32_t value = 0;
    if (!SerializeInt(value) || !reveal.Load(value))
        return false;
    // After a load the reveal is either waiting or finished, so there is no effect left to move.
    movingEffect = nullptr;
    return true;
}

namespace {

// Returns an independent copy, so each placed effect runs on its own. An unknown name gives a
// default effect at the position, and callers need no null check.
ParticleEffect EffectCopy(const std::string& name, const FPoint& position)
{
    ParticleEffect effect;
    if (const ParticleEffect* prototype = EffectLibrary::Instance().GetEffect(name))
        effect = *prototype;
    effect.SetPosition(position);
    effect.Reset();
    return effect;
}

void LogSettings(const std::string& text) { Log::Instance().WriteError("Waterfall", text); }

// Pictures and hit tests work in whole pixels: a place far off any screen
// (or no number at all) would not convert.
constexpr float kFarPosition = 100000.0f;

FPoint ReadPosition(const TiXmlElement* e)
{
    const FPoint p(ParseFloat(Xml::ReadString(e, "x")), ParseFloat(Xml::ReadString(e, "y")));
    // The two coordinates stand or fall together: (250000, 40) becomes (0, 0), not (0, 40).
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kFarPosition && std::fabs(p.y) <= kFarPosition)
        return p;
    LogSettings("the place (" + Xml::ReadString(e, "x") + ", " + Xml::ReadString(e, "y") +
                ") lies farther than 100000 from the screen: taken as (0, 0)");
    return FPoint(0.0f, 0.0f);
}

}  // namespace

QuestWaterFall2::QuestWaterFall2(QuestItemDescriptor* d) : QuestItemMessage(d), reveal(*d)
{
    // Spelled with a lower-case "s", unlike the other water quest settings.
    auto document = Xml::LoadDocument("QuestLevels/WaterQuest_settings.xml");
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    const TiXmlElement* waterfall = root ? root->FirstChildElement("Waterfall") : nullptr;
    // Called from the constructor, so this class's own LoadSettings runs even if a derived class
    // overrides it.
    if (waterfall)
        LoadSettings(waterfall);
    else if (document)
        LogSettings("\"QuestLevels/WaterQuest_settings.xml\" has no \"Waterfall\" element");
}

// Defined here, where GridMesh is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete the meshes.
QuestWaterFall2::~QuestWaterFall2() = default;

// Reads the "effect" elements by position: front picture, sheet picture, mesh picture, bottom
// effect, any number of streams, then edge, splash and rainbow. Reordering them in the settings
// changes their roles. The first four are required; without them nothing is stored and loaded
// stays false, which keeps Draw from drawing.
void QuestWaterFall2::LoadSettings(const TiXmlElement* element)
{
    clock = 0.0f;
    loaded = false;
    const TiXmlElement* e = element ? element->FirstChildElement("effect") : nullptr;
    // Stays at null once the list has run out, so a short list can be stepped through without
    // checks in between.
    const auto next = [&e] { e = e ? e->NextSiblingElement("effect") : nullptr; };
    const TiXmlElement* front = e;
    next();
    const TiXmlElement* sheet = e;
    next();
    const TiXmlElement* mesh = e;
    next();
    const TiXmlElement* bottom = e;
    next();
    if (!front || !sheet || !mesh || !bottom) {
        LogSettings("the \"Waterfall\" settings lack the pictures or the bottom effect");
        return;
    }
    frontTexture = Core::resourceManager.GetTexture(Xml::ReadString(front, "name"));
    frontPosition = ReadPosition(front);
    sheetTexture = Core::resourceManager.GetTexture(Xml::ReadString(sheet, "name"));
    sheetPosition = ReadPosition(sheet);
    meshTexture = Core::resourceManager.GetTexture(Xml::ReadString(mesh, "name"));
    meshPosition = ReadPosition(mesh);
    // Set before the grid is checked: a bad grid size costs the meshes, while the pictures and
    // effects still appear.
    loaded = true;

    const int distX = StringToInt(Xml::ReadString(mesh, "distX"));
    const int distY = StringToInt(Xml::ReadString(mesh, "distY"));
    if (distX < kMinGrid || distX > kMaxGrid || distY < kMinGrid || distY > kMaxGrid) {
        LogSettings("\"distX\" " + std::to_string(distX) + " and \"distY\" " + std::to_string(distY) +
                    " must each lie in 2..256: the waterfall has no meshes");
    } else if (meshTexture) {
        // Set only together with the meshes and cellWaves, because Update uses it to index all
        // three.
        gridSize = IPoint(distX, distY);
        mesh1 = std::make_unique<GridMesh>(distX, distY, true);
        mesh2 = std::make_unique<GridMesh>(distX, distY, true);
        // Both corners sample the same point of the picture.
        FPoint uv(0.0f, 1.0f);
        meshTexture->ScaleUV(uv);
        const IRect rect = meshTexture->GetRect();
        // The rectangle starts at (0, 0) because Draw moves the matrix to meshPosition first.
        mesh1->SetRect(IRect(0, 0, rect.width, rect.height), uv.x, uv.x, uv.y, uv.y);
        mesh2->SetRect(IRect(0, 0, rect.width, rect.height), uv.x, uv.x, uv.y, uv.y);
        // Fractions of 0.5 would start the phases at 3 and 6. Both then grow by the same dt, so
        // the gap between the two meshes' motions stays the same.
        phase1 = 1.0f + 4.0f * math::RandFraction();
        phase2 = phase1 + 1.0f + 4.0f * math::RandFraction();
        cellWaves.reserve(static_cast<std::size_t>(distX) * distY);
        // Filled column by column, in the order Update reads it back as i * gridSize.y + j: with
        // distY 10, cell (2, 3) is entry 23.
        for (int i = 0; i < distX; ++i)
            for (int j = 0; j < distY; ++j) {
                // In Update, a and b are the rate and size of a vertex's first offset, c and d
                // those of its second. Fractions of 0.5 give rates 8.5 and 17.5 and sizes 1.5 and
                // 1.25; random values per cell keep neighbours from moving in step.
                WaterfallCellWave wave;
                wave.d = 1.0f + 0.5f * math::RandFraction();
                wave.c = 15.0f + 5.0f * math::RandFraction();
                wave.b = 1.0f + math::RandFraction();
                wave.a = 7.0f + 3.0f * math::RandFraction();
                cellWaves.push_back(wave);
            }
    }

    bottomEffect = EffectCopy("WaterfallBottom", ReadPosition(bottom));
    // Run ahead by 5 seconds, so the effect is already under way when it is first drawn.
    bottomEffect.Update(5.0f);
    // Streams must be numbered from 1 without a gap. The first other name ends the loop and is
    // taken as the edge element: after streams 1 and 2, a "WaterfallStream4" would become the
    // edge.
    for (int n = 1; e && Xml::ReadString(e, "name") == "WaterfallStream" + std::to_string(n); ++n, next()) {
        streamEffects.push_back(EffectCopy(Xml::ReadString(e, "name"), ReadPosition(e)));
        streamEffects.back().Update(5.0f);
    }
    const TiXmlElement* edge = e;
    next();
    const TiXmlElement* splash = e;
    next();
    const TiXmlElement* rainbow = e;
    // Reported but not fatal: each of the three is tested again before it is used.
    if (!edge || !splash || !rainbow)
        LogSettings("the \"Waterfall\" settings lack the edge, splash or rainbow element");

    if (edge && sheetTexture) {
        const std::vector<IPoint> outline = TraceOutline(*sheetTexture);
        const std::string name = Xml::ReadString(edge, "name");
        // Takes every fifth outline point from 125 to 280, which is at most 32 effects.
        for (int k = 125; k <= 280; k += 5) {
            // A short outline places no effect past its end.
            if (static_cast<std::size_t>(k) >= outline.size())
                break;
            const FPoint point(static_cast<float>(outline[k].x), static_cast<float>(outline[k].y));
            // The integer division k / 290 is 0 throughout this range, so each point is first
            // raised by 1.5. The cases below change that to 0.5 for k up to 165, 2.5 at 170, 0.5
            // for 175 to 205, and leave 1.5 from 210 on.
            FPoint at = point + sheetPosition - FPoint(0.0f, static_cast<float>(k / 290 + 3) * 0.5f);
            if (k < 170)
                at.y += 1.0f;
            else if (k < 175)
                at.y -= 1.0f;
            else if (k < 210)
                at.y += 1.0f;
            edgeEffects.push_back(EffectCopy(name, at));
            edgeEffects.back().Update(1.456f);
        }
    }
    // Kept as a pattern: RaiseSplash copies it and adds a random offset to its position.
    if (splash)
        splashPrototype = EffectCopy(Xml::ReadString(splash, "name"), ReadPosition(splash));
    lastCellPoint = FPoint(0.0f, 0.0f);
    pendingSplashes = 0;
    lastSplashTime = 0.0f;
    lastTouchTime = 0.0f;
    if (rainbow) {
        cellSize = FPoint(ParseFloat(Xml::ReadString(rainbow, "RainbowCellSizeX")),
                          ParseFloat(Xml::ReadString(rainbow, "RainbowCellSizeY")));
        rainbowTexture = Core::resourceManager.GetTexture(Xml::ReadString(rainbow, "name"));
        rainbowPosition = ReadPosition(rainbow);
        rainbowDuration = ParseFloat(Xml::ReadString(rainbow, "RainbowDisappearanceDuration"));
    }
}

bool QuestWaterFall2::OnEvent(std::int32_t, std::int32_t, std::int32_t, std::string) { return true; }

void QuestWaterFall2::OnValue(std::int32_t, std::string) {}

// Only the state changes here; the pictures and effects were already prepared by LoadSettings.
void QuestWaterFall2::AcceptMessage(std::string) { reveal.state = kWaterfallStarted; }

bool QuestWaterFall2::OnSheet(const IPoint& p) const
{
    // Turns the screen point into a point of the picture, dropping the fraction of the picture's
    // position: (130, 80) with the sheet at (100.5, 50) tests (30, 30). Without a sheet picture no
    // point hits.
    return sheetTexture && sheetTexture->HitTest(p.x - static_cast<int>(sheetPosition.x),
                                                 p.y - static_cast<int>(sheetPosition.y));
}

void QuestWaterFall2::RaiseSplash(float dx, float dy)
{
    splashes.push_back(splashPrototype);
    ParticleEffect& splash = splashes.back();
    splash.SetPosition(splash.position + FPoint(dx, dy));
    splash.Reset();
    rainbowAlpha = std::min(1.0f, rainbowAlpha + 0.1f);
}

void QuestWaterFall2::Update(float dt)
{
    QuestItemMessage::Update(dt);
    reveal.Advance(dt);
    if (reveal.state != kWaterfallRunning && reveal.state != kWaterfallFinished)
        return;
    // Counts only the time since the waterfall became visible; the touch and splash times below
    // are measured on this clock.
    clock += dt;
    bottomEffect.Update(dt);
    for (auto& effect : streamEffects)
        effect.Update(dt);
    for (auto& effect : edgeEffects)
        effect.Update(dt);
    phase1 += dt;
    phase2 += dt;
    if (mesh1 && mesh2) {
        for (int i = 0; i < gridSize.x; ++i)
            for (int j = 0; j < gridSize.y; ++j) {
                const WaterfallCellWave& w = cellWaves[static_cast<std::size_t>(i) * gridSize.y + j];
                // Offsets are worked out from the phase, not added to the last ones, so a vertex
                // stays within b and d of its place however long the scene runs.
                mesh1->SetVertexOffset(i, j, std::sin(phase1 * w.a) * w.b, std::sin(phase1 * w.c) * w.d, 0);
                mesh2->SetVertexOffset(i, j, std::sin(phase2 * w.a) * w.b, std::sin(phase2 * w.c) * w.d, 0);
            }
    }
    for (auto& splash : splashes)
        splash.Update(dt);
    // Finished splashes are removed right after their update, which makes room under the limit
    // MouseMove tests.
    splashes.erase(std::remove_if(splashes.begin(), splashes.end(), [](const ParticleEffect& e) { return e.finished; }),
                   splashes.end());
    // Raises at most one waiting splash per update and keeps them more than 0.05 seconds apart.
    // More than a second after the last touch, whatever still waits is dropped.
    if (pendingSplashes > 0 && clock - lastSplashTime > 0.05f) {
        RaiseSplash(math::RandFraction() * 100.0f - 20.0f, math::RandFraction() * 40.0f - 20.0f);
        pendingSplashes -= 1;
        lastSplashTime = clock;
        if (clock - lastTouchTime > 1.0f)
            pendingSplashes = 0;
    }
    // Fades from 1 to 0 over rainbowDuration: with 2 seconds, a dt of 0.1 takes off 0.05. A
    // duration of 0 clears it at once instead of dividing by zero.
    if (rainbowDuration > 0.0f)
        rainbowAlpha = std::max(0.0f, rainbowAlpha - dt / rainbowDuration);
    else
        rainbowAlpha = 0.0f;
}

bool QuestWaterFall2::MouseDown(const IPoint& p)
{
    // Touches count only after four seconds on the clock, which a load does not restore. Each adds
    // two splashes, and setting lastSplashTime to 0 lets the first one rise on the next update.
    if (clock > 4.0f && OnSheet(p)) {
        pendingSplashes += 2;
        lastSplashTime = 0.0f;
        lastTouchTime = clock;
    }
    return true;
}

void QuestWaterFall2::MouseMove(const IPoint& p)
{
    if (splashes.size() >= kMaxSplashes || !OnSheet(p))
        return;
    // A cell size of 0 would divide by zero: such cells are one pixel.
    const float w = cellSize.x > 0.0f ? cellSize.x : 1.0f;
    const float h = cellSize.y > 0.0f ? cellSize.y : 1.0f;
    const FPoint point(static_cast<float>(p.x) - sheetPosition.x, static_cast<float>(p.y) - sheetPosition.y);
    // Sweeping raises one splash per cell entered, not one per mouse event: with cells 20 wide,
    // moving from x 35 to 39 stays in cell 1 and does nothing, while 41 is in cell 2. Floor keeps
    // points just below 0 apart from cell 0, where a plain cast would merge them.
    if (std::floor(lastCellPoint.x / w) == std::floor(point.x / w) &&
        std::floor(lastCellPoint.y / h) == std::floor(point.y / h))
        return;
    lastCellPoint = point;
    // Stored in locals so that dx takes its random number before dy; the order in which call
    // arguments are evaluated is not fixed.
    const float dx = math::RandomBetween(-20.0f, 80.0f);
    const float dy = math::RandomBetween(-20.0f, 20.0f);
    RaiseSplash(dx, dy);
}

void QuestWaterFall2::Draw()
{
    if (!loaded || (reveal.state != kWaterfallRunning && reveal.state != kWaterfallFinished))
        return;
    Render::device->PushMatrix();
    // The whole scene fades in with progress and is fully opaque from 1 on.
    Render::PushAlpha(std::min(reveal.progress, 1.0f));
    // Drawn from back to front: sheet, meshes, front picture, then the effects and splashes. Each
    // picture is tested on its own, so a missing one leaves out just that layer.
    if (sheetTexture)
        sheetTexture->DrawAtFloat(sheetPosition);
    if (meshTexture && mesh1 && mesh2) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(meshPosition.x, meshPosition.y, 0.0f));
        // Read once, so the alpha push and its pop agree even if the button changes meanwhile.
        // While it is held, both meshes are drawn at half alpha; otherwise the first is drawn
        // alone at full strength.
        const bool right = Core::Input::IsRightButtonDown();
        if (right)
            Render::PushAlpha(0.5f);
        // The grid draws in its vertex colours: they take the current colour.
        const std::uint32_t color = Render::device->GetColorARGB();
        meshTexture->Bind(0, 0);
        mesh1->SetColor(color);
        mesh1->Draw();
        if (right) {
            meshTexture->Bind(0, 0);
            mesh2->SetColor(color);
            mesh2->Draw();
            Render::PopAlpha();
        }
        Render::device->PopMatrix();
    }
    if (frontTexture)
        frontTexture->DrawAtFloat(frontPosition);
    bottomEffect.Draw();
    for (auto& effect : streamEffects)
        effect.Draw();
    for (auto& effect : edgeEffects)
        effect.Draw();
    for (auto& splash : splashes)
        splash.Draw();
    // Undoes the scene's fade and matrix, in the reverse order of the pushes at the top.
    Render::PopAlpha();
    Render::device->PopMatrix();
}

bool QuestWaterFall2::SaveState() { return QuestItemMessage::SaveState() && SerializeInt(reveal.state); }

bool QuestWaterFall2::LoadState()
{
    // The base item's data comes first, in the same order SaveState writes it.
    if (!QuestItemMessage::LoadState())
        return false;
    std::int32_t value = 0;
    return SerializeInt(value) && reveal.Load(value);
}

}  // namespace Quest
