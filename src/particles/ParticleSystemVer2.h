#pragma once
// The emitter of version-2 effect files: a pool of at most 300 particles born
// on a point, line, rectangle, elliptic ring or mask picture, each following
// curves drawn at birth from twelve parameter tracks, drawn as one batch.

#include <array>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/ParamSpline.h"
#include "particles/AbstractParticleSystem.h"
#include "particles/EmitterMask.h"
#include "particles/ParamTrack.h"

namespace Render {
class Texture;
}

// Track slots, in the emitter's own order.
enum ParticleTrack : int {
    TRACK_X,
    TRACK_Y,
    TRACK_SIZE,
    TRACK_ANGLE,
    TRACK_V,
    TRACK_SPIN,
    TRACK_RED,
    TRACK_GREEN,
    TRACK_BLUE,
    TRACK_ALPHA,
    TRACK_FPS,
    TRACK_YSIZE,
    TRACK_COUNT
};

// The twelve track names, in slot order.
extern const char* const kParticleTrackNames[TRACK_COUNT];

enum EmitterType : int { EMITTER_POINT = 0, EMITTER_LINE = 1, EMITTER_RECT = 2, EMITTER_ELLIPSE = 3, EMITTER_MASK = 4 };

struct ParticleV2 {
    float life = 0.0f;
    float age = 0.0f; // below 0 the particle waits to be born
    FPoint birthOffset;
    FPoint origin;
    FPoint travelled;
    float direction = 0.0f;
    bool alive = false;
    int frame = 0, firstFrame = 0, lastFrame = 0;
    float previousFps = 0.0f;
    float frameFraction = 0.0f;
    std::array<float, TRACK_COUNT> values{};
    std::array<ParamSpline, TRACK_COUNT> curves;
};

class ParticleSystemVer2 : public AbstractParticleSystem {
public:
    ParticleSystemVer2();

    std::unique_ptr<AbstractParticleSystem> Clone() const override;
    void UploadResources() override;
    void ReleaseResources() override;
    bool ReadXml(const TiXmlElement* element) override;
    bool ReadBinary(BinaryReader& reader) override;
    void WriteXml(TiXmlElement* element) const override;
    void WriteBinary(BinaryWriter& writer) const override;
    void Reset() override;
    void Update(float dt) override;
    void Draw() override;
    void DrawPlain() override;
    bool IsFinished() const override { return finished_; }
    bool IsEndless() const override { return !needStartDeadCounter; }
    void Finish() override;
    void SetPosition(float x, float y) override { position_ = FPoint(x, y); }
    void SetAlpha(float alpha) override { alphaFactor_ = alpha; }
    void SetColor(float r, float g, float b) override;
    void SetKeyValue(const std::string& trackName, unsigned index, float value) override;
    int GetFrameWidth() const override { return frameWidth; }
    int GetFrameHeight() const override { return frameHeight; }
    void SetFogOffWhenAdditive(bool on) { fogOffWhenAdditive_ = on; }

    // Normalises the name and takes the texture from the resource manager
    // (the fallback texture for an empty name).
    void LoadTexture(const std::string& name);
    // Normalises the name, takes the mask texture and builds the point set.
    void LoadMask(const std::string& name);
    // Replaces the particle texture (not owned).
    void SetParticleTexture(Render::Texture* texture) { particleTexture_ = texture; }
    Render::Texture* GetParticleTexture() const { return particleTexture_; }
    Render::Texture* GetMaskTexture() const { return maskTexture_; }
    const std::string& GetTexturePath() const { return texturePath_; }

    // Set every frame by owners that turn or size the emitter themselves.
    float GetOrientation() const { return emitterOrientation; }
    void SetOrientation(float radians) { emitterOrientation = radians; }
    float GetShapeSize() const { return size1; }
    void SetShapeSize(float size) { size1 = size; }
    float GetAngle() const { return emitterAngle; }
    void SetAngle(float radians) { emitterAngle = radians; }

    bool IsIdle() const { return idle_; }
    float GetTime() const { return time_; }
    const std::vector<ParticleV2>& Particles() const { return particles_; }
    ParamTrack& Track(ParticleTrack slot) { return tracks[slot]; }
    const ParamTrack& Track(ParticleTrack slot) const { return tracks[slot]; }

    // Settings, as the files hold them (angles in radians).
    float lifeInitial = 1.0f;
    float emitterAngle = 0.0f;
    float emitterRange = 0.0f;
    float emitterOrientation = 0.0f;
    float size1 = 1.0f; // ellipse horizontal radius, line length or rectangle width
    float size2 = 1.0f; // ellipse vertical radius or rectangle height
    float size3 = 0.0f; // ellipse ring thickness
    int numOfParticles = 1;
    float lifeVariation = 0.0f;
    float startTime = 0.0f;
    std::string name;
    std::string texture;
    bool isAnimation = false;
    int frameWidth = 1;
    int frameHeight = 1;
    bool isScaledNonproportional = false;
    bool isEqualCreateTime = false;
    bool additive = false;
    int emitterType = EMITTER_POINT;
    std::string emitterMask;
    EmitterMask mask;
    bool showEmitter = false;
    float bornTime = 0.0f;
    bool needStartDeadCounter = false;
    float deadCountTime = 0.0f;
    std::array<ParamTrack, TRACK_COUNT> tracks;
    bool linkedParticles = false;
    bool orientParticles = false;
    bool isVelocity = false;
    bool isEqual = false;
    FPoint hotPoint{0.5f, 0.5f};

private:
    ParticleSystemVer2(const ParticleSystemVer2& other) = default;

    struct FrameGrid {
        int columns = 0;
        int rows = 0;
    };
    // Cells of the frame size in a picture of this size; none when either
    // count is 0 (also for a frame size of 0 or less).
    FrameGrid GridFor(int width, int height) const;
    void Birth(ParticleV2& particle, int index, int count);
    float DrawLife() const;
    void Advance(ParticleV2& particle, float dt);
    void Animate(ParticleV2& particle, float t, float dt);
    // Writes the living particles into the shared buffer and draws them.
    void DrawBatch(bool plain);
    void DrawMaskPicture();

    std::vector<ParticleV2> particles_;
    float time_ = 0.0f;
    std::string texturePath_;
    Render::Texture* particleTexture_ = nullptr; // owned by the resource manager
    Render::Texture* maskTexture_ = nullptr;     // likewise
    bool emitting_ = true;
    bool stopping_ = false;
    int deadCount_ = 0;
    bool idle_ = true;
    bool finished_ = false;
    std::array<float, 3> colorFactors_{1.0f, 1.0f, 1.0f};
    float alphaFactor_ = 1.0f;
    FPoint position_{0.0f, 0.0f};
    bool fogOffWhenAdditive_ = false;
};
