/*
 * Runs the lever puzzle from the opening flight to the finish text. Update drives the state
 * machine, while the mouse handlers turn clicks into bolt, branch and button actions. A shut bolt
 * opens only at certain lever angles, and UpdateLimits then turns the open bolts into the range
 * that the lever's next Update clamps to. The start button solves the board once the bolts are
 * open and the branch is gone or leaving; otherwise the cogs only shudder. Hit tests subtract the
 * board's origin from the mouse point, while drawing relies on the board matrix.
 */
#include "game/quest/minigames/QuestRichagMinigame.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/minigames/MaskedQuad.h"
#include "game/quest/minigames/QuestKristalMinigame.h"
#include "game/quest/minigames/QuestZamkiMinigame.h"
#include "game/widgets/HandButtonSimple.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kAdditive = 2;

// A null element, a NaN or an infinity gives 0, and the clamp to a million either way keeps
// positions small enough for the float to int casts in the hit tests.
float Coordinate(const TiXmlElement* e, const char* name)
{
    const float v = e ? Xml::ReadFloat(e, name) : 0.0f;
    return std::isfinite(v) ? ::ClampFloat(v, -1.0e6f, 1.0e6f) : 0.0f;
}

Render::Texture* Fixed(const char* id) { return Core::resourceManager.GetTexture(id); }

float Trunc(float v) { return std::trunc(v); }

void DrawAt(Render::Texture* texture, const FPoint& at)
{
    if (texture)
        texture->DrawAtFloat(at);
}

// The picture again, additively, at the alpha.
void DrawAdditive(Render::Texture* texture, const FPoint& at, float alpha)
{
    if (texture == nullptr)
        return;
    // Adds light on top of the normal picture, so callers draw that first under the same matrix.
    // Alpha and blend mode are both put back, or later pictures would come out additive too.
    Render::device->SetBlendMode(kAdditive);
    Render::PushAlpha(alpha);
    texture->DrawAtFloat(at);
    Render::PopAlpha();
    Render::device->SetBlendMode(0);
}

// Only changes the current matrix, so callers wrap it in PushMatrix and PopMatrix. The last step
// moves the pivot back, so what follows is still placed in unturned coordinates.
void RotateAbout(const FPoint& pivot, float degrees)
{
    Render::device->Translate(math::Vector3(pivot.x, pivot.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), degrees);
    Render::device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
}

// A glow phase that wraps while hovered and runs back down otherwise.
void Glow(float& phase, bool hovered, float delta)
{
    if (hovered) {
        // Callers draw with the sine of phase times pi, which is 0 at both 0 and 1, so the jump
        // back to 0 does not show.
        phase += delta;
        if (phase > 1.0f)
            phase = 0.0f;
    } else if (phase > 0.0f) {
        phase = std::max(0.0f, phase - delta);
    }
}
}  // namespace

void DrawMaskedRotated(Render::Texture* cog, Render::Texture* mask, const FPoint& centre, float angle)
{
    DrawMaskedQuad(cog, mask, centre, angle, 0.0f);
}

// -------------------------------------------------------------- RichagLever

FPoint RichagLever::Local(const FPoint& p) const
{
    // Gives the vector from the lever's pivot to a screen point. The lever's own turn is not
    // undone here; Hit does that.
    const FPoint d = p - origin;
    return FPoint(Trunc(d.x), Trunc(d.y)) - FPoint(pivot);
}

bool RichagLever::Hit(int tolerance, const FPoint& v) const
{
    // Turning the vector back by the lever's angle brings it into the frame of the unturned
    // picture, where its pixels can be looked up.
    const FPoint r = v.Rotated(-angle * kPi / 180.0f);
    return TextureHitTestNear(tolerance, static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                              texture);
}

void RichagLever::Press(const FPoint& p)
{
    const FPoint v = Local(p);
    // Both vectors start equal, so a press without movement leads to a step of about 0.
    dragStart = dragCurrent = v;
    if (Hit(2, v)) {
        PlayMiniGameSound("RichagClick");
        dragging = true;
        startAngle = angle;
        step = 0.0f;
    }
}

