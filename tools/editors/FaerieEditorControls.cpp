/*
 * Draws and operates two kinds of slider and an offset map by turning mouse positions into values
 * and back. A press on a knob or on the map's spot starts a drag, moves count only while it lasts,
 * and the release ends it. The bone slider and the map write straight into the skeleton passed
 * with each move, while the length slider asks its owner before a change stands. The map's
 * drawing, hit test and drag share one zoom and centre, so their formulas have to change together.
 */
#include "tools/editors/FaerieEditorControls.h"

#include <cmath>

#include "foundation/Color.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/Message.h"
#include "game/faerie/model/FaerieSkeleton.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

// The track in the current colour, the red knob, then the name or value text.
void DrawTrackAndKnob(const IPoint& position, const IPoint& knobCorner)
{
    // Texturing is off for the plain coloured rectangles and back on for the text that both
    // callers print next.
    Render::device->EnableTexturing(false);
    Render::DrawRect(IRect(position.x, position.y - 1, BoneAngleSlider::kTrackLength, 2));
    Render::PushColor(Color(255, 0, 0));
    Render::DrawRect(IRect(knobCorner, 4, 10));
    Render::PopColor();
    Render::device->EnableTexturing(true);
}

bool InsideWithEdges(const IRect& r, const IPoint& p) { return r.ContainsInclusive(p); }

}  // namespace

BoneAngleSlider::BoneAngleSlider(const std::string& boneName, const IPoint& position)
    : boneName_(boneName), position_(position)
{
    PlaceKnob();
}

// The knob is 4 wide and 10 high, so -2 and -5 centre it on its value and on the track.
void BoneAngleSlider::PlaceKnob() { knobCorner_ = position_ + IPoint(math::Round(knob_) - 2, -5); }

void BoneAngleSlider::SetFromBone(const FaerieSkeleton* skeleton)
{
    const FaerieBone* bone = skeleton ? skeleton->FindBone(boneName_) : nullptr;
    if (!bone)
        return;
    // Bone angles have no bound (a spline between poses or a skeleton file can
    // push them far); the knob only shows -180..180 and is rounded to an int.
    angle_ = std::isfinite(bone->angle) ? bone->angle : 0.0f;
    // An angle of 45 gives 225 / 360 * 180 = 112.5. An angle of 270 would give 225 and stops at
    // 180, while angle_ keeps 270.
    knob_ = math::Clamp(0.0f, static_cast<float>(kTrackLength), (angle_ + 180.0f) / 360.0f * kTrackLength);
    PlaceKnob();
}

void BoneAngleSlider::MouseDown(const IPoint& p)
{
    if (!InsideWithEdges(KnobRect(), p))
        return;
    dragging_ = true;
    pressPoint_ = p;
    knobAtPress_ = knob_;
}

void BoneAngleSlider::MouseMove(const IPoint& p, FaerieSkeleton* skeleton)
{
    if (!dragging_)
        return;
    // The move is measured from the press, so the knob does not jump to the pointer. One pixel is
    // two degrees: a knob at 90 dragged 10 to the right stands at 100, which is 20 degrees. The
    // first move also replaces an angle beyond the track with the one the knob shows.
    knob_ = math::Clamp(0.0f, static_cast<float>(kTrackLength), knobAtPress_ + (p.x - pressPoint_.x));
    angle_ = knob_ / kTrackLength * 360.0f - 180.0f;
    PlaceKnob();
    if (FaerieBone* bone = skeleton ? skeleton->FindBone(boneName_) : nullptr)
        bone->angle = angle_;
}

void BoneAngleSlider::MouseUp() { dragging_ = false; }

std::string BoneAngleSlider::AngleText() const
{
    return std::to_string(math::Round(knob_ / kTrackLength * 360.0f - 180.0f));
}

