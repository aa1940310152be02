/*
 * Plays a range of frames from a frame source and draws the current one through a canvas texture.
 * FromXml comes first: it finds the source, takes its sizes and sets range, speed and direction.
 * Update then moves the current frame through GoTo, which marks it dirty, and Draw decodes a dirty
 * frame, composes it and fills the texture. Source and texture are shared between animations,
 * while the playback state belongs to each one.
 */
#include "render/StreamingAnimation.h"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FileAccess.h"
#include "foundation/FRect.h"
#include "foundation/IRect.h"
#include "foundation/XmlAttributes.h"
#include "render/AnimDataProvider.h"
#include "render/Draw2D.h"
#include "render/PlaybackFlags.h"
#include "render/RenderDeviceImpl.h"
#include "render/SheetDataProvider.h"
#include "render/Texture.h"

namespace Render {

namespace {

using Node = rapidxml::xml_node<char>;

// Frame sources by path, alive while an animation holds them.
std::shared_ptr<Detail::AnimationDataProvider> ProviderFor(const std::string& path)
{
    static std::mutex lock;
    static std::map<std::string, std::weak_ptr<Detail::AnimationDataProvider>> providers;
    std::lock_guard<std::mutex> hold(lock);
    // The weak pointer lets a source die with its last animation; an expired entry is filled again
    // here. The lock covers lookup and creation, so two threads asking for one path get the same
    // source.
    std::weak_ptr<Detail::AnimationDataProvider>& entry = providers[path];
    std::shared_ptr<Detail::AnimationDataProvider> provider = entry.lock();
    if (provider)
        return provider;
    // An ".anim" file wins over an ".xml" one. With neither, the result is null and a later call
    // looks at the disk again.
    if (FileExists(path + ".anim"))
        provider = std::make_shared<AnimDataProvider>(path);
    else if (FileExists(path + ".xml"))
        provider = std::make_shared<SheetDataProvider>(path);
    entry = provider;
    return provider;
}

// One canvas texture per size, kept for the run. Its first contents come from
// a zero block of its own: the list may be read while the decode buffers are
// in use on another thread.
std::shared_ptr<Texture> CanvasTexture(int width, int height)
{
    static std::mutex lock;
    static std::map<std::pair<int, int>, std::shared_ptr<Texture>> textures;
    std::lock_guard<std::mutex> hold(lock);
    // The key is ordered: 256 x 128 and 128 x 256 are two textures.
    std::shared_ptr<Texture>& texture = textures[{width, height}];
    if (texture)
        return texture;
    texture = std::make_shared<Texture>();
    texture->id = "streaming canvas " + std::to_string(width) + "x" + std::to_string(height);
    texture->SetDynamic(true);
    texture->width = texture->allocatedWidth = width;
    texture->height = texture->allocatedHeight = height;
    texture->image.width = uint32_t(width);
    texture->image.height = uint32_t(height);
    texture->image.pixelFormat = PIXEL_8888;
    texture->image.bytesPerPixel = 4;
    texture->image.hasAlpha = true;
    const std::vector<unsigned char> clear(std::size_t(width) * std::size_t(height) * 4, 0);
    device->Upload(texture.get(), clear.data(), clear.size());
    return texture;
}

}  // namespace

StreamingAnimation::StreamingAnimation() = default;
// Memberwise: the copy starts with the same frame, clock and flags, then plays on independently.
StreamingAnimation::StreamingAnimation(const StreamingAnimation&) = default;
StreamingAnimation::~StreamingAnimation() = default;

std::unique_ptr<StreamingAnimation> StreamingAnimation::Clone() const
{
    return std::make_unique<StreamingAnimation>(*this);
}

void StreamingAnimation::Upload()
{
    if (provider_)
        provider_->Load();
}

void StreamingAnimation::Release()
{
    // The source is shared by path, so this unloads it for the other animations of that path too.
    if (provider_)
        provider_->Unload();
}

void StreamingAnimation::FromXml(const Node* node)
{
    if (!node)
        return;
    id_ = Xml::RapidReadString(node, "id");
    if (!Xml::RapidHasAttr(node, "path"))
        return;
    path_ = Xml::RapidReadString(node, "path");
    provider_ = ProviderFor(path_);
    // Without a source frameCount_ stays 0, and GoTo, Draw and HitTest do nothing.
    if (provider_) {
        frameWidth_ = provider_->GetFrameWidth();
        frameHeight_ = provider_->GetFrameHeight();
        canvasWidth_ = provider_->GetCanvasWidth();
        canvasHeight_ = provider_->GetCanvasHeight();
        frameCount_ = provider_->GetFrameCount();
        canvasOffset_ = IPoint(provider_->GetCanvasOffsetX(), provider_->GetCanvasOffsetY());
        fpsFactor_ = provider_->GetFpsFactor();
        if (frameCount_ > 0)
            texture_ = CanvasTexture(canvasWidth_, canvasHeight_);
        // The whole source is the range until a "frames" child narrows it. frameCount_ must
        // already be set, as the range setters check against it.
        firstFrame_ = 0;
        lastFrame_ = frameCount_ - 1;
    }

    for (const Node* child = node->first_node(); child; child = child->next_sibling()) {
        const std::string name(child->name(), child->name_size());
        if (name == "playback") {
            playing_ = Xml::RapidReadBoolOr(child, "play", true);
            if (!Xml::RapidReadBoolOr(child, "forward", true))
                playbackFlags_ |= PLAYBACK_BACKWARD;
            if (Xml::RapidReadBool(child, "pingpong"))
                playbackFlags_ |= PLAYBACK_PINGPONG;
            if (Xml::RapidReadBool(child, "loop"))
                playbackFlags_ |= PLAYBACK_LOOP;
            if (Xml::RapidHasAttr(child, "fps"))
                frameTime_ = 1.0f / Xml::RapidReadFloat(child, "fps");
            // The source's factor shortens the frame time: fps 12 with factor 2 gives 1/24 second.
            frameTime_ /= fpsFactor_;
        } else if (name == "frames") {
            if (Xml::RapidHasAttr(child, "first"))
                SetFirstFrame(Xml::RapidReadInt(child, "first"));
            if (Xml::RapidHasAttr(child, "last"))
                SetLastFrame(Xml::RapidReadInt(child, "last"));
        }
    }

    // Done after the children are read, because the starting frame depends on their direction and
    // range.
    StartAtEnd(firstFrame_);
}

void StreamingAnimation::StartAtEnd(int forwardStart)
{
    if (playbackFlags_ & PLAYBACK_BACKWARD) {
        step_ = -1;
        GoTo(lastFrame_);
    } else {
        step_ = 1;
        GoTo(forwardStart);
    }
}

void StreamingAnimation::GoTo(int frame)
{
    // Frames wrap on lastFrame_ + 1, not on the length of the range. With range 0 to 9, frame 10
    // becomes 0 and frame -1 becomes 9; with range 2 to 9, frame 10 leaves remainder 0, which is
    // raised to 2.
    const int span = lastFrame_ + 1;
    if (frameCount_ <= 0 || span <= 0)
        return;
    // The remainder takes the sign of frame; below the first frame it is
    // moved up by the first frame, or counted back from the end when that
    // stays negative.
    int r = frame % span;
    if (r < firstFrame_)
        r = r + firstFrame_ < 0 ? r + lastFrame_ + 1 : r + firstFrame_;
    // Only a real change marks the frame dirty, so going to the frame already shown costs no
    // decoding.
    if (r != currentFrame_) {
        currentFrame_ = r;
        frameDirty_ = true;
    }
}

void StreamingAnimation::SetPlaybackFlags(int flags)
{
    // Replaces the whole flag set and jumps to the starting frame; the clock and the playing state
    // stay as they were.
    playbackFlags_ = flags;
    StartAtEnd(firstFrame_);
}

void StreamingAnimation::Restart(bool playing)
{
    playing_ = playing;
    time_ = -1.0f;
    // GoTo raises 0 to firstFrame_, so forward playback still begins at the start of the range.
    StartAtEnd(0);
}

void StreamingAnimation::SetFirstFrame(int frame)
{
    // A frame out of range is not clamped to the nearest: with 10 frames, 12 gives 0. The current
    // frame does not move until the next GoTo.
    firstFrame_ = frame < 0 || frame > frameCount_ - 1 ? 0 : frame;
}

void StreamingAnimation::SetLastFrame(int frame)
{
    // Out of range on either side means the last frame of the source: with 10 frames, both -1 and
    // 12 give 9.
    lastFrame_ = frame < 0 || frame > frameCount_ - 1 ? frameCount_ - 1 : frame;
}

void StreamingAnimation::Update(float seconds)
{
    // Frames are read and set through the callbacks, so every step gets GoTo's wrapping and dirty
    // mark.
    AdvancePlayback({time_, step_, playing_, ended_, frameTime_, playbackFlags_, firstFrame_, lastFrame_}, seconds,
                    [this] { return currentFrame_; }, [this](int frame) { GoTo(frame); });
}

void StreamingAnimation::Draw()
{
    if (!texture_ || !provider_ || frameCount_ <= 0)
        return;
    if (frameDirty_) {
        try {
            provider_->DecodeFrame(currentFrame_);
        } catch (const std::exception&) {
            // Logged by the provider; ComposeFrame shows nothing for it.
        }
    }
    // Cleared even when decoding threw, so a bad frame is not decoded again at each draw.
    frameDirty_ = false;
    // The texture is shared by every animation of this canvas size: it is
    // filled again at every draw.
    const bool shown = provider_->ComposeFrame(currentFrame_);
    const std::vector<unsigned char>& canvas = provider_->Canvas();
    // The upload must match the texture, 4 bytes per pixel: a 256 x 128 canvas needs 131072 bytes.
    if (!shown || canvas.size() != std::size_t(canvasWidth_) * std::size_t(canvasHeight_) * 4)
        return;
    Texture* texture = texture_.get();
    const unsigned before = texture->deviceTexture;
    device->Upload(texture, canvas.data(), canvas.size());
    // An unchanged device texture means Upload created no new one, so the pixels are copied into
    // the existing one.
    if (texture->deviceTexture == before)
        device->CopyPixelsToTexture(texture, canvas.data(), canvas.size());
    texture->Bind(0, 0);
    if (!mirrored_) {
        DrawRect(IRect(position_ + canvasOffset_, canvasWidth_, canvasHeight_));
    } else {
        // The offset is measured from the frame's right edge: frame width 200, offset 30 and
        // canvas width 100 give x 70. The swapped u coordinates flip the picture itself.
        const IPoint corner(position_.x + frameWidth_ - canvasOffset_.x - canvasWidth_,
                            position_.y + canvasOffset_.y);
        DrawRectUV(IRect(corner, canvasWidth_, canvasHeight_), FRect(1.0f, 0.0f, 0.0f, 1.0f));
    }
}

void StreamingAnimation::DrawAt(const IPoint& position)
{
    position_ = position;
    Draw();
}

bool StreamingAnimation::HitTest(int x, int y)
{
    if (!provider_ || frameCount_ <= 0)
        return false;
    if (mirrored_)
        x = canvasWidth_ - x - 1;
    return provider_->IsOpaqueAt(currentFrame_, x, y);
}

std::unique_ptr<StreamingAnimation> CreateStreamingAnimationFromXml(const Node* node)
{
    // The result is never null; an entry without a path gives an animation without frames.
    auto animation = std::make_unique<StreamingAnimation>();
    animation->FromXml(node);
    return animation;
}

}  // namespace Render