void RichagLever::MouseMove(const FPoint& p)
{
    // During a drag only the target vector changes and hover keeps its last value. Update does the
    // turning, so the lever goes on following between mouse events.
    if (dragging)
        dragCurrent = (p - origin) - FPoint(pivot);
    else
        hover = Hit(1, Local(p));
}

void RichagLever::Update(float dt)
{
    if (dragging) {
        // Only directions count: the copies are normalised, so the mouse's distance from the pivot
        // does not affect the turn.
        FPoint a = dragStart;
        FPoint b = dragCurrent;
        a.Normalize();
        b.Normalize();
        float c = a.Dot(b);
        // Rounding can push the dot product of two unit vectors just past 1. Pulling it back keeps
        // the step within 180 degrees.
        if (std::fabs(c) > 1.0f)
            c /= std::fabs(c);
        // The cross product gives the direction and the dot product the size. Vectors 60 degrees
        // apart give c = 0.5 and a step of 45; at 10 degrees c is about 0.985 and the step about
        // 1.4, so the lever eases towards the mouse.
        float s = a.Cross(b);
        if (std::fabs(s) > 1.1920929e-7f)
            s = s > 0.0f ? 1.0f : -1.0f;
        // Towards the mouse: with y up a positive cross product is a turn
        // counter-clockwise, the way a positive angle turns the lever.
        step = s > 0.0f ? (1.0f - c) * 90.0f : -(1.0f - c) * 90.0f;
        // The grab vector turns along with the lever, which leaves only the remaining gap for the
        // next Update. It stays put when the step would reach or pass a limit.
        if (lower < angle + step && angle + step < upper)
            dragStart.Rotate(step * kPi / 180.0f);
        const float wanted = angle + step;
        angle = ::ClampFloat(wanted, lower, upper);
        // A clamp that changed the value means the lever ran into a limit. atLimit lets the sound
        // play once on arrival and arms it again when a wanted angle fits.
        if (angle != wanted) {
            if (!atLimit)
                PlayMiniGameSound("RichagGoodDrag");
            atLimit = true;
        } else {
            atLimit = false;
        }
    }
    Glow(glow, hover, dt / 1.5f);
}

void RichagLever::Draw() const
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(pivot.x), float(pivot.y), 0.0f));
    RotateAbout(FPoint(-3.0f, 4.0f), angle);
    DrawAt(texture, FPoint());
    if (glow > 0.0f)
        DrawAdditive(texture, FPoint(), 0.4f * std::fabs(std::sin(glow * kPi)));
    Render::device->PopMatrix();
    // Drawn after PopMatrix, so the cover stays fixed on the board while the lever turns beneath
    // it.
    DrawAt(cover, FPoint(137.0f, 10.0f));
}

// --------------------------------------------------------------- RichagLock

bool RichagLock::IsHit(const FPoint& p) const
{
    // Tests against the resting position, so the jiggle offset added in Draw does not move the
    // clickable area.
    const int x = static_cast<int>(p.x - Trunc(origin.x) - Trunc(position.x));
    const int y = static_cast<int>(p.y - Trunc(origin.y) - Trunc(position.y) - 10.0f);
    return TextureHitTestNear(0, x, y, texture);
}

bool RichagLock::TryOpen(float a)
{
    // Opens outside the blocked range or strictly within 1 degree of canOpenAngle. With a range of
    // 20 to 60 and canOpenAngle 40, it opens at 20, 40.5 and 61, but at 50 it stays shut and
    // jiggles.
    if (a <= startBlockAngle || a > endBlockAngle || (canOpenAngle - 1.0f < a && a < canOpenAngle + 1.0f)) {
        open = true;
        position = openPosition;
        jiggling = false;
        jiggle = 0.0f;
        jiggleCount = 0;
        return true;
    }
    // A refused press during a jiggle lets it run on instead of restarting it.
    if (!jiggling) {
        jiggling = true;
        jiggleCount = 0;
    }
    return false;
}

bool RichagLock::Press(const FPoint& p, float leverAngle)
{
    if (!IsHit(p))
        return false;
    PlayMiniGameSound("RichagClick");
    // Shutting works at any lever angle; only opening asks TryOpen. True means the bolt changed,
    // which makes the caller recompute the lever's limits.
    if (open) {
        open = false;
        position = closedPosition;
        return true;
    }
    return TryOpen(leverAngle);
}

