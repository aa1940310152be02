/*
 * Runs a cog puzzle: the player carries cogs onto free axles until the turning of the start axle
 * reaches the end axle, which runs the motor and then closes the board. LoadSettings builds the
 * row of axles, start first and end last, and PropagateDrive hands the drive along that row.
 * Clicks change the axles, and a seated cog takes its state from its axle's drive in Update, so
 * the axles decide what turns. Update steps the board through opening, intro, play, motor run and
 * closing, while one shared phase keeps start, cogs and end in step.
 */
#include "game/quest/minigames/QuestMiniGameCog.h"

#include <algorithm>
#include <cmath>

#include "app/LuaMessageCall.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestSupport.h"
#include "game/quest/minigames/MaskedQuad.h"
#include "game/quest/minigames/QuestZamkiMinigame.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.14159265358979f;
const FPoint kPanelCentre(400.0f, 300.0f);
const FPoint kShadowOffset(2.0f, -6.0f);
// Half-widths of the search box around an axle: a drop is accepted from 40 away, while a carried
// cog snaps only within 7.
constexpr float kAxleRange = 40.0f;
constexpr float kSnapRange = 7.0f;
constexpr float kMeshGap = 10.0f;

// A missing element or a NaN or infinite value gives 0, and the rest is clamped, so 5000000
// becomes 1000000. The finite test comes first because NaN compares false against any bound.
float Coordinate(const TiXmlElement* e, const char* name)
{
    const float v = e ? Xml::ReadFloat(e, name) : 0.0f;
    return std::isfinite(v) ? ::ClampFloat(v, -1.0e6f, 1.0e6f) : 0.0f;
}

FPoint ReadPoint(const TiXmlElement* e) { return FPoint(Coordinate(e, "x"), Coordinate(e, "y")); }

Render::Texture* ReadTexture(const TiXmlElement* e, const char* attribute)
{
    return e ? MiniGameTexture(Xml::ReadString(e, attribute)) : nullptr;
}

// The turning of one full step count: 60 degrees per second for a small cog
// (or the motor), 30 for a big one, stepped each time the phase wraps.
float Turn(int& step, int steps, float phase, float degreesPerPhase)
{
    // The test needs an exact 0, which UpdateCogs assigns when the phase runs past 1. Steps run
    // from 1 to the full count, and the joins are seamless: step 2 of 6 at phase 0.5 gives 120 +
    // 30 = 150 degrees, and step 3 starts at 180, where step 2 ended.
    if (phase == 0.0f)
        step = step >= steps ? 1 : step + 1;
    return static_cast<float>(step) * 360.0f / static_cast<float>(steps) + ::ClampFloat01(phase) * degreesPerPhase;
}

void DrawCentredRotated(Render::Texture* texture, const FPoint& centre, float degrees)
{
    if (texture == nullptr)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(centre.x, centre.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), degrees);
    DrawTextureCentered(*texture, false, FPoint());
    Render::device->PopMatrix();
}

void DrawCentred(Render::Texture* texture, const FPoint& centre)
{
    if (texture)
        DrawTextureCentered(*texture, false, centre);
}
}  // namespace

// ---------------------------------------------------------------- CogWheel

bool CogWheel::HitTest(const FPoint& point) const
{
    if (texture == nullptr)
        return false;
    const IRect rect = texture->GetRect();
    // The pointer relative to the picture's corner. Floor, unlike a plain cast, sends -0.5 to
    // pixel -1 and not to 0, so a point just outside stays outside.
    const FPoint local = point - (position - FPoint(rect.width * 0.5f, rect.height * 0.5f));
    return TextureHitTestNear(2, static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y)),
                              texture);
}

// Starts the flight that state 4 of Update runs. The axle must be cleared, or Update would replace
// state 4 with a state taken from the axle's drive.
void CogWheel::ReturnHome()
{
    position = position - FPoint(0.0f, 8.0f);
    returnFrom = position;
    axle = -1;
    progress = 0.0f;
    state = 4;
}

