/*
 * Animates decorations loaded from XML: a lamp's effect and a bridge's mesh follow a Swing, while
 * the cone and the leaf run through states. In state 0 a cone hangs at rest, in 1 it falls, and in
 * 2 it grows back until it returns to 0. Fly advances this and changes state through the virtual
 * SetState, which the leaf overrides to prepare its sway. The resting place stays in rect and
 * centre, apart from the displacement of the flight.
 */
#include "game/decorations/SwingDecorations.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <tinyxml.h>

#include "foundation/FRect.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159265358979f;
const math::Vector3 kAxisZ(0.0f, 0.0f, 1.0f);

void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

FPoint RoundPoint(const FPoint& p)
{
    return FPoint(static_cast<float>(Ryushka::RoundToInt(p.x)), static_cast<float>(Ryushka::RoundToInt(p.y)));
}

}  // namespace

// --- the lamp with a hanging effect ----------------------------------------------------

RyushkaLamp::RyushkaLamp(const Node& element) : StaticImage(element), container(std::make_unique<EffectsContainer>())
{
    // An incomplete base stops here with swing left null; Update, MouseMove and Draw test swing
    // before using it.
    if (!IsComplete())
        return;
    const Node* effect = RequireChild(element, "Effect");
    if (!RequireAttributes(effect, {"name"}) ||
        !RequireAttributes(effect, std::begin(Swing::kAttributes), std::end(Swing::kAttributes)))
        return;
    effectName = ReadText(effect, "name");
    ParticleEffect* hanging = container->AddEffect(effectName);
    hanging->SetPosition(FPoint(0, 0));
    hanging->Reset();
    swing = std::make_unique<Swing>(*effect, this, 0);
    ComputeBounds();
}

// Defined here because the header just forward-declares EffectsContainer, and unique_ptr needs the
// complete type to delete it.
RyushkaLamp::~RyushkaLamp() = default;

void RyushkaLamp::ComputeBounds()
{
    if (!swing)
        return;
    // Stretches the box left and up by a positive start while its right and bottom edges stay put.
    // A 40 by 40 picture at (100, 100) with start (10, 20) gives (90, 80) and 50 by 60.
    bounds = IRect(rect.x - swing->start.x, rect.y - swing->start.y, rect.width + swing->start.x,
                   rect.height + swing->start.y);
}

void RyushkaLamp::Update(float dt)
{
    if (swing)
        swing->Update(dt);
}

void RyushkaLamp::MouseMove(const IPoint& p)
{
    if (!swing)
        return;
    const IPoint local = ToLocal(p);
    swing->MouseMove(scale, IPoint(local.x - swing->pos.x, local.y - swing->pos.y));
}

void RyushkaLamp::MoveTo(const IPoint& topLeft)
{
    StaticImage::MoveTo(topLeft);
    // bounds is derived from rect, so it has to be rebuilt after a move.
    ComputeBounds();
}

void RyushkaLamp::Draw()
{
    DrawPicture();
    if (!swing)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    // Rotation turns about the current origin, so the origin goes to the swing's start first and
    // back by start afterwards. With rect.x 100, pos.x 20 and start.x 5 the pivot is at 125 and
    // the unturned effect sits at 120. The picture was drawn before this and stays still.
    Translate(static_cast<float>(rect.x + swing->pos.x + swing->start.x),
              static_cast<float>(rect.y + swing->pos.y + swing->start.y));
    device.Rotate(kAxisZ, swing->GetOffset());
    Translate(static_cast<float>(-swing->start.x), static_cast<float>(-swing->start.y));
    container->Draw();
    swing->DrawEditorPoints();
    device.PopMatrix();
}

void RyushkaLamp::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "RyushkaLamp");
    if (!e)
        return;
    SaveTexture(*e);
    SavePosition(*e);
    TiXmlElement* effect = Xml::AddChild(e, "Effect");
    effect->SetAttribute("name", effectName);
    if (swing)
        swing->Save(*effect);
}

void RyushkaLamp::UploadResources()
{
    StaticImage::UploadResources();
    EffectLibrary::Instance().UploadEffectResources(effectName);
}

void RyushkaLamp::ReleaseResources()
{
    StaticImage::ReleaseResources();
    EffectLibrary::Instance().ReleaseEffectResources(effectName);
}

// --- the cone --------------------------------------------------------------------------

RyushkaCone::RyushkaCone(const Node& element) : StaticImage(element)
{
    if (!IsComplete())
        return;
    const Node* cone = RequireChild(element, "Cone");
    if (!RequireAttributes(cone, {"xS", "yS", "timeShow", "sRotate", "g"}))
        return;
    attachment = IPoint(ReadInt(cone, "xS"), ReadInt(cone, "yS"));
    timeShow = ReadFloat(cone, "timeShow");
    sRotate = ReadFloat(cone, "sRotate");
    // g is kept negated, as a fall runs towards negative y in displacement; SaveCone negates it
    // again.
    acceleration = FPoint(0.0f, -ReadFloat(cone, "g"));
}

