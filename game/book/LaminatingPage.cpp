/*
 * Turns a page by playing a mesh animation whose four faces show render targets filled beforehand.
 * The constructor reads the settings and makes the target holders; Init then loads the mesh and
 * moves the state from Uninitialised to Idle. Before a turn each side is drawn between its Begin
 * and Finish calls: the content goes into the shared scratch target, which Finish then places on
 * the face's own target. Start begins the turn, Update advances it and Draw shows it, until the
 * animation stops and Update returns to Idle and releases the targets.
 */
#include "game/book/LaminatingPage.h"

#include <tinyxml.h>

#include "app/SoundOutput.h"
#include "foundation/Color.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/book/PageTurnerSettings.h"
#include "game/widgets/TransitionHooks.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

// Shared by all pages: each constructor overwrites it, so the page built last sets the offset for
// every one.
math::Vector3 LaminatingPage::rightSideOffset_;

namespace {

const Color kOpaqueRed(255, 0, 0, 255);
const Color kClear(0, 0, 0, 0);

// In the order of the first four Target values, because Init pairs mesh i with target i. Changing
// one order without the other puts contents on the wrong face.
const char* const kFaceMeshes[4] = {"pageToLeft_meshShape2", "pageToLeft_meshShape1", "pageToRight_meshShape1",
                                    "pageToRight_meshShape2"};

bool SideWanted(Render::RenderTargetHolder& target, bool force)
{
    // Without force a side is redrawn only if its target exists and was recreated, so a first
    // drawing needs force.
    return force || (target.HasTarget() && target.WasRecreated());
}

}  // namespace

LaminatingPage::LaminatingPage(const TiXmlElement* element)
{
    PageTurnerSettings xml(element, "LaminatingPage");
    modelWidth_ = xml.RequiredInt("model_width");
    modelHeight_ = xml.RequiredInt("model_height");
    meshFile_ = xml.RequiredString("filename");
    duration_ = xml.RequiredFloat("duration");
    useLight_ = xml.RequiredFlag("use_light");
    rightPageFrame_ = xml.RequiredRect("right_page_ramka");
    leftPageFrame_ = xml.RequiredRect("left_page_ramka");
    pageContentsArea_ = xml.RequiredRect("page_contents_area");
    rightSideOffset_ = xml.RequiredVector("right_side_offset");
    cameraScale_ = xml.RequiredVector("camera_scale", math::Vector3(1.0f, 1.0f, 1.0f));
    cameraOffset_ = xml.RequiredVector("camera_offset");
    cameraAngles_ = xml.RequiredVector("camera_angles");
    borderRects_ = xml.Rects("border_rects");
    if (useLight_) {
        lightDirection_ = xml.VectorOr("light", lightDirection_);
        if (const TiXmlElement* thresholds = xml.Child("intensity_thresholds")) {
            intensityLow_ = Xml::ReadFloatOr(thresholds, "low", intensityLow_);
            intensityHigh_ = Xml::ReadFloatOr(thresholds, "high", intensityHigh_);
        }
    }
    // Complements the right side's offset within a width of 400: an offset x of 380 gives 20 here.
    leftContentOffset_ = math::Vector3(400.0f - rightSideOffset_.x, 0.0f, 0.0f);

    std::string effectName;
    if (const TiXmlElement* effect = xml.Child("effect")) {
        effectName = Xml::ReadString(effect, "name");
        effectPosition_ = FPoint(float(Xml::ReadIntOr(effect, "x", 0)), float(Xml::ReadIntOr(effect, "y", 0)));
        // Without "start" the fraction stays 0, which every frame has reached, so the effect and
        // the sound begin with the turn.
        if (Xml::HasAttr(effect, "start"))
            effectStart_ = Xml::ReadFloat(effect, "start");
        else
            xml.Missing("\"start\" in \"effect\"");
    } else {
        xml.Missing("\"effect\"");
    }
    if (!effectName.empty())
        CopyEffect(effectName);

    // With an unusable size the holders stay null. HasTargets is then false, Init does nothing,
    // and the page stays Uninitialised, which turns the later calls into no-ops.
    if (IsUsableTargetSize(modelWidth_, modelHeight_)) {
        // Holders only: the targets are made when first drawn into.
        for (int i = 0; i < kTargets; ++i)
            targets_[i] = std::make_unique<Render::RenderTargetHolder>(modelWidth_, modelHeight_, true, i != Scratch);
    } else {
        LogError("LaminatingPage: target size " + IntToString(modelWidth_) + " x " + IntToString(modelHeight_) +
                 " is not usable; the page does not turn");
    }

    camera_.SetScale(cameraScale_);
    camera_.SetAngles(cameraAngles_);
    camera_.SetOffset(cameraOffset_);

    rightPage_ = Core::resourceManager.GetTexture("#BookRightPage");
    leftPage_ = Core::resourceManager.GetTexture("#BookLeftPage");
    rightPageRect_ = rightPage_ ? rightPage_->GetRect() : IRect();
}