// A held cog (state 5) is seated, refused or sent home, and the result is true; any other cog may
// be picked up, and the result is false even then. MouseDown uses the true to end the click, so
// one press can't drop a cog and lift another.
bool CogWheel::Click(QuestMiniGameCog& game, const FPoint& point)
{
    std::vector<CogAxle>& axles = game.Axles();
    if (state == 5) {
        sway = 0.0f;
        const int found = game.FreeAxleNear(point, kAxleRange);
        if (found < 0 || MiniGameRightButton()) {
            ReturnHome();
            PlayMiniGameSound("GetCog");
            return true;
        }
        CogAxle& target = axles[std::size_t(found)];
        const float d = Radius();
        for (const CogAxle& other : axles) {
            if (other.size != 1 && other.size != 2)
                continue;
            // Cogs may not overlap: with radii of 40 and 50, an axle 89 away refuses the drop and
            // one 90 away allows it. The target still has size 0 here, so it isn't compared with
            // itself.
            if (other.position.GetDistanceTo(target.position) < d + AxleCogRadius(other)) {
                position = returnFrom = target.position;
                axle = -1;
                progress = 0.0f;
                PlayMiniGameSound("BadCog");
                // State 3 shakes the cog on the spot and then flies it home from returnFrom, so
                // both points are set to the axle first.
                state = 3;
                return true;
            }
        }
        position = target.position;
        // A nonzero size takes the axle out of FreeAxleNear and gives it a radius for the overlap
        // and mesh tests.
        target.size = small ? 1 : 2;
        axle = found;
        game.AddEffect(small ? "Air_Quest_Motor_mini" : "Air_Quest_Motor", target.position);
        state = 6;
        // The drive comes from the first axle in list order that is not at 1 and is close enough
        // to mesh, and it is reversed: next to a 3 the target becomes 2. The search ends at that
        // axle even if its drive is 0, which leaves the target's drive as it was.
        for (const CogAxle& other : axles) {
            if (&other == &target || other.drive == 1)
                continue;
            const float reach = d + (other.size == 1 || other.size == 2 ? AxleCogRadius(other) : 0.0f);
            // With radii of 40 and 50 the cogs mesh below a distance of 100, so together with the
            // overlap test the usable range is from 90 up to just under 100.
            if (target.position.GetDistanceTo(other.position) - kMeshGap < reach) {
                if (other.drive == 3)
                    target.drive = 2;
                else if (other.drive == 2)
                    target.drive = 3;
                break;
            }
        }
        // Must follow the choice of the target's drive, since the axles further along derive
        // theirs from it.
        game.PropagateDrive(found);
        PlayMiniGameSound("GoodCog");
        return true;
    }
    // A driven cog is locked in place; one seated without drive (state 6) can still be taken off.
    if (state == 8 || state == 9)
        return false;
    if (!HitTest(point))
        return false;
    const IRect rect = texture->GetRect();
    const FPoint half(rect.width * 0.5f, rect.height * 0.5f);
    const FPoint local = point - (position - half);
    // The axle is emptied while its index is still known, and the cogs after it are told that the
    // drive stops here.
    if (axle >= 0 && axle < static_cast<int>(axles.size())) {
        axles[std::size_t(axle)].size = 0;
        axles[std::size_t(axle)].drive = 1;
        game.PropagateDrive(axle);
    }
    axle = -1;
    swayTime = 0.0f;
    state = 5;
    PlayMiniGameSound("GetCog");
    position = point;
    grab.Clear();
    // The position jumps to the pointer, and half - local is the old position minus the pointer,
    // so the first offset cancels the jump. A cog at (100, 100) gripped at (110, 95) starts with
    // (-10, 5), and Update brings that to zero in a tenth of a second.
    grab.addKey(half - local);
    grab.addKey(FPoint());
    grab.CalculateGradient(false);
    grabProgress = 0.0f;
    grabOffset = grab.getGlobalFrame(0.0f);
    return false;
}

