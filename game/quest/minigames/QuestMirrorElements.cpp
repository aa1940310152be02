/*
 * Builds the mirror board's pieces from XML, moves them on by frame time and draws them. Most
 * pieces are a picture centred on a point, so hit tests and mesh drawing first convert between
 * that centre and the picture's top left corner. The heap and the roots start an animation when
 * pressed, and their updates carry it to its end. The morph drives one of two morphers between two
 * points; its owner rewinds the progress before a run.
 */
#include "game/quest/minigames/QuestMirrorElements.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/decorations/MorphMap.h"
#include "game/decorations/TextureMesh.h"
#include "game/quest/QuestSupport.h"
#include "game/quest/minigames/MiniGameFrame.h"
#include "render/ColorStack.h"
#include "render/Texture.h"

namespace Quest {

MirrorSettings& MirrorSettings::Get()
{
    // One object serves the whole program, so shards that already exist see new values at their
    // next update.
    static MirrorSettings settings;
    return settings;
}

QuestMirrorElement::QuestMirrorElement(const TiXmlElement* element)
    : texture(MiniGameTexture(ChildString(element, "texture", "id"))),
      position(ChildCoordinate(element, "pos", "x"), ChildCoordinate(element, "pos", "y"))
{
}

void QuestMirrorElement::Update(float) {}

void QuestMirrorElement::DrawCentred() const
{
    if (texture)
        DrawTextureCentered(*texture, true, FPoint(position));
}

void QuestMirrorSky::Update(float dt) { time += dt; }

QuestMirrorSend::QuestMirrorSend(const TiXmlElement* element)
    : QuestMirrorElement(element), effect("Earth_quest_kucha", FPoint(position))
{
}

void QuestMirrorSend::Update(float dt)
{
    if (state != 1)
        return;
    // Progress is a share of the duration: at 2 s, a step of 0.1 s adds 0.05.
    progress += dt / duration;
    effect.Update(dt);
    if (progress > 1.0f) {
        state = 2;
        progress = 0.0f;
    }
}

bool QuestMirrorSend::MouseDown(const IPoint& point)
{
    if (state != 0 || texture == nullptr)
        return false;
    // The hit test wants a point counted from the picture's corner. For a 100 by 60 picture at
    // (200, 150), a press at (190, 160) becomes (40, 40).
    const IRect rect = texture->GetRect();
    if (!texture->HitTestPoint(point - position + IPoint(rect.width / 2, rect.height / 2)))
        return false;
    state = 1;
    progress = 0.0f;
    return true;
}

void QuestMirrorSend::Draw()
{
    // State 2 draws nothing, so the heap is gone from view once the effect has run its time.
    if (state == 0)
        DrawCentred();
    else if (state == 1)
        effect.Draw();
}

QuestMirrorRoots::QuestMirrorRoots(const TiXmlElement* element)
    : QuestMirrorElement(element),
      shadow(element ? element->FirstChildElement("Shadow") : nullptr),
      statics(element ? element->FirstChildElement("Static") : nullptr)
{
    // A missing picture leaves its mesh null, which DrawMeshCentred accepts.
    if (texture)
        rootsMesh = std::make_unique<TextureMesh>(32, 16, texture, 1.0f, 1.0f);
    if (shadow.texture)
        shadowMesh = std::make_unique<TextureMesh>(32, 16, shadow.texture, 1.0f, 1.0f);
}

QuestMirrorRoots::~QuestMirrorRoots() = default;

void QuestMirrorRoots::Update(float dt)
{
    // The progress starts at 1, meaning at rest; MouseDown sets it to 0 to start a sway. Reaching
    // 1 again sets moved, after which MouseDown refuses further presses.
    if (swayProgress < 1.0f) {
        swayProgress += dt / 0.5f;
        if (swayProgress >= 1.0f) {
            swayProgress = 1.0f;
            moved = true;
        }
    }
}

bool QuestMirrorRoots::MouseDown(const IPoint& point)
{
    if (texture == nullptr || moved || swayProgress < 1.0f)
        return false;
    const IRect rect = texture->GetRect();
    if (!texture->HitTestPoint(point - position + IPoint(rect.width / 2, rect.height / 2)))
        return false;
    swayProgress = 0.0f;
    return true;
}

namespace {
void DrawMeshCentred(TextureMesh* mesh, const QuestMirrorElement& element)
{
    if (mesh == nullptr || element.texture == nullptr)
        return;
    const IRect rect = element.texture->GetRect();
    // The mesh is placed by its corner, so half of the element's picture size is taken off the
    // centre.
    mesh->Draw(FPoint(IPoint(element.position.x - rect.width / 2, element.position.y - rect.height / 2)));
}
}  // namespace

void QuestMirrorRoots::Draw()
{
    DrawMeshCentred(shadowMesh.get(), shadow);
    statics.DrawCentred();
    DrawMeshCentred(rootsMesh.get(), *this);
}

namespace {
std::shared_ptr<Morpher> FindMorph(const std::string& name)
{
    // The pointer is shared with the map, so Place and SetProgress act on the map's own morpher.
    std::shared_ptr<Morpher> morph = MorphMap::Get().Find(name);
    if (!morph)
        Log::Instance().WriteError("QuestMirrorMorph", "no morph \"" + name + "\"");
    return morph;
}
void Place(Morpher& morph, const IPoint& point)
{
    morph.x = static_cast<float>(point.x);
    morph.y = static_cast<float>(point.y);
}
}  // namespace

QuestMirrorMorph::QuestMirrorMorph(const TiXmlElement* element)
    : forward(FindMorph(ChildString(element, "morph", "name"))),
      back(FindMorph(ChildString(element, "morphBack", "name"))),
      start(ChildCoordinate(element, "start", "x"), ChildCoordinate(element, "start", "y")),
      end(ChildCoordinate(element, "end", "x"), ChildCoordinate(element, "end", "y"))
{
    if (forward) {
        Place(*forward, start);
        forward->visible = true;
        forward->SetProgress(0.0f);
    }
    if (back) {
        Place(*back, end);
        back->visible = true;
        back->SetProgress(0.0f);
    }
}

// Leaves progress as it is: the caller sets it to 0 first, or the way back would begin at its end.
void QuestMirrorMorph::SwitchBack()
{
    if (back) {
        back->SetProgress(0.0f);
        Place(*back, end);
    }
    mode = 1;
}

void QuestMirrorMorph::Update(float dt)
{
    progress = std::min(1.0f, progress + dt);
    const float e = math::ease(progress, 0.5f, 1.0f);
    Morpher* active = (mode == 0 ? forward : back).get();
    if (active == nullptr)
        return;
    active->SetProgress(progress);
    // The way back uses the eased share in reverse. With x from 100 to 300 and an eased value of
    // 0.25, forward stands at 150 and back at 250.
    const float share = mode == 0 ? e : 1.0f - e;
    Place(*active, (FPoint(start) + (FPoint(end) - FPoint(start)) * share).ToIPoint());
}

void QuestMirrorMorph::Draw()
{
    Morpher* active = (mode == 0 ? forward : back).get();
    if (active == nullptr)
        return;
    // Forward fades in over the first third, back fades out over the last: progress 0.2 gives 0.6
    // forward, and 0.9 gives 0.3 on the way back.
    Render::PushAlpha(mode == 0 ? std::min(1.0f, 3.0f * progress) : std::min(1.0f, 3.0f - 3.0f * progress));
    active->Draw();
    Render::PopAlpha();
}

}  // namespace Quest
