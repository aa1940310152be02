#pragma once
// A long frame animation whose frames stay compressed in its frame source (an
// ".anim" archive or a sheet picture); only the frame on screen is decoded and
// copied into one canvas texture. Frame sources are shared by path, canvas
// textures by canvas size. The resource manager uploads and releases it with
// its group and hands out copies; Update, Draw and HitTest run on the main
// thread and never throw.

#include <memory>
#include <string>

#include "foundation/IPoint.h"
#include "foundation/XmlForward.h"

namespace Render {

class Texture;
namespace Detail {
class AnimationDataProvider;
}

class StreamingAnimation {
public:
    StreamingAnimation();
    StreamingAnimation(const StreamingAnimation&);
    StreamingAnimation& operator=(const StreamingAnimation&) = delete;
    virtual ~StreamingAnimation();
    // A new copy sharing the texture and the frame source.
    virtual std::unique_ptr<StreamingAnimation> Clone() const;
    // The frame source's Load (it may throw) and Unload.
    virtual void Upload();
    virtual void Release();

    // A "StreamingAnimation" entry of a resource list; may run on any thread.
    void FromXml(const rapidxml::xml_node<char>* node);

    // An animation without frames ignores GoTo.
    void GoTo(int frame);
    void SetPlaybackFlags(int flags);
    void Restart(bool playing);
    void SetFirstFrame(int frame);
    void SetLastFrame(int frame);

    void Update(float seconds);
    void SetPosition(const IPoint& position) { position_ = position; }
    void Draw();
    void DrawAt(const IPoint& position);
    // Canvas coordinates, y from the bottom.
    bool HitTest(int x, int y);

    void SetMirrored(bool mirrored) { mirrored_ = mirrored; }
    bool IsMirrored() const { return mirrored_; }

    const std::string& GetId() const { return id_; }
    const std::string& GetPath() const { return path_; }
    int GetFrameCount() const { return frameCount_; }
    int GetFrameWidth() const { return frameWidth_; }
    int GetFrameHeight() const { return frameHeight_; }
    int GetCanvasWidth() const { return canvasWidth_; }
    int GetCanvasHeight() const { return canvasHeight_; }
    IPoint GetCanvasOffset() const { return canvasOffset_; }
    IPoint GetPosition() const { return position_; }
    int GetCurrentFrame() const { return currentFrame_; }
    int GetFirstFrame() const { return firstFrame_; }
    int GetLastFrame() const { return lastFrame_; }
    int GetPlaybackFlags() const { return playbackFlags_; }
    int GetStep() const { return step_; }
    bool IsPlaying() const { return playing_; }
    // Set by the update in which the animation bounced or wrapped.
    bool HasEnded() const { return ended_; }
    float GetFrameTime() const { return frameTime_; }
    float GetFpsFactor() const { return fpsFactor_; }
    Texture* GetTexture() const { return texture_.get(); }
    Detail::AnimationDataProvider* GetProvider() const { return provider_.get(); }

private:
    // Backward: step -1 from the last frame; else step +1 from forwardStart.
    void StartAtEnd(int forwardStart);

    std::string id_;
    std::string path_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    int frameCount_ = 0;
    int currentFrame_ = 0;
    int firstFrame_ = 0;
    int lastFrame_ = 0;
    bool playing_ = true;
    bool ended_ = false;
    float frameTime_ = 1.0f / 24.0f;
    float fpsFactor_ = 1.0f;
    float time_ = -1.0f;  // -1: the next update only starts the clock
    int step_ = 1;
    int playbackFlags_ = 0;
    bool frameDirty_ = true;
    IPoint position_;
    bool mirrored_ = false;
    IPoint canvasOffset_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Detail::AnimationDataProvider> provider_;
};

// The resource list's reader of streaming animations.
std::unique_ptr<StreamingAnimation> CreateStreamingAnimationFromXml(const rapidxml::xml_node<char>* node);

}  // namespace Render
