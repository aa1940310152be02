/*
 * Takes a speech bubble through hidden, appearing, shown and disappearing, and draws it in a
 * coordinate frame of its own. Show and Hide only start a phase; Update moves fadeTime_ on,
 * derives colour and scale from it and ends the phase at 1. Draw, DrawShade and HitTest share one
 * placement made of anchor, side and scale, with y growing upwards from the bubble's lower edge,
 * so they have to change together.
 */
#include "game/widgets/SpeechWindow.h"

#include <algorithm>

#include "app/SoundOutput.h"
#include "foundation/MathUtils.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

// The frame's two 17-pixel rows and the fixed 25-pixel piece beside the anchor take 59 pixels, so
// 67 leaves 8 for the stretched piece above it.
constexpr int kMinHeight = 67;
// Pixels between the click hint's line and the bubble's bottom edge.
constexpr int kClickHintMargin = 4;

// The frame texture's columns and rows, as fractions of the picture.
constexpr float kColumn1 = 0.3291139f;
constexpr float kColumn2 = 0.6582278f;
constexpr float kRow1 = 0.2f;
constexpr float kRow2 = 0.4941177f;
constexpr float kRow3 = 0.8f;

// The x shift of the frame of reference from the anchor, by side.
int SideShift(int side) { return side == 1 ? 26 : (side == 0 ? -27 : 0); }

// Takes u and v as fractions of the picture and scales them to texture coordinates: with a
// uvScaleX of 0.5, a u of 0.8 samples at 0.4. A null texture leaves the piece out.
void Piece(Render::Texture* texture, int x, int y, int w, int h, float u0, float u1, float v0, float v1)
{
    if (!texture)
        return;
    const float su = texture->uvScaleX;
    const float sv = texture->uvScaleY;
    texture->DrawInRectUV(IRect(x, y, w, h), u0 * su, u1 * su, v0 * sv, v1 * sv);
}

}  // namespace

SpeechWindow::SpeechWindow()
{
    clickHint_ = Core::resourceManager.GetSharedText("HintClickToContinue");
    for (float key : {0.0f, 1.0f, 1.0f})
        scaleCurve_.addKey(key);
    scaleCurve_.CalculateGradient(false);
    frameTexture_ = Core::resourceManager.GetTexture("#SpeechFrame");
    leftBorder_ = Core::resourceManager.GetTexture("#SpeechFrameLeftBorder");
    rightBorder_ = Core::resourceManager.GetTexture("#SpeechFrameRightBorder");
    bottomBorder_ = Core::resourceManager.GetTexture("#SpeechFrameBottomBorder");
    shade_ = Core::resourceManager.GetTexture("#SpeechShade");
}

// Sizes the bubble from a fresh layout: a text 230 wide gives a middle column of 200, as the side
// columns take the overhang. A null text gives the minimum width. Extra height is cleared here, so
// it has to be set after the text.
void SpeechWindow::SetText(TText* text)
{
    text_ = text;
    IPoint size;
    if (text_) {
        text_->Invalidate();
        text_->Rebuild();
        size = text_->GetSize();
    }
    width_ = std::max(size.x - 30, minWidth_);
    textHeight_ = size.y;
    extraHeight_ = 0;
}

void SpeechWindow::UseMinimumWidth()
{
    minWidth_ = 50;
    width_ = std::max(width_, minWidth_);
}

int SpeechWindow::FreeSpaceAbove() const { return 600 - int(offset_.y) - textHeight_ - 10; }

void SpeechWindow::Reset(bool showClickHint)
{
    showClickHint_ = showClickHint;
    fadeTime_ = 0.0f;
    scale_ = 0.0f;
    state_ = Hidden;
    text_ = nullptr;
}

// Works from Hidden alone, so repeated calls neither replay the sound nor restart the fade. The
// tag is cleared here, which means SetTag has to follow Show.
void SpeechWindow::Show()
{
    if (state_ != Hidden)
        return;
    Core::GetSoundOutput()->PlaySample("DialogWindow");
    fadeTime_ = 0.0f;
    state_ = Appearing;
    closeRequested_ = false;
    tag_.clear();
    shownTime_ = 0.0f;
}

void SpeechWindow::Hide()
{
    if (state_ == Hidden)
        return;
    state_ = Disappearing;
    fadeTime_ = 0.0f;
}

// A request made before the bubble is fully shown is dropped, not kept for later.
void SpeechWindow::RequestClose()
{
    if (state_ == Shown)
        closeRequested_ = true;
}