bool CogWheel::MouseMove(QuestMiniGameCog& game, const FPoint& point)
{
    if (state == 5) {
        // A held cog is drawn 8 higher in y than its position, so the search uses the lifted point
        // and the snap takes the 8 off again. With an axle at (300, 200) and the pointer at (303,
        // 195), the lifted point (303, 203) is in range and the position becomes (300, 192), drawn
        // exactly on the axle.
        const FPoint lifted = point + FPoint(0.0f, 8.0f);
        const int found = game.FreeAxleNear(lifted, kSnapRange);
        position = found >= 0 ? game.GetAxles()[std::size_t(found)].position - FPoint(0.0f, 8.0f) : point;
        return true;
    }
    return state != 8 && state != 9 && HitTest(point);
}

void CogWheel::Update(QuestMiniGameCog& game, float dt, float phase)
{
    std::vector<CogAxle>& axles = game.Axles();
    CogAxle* on = axle >= 0 && axle < static_cast<int>(axles.size()) ? &axles[std::size_t(axle)] : nullptr;
    // The state is derived afresh on each update, so PropagateDrive needs to change only the
    // axles. It also means that a cog in state 3, 4 or 5 must have no axle.
    if (on) {
        if (on->drive == 2)
            state = 8;
        else if (on->drive == 3)
            state = 9;
        else if (on->drive == 1)
            state = 6;
        on->currentAngle = angle;
    }
    if (grabProgress < 1.0f) {
        grabProgress = std::min(1.0f, grabProgress + 10.0f * dt);
        grabOffset = grab.getGlobalFrame(grabProgress);
    }
    switch (state) {
    case 3:
        // The shake lasts half a second and swings up to 10 degrees either way; the flight home in
        // state 4 takes a third of a second.
        progress += 2.0f * dt;
        if (progress > 1.0f) {
            state = 4;
            progress = 0.0f;
            angle = 0.0f;
        } else {
            angle = 10.0f * std::sin(20.0f * progress);
        }
        break;
    case 4:
        progress = std::min(1.0f, progress + 3.0f * dt);
        position = math::LerpPoint(returnFrom, home, progress);
        if (progress >= 1.0f)
            state = 2;
        break;
    case 5:
        swayTime += dt;
        sway = 45.0f * std::sin(2.5f * swayTime);
        break;
    case 6:
        // An angle of exactly 0 is taken as not yet set. A cog that lost its drive keeps the angle
        // at which it stopped.
        if (angle == 0.0f && on)
            angle = axle == 0 ? 0.0f : on->phaseOffset;
        break;
    case 8:
    case 9: {
        // A small cog makes a full circle in 6 phases and a big one in 12. States 8 and 9 turn
        // opposite ways from the axle's own offset, as meshed neighbours must.
        const float turn = small ? Turn(step, 6, phase, 60.0f) : Turn(step, 12, phase, 30.0f);
        const float offset = on ? on->phaseOffset : 0.0f;
        angle = state == 9 ? offset + turn : offset - turn;
        break;
    }
    default:
        break;
    }
    if (jitterOn) {
        jitterTime += dt;
        // The envelope rises from 0 to 1 and falls back over pi seconds, then stays near 0, so the
        // shaking rounds away to nothing although jitterOn remains set. The offset is at most 2
        // pixels on each axis.
        jitterEnvelope = std::sin(::ClampFloat(jitterTime, 0.0f, kPi));
        jitter.x = math::Round(jitterEnvelope * (std::sin(205.0f * 173.0f * jitterTime) +
                                                 std::cos(183.0f * 53.0f * jitterTime)));
        jitter.y = math::Round(jitterEnvelope * (std::sin(197.0f * 173.0f * jitterTime + 2.0f) +
                                                 std::cos(179.0f * 234.0f * jitterTime + 1.0f)));
    }
}

// Moves the cog from waiting (0) through flying (1) to resting (2) by the board's intro clock. A
// cog that starts on this call goes straight on to its first position.
void CogWheel::UpdateIntro(float time)
{
    if (!hasIntro) {
        // Nothing to fly along: the cog rests at its home at once.
        position = home;
        state = 2;
        return;
    }
    if (state == 0) {
        if (time > introStart)
            state = 1;
        else
            return;
    }
    if (state != 1)
        return;
    if (time > introStart + introTime)
        state = 2;
    // With a start of 0.5 and a time of 2, clock 1.5 gives half way. A zero or negative time jumps
    // to the end, which also avoids the division. The last call still places the cog at 1, so it
    // rests where its curve ends.
    const float u = introTime > 0.0f ? std::min(1.0f, (time - introStart) / introTime) : 1.0f;
    position = FPoint(introX.ValueAt(u), introY.ValueAt(u));
    angle = introAngle.ValueAt(u);
}

