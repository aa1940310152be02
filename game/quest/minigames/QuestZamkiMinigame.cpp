/*
 * Runs a puzzle in which keys are picked off a ring and tried on locks hanging from a chain.
 * LoadSettings fills the lists of locks and keys, the "show" message starts the fly-in, and
 * presses are acted on only once that has ended. A matching press moves a key and its lock out of
 * rest together; Update then advances each on its own timer. When the locks all read open, the
 * board waits, flies out and delivers its closing text. Game, key and lock each have their own
 * number called state, with separate meanings.
 */
#include "game/quest/minigames/QuestZamkiMinigame.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/QuestItemDescriptor.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/StreamingAnimation.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.14159265358979f;
// The ring's area: a press there only sends held keys back.
const FPoint kRingCentre(95.0f, 528.0f);
constexpr float kRingRadius = 180.0f;
constexpr int kTolerance = 5;
const FPoint kPanelCentre(400.0f, 270.0f);

// Positions become whole pixels for the hit tests and the animation: a
// coordinate past any screen is held to a range an int keeps.
float Coordinate(const TiXmlElement* e, const char* name)
{
    const float v = Xml::ReadFloat(e, name);
    // NaN and infinity become 0 before the clamp, so an infinite value does not end up at the
    // limit of the range.
    if (!std::isfinite(v))
        return 0.0f;
    return ::ClampFloat(v, -1.0e6f, 1.0e6f);
}

FPoint ReadPosition(const TiXmlElement* e)
{
    return e ? FPoint(Coordinate(e, "posX"), Coordinate(e, "posY")) : FPoint();
}

MiniGamePicture ReadPicture(const TiXmlElement* e, const char* textureAttribute)
{
    MiniGamePicture picture;
    if (e) {
        picture.texture = MiniGameTexture(Xml::ReadString(e, textureAttribute));
        picture.position = ReadPosition(e);
    }
    return picture;
}

// Takes a point already relative to the picture's position. A missing texture counts as a miss,
// because TextureHitTestNear checks for it.
bool HitsPicture(const Render::Texture* texture, const FPoint& local)
{
    const IPoint p = local.ToIPoint();
    return TextureHitTestNear(kTolerance, p.x, p.y, texture);
}

// Turns whatever is drawn next about the pivot, which itself stays in place. The change stays on
// the device matrix, so callers wrap it in PushMatrix and PopMatrix.
void Rotated(const FPoint& pivot, float degrees)
{
    Render::device->Translate(math::Vector3(pivot.x, pivot.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), degrees);
    Render::device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
}
}  // namespace

bool TextureHitTestNear(int tolerance, int x, int y, const Render::Texture* texture)
{
    if (texture == nullptr)
        return false;
    const IRect rect = texture->GetRect();
    // The comparisons are strict, so column 0 and row 0 are outside too. Only the centre is held
    // inside: x = 2 with tolerance 5 scans columns -3 to 7.
    if (!(x > 0 && x < rect.width && y > 0 && y < rect.height))
        return false;
    // The scan stops at the first opaque pixel. A tolerance of 5 means up to 11 x 11 = 121 tests
    // for a point over a transparent area.
    for (int yy = y - tolerance; yy <= y + tolerance; ++yy)
        for (int xx = x - tolerance; xx <= x + tolerance; ++xx)
            if (texture->HitTest(xx, yy))
                return true;
    return false;
}

void MiniGamePicture::Draw() const
{
    if (texture)
        texture->DrawAtFloat(position);
}

// Starts the flight home from wherever the key is now. returnFrom has to be stored, since Update
// overwrites position on the way.
void LockKey::Return()
{
    state = 3;
    progress = 0.0f;
    returnFrom = position;
}

