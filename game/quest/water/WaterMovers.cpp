/*
 * Animates the Water quest's scenery from the frame time given to each Update. Effect paths, the
 * looping picture's path and the stones come from XML settings, while the cart's pose is computed
 * from constants. The message-driven objects wait for AcceptMessage, which ignores the text and
 * only sets a state; Update then advances it and Draw reads the result. The cart starts by itself
 * once visible and works by moving the descriptors of its parts. Cart and rock fall save their
 * states but no progress.
 */
#include "game/quest/water/WaterMovers.h"

#include <algorithm>
#include <cmath>

#include "foundation/Color.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {

constexpr float kPi = 3.14159265358979f;

float AttributeFloat(const TiXmlElement* e, const char* name) { return ParseFloat(Xml::ReadString(e, name)); }

// A missing document, root or child comes back as null, and the callers then read nothing. The
// element belongs to the document, so the caller has to hold the document while using it.
const TiXmlElement* WaterSettingsChild(const TiXmlDocument* document, const char* name)
{
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    return root ? root->FirstChildElement(name) : nullptr;
}

}  // namespace

// ---- Spline effects ----

void SteerEmitters(ParticleEffect& effect, float radians, float size)
{
    for (const auto& emitter : effect.Emitters()) {
        emitter->SetOrientation(radians);
        emitter->SetShapeSize(size);
    }
}

// Waits until the timer passes start, then flies for time. The timer restarts from zero at the
// switch, so the overshoot is dropped: with start 1.0 and steps of 0.4, the flight begins in the
// third call, at t = 0. That same call already places the effect.
void SplineEffectTrack::Step(float dt, const EffectsContainer& container)
{
    if (state == kDone)
        return;
    timer += dt;
    if (state == kWaiting) {
        if (!(timer > start))
            return;
        timer = 0.0f;
        state = kRunning;
    }
    // No duration: the flight is at its end at once.
    const float t = time > 0.0f ? std::min(1.0f, std::max(0.0f, timer / time)) : 1.0f;
    // The track holds a bare pointer, so the container is asked before each use. Without a live
    // effect the clock still runs on, and the track still reaches kDone.
    const bool alive = effect && container.IsAlive(effect);
    if (alive) {
        effect->position = FPoint(xSpline.ValueAt(t), ySpline.ValueAt(t));
        SteerEmitters(*effect, angleSpline.ValueAt(t), widthSpline.ValueAt(t));
    }
    if (timer > time || !(time > 0.0f)) {
        state = kDone;
        if (alive)
            effect->Finish();
    }
}

QuestSplineEffect::QuestSplineEffect(QuestItemDescriptor* d) : QuestItemMessage(d)
{
    const auto document = Xml::LoadSharedDocument("QuestLevels/WaterQuest_Settings.xml");
    const TiXmlElement* list = WaterSettingsChild(document.get(), "SplineEffects");
    for (const TiXmlElement* e = list ? list->FirstChildElement("effect") : nullptr; e; e = e->NextSiblingElement()) {
        SplineEffectTrack track;
        track.effect = effects.AddEffect(Xml::ReadString(e, "id"));
        track.start = AttributeFloat(e, "start");
        track.time = AttributeFloat(e, "time");
        for (const TiXmlElement* key = e->FirstChildElement("Key"); key; key = key->NextSiblingElement("Key")) {
            // Step evaluates the splines at a fraction of the flight, so key times run from 0 to
            // 1, unlike start and time, which share the unit of dt.
            const float at = AttributeFloat(key, "time");
            track.xSpline.AddKey(at, AttributeFloat(key, "x"));
            track.ySpline.AddKey(at, AttributeFloat(key, "y"));
            track.widthSpline.AddKey(at, AttributeFloat(key, "emitterSizeX"));
            track.angleSpline.AddKey(at, AttributeFloat(key, "angle"));
        }
        tracks.push_back(std::move(track));
    }
}

// A message after the end replays nothing: the tracks stay done, so the next Update goes straight
// back to kFinished.
void QuestSplineEffect::AcceptMessage(std::string) { state = kRunning; }