FPoint CogWheel::DrawnAt(const FPoint& offset) const { return position + grabOffset + offset + FPoint(jitter); }

void CogWheel::Draw(const FPoint& offset) const
{
    const FPoint at = DrawnAt(offset);
    DrawMaskedQuad(texture, mask, at, angle, sway);
    if (state == 6 || state == 8 || state == 9)
        DrawCentred(axleTexture, at);
}

void CogWheel::DrawShadow(const FPoint& offset) const { DrawCentredRotated(texture, DrawnAt(offset), -angle); }

// --------------------------------------------------------- QuestMiniGameCog

QuestMiniGameCog::QuestMiniGameCog(QuestItemDescriptor* descriptor)
    : QuestMiniGame(descriptor, "QuestMiniGameCog", kFile) {}

QuestMiniGameCog::~QuestMiniGameCog() = default;

// Rebuilds the board. Without a root or its CogMiniGame element the helpers get null and give
// empty or zero values, but the start and end axles are still added, and UpdateCogs relies on them
// when it takes axles.back().
void QuestMiniGameCog::LoadSettings(const TiXmlElement* root, const std::string& /*source*/)
{
    cogs.clear();
    axles.clear();
    effects.clear();
    const TiXmlElement* game = root ? root->FirstChildElement("CogMiniGame") : nullptr;
    if (root && !game)
        Log::Instance().WriteError("QuestMiniGameCog", "no \"CogMiniGame\" element");
    const auto child = [game](const char* name) { return game ? game->FirstChildElement(name) : nullptr; };
    finishText = ChildString(game, "MessageOnFinish", "message");
    axleTexture = ReadTexture(child("Textures"), "pointTextureId");
    const TiXmlElement* start = child("Start");
    startTexture = ReadTexture(start, "texture");
    startMask = ReadTexture(start, "MaskTexture");
    startPosition = ReadPoint(start);
    const TiXmlElement* end = child("End");
    endTexture = ReadTexture(end, "texture");
    endMask = ReadTexture(end, "MaskTexture");
    endPosition = ReadPoint(end);
    endAngle = Coordinate(end, "deltaAngle");

    CogAxle first;
    first.texture = axleTexture;
    first.position = startPosition;
    first.size = 1;
    // The start axle is the source of all turning: it has a drive from the beginning, and its
    // nonzero size keeps cogs from being dropped on it.
    first.drive = 3;
    axles.push_back(first);
    // The order of the points matters, because PropagateDrive compares each axle with the one
    // before it in this list.
    if (const TiXmlElement* points = child("RotationPoints"))
        for (const TiXmlElement* p = points->FirstChildElement("point"); p; p = p->NextSiblingElement("point")) {
            CogAxle axle;
            axle.texture = axleTexture;
            axle.position = ReadPoint(p);
            axle.phaseOffset = Coordinate(p, "deltaAngle");
            axles.push_back(axle);
        }
    CogAxle last;
    last.texture = axleTexture;
    last.position = endPosition;
    last.phaseOffset = endAngle;
    last.size = 2;
    last.drive = 0;
    axles.push_back(last);

    const TiXmlElement* splines = child("Splines");
    if (const TiXmlElement* list = child("Cogs")) {
        for (const TiXmlElement* e = list->FirstChildElement("cog"); e; e = e->NextSiblingElement()) {
            CogWheel cog;
            cog.texture = ReadTexture(e->FirstChildElement("texture"), "id");
            cog.mask = ReadTexture(e->FirstChildElement("maskTexture"), "id");
            cog.axleTexture = axleTexture;
            const std::string type = Xml::ReadString(e, "type");
            cog.small = type == "small";
            if (type != "small" && type != "big")
                Log::Instance().Write("QuestMiniGameCog: a cog of type \"" + type + "\" is a big cog");
            cog.home = ReadPoint(e);
            const std::string spline = Xml::ReadString(e, "showSpline");
            const TiXmlElement* intro =
                splines && !spline.empty() ? splines->FirstChildElement(spline.c_str()) : nullptr;
            if (intro) {
                cog.hasIntro = true;
                cog.introStart = Coordinate(intro, "start");
                cog.introTime = Coordinate(intro, "time");
                for (const TiXmlElement* p = intro->FirstChildElement("point"); p;
                     p = p->NextSiblingElement("point")) {
                    // UpdateIntro reads the curves with a fraction from 0 to 1, so key times are
                    // shares of the intro's length and not seconds.
                    const float time = Coordinate(p, "time");
                    cog.introX.AddKey(time, Coordinate(p, "x"));
                    cog.introY.AddKey(time, Coordinate(p, "y"));
                    cog.introAngle.AddKey(time, Coordinate(p, "angle"));
                }
            }
            cogs.push_back(std::move(cog));
        }
    }
    flyIn.Read(splines ? splines->FirstChildElement("flyspline") : nullptr);
    dim.Clear();
    dim.addKey(0.0f);
    dim.addKey(0.7f);
    dim.CalculateGradient(false);
    playTime = 0.0f;
}

