/*
 * Plays one Ogg file by passing the decoder's output on: sound chunks to a streaming source,
 * pictures to a texture that Draw shows. Open builds the decoder, and a texture or source only
 * where one is needed. Update then does one decoding step per call and moves at most one chunk and
 * one picture. Playback starts paused, so SetPaused(false) has to come before Update has any
 * effect.
 */
#include "MM/OggVideo.h"

#include <algorithm>
#include <cstdio>

#include "MM/AudioChannel.h"
#include "MM/AudioDeviceOpenAL.h"
#include "MM/OggDecoder.h"
#include "render/YuvTexture.h"

OggVideo::OggVideo(const std::string& path, bool loop, bool noPicture, bool allowFrameDrop)
    : path_(path), loop_(loop), noPicture_(noPicture), allowFrameDrop_(allowFrameDrop), input_(0) {
    Open();
}

OggVideo::~OggVideo() {
    // The decoder goes before the file it reads from.
    Close();
    input_.Close();
}

void OggVideo::Open() {
    pictureShown_ = false;
    paused_ = true;
    input_.Close();
    input_.Open(path_);
    if (!input_.IsOpen()) {
        std::fprintf(stderr, "Unable to open '%s' for playback.\n", path_.c_str());
        return;
    }
    decoder_ = MM::CreateOggDecoder(allowFrameDrop_, false);
    if (!decoder_->Open(input_)) {
        std::fprintf(stderr, "Error while opening file '%s'\n", path_.c_str());
        // Without a decoder Update does nothing, and IsFinished no longer waits for one.
        decoder_.reset();
        return;
    }
    if (decoder_->HasVideo() && !noPicture_) {
        int width = 0, height = 0, offsetX = 0, offsetY = 0;
        decoder_->GetVideoInfo(width, height, offsetX, offsetY);
        // Frames are cropped to the picture on conversion, so the texture needs no offset.
        texture_ = std::make_unique<Render::YuvTexture>(0, 0, width, height);
    }
    if (decoder_->HasAudio()) {
        int channels = 0, rate = 0, bits = 0;
        decoder_->GetAudioInfo(channels, rate, bits);
        source_ = MM::AudioDeviceOpenAL::CreateStreamChannel(channels, rate, bits, nullptr, 0, false);
    }
}

void OggVideo::Close() {
    // The source's queued buffers go to the device's deferred deletion.
    source_.reset();
    if (texture_) texture_->Release();
    texture_.reset();
    decoder_.reset();
    pictureShown_ = false;
}

void OggVideo::Restart() {
    Close();
    Open();
}

// Needs source_. A fade of 2 s with 0.5 s gone gives a gain of 0.25 on the way in and 0.75 on the
// way out. A fade time of 0 meets the first test at once and never divides.
void OggVideo::ApplyFades(float dt) {
    if (fadingIn_) {
        fadeInElapsed_ += dt;
        if (fadeInElapsed_ >= fadeTime_) {
            source_->SetGain(1.0f);
        } else {
            source_->SetGain(fadeInElapsed_ / fadeTime_);
        }
    }
    if (fadingOut_) {
        fadeOutElapsed_ += dt;
        if (fadeOutElapsed_ >= fadeTime_) {
            source_->SetGain(0.0f);
            fadingOut_ = false;
        } else {
            source_->SetGain(1.0f - fadeOutElapsed_ / fadeTime_);
        }
    }
}

void OggVideo::Update(float dt) {
    if (paused_ || !decoder_) return;
    decoder_->Step();
    int length = 0;
    if (source_) {
        ApplyFades(dt);
        source_->Process();
        // A chunk is taken only when the queue runs low; until then it waits in the decoder and
        // stops further sound decoding.
        if (source_->GetQueueLevel() <= 2) {
            const void* data = decoder_->GetAudioData(length);
            if (data != nullptr && length > 0) {
                source_->QueueData(data, length);
                source_->RequestPlay();
            }
        }
    } else {
        // Nobody would take the chunk, and the decoder would never finish.
        decoder_->GetAudioData(length);
    }
    if (const MM::YuvPicture* picture = decoder_->GetVideoFrame(); picture != nullptr && texture_) {
        const MM::YuvPicture::Plane& y = picture->planes[0];
        const MM::YuvPicture::Plane& u = picture->planes[1];
        const MM::YuvPicture::Plane& v = picture->planes[2];
        // The picture lies at its offset inside the coded frame.
        int width = 0, height = 0, offsetX = 0, offsetY = 0;
        decoder_->GetVideoInfo(width, height, offsetX, offsetY);
        // The offset is scaled to the chroma planes: 16 pixels with luma 1920 wide and chroma 960
        // wide give 8. The planes belong to the decoder, so the upload has to come before the next
        // Step.
        const int cx = offsetX * u.width / std::max(y.width, 1);
        const int cy = offsetY * u.height / std::max(y.height, 1);
        texture_->UploadFrame(std::min(width, y.width - offsetX), std::min(height, y.height - offsetY), y.stride,
                              u.width - cx, u.height - cy, u.stride, y.data + offsetY * y.stride + offsetX,
                              u.data + cy * u.stride + cx, v.data + cy * v.stride + cx);
        pictureShown_ = true;
    }
}

void OggVideo::SetPaused(bool pause) {
    if (source_) {
        if (pause) {
            source_->RequestPause();
            // Update returns early while paused, so the request has to be processed here.
            source_->Process();  // the sound stops at once
        } else {
            source_->RequestPlay();
        }
    }
    paused_ = pause;
}

void OggVideo::Draw(int x, int y, int width, int height) {
    if (texture_ && pictureShown_) texture_->DrawFrame(x, y, width, height);
}

// Drops a fade-out in progress and begins again from silence at the next Update.
void OggVideo::FadeInSound(float seconds) {
    fadingIn_ = true;
    fadingOut_ = false;
    fadeInElapsed_ = fadeOutElapsed_ = 0.0f;
    fadeTime_ = seconds;
}

void OggVideo::FadeOutSound(float seconds) {
    fadingOut_ = true;
    fadingIn_ = false;
    fadeInElapsed_ = fadeOutElapsed_ = 0.0f;
    fadeTime_ = seconds;
}

bool OggVideo::IsFinished() const {
    if (decoder_ && !decoder_->IsFinished()) return false;
    // The decoder can be done while queued sound still plays, so the source is asked as well.
    return !source_ || source_->IsFinished();
}