void LockKey::Update(float dt)
{
    if (state == 3) {
        // At 1.7 per second the flight lasts about 0.59 seconds.
        progress += 1.7f * dt;
        if (progress > 1.0f) {
            // Sets the exact home position, because the last step before this one stopped short of
            // it.
            position = home;
            swing = 0.0f;
            state = 0;
        } else {
            // A quarter sine starts fast and settles slowly: at progress 0.5 the key has covered
            // about 0.71 of the way. The swing uses a half sine, so it peaks at 40 degrees there
            // and is back near 0 on arrival.
            const float s = std::sin(progress * kPi / 2.0f);
            position = math::LerpPoint(returnFrom, home, s);
            swing = 40.0f * std::sin(progress * kPi);
        }
    } else if (state == 5) {
        // Progress counts down from the 1 set in MouseDown and serves directly as the opacity, so
        // the key is gone after about 0.29 seconds. Neither Update nor Draw has a branch for state
        // 4, so it then stays unseen.
        progress -= 3.4f * dt;
        if (progress < 0.0f) {
            state = 4;
            progress = 0.0f;
            alpha = 0.0f;
        } else {
            alpha = progress;
        }
    }
}

void LockKey::Draw() const
{
    switch (state) {
    case 0:
        // On the ring a key shows its ring picture, which is also the one hit-tested for picking;
        // in the hand, returning or vanishing it shows the key picture.
        if (ring)
            ring->DrawAtFloat(position);
        break;
    case 2:
        if (key)
            key->DrawAtFloat(position);
        break;
    case 3:
        if (key) {
            Render::device->PushMatrix();
            Rotated(position, swing);
            key->DrawAtFloat(position);
            Render::device->PopMatrix();
        }
        break;
    case 5:
        if (key) {
            Render::PushAlpha(alpha);
            key->DrawAtFloat(position);
            Render::PopAlpha();
        }
        break;
    default:
        break;
    }
}

void LockItem::Update(float dt)
{
    if (state == 1) {
        // Going in takes about 0.67 seconds. The fade runs three times as fast, so the key is
        // fully opaque after a third of the slide.
        progress += 1.5f * dt;
        if (progress > 1.0f) {
            state = 2;
            fade = 1.0f;
            // Progress changes meaning here, from the slide of the key to the phase of the swing,
            // and so starts again from 0.
            progress = 0.0f;
        } else {
            fade = ::ClampFloat01(3.0f * progress);
        }
    } else if (state == 2) {
        progress += dt;
        if (animation)
            animation->Update(dt);
        if (progress > 1.0f) {
            // Progress is held at 1 so that SwingAngle keeps returning the last angle of the curve
            // for an open lock.
            progress = 1.0f;
            state = 3;
        }
    }
}

// Only the body picture counts, tested at its resting place; the shackle takes no hits.
bool LockItem::IsHit(const FPoint& point) const { return HitsPicture(body.texture, point - body.position); }

// While the key goes in, progress measures the slide, so the lock is held at the curve's first
// angle until turning begins.
float LockItem::SwingAngle() const { return swing.getGlobalFrame(state == 1 ? 0.0f : progress); }

QuestZamkiMinigame::QuestZamkiMinigame(QuestItemDescriptor* descriptor)
    : QuestMiniGame(descriptor, "QuestZamkiMinigame", kFile) {}

QuestZamkiMinigame::~QuestZamkiMinigame() = default;