void RichagLock::Update(float dt)
{
    if (jiggling) {
        // Even counts slide out and odd counts slide back, at 3 per second. The jiggle ends at
        // count 8, after four trips out and back in about 2.7 seconds, with the bolt at rest
        // again.
        if (jiggleCount % 2 == 0) {
            jiggle += 3.0f * dt;
            if (jiggle > 1.0f) {
                jiggle = 1.0f;
                ++jiggleCount;
            }
        } else {
            jiggle -= 3.0f * dt;
            if (jiggle < 0.0f) {
                jiggle = 0.0f;
                ++jiggleCount;
            }
        }
        if (jiggleCount > 7) {
            jiggling = false;
            jiggle = 0.0f;
            jiggleCount = 0;
        }
    }
    Glow(glow, hover, dt / 1.3f);
}

void RichagLock::Draw() const
{
    Render::device->PushMatrix();
    FPoint at = position;
    // At most a sixth of the way to the open position: a bolt that opens 60 pixels away shifts by
    // up to 10.
    if (jiggling)
        at += (openPosition - closedPosition) / 6.0f * jiggle;
    Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
    DrawAt(texture, FPoint());
    if (glow > 0.0f)
        DrawAdditive(texture, FPoint(), 0.6f * std::fabs(std::sin(glow * kPi)));
    Render::device->PopMatrix();
}

// ------------------------------------------------------ QuestRichagMinigame

QuestRichagMinigame::QuestRichagMinigame(QuestItemDescriptor* descriptor)
    : QuestMiniGame(descriptor, "QuestRichagMinigame", kFile)
{
    flyIn.position = FPoint(190.0f, 50.0f);
    flyIn.currentZoom = 1.0f;
    flyIn.currentAlpha = 1.0f;
}

// Defaulted here, where HandButtonSimple is a complete type; unique_ptr needs that to delete the
// button, and the header only declares the class.
QuestRichagMinigame::~QuestRichagMinigame() = default;