void QuestSplineEffect::Update(float dt)
{
    if (state != kRunning)
        return;
    // Finished is assumed until a track that was not yet done proves otherwise. The call in which
    // the last track ends therefore still leaves kRunning, and kFinished follows one Update later.
    state = kFinished;
    for (auto& track : tracks) {
        if (track.state == SplineEffectTrack::kDone)
            continue;
        track.Step(dt, effects);
        state = kRunning;
    }
}

void QuestSplineEffect::Draw()
{
    if (state == kRunning)
        effects.Draw();
}

// ---- Spline item ----

QuestSplineItem::QuestSplineItem(QuestItemDescriptor* d) : QuestItemMessage(d) {}

void QuestSplineItem::Init()
{
    const auto document = Xml::LoadSharedDocument("QuestLevels/WaterQuest_Settings.xml");
    const TiXmlElement* list = WaterSettingsChild(document.get(), "Splines");
    const std::string& name = descriptor->GetAttribute("splineName");
    const TiXmlElement* spline = list ? list->FirstChildElement("spline") : nullptr;
    while (spline && Xml::ReadString(spline, "name") != name)
        spline = spline->NextSiblingElement("spline");
    // Cleared before the search result is tested, so that a repeated Init does not add keys twice
    // and an unknown name leaves no keys. Update and Draw do nothing while xSpline is empty.
    xSpline.Clear();
    ySpline.Clear();
    zoomSpline.Clear();
    greySpline.Clear();
    angleSpline.Clear();
    if (!spline)
        return;
    // Varies the loop time around the setting, so items on the same path run at different speeds:
    // a fraction of 0.25 turns 10 into 9.5.
    time = AttributeFloat(spline, "time") * (0.9f + 0.2f * math::RandFraction());
    math::Rand();
    for (const TiXmlElement* key = spline->FirstChildElement("Key"); key; key = key->NextSiblingElement("Key")) {
        const float at = AttributeFloat(key, "time");
        xSpline.AddKey(at, AttributeFloat(key, "x"));
        ySpline.AddKey(at, AttributeFloat(key, "y"));
        zoomSpline.AddKey(at, AttributeFloat(key, "zoom"));
        greySpline.AddKey(at, AttributeFloat(key, "color"));
        // The tilt is not in the settings: each key draws its own at every Init, a fraction of
        // 0.25 giving -15.
        angleSpline.AddKey(at, 60.0f * math::RandFraction() - 30.0f);
    }
    xSpline.CalculateGradient(false);
    ySpline.CalculateGradient(false);
}

void QuestSplineItem::AcceptMessage(std::string) { state = 1; }

void QuestSplineItem::Update(float dt)
{
    if (state != 1 || xSpline.KeyCount() == 0)
        return;
    total += dt;
    // No duration: the picture rests at its path's end.
    if (!(time > 0.0f)) {
        phase = 1.0f;
        return;
    }
    progress += dt / time;
    // The path is covered in two thirds of time: with time 3, phase reaches 1 after 2. Readers
    // clamp phase to 1, so the picture rests at the end until 1.05 is passed. The reset touches
    // only progress, and the jump back to the start shows after the next Update.
    phase = 1.5f * progress;
    if (phase > 1.05f)
        progress = 0.0f;
}

FPoint QuestSplineItem::CurrentPosition() const
{
    const float s = std::min(1.0f, std::max(0.0f, phase));
    FPoint p(xSpline.ValueAt(s), ySpline.ValueAt(s));
    // In the upper part of the scene the picture sways diagonally by up to 2 in both axes. The
    // sway follows total, which is not reset when the path loops.
    if (p.y < 150.0f) {
        const float bob = std::sin(3.2f * total) * 20.0f / 10.0f;
        p.x += bob;
        p.y += bob;
    }
    return p;
}

