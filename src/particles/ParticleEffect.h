#pragma once
// A named group of emitters that move, draw and finish together. Prototypes
// live in the effect library; whoever shows an effect runs a copy.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "particles/AbstractParticleSystem.h"

class BinaryReader;
class BinaryWriter;
class TiXmlElement;

class ParticleEffect {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(std::string groupName) : group(std::move(groupName)) {}
    // Copies clone every emitter.
    ParticleEffect(const ParticleEffect& other);
    ParticleEffect& operator=(const ParticleEffect& other);
    virtual ~ParticleEffect() = default;

    // Time 0, not finished; every emitter takes the position and restarts,
    // then an update of 0 seconds (an effect without emitters ends here).
    void Reset();
    virtual void Update(float dt);
    virtual void Draw();
    // Emitters stop emitting; the effect finishes once the particles are gone.
    void Finish();
    bool IsEndless() const;
    void SetPosition(const FPoint& point) { position = point; }
    void SetAlpha(float alpha);
    void Pause() { paused = true; }
    void Unpause() { paused = false; }
    void UploadResources();
    void ReleaseResources();

    // Emitters are made for the version and take the effect's group.
    bool ReadXml(const TiXmlElement* element, std::uint8_t version);
    // False when the stream broke or an emitter could not be made.
    bool ReadBinary(BinaryReader& reader, std::uint8_t version);
    void WriteXml(TiXmlElement* element) const;
    void WriteBinary(BinaryWriter& writer) const;

    void AddEmitter(std::unique_ptr<AbstractParticleSystem> emitter);
    void ClearEmitters() { emitters_.clear(); }
    const std::vector<std::unique_ptr<AbstractParticleSystem>>& Emitters() const { return emitters_; }

    FPoint position{0.0f, 0.0f};
    float time = 0.0f;
    // Owners also set it to kill the effect.
    bool finished = false;
    std::string name;
    std::string group = "Common";
    bool paused = false;

private:
    std::vector<std::unique_ptr<AbstractParticleSystem>> emitters_;
};
