/*
 * Places a hint box beside an anchor point and draws it with an arrow towards that point. Show
 * does the layout once and stores corner, height, tilt and mirroring; Draw and DrawBox work from
 * these stored values. Draw sets up the scale, alpha and mirror transforms and calls DrawBox up to
 * twice, for the shadow and then for the box itself.
 */
#include "game/field/FieldTooltip.h"

#include "foundation/Vector3.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

enum Margin { kLeft = 0, kRight = 1, kBottom = 2, kTop = 3 };

}  // namespace

FieldTooltip::FieldTooltip() { LoadArrows(); }

FieldTooltip::FieldTooltip(const TiXmlElement* xml) : Tooltip(xml) { LoadArrows(); }

void FieldTooltip::LoadArrows()
{
    corner_ = IPoint(0, 0);
    arrowTexture_ = Core::resourceManager.GetTexture("#FieldTooltipArrow");
    arrowAngleTexture_ = Core::resourceManager.GetTexture("#FieldTooltipArrowAngle");
}

void FieldTooltip::Show(const IPoint& anchor, const std::string& textId, float delay, float showTime)
{
    // The text is set first because TextSize below measures it.
    SetText(textId, delay, showTime);
    explicitPos_ = anchor;
    // The axis lies midway between the two side offsets. With the anchor at 400 and offsets of -20
    // and 20 it is 400, so a corner at 442 is mirrored to 2 * 400 - 442 = 358.
    mirrorAxis_ = anchor.x + (leftPos_.x + rightPos_.x) / 2;
    corner_ = IPoint(anchor.x + rightPos_.x + 22, anchor.y + rightPos_.y);
    const IPoint size = BoxSize();
    // Only the flag is kept; corner_ stays unmirrored and Draw does the flip.
    mirrored_ = corner_.x + size.x > screenWidth_;
    textHeight_ = TextSize().y;
    boxHeight_ = size.y;
    arrowTilt_ = 0.0f;
    // The box is centred beside the anchor first and moved only if it leaves the screen. On a
    // screen 600 high, with rightPos_.y 0, an anchor at 580 and a box of 80 give 540; the lower
    // edge would be 620, so the corner becomes 580 - 80 - 22 = 478.
    corner_.y -= boxHeight_ / 2;
    if (corner_.y + boxHeight_ > screenHeight_) {
        corner_.y = anchor.y - boxHeight_ - 22;
        arrowTilt_ = 45.0f;
    } else if (corner_.y < 0) {
        corner_.y = anchor.y + 22;
        arrowTilt_ = -45.0f;
    }
}

void FieldTooltip::Draw()
{
    const float alpha = GetAlpha();
    if (alpha <= 0.0f)
        return;
    const int width = BoxSize().x;
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    const float pivotX = static_cast<float>(explicitPos_.x);
    const float pivotY = static_cast<float>(explicitPos_.y);
    device.PushMatrix();
    // Moving the pivot to the origin, scaling and moving back makes the hint grow out of its
    // anchor.
    device.Translate(math::Vector3(pivotX, pivotY, 0.0f));
    device.ScaleUniform(GetScale());
    device.Translate(math::Vector3(-pivotX, -pivotY, 0.0f));

    Render::PushAlpha(alpha);
    box_ = IRect(corner_, width, boxHeight_);
    IPoint shadow = shadowOffset_;
    if (mirrored_) {
        device.PushMatrix();
        device.Translate(math::Vector3(static_cast<float>(2 * mirrorAxis_), 0.0f, 0.0f));
        device.Scale(-1.0f, 1.0f, 1.0f);
        // The shadow keeps its direction on the screen.
        shadow.x = -shadow.x;
    }
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(shadow.x), static_cast<float>(shadow.y), 0.0f));
    if (shadowEnabled_ && shadowTexture_) {
        shadowTexture_->Bind(0, 0);
        Render::PushColor(Color(0, 0, 0, 128));
        DrawBox();
        Render::PopColor();
    }
    device.PopMatrix();
    if (texture_) {
        texture_->Bind(0, 0);
        DrawBox();
    }
    // The mirror ends before the text, which would otherwise read backwards; its x is reflected by
    // hand below.
    if (mirrored_)
        device.PopMatrix();
    if (text_) {
        // The middle of the space between the side margins: corner 100, width 200 and margins 10
        // and 30 give 190.
        int x = corner_.x + (width + textMargins_[kLeft] - textMargins_[kRight]) / 2;
        const int y = corner_.y + textMargins_[kBottom] +
                      (boxHeight_ - textHeight_ - textMargins_[kTop] - textMargins_[kBottom]) / 2 + textHeight_;
        if (mirrored_)
            x = 2 * mirrorAxis_ - x;
        text_->Draw(static_cast<float>(x), static_cast<float>(y));
    }
    Render::PopAlpha();
    device.PopMatrix();
}

void FieldTooltip::DrawBox()
{
    Tooltip::DrawBox();
    Render::RenderDeviceImpl& device = *Render::device;
    // An exact comparison works because the tilt is only ever set to 0, 45 or -45.
    if (arrowTilt_ == 0.0f) {
        if (arrowTexture_)
            arrowTexture_->Draw(IPoint(corner_.x - 12, corner_.y + boxHeight_ / 2 - 7));
    } else if (arrowTilt_ < 0.0f) {
        if (arrowAngleTexture_)
            arrowAngleTexture_->Draw(IPoint(corner_.x - 7, corner_.y - 7));
    } else if (arrowAngleTexture_) {
        // One angled picture serves both cases. For a box above the anchor, the origin moves to
        // the box's lower left corner and y is flipped, so the picture appears upside down there.
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(math::Vector3(static_cast<float>(corner_.x), static_cast<float>(corner_.y + boxHeight_), 0.0f));
        device.Scale(1.0f, -1.0f, 1.0f);
        arrowAngleTexture_->Draw(IPoint(-7, -7));
        device.PopMatrix();
    }
}
