/*
 * Reads the page's settings from XML, draws pictures into four render targets and plays a page
 * mesh that shows three of them. Init loads the meshes and makes the state Idle; Start sets a
 * delay state, and Update moves it on to turning and then back to Idle. The menu side is drawn in
 * one call, while the back and under sides are opened by a Begin, filled by the caller and closed
 * by the matching Finish. Those two share the scratch target, so one must be finished before the
 * other is begun.
 */
#include "game/book/TitleAnimatedPage.h"

#include <tinyxml.h>

#include "foundation/Color.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/book/PageTurnerSettings.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Target.h"
#include "render/Texture.h"

// Shared by all pages: the constructor that runs last sets it for every reader of
// GetRightSideOffset.
math::Vector3 TitleAnimatedPage::rightSideOffset_;

namespace {

const Color kOpaqueRed(255, 0, 0, 255);
const Color kClear(0, 0, 0, 0);

// The current render target's width over its height (the screen's outside targets).
float CurrentAspect()
{
    // 4:3 stands in when there is no device or a side of the target is 0, so the division never
    // meets a zero height. A 1600 x 900 target gives about 1.78.
    if (!Render::device)
        return 4.0f / 3.0f;
    const int w = Render::device->GetTargetWidth();
    const int h = Render::device->GetTargetHeight();
    return w > 0 && h > 0 ? float(w) / float(h) : 4.0f / 3.0f;
}

}  // namespace

TitleAnimatedPage::TitleAnimatedPage(const TiXmlElement* element)
{
    PageTurnerSettings xml(element, "TitleAnimatedPage");
    modelWidth_ = xml.RequiredInt("model_width");
    modelHeight_ = xml.RequiredInt("model_height");
    forwardDelay_ = xml.FloatOr("forward_delay", 0.0f);
    backwardDelay_ = xml.FloatOr("backward_delay", 0.0f);
    forwardDuration_ = xml.FloatOr("forward_duration", 1.0f);
    backwardDuration_ = xml.FloatOr("backward_duration", 1.0f);
    meshFile_ = xml.RequiredString("filename");
    dividingFrame_ = xml.RequiredInt("dividing_frame");
    useLight_ = xml.RequiredFlag("use_light");
    minAlpha_ = xml.RequiredInt("min_alpha");
    rightPageFrame_ = xml.RequiredRect("right_page_ramka");
    leftPageFrame_ = xml.RequiredRect("left_page_ramka");
    statPageFrame_ = xml.RequiredRect("stat_page_ramka");
    pageContentsArea_ = xml.RequiredRect("page_contents_area");
    rightSideOffset_ = xml.RequiredVector("right_side_offset");
    cameraScale_ = xml.RequiredVector("camera_scale", math::Vector3(1.0f, 1.0f, 1.0f));
    cameraOffset_ = xml.RequiredVector("camera_offset");
    cameraAngles_ = xml.RequiredVector("camera_angles");
    borderRects_ = xml.Rects("border_rects");
    // Without use_light the light settings are not read at all. With it, a missing value keeps the
    // member's default, which is passed in as the fallback.
    if (useLight_) {
        lightDirection_ = xml.VectorOr("light", lightDirection_);
        if (const TiXmlElement* thresholds = xml.Child("intensity_thresholds")) {
            intensityLow_ = Xml::ReadFloatOr(thresholds, "low", intensityLow_);
            intensityHigh_ = Xml::ReadFloatOr(thresholds, "high", intensityHigh_);
        }
    }
    // A right side offset of x = 420 gives a left content offset of x = -20.
    leftContentOffset_ = math::Vector3(400.0f - rightSideOffset_.x, 0.0f, 0.0f);

    // The four holders are made together or not at all, which is why HasTargets need only test
    // front_.
    if (IsUsableTargetSize(modelWidth_, modelHeight_)) {
        // Holders only: the targets are made when first drawn into.
        front_ = std::make_unique<Render::RenderTargetHolder>(modelWidth_, modelHeight_, true, true);
        back_ = std::make_unique<Render::RenderTargetHolder>(modelWidth_, modelHeight_, true, true);
        under_ = std::make_unique<Render::RenderTargetHolder>(modelWidth_, modelHeight_, true, true);
        scratch_ = std::make_unique<Render::RenderTargetHolder>(modelWidth_, modelHeight_, true, false);
    } else {
        LogError("TitleAnimatedPage: target size " + IntToString(modelWidth_) + " x " + IntToString(modelHeight_) +
                 " is not usable; the page does not turn");
    }

    MeshCamera::Projection projection;
    projection.fov = kFieldOfView;
    // Taken once, at construction; a later change of the target's size does not reach this camera.
    projection.aspect = CurrentAspect();
    camera_ = MeshCamera(projection);
    camera_.SetScale(cameraScale_);
    camera_.SetAngles(cameraAngles_);
    camera_.SetOffset(cameraOffset_);
    camera_.UpdateFrustum();

    // Any of these may be null, so the side drawing tests each texture before using it.
    rightPageMenu_ = Core::resourceManager.GetTexture("#BookRightPageMenu");
    leftPage_ = Core::resourceManager.GetTexture("#BookLeftPage");
    rightPage_ = Core::resourceManager.GetTexture("#BookRightPage");
    rightPageMenuRect_ = rightPageMenu_ ? rightPageMenu_->GetRect() : IRect();
}