void QuestRichagMinigame::LoadSettings(const TiXmlElement* root, const std::string& /*source*/)
{
    branchPresent = true;
    branchLeaving = false;
    branchProgress = 0.0f;
    shuddering = false;
    allOpen = false;
    // A missing element is logged, but loading goes on with game null, which gives a board without
    // bolts.
    const TiXmlElement* game = root ? root->FirstChildElement("RichagMiniGame") : nullptr;
    if (root && !game)
        Log::Instance().WriteError("QuestRichagMinigame", "no \"RichagMiniGame\" element");
    finishText = ChildString(game, "MessageOnFinish", "message");

    Layer* layer = Core::gui.getLayer("QuestLayer");
    GUI::Widget* owner = layer ? layer->getWidget("QuestWidgetName") : nullptr;
    button = std::make_unique<HandButtonSimple>("start_button", owner, 378, 296, Fixed("#richag_start_normal"),
                                                Fixed("#richag_start_active"), Fixed("#richag_start_press"));

    // Replacing the whole lever restores its pinned starting range of -1.5 to 0.5. The bolts read
    // below do not alter it; later changes come from UpdateLimits.
    lever = RichagLever();
    lever.texture = Fixed("#water_mini_zator");
    lever.cover = Fixed("#water_mini_zator_top");
    // Copied before the fly-in path below moves flyIn.position to its first frame. On the first
    // load this is the constructor's 190, 50; copied later, the hit tests would use the start of
    // the flight.
    lever.origin = flyIn.position;

    locks.clear();
    if (const TiXmlElement* zamki = game ? game->FirstChildElement("Zamki") : nullptr)
        for (const TiXmlElement* e = zamki->FirstChildElement("zamok"); e; e = e->NextSiblingElement("zamok")) {
            RichagLock bolt;
            bolt.texture = MiniGameTexture(Xml::ReadString(e, "textureID"));
            bolt.origin = flyIn.position;
            bolt.openPosition = FPoint(Coordinate(e, "openPosX"), Coordinate(e, "openPosY"));
            bolt.closedPosition = FPoint(Coordinate(e, "closePosX"), Coordinate(e, "closePosY"));
            // Any value but the exact word "open" makes a shut bolt.
            bolt.open = Xml::ReadString(e, "state") == "open";
            bolt.position = bolt.open ? bolt.openPosition : bolt.closedPosition;
            bolt.startBlockAngle = Coordinate(e, "startBlockAngle");
            bolt.endBlockAngle = Coordinate(e, "endBlockAngle");
            bolt.canOpenAngle = Coordinate(e, "canOpenAngle");
            locks.push_back(bolt);
        }

    const TiXmlElement* splines = game ? game->FirstChildElement("Splines") : nullptr;
    flyIn.Read(splines ? splines->FirstChildElement("flyspline") : nullptr);
    // Sampling needs at least one path key; the board then waits at the first frame of its flight.
    if (!flyIn.path.keys().empty()) {
        flyIn.position = flyIn.path.getGlobalFrame(0.0f);
        flyIn.currentAngle = flyIn.angle.getGlobalFrame(0.0f);
        flyIn.currentZoom = flyIn.zoom.getGlobalFrame(0.0f);
        flyIn.currentAlpha = flyIn.alpha.getGlobalFrame(0.0f);
    }

    branch = Fixed("#water_mini_vetka");
    rim = Fixed("#water_mini_obod");
    mechanismTop = Fixed("#water_mini_mehanizm_top");
    goldCog = Fixed("#water_mini_gold_cog");
    goldMask = Fixed("#water_mini_gold_cog_mask");
    const char* const cogIds[3] = {"#water_mini_cog0", "#water_mini_cog1", "#water_mini_cog2"};
    const char* const maskIds[3] = {"#water_mini_cog_mask0", "#water_mini_cog_mask1", "#water_mini_cog_mask2"};
    for (int i = 0; i < 3; ++i) {
        cogs[i] = Fixed(cogIds[i]);
        masks[i] = Fixed(maskIds[i]);
    }
}

FPoint QuestRichagMinigame::BoardSize() const
{
    Render::Texture* picture = descriptor ? descriptor->GetTexture() : nullptr;
    if (picture == nullptr)
        return FPoint();
    const IRect rect = picture->GetRect();
    return FPoint(static_cast<float>(rect.width), static_cast<float>(rect.height));
}

void QuestRichagMinigame::AcceptMessage(std::string text)
{
    if (text == "show") {
        // From idle this opens the board; while the board is up, the same message sends it out
        // through states 3 and 4, finish text included. LoadState depends on this difference.
        if (state == kIdle) {
            state = 1;
            t = 0.0f;
        } else {
            state = 3;
            shuddering = false;
        }
    } else if (text == "skip") {
        if (state != kIdle) {
            state = 3;
            PlayMiniGameSound("RichagGood");
        }
    }
}

void QuestRichagMinigame::UpdateLimits(const RichagLock& bolt)
{
    const float a = lever.angle;
    if (!bolt.open) {
        // While pinned, shutting some other bolt must not free the lever. The pinning bolt is
        // known by its limits: the starting range of -1.5 to 0.5 fits a bolt with canOpenAngle
        // -0.5. Exact comparison works because UpdateLimits stores the same sums.
        if (lever.pinned && !(lever.lower == bolt.canOpenAngle - 1.0f && lever.upper == bolt.canOpenAngle + 1.0f))
            return;
        lever.pinned = false;
        // Starts from the full range and narrows it by the open bolts. Upper keeps the last match
        // and lower the first, so the nearest ones win when the list runs from high angles to low:
        // ranges 120 to 140, 80 to 100 and 20 to 40 at angle 60 give limits 80 and 40.
        lever.upper = 180.4f;
        for (const RichagLock& other : locks)
            if (other.open && other.startBlockAngle >= a)
                lever.upper = other.startBlockAngle;
        lever.lower = -6.0f;
        for (const RichagLock& other : locks)
            if (other.open && other.endBlockAngle <= a) {
                lever.lower = other.endBlockAngle;
                break;
            }
        return;
    }
    if (bolt.startBlockAngle <= a && a <= bolt.endBlockAngle && std::fabs(a - bolt.canOpenAngle) < 1.0f) {
        lever.pinned = true;
        lever.lower = bolt.canOpenAngle - 1.0f;
        lever.upper = bolt.canOpenAngle + 1.0f;
    } else if (a > bolt.endBlockAngle && bolt.endBlockAngle > lever.lower) {
        // With the lever beyond the range, the bolt bars the way back. The limit is only ever
        // raised, so a tighter one from a nearer bolt stays; the next branch mirrors this for
        // upper.
        lever.lower = bolt.endBlockAngle;
    } else if (a < bolt.startBlockAngle && bolt.startBlockAngle < lever.upper) {
        lever.upper = bolt.startBlockAngle;
    }
}