// Sets the starting values of a state. State 1 resets nothing, so a fall goes on from the present
// displacement and velocity, which are zero after state 0 or 2. State 2 starts at scale 0 and
// leaves the growing to Fly.
void RyushkaCone::SetState(int newState)
{
    state = newState;
    if (state == 0) {
        velocity = displacement = FPoint(0, 0);
        growScale = 1.0f;
        spinAngle = 0.0f;
    } else if (state == 2) {
        velocity = displacement = FPoint(0, 0);
        growScale = 0.0f;
        spinAngle = 0.0f;
    }
}

void RyushkaCone::Fly(float dt)
{
    time += dt;
    if (state == 1) {
        // Must run before velocity changes on the next line. The squared term makes the path exact
        // for constant acceleration: with g 100, two steps of 0.1 take y to -0.5 and then -2, the
        // same as one step of 0.2.
        displacement += velocity * dt + acceleration * (dt * dt / 2.0f);
        velocity += acceleration * dt;
        spinAngle += dt * sRotate;
        if (displacement.y < -static_cast<float>(ScreenSize().y))
            SetState(2);
    } else if (state == 2) {
        // No time to grow in: back at once.
        if (timeShow <= 0.0f) {
            SetState(0);
            return;
        }
        // With timeShow 2, a dt of 0.5 adds 0.25. SetState(0) then brings any overshoot back to
        // exactly 1.
        growScale += dt / timeShow;
        if (growScale > 1.0f)
            SetState(0);
    }
}

void RyushkaCone::Update(float dt) { Fly(dt); }

void RyushkaCone::MouseDown(const IPoint& p)
{
    // A click counts only at rest, so a cone that is falling or growing back is not restarted.
    if (texture && state == 0 && texture->HitTestPoint(ToLocal(p)))
        SetState(1);
}

// Adds the flight to the resting centre. The displacement is turned against the decoration's
// angle, in degrees, and divided by its scale, so (0, -100) at scale 2 and angle 0 becomes (0,
// -50). Mirroring reverses both the turn and the sign of x.
FPoint RyushkaCone::DrawnCentre() const
{
    FPoint d = RoundPoint(displacement);
    d = d.Rotated((mirrored ? angle : -angle) * kPi / 180.0f);
    // A scale of 0 leaves the displacement unscaled instead of dividing by it.
    if (scale != 0.0f)
        d = d.ScaledBy((mirrored ? -1.0f : 1.0f) / scale, 1.0f / scale);
    d = RoundPoint(d);
    FPoint p = FPoint(static_cast<float>(centre.x), static_cast<float>(centre.y)) + d;
    // Keeps the attachment point fixed while the picture grows out of it. With centre.x 120,
    // rect.x 100 and attachment.x 5, the centre is drawn at 105 for scale 0, at 112.5 for 0.5 and
    // at 120 for 1.
    if (state == 2)
        p += FPoint(static_cast<float>(centre.x - attachment.x - rect.x),
                    static_cast<float>(centre.y - attachment.y - rect.y)) *
             (growScale - 1.0f);
    return p;
}

void RyushkaCone::Draw()
{
    if (!texture)
        return;
    const FPoint p = DrawnCentre();
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    Translate(p.x, p.y);
    // Spin and growth act about the picture's centre, because the texture is drawn centred on the
    // translated origin.
    device.Rotate(kAxisZ, spinAngle);
    device.Scale(growScale, growScale, 1.0f);
    DrawTextureCentred(FPoint(0, 0), texture);
    device.PopMatrix();
}

// Writes the resting centre, not the drawn one, so saving in mid-flight does not shift the cone.
// The returned element lets a derived class add its own attributes; null means SaveCommon gave no
// element.
TiXmlElement* RyushkaCone::SaveCone(TiXmlElement& parent, const char* className) const
{
    TiXmlElement* e = SaveCommon(parent, className);
    if (!e)
        return nullptr;
    SaveTexture(*e);
    TiXmlElement* position = Xml::AddChild(e, "Position");
    position->SetAttribute("x", centre.x);
    position->SetAttribute("y", centre.y);
    TiXmlElement* cone = Xml::AddChild(e, "Cone");
    cone->SetAttribute("xS", attachment.x);
    cone->SetAttribute("yS", attachment.y);
    WriteGeneralFloat(cone, "timeShow", timeShow);
    WriteGeneralFloat(cone, "sRotate", sRotate);
    WriteGeneralFloat(cone, "g", -acceleration.y);
    return cone;
}

void RyushkaCone::Save(TiXmlElement& parent) const { SaveCone(parent, "RyushkaCone"); }

// --- the leaf --------------------------------------------------------------------------

RyushkaList::RyushkaList(const Node& element) : RyushkaCone(element)
{
    // A random fraction of 0.5 gives a wait of 20 before the leaf drops by itself.
    fallTimer = math::RandFraction() * 20.0f + 10.0f;
    if (!IsComplete())
        return;
    const Node* cone = element.first_node("Cone");
    ampl = ReadFloat(cone, "ampl", 10.0f);
    fr = ReadFloat(cone, "fr", 1.0f);
}

