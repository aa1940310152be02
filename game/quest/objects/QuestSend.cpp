/*
 * Turns accepted clicks into particle effects that the item updates, draws and drops once they
 * finish. Init and AcceptMessage set the blocked flag from the same two words, and MouseDown
 * refuses clicks while it is set. Click sounds go through one sink shared by all callers of
 * PlayObjectSample.
 */
#include "game/quest/objects/QuestSend.h"

#include "MM/Manager.h"
#include "foundation/MathUtils.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/objects/ObjectRecords.h"
#include "particles/ParticleEffectWrapper.h"
#include "render/RenderDeviceImpl.h"

namespace Quest {

namespace {
ObjectSoundSink& Sink()
{
    // A local static is built on first use, so the sink exists even for a call made during static
    // initialisation.
    static ObjectSoundSink sink;
    return sink;
}
}  // namespace

ObjectSoundSink SetObjectSoundSink(ObjectSoundSink sink)
{
    ObjectSoundSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void PlayObjectSample(const std::string& sample)
{
    if (Sink())
        Sink()(sample);
    else
        MM::Manager::Instance().PlaySample(sample, false);
}

QuestSend::~QuestSend() = default;

void QuestSend::Init()
{
    QuestItem::Init();
    const std::string& state = descriptor->GetAttribute("state");
    // Any other text leaves the default, an open pad; the same goes for the type below, which
    // defaults to earth.
    if (state == "activ")
        blocked = 0;
    else if (state == "block")
        blocked = 1;
    const std::string& type = descriptor->GetAttribute("type");
    if (type == "water")
        kind = 1;
    else if (type == "earth")
        kind = 0;
}

bool QuestSend::MouseDown(const IPoint& p)
{
    if (blocked || !IsNearPoint(p, *this, 1, false, false))
        return false;
    const FPoint at(static_cast<float>(p.x), static_cast<float>(p.y));
    auto effect = std::make_shared<ParticleEffectWrapper>(
        kind == 0 ? "Earth_Quest_Pesok_Click" : "Water_Quest_Click_On_Water", at);
    if (kind == 1)
        PlayObjectSample("ClickOnWater");
    // The effect shrinks as y grows: a click at y 150 gets scale 0.75, and one at 600 or beyond
    // gets 0.
    clicks.push_back({effect, 1.0f - math::Clamp(0.0f, 1.0f, at.y / 600.0f)});
    return true;
}

void QuestSend::Update(float dt)
{
    QuestItem::Update(dt);
    for (auto it = clicks.begin(); it != clicks.end();) {
        if (it->effect && !it->effect->IsFinished())
            it->effect->Update(dt);
        // Asked again after the update, so an effect that ends in this step is dropped in the same
        // frame.
        if (!it->effect || it->effect->IsFinished())
            it = clicks.erase(it);
        else
            ++it;
    }
}

void QuestSend::Draw()
{
    QuestItem::Draw();
    for (const Click& click : clicks) {
        if (!click.effect || click.effect->IsFinished())
            continue;
        const FPoint& at = click.effect->GetStoredPosition();
        Render::device->PushMatrix();
        // Moving the click point to the origin and back makes the scaling leave that point in
        // place.
        Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
        Render::device->Scale(click.scale, click.scale, 1.0f);
        Render::device->Translate(math::Vector3(-at.x, -at.y, 0.0f));
        click.effect->Draw();
        Render::device->PopMatrix();
    }
}

void QuestSend::AcceptMessage(std::string text)
{
    if (text == "activ")
        blocked = 0;
    else if (text == "block")
        blocked = 1;
}

bool QuestSend::SaveState()
{
    if (!QuestItem::SaveState())
        return false;
    std::int32_t b = blocked;
    return SerializeInt(b);
}

bool QuestSend::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    std::int32_t b = 0;
    if (!SerializeInt(b))
        return false;
    // Effects in progress are not part of the record; only the flag is restored, and only as 0 or
    // 1.
    if (b < 0 || b > 1)
        return RefuseRecord(objectId, "pad blocked");
    blocked = b;
    return true;
}

}  // namespace Quest