TitleAnimatedPage::~TitleAnimatedPage() = default;

Render::RenderTargetHolder* TitleAnimatedPage::GetTarget(int i) const
{
    switch (i) {
    case 0:
        return front_.get();
    case 1:
        return back_.get();
    case 2:
        return under_.get();
    case 3:
        return scratch_.get();
    default:
        return nullptr;
    }
}

void TitleAnimatedPage::Init()
{
    // Without targets the state stays Uninitialised, and starting, updating, resetting and drawing
    // the page then do nothing.
    if (!HasTargets())
        return;
    // Emptied first, so that a repeated Init does not load on top of the previous meshes.
    turningPage_.Clear();
    pageUnderneath_.Clear();
    // Both models come from the same file. The one underneath stays at frame 0, as Update does not
    // advance it.
    for (FrameMeshModel* model : {&turningPage_, &pageUnderneath_}) {
        if (!model->Load(meshFile_) && model->IsEmpty())
            LogError("TitleAnimatedPage: mesh cache '" + meshFile_ + "' gives no page; the page turns unseen");
        model->SetScale(math::Vector3(1.0f, 1.0f, 1.0f));
        model->SetOffset(math::Vector3());
        model->SetRotation(math::Vector3());
    }
    // The meshes get plain pointers to the holders, which this class owns.
    turningPage_.SetMeshRenderTarget("side0", front_.get());
    turningPage_.SetMeshRenderTarget("side1", back_.get());
    pageUnderneath_.SetMeshRenderTarget("side0", under_.get());
    for (FrameMeshModel* model : {&turningPage_, &pageUnderneath_}) {
        model->SetLighting(useLight_);
        if (useLight_) {
            model->SetLightDirection(lightDirection_);
            model->SetLightRange(intensityLow_, intensityHigh_);
        }
        model->Stop();
        model->SetFrame(0);
    }
    state_ = Idle;
    delay_ = 0.0f;
    elapsed_ = 0.0f;
}

// The render targets are kept; Init must run again before the page can turn or be drawn.
void TitleAnimatedPage::ReleaseMeshes()
{
    if (state_ == Uninitialised)
        return;
    turningPage_.Clear();
    pageUnderneath_.Clear();
    state_ = Uninitialised;
}

void TitleAnimatedPage::StartForward() { Start(ForwardDelay, forwardDelay_, forwardDuration_); }

void TitleAnimatedPage::StartBackward() { Start(BackwardDelay, backwardDelay_, backwardDuration_); }

void TitleAnimatedPage::Start(int state, float delay, float duration)
{
    if (state_ == Uninitialised)
        return;
    if (state != ForwardDelay && state != BackwardDelay) {
        LogError("TitleAnimatedPage: a turn cannot start in state " + IntToString(state));
        return;
    }
    const bool forward = state == ForwardDelay;
    // The duration is set for the whole clip, both halves together, hence the doubling: a turn of
    // 1 second sets 2, and takes about 1 if the dividing frame is near the middle.
    turningPage_.SetDuration(2.0f * duration);
    // Stopped first, so that the start frame shows during the delay even when
    // a running turn is restarted.
    turningPage_.Stop();
    turningPage_.SetFrame(forward ? 0 : dividingFrame_);
    // With 41 frames and dividing frame 20, forward plays 0 to 20 and backward 20 to 40. Playing
    // is set up now, but the frames wait until Update has left the delay state.
    turningPage_.Play(forward ? dividingFrame_ : turningPage_.GetFrameCount() - 1);
    elapsed_ = 0.0f;
    delay_ = delay;
    state_ = state;
}

