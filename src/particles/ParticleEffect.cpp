/*
 * Runs a group of emitters as one effect, passing calls on to them and joining their finished
 * states, and loads or saves them. Emitters are owned through unique pointers, so copying an
 * effect clones them. A position set on the effect reaches the emitters in Reset and Draw, not at
 * once. Reset clears the finished flag, which Update sets again when the whole group is done.
 */
#include "particles/ParticleEffect.h"

#include <tinyxml.h>

#include "particles/BinaryStream.h"
#include "particles/EffectLibrary.h"

namespace {

// An effect file cannot hold more emitter records than bytes.
bool PlausibleCount(std::int32_t count, const BinaryReader& reader)
{
    return count >= 0 && std::size_t(count) <= reader.Remaining();
}

} // namespace

ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : position(other.position), time(other.time), finished(other.finished), name(other.name),
      group(other.group), paused(other.paused)
{
    emitters_.reserve(other.emitters_.size());
    for (const auto& emitter : other.emitters_)
        emitters_.push_back(emitter->Clone());
}

ParticleEffect& ParticleEffect::operator=(const ParticleEffect& other)
{
    // Without this test the clear below would destroy the emitters about to be cloned.
    if (this == &other)
        return *this;
    position = other.position;
    time = other.time;
    finished = other.finished;
    name = other.name;
    group = other.group;
    paused = other.paused;
    emitters_.clear();
    emitters_.reserve(other.emitters_.size());
    for (const auto& emitter : other.emitters_)
        emitters_.push_back(emitter->Clone());
    return *this;
}

void ParticleEffect::Reset()
{
    time = 0.0f;
    finished = false;
    for (const auto& emitter : emitters_) {
        emitter->SetPosition(position.x, position.y);
        emitter->Reset();
    }
    // The qualified call skips an override in a derived class. While paused it returns at once, so
    // a paused effect without emitters stays unfinished.
    ParticleEffect::Update(0.0f);
}

void ParticleEffect::Update(float dt)
{
    if (paused)
        return;
    time += dt;
    // Starts true, so an effect without emitters finishes on its first unpaused update.
    bool all = true;
    for (const auto& emitter : emitters_) {
        emitter->Update(dt);
        all = emitter->IsFinished() && all;
    }
    if (all)
        finished = true;
}

void ParticleEffect::Draw()
{
    for (const auto& emitter : emitters_) {
        // A moved effect hands its new position over here, so an Update between SetPosition and
        // Draw still works with the former one.
        emitter->SetPosition(position.x, position.y);
        emitter->Draw();
    }
}

void ParticleEffect::Finish()
{
    for (const auto& emitter : emitters_)
        emitter->Finish();
}

bool ParticleEffect::IsEndless() const
{
    for (const auto& emitter : emitters_)
        if (emitter->IsEndless())
            return true;
    return false;
}

void ParticleEffect::SetAlpha(float alpha)
{
    for (const auto& emitter : emitters_)
        emitter->SetAlpha(alpha);
}

void ParticleEffect::UploadResources()
{
    for (const auto& emitter : emitters_)
        emitter->UploadResources();
}

void ParticleEffect::ReleaseResources()
{
    for (const auto& emitter : emitters_)
        emitter->ReleaseResources();
}

void ParticleEffect::AddEmitter(std::unique_ptr<AbstractParticleSystem> emitter)
{
    if (emitter)
        emitters_.push_back(std::move(emitter));
}

bool ParticleEffect::ReadXml(const TiXmlElement* element, std::uint8_t version)
{
    if (!element)
        return true;
    if (const char* text = element->Attribute("name"))
        name = text;
    for (const TiXmlElement* child = element->FirstChildElement("ParticleSystem"); child;
         child = child->NextSiblingElement("ParticleSystem")) {
        std::unique_ptr<AbstractParticleSystem> emitter = EffectLibrary::CreateEmitter(version, group);
        // An emitter that cannot be made is skipped, as its siblings stay reachable in the XML
        // tree. ReadBinary has to stop instead: unread bytes hide where the next record begins.
        if (!emitter)
            continue;
        emitter->ReadXml(child);
        emitters_.push_back(std::move(emitter));
    }
    return true;
}

bool ParticleEffect::ReadBinary(BinaryReader& reader, std::uint8_t version)
{
    const std::int32_t count = reader.ReadInt();
    if (!reader.Ok() || !PlausibleCount(count, reader))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<AbstractParticleSystem> emitter = EffectLibrary::CreateEmitter(version, group);
        if (!emitter || !emitter->ReadBinary(reader) || !reader.Ok())
            return false;
        emitters_.push_back(std::move(emitter));
    }
    return true;
}

void ParticleEffect::WriteXml(TiXmlElement* element) const
{
    // An unnamed effect writes nothing, its emitters included.
    if (!element || name.empty())
        return;
    element->SetAttribute("name", name);
    for (const auto& emitter : emitters_) {
        TiXmlElement child("ParticleSystem");
        emitter->WriteXml(&child);
        // TinyXML inserts a copy, so the local child may go out of scope.
        element->InsertEndChild(child);
    }
}

void ParticleEffect::WriteBinary(BinaryWriter& writer) const
{
    // Name and group are not written here, just the count and then the emitter records, in the
    // order ReadBinary expects.
    writer.WriteInt(std::int32_t(emitters_.size()));
    for (const auto& emitter : emitters_)
        emitter->WriteBinary(writer);
}