// Replaces the locks and keys of an earlier load. A missing element is passed on as null, and the
// picture readers turn that into an empty picture that draws nothing.
void QuestZamkiMinigame::LoadSettings(const TiXmlElement* root, const std::string& /*source*/)
{
    locks.clear();
    keys.clear();
    const TiXmlElement* game = root ? root->FirstChildElement("ZamkiGame") : nullptr;
    if (root && !game)
        Log::Instance().WriteError("QuestZamkiMinigame", "no \"ZamkiGame\" element");
    const auto child = [game](const char* name) { return game ? game->FirstChildElement(name) : nullptr; };
    finishText = ChildString(game, "MessageOnFinish", "message");
    chain = ReadPicture(child("Chain"), "id");
    ring = ReadPicture(child("Ring"), "id");
    if (const TiXmlElement* zamki = child("Zamki")) {
        for (const TiXmlElement* e = zamki->FirstChildElement("zamok"); e != nullptr; e = e->NextSiblingElement()) {
            LockItem lock;
            lock.id = Xml::ReadInt(e, "id");
            lock.body = ReadPicture(e, "texture");
            lock.shackle = ReadPicture(e->FirstChildElement("dushka"), "texture");
            lock.opened = ReadPicture(e->FirstChildElement("keyOpened"), "texture");
            if (const TiXmlElement* anim = e->FirstChildElement("animKey")) {
                const std::string id = Xml::ReadString(anim, "id");
                lock.animation = id.empty() ? nullptr : Core::resourceManager.CloneStreamingAnimation(id);
                // An empty id is logged as well. The lock still works without an animation, since
                // Update and Draw both check the pointer.
                if (!lock.animation)
                    Log::Instance().WriteError("QuestZamkiMinigame", "no streaming animation \"" + id + "\"");
                // Both points are offsets from the opened picture's position, and Draw slides the
                // animation from the start one to the end one.
                lock.animationEnd = IPoint(ChildCoordinate(anim, "AnimPos", "x"), ChildCoordinate(anim, "AnimPos", "y"));
                lock.animationStart = IPoint(ChildCoordinate(anim, "StartPos", "x"), ChildCoordinate(anim, "StartPos", "y"));
            }
            if (const TiXmlElement* anim = e->FirstChildElement("anim")) {
                lock.pivot = IPoint(Xml::ReadInt(anim, "posX"), Xml::ReadInt(anim, "posY"));
                // The points carry an angle but no time, so their order in the file is their order
                // in the swing. The gradient is computed after the last of them is in.
                for (const TiXmlElement* p = anim->FirstChildElement("point"); p != nullptr;
                     p = p->NextSiblingElement("point"))
                    lock.swing.addKey(Xml::ReadFloat(p, "angle"));
                lock.swing.CalculateGradient(false);
            }
            locks.push_back(std::move(lock));
        }
    }
    if (const TiXmlElement* keyList = child("Keys")) {
        for (const TiXmlElement* e = keyList->FirstChildElement("key"); e != nullptr; e = e->NextSiblingElement()) {
            LockKey key;
            key.key = MiniGameTexture(Xml::ReadString(e, "id"));
            key.ring = MiniGameTexture(Xml::ReadString(e, "textureRing"));
            // Position starts equal to home, so the key rests on the ring from the first frame.
            key.home = key.position = ReadPosition(e);
            key.lockId = Xml::ReadInt(e, "zamokId");
            keys.push_back(key);
        }
    }
    const TiXmlElement* splines = child("Splines");
    flyIn.Read(splines ? splines->FirstChildElement("flyspline") : nullptr);
}

void QuestZamkiMinigame::AcceptMessage(std::string text)
{
    if (text == "hide") {
        state = state == 1 ? kIdle : 0;
    } else if (text == "show") {
        // "skip" counts only during the fly-in or play. From state 3 it would send the board back
        // a step, and from idle it would run the ending of a board that is not up.
        state = 0;
    } else if (text == "skip" && (state == 0 || state == 1)) {
        state = 2;
    }
}

// Works from the hover flags left by the last MouseMove. A lock under the pointer takes precedence
// over a key on the ring.
void QuestZamkiMinigame::UpdateCursor()
{
    bool overRing = false;
    for (const LockKey& key : keys)
        overRing = overRing || (key.state == 0 && key.hovered);
    if (lockHover) {
        SetCursorMode(3);
    } else if (overRing) {
        SetCursorLook(CursorLook::Hover);
        SetCursorMode(1);
    } else {
        SetCursorLook(CursorLook::Normal);
        SetCursorMode(0);
    }
}