// Cuts short a delay or a turn and shows frame 0 again, so GetProgress gives 0.
void TitleAnimatedPage::Reset()
{
    if (state_ == Uninitialised)
        return;
    for (FrameMeshModel* model : {&turningPage_, &pageUnderneath_}) {
        model->Stop();
        model->SetFrame(0);
    }
    delay_ = 0.0f;
    elapsed_ = 0.0f;
    state_ = Idle;
}

float TitleAnimatedPage::GetProgress() const
{
    const float frame = turningPage_.GetCurrentFrame();
    switch (state_) {
    case Idle:
        // At rest only frame 0 counts as not turned. A finished turn rests on the dividing frame
        // or the last one and gives 1, forward or backward.
        return frame == 0.0f ? 0.0f : 1.0f;
    case ForwardDelay:
    case TurningForward:
        return dividingFrame_ > 0 ? frame / float(dividingFrame_) : 0.0f;
    case BackwardDelay:
    case TurningBackward: {
        // Counts the steps after the dividing frame: 41 frames divided at 20 give a span of 20, so
        // frame 30 is (30 - 20) / 20 = 0.5.
        const int span = turningPage_.GetFrameCount() - dividingFrame_ - 1;
        return span > 0 ? (frame - float(dividingFrame_)) / float(span) : 0.0f;
    }
    default:
        return 0.0f;
    }
}

void TitleAnimatedPage::Update(float dt)
{
    if (state_ == Uninitialised || state_ == Idle)
        return;
    if (state_ == ForwardDelay || state_ == BackwardDelay) {
        elapsed_ += dt;
        // The test is strict and the overshoot is not carried over. With a delay of 0.5 and steps
        // of 0.2, the third update reaches 0.6, starts the turn and advances the page by its full
        // 0.2.
        if (elapsed_ > delay_)
            state_ = state_ == ForwardDelay ? TurningForward : TurningBackward;
    }
    if (state_ != TurningForward && state_ != TurningBackward)
        return;
    turningPage_.Update(dt);
    if (!turningPage_.IsPlaying()) {
        state_ = Idle;
        delay_ = 0.0f;
        elapsed_ = 0.0f;
    }
}

// Both models get the same transform so that the pages stay aligned. Init sets its own values
// again, so this must be called after it.
void TitleAnimatedPage::SetTransform(const math::Vector3& scale, const math::Vector3& rotation,
                                     const math::Vector3& offset, float time)
{
    for (FrameMeshModel* model : {&turningPage_, &pageUnderneath_}) {
        model->SetScale(scale);
        model->SetRotation(rotation);
        model->SetOffset(offset);
    }
    if (time >= 0.0f)
        turningPage_.SetNormalizedTime(time);
}

void TitleAnimatedPage::Draw()
{
    if (state_ == Uninitialised)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.EnableDepthTest(true);
    device.EnableCulling(true);
    camera_.Begin();
    pageUnderneath_.Draw();
    // The turning page always lies on top.
    device.ClearDepth();
    turningPage_.Draw();
    camera_.End();
    // Both tests are left off, not put back to what they were before the call.
    device.EnableDepthTest(false);
    device.EnableCulling(false);
}

bool TitleAnimatedPage::NeedsRedraw() const
{
    if (!HasTargets())
        return false;
    for (Render::RenderTargetHolder* target : {front_.get(), back_.get(), under_.get(), scratch_.get()})
        if (!target->HasTarget() || target->EnsureTarget()->NeedsRedraw())
            return true;
    return false;
}

// The holders themselves stay, so the pointers in the meshes remain valid. While a holder has no
// target, an unforced draw skips its side.
void TitleAnimatedPage::ReleaseRenderTargets()
{
    if (!HasTargets())
        return;
    for (Render::RenderTargetHolder* target : {front_.get(), back_.get(), under_.get(), scratch_.get()})
        target->Release();
}

