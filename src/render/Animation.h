#pragma once
// A flip-book animation: frames shown one after another at a fixed rate, from
// one grid texture, a numbered sequence of picture files or a sprite sheet,
// with play-once, loop and ping-pong modes, mirroring and an optional
// cross-fade into the next frame. The resource manager keeps one prototype per
// list entry and hands out copies; it never uploads or releases a prototype.
// Main thread only, like the textures it draws.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/IPoint.h"
#include "foundation/XmlForward.h"

namespace Render {

class Texture;
class TextureSheet;

class Animation {
public:
    // Without frames.
    Animation();
    // An "animation" element of a resource list's "Animations" section.
    explicit Animation(const rapidxml::xml_node<char>* node);
    // A copy starts playing from the source's current frame (see Assign).
    Animation(const Animation& other);
    Animation& operator=(const Animation&) = delete;
    virtual ~Animation();
    virtual std::unique_ptr<Animation> Clone() const;

    // The current texture's answers; false (or nothing) without one.
    virtual bool IsTransparentAt(int x, int y) const;
    virtual bool HitTestPoint(const IPoint& point) const;
    virtual bool HitTest(int x, int y) const;
    virtual bool HasUVScale() const;
    virtual void ScaleUVRect(FRect& position, FRect& uv) const;
    virtual void ScaleUV(FPoint& uv) const;

    // Takes the source's id, frames, range, timing, modes, flip and cross-fade;
    // playing from its current frame with the clock not started, at (0, 0).
    void Assign(const Animation& other);

    void Update(float seconds);
    void Draw();
    void DrawAt(const IPoint& position);
    void SetPosition(const IPoint& position) { position_ = position; }

    // The index is wrapped into the played range; an animation without frames
    // ignores it.
    void SetFrame(int index);
    void SetFirstFrame(int index);
    void SetLastFrame(int index);
    void SetPlaybackFlags(int flags);
    void Restart(bool play);
    void SetLoop(bool loop);
    // Ignored unless above 0.
    void SetFps(float fps);
    bool IsFlipped() const { return flipped_; }
    void SetFlipped(bool flipped) { flipped_ = flipped; }
    // (uStart, uEnd, vStart, vEnd) of the current frame.
    FRect GetUV() const;
    void Bind(int stage, uint32_t combineMode);
    void SetBilinear(bool bilinear);
    void UploadTextures(bool freePixels);

    // The texture the current frame is drawn from, or null.
    Texture* GetCurrentTexture() const;
    // The cross-fade weights of the current and the next frame Draw uses now.
    std::pair<float, float> GetFrameWeights() const;

    const std::string& GetId() const { return id_; }
    const std::string& GetGroup() const { return group_; }
    IPoint GetPosition() const { return position_; }
    int GetFrameWidth() const { return frameWidth_; }
    int GetFrameHeight() const { return frameHeight_; }
    int GetFrameCount() const { return frameCount_; }
    int GetCurrentFrame() const { return currentFrame_; }
    int GetFirstFrame() const { return firstFrame_; }
    int GetLastFrame() const { return lastFrame_; }
    int GetDirection() const { return direction_; }
    int GetPlaybackFlags() const { return playbackFlags_; }
    int GetAlphaBlend() const { return alphaBlend_; }
    bool IsPlaying() const { return playing_; }
    // Set by the update in which the direction turned or the frame wrapped.
    bool HasBounced() const { return bounced_; }
    float GetFrameTime() const { return frameTime_; }
    Texture* GetGridTexture() const { return texture_; }
    const std::vector<Texture*>& GetFrameTextures() const { return frames_; }
    TextureSheet* GetSheet() const { return sheet_; }
    FRect GetNextUV() const { return nextUv_; }

private:
    void ReadSources(const rapidxml::xml_node<char>* node, int pixelType, bool compress);
    void ReadSequence(const std::string& base, const std::string& basename, int pixelType, bool compress);
    // SetFrame that also sets up a frame equal to the current one.
    void ShowFrame(int index, bool always);
    int WrapIntoRange(int index) const;
    FRect GridUV(int index) const;
    void DrawFrame(int index, bool next, float weight);
    // The first frame when playing forward, else the last, with its direction.
    void StartAtEnd(bool always);

    Texture* texture_ = nullptr;          // grid source (owned by the resource manager)
    std::vector<Texture*> frames_;        // sequence source (owned by the resource manager)
    TextureSheet* sheet_ = nullptr;       // sheet source (owned by the resource manager)
    Texture* frameTexture_ = nullptr;     // sheet: the current frame
    Texture* nextFrameTexture_ = nullptr; // sheet with cross-fade: the next frame
    IPoint position_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int frameCount_ = 0;
    int currentFrame_ = 0;
    int firstFrame_ = 0;
    int lastFrame_ = 0;
    bool playing_ = true;
    bool bounced_ = false;
    float frameTime_ = 0.0f;
    float timer_ = -1.0f;  // -1 until the first update
    FRect uv_;
    FRect nextUv_;
    float uStep_ = 0.0f;
    float vStep_ = 0.0f;
    int direction_ = 1;
    int playbackFlags_ = 0;
    std::string id_;
    std::string group_;
    bool flipped_ = false;
    int alphaBlend_ = 0;
};

}  // namespace Render
