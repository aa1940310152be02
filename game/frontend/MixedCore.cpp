/*
 * Builds a tree of parts (pictures, morphers, effects and groups) and a set of curve tracks from
 * XML, then animates and draws them. A part's world matrix is its local one times its parent's, so
 * transforms are always refreshed from parent to child, by Update each frame or at once by the
 * setters. The store owns the roots and each part owns its children; the name map and draw list
 * only point into that tree and last until Clear. DrawList shows what the last BuildDrawList
 * collected, so that call must follow Load and later changes of visibility or z. Tracks move no
 * part themselves: they only offer a number through Value.
 */
#include "game/frontend/MixedCore.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "game/decorations/Morpher.h"
#include "game/decorations/MorphMap.h"
#include "game/frontend/MenuEffectItems.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Menu {

namespace {

constexpr float kPi = 3.14159265358979f;

// A flag attribute: "false" is false, any other text true, absence the fallback.
bool ReadFlag(const TiXmlElement* element, const char* name, bool fallback)
{
    const char* text = element->Attribute(name);
    return text ? std::string(text) != "false" : fallback;
}

}  // namespace

FPoint TransformPoint(const FPoint& point, const math::Matrix& matrix)
{
    const math::Vector3 v = math::Vector3(point.x, point.y, 0.0f).TransformCoord(matrix);
    return FPoint(v.x, v.y);
}

// Refuses NaN, infinities and magnitudes above 1e9, because converting a float outside the int
// range is undefined. On refusal pixel keeps its old value.
bool RoundToPixel(float value, int& pixel)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e9f)
        return false;
    pixel = int(std::round(value));
    return true;
}

// --- parts ---

void MixedCore::Load(const TiXmlElement* element)
{
    // The element must not be null, and name and parent must already be set: the derived loads
    // look up resources by name, and UpdateTransform reads the parent's matrix.
    visible = ReadFlag(element, "v", true);
    const TiXmlElement* at = element->FirstChildElement("Position");
    // The loaded position is kept apart as the rest position, so that SetOffset replaces the
    // previous offset instead of adding to it.
    restPosition = FPoint(Xml::ReadFloat(at, "x"), Xml::ReadFloat(at, "y"));
    position = restPosition;
    z = Xml::ReadFloat(at, "z");
    pivot = FPoint(Xml::ReadFloat(at, "m"), Xml::ReadFloat(at, "n"));
    angle = 0.0f;
    UpdateTransform();
}

// A part with no animation of its own counts as running.
bool MixedCore::UpdateSelf(float) { return true; }

// Draws this part alone. The world matrix already holds all ancestors, so parts can be drawn from
// a flat list in any order.
void MixedCore::Draw()
{
    if (!visible)
        return;
    Render::device->PushMatrix();
    Render::device->MultMatrix(world);
    DrawSelf();
    Render::device->PopMatrix();
}

void MixedCore::RestartAll()
{
    Restart();
    for (auto& child : children)
        child->RestartAll();
}

// Returns whether anything in the subtree still runs. A hidden part freezes its whole subtree, yet
// reports true.
bool MixedCore::Update(float dt)
{
    if (!visible)
        return true;
    bool running = UpdateSelf(dt);
    // Must come before the children, whose world matrices are built from this one.
    UpdateTransform();
    // The child's Update stands left of the ||, so it is called even when running is already true;
    // the other way round, short-circuiting would skip it.
    for (auto& child : children)
        running = child->Update(dt) || running;
    return running;
}

// Draws in tree order, parent before children, and ignores z, unlike the store's sorted list.
void MixedCore::DrawTree()
{
    if (!visible)
        return;
    Draw();
    for (auto& child : children)
        child->DrawTree();
}

void MixedCore::UpdateTransform()
{
    // Row vectors: turned about the pivot, then moved to the position.
    const math::Matrix toPivot = math::Matrix::Translation(-pivot.x, -pivot.y, 0.0f);
    const math::Matrix turn = math::Matrix::RotationZ(angle * kPi / 180.0f);
    const math::Matrix move = math::Matrix::Translation(position.x, position.y, 0.0f);
    const math::Matrix back = math::Matrix::Translation(pivot.x, pivot.y, 0.0f);
    // With pivot (10, 0), angle 90 and position (5, 0), the point (20, 0) goes to (10, 0), (0,
    // 10), (5, 10) and finally (15, 10), while the pivot itself lands on (15, 0).
    local = toPivot * turn * move * back;
    if (parent) {
        world = local * parent->world;
        // The sum of the angles above this part, without its own.
        ancestorsAngle = parent->angle + parent->ancestorsAngle;
    } else {
        world = local;
        ancestorsAngle = 0.0f;
    }
}

void MixedCore::UpdateTransformTree()
{
    UpdateTransform();
    for (auto& child : children)
        child->UpdateTransformTree();
}

// Moves the part relative to its rest position and refreshes the subtree at once, so a hit test or
// draw before the next Update sees the new place.
void MixedCore::SetOffset(const FPoint& offset)
{
    position = restPosition + offset;
    UpdateTransformTree();
}