IRect SpeechWindow::GetRect() const
{
    IPoint corner = anchor_;
    if (side_ == LeftOfAnchor)
        corner += IPoint(50, -30);
    else if (side_ == RightOfAnchor)
        corner += IPoint(-width_ - 109, -30);
    return IRect(corner, width_ + 52, extraHeight_ + textHeight_ + 33);
}

// Left edge of the bubble in its own frame. The side columns take 52 and 54 pixels, so a width of
// 200 spans -306 to 0 on the left side and 0 to 306 otherwise.
int SpeechWindow::Origin() const { return side_ == LeftOfAnchor ? -width_ - 106 : 0; }

// Takes the point back through the steps of PushPlacement in reverse order, then tests it against
// the unscaled bubble. The height is worked out again because the text may have changed since the
// last Update.
bool SpeechWindow::HitTest(const IPoint& point)
{
    height_ = std::max(kMinHeight, extraHeight_ + textHeight_ + 25);
    if (scale_ <= 0.0f)
        return false;
    float x = float(point.x - anchor_.x - SideShift(side_)) / scale_;
    float y = float(point.y - anchor_.y) / scale_;
    if (side_ == AboveAnchor) {
        x += 40.0f;
        y -= 60.0f;
    }
    y += 29.0f;
    const float ox = float(Origin());
    return x >= ox && x <= ox + float(width_ + 106) && y >= 0.0f && y <= float(height_);
}

void SpeechWindow::Update(float dt)
{
    height_ = std::max(kMinHeight, extraHeight_ + textHeight_ + 25);
    if (state_ == Hidden)
        return;
    if (state_ == Appearing || state_ == Disappearing) {
        fadeTime_ += dt * fadeSpeed_;
        const float x = std::min(fadeTime_, 1.0f);
        const Color clear(255, 255, 255, 0);
        const Color opaque(255, 255, 255, 255);
        if (state_ == Appearing) {
            colour_ = math::LerpColor(opaque, clear, x);
            scale_ = scaleCurve_.getGlobalFrame(x);
        } else {
            colour_ = math::LerpColor(clear, opaque, x);
            scale_ = scaleCurve_.getGlobalFrame(1.0f - x);
        }
    } else if (state_ == Shown) {
        shownTime_ += dt;
        if (shownTime_ > 1.0f && closeRequested_)
            Hide();
        const float W = float(Render::device->GetTargetWidth());
        const float ax = float(anchor_.x);
        // Compares the bubble's far edge with the screen: an anchor at 700 with width 100 and no
        // offset reaches 846, past a target 800 wide, so the bubble goes to the left. The else
        // keeps one update from moving it there and back.
        if (side_ == RightOfAnchor && ax + 26 + 20 + offset_.x + float(width_) > W)
            side_ = LeftOfAnchor;
        else if (side_ == LeftOfAnchor && ax - 20 - 27 - offset_.x - float(width_) < 0.0f)
            side_ = RightOfAnchor;
    }
    if (fadeTime_ >= 1.0f) {
        if (state_ == Appearing) {
            state_ = Shown;
            colour_.a = 255;
            scale_ = scaleCurve_.getGlobalFrame(1.0f);
        } else if (state_ == Disappearing) {
            state_ = Hidden;
            colour_.a = 0;
            scale_ = scaleCurve_.getGlobalFrame(0.0f);
        }
        fadeTime_ = 0.0f;
    }
}

// Leaves one matrix pushed, which the caller has to pop. The scale comes after the move to the
// anchor, so the bubble grows out of the anchor and not out of the screen's origin.
void SpeechWindow::PushPlacement() const
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(float(anchor_.x + SideShift(side_)), float(anchor_.y), 0.0f));
    device.Scale(scale_, scale_, 1.0f);
    if (side_ == AboveAnchor)
        device.Translate(math::Vector3(-40.0f, 60.0f, 0.0f));
    device.Translate(math::Vector3(0.0f, -29.0f, 0.0f));
}

