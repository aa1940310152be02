/*
 * Animates a hovering altar piece that the mouse can push and that a message makes flash with
 * lightning. Init reads the rest position, the bolts and the strip, and has to run before the
 * first Update. Update moves the piece first, then hands its position to the bolts, then advances
 * the flash, which AcceptMessage starts and which restarts the bolts when it peaks. Draw shows the
 * result in layers: the piece with its strip, the bolts, then the crystal's shine. Bolts and altar
 * each keep their own state number, and the two numberings are unrelated.
 */
#include "game/quest/air/QuestAirAltarTop.h"

#include <cmath>

#include "foundation/Color.h"
#include "foundation/IRect.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/air/AirSettings.h"
#include "render/ColorStack.h"
#include "render/Draw2DEffects.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.1415927f;
const math::Vector3 kZAxis(0.0f, 0.0f, 1.0f);

// Values from the files held to a range in which a bolt stays a few
// thousand quads long and the hit rectangle's rounding stays in int.
constexpr float kLimit = 100000.0f;

// A NaN or an infinity becomes 0 before the clamp sees it; 250000 becomes 100000.
float Sane(float v) { return std::isfinite(v) ? ClampFloat(v, -kLimit, kLimit) : 0.0f; }

float ReadF(const TiXmlElement* e, const char* name) { return Sane(Xml::ReadFloat(e, name)); }

float Attribute(const QuestItemDescriptor* d, const char* name) { return Sane(d->GetFloatAttribute(name)); }

// t is not clamped: the callers handle progress of 1 and above themselves, so the point stays
// between a and b.
math::Vector3 Towards(const math::Vector3& a, const math::Vector3& b, float t) { return a + (b - a) * t; }

// The step through int gives a defined result for values just outside a byte, where a direct
// conversion from float would not.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(static_cast<int>(v)); }
}  // namespace

void AltarLightning::Read(const TiXmlElement* element)
{
    // A bolt starts at rest: Update leaves state 4 alone and the altar's Draw skips it.
    state = 4;
    start = math::Vector3(ReadF(element, "startX"), ReadF(element, "startY"), 0.0f);
    end = math::Vector3(ReadF(element, "endX"), ReadF(element, "endY"), 0.0f);
    tip = start;
    // State 2 moves start along the bolt, so its original place is kept apart to be put back
    // afterwards.
    homeStart = start;
    startDelay = ReadF(element, "start");
    duration = ReadF(element, "time");
    alpha = 0.8f;
    jitter = flickerTime = life = progress = wait = 0.0f;
    texture = Core::resourceManager.GetTexture("#air_altar_flash");
}

// The states run 0, 1, 3, 2, 4 and not in numeric order: wait for startDelay, shoot the tip out to
// end in 1/12 s, hold and flicker for duration, pull the start up to end in 1/50 s, rest.
void AltarLightning::Update(float dt)
{
    switch (state) {
    case 0:
        wait += dt;
        if (wait > startDelay) {
            state = 1;
            wait = 0.0f;
        }
        break;
    case 1:
        progress += 12.0f * dt;
        if (progress >= 1.0f) {
            // The step can pass 1, so the tip is put exactly on end. Progress goes back to 0
            // because state 2 counts with it again.
            tip = end;
            progress = 0.0f;
            state = 3;
        } else {
            tip = Towards(start, end, progress);
        }
        break;
    case 3:
        life += dt;
        flickerTime += dt;
        // The jitter is where in the texture the bolt begins; a new one at most every 0.01 s makes
        // it flicker.
        if (flickerTime >= 0.01f) {
            flickerTime = 0.0f;
            jitter = math::RandomBetween(0.0f, 1.0f);
        }
        if (life > duration)
            state = 2;
        break;
    case 2:
        progress += 50.0f * dt;
        if (progress >= 1.0f) {
            tip = end;
            progress = 0.0f;
            state = 4;
            // With start and tip both back home the bolt has no length.
            start = homeStart;
            tip = start;
        } else {
            start = Towards(homeStart, end, progress);
        }
        break;
    default:
        break;
    }
}