void QuestSplineItem::Draw()
{
    Render::Texture* texture = descriptor->GetTexture();
    if (state != 1 || xSpline.KeyCount() == 0 || !texture)
        return;
    const float s = std::min(1.0f, std::max(0.0f, phase));
    const FPoint p = CurrentPosition();
    position = math::Vector3(p.x, p.y, 0.0f);
    const float zoom = zoomSpline.ValueAt(s);
    const float angle = angleSpline.ValueAt(s);
    // Clamped before the narrowing to eight bits below, where a value of 300 would otherwise wrap
    // round to 44.
    const int grey = std::clamp(math::Round(greySpline.ValueAt(s)), 0, 255);
    const IRect rect = texture->GetRect();
    Render::device->PushMatrix();
    Render::device->Translate(position);
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Translate(
        math::Vector3(-static_cast<float>(rect.width) / 2.0f, -static_cast<float>(rect.height) / 2.0f, 0.0f));
    Render::device->ScaleUniform(zoom);
    const auto g = static_cast<std::uint8_t>(grey);
    Render::PushColor(Color(g, g, g, 255));
    Render::PushAlpha(static_cast<float>(descriptor->GetAlpha()) / 255.0f);
    texture->Draw(IPoint(0, 0));
    Render::PopAlpha();
    Render::PopColor();
    Render::device->PopMatrix();
}

// ---- Cart ----

const FPoint Telega::kPivot(594.0f, 290.0f);

// Works from basePosition and not from the current place, so repeated calls do not add up. About
// the pivot (594, 290), a base of (604, 290) turned by 90 degrees lands on (594, 300).
void TelegaPart::Rotate(float degrees, const FPoint& pivot)
{
    if (!item)
        return;
    const float radians = degrees / 180.0f * kPi;
    const FPoint d = basePosition - pivot;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    item->GetDescriptor()->SetPosition(pivot + FPoint(d.x * c - d.y * s, d.x * s + d.y * c));
    item->GetDescriptor()->SetAngle(baseAngle + degrees);
}

// Adds to the current position, so it has to follow a Rotate, which sets the position afresh;
// alone, each call would push the item further.
void TelegaPart::Offset(const FPoint& offset)
{
    if (item)
        item->GetDescriptor()->SetPosition(item->GetDescriptor()->GetPosition() + offset);
}

Telega::Telega(QuestItemDescriptor* d, const QuestItemSet& itemSet) : QuestItem(d), items(itemSet) {}

void Telega::Init()
{
    // The null name stands for the cart itself. A part whose item is not found keeps a null item,
    // which Rotate and Offset skip.
    static const char* const kNames[5] = {"wheel_back_right", "wheel_back_left", "wheel_front_left", nullptr,
                                          "telega_top"};
    for (int i = 0; i < 5; ++i) {
        QuestItem* item = kNames[i] ? FindQuestObject(items, kNames[i]) : this;
        parts[i] = TelegaPart{};
        if (!item)
            continue;
        parts[i].item = item;
        // Has to be read before Place moves the items, since every later pose is measured from it.
        parts[i].basePosition = item->GetDescriptor()->GetPosition();
    }
    // The starting pose repeats the -60 degrees and the (70, 10) shift that Pose is built on, so
    // these numbers change together.
    Place(-60.0f, FPoint(70.0f, 10.0f));
}

void Telega::Pose(float p, float& angle, FPoint& offset)
{
    const float u = std::min(p, 1.0f);
    angle = -60.0f + 60.0f * math::ease(u, 1.0f, 0.0f);
    // The shift shrinks evenly and is gone at p = 1.5, after the turn has ended at 1. At p = 0.75
    // it is (35, 5); at 1.25 the bounce is at its height and adds 7 to y.
    offset = FPoint(70.0f, 10.0f) * (1.0f - std::min(p, 1.5f) / 1.5f);
    // A single bounce after the swing.
    if (p > 1.0f && p < 1.5f)
        offset.y += 7.0f * std::abs(std::sin(kPi * 2.0f * (p - 1.0f)));
}

void Telega::Place(float angle, const FPoint& offset)
{
    for (auto& part : parts) {
        part.Rotate(angle, kPivot);
        part.Offset(offset);
    }
}

void Telega::Update(float dt)
{
    QuestItem::Update(dt);
    if (!isVisible)
        return;
    // Progress 1 is reached after 0.4 of visible time and the rest at 1.5 after 0.6. While the
    // cart is hidden, neither moves.
    if (state == 0) {
        progress = 0.0f;
        state = 1;
    }
    // Capped so that a long run cannot grow it without end; the pose rests from 1.5 on.
    progress = std::min(progress + dt / 0.4f, 2.0f);
    float angle = 0.0f;
    FPoint offset;
    Pose(progress, angle, offset);
    Place(angle, offset);
}

bool Telega::SaveState() { return QuestItem::SaveState() && SerializeInt(state); }

