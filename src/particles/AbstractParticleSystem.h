#pragma once
// The interface every emitter implements: one particle source of an effect,
// with one texture, one pool of particles and one batch of quads.

#include <cstdint>
#include <memory>
#include <string>

class BinaryReader;
class BinaryWriter;
class TiXmlElement;

class AbstractParticleSystem {
public:
    explicit AbstractParticleSystem(std::uint8_t version) : version_(version) {}
    virtual ~AbstractParticleSystem() = default;

    // Same class and settings, tracks, mask and textures, an empty group, not
    // started.
    virtual std::unique_ptr<AbstractParticleSystem> Clone() const = 0;
    virtual void UploadResources() = 0;
    virtual void ReleaseResources() = 0;
    // Read "ParticleSystem" elements or binary records; false when a binary
    // record is broken (the library then refuses the file).
    virtual bool ReadXml(const TiXmlElement* element) = 0;
    virtual bool ReadBinary(BinaryReader& reader) = 0;
    virtual void WriteXml(TiXmlElement* element) const = 0;
    virtual void WriteBinary(BinaryWriter& writer) const = 0;
    virtual void Reset() = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    virtual void DrawPlain() = 0;
    virtual bool IsFinished() const = 0;
    virtual bool IsEndless() const = 0;
    virtual void Finish() = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void SetColor(float r, float g, float b) = 0;
    virtual void SetKeyValue(const std::string& trackName, unsigned index, float value) = 0;
    virtual int GetFrameWidth() const = 0;
    virtual int GetFrameHeight() const = 0;
    // The mean particle lifetime ("lifeInitial"): one cycle of the emitter;
    // 0 for an emitter without one.
    virtual float GetPeriod() const { return 0.0f; }
    // Turned and sized every frame by owners that steer the emitter: the
    // orientation in radians and the shape's horizontal size (line length,
    // rectangle width or horizontal ellipse radius). Emitters without a
    // shape ignore them.
    virtual void SetOrientation(float) {}
    virtual void SetShapeSize(float) {}

    std::uint8_t GetVersion() const { return version_; }
    const std::string& GetGroup() const { return group_; }
    void SetGroup(const std::string& group) { group_ = group; }

protected:
    AbstractParticleSystem(const AbstractParticleSystem& other) : version_(other.version_) {}
    AbstractParticleSystem& operator=(const AbstractParticleSystem&) = delete;

private:
    std::uint8_t version_;
    std::string group_; // textures are asked for under it; clones have none
};