void AltarLightning::Draw()
{
    if (state == 0 || !texture)
        return;
    const float dx = tip.x - start.x, dy = tip.y - start.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A bolt of no length has no direction.
    if (!(len > 0.0f))
        return;
    // atan covers just the right half plane, hence the half turn for a negative dx: dx = -1, dy =
    // 1 gives -45 + 180 = 135 degrees. A dx of 0 divides to an infinity, which atan turns into 90
    // or -90 degrees.
    float a = std::atan(dy / dx);
    if (dx < 0.0f)
        a += kPi;
    const float degrees = a / kPi * 180.0f;
    if (alpha > 1.0f)
        alpha = 1.0f;
    Render::PushAlpha(alpha);
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(start);
    Render::device->Rotate(kZAxis, degrees);
    texture->Bind(0, 0);
    // The first channel swings between 127 and 255, the next two between 64 and 192, so none
    // leaves a byte. The hue drifts with life, which advances in state 3 alone.
    const Color colour(Byte(std::sin(2.0f * life) * 64.0f + 191.0f), Byte(std::sin(1.5f * life + 1.0f) * 64.0f + 128.0f),
                       Byte(std::sin(2.3f * life + 3.0f) * 64.0f + 128.0f), 255);
    // The bolt is laid out along x in pieces of up to 128 units, one texture width each; the first
    // starts at the jitter and is shorter. With len = 200 and jitter = 0.25 the first piece is 96
    // long (u 0.25 to 1), the second 104 (u 0 to 0.8125). Heights are 16 at the bolt's ends and 32
    // at the joints, which tapers it.
    float x = 0.0f, u0 = jitter, h0 = 16.0f;
    while (x < len) {
        const float seg = (1.0f - u0) * 128.0f;
        float x1, u1, h1;
        if (len - x >= seg) {
            x1 = x + seg;
            u1 = 1.0f;
            h1 = x1 >= len ? 16.0f : 32.0f;
        } else {
            x1 = len;
            u1 = u0 + (len - x) / 128.0f;
            h1 = 16.0f;
        }
        Render::DrawQuadColored(math::Vector3(x, -h0 / 2.0f, 0.0f), math::Vector3(x1, -h1 / 2.0f, 0.0f),
                                math::Vector3(x, h0 / 2.0f, 0.0f), math::Vector3(x1, h1 / 2.0f, 0.0f), colour, colour,
                                colour, colour, u0, u1, 0.0f, 1.0f);
        x = x1;
        // Later pieces start at the texture's left edge. This also keeps the loop moving when a
        // jitter of 1 makes the first piece empty.
        u0 = 0.0f;
        h0 = 32.0f;
    }
    Render::device->PopMatrix();
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::PopAlpha();
}

QuestAirAltarTop::QuestAirAltarTop(QuestItemDescriptor* descriptor)
    : QuestItemMessage(descriptor), timefly(Attribute(descriptor, "timefly")), rad(Attribute(descriptor, "rad")),
      amp(Attribute(descriptor, "amp")), timer(Attribute(descriptor, "timer"))
{
}

// A timefly of 0 or less pins the phase at 0 instead of dividing by it; the piece then stays rad
// off freePosition in y, tilted by amp.
float QuestAirAltarTop::HoverPhase() const { return timefly > 0.0f ? timer / timefly : 0.0f; }

void QuestAirAltarTop::Init()
{
    const Render::Texture* texture = descriptor->GetTexture();
    const IRect rect = texture ? texture->GetAllocatedRect() : IRect();
    // The descriptor's point is the picture's centre, while the rest, free and current positions
    // are its top left corner.
    restPosition = descriptor->GetPosition() -
                   FPoint(static_cast<float>(rect.width) * 0.5f, static_cast<float>(rect.height) * 0.5f);
    position = freePosition = restPosition;
    stripOffset = stripOffsetTime = stateTime = 0.0f;
    state = 0;
    // The item's name is also the element name under both Lightnings and Strips. Without a
    // document, a group or a name there are no bolts and no strip keys.
    const std::string name = descriptor->GetAttribute("name");

    auto document = LoadAirSettings();
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    lightnings.clear();
    const TiXmlElement* all = root ? root->FirstChildElement("Lightnings") : nullptr;
    const TiXmlElement* mine = all && !name.empty() ? all->FirstChildElement(name.c_str()) : nullptr;
    // File order matters: Update steers the end of the first bolt and the start of the second.
    for (const TiXmlElement* e = mine ? mine->FirstChildElement("lightning") : nullptr; e; e = e->NextSiblingElement()) {
        AltarLightning bolt;
        bolt.Read(e);
        lightnings.push_back(bolt);
    }
    const TiXmlElement* strips = root ? root->FirstChildElement("Strips") : nullptr;
    const TiXmlElement* element = strips && !name.empty() ? strips->FirstChildElement(name.c_str()) : nullptr;
    if (element) {
        strip.textureRepeat = ReadF(element, "texScale");
        strip.textureScroll = ReadF(element, "texSpeed");
        strip.bandWidth = ReadF(element, "stripLength");
        strikeOffset = FPoint(ReadF(element, "deltaX"), ReadF(element, "deltaY"));
        for (const TiXmlElement* p = element->FirstChildElement("pos"); p; p = p->NextSiblingElement("pos")) {
            strip.x.addKey(static_cast<float>(Xml::ReadInt(p, "x")));
            strip.y.addKey(static_cast<float>(Xml::ReadInt(p, "y")));
            strip.width.addKey(ReadF(p, "size"));
        }
        strip.Build(32);
    }
    flashTexture = Core::resourceManager.GetTexture("#air_altar_flash");
    crystalTexture = Core::resourceManager.GetTexture("#air_altar_kristall1");
}