// Returns the first match in list order, not the nearest, or -1. The range is a square: at 40, an
// axle off by 39 in both x and y counts although it is about 55 away.
int QuestMiniGameCog::FreeAxleNear(const FPoint& point, float range) const
{
    for (std::size_t i = 0; i < axles.size(); ++i) {
        const CogAxle& a = axles[i];
        if (a.size == 0 && a.drive != 0 && std::fabs(a.position.x - point.x) < range &&
            std::fabs(a.position.y - point.y) < range)
            return static_cast<int>(i);
    }
    return -1;
}

// One pass from front to back is enough, since each axle reads a predecessor that has already been
// updated. With the start at 3, a chain of meshed cogs gets 2, 3, 2 and so on.
void QuestMiniGameCog::PropagateDrive(int from)
{
    // The start axle has no predecessor and keeps its drive; a negative index would wrap round in
    // the cast below.
    if (from <= 0)
        return;
    for (std::size_t i = std::size_t(from) + 1; i < axles.size(); ++i) {
        CogAxle& a = axles[i];
        if (a.size != 1 && a.size != 2)
            continue;
        const CogAxle& before = axles[i - 1];
        // An idle or empty axle breaks the chain for the next one. A driven predecessor that is
        // too far away leaves the drive here unchanged.
        if (before.drive == 1) {
            a.drive = 1;
        } else if (a.position.GetDistanceTo(before.position) - AxleCogRadius(a) - AxleCogRadius(before) <
                   kMeshGap) {
            if (before.drive == 3)
                a.drive = 2;
            else if (before.drive == 2)
                a.drive = 3;
        }
    }
}

void QuestMiniGameCog::AddEffect(const std::string& name, const FPoint& position)
{
    EffectList_Add(effects, name, position);
}

void QuestMiniGameCog::AcceptMessage(std::string text)
{
    // Opening works only from idle, so a repeated "show" doesn't restart the board. The other two
    // need an open board: "hide" closes it at once, and "skip" waits in state 5 first.
    if (text == "show") {
        if (state == kIdle) {
            t = 0.0f;
            state = 0;
        }
    } else if (text == "hide") {
        if (state != kIdle) {
            t = 0.0f;
            state = 4;
        }
    } else if (text == "skip") {
        if (state != kIdle) {
            t = 0.0f;
            state = 5;
        }
    }
}

void QuestMiniGameCog::RunMotor()
{
    PlayMiniGameSound("RunCog");
    motorTime = 0.0f;
    // Cogs that are shaking, flying home or held don't join in. Setting the time to 0 starts the
    // jitter envelope from its beginning.
    for (CogWheel& cog : cogs)
        if (cog.state != 3 && cog.state != 4 && cog.state != 5) {
            cog.jitterTime = 0.0f;
            cog.jitterOn = true;
            cog.jitter = IPoint();
        }
    AddEffect("Air_Quest_Motor_final", kPanelCentre);
    AddEffect("Air_Quest_Motor_final 2", kPanelCentre);
    state = 3;
}

