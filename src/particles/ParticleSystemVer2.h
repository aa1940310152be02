#pragma once
// The emitter of version-2 effect files: a pool of at most 300 particles born
// on a point, line, rectangle, elliptic ring or mask picture, each following
// curves drawn at birth from twelve parameter tracks, drawn as one batch.

#include <array>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/ParamSpline.h"
#include "particles/EmitterKinds.h"
#include "particles/EmitterMask.h"
#include "particles/ParamTrack.h"
#include "particles/PooledEmitter.h"

namespace Render {
class Texture;
}

struct ParticleV2 : PooledParticle {
    std::array<float, TRACK_COUNT> values{};
    std::array<ParamSpline, TRACK_COUNT> curves;
};

class ParticleSystemVer2 : public PooledEmitter<ParticleSystemVer2, ParticleV2> {
public:
    ParticleSystemVer2();

    std::unique_ptr<AbstractParticleSystem> Clone() const override;
    void UploadResources() override;
    void ReleaseResources() override;
    bool ReadXml(const TiXmlElement* element) override;
    bool ReadBinary(BinaryReader& reader) override;
    void WriteXml(TiXmlElement* element) const override;
    void WriteBinary(BinaryWriter& writer) const override;
    void Draw() override;
    void SetKeyValue(const std::string& trackName, unsigned index, float value) override;
    void SetFogOffWhenAdditive(bool on) { fogOffWhenAdditive_ = on; }

    // Normalises the name, takes the mask texture and builds the point set.
    void LoadMask(const std::string& name);
    // Replaces the particle texture (not owned).
    void SetParticleTexture(Render::Texture* texture) { particleTexture_ = texture; }
    Render::Texture* GetMaskTexture() const { return maskTexture_; }
    const std::string& GetTexturePath() const { return texturePath_; }

    float GetTime() const { return time_; }
    ParamTrack& Track(ParticleTrack slot) { return tracks[slot]; }
    const ParamTrack& Track(ParticleTrack slot) const { return tracks[slot]; }

    // Settings beside the pool's, as the files hold them.
    std::string emitterMask;
    EmitterMask mask;
    bool showEmitter = false;
    std::array<ParamTrack, TRACK_COUNT> tracks;
    FPoint hotPoint{0.5f, 0.5f};

private:
    friend class PooledEmitter<ParticleSystemVer2, ParticleV2>;

    ParticleSystemVer2(const ParticleSystemVer2& other) = default;

    struct FrameGrid {
        int columns = 0;
        int rows = 0;
    };
    // Cells of the frame size in a picture of this size; none when either
    // count is 0 (also for a frame size of 0 or less).
    FrameGrid GridFor(int width, int height) const;
    int LastFrame() const;
    void SeedParticle(ParticleV2&) {}
    void Birth(ParticleV2& particle, int index, int count);
    void Advance(ParticleV2& particle, float dt);
    void Animate(ParticleV2& particle, float t, float dt);
    // Writes the living particles into the shared buffer and draws them.
    void DrawBatch(bool plain);
    void DrawMaskPicture();

    Render::Texture* maskTexture_ = nullptr; // owned by the resource manager
    bool fogOffWhenAdditive_ = false;
};