void MixedCore::AddAngle(float delta)
{
    angle += delta;
    UpdateTransformTree();
}

void MixedCore::SetAngle(float degrees)
{
    angle = degrees;
    UpdateTransformTree();
}

void MixedCoreTexture::Load(const TiXmlElement* element)
{
    MixedCore::Load(element);
    texture = Core::resourceManager.GetTexture("#" + name);
}

void MixedCoreTexture::DrawSelf()
{
    if (texture)
        texture->Draw(IPoint(0, 0));
}

// Takes the point back through the inverse world matrix to a picture pixel. A missing texture, a
// matrix without an inverse or an unusable coordinate counts as a miss; visibility is not checked.
bool MixedCoreTexture::HitTest(const FPoint& point) const
{
    if (!texture)
        return false;
    math::Matrix inverse;
    if (!world.Inverse(inverse))
        return false;
    const FPoint p = TransformPoint(point, inverse);
    int x = 0;
    int y = 0;
    return RoundToPixel(p.x, x) && RoundToPixel(p.y, y) && texture->HitTest(x, y);
}

// The effect starts playing as part of loading.
void MixedCoreEffect::Load(const TiXmlElement* element)
{
    MixedCore::Load(element);
    link = ReadFlag(element, "link", true);
    Restart();
}

void MixedCoreEffect::Restart()
{
    // Drawn in the part's own space: the effect sits at its origin.
    effect.position = FPoint(0.0f, 0.0f);
    StartEffect(name, effect, missing_);
}

void MixedCoreEffect::DrawSelf() { effect.Draw(); }

bool MixedCoreEffect::UpdateSelf(float dt)
{
    effect.Update(dt);
    return effect.IsPlaying();
}

// An unknown name is logged and leaves morpher null, which the other methods check; such a part
// reports itself as finished.
void MixedCoreMorpher::Load(const TiXmlElement* element)
{
    MixedCore::Load(element);
    morpher = MorphMap::Get().Find(name);
    if (!morpher) {
        LogError("Mixed core: no morpher \"" + name + "\"; the part draws nothing");
        return;
    }
    morpher->cycled = ReadFlag(element, "loop", false);
    Restart();
}

void MixedCoreMorpher::Restart()
{
    if (morpher)
        morpher->Start();
}

void MixedCoreMorpher::DrawSelf()
{
    if (morpher)
        morpher->Draw();
}

bool MixedCoreMorpher::UpdateSelf(float dt)
{
    if (!morpher)
        return false;
    morpher->Update(dt);
    // A looping morpher always runs. Otherwise time 1.5 of lifetime 2 gives 0.75 and still runs; a
    // lifetime of 0 counts as finished and is never divided by.
    return morpher->cycled || (morpher->lifetime > 0.0f && morpher->GetTime() / morpher->lifetime < 1.0f);
}

// --- tracks ---

void MixedCoreTrack::Load(const TiXmlElement* element)
{
    curve.Clear();
    name = Xml::ReadString(element, "name");
    const float length = Xml::ReadFloat(element, "length");
    for (const TiXmlElement* key = element->FirstChildElement("Key"); key; key = key->NextSiblingElement("Key"))
        curve.AddKey(Xml::ReadFloat(key, "t"), Xml::ReadFloat(key, "a"));
    // Comes after the last key, since the gradients depend on the whole set of keys.
    curve.CalculateGradient(false);
    animator.delay = 0.0f;
    animator.loop = Xml::ReadString(element, "loop") == "true";
    // Reset marks a negative length as running backwards.
    animator.Reset(0.0f, length);
}

void MixedCoreTrack::Run()
{
    // A run without length would divide 0 by 0, and a looping one would wrap
    // every frame: it is over as soon as it starts.
    if (animator.from == animator.to) {
        animator.current = animator.to;
        animator.state = kFinished;
        return;
    }
    animator.state = animator.delay == 0.0f ? kRunning : kDelaying;
}

// Starts over from the current direction's start: after one Reverse of a forward track that is the
// far end.
void MixedCoreTrack::Restart()
{
    animator.current = animator.from;
    animator.delayElapsed = 0.0f;
    Run();
}

// Leaves current alone, so the run turns round where it stands.
void MixedCoreTrack::Reverse()
{
    std::swap(animator.from, animator.to);
    animator.reverse = true;
    Run();
}

void MixedCoreTrack::Forward()
{
    // The check makes a repeated call harmless: the ends are swapped only when the track runs
    // backwards.
    if (animator.reverse) {
        std::swap(animator.from, animator.to);
        animator.reverse = false;
    }
    Run();
}

float MixedCoreTrack::Value() const
{
    // A track without length rests at the end of its curve.
    if (animator.from == animator.to)
        return curve.ValueAt(1.0f);
    // The mirroring keeps the value steady when the direction changes. At 0.5 of length 2, p is
    // 0.25; after Reverse the range is 2 to 0, p becomes 0.75 and is mirrored back to 0.25.
    float p = std::fabs((animator.current - animator.from) / (animator.to - animator.from));
    if (animator.reverse)
        p = 1.0f - p;
    return curve.ValueAt(p);
}