// Reads in the order SaveState writes, and takes over the state only after the range check.
// Progress is not stored: a started cart resumes at 1, which leaves 0.2 of its motion to play.
bool Telega::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    std::int32_t value = 0;
    if (!SerializeInt(value) || value < 0 || value > 1)
        return false;
    state = value;
    // A sliding cart replays only the end of its slide and its bounce.
    if (state == 1)
        progress = 1.0f;
    return true;
}

// ---- Rock fall ----

bool ZavalPiece::Step(float dt, float speed)
{
    // Flight time is length divided by speed: 200 at speed 100 takes 2, so a dt of 0.5 adds 0.25.
    // The isfinite test matters for a tiny speed, where the division overflows and progress would
    // otherwise never grow.
    const FPoint d = end - start;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // No length or no speed: landed at the first step.
    if (length > 0.0f && speed > 0.0f && std::isfinite(length / speed))
        progress += dt / (length / speed);
    else
        progress = 2.0f;
    if (progress > 1.0f)
        state = 0;
    current = start + d * std::min(progress, 1.0f);
    // Full opacity lasts until progress 0.3, then falls evenly to 0.3 at the end of the path. It
    // goes negative for larger progress, which Draw cuts to zero.
    alpha = std::min(1.3f - progress, 1.0f);
    return state != 0;
}

void ZavalPiece::Draw(Render::Texture& texture, float width, float height) const
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(current.x, current.y, 0.0f));
    Render::device->Scale(1.0f, 1.0f, 1.0f);
    Render::device->Translate(math::Vector3(-width / 2.0f, -height / 2.0f, 0.0f));
    Render::PushAlpha(std::max(0.0f, alpha));
    texture.Bind(0, 0);
    // The slice as a fraction of the picture, then through the texture's
    // padding scale.
    const IRect rect = texture.GetRect();
    // The pieces lie side by side in one picture, and id counts them from 0: with a width of 40 in
    // a picture 400 wide, id 3 covers 0.3 to 0.4.
    const float k = rect.width > 0 ? width / static_cast<float>(rect.width) : 0.0f;
    FPoint a(k * static_cast<float>(id), 0.0f);
    FPoint b(k * static_cast<float>(id + 1), 1.0f);
    texture.ScaleUV(a);
    texture.ScaleUV(b);
    Render::DrawQuad(math::Vector3(0.0f, 0.0f, 0.0f), math::Vector3(40.0f, 0.0f, 0.0f), math::Vector3(0.0f, 25.0f, 0.0f),
                     math::Vector3(40.0f, 25.0f, 0.0f), a.x, b.x, a.y, b.y);
    Render::PopAlpha();
    Render::device->PopMatrix();
}

void ZavalStone::Update(float dt)
{
    if (state != kBreaking)
        return;
    // Gone unless a piece was still flying when this call began. A stone without pieces therefore
    // disappears at its first Update after breaking.
    state = kGone;
    for (auto& piece : pieces) {
        if (piece.state == 0)
            continue;
        piece.Step(dt, speed);
        state = kBreaking;
    }
}

QuestZaval::QuestZaval(QuestItemDescriptor* d) : QuestItemMessage(d)
{
    destroyEffect = std::make_shared<ParticleEffectWrapper>("Water_Quest_Stone_Destroy", FPoint(0.0f, 0.0f));
    // Shown only where a stone breaks, not at the corner before the first one.
    if (ParticleEffect* effect = destroyEffect->GetEffect())
        effect->finished = true;
    auto document = Xml::LoadDocument("QuestLevels/WaterQuest_Stones.xml");
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    // Set by either limit, so that the error is written once however much is left out.
    bool capped = false;
    for (const TiXmlElement* e = root ? root->FirstChildElement("stone") : nullptr; e;
         e = e->NextSiblingElement("stone")) {
        if (stones.size() >= kMaxStones) {
            capped = true;
            break;
        }
        ZavalStone stone;
        stone.piecesTexture = Core::resourceManager.GetTexture(Xml::ReadString(e, "texture"));
        stone.fullTexture = Core::resourceManager.GetTexture(Xml::ReadString(e, "fullTexture"));
        stone.staticPosition = FPoint(AttributeFloat(e, "staticX"), AttributeFloat(e, "staticY"));
        stone.speed = AttributeFloat(e, "speed");
        if (const TiXmlElement* pieces = e->FirstChildElement("pieces")) {
            stone.pieceHeight = AttributeFloat(pieces, "height");
            stone.pieceWidth = AttributeFloat(pieces, "width");
            for (const TiXmlElement* p = pieces->FirstChildElement("piece"); p; p = p->NextSiblingElement("piece")) {
                if (stone.pieces.size() >= kMaxPieces) {
                    capped = true;
                    break;
                }
                ZavalPiece piece;
                piece.id = StringToInt(Xml::ReadString(p, "id"));
                piece.start = FPoint(AttributeFloat(p, "StartX"), AttributeFloat(p, "StartY"));
                piece.end = FPoint(AttributeFloat(p, "EndX"), AttributeFloat(p, "EndY"));
                stone.pieces.push_back(piece);
            }
        }
        stones.push_back(std::move(stone));
    }
    if (capped)
        Log::Instance().WriteError("Rock fall", "\"QuestLevels/WaterQuest_Stones.xml\" holds more than 100 stones or "
                                                "pieces of a stone: the rest is left out");
}