LaminatingPage::~LaminatingPage() = default;

void LaminatingPage::CopyEffect(const std::string& name)
{
    // Dropped before the lookup, so an unknown name leaves no effect rather than the previous one.
    effect_.reset();
    EffectLibrary& library = EffectLibrary::Instance();
    if (!library.Find(name)) {
        LogError("LaminatingPage: no effect \"" + name + "\"; the page turns without one");
        return;
    }
    effect_ = library.Copy(name);
    if (!effect_)
        return;
    effect_->SetPosition(effectPosition_);
    effect_->Reset();
}

Render::RenderTargetHolder* LaminatingPage::GetTarget(int i) const
{
    return i >= 0 && i < kTargets ? targets_[i].get() : nullptr;
}

Render::RenderTargetHolder* LaminatingPage::Face(int side, bool left) const
{
    if (side != 0 && side != 1)
        return nullptr;
    if (left)
        return targets_[side == 0 ? LeftFace0 : LeftFace1].get();
    return targets_[side == 0 ? RightFace0 : RightFace1].get();
}

void LaminatingPage::Init()
{
    if (!HasTargets())
        return;
    model_.Clear();
    // Returns before the state is set, so a page whose first load fails stays Uninitialised.
    if (!model_.Load(meshFile_)) {
        LogError("LaminatingPage: mesh cache '" + meshFile_ + "' is not loaded; the page does not turn");
        model_.Clear();
        return;
    }
    model_.SetScale(math::Vector3(1.0f, 1.0f, 1.0f));
    model_.SetOffset(math::Vector3());
    model_.SetRotation(math::Vector3());
    model_.SetDuration(duration_);
    // Only the four faces are bound to meshes; the scratch target at index 4 is never shown by the
    // model.
    for (int i = 0; i < 4; ++i)
        model_.SetMeshRenderTarget(kFaceMeshes[i], targets_[i].get());
    model_.SetLighting(useLight_);
    if (useLight_) {
        model_.SetLightDirection(lightDirection_);
        model_.SetLightRange(intensityLow_, intensityHigh_);
    }
    state_ = Idle;
    model_.Stop();
    model_.SetFrame(0);
}

void LaminatingPage::ReleaseMeshes()
{
    if (state_ == Uninitialised)
        return;
    model_.Clear();
    state_ = Uninitialised;
}

void LaminatingPage::Start(bool reversed)
{
    if (state_ == Uninitialised)
        return;
    int startFrame = 0;
    if (reversed) {
        // A backward turn begins at the last frame, 30 for a model of 31 frames. It keeps the
        // effect and the sound flag as they are, so it stays silent after a forward turn that has
        // sounded.
        startFrame = model_.GetFrameCount() - 1;
    } else {
        // Replaces whatever effect the settings named, so a forward turn runs this one from its
        // beginning.
        CopyEffect(kTurnEffect);
        soundPlayed_ = false;
    }
    reversed_ = reversed;
    // Stopped first, so that a restarted turn shows its start frame at once.
    model_.Stop();
    model_.SetFrame(startFrame);
    model_.SetReverse(reversed);
    model_.Play(-1);
    state_ = Turning;
}