void QuestZamkiMinigame::Update(float dt)
{
    switch (state) {
    case 0:
        t += 2.0f * dt;
        // The fly-in lasts half a second. Holding t at 1 makes SetPose end exactly on the final
        // pose, and the change of state means the start call is made once per fly-in.
        if (t > 1.0f) {
            SendStartMiniGame();
            t = 1.0f;
            state = 1;
        }
        flyIn.SetPose(t);
        break;
    case 1: {
        for (LockItem& lock : locks)
            lock.Update(dt);
        // With an empty lock list all_of is true, so such a board goes on to state 2 in its first
        // playing update.
        const bool allOpen =
            std::all_of(locks.begin(), locks.end(), [](const LockItem& lock) { return lock.state == 3; });
        if (allOpen) {
            // The cursor is reset here because UpdateCursor no longer runs once play has ended.
            SetCursorLook(CursorLook::Normal);
            SetCursorMode(0);
            state = 2;
        } else {
            UpdateCursor();
        }
        break;
    }
    case 2:
        // The same timer fades the ring in Draw, so the ring is gone when the one-second wait is
        // over.
        waitTimer += dt;
        if (waitTimer > 1.0f) {
            state = 3;
            // t is used again for the way out: it climbs from 0 to 1 once more, while the pose is
            // given 1 - t.
            t = 0.0f;
        }
        break;
    case 3:
        t += 2.0f * dt;
        if (t > 1.0f) {
            t = 1.0f;
            state = kIdle;
            // The board is gone: the quest screen takes its clicks again.
            SendEndMiniGame();
            DeliverFinishText(finishText);
        }
        flyIn.SetPose(1.0f - t);
        break;
    default:
        break;
    }
    // Keys advance in every game state, so a key still flying home when the last lock opens can
    // finish its flight.
    for (LockKey& key : keys)
        key.Update(dt);
}

void QuestZamkiMinigame::MouseMove(const IPoint& point)
{
    if (state != 1)
        return;
    const FPoint p(point);
    for (LockKey& key : keys) {
        if (key.state == 2) {
            // The grab offset keeps the same spot of the key under the pointer. A key at (100,
            // 528) pressed at (110, 540) has a grab of (10, 12); moving to (210, 240) puts it at
            // (200, 228).
            key.position = p - key.grab;
            key.hovered = false;
        } else {
            key.hovered = key.state == 0 && HitsPicture(key.ring, p - key.position);
        }
    }
    lockHover = std::any_of(locks.begin(), locks.end(), [&](const LockItem& lock) { return lock.IsHit(p); });
}

// Passing -1 sends back whatever is held, as no key has that index.
void QuestZamkiMinigame::ReturnHeldKeys(int except)
{
    for (int i = 0; i < static_cast<int>(keys.size()); ++i)
        if (i != except && keys[std::size_t(i)].state == 2)
            keys[std::size_t(i)].Return();
}