void QuestAirAltarTop::Update(float dt)
{
    timer += dt;
    freePosition.x += velocity.x * dt;
    freePosition.y += velocity.y * dt;
    if (velocity.x == 0.0f || velocity.y == 0.0f)
        velocity.x = velocity.y = 0.0f;
    freePosition.x = math::Clamp(0.0f, 800.0f, freePosition.x);
    freePosition.y = math::Clamp(0.0f, 600.0f, freePosition.y);
    const float u = HoverPhase();
    // The hover is added to a fresh copy each frame and never to freePosition, so it neither
    // accumulates nor feeds the spring below.
    position.x = freePosition.x + rad * std::sin(1.4f * kPi * u) * std::sin(1.7f * kPi * u);
    position.y = freePosition.y + rad * std::cos(2.1f * kPi * u) * std::cos(1.3f * kPi * u);
    const float pull = 30.0f * dt;
    // A spring back to rest: 10 units away at dt = 0.02 the speed changes by 10 * 0.6 = 6. The cap
    // of 50 per step limits the kick after a long frame.
    velocity.x -= math::Clamp(-50.0f, 50.0f, (freePosition.x - restPosition.x) * pull);
    velocity.y -= math::Clamp(-50.0f, 50.0f, (freePosition.y - restPosition.y) * pull);
    // Damping takes 2 * dt of the speed, so 50 becomes 48 at dt = 0.02. What falls below dt is set
    // to 0, as the decay alone would never end.
    for (float* v : {&velocity.x, &velocity.y}) {
        if (*v == 0.0f)
            continue;
        *v = *v - 2.0f * *v * dt;
        if (std::fabs(*v) < dt)
            *v = 0.0f;
    }
    // Taken after the hover and before the bolts advance, so the bolts follow the piece's position
    // of this frame. The second bolt leaves 25 units further along y than the first one strikes.
    const math::Vector3 strike(position.x + strikeOffset.x, position.y + strikeOffset.y, 0.0f);
    if (!lightnings.empty())
        lightnings[0].SetEnd(strike);
    if (lightnings.size() > 1)
        lightnings[1].SetStart(strike + math::Vector3(0.0f, 25.0f, 0.0f));
    for (AltarLightning& bolt : lightnings)
        bolt.Update(dt);
    stripOffsetTime += dt;
    if (stripOffsetTime > 0.01f) {
        stripOffset = math::RandFraction();
        stripOffsetTime = 0.0f;
    }
    // One flash runs 1, 2, 3, 4, 0: flash rises for 0.5 s, holds at 1 for 1/12 s, falls for 0.3 s
    // while the strip fades in, then the strip fades out for 0.4 s.
    switch (state) {
    case 1:
        stateTime += 2.0f * dt;
        flash = stateTime;
        if (stateTime > 1.0f) {
            stateTime = 0.0f;
            state = 2;
            flash = 1.0f;
            for (AltarLightning& bolt : lightnings)
                bolt.Reset();
        }
        break;
    case 2:
        stateTime += 12.0f * dt;
        if (stateTime > 1.0f) {
            stateTime = 0.0f;
            state = 3;
        }
        break;
    case 3:
        stateTime += dt / 0.3f;
        flash = 1.0f - stateTime;
        if (stateTime > 1.0f) {
            // State 4 counts down from here, so the time stays at 1 instead of returning to 0. A
            // flash slightly below 0 does no harm, since Draw does not use it in state 4.
            stateTime = 1.0f;
            state = 4;
        }
        strip.SetProgressColor(Color(255, 255, 255, Byte(static_cast<float>(math::Floor(ClampFloat01(stateTime) * 255.0f)))),
                               stripOffset);
        break;
    case 4:
        stateTime -= dt / 0.4f;
        if (stateTime < 0.0f) {
            stateTime = 0.0f;
            state = 0;
        }
        strip.SetProgressColor(
            Color(255, 255, 255, Byte(static_cast<float>(math::Floor(math::Lerp(0.0f, 1.0f, stateTime) * 255.0f)))),
            stripOffset);
        break;
    default:
        break;
    }
}