void QuestMiniGameCog::UpdateCogs(float dt)
{
    playTime += dt;
    if (state == 3) {
        // Dividing by pi makes the run last 2 pi seconds, about 6.3. The turning speeds up from
        // nothing during the first half, the same pi seconds as the cogs' jitter, and runs at full
        // speed during the second.
        motorTime += dt / kPi;
        phase += dt * ::ClampFloat01(motorTime);
        if (motorTime > 2.0f) {
            motorTime = 0.0f;
            state = 4;
            t = 0.0f;
        }
    } else {
        phase += dt;
    }
    // The excess is dropped, not carried over, because Turn advances its step only at an exact 0.
    // This must come before the calls that use the phase.
    if (phase > 1.0f)
        phase = 0.0f;
    startAngle = Turn(startStep, 6, phase, 60.0f);
    for (CogWheel& cog : cogs)
        cog.Update(*this, dt, phase);
    const CogAxle& last = axles.back();
    if (last.drive == 2 || last.drive == 3) {
        const float l = Turn(endStep, 12, phase, 30.0f);
        // The end turns against the axle before it: drive 2 there subtracts its turn, so the end
        // adds its own.
        const bool forward = axles.size() >= 2 && axles[axles.size() - 2].drive == 2;
        endAngle = last.phaseOffset + (forward ? l : -l);
        // State 4 may have been set earlier in this same call while the last axle is still driven;
        // without that test the motor would start again and the board would not close.
        if (state != 3 && state != 4)
            RunMotor();
    } else {
        endAngle = last.phaseOffset;
    }
    if (state == 1) {
        introTime += dt;
        bool resting = true;
        // The board goes on to state 2 only when no cog is left flying, but the motor can start
        // before that, and state 3 then ends the intro.
        for (CogWheel& cog : cogs) {
            if (!cog.Resting())
                cog.UpdateIntro(introTime);
            resting = resting && cog.Resting();
        }
        if (resting)
            state = 2;
    }
}

// Opening takes two thirds of a second and closing half a second. Closing plays the same pose and
// dim curves backwards by passing 1 - t.
void QuestMiniGameCog::Update(float dt)
{
    switch (state) {
    case 0:
        t += 1.5f * dt;
        if (t > 1.0f) {
            state = 1;
            SendStartMiniGame();
            t = 1.0f;
        }
        flyIn.SetPose(t);
        dimValue = dim.getGlobalFrame(t);
        break;
    case 1:
    case 2:
    case 3:
        UpdateCogs(dt);
        break;
    case 4:
        t += 2.0f * dt;
        if (t > 1.0f) {
            t = 1.0f;
            state = kIdle;
            // The board is gone: the quest screen takes its clicks again.
            SendEndMiniGame();
            // Each way of closing passes through here, so "hide" and "skip" deliver the finish
            // text as well as a solved board.
            DeliverFinishText(finishText);
        }
        flyIn.SetPose(1.0f - t);
        dimValue = dim.getGlobalFrame(1.0f - t);
        break;
    case 5:
        // A pause of one second with the board still open; the cogs stand still, since UpdateCogs
        // isn't called in this state.
        t += dt;
        if (t > 1.0f) {
            state = 4;
            t = 0.0f;
        }
        break;
    default:
        break;
    }
    // Outside the switch, so effects advance in every state, idle included.
    EffectList_Update(effects, dt);
}

void QuestMiniGameCog::MouseMove(const IPoint& point)
{
    if (state == kIdle)
        return;
    bool over = false;
    // The call stands before the ||, so each cog gets the move even after one has reported a hit;
    // otherwise a held cog could stop following the pointer.
    for (CogWheel& cog : cogs)
        over = cog.MouseMove(*this, FPoint(point)) || over;
    if (over) {
        SetCursorLook(CursorLook::Hover);
        SetCursorMode(1);
    } else if (hover) {
        // Back to the normal look once, so other objects keep theirs.
        SetCursorLook(CursorLook::Normal);
        SetCursorMode(0);
    }
    hover = over;
}

