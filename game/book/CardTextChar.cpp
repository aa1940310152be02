/*
 * Carries one letter of the riddle from its place at one level to its place at the next. MoveTo
 * builds two curves, one for position and one for angle, and picks the first state; Update then
 * advances a single timer whose meaning depends on the state. An exchanged letter shakes, flies
 * and lets its glow fade before it rests, while any other goes through the flying state straight
 * to rest. Touch reuses the same curves and timer for the wobble, so it refuses letters that are
 * shaking, flying or fading.
 */
#include "game/book/CardTextChar.h"

#include <cmath>
#include <cstdint>

#include "foundation/Color.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// The apostrophe ends a word too: in "don't" both d and t start a word, so only o and n can be
// exchanged. Whatever is not listed counts as a letter, digits included.
const char* const kSeparators[] = {" ", "\n", "\r", ".", ",", "!", "?", ";", ":", "(", ")",
                                   "'", "\"", "$", "=", "*", "/", "\\", "-", "+"};

constexpr int kShakeKeys = 10;

// CardText passes levels on unchecked and they index levels[], so 7 becomes 6 and -1 becomes 0.
int ClampLevel(int l) { return l < 0 ? 0 : (l >= CardTextChar::kLevels ? CardTextChar::kLevels - 1 : l); }

// k x step for k = 0 .. last, negated for even k.
void AddZigzag(SplinePath<float>& curve, int last, float step)
{
    curve.Reserve(curve.keys().size() + static_cast<std::size_t>(last + 1));
    for (int k = 0; k <= last; ++k) {
        const float value = static_cast<float>(k) * step;
        curve.addKey(k % 2 == 0 ? -value : value);
    }
}

}  // namespace