void MixedCoreTrack::Update(float dt)
{
    // The animator is not stepped over an empty range; if its state says running or delaying, Run
    // finishes it.
    if (animator.from == animator.to) {
        if (animator.state == kRunning || animator.state == kDelaying)
            Run();
        return;
    }
    animator.Update(dt * speed);
}

// --- the store ---

void MixedCoreStore::Load(const TiXmlElement* element)
{
    Clear();
    if (!element)
        return;
    LoadItems(element, nullptr, roots_);
    const TiXmlElement* splines = element->FirstChildElement("Splines");
    if (!splines)
        return;
    for (const TiXmlElement* spline = splines->FirstChildElement("Spline"); spline;
         spline = spline->NextSiblingElement("Spline")) {
        auto track = std::make_unique<MixedCoreTrack>();
        track->Load(spline);
        tracks_.push_back(std::move(track));
    }
}

void MixedCoreStore::LoadItems(const TiXmlElement* element, MixedCore* parent,
                               std::vector<std::unique_ptr<MixedCore>>& into)
{
    for (const TiXmlElement* item = element->FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item")) {
        std::unique_ptr<MixedCore> part;
        const char* name = nullptr;
        // The first attribute present decides the kind, in the order texture, morpher, effect,
        // group.
        if ((name = item->Attribute("texture")))
            part = std::make_unique<MixedCoreTexture>();
        else if ((name = item->Attribute("morpher")))
            part = std::make_unique<MixedCoreMorpher>();
        else if ((name = item->Attribute("effect")))
            part = std::make_unique<MixedCoreEffect>();
        else if ((name = item->Attribute("group")))
            part = std::make_unique<MixedCoreGroup>();
        if (!part) {
            LogError("Mixed core: an Item without texture, morpher, effect or group is skipped with its items");
            continue;
        }
        part->name = name;
        // Set before Load, which already computes the world matrix from the parent.
        part->parent = parent;
        part->Load(item);
        // Stays valid after the move, because only the unique_ptr moves and not the part.
        MixedCore* added = part.get();
        into.push_back(std::move(part));
        // emplace keeps the first part of a name. Later ones with the same name are still updated
        // and drawn but cannot be found by name.
        byName_.emplace(added->name, added);
        LoadItems(item, added, added->children);
    }
}

void MixedCoreStore::Update(float dt)
{
    for (auto& root : roots_)
        root->Update(dt);
    for (auto& track : tracks_)
        track->Update(dt);
}

// A hidden part keeps its whole subtree out of the list.
void MixedCoreStore::AddVisible(MixedCore& part)
{
    if (!part.visible)
        return;
    drawList_.push_back(&part);
    for (auto& child : part.children)
        AddVisible(*child);
}

void MixedCoreStore::BuildDrawList()
{
    drawList_.clear();
    for (auto& root : roots_)
        AddVisible(*root);
    // A stable sort keeps tree order among equal z: parts with z 0, 5, 0 come out as first, third,
    // second.
    std::stable_sort(drawList_.begin(), drawList_.end(),
                     [](const MixedCore* a, const MixedCore* b) { return a->z < b->z; });
}

// Draw skips a part hidden since the list was built, but its children stay in the list and are
// drawn until the next BuildDrawList.
void MixedCoreStore::DrawList()
{
    for (MixedCore* part : drawList_)
        part->Draw();
}

// Each kind and name is logged once until Clear, so a lookup repeated every frame does not flood
// the log.
void MixedCoreStore::ReportMissing(const std::string& what, const std::string& name)
{
    if (reported_.insert(what + name).second)
        LogError("Mixed core: no " + what + " \"" + name + "\"");
}

// Returns null for an unknown name, so callers must check.
MixedCore* MixedCoreStore::FindItem(const std::string& name)
{
    const auto found = byName_.find(name);
    if (found != byName_.end())
        return found->second;
    ReportMissing("part", name);
    return nullptr;
}

MixedCoreTexture* MixedCoreStore::FindTexture(const std::string& name)
{
    MixedCore* part = FindItem(name);
    auto* texture = dynamic_cast<MixedCoreTexture*>(part);
    // Reports only a part of the wrong kind; FindItem has already reported a missing one.
    if (part && !texture)
        ReportMissing("picture part", name);
    return texture;
}

MixedCoreEffect* MixedCoreStore::FindEffect(const std::string& name)
{
    MixedCore* part = FindItem(name);
    auto* effect = dynamic_cast<MixedCoreEffect*>(part);
    if (part && !effect)
        ReportMissing("effect part", name);
    return effect;
}

MixedCoreTrack* MixedCoreStore::FindTrack(const std::string& name)
{
    for (auto& track : tracks_)
        if (track->name == name)
            return track.get();
    ReportMissing("track", name);
    return nullptr;
}

// Destroys all parts and tracks, so pointers obtained from the Find methods dangle afterwards. The
// list and map of raw pointers are emptied before the parts they point to.
void MixedCoreStore::Clear()
{
    drawList_.clear();
    byName_.clear();
    roots_.clear();
    tracks_.clear();
    reported_.clear();
}

}  // namespace Menu