bool TitleAnimatedPage::SideWanted(Render::RenderTargetHolder& target, bool force)
{
    return force || (target.HasTarget() && target.WasRecreated());
}

// Maps (x, y) to (width - x, y - 30): in a target 1024 wide, x = 100 goes to 924. The width is the
// current target's, so call it between BeginRender and EndRender, inside the caller's own
// PushMatrix.
void TitleAnimatedPage::Mirror()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.Translate(math::Vector3(float(device.GetTargetWidth()), 0.0f, 0.0f));
    device.Scale(-1.0f, 1.0f, 1.0f);
    device.Translate(math::Vector3(0.0f, -30.0f, 0.0f));
}

void TitleAnimatedPage::RenderMenuSide(bool force)
{
    if (!HasTargets() || !SideWanted(*front_, force))
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    front_->BeginRender(kClear);
    device.PushMatrix();
    device.Translate(math::Vector3(0.0f, -30.0f, 0.0f));
    if (rightPageMenu_)
        rightPageMenu_->Draw(IPoint(0, 0));
    device.PopMatrix();
    front_->EndRender();
}

// On true the scratch target is left open with a mirrored matrix pushed, and FinishBackSide must
// follow once the contents are drawn. On false nothing was opened, and the caller should draw
// nothing.
bool TitleAnimatedPage::BeginBackSide(bool force)
{
    if (!HasTargets() || !SideWanted(*back_, force))
        return false;
    scratch_->BeginRender(kOpaqueRed);
    Render::device->EnableCulling(false);
    Render::device->PushMatrix();
    Mirror();
    if (leftPage_)
        leftPage_->Draw(IPoint(0, 0));
    backSideOpen_ = true;
    return true;
}

// Pushes no matrix of its own: it adds to the one BeginBackSide pushed, which FinishBackSide pops.
void TitleAnimatedPage::TranslateToLeftContent() { Render::device->Translate(leftContentOffset_); }

void TitleAnimatedPage::FinishBackSide()
{
    if (!backSideOpen_)
        return;
    backSideOpen_ = false;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PopMatrix();
    // The scratch target must be closed before it can be drawn into the back target below.
    scratch_->EndRender();
    back_->BeginRender(kClear);
    // The mirrored page is drawn with culling off.
    device.EnableCulling(false);
    device.PushMatrix();
    Mirror();
    if (leftPage_)
        leftPage_->Draw(IPoint(0, 0));
    device.PopMatrix();
    const IRect& f = leftPageFrame_;
    // Drawn after the pop, because the scratch picture is mirrored already and a second mirroring
    // would undo the first.
    scratch_->DrawAt(f.x, f.y, f.width, f.height);
    back_->EndRender();
}

// Unlike the back side this one is not mirrored and leaves no matrix pushed, so each
// PushRightContentTransform needs its PopContentTransform before FinishUnderSide.
bool TitleAnimatedPage::BeginUnderSide(bool force)
{
    if (!HasTargets() || !SideWanted(*under_, force))
        return false;
    scratch_->BeginRender(kOpaqueRed);
    if (rightPage_)
        rightPage_->Draw(IPoint(0, 0));
    underSideOpen_ = true;
    return true;
}

void TitleAnimatedPage::PushRightContentTransform()
{
    Render::device->PushMatrix();
    Render::device->Translate(-rightSideOffset_);
}

void TitleAnimatedPage::PopContentTransform() { Render::device->PopMatrix(); }

void TitleAnimatedPage::FinishUnderSide()
{
    if (!underSideOpen_)
        return;
    underSideOpen_ = false;
    Render::RenderDeviceImpl& device = *Render::device;
    scratch_->EndRender();
    under_->BeginRender(kClear);
    device.PushMatrix();
    device.Translate(math::Vector3(0.0f, -30.0f, 0.0f));
    if (rightPage_)
        rightPage_->Draw(IPoint(0, 0));
    device.PopMatrix();
    const IRect& f = statPageFrame_;
    scratch_->DrawAt(f.x, f.y, f.width, f.height);
    under_->EndRender();
}