void LaminatingPage::Reset()
{
    if (state_ == Uninitialised)
        return;
    model_.Stop();
    model_.SetFrame(0);
    state_ = Idle;
}

float LaminatingPage::GetProgress() const
{
    const float frame = model_.GetCurrentFrame();
    if (state_ == Turning) {
        const int last = model_.GetFrameCount() - 1;
        // With 31 frames, frame 15 gives 15 / 30 = 0.5. A backward turn counts down from 1 to 0,
        // and a model of one frame gives 0 instead of dividing by zero.
        return last > 0 ? frame / float(last) : 0.0f;
    }
    // At rest only the two ends exist: frame 0 is unturned, and any other frame counts as fully
    // turned.
    return frame != 0.0f ? 1.0f : 0.0f;
}

bool LaminatingPage::PastEffectStart() const
{
    // With 31 frames and a start of 0.5 the threshold is frame 15. On a backward turn this holds
    // from the start and ends once the frame drops below 15.
    return model_.GetCurrentFrame() >= float(model_.GetFrameCount() - 1) * effectStart_;
}

void LaminatingPage::Update(float dt)
{
    if (state_ != Turning)
        return;
    model_.Update(dt);
    if (model_.IsPlaying()) {
        if (PastEffectStart()) {
            if (effect_ && !effect_->finished)
                effect_->Update(dt);
            if (!soundPlayed_) {
                Core::GetSoundOutput()->PlaySample("PageClon");
                soundPlayed_ = true;
            }
        }
        return;
    }
    // Reached once per turn, on the first update after which the model no longer plays. The
    // holders outlive the release, so the faces can be drawn again for another turn.
    state_ = Idle;
    if (effect_)
        effect_->Reset();
    for (auto& target : targets_)
        if (target)
            target->Release();
}

void LaminatingPage::DrawMeshes(int first)
{
    Render::RenderDeviceImpl& device = *Render::device;
    // Depth test and culling are on only for the 3D meshes and are switched off again below,
    // because the 2D drawing that follows runs without them.
    device.EnableDepthTest(true);
    device.EnableCulling(true);
    const IPoint origin = GetLayerOffset();
    device.SetViewport(origin.x, origin.y, 800, 600);
    camera_.Begin();
    model_.DrawMesh(first);
    model_.DrawMesh(first + 1);
    camera_.End();
    device.ResetViewportToTarget();
    device.EnableDepthTest(false);
    device.EnableCulling(false);
}

void LaminatingPage::Draw()
{
    if (state_ != Turning)
        return;
    // The effect is drawn between the two mesh pairs, so the second pair can cover it. Backward
    // turns show no effect, although Update may still advance it.
    DrawMeshes(0);
    if (effect_ && !effect_->finished && !reversed_ && PastEffectStart()) {
        Render::RenderDeviceImpl& device = *Render::device;
        // Only the left edge clips: the effect shows right of that line.
        device.PushClipRect(IRect(int(rightSideOffset_.x), 0, 1, device.GetTargetHeight()), true, false, false,
                            false);
        effect_->Draw();
        device.PopClipRect();
    }
    DrawMeshes(2);
}

void LaminatingPage::Mirror()
{
    Render::RenderDeviceImpl& device = *Render::device;
    // Flips the drawing horizontally and shifts it by -30 in y: in a target 800 wide, x = 100
    // lands at 700. The caller must push the matrix first and pop it afterwards.
    device.Translate(math::Vector3(float(device.GetTargetWidth()), 0.0f, 0.0f));
    device.Scale(-1.0f, 1.0f, 1.0f);
    device.Translate(math::Vector3(0.0f, -30.0f, 0.0f));
}