int QuestZaval::FindLastStandingStone() const
{
    for (int i = static_cast<int>(stones.size()) - 1; i >= 0; --i)
        if (stones[i].state != ZavalStone::kGone)
            return i;
    return -1;
}

void QuestZaval::AcceptMessage(std::string)
{
    // Stones break from the end of the list towards its start. A breaking stone still counts here,
    // so a message sent before its pieces have landed restarts the effect at that stone and does
    // not break the next one.
    const int index = FindLastStandingStone();
    if (index < 0)
        return;
    ZavalStone& stone = stones[index];
    stone.state = ZavalStone::kBreaking;
    // All stones share this one effect, so a new break takes it away from the place of the last
    // one.
    if (ParticleEffect* effect = destroyEffect ? destroyEffect->GetEffect() : nullptr) {
        effect->SetPosition(stone.staticPosition);
        effect->Reset();
        effect->Update(0.0f);
    }
}

void QuestZaval::Update(float dt)
{
    for (auto& stone : stones)
        stone.Update(dt);
    if (destroyEffect && !destroyEffect->IsFinished())
        destroyEffect->GetEffect()->Update(dt);
}

void QuestZaval::Draw()
{
    if (!isVisible)
        return;
    if (destroyEffect && !destroyEffect->IsFinished())
        destroyEffect->GetEffect()->Draw();
    // Backwards, so that stones early in the list cover later ones; the effect, drawn before the
    // loop, lies beneath them all.
    for (auto it = stones.rbegin(); it != stones.rend(); ++it) {
        if (it->state == ZavalStone::kStanding && it->fullTexture) {
            const IRect rect = it->fullTexture->GetRect();
            it->fullTexture->DrawAtFloat(it->staticPosition - FPoint(static_cast<float>(rect.width) / 2.0f,
                                                                     static_cast<float>(rect.height) / 2.0f));
        } else if (it->state == ZavalStone::kBreaking && it->piecesTexture) {
            for (const auto& piece : it->pieces)
                if (piece.state != 0)
                    piece.Draw(*it->piecesTexture, it->pieceWidth, it->pieceHeight);
        }
    }
}

bool QuestZaval::MouseDown(const IPoint&) { return true; }

bool QuestZaval::SaveState()
{
    if (!QuestItemMessage::SaveState())
        return false;
    // States are written in list order without a count, so a save fits only a settings file with
    // the same number and order of stones.
    for (auto& stone : stones)
        if (!SerializeInt(stone.state))
            return false;
    return true;
}

bool QuestZaval::LoadState()
{
    if (!QuestItemMessage::LoadState())
        return false;
    // Collected aside first, so that a short or invalid save leaves the stones as they were.
    std::vector<std::int32_t> states(stones.size(), 0);
    for (auto& value : states)
        if (!SerializeInt(value) || value < ZavalStone::kGone || value > ZavalStone::kBreaking)
            return false;
    // A breaking stone is gone.
    for (std::size_t i = 0; i < stones.size(); ++i)
        stones[i].state = states[i] == ZavalStone::kStanding ? ZavalStone::kStanding : ZavalStone::kGone;
    return true;
}

}  // namespace Quest