bool QuestMiniGameCog::MouseDown(const IPoint& point)
{
    if (state == kIdle)
        return false;
    // The play time stays 0 until UpdateCogs first runs, so clicks during the first opening don't
    // reach the script.
    if (playTime > 0.0f) {
        ++scriptCalls;
        CallLuaFunctionWithMessage("AirQuestEvent", Message("OnClickMiniGameCog"));
    }
    const FPoint p(point);
    // A held cog takes the click before the others, wherever it stands in the list. The right
    // button is tested only afterwards, because it sends a held cog home but does nothing without
    // one.
    for (CogWheel& cog : cogs)
        if (cog.state == 5 && cog.Click(*this, p))
            return false;
    if (MiniGameRightButton())
        return false;
    for (CogWheel& cog : cogs)
        if (cog.state != 5)
            cog.Click(*this, p);
    return false;
}

void QuestMiniGameCog::MouseUp(const IPoint&) {}

void QuestMiniGameCog::DrawMaskedCog(Render::Texture* picture, Render::Texture* mask, const FPoint& centre,
                                     float angle) const
{
    DrawMaskedQuad(picture, mask, centre, angle, 0.0f);
    DrawCentred(axleTexture, centre);
}

void QuestMiniGameCog::Draw()
{
    if (state == kIdle)
        return;
    // The dimming is a plain black rectangle, so texturing is off for it and on again for the
    // pictures. At the full 0.7 its alpha is 0.7 * 255 = 178.5 before rounding.
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0, static_cast<unsigned char>(math::Round(::ClampFloat01(dimValue) * 255.0f))));
    Render::DrawRect(IRect(0, 0, Render::device->GetWindowWidth(), Render::device->GetWindowHeight()));
    Render::PopColor();
    Render::device->EnableTexturing(true);

    BeginPanel(flyIn, descriptor ? descriptor->GetTexture() : nullptr, kPanelCentre);
    for (const CogAxle& axle : axles)
        DrawCentred(axle.texture, axle.position);
    // The loose cogs and the shadows appear only after the opening. Shadows are drawn before the
    // wheels, so they fall on the board and not across a neighbouring cog.
    if (state != 0) {
        Render::PushColor(Color(0, 0, 0, 77));
        DrawCentredRotated(startTexture, startPosition + kShadowOffset, -startAngle);
        for (const CogWheel& cog : cogs)
            if (cog.state != 5)
                cog.DrawShadow(kShadowOffset);
        DrawCentredRotated(endTexture, endPosition + kShadowOffset, -endAngle);
        Render::PopColor();
    }
    EffectList_Draw(effects);
    DrawMaskedCog(startTexture, startMask, startPosition, startAngle);
    DrawMaskedCog(endTexture, endMask, endPosition, endAngle);
    if (state != 0) {
        for (const CogWheel& cog : cogs)
            if (cog.state != 3 && cog.state != 4 && cog.state != 5)
                cog.Draw(FPoint());
        // Moving cogs come in a second pass, each right after its own shadow, so they pass over
        // the seated ones.
        for (const CogWheel& cog : cogs) {
            if (cog.state == 3 || cog.state == 4) {
                Render::PushColor(Color(0, 0, 0, 77));
                cog.DrawShadow(kShadowOffset);
                Render::PopColor();
                cog.Draw(FPoint());
            } else if (cog.state == 5) {
                Render::PushColor(Color(0, 0, 0, 77));
                // The held cog is raised by 8 and its shadow lies further off than the usual -6,
                // which makes it look lifted from the board.
                cog.DrawShadow(FPoint(2.0f, -10.0f));
                Render::PopColor();
                cog.Draw(FPoint(0.0f, 8.0f));
            }
        }
    }
    EndPanel();
}

bool QuestMiniGameCog::SaveState() { return SaveGameState(*this, state); }

bool QuestMiniGameCog::LoadState()
{
    std::int32_t loaded = state;
    if (!LoadGameState(*this, loaded))
        return false;
    // "show" works only from idle, so the state is reset first. Whatever open state was stored,
    // even the motor run, the board starts again from its opening; a failed load leaves the state
    // alone.
    state = kIdle;
    if (loaded != kIdle)
        AcceptMessage("show");
    return true;
}

}  // namespace Quest