bool LaminatingPage::BeginLeftSide(int side, bool force)
{
    Render::RenderTargetHolder* face = HasTargets() ? Face(side, true) : nullptr;
    // Both sides draw into the one scratch target, so only one may be open at a time. After true
    // the caller must call FinishLeftSide with the same side; after false nothing was begun and
    // nothing may be drawn.
    if (state_ == Uninitialised || !face || leftOpen_ != -1 || rightOpen_ != -1 || !SideWanted(*face, force))
        return false;
    targets_[Scratch]->BeginRender(kOpaqueRed);
    // Mirroring reverses the winding of what is drawn, so culling would drop it.
    Render::device->EnableCulling(false);
    Render::device->PushMatrix();
    Mirror();
    if (leftPage_)
        leftPage_->Draw(IPoint(0, 0));
    leftOpen_ = side;
    return true;
}

void LaminatingPage::TranslateToLeftContent() { Render::device->Translate(leftContentOffset_); }

void LaminatingPage::ResetBlendMode() { Render::device->SetBlendMode(0); }

void LaminatingPage::FinishLeftSide(int side)
{
    // A Finish without its Begin, or for the other side, is ignored, which keeps matrix pushes and
    // target begins paired.
    if (leftOpen_ == -1 || side != leftOpen_)
        return;
    leftOpen_ = -1;
    Render::RenderDeviceImpl& device = *Render::device;
    Render::RenderTargetHolder& face = *Face(side, true);
    // The matrix pushed in BeginLeftSide goes before the scratch target is closed, undoing the
    // steps in reverse order.
    device.PopMatrix();
    targets_[Scratch]->EndRender();
    face.BeginRender(kClear);
    device.EnableCulling(false);
    device.PushMatrix();
    Mirror();
    if (leftPage_)
        leftPage_->Draw(IPoint(0, 0));
    device.PopMatrix();
    const IRect& f = leftPageFrame_;
    // Drawn after the mirror transform is popped: the scratch contents were already mirrored when
    // drawn, and a second flip would turn them back. The frame rectangle scales them to fit over
    // the page texture.
    targets_[Scratch]->DrawAt(f.x, f.y, f.width, f.height);
    face.EndRender();
}

bool LaminatingPage::BeginRightSide(int side, bool force)
{
    Render::RenderTargetHolder* face = HasTargets() ? Face(side, false) : nullptr;
    // The same rule as on the left, but no matrix is pushed here; PushRightContentTransform does
    // that when the content needs it.
    if (state_ == Uninitialised || !face || leftOpen_ != -1 || rightOpen_ != -1 || !SideWanted(*face, force))
        return false;
    targets_[Scratch]->BeginRender(kOpaqueRed);
    if (rightPage_)
        rightPage_->Draw(IPoint(0, 0));
    rightOpen_ = side;
    return true;
}

void LaminatingPage::PushRightContentTransform()
{
    Render::device->SetBlendMode(0);
    // Pushes at most once per open side, since FinishRightSide pops only once. The blend mode is
    // set even when nothing is pushed.
    if (rightOpen_ == -1 || rightContentPushed_)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(-rightSideOffset_);
    rightContentPushed_ = true;
}

void LaminatingPage::FinishRightSide(int side)
{
    if (rightOpen_ == -1 || side != rightOpen_)
        return;
    rightOpen_ = -1;
    Render::RenderDeviceImpl& device = *Render::device;
    Render::RenderTargetHolder& face = *Face(side, false);
    // The content transform is optional, so it is popped only if it was pushed; an unmatched pop
    // would upset the caller's matrix.
    if (rightContentPushed_)
        device.PopMatrix();
    rightContentPushed_ = false;
    targets_[Scratch]->EndRender();
    face.BeginRender(kClear);
    device.PushMatrix();
    // The same shift as in Mirror, without the flip.
    device.Translate(math::Vector3(0.0f, -30.0f, 0.0f));
    if (rightPage_)
        rightPage_->Draw(IPoint(0, 0));
    device.PopMatrix();
    const IRect& f = rightPageFrame_;
    targets_[Scratch]->DrawAt(f.x, f.y, f.width, f.height);
    face.EndRender();
}