void QuestAirAltarTop::Draw()
{
    Render::Texture* texture = descriptor->GetTexture();
    const IRect rect = texture ? texture->GetAllocatedRect() : IRect();
    const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    const float u = HoverPhase();
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    // Moving to the centre and back around the rotation tilts the piece about its middle, not its
    // corner.
    Render::device->Translate(math::Vector3(w * 0.5f, h * 0.5f, 0.0f));
    Render::device->Rotate(kZAxis, amp * std::cos(1.4f * kPi * u) * std::cos(3.2f * kPi * u));
    Render::device->Translate(math::Vector3(-w * 0.5f, -h * 0.5f, 0.0f));
    if (texture)
        texture->Draw(IPoint(0, 0));
    if (state != 0 && flashTexture) {
        // Still inside the piece's matrix: the strip's keys count from the picture's centre, and
        // the strip sways with it.
        Render::device->Translate(math::Vector3(w * 0.5f, h * 0.5f, 0.0f));
        Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
        flashTexture->Bind(0, 0);
        strip.Draw();
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
    }
    Render::device->PopMatrix();
    // Bolts are in screen coordinates, so they come after the piece's matrix is popped.
    for (AltarLightning& bolt : lightnings)
        if (bolt.state != 4)
            bolt.Draw();
    if ((state == 1 || state == 2 || state == 3) && crystalTexture) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(620.0f, 202.0f, 0.0f));
        // flash peaks at 1, so shine peaks at sin(1) = 0.84 and the overlay's alpha at 0.84 * 0.7
        // * 255, about 150. The crystal stands at a fixed point and does not hover.
        const float shine = std::sin(flash);
        Render::DrawTextureShine(*crystalTexture, 10, 10, 20.0f, shine, 30, Color(255, 255, 255, 255));
        Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
        Render::PushColor(Color(255, 255, 255, Byte(static_cast<float>(math::Floor(math::Lerp(0.0f, 0.7f, shine) * 255.0f)))));
        crystalTexture->Draw(IPoint(0, 0));
        Render::PopColor();
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
        Render::device->PopMatrix();
    }
}

void QuestAirAltarTop::MouseMove(const IPoint& point)
{
    const Render::Texture* texture = descriptor->GetTexture();
    const IRect size = texture ? texture->GetAllocatedRect() : IRect();
    const IRect hit(math::Round(position.x) - size.width / 2, math::Round(position.y) - size.height / 2, size.width,
                    size.height);
    if (hit.ContainsInclusive(point)) {
        // Only the move that enters pushes the piece; moves inside add nothing. Entering by a step
        // of (30, 40) adds (24, 32), a speed of 40, and the total is cut to 80.
        if (!mouseInside) {
            velocity += math::Vector3(static_cast<float>(point.x - lastMouse.x),
                                      static_cast<float>(point.y - lastMouse.y), 0.0f) * 0.8f;
            if (velocity.Length() > 80.0f)
                velocity.SetLength(80.0f);
        }
        mouseInside = true;
    } else {
        mouseInside = false;
    }
    // Kept up to date outside the piece too, so an entry is measured from the previous mouse
    // position.
    lastMouse = point;
}

bool QuestAirAltarTop::MouseDown(const IPoint&) { return false; }

// Nothing is recorded, yet the answer has to be true: SaveAllObjects and LoadAllObjects stop at
// the first false and would skip the objects after this one.
bool QuestAirAltarTop::SaveState() { return true; }

bool QuestAirAltarTop::LoadState() { return true; }

void QuestAirAltarTop::AcceptMessage(std::string text)
{
    // Other texts are ignored. From rest stateTime is 0, so the flash rises from nothing.
    if (text == "lightning")
        state = 1;
}

}  // namespace Quest
