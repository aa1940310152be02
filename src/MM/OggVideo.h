#pragma once
// One Ogg video: its pictures go into a YUV texture as they fall due, its
// sound into an OpenAL source of its own (not the sound system's: no kind
// volume, no global pause). Driven by its owner's frame updates on the main
// thread.

#include <memory>
#include <string>

#include "foundation/FileStream.h"

namespace Render {
class YuvTexture;
}

namespace MM {
class AudioChannel;
class OggDecoder;
}  // namespace MM

class OggVideo {
public:
    OggVideo(const std::string& path, bool loop, bool noPicture, bool allowFrameDrop);
    ~OggVideo();
    OggVideo(const OggVideo&) = delete;
    OggVideo& operator=(const OggVideo&) = delete;

    void Open();
    void Close();
    // From the beginning again, paused.
    void Restart();
    void Update(float dt);
    void SetPaused(bool pause);
    void Draw(int x, int y, int width, int height);
    void FadeInSound(float seconds);
    void FadeOutSound(float seconds);
    bool IsFinished() const;

    bool IsPaused() const { return paused_; }
    bool HasDecoder() const { return decoder_ != nullptr; }
    bool PictureShown() const { return pictureShown_; }
    Render::YuvTexture* GetTexture() const { return texture_.get(); }
    MM::AudioChannel* GetSoundSource() const { return source_.get(); }
    MM::OggDecoder* GetDecoder() const { return decoder_.get(); }

private:
    void ApplyFades(float dt);

    std::string path_;
    bool loop_;  // kept; a video stops at the end of its file
    bool noPicture_;
    bool allowFrameDrop_;
    FileStream input_;
    std::unique_ptr<MM::AudioChannel> source_;
    std::unique_ptr<Render::YuvTexture> texture_;
    std::unique_ptr<MM::OggDecoder> decoder_;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
    float fadeInElapsed_ = 0.0f;
    float fadeOutElapsed_ = 0.0f;
    float fadeTime_ = 0.0f;
    bool pictureShown_ = false;
    bool paused_ = true;
};