void BoneAngleSlider::Draw()
{
    DrawTrackAndKnob(position_, knobCorner_);
    Render::BindFont("arial");
    Render::PrintTextAt(position_.x, position_.y + 2, boneName_);
    Render::PrintTextAt(position_.x + 184, position_.y - 4, AngleText());
}

AnimationLengthSlider::AnimationLengthSlider(const IPoint& position) : position_(position) { PlaceKnob(); }

void AnimationLengthSlider::SetLength(float seconds)
{
    // Rounds down to a quarter second: 1.3 gives floor(5.2) - 1 = 4 steps, which GetLength reads
    // as 1.25. Lengths under 0.25 end at step 0. The owner is not told, so loading can set the
    // slider without a message coming back.
    steps_ = math::Clamp(0, kMaxSteps, static_cast<int>(std::floor(4.0f * seconds)) - 1);
    PlaceKnob();
}

void AnimationLengthSlider::MouseDown(const IPoint& p)
{
    if (!InsideWithEdges(KnobRect(), p))
        return;
    dragging_ = true;
    pressPoint_ = p;
    stepsAtPress_ = steps_;
}

void AnimationLengthSlider::MouseMove(const IPoint& p)
{
    if (!dragging_)
        return;
    const int old = steps_;
    // The new step is in place before the offer, so an owner that asks GetLength gets the new
    // length and finds the old one in prev_length. A rejected step goes back, but stepsAtPress_
    // stays, so the next move is offered afresh.
    steps_ = math::Clamp(0, kMaxSteps, stepsAtPress_ + p.x - pressPoint_.x);
    if (steps_ != old && owner_) {
        Message offer("ChangeAnimationLength");
        offer.getVariables().setFloat("prev_length", (old + 1) * 0.25f);
        owner_->AcceptMessage(offer);
        if (offer.getVariables().findName("reject") && offer.getVariables().getBool("reject"))
            steps_ = old;
    }
    PlaceKnob();
}

void AnimationLengthSlider::MouseUp() { dragging_ = false; }

std::string AnimationLengthSlider::LengthText() const
{
    return "Animation length: " + GeneralFloatText(GetLength()) + " sec";
}

void AnimationLengthSlider::Draw()
{
    DrawTrackAndKnob(position_, knobCorner_);
    Render::BindFont("arial");
    if (textRight_)
        Render::PrintTextAt(textEnd_.x, textEnd_.y, LengthText(), 1.0f, 1);
    else
        Render::PrintTextAt(position_.x, position_.y + 2, LengthText());
}

const IRect PoseOffsetMap::kFrame(40, 470, 160, 120);

namespace {
const IPoint kMapMiddle(80, 60);
}

// Below zoom 5 the centre lies at the map's middle. With zoom 2 and centre (400, 300), screen
// point (440, 300) lands on (100, 60).
IPoint PoseOffsetMap::MapPoint(const IPoint& screen) const
{
    if (zoom_ == 5)
        return IPoint(screen.x / 5, screen.y / 5);
    const IPoint d = screen - centre_;
    return IPoint(d.x / zoom_, d.y / zoom_) + kMapMiddle;
}

// Below zoom 5 the grip is the middle of the map, where a spot equal to the centre is drawn.
IPoint PoseOffsetMap::GripPoint() const
{
    const IPoint corner(kFrame.x, kFrame.y);
    if (zoom_ == 5)
        return corner + IPoint(spot_.x / 5, spot_.y / 5);
    return corner + kMapMiddle;
}

void PoseOffsetMap::MouseDown(const IPoint& p)
{
    const IPoint grip = GripPoint();
    if (!IRect(grip.x - 3, grip.y - 3, 6, 6).ContainsInclusive(p))
        return;
    dragging_ = true;
    // MouseMove adds its distance to centre_, so the drag has to begin with the centre on the
    // spot.
    if (zoom_ < 5)
        centre_ = spot_;
}