void RyushkaList::SetState(int newState)
{
    // A new fall gets a fresh clock and a random phase between -pi and pi, while states 0 and 2
    // pass straight on to the cone.
    if (newState == 1) {
        fallingTime = 0.0f;
        swayPhase = math::RandFraction() * 2.0f * kPi - kPi;
    }
    RyushkaCone::SetState(newState);
}

void RyushkaList::Update(float dt)
{
    fallTimer -= dt;
    if (fallTimer < 0.0f) {
        fallTimer = math::RandFraction() * 20.0f + 10.0f;
        SetState(1);
    }
    if (state == 1) {
        fallingTime += dt;
        const float k = std::min(fallingTime, 1.0f);
        // Assigned rather than added, so x is the sway itself; Fly leaves it alone while falling
        // because velocity.x and acceleration.x stay zero. k builds the sway up to avoid a
        // sideways jump: with ampl 10 it is at most 5 when fallingTime is 0.5.
        displacement.x = -std::sin(fallingTime * fr + swayPhase) * ampl * k;
    }
    Fly(dt);
}

void RyushkaList::MouseMove(const IPoint& p)
{
    if (FieldInEditor())
        return;
    // Brushing the leaf is treated as a click. The editor is ruled out above, so moving the mouse
    // over it there does not knock it down.
    RyushkaCone::MouseDown(p);
}

void RyushkaList::Save(TiXmlElement& parent) const
{
    if (TiXmlElement* cone = SaveCone(parent, "RyushkaList")) {
        WriteGeneralFloat(cone, "fr", fr);
        WriteGeneralFloat(cone, "ampl", ampl);
    }
    fallTimer = 0.0f;
}

// --- the bridge ------------------------------------------------------------------------

RyushkaBridge::RyushkaBridge(const Node& element) : Ryushka(element)
{
    const Node* textures = RequireChild(element, "Texture");
    const Node* position = RequireChild(element, "Position");
    if (!RequireAttributes(textures, {"nameBridge", "nameBg", "namePim"}) ||
        !RequireAttributes(textures, std::begin(Swing::kAttributes), std::end(Swing::kAttributes)) ||
        !RequireAttributes(position, {"x", "y"}))
        return;
    bridgeId = ReadText(textures, "nameBridge");
    backId = ReadText(textures, "nameBg");
    frontId = ReadText(textures, "namePim");
    bridge = AddTexture(bridgeId);
    back = AddTexture(backId);
    front = AddTexture(frontId);
    if (!bridge || !back || !front)
        return;
    const IRect size = bridge->GetRect();
    // Position is the top-left corner here, not the centre as for StaticImage, so Save writes
    // rect.x and rect.y unchanged.
    rect = IRect(ReadInt(position, "x"), ReadInt(position, "y"), size.width, size.height);
    FRect place(0, static_cast<float>(size.width), 0, static_cast<float>(size.height));
    FRect uv(0, 1, 0, 1);
    if (bridge->HasUVScale())
        bridge->ScaleUVRect(place, uv);
    // swing and mesh are created last and together, so a non-null swing also means that the mesh
    // and the three textures are there.
    swing = std::make_unique<Swing>(*textures, this, 0);
    mesh = std::make_unique<Mesh>(0);
    mesh->Build(uv.xStart, uv.xEnd, uv.yStart, uv.yEnd, size.width, size.height);
    mesh->SetupDeform(swing->start, swing->end);
}

void RyushkaBridge::Update(float dt)
{
    if (!swing)
        return;
    swing->Update(dt);
    mesh->Deform(swing->GetOffset());
}

void RyushkaBridge::MouseMove(const IPoint& p)
{
    if (swing)
        swing->MouseMove(scale, ToLocal(p));
}

void RyushkaBridge::MoveTo(const IPoint& topLeft)
{
    // The mesh is built in local coordinates and Draw translates to rect, so a move needs no
    // rebuild.
    rect.x = topLeft.x;
    rect.y = topLeft.y;
}

void RyushkaBridge::Draw()
{
    if (!swing)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    Translate(static_cast<float>(rect.x), static_cast<float>(rect.y));
    const FPoint middle(static_cast<float>(rect.width / 2), static_cast<float>(rect.height / 2));
    // The order makes the layers: back picture, bending bridge, then the front picture over both.
    // The bridge texture is bound after the back is drawn, right before the mesh that uses it.
    DrawTextureCentred(middle, back);
    bridge->Bind(0, 0);
    mesh->Draw();
    swing->DrawEditorPoints();
    DrawTextureCentred(middle, front);
    device.PopMatrix();
}

void RyushkaBridge::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "RyushkaBridge");
    if (!e)
        return;
    TiXmlElement* textures = Xml::AddChild(e, "Texture");
    textures->SetAttribute("nameBg", backId);
    textures->SetAttribute("nameBridge", bridgeId);
    textures->SetAttribute("namePim", frontId);
    if (swing)
        swing->Save(*textures);
    TiXmlElement* position = Xml::AddChild(e, "Position");
    position->SetAttribute("x", rect.x);
    position->SetAttribute("y", rect.y);
}
