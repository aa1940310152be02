/*
 * Plays a range of frames taken from one of three sources: a grid inside one texture, a sheet, or
 * a list of separate textures. The XML constructor chooses the source and sets range, speed and
 * flags. Update then advances the timer and changes frames through SetFrame, which ends in
 * ShowFrame, where the texture or rectangle for drawing is stored. Draw mixes the current frame
 * with the following one by the weights GetFrameWeights takes from the timer. Where a source has
 * to be chosen, texture_ is tested first.
 */
#include "render/Animation.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FileAccess.h"
#include "foundation/FileListing.h"
#include "foundation/IRect.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "render/ColorStack.h"
#include "render/Image.h"
#include "render/PlaybackFlags.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/TextureSheet.h"

namespace Render {

namespace {

using Node = rapidxml::xml_node<char>;

// Quarter of pi as the cross-fade of mode 3 has it.
constexpr float kHalfPi = 1.5707964f;

}  // namespace

Animation::Animation() = default;

Animation::Animation(const Node* node)
{
    if (!node)
        return;
    const int pixelType = ReadPixelType(node);
    id_ = Xml::RapidReadString(node, "id");
    group_ = Xml::RapidReadString(node, "group");
    const bool compress = Xml::RapidReadBool(node, "compress");
    alphaBlend_ = Xml::RapidReadInt(node, "alphaBlend");
    // Has to come before the children: "frames" depends on texture_, and its "first" and "last"
    // are checked against frameCount_.
    ReadSources(node, pixelType, compress);

    for (const Node* child = node->first_node(); child; child = child->next_sibling()) {
        const std::string name(child->name(), child->name_size());
        if (name == "playback") {
            playing_ = Xml::RapidReadBoolOr(child, "play", true);
            if (Xml::RapidReadBool(child, "loop"))
                playbackFlags_ |= PLAYBACK_LOOP;
            if (!Xml::RapidReadBoolOr(child, "forward", true))
                playbackFlags_ |= PLAYBACK_BACKWARD;
            if (Xml::RapidReadBool(child, "pingpong"))
                playbackFlags_ |= PLAYBACK_PINGPONG;
            if (Xml::RapidHasAttr(child, "fps"))
                frameTime_ = 1.0f / Xml::RapidReadFloat(child, "fps");
        } else if (name == "frames") {
            // Only a grid takes size and count from here. Sheets and sequences have set their own
            // by now, and just "last" and "first" apply to them.
            if (texture_) {
                frameWidth_ = Xml::RapidReadInt(child, "width");
                frameHeight_ = Xml::RapidReadInt(child, "height");
                frameCount_ = Xml::RapidReadInt(child, "count");
                const IRect allocated = texture_->GetAllocatedRect();
                // The share of the allocated texture one frame covers: a frame 64 wide in an
                // allocation of 256 gives 0.25.
                uStep_ = allocated.width > 0 ? float(frameWidth_) / float(allocated.width) : 0.0f;
                vStep_ = allocated.height > 0 ? float(frameHeight_) / float(allocated.height) : 0.0f;
                // Without "last" every frame of the grid plays.
                firstFrame_ = 0;
                lastFrame_ = frameCount_ - 1;
            }
            if (Xml::RapidHasAttr(child, "last"))
                SetLastFrame(Xml::RapidReadInt(child, "last"));
            if (Xml::RapidHasAttr(child, "first"))
                SetFirstFrame(Xml::RapidReadInt(child, "first"));
        }
    }
    // Forced, because ShowFrame would otherwise skip a start frame equal to currentFrame_ and
    // leave its rectangle or texture unset.
    StartAtEnd(true);
}

void Animation::ReadSources(const Node* node, int pixelType, bool compress)
{
    Core::ResourceManagerImpl& manager = Core::resourceManager;
    if (Xml::RapidHasAttr(node, "texture")) {
        const std::string name = Xml::RapidReadString(node, "texture");
        texture_ = manager.GetTexture(name, true);
        // A texture whose name starts with '#' keeps its own compress setting. The test for an
        // empty name guards name[0].
        if (name.empty() || name[0] != '#')
            texture_->SetCompress(compress);
        texture_->pixelType = pixelType;
        return;
    }
    const std::string base = Xml::RapidReadString(node, "path");
    if (base.empty())
        return;
    // An XML file beside the path makes this a sheet. The folder of PNGs is then not searched,
    // even if the sheet gives no frames.
    if (ResourceFileExists(base + ".xml")) {
        sheet_ = manager.GetAnimationSheet(base + ".xml", base + ".png", group_, compress, false, pixelType);
        frameCount_ = sheet_ ? sheet_->GetFrameCount() : 0;
        if (frameCount_ > 0) {
            firstFrame_ = 0;
            lastFrame_ = frameCount_ - 1;
            frameTexture_ = sheet_->GetFrame(0);
            if (frameTexture_) {
                // The first frame's size stands for the whole animation: DrawFrame builds its
                // target from it whatever the frame.
                frameWidth_ = frameTexture_->GetRect().width;
                frameHeight_ = frameTexture_->GetRect().height;
            }
        }
        return;
    }
    ReadSequence(base, Xml::RapidReadString(node, "basename"), pixelType, compress);
}

void Animation::ReadSequence(const std::string& base, const std::string& basename, int pixelType, bool compress)
{
    Core::ResourceManagerImpl& manager = Core::resourceManager;
    const std::vector<std::string> files = FindFiles(base + "/" + basename + "*.png", FileAttributeFilter::NotFolder());
    if (files.empty())
        return;
    std::vector<std::pair<int, Texture*>> numbered;
    for (const std::string& file : files) {
        // Another animation over the same files may have added them already.
        if (!group_.empty() && !manager.HasTexture(file))
            manager.AddTexture(file, file, group_, false, false);
        Texture* texture = manager.GetTexture(file, true);
        // The number between the basename and the ".png".
        const std::size_t start = file.find_last_of("\\/") + 1 + basename.size();
        // For "a/run12.png" and the basename "run", start is 5 and the two characters before
        // ".png" give 12. A name too short to hold a number counts as 0.
        const int number = file.size() >= start + 4 ? StringToInt(file.substr(start, file.size() - 4 - start)) : 0;
        numbered.emplace_back(number, texture);
    }
    // Ordered by number, so that "run2.png" plays before "run10.png", which sorting by name would
    // reverse. Equal numbers keep the order of the listing, and without a basename the whole
    // listing does.
    if (!basename.empty())
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    // Held over the whole batch, the same lock that UploadTextures takes around its uploads.
    std::lock_guard<std::recursive_mutex> decode(DecodeBufferLock());
    for (const auto& entry : numbered) {
        Texture* texture = entry.second;
        // Textures of a group keep their flag when the frames are numbered.
        if (basename.empty() || group_.empty())
            texture->SetCompress(compress);
        // Textures without a group are uploaded at once; those in a group are only collected here.
        if (group_.empty())
            texture->Upload(true);
        texture->pixelType = pixelType;
        frames_.push_back(texture);
    }
    frameCount_ = int(frames_.size());
    // There is at least one entry, since an empty file list returned early. Its size may still be
    // zero when nothing has been uploaded, and is then read from the image itself.
    Texture* first = frames_[0];
    if (first->GetRect().width == 0 || first->GetRect().height == 0)
        first->ReadImageInfo(first->id);
    frameWidth_ = first->GetRect().width;
    frameHeight_ = first->GetRect().height;
    firstFrame_ = 0;
    lastFrame_ = frameCount_ - 1;
}

Animation::Animation(const Animation& other)
{
    Assign(other);
}

Animation::~Animation() = default;

std::unique_ptr<Animation> Animation::Clone() const
{
    return std::make_unique<Animation>(*this);
}

void Animation::Assign(const Animation& other)
{
    if (&other == this)
        return;
    id_ = other.id_;
    texture_ = other.texture_;
    frames_ = other.frames_;
    sheet_ = other.sheet_;
    frameTexture_ = other.frameTexture_;
    // Not taken over from the other animation: the ShowFrame call at the end sets it again if this
    // is a blended sheet.
    nextFrameTexture_ = nullptr;
    frameWidth_ = other.frameWidth_;
    frameHeight_ = other.frameHeight_;
    frameCount_ = other.frameCount_;
    firstFrame_ = other.firstFrame_;
    lastFrame_ = other.lastFrame_;
    frameTime_ = other.frameTime_;
    playbackFlags_ = other.playbackFlags_;
    uStep_ = other.uStep_;
    vStep_ = other.vStep_;
    flipped_ = other.flipped_;
    alphaBlend_ = other.alphaBlend_;
    direction_ = other.direction_;
    // A copy starts playing with a fresh timer and the default position, whatever the other one
    // was doing, but it keeps the other's direction and current frame.
    playing_ = true;
    bounced_ = false;
    timer_ = -1.0f;
    position_ = IPoint();
    // Forced, so that the rectangles, which are not copied above, are worked out again for this
    // object.
    ShowFrame(other.currentFrame_, true);
}

Texture* Animation::GetCurrentTexture() const
{
    if (texture_)
        return texture_;
    // Separate textures are looked up by index at each call, while a sheet answers with the
    // pointer ShowFrame stored.
    if (!frames_.empty())
        return currentFrame_ >= 0 && currentFrame_ < int(frames_.size()) ? frames_[std::size_t(currentFrame_)]
                                                                        : nullptr;
    return sheet_ ? frameTexture_ : nullptr;
}

// Without a current texture a point counts as not transparent, whereas HitTest and HitTestPoint
// then report a miss.
bool Animation::IsTransparentAt(int x, int y) const
{
    const Texture* t = GetCurrentTexture();
    return t ? t->IsTransparentAt(x, y) : false;
}

bool Animation::HitTestPoint(const IPoint& point) const
{
    const Texture* t = GetCurrentTexture();
    return t ? t->HitTestPoint(point) : false;
}

bool Animation::HitTest(int x, int y) const
{
    const Texture* t = GetCurrentTexture();
    return t ? t->HitTest(x, y) : false;
}

bool Animation::HasUVScale() const
{
    const Texture* t = GetCurrentTexture();
    return t ? t->HasUVScale() : false;
}

void Animation::ScaleUVRect(FRect& position, FRect& uv) const
{
    if (const Texture* t = GetCurrentTexture())
        t->ScaleUVRect(position, uv);
}

void Animation::ScaleUV(FPoint& uv) const
{
    if (const Texture* t = GetCurrentTexture())
        t->ScaleUV(uv);
}

int Animation::WrapIntoRange(int index) const
{
    // A range the wrong way round has no size to wrap by.
    if (lastFrame_ < firstFrame_)
        return std::clamp(firstFrame_, 0, std::max(frameCount_ - 1, 0));
    // Moves the index by whole spans until it lies in the range. With frames 2 to 5 the span is 4,
    // so 7 becomes 3 and 0 becomes 4. The 64-bit type keeps extreme indices from overflowing.
    const int64_t span = int64_t(lastFrame_) - firstFrame_ + 1;
    int64_t i = index;
    if (i < firstFrame_)
        i += (firstFrame_ - i + span - 1) / span * span;
    if (i > lastFrame_)
        i -= (i - lastFrame_ + span - 1) / span * span;
    return int(i);
}

void Animation::SetFrame(int index)
{
    ShowFrame(index, false);
}

FRect Animation::GridUV(int index) const
{
    const IRect allocated = texture_->GetAllocatedRect();
    // A grid without a frame size (or a picture not sized yet) has no frame
    // rectangle.
    if (frameWidth_ <= 0 || frameHeight_ <= 0 || allocated.width <= 0 || allocated.height <= 0)
        return FRect();
    // Columns come from the picture's width, while the rectangle is divided by the allocated size,
    // which may differ. A picture 200 wide with frames of 50 has 4 columns, so index 5 is column 1
    // of row 1. The lower limit of 1 prevents a division by zero when the picture is narrower than
    // a frame.
    const int columns = std::max(texture_->GetRect().width / frameWidth_, 1);
    const float x = float(index % columns * frameWidth_);
    const float y = float(index / columns * frameHeight_);
    FRect uv;
    uv.xStart = x / float(allocated.width);
    uv.xEnd = uv.xStart + uStep_;
    // Rows count from the top but V runs upwards, so a frame's upper edge is yEnd and row 0 ends
    // at 1.
    uv.yEnd = 1.0f - y / float(allocated.height);
    uv.yStart = uv.yEnd - vStep_;
    return uv;
}

void Animation::ShowFrame(int index, bool always)
{
    if (frameCount_ <= 0)
        return;
    const int i = WrapIntoRange(index);
    if (i == currentFrame_ && !always)
        return;
    currentFrame_ = i;
    // The frame that a cross-fade leads to: one step in the playing direction, wrapped round at
    // the ends of the range.
    int next = i + direction_;
    if (next > lastFrame_)
        next = firstFrame_;
    else if (next < firstFrame_)
        next = lastFrame_;
    // Separate textures need nothing stored, as they are found by index. The following frame is
    // prepared only when blending is on.
    if (texture_) {
        uv_ = GridUV(i);
        if (alphaBlend_ != 0)
            nextUv_ = GridUV(next);
    } else if (sheet_) {
        frameTexture_ = sheet_->GetFrame(i);
        if (alphaBlend_ != 0)
            nextFrameTexture_ = sheet_->GetFrame(next);
    }
}

// An index outside the frames falls back to the first frame here and to the last one in
// SetLastFrame, so a bad value widens the range. The two limits are not compared with each other;
// WrapIntoRange copes with a reversed range.
void Animation::SetFirstFrame(int index)
{
    firstFrame_ = index < 0 || index > frameCount_ - 1 ? 0 : index;
}

void Animation::SetLastFrame(int index)
{
    lastFrame_ = index < 0 || index > frameCount_ - 1 ? frameCount_ - 1 : index;
}

// Playing backwards begins at the last frame, otherwise at the first. direction_ is set before
// ShowFrame, which uses it to choose the following frame.
void Animation::StartAtEnd(bool always)
{
    if (playbackFlags_ & PLAYBACK_BACKWARD) {
        direction_ = -1;
        ShowFrame(lastFrame_, always);
    } else {
        direction_ = 1;
        ShowFrame(firstFrame_, always);
    }
}

void Animation::SetPlaybackFlags(int flags)
{
    playbackFlags_ = flags;
    StartAtEnd(false);
}

void Animation::Restart(bool play)
{
    playing_ = play;
    // A timer that is not above zero gives t = 0 in GetFrameWeights, so the start frame is drawn
    // alone.
    timer_ = -1.0f;
    StartAtEnd(false);
}

void Animation::SetLoop(bool loop)
{
    if (loop)
        playbackFlags_ |= PLAYBACK_LOOP;
    else
        playbackFlags_ &= ~PLAYBACK_LOOP;
}

void Animation::SetFps(float fps)
{
    // A rate of zero or below is ignored and the earlier speed stays.
    if (fps > 0.0f)
        frameTime_ = 1.0f / fps;
}

void Animation::Update(float seconds)
{
    // The frame is changed through SetFrame, so wrapping and the stored rectangles or textures
    // stay in step with currentFrame_.
    AdvancePlayback({timer_, direction_, playing_, bounced_, frameTime_, playbackFlags_, firstFrame_, lastFrame_},
                    seconds, [this] { return currentFrame_; }, [this](int frame) { SetFrame(frame); });
}

// Weights of the current and the following frame, where t is the part of the frame time that has
// passed, at most 1. Mode 1 fades evenly over the whole time, and unknown modes do not blend.
std::pair<float, float> Animation::GetFrameWeights() const
{
    float t = 0.0f;
    if (IsUsableFrameTime(frameTime_) && timer_ > 0.0f)
        t = std::min(timer_ / frameTime_, 1.0f);
    float current = 1.0f;
    switch (alphaBlend_) {
    case 1:
        return {1.0f - t, t};
    case 2:
        // Holds the frame for the first half and fades in the second: t = 0.75 gives 0.5 for each
        // frame.
        current = t > 0.5f ? (1.0f - t) * 2.0f : 1.0f;
        return {current, 1.0f - current};
    case 3:
        // The squares of the weights add up to one: at t = 0.5 both are about 0.71.
        return {std::cos(t * kHalfPi), std::sin(t * kHalfPi)};
    case 4:
        // Fades only in the last fifth: t = 0.9 gives 0.5 for each frame.
        current = t > 0.8f ? (1.0f - t) * 5.0f : 1.0f;
        return {current, 1.0f - current};
    default:
        return {1.0f, 0.0f};
    }
}

void Animation::DrawFrame(int index, bool next, float weight)
{
    // Flipping starts at the right edge with a negative width: at x = 10 and width 30 the
    // rectangle runs from 40 back to 10, mirrored in the same place.
    const IRect target = flipped_ ? IRect(position_.x + frameWidth_, position_.y, -frameWidth_, frameHeight_)
                                  : IRect(position_.x, position_.y, frameWidth_, frameHeight_);
    Texture* source = nullptr;
    if (texture_)
        source = texture_;
    else if (!frames_.empty())
        source = index >= 0 && index < int(frames_.size()) ? frames_[std::size_t(index)] : nullptr;
    else if (sheet_)
        source = next ? nextFrameTexture_ : frameTexture_;
    if (!source)
        return;
    // Pushed only after the check for a missing source, so that the early return cannot leave an
    // alpha on the stack.
    const bool pushed = weight < 1.0f;
    if (pushed)
        PushAlpha(weight);
    if (texture_)
        texture_->DrawRectUV(float(target.x), float(target.y), float(target.width), float(target.height),
                             next ? nextUv_ : uv_);
    else
        source->DrawInRectUV(target, 0.0f, 1.0f, 0.0f, 1.0f);
    if (pushed)
        PopAlpha();
}

void Animation::Draw()
{
    if (frameCount_ <= 0)
        return;
    const std::pair<float, float> weights = GetFrameWeights();
    if (weights.first > 0.0f)
        DrawFrame(currentFrame_, false, weights.first);
    if (weights.second > 0.0f) {
        // Wraps as ShowFrame does. The index matters only for separate textures; a grid or a sheet
        // draws the following frame stored there.
        int next = currentFrame_ + direction_;
        if (next > lastFrame_)
            next = firstFrame_;
        else if (next < firstFrame_)
            next = lastFrame_;
        DrawFrame(next, true, weights.second);
    }
}

void Animation::DrawAt(const IPoint& position)
{
    position_ = position;
    Draw();
}

FRect Animation::GetUV() const
{
    // Separate textures and sheet frames use their whole texture, so only the horizontal ends
    // change when flipped.
    if (!texture_)
        return flipped_ ? FRect(1.0f, 0.0f, 0.0f, 1.0f) : FRect(0.0f, 1.0f, 0.0f, 1.0f);
    FRect uv = uv_;
    if (flipped_)
        std::swap(uv.xStart, uv.xEnd);
    return uv;
}

void Animation::Bind(int stage, uint32_t combineMode)
{
    if (Texture* t = GetCurrentTexture())
        t->Bind(stage, combineMode);
}

void Animation::SetBilinear(bool bilinear)
{
    if (texture_) {
        texture_->SetBilinear(bilinear);
        return;
    }
    for (Texture* t : frames_)
        t->SetBilinear(bilinear);
    // For a sheet, the setting goes to the frame shown at the moment.
    if (frames_.empty() && sheet_ && frameTexture_)
        frameTexture_->SetBilinear(bilinear);
}

void Animation::UploadTextures(bool freePixels)
{
    // Taken once for all uploads below. A sheet fills neither texture_ nor frames_, so nothing is
    // uploaded for it here.
    std::lock_guard<std::recursive_mutex> decode(DecodeBufferLock());
    if (texture_) {
        texture_->Upload(freePixels);
        return;
    }
    for (Texture* t : frames_)
        t->Upload(freePixels);
}

}  // namespace Render