void QuestRichagMinigame::Solve()
{
    state = 3;
    // State 3 uses shudder as its timer, so it starts at 0 to get the full turn.
    shudder = 0.0f;
    PlayMiniGameSound("RichagGood");
}

void QuestRichagMinigame::Update(float dt)
{
    if (button)
        button->Update(dt);
    switch (state) {
    case 1:
        t += 2.0f * dt;
        flyIn.SetPose(t);
        if (t > 1.0f) {
            SendStartMiniGame();
            t = 1.0f;
            state = 2;
        }
        break;
    case 2:
        if (shuddering) {
            shudder += dt / 1.1f;
            // Three full swings of 3 degrees either way in 1.1 seconds. The sine is back near 0
            // when shudder reaches 1, so clearing turn causes no jump.
            turn = 3.0f * std::sin(6.0f * kPi * shudder);
            if (shudder > 1.0f) {
                shuddering = false;
                shudder = 0.0f;
                turn = 0.0f;
            }
        }
        if (branchLeaving) {
            // One second of fading. branchPresent drops only at the end, and that releases the two
            // jammed cogs in Draw.
            branchProgress += dt;
            if (branchProgress > 1.0f) {
                branchPresent = false;
                branchLeaving = false;
            }
        }
        lever.Update(dt);
        for (RichagLock& bolt : locks)
            bolt.Update(dt);
        break;
    case 3:
        shudder += dt / 2.0f;
        turn = 500.0f * std::min(shudder, 1.0f);
        if (shudder > 1.0f) {
            state = 4;
            t = 0.0f;
        }
        break;
    case 4:
        t += 2.0f * dt;
        // Plays the opening flight backwards, again in half a second.
        flyIn.SetPose(1.0f - t);
        if (t > 1.0f) {
            t = 1.0f;
            state = kIdle;
            // The board is gone: the quest screen takes its clicks again.
            SendEndMiniGame();
            DeliverFinishText(finishText);
        }
        break;
    default:
        break;
    }
}

void QuestRichagMinigame::MouseMove(const IPoint& point)
{
    if (state == kIdle)
        return;
    const FPoint p(point);
    if (button)
        button->MouseMove(point);
    lever.MouseMove(p);
    for (RichagLock& bolt : locks) {
        // A bolt loses its glow at once when the mouse leaves, while the lever's glow runs down in
        // Update.
        bolt.hover = bolt.IsHit(p);
        if (!bolt.hover)
            bolt.glow = 0.0f;
    }
}

bool QuestRichagMinigame::MouseDown(const IPoint& point)
{
    if (state != 2)
        return false;
    const FPoint p(point);
    // The button gets the press first, even when the branch then takes the click.
    const bool onButton = button && button->MouseDown(point);
    if (branchPresent && !branchLeaving &&
        TextureHitTestNear(5, static_cast<int>(std::floor(p.x - flyIn.position.x - 25.0f)),
                           static_cast<int>(std::floor(p.y - flyIn.position.y - 195.0f)), branch)) {
        branchLeaving = true;
        branchProgress = 0.0f;
        SetCursorLook(CursorLook::Pressed);
        return true;
    }
    if (!shuddering && onButton) {
        SetCursorLook(CursorLook::Pressed);
        // With no bolts all_of is true, so only the branch can block. A branch already fading no
        // longer counts.
        allOpen = std::all_of(locks.begin(), locks.end(), [](const RichagLock& b) { return b.open; });
        if (!allOpen || (branchPresent && !branchLeaving)) {
            shuddering = true;
            shudder = 0.0f;
            PlayMiniGameSound("RichagBad");
        } else {
            Solve();
        }
        return true;
    }
    // There is no return between lever and bolts, so one press can reach both where their pictures
    // overlap.
    lever.Press(p);
    for (RichagLock& bolt : locks)
        if (bolt.Press(p, lever.angle)) {
            SetCursorLook(CursorLook::Pressed);
            // Has to follow Press, because UpdateLimits reads the bolt's new open flag.
            UpdateLimits(bolt);
        }
    return false;
}