// The top and bottom rows stay 17 pixels high while the middle stretches with width_ and height_.
// A side column facing the anchor is cut into a fixed 25-pixel piece and a stretched rest, so its
// tail keeps its shape; a column away from the anchor is a plain border texture.
void SpeechWindow::DrawFrame() const
{
    Render::Texture* frame = frameTexture_;
    const int ox = Origin();
    const int oy = 0;
    const int w = width_;
    const int h = height_;
    const int top = oy + h - 17;
    Piece(frame, ox, top, 52, 17, 0.0f, kColumn1, kRow3, 1.0f);
    Piece(frame, ox + w + 52, top, 54, 17, kColumn2, 1.0f, kRow3, 1.0f);
    Piece(frame, ox + 52, top, w, 17, kColumn1, kColumn2, kRow3, 1.0f);
    Piece(frame, ox, oy, 52, 17, 0.0f, kColumn1, 0.0f, kRow1);
    Piece(frame, ox + w + 52, oy, 54, 17, kColumn2, 1.0f, 0.0f, kRow1);
    Piece(frame, ox + 52, oy + 17, w, h - 34, kColumn1, kColumn2, kRow1, kRow3);
    if (side_ == LeftOfAnchor) {
        Piece(frame, ox + w + 52, oy + 42, 54, h - 59, kColumn2, 1.0f, kRow2, kRow3);
        Piece(frame, ox + w + 52, oy + 17, 54, 25, kColumn2, 1.0f, kRow1, kRow2);
    } else if (side_ == RightOfAnchor) {
        Piece(frame, ox, oy + 42, 52, h - 59, 0.0f, kColumn1, kRow2, kRow3);
        Piece(frame, ox, oy + 17, 52, 25, 0.0f, kColumn1, kRow1, kRow2);
    }
    if (side_ == AboveAnchor) {
        const int tw = bottomBorder_ ? bottomBorder_->allocatedWidth : 0;
        const int th = bottomBorder_ ? bottomBorder_->allocatedHeight : 0;
        Piece(frame, ox + 52 + tw, oy, w - tw, 17, kColumn1, kColumn2, 0.0f, kRow1);
        Piece(bottomBorder_, ox + 52, oy + 17 - th, tw, th, 0.0f, 1.0f, 0.0f, 1.0f);
    } else {
        Piece(frame, ox + 52, oy, w, 17, kColumn1, kColumn2, 0.0f, kRow1);
    }
    if (side_ != RightOfAnchor)
        Piece(leftBorder_, ox, oy + 17, 52, h - 34, 0.0f, 1.0f, 0.0f, 1.0f);
    if (side_ != LeftOfAnchor)
        Piece(rightBorder_, ox + w + 52, oy + 17, 54, h - 34, 0.0f, 1.0f, 0.0f, 1.0f);
}

void SpeechWindow::Draw()
{
    if (state_ == Hidden)
        return;
    Render::device->EnableAlphaBlending(true);
    PushPlacement();
    Render::PushColor(colour_);
    Render::PushAlpha(0.9f);
    DrawFrame();
    Render::PopAlpha();
    Render::PopColor();
    // Middle of the centre column: with width 200 on the left side, -306 + 52 + 100 is -154.
    const int x = side_ == LeftOfAnchor ? -54 - width_ / 2 : width_ / 2 + 52;
    if (text_) {
        Render::PushColor(colour_);
        text_->Draw(float(x), float(extraHeight_ / 2 + textHeight_ / 2 + height_ / 2));
        Render::PopColor();
    }
    if (showClickHint_ && clickHint_) {
        // The line hangs down from its anchor: at 17 a line taller than that
        // would cross the bubble's bottom edge, so it stands clear of the rim.
        clickHint_->Rebuild();
        const int lineHeight = clickHint_->GetSize().y;
        clickHint_->Draw(float(x), float(std::max(17, lineHeight + kClickHintMargin)));
    }
    Render::device->PopMatrix();
}

// The shade is width_ + 34 wide and is enlarged 1.45 times about the bubble's centre: moved to the
// centre, scaled, then moved back by half its own size. PushPlacement's matrix and the one pushed
// here both need a pop.
void SpeechWindow::DrawShade()
{
    if (state_ == Hidden)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    Render::PushColor(colour_);
    PushPlacement();
    device.PushMatrix();
    const float ox = float(Origin());
    device.Translate(math::Vector3(ox + float(width_ + 106) / 2.0f, float(height_) / 2.0f, 0.0f));
    device.ScaleUniform(1.45f);
    device.Translate(math::Vector3(-float(width_ + 34) / 2.0f, -float(height_) / 2.0f, 0.0f));
    if (shade_) {
        Render::PushAlpha(0.5f);
        shade_->DrawInRectUV(IRect(0, 0, width_ + 34, height_), 0.0f, shade_->uvScaleX, 0.0f, shade_->uvScaleY);
        Render::PopAlpha();
    }
    device.PopMatrix();
    device.PopMatrix();
    Render::PopColor();
}