// Tries the cases in a fixed order: pick a key, then the ring area, then a swap or right button,
// then the held key on a lock, and last an empty-handed press.
bool QuestZamkiMinigame::MouseDown(const IPoint& point)
{
    if (state != 1)
        return false;
    const FPoint p(point);
    const bool rightButton = MiniGameRightButton();
    int taken = -1;
    if (!rightButton) {
        // Runs backwards because Draw goes forwards: where keys overlap, the one drawn last and so
        // on top is taken.
        for (int i = static_cast<int>(keys.size()) - 1; i >= 0; --i) {
            LockKey& key = keys[std::size_t(i)];
            if (key.state == 0 && HitsPicture(key.ring, p - key.position)) {
                key.state = 2;
                key.grab = p - key.position;
                key.hovered = false;
                taken = i;
                break;
            }
        }
    }
    // Comes after the pick so that a key can be taken inside the ring. The key just taken is
    // spared, while one held before goes home. A distance of exactly 180 still counts as inside.
    if (p.GetDistanceTo(kRingCentre) <= kRingRadius) {
        ReturnHeldKeys(taken);
        return false;
    }
    if (taken >= 0 || rightButton) {
        ReturnHeldKeys(taken);
        return true;
    }
    // At most one key is held, since each pick sends the others home, so the first one found is
    // the only one.
    auto held = std::find_if(keys.begin(), keys.end(), [](const LockKey& key) { return key.state == 2; });
    if (held != keys.end()) {
        bool refused = false;
        for (LockItem& lock : locks) {
            if (!lock.IsHit(p))
                continue;
            // The lock must also be closed. Once a key has started it, a further key with the same
            // id is refused.
            if (lock.id == held->lockId && lock.state == 0) {
                // Key and lock change state in the same press, so the key fades out while its
                // animation fades in. The key's progress starts at 1 because vanishing counts
                // down.
                held->state = 5;
                held->progress = 1.0f;
                held->alpha = 1.0f;
                lock.state = 1;
                lock.progress = 0.0f;
                PlayMiniGameSound("KeyGood");
                break;
            }
            refused = true;
        }
        if (refused)
            PlayMiniGameSound("KeyBad");
        // A refused key stays in the hand, and so does one pressed on empty space.
        return true;
    }
    for (const LockItem& lock : locks)
        if (lock.IsHit(p)) {
            PlayMiniGameSound("KeyBad");
            break;
        }
    return false;
}

void QuestZamkiMinigame::MouseUp(const IPoint&) {}

void QuestZamkiMinigame::Draw()
{
    if (state == kIdle)
        return;
    BeginPanel(flyIn, descriptor ? descriptor->GetTexture() : nullptr, kPanelCentre);
    // The locks are drawn in two passes, with the chain between them: bodies lie under it,
    // inserted keys over it. The shackle is drawn before the rotation and so stays still while the
    // body swings.
    for (const LockItem& lock : locks) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(lock.body.position.x, lock.body.position.y, 0.0f));
        lock.shackle.Draw();
        Rotated(FPoint(lock.pivot), lock.SwingAngle());
        if (lock.body.texture)
            lock.body.texture->DrawAtFloat(FPoint());
        Render::device->PopMatrix();
    }
    chain.Draw();
    for (const LockItem& lock : locks) {
        if (lock.state == 0)
            continue;
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(lock.body.position.x, lock.body.position.y, 0.0f));
        // Repeats the body's transform, so that the key turns together with its lock.
        Rotated(FPoint(lock.pivot), lock.SwingAngle());
        const bool goingIn = lock.state == 1;
        if (goingIn)
            Render::PushAlpha(lock.fade);
        if (lock.animation) {
            // With start (0, -30) and end (0, 0), progress 0.5 gives an offset of (0, -15). From
            // state 2 on the end offset is used, as progress then measures the swing.
            const FPoint offset = goingIn ? math::LerpPoint(FPoint(lock.animationStart), FPoint(lock.animationEnd),
                                                            lock.progress)
                                          : FPoint(lock.animationEnd);
            lock.animation->SetPosition((lock.opened.position + offset).ToIPoint());
            lock.animation->Draw();
        }
        lock.opened.Draw();
        if (goingIn)
            Render::PopAlpha();
        Render::device->PopMatrix();
    }
    // The timer keeps its value after the wait, so the ring stays invisible during the fly-out.
    Render::PushAlpha(1.0f - ::ClampFloat01(waitTimer));
    ring.Draw();
    Render::PopAlpha();
    if (state != 3)
        for (const LockKey& key : keys)
            key.Draw();
    EndPanel();
}

bool QuestZamkiMinigame::SaveState() { return SaveGameState(*this, state); }

bool QuestZamkiMinigame::LoadState()
{
    std::int32_t loaded = state;
    if (!LoadGameState(*this, loaded))
        return false;
    // A board saved in any state but idle comes back through the fly-in, not in the middle of play
    // or of its ending.
    if (loaded != kIdle) {
        state = kIdle;
        AcceptMessage("show");
    } else {
        state = loaded;
    }
    return true;
}

}  // namespace Quest