void QuestRichagMinigame::MouseUp(const IPoint& point)
{
    if (state == kIdle)
        return;
    if (button)
        button->MouseUp(point);
    lever.dragging = false;
    SetCursorLook(CursorLook::Normal);
}

void QuestRichagMinigame::Draw()
{
    if (state == kIdle)
        return;
    BeginTurnedBoard(flyIn, BoardSize());
    if (Render::Texture* picture = descriptor ? descriptor->GetTexture() : nullptr)
        picture->DrawAtFloat(FPoint());
    // Two flashes per shudder: 0 at shudder 0, 0.5 and 1, and about 0.35 at 0.25 and 0.75.
    const float shudderAlpha = std::sin(kPi * shudder) * (1.0f - std::cos(4.0f * kPi * shudder)) / 4.0f;
    DrawMaskedRotated(cogs[2], masks[2], FPoint(125.0f, 232.0f), -turn);
    if (branchPresent && branch) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(25.0f, 195.0f, 0.0f));
        RotateAbout(FPoint(81.0f, 2.0f), turn);
        Render::PushAlpha(std::max(0.0f, 1.0f - branchProgress));
        branch->DrawAtFloat(FPoint());
        Render::PopAlpha();
        if (!branchLeaving && shuddering)
            DrawAdditive(branch, FPoint(), shudderAlpha);
        Render::device->PopMatrix();
    }
    // The branch jams these two cogs, while the third and the gold one still twitch. At a turn of
    // 100 without the branch, they stand at 100 and 150 degrees.
    const float still = branchPresent ? 0.0f : 1.0f;
    DrawMaskedRotated(cogs[1], masks[1], FPoint(217.0f, 194.0f), turn * still);
    DrawMaskedRotated(cogs[0], masks[0], FPoint(288.0f, 299.0f), 1.5f * turn * still);
    DrawAt(mechanismTop, FPoint(-1.0f, -6.0f));
    DrawMaskedRotated(goldCog, goldMask, FPoint(295.0f, 146.0f), 0.5f * turn);
    // The gold cog flashes only if a bolt was shut when start was pressed; with all of them open,
    // the branch alone flashes as the obstacle.
    if (!allOpen && shuddering && goldCog) {
        Render::device->SetBlendMode(kAdditive);
        Render::PushAlpha(shudderAlpha);
        DrawMaskedRotated(goldCog, goldMask, FPoint(295.0f, 146.0f), 0.5f * turn);
        Render::PopAlpha();
        Render::device->SetBlendMode(0);
    }
    for (const RichagLock& bolt : locks)
        bolt.Draw();
    lever.Draw();
    DrawAt(rim, FPoint(0.0f, 3.0f));
    if (button)
        button->Draw(IPoint(static_cast<int>(flyIn.position.x), static_cast<int>(flyIn.position.y)), 1.0f);
    EndTurnedBoard();
}

bool QuestRichagMinigame::SaveState() { return SaveGameState(*this, state); }

bool QuestRichagMinigame::LoadState()
{
    // Read into a local, so a failed load leaves state untouched.
    std::int32_t loaded = state;
    if (!LoadGameState(*this, loaded))
        return false;
    state = loaded;
    if (loaded != kIdle) {
        // The message opens the board only from idle; with the loaded number still in place it
        // would begin the ending. An unfinished game thus flies in again from the start.
        state = kIdle;
        AcceptMessage("show");
    }
    return true;
}

}  // namespace Quest