void PoseOffsetMap::MouseMove(const IPoint& p, FaerieSkeleton* skeleton)
{
    if (dragging_) {
        const IPoint fromCorner = p - IPoint(kFrame.x, kFrame.y);
        // The reverse of MapPoint: at zoom 2, 10 map pixels from the middle are 20 screen pixels
        // from the centre.
        if (zoom_ == 5) {
            spot_ = IPoint(fromCorner.x * 5, fromCorner.y * 5);
        } else {
            const IPoint d = fromCorner - kMapMiddle;
            spot_ = IPoint(d.x * zoom_, d.y * zoom_) + centre_;
        }
        if (skeleton) {
            // The skeleton gets the clamped position less the base, while spot_ itself may run off
            // the screen until the release. With base x 400 and spot x 850 the offset is 400.
            skeleton->xOffset = static_cast<float>(math::Clamp(0, 800, spot_.x) - base_.x);
            skeleton->yOffset = static_cast<float>(math::Clamp(0, 600, spot_.y) - base_.y);
        }
    }
    // Kept without a drag too, since the wheel is given no position and tests this one.
    lastMouse_ = p;
}

void PoseOffsetMap::MouseUp()
{
    dragging_ = false;
    spot_ = IPoint(math::Clamp(0, 800, spot_.x), math::Clamp(0, 600, spot_.y));
    centre_ = spot_;
    scratch_ = IPoint(0, 0);
}

void PoseOffsetMap::MouseWheel(int steps)
{
    if (!dragging_ && !kFrame.ContainsInclusive(lastMouse_))
        return;
    // Positive steps lower the number and so magnify.
    zoom_ = math::Clamp(1, 5, zoom_ - steps);
    centre_ = spot_;
    scratch_ = IPoint(0, 0);
}

void PoseOffsetMap::Rebase(const IPoint& base)
{
    // Spot and base move by the same amount, so the offset between them survives a new base.
    spot_ = spot_ + (base - base_);
    base_ = base;
    centre_ = spot_;
}

void PoseOffsetMap::Draw(Render::Texture* background, const IPoint& backgroundPosition)
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.PushClipRect(kFrame, true, true, true, true);
    device.Translate(math::Vector3(static_cast<float>(kFrame.x), static_cast<float>(kFrame.y), 0.0f));
    if (background) {
        device.PushMatrix();
        if (zoom_ == 5) {
            device.Scale(0.2f, 0.2f, 1.0f);
        } else {
            // The last call acts first on a point: centre to the origin, scale, then to the map's
            // middle, as in MapPoint.
            device.Translate(math::Vector3(static_cast<float>(kMapMiddle.x), static_cast<float>(kMapMiddle.y), 0.0f));
            device.Scale(1.0f / zoom_, 1.0f / zoom_, 1.0f);
            device.Translate(math::Vector3(static_cast<float>(-centre_.x), static_cast<float>(-centre_.y), 0.0f));
        }
        device.EnableTexturing(true);
        background->BindDefault();
        background->Draw(backgroundPosition);
        device.PopMatrix();
    }
    device.EnableTexturing(false);
    Render::PushColor(Color(0, 255, 0));
    Render::DrawRectFrame(IRect(0, 0, kFrame.width, kFrame.height));
    Render::PopColor();
    // These points go through MapPoint after the background's matrix is popped, so the squares
    // stay 6 pixels wide at each zoom.
    const IPoint basePoint = MapPoint(base_);
    const IPoint spotPoint = MapPoint(spot_);
    Render::PushColor(Color(255, 255, 255));
    Render::DrawRect(IRect(basePoint.x - 3, basePoint.y - 3, 6, 6));
    Render::PopColor();
    Render::PushColor(Color(255, 0, 0));
    Render::DrawRect(IRect(spotPoint.x - 3, spotPoint.y - 3, 6, 6));
    Render::PopColor();
    device.EnableTexturing(true);
    device.PopClipRect();
    device.PopMatrix();
}