CardTextChar::CardTextChar(const std::string& text, bool previousIsLetter, int letterWidth, int letterHeight)
    : letter(text), width(letterWidth), height(letterHeight)
{
    isLetter = IsLetterText(letter);
    wordInitial = isLetter && !previousIsLetter;
    pivot = FPoint(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    tint = math::RandFraction();
}

bool CardTextChar::IsLetterText(const std::string& text)
{
    for (const char* separator : kSeparators)
        if (text == separator)
            return false;
    return true;
}

FPoint CardTextChar::LevelPosition(int l) const { return FPoint(levels[ClampLevel(l)].position); }

// Cuts short any motion under way. The timer keeps its value, and Touch goes on reading it as time
// spent at rest.
void CardTextChar::PlaceAt(int l)
{
    level = ClampLevel(l);
    position = LevelPosition(level);
    angle = 0.0f;
    glow = 0.0f;
    state = kResting;
}

void CardTextChar::MoveTo(int l)
{
    l = ClampLevel(l);
    // Level 0 has no level before it to come from, so the letter is put there at once.
    if (l == 0) {
        PlaceAt(0);
        return;
    }
    level = l;
    const FPoint from = LevelPosition(l - 1);
    const FPoint to = LevelPosition(l);
    // The flag sits on the lower level: CardText lays levels out from 6 down and marks the letters
    // it swapped to make each one, so levels[3].moves tells whether the step from 3 to 4 undoes a
    // swap.
    movesHere = levels[l - 1].moves;
    angle = 0.0f;
    glow = 0.0f;
    position = from;
    path.Clear();
    angleCurve.Clear();
    // Room for the longer of the two key rows below, kept by Clear for later levels.
    path.Reserve(kShakeKeys);
    angleCurve.Reserve(kShakeKeys);
    if (!movesHere) {
        // Settles: a slight lean toward where it goes, after a longer wait.
        path.addKey(from);
        path.addKey(from);
        path.addKey(to);
        path.addKey(to);
        const float dx = from.x - to.x;
        // The lean follows the horizontal distance, limited to 20 degrees, plus up to 3 more the
        // same way: 10 units to the left gives 10 to 13 degrees, 50 units gives 20 to 23.
        const float lean = math::Clamp(-20.0f, 20.0f, dx) + math::Sign(dx) * math::RandomBetween(0.0f, 3.0f);
        angleCurve.addKey(0.0f);
        angleCurve.addKey(lean);
        angleCurve.addKey(0.0f);
        angleCurve.addKey(0.0f);
        flightTime = math::RandomBetween(1.9f, 2.1f);
        // A negative timer is the wait: Update holds the letter still until it passes zero. The
        // random spread keeps the letters from starting together.
        timer = math::RandomBetween(-2.0f, -1.5f);
        state = kFlying;
    } else {
        for (int k = 0; k < kShakeKeys; ++k) {
            const float r1 = math::RandFraction();
            const float r2 = math::RandFraction();
            const float r3 = math::RandFraction();
            const float fk = static_cast<float>(k);
            const FPoint key = from + FPoint(fk * r1 * 0.05f, fk * r2 * 0.05f);
            // The swing changes side at each key and grows, from 3 to 4.5 degrees at key 0 up to
            // 12 to 18 at key 9.
            const float swingKey = (1.0f + r3 / 2.0f) * (fk + 3.0f) * (k % 2 == 0 ? -1.0f : 1.0f);
            path.addKey(key);
            angleCurve.addKey(swingKey);
            // After the loop these hold the last key's angle and place, where StartFlight begins
            // its curves so that the letter does not jump.
            swing = swingKey;
            shakeEnd = key;
        }
        flightTime = math::RandomBetween(1.5f, 2.5f);
        timer = math::RandomBetween(-1.0f, -0.5f);
        state = kShaking;
    }
    path.CalculateGradient(false);
    angleCurve.CalculateGradient(false);
    Update(0.0f);
}

void CardTextChar::StartFlight()
{
    // The level is at least 1 here, since MoveTo places level 0 without a shake.
    const FPoint from = LevelPosition(level - 1);
    const FPoint to = LevelPosition(level);
    const float ox = math::RandomBetween(0.0f, 150.0f) - 75.0f;
    const float oy = math::RandomBetween(0.0f, 150.0f) - 75.0f;
    const FPoint offset(ox, oy);
    // The flight bends through a point up to 75 units off the middle on each axis, so letters
    // trading places take different arcs.
    const FPoint control = (from + to) / 2.0f + offset;
    path.Clear();
    angleCurve.Clear();
    path.addKey(shakeEnd);
    path.addKey(control);
    path.addKey(to);
    path.addKey(to);
    const FPoint heading = to - offset + FPoint(0.0f, 300.0f);
    // Taking off 90 makes a heading straight along y an angle of 0; a heading of (300, 300) gives
    // 45 - 90 = -45 degrees.
    const float d = static_cast<float>(std::atan2(static_cast<double>(heading.y), static_cast<double>(heading.x))) *
                        180.0f / math::Pi -
                    90.0f;
    angleCurve.addKey(swing);
    angleCurve.addKey(d);
    angleCurve.addKey(0.0f);
    path.CalculateGradient(false);
    angleCurve.CalculateGradient(false);
    timer = 0.0f;
    state = kFlying;
    // The shake's sine has just brought the glow to 1; it stays there for the flight, and kFading
    // takes it down by a cosine.
    glow = 1.0f;
}

void CardTextChar::Update(float dt)
{
    switch (state) {
    case kShaking:
        timer += dt;
        if (timer < 0.0f) {
            glow = 0.0f;
        } else if (timer <= shakeTime) {
            const float t = timer / shakeTime;
            glow = math::Sin(t * math::Pi / 2.0f);
            angle = angleCurve.getGlobalFrame(t);
            position = path.getGlobalFrame(t);
        } else {
            StartFlight();
        }
        break;
    case kFlying:
        timer += dt;
        if (timer <= 0.0f)
            break;
        if (timer <= flightTime) {
            position = path.getGlobalFrame(timer / flightTime);
            angle = angleCurve.getGlobalFrame(timer / flightTime);
        } else {
            timer = 0.0f;
            position = path.getGlobalFrame(1.0f);
            angle = 0.0f;
            // A letter that was not exchanged never glowed, so it has nothing to fade and rests at
            // once.
            state = movesHere ? kFading : kResting;
        }
        break;
    case kFading:
        timer += dt;
        if (timer <= fadeTime) {
            glow = math::Cos(timer / fadeTime * math::Pi / 2.0f);
        } else {
            state = kResting;
            glow = 0.0f;
        }
        break;
    case kResting:
        // Counts the time at rest, which Touch compares with 2 seconds.
        timer += dt;
        break;
    case kWobbling:
        timer += dt;
        if (timer <= hoverTime) {
            position = path.getGlobalFrame(timer / hoverTime);
            angle = angleCurve.getGlobalFrame(timer / hoverTime);
        } else {
            timer = 0.0f;
            angle = 0.0f;
            state = kResting;
            // Returns to the level's exact place, whatever point the wobble started from.
            position = LevelPosition(level);
        }
        break;
    default:
        break;
    }
}

bool CardTextChar::Touch(const IPoint& point)
{
    if ((state != kResting && state != kWobbling) || !isLetter)
        return false;
    // The position is a corner of the letter's box, not its centre, and the box's edges count as
    // hits.
    const IPoint d = (FPoint(point) - position).ToIPoint();
    if (d.x < 0 || d.x > width || d.y < 0 || d.y > height)
        return false;
    // Touches build up only in quick succession: after more than 2 seconds at rest the next one
    // counts as the first. A fifth touch in a row starts over at 1.
    if (state == kResting && timer > 2.0f)
        hoverCount = 0;
    ++hoverCount;
    if (hoverCount > 4)
        hoverCount = 1;
    state = kWobbling;
    const FPoint p = position;
    path.Clear();
    angleCurve.Clear();
    switch (hoverCount) {
    case 1:
        path.addKey(p);
        path.addKey(p);
        // Keys 0, 2, -4, 6, -8, 10 and then 0, so the swing widens before it stops; the next two
        // touches reach 16.8 and 24.2 degrees.
        AddZigzag(angleCurve, 5, 2.0f);
        angleCurve.addKey(0.0f);
        hoverTime = 0.5f;
        break;
    case 2:
        path.addKey(p);
        path.addKey(p);
        AddZigzag(angleCurve, 8, 2.1f);
        angleCurve.addKey(0.0f);
        hoverTime = 0.8f;
        break;
    case 3:
        path.addKey(p);
        path.addKey(p);
        AddZigzag(angleCurve, 11, 2.2f);
        angleCurve.addKey(0.0f);
        hoverTime = 1.0f;
        break;
    default:
        // The fourth touch: a hop and two full turns and more.
        path.addKey(p);
        path.addKey(p + FPoint(0.0f, math::RandomBetween(30.0f, 40.0f)));
        path.addKey(p);
        path.addKey(p);
        // A touch can interrupt a wobble, so the turn starts from the angle the letter has now.
        angleCurve.addKey(angle);
        AddZigzag(angleCurve, 9, 2.5f);
        for (int k = 0; k < 20; ++k)
            angleCurve.addKey(static_cast<float>(k) * 72.0f);
        hoverTime = 1.3f;
        break;
    }
    path.CalculateGradient(false);
    angleCurve.CalculateGradient(false);
    timer = 0.0f;
    return true;
}

void CardTextChar::Draw() const
{
    const float t = math::Clamp(0.0f, 1.0f, tint);
    // The tint runs from (128, 128, 0) at 0 to (255, 255, 128) at 1, and the glow then blends that
    // colour toward white.
    const std::uint8_t r = LerpByte(128, 255, t);
    const std::uint8_t g = LerpByte(128, 255, t);
    const std::uint8_t b = LerpByte(0, 128, t);
    const float w = math::Clamp(0.0f, 1.0f, glow);
    Render::PushColor(Color(LerpByte(r, 255, w), LerpByte(g, 255, w), LerpByte(b, 255, w)));
    Render::device->PushMatrix();
    // Moves the origin to the letter's centre, turns, and moves back, so that the letter spins
    // about its middle and not its corner.
    Render::device->Translate(math::Vector3(position.x + pivot.x, position.y + pivot.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
    Render::PrintText(0.0f, 0.0f, letter, 1.0f, 0);
    Render::device->PopMatrix();
    Render::PopColor();
}
