/*
 * Renders the two faces of a turning page into targets and plays a mesh model that wears them, one
 * half of its frames at a time. The constructor reads the settings and makes the target holders;
 * LoadModel must succeed before a half can be played or drawn. The caller draws the page contents
 * between a Begin and a Finish call, which collect them in the composite and then lay that over
 * the page picture in the face. Update waits out the delay, advances the model and reports the end
 * of a half to the book, while Draw shows the model only once the delay has passed.
 */
#include "game/book/AnimatedPage.h"

#include <algorithm>

#include "app/SoundOutput.h"
#include "foundation/Color.h"
#include "foundation/FRect.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "game/book/BookTurnerHook.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/MessageManagerImpl.h"
#include "gui/Widget.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Target.h"
#include "render/Texture.h"

namespace {

// Constructing another turner overwrites this even if its element has no offset, because the
// fallback is then stored. The rightPageShift_ of an earlier instance keeps the value it was
// computed from.
math::Vector3 rightSideOffset;

// Through the application's sound output: the sound system's PlaySample once.
void PlaySound(const std::string& name)
{
    // Without a sound output the page turns silently.
    if (Core::SoundOutput* sounds = Core::GetSoundOutput())
        sounds->PlaySample(name);
}

// The element's settings; every name that is not there is noted.
class SettingsReader {
public:
    // Only the pointer is kept, so the element must outlive the reader. A null element is
    // accepted: every lookup then counts as missing.
    explicit SettingsReader(const TiXmlElement* element) : element_(element) {}

    int Int(const char* name) { return Has(name) ? Xml::ReadInt(element_, name) : 0; }
    std::string Text(const char* name) { return Has(name) ? Xml::ReadString(element_, name) : std::string(); }
    bool Bool(const char* name) { return Has(name) && Xml::ReadBool(element_, name); }
    const TiXmlElement* Child(const char* name)
    {
        const TiXmlElement* child = element_ ? element_->FirstChildElement(name) : nullptr;
        if (!child)
            Missing(name);
        return child;
    }
    IRect Rect(const char* name)
    {
        const TiXmlElement* child = Child(name);
        return child ? IRect(child) : IRect();
    }
    IPoint Point(const char* name)
    {
        const TiXmlElement* child = Child(name);
        return child ? IPoint(child) : IPoint();
    }
    math::Vector3 Vector(const char* name, const math::Vector3& fallback)
    {
        // Starts as the fallback, so whatever ReadVector3 does not write keeps that value.
        math::Vector3 v = fallback;
        Xml::ReadVector3(Child(name), v);
        return v;
    }
    void Report() const
    {
        if (missing_.empty())
            return;
        std::string names;
        // Quotes the names and joins them in the order they were looked up, for example
        // "filename", "light".
        for (const std::string& name : missing_)
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        LogError("AnimatedPage: no " + names + "; the defaults are used");
    }

private:
    bool Has(const char* name)
    {
        if (element_ && Xml::HasAttr(element_, name))
            return true;
        Missing(name);
        return false;
    }
    void Missing(const char* name) { missing_.emplace_back(name); }

    const TiXmlElement* element_;
    std::vector<std::string> missing_;
};

// The used part of the target stretched over the rectangle.
void DrawTargetInRect(Render::RenderTargetHolder& holder, const IRect& rect)
{
    // When no target can be had, nothing is drawn and the rectangle keeps what was there.
    if (!holder.EnsureTarget())
        return;
    holder.Bind(0);
    FPoint end(1.0f, 1.0f);
    // Turns the corner (1, 1) into the texture coordinates where the used part ends, so the quad
    // does not sample beyond it.
    holder.ScalePoint(end);
    const float x = float(rect.x);
    const float y = float(rect.y);
    const float w = float(rect.width);
    const float h = float(rect.height);
    Render::DrawQuad(math::Vector3(x, y, 0), math::Vector3(x + w, y, 0), math::Vector3(x, y + h, 0),
                     math::Vector3(x + w, y + h, 0), 0.0f, end.x, 0.0f, end.y);
}

void DrawPicture(Render::Texture* texture)
{
    if (texture)
        texture->Draw(IPoint(0, 0));
}

// Mirrors what follows about the middle of a face of that width, 30 lower.
void PushMirror(int width)
{
    // The last transform applies first, so x becomes width - x: with a width of 400, 0 lands on
    // 400 and 100 on 300. The matrix stays pushed, and the caller must pop it.
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(float(width), 0, 0));
    device.Scale(-1.0f, 1.0f, 1.0f);
    device.Translate(math::Vector3(0, -30.0f, 0));
}

}  // namespace

const math::Vector3& AnimatedPage::GetRightSideOffset() { return rightSideOffset; }

AnimatedPage::AnimatedPage(const TiXmlElement* element) : model_(std::make_unique<FrameMeshModel>())
{
    SettingsReader read(element);
    modelWidth_ = read.Int("model_width");
    modelHeight_ = read.Int("model_height");
    dividingFrame_ = read.Int("dividing_frame");
    minAlpha_ = read.Int("min_alpha");
    fileName_ = read.Text("filename");
    useLight_ = read.Bool("use_light");
    rightFrame_ = read.Rect("right_page_ramka");
    leftFrame_ = read.Rect("left_page_ramka");
    pageContentsArea_ = read.Rect("page_contents_area");
    rightSideOffset = read.Vector("right_side_offset", math::Vector3());
    camera_.SetScale(read.Vector("camera_scale", math::Vector3(1.0f, 1.0f, 1.0f)));
    camera_.SetOffset(read.Vector("camera_offset", math::Vector3()));
    camera_.SetAngles(read.Vector("camera_angles", math::Vector3()));
    // The anchors are read now so that Report can name them, but they are used only after the
    // strips' textures have given the bookmark sizes.
    const IPoint rightAnchor = read.Point("right_bmk_anchor");
    const IPoint leftAnchor = read.Point("left_bmk_anchor");
    // Each child element becomes a border rectangle, whatever its tag is called.
    if (const TiXmlElement* borders = read.Child("border_rects"))
        for (const TiXmlElement* r = borders->FirstChildElement(); r; r = r->NextSiblingElement())
            borderRects_.emplace_back(r);
    // The light settings are looked up only when lighting is on, so an unlit page does not report
    // them as missing.
    if (useLight_) {
        light_ = read.Vector("light", light_);
        if (const TiXmlElement* thresholds = read.Child("intensity_thresholds")) {
            // Read past the SettingsReader, so an absent "low" or "high" is not named in the
            // report.
            intensityLow_ = Xml::ReadFloat(thresholds, "low");
            intensityHigh_ = Xml::ReadFloat(thresholds, "high");
        }
    }
    // Has to follow the last lookup, since names noted later would not be logged.
    read.Report();
    // A face never needs more than a screen; an absurd size would ask the
    // device for gigabytes.
    constexpr int kMaxFace = 2048;
    if (modelWidth_ < 0 || modelHeight_ < 0 || modelWidth_ > kMaxFace || modelHeight_ > kMaxFace) {
        LogError("AnimatedPage: model size " + std::to_string(modelWidth_) + " x " + std::to_string(modelHeight_) +
                 " is kept within 0.." + std::to_string(kMaxFace));
        modelWidth_ = std::clamp(modelWidth_, 0, kMaxFace);
        modelHeight_ = std::clamp(modelHeight_, 0, kMaxFace);
    }

    side0_ = std::make_unique<Render::RenderTargetHolder>(modelWidth_, modelHeight_, true, true);
    side1_ = std::make_unique<Render::RenderTargetHolder>(modelWidth_, modelHeight_, true, true);
    for (Render::RenderTargetHolder* face : {side0_.get(), side1_.get()}) {
        face->SetFilter(1);
        face->SetAddressMode(1);
    }
    composite_ = std::make_unique<Render::RenderTargetHolder>(modelWidth_, modelHeight_, true, false);

    Core::ResourceManagerImpl& resources = Core::resourceManager;
    rightPage_ = resources.GetTexture("#BookRightPage");
    leftPage_ = resources.GetTexture("#BookLeftPage");
    rightActive_ = resources.GetTexture("#BookRightBmkActive");
    leftActive_ = resources.GetTexture("#BookLeftBmkActive");
    rightShadows_ = resources.GetTexture("#BookRightBmkShadows");
    leftShadows_ = resources.GetTexture("#BookLeftBmkShadows");
    rightInactive_ = resources.GetTexture("#BookRightBmkInactive");
    if (rightPage_)
        rightPageRect_ = IRect(0, 0, rightPage_->width, rightPage_->height);
    // The anchor gives the place and the active strip gives the size. Without that texture the
    // rectangle is empty and the quarter below becomes 0.
    rightBookmarkRect_ = IRect(rightAnchor, rightActive_ ? rightActive_->width : 0,
                               rightActive_ ? rightActive_->height : 0);
    leftBookmarkRect_ = IRect(leftAnchor, leftActive_ ? leftActive_->width : 0, leftActive_ ? leftActive_->height : 0);
    // With an offset x of 10 the shift is 390. It is computed once here and does not follow later
    // changes of the shared offset.
    rightPageShift_ = math::Vector3(400.0f - rightSideOffset.x, 0.0f, 0.0f);
    // Height of one of the strip's four rows: a strip 200 high gives 50.
    rightQuarter_ = float(rightBookmarkRect_.height) * 0.25f;
    leftQuarter_ = float(leftBookmarkRect_.height) * 0.25f;
}

AnimatedPage::~AnimatedPage() = default;

bool AnimatedPage::LoadModel()
{
    // Loaded into a separate object, so that a failure leaves the current model and state as they
    // were.
    auto model = std::make_unique<FrameMeshModel>();
    if (!model->Load(fileName_))
        return false;
    const int frames = model->GetFrameCount();
    if (frames < 3) {
        // Two halves need a frame between the ends.
        LogError("AnimatedPage: page model '" + fileName_ + "' has " + std::to_string(frames) +
                 " frames; it needs three or more");
        return false;
    }
    model_ = std::move(model);
    // Keeps at least one frame step on either side: 20 frames allow 1..18, and 3 frames allow only
    // 1. GetProgress divides by the length of each half and relies on neither being 0.
    dividingFrame_ = std::clamp(dividingFrame_, 1, frames - 2);
    model_->SetScale(math::Vector3(1.0f, 1.0f, 1.0f));
    model_->SetOffset(math::Vector3());
    model_->SetRotation(math::Vector3());
    // The meshes are tied to the holders by name, so a new model has to be connected again on each
    // load.
    model_->SetMeshRenderTarget("side0", side0_.get());
    model_->SetMeshRenderTarget("side1", side1_.get());
    model_->SetLighting(useLight_);
    if (useLight_) {
        model_->SetLightDirection(light_);
        model_->SetLightRange(intensityLow_, intensityHigh_);
    }
    model_->Stop();
    model_->SetFrame(0);
    delay_ = 0.0f;
    wait_ = 0.0f;
    drawing_ = false;
    state_ = Idle;
    return true;
}

void AnimatedPage::Unload()
{
    // The settings, the file name and the target holders stay, so LoadModel can be called again
    // afterwards.
    if (state_ == NotLoaded)
        return;
    model_->Clear();
    state_ = NotLoaded;
}

// Starts a half from any loaded state. A half still running is replaced and sends no end message
// of its own, while a pending message stays for the new half.
void AnimatedPage::PlayHalf(bool first, float delay, float time)
{
    if (state_ == NotLoaded)
        return;
    // The half covers only part of the model's frames, so the duration is set to twice the time: a
    // time of 0.5 gives 1.0.
    model_->SetDuration(2.0f * time);
    if (first) {
        model_->SetFrame(0);
        model_->Play(dividingFrame_);
    } else {
        // The second half starts on the frame where the first one ends, so the two join without a
        // jump.
        model_->SetFrame(dividingFrame_);
        model_->Play(model_->GetFrameCount() - 1);
    }
    wait_ = 0.0f;
    drawing_ = false;
    delay_ = delay;
    // The model is already set to play, but Update does not advance it until the waiting state is
    // over.
    state_ = first ? FirstHalfWaiting : SecondHalfWaiting;
}

void AnimatedPage::PlayFirstHalf(float delay, float time) { PlayHalf(true, delay, time); }

void AnimatedPage::PlaySecondHalf(float delay, float time) { PlayHalf(false, delay, time); }

void AnimatedPage::Play(int state, float delay, float time)
{
    if (state == FirstHalfWaiting || state == SecondHalfWaiting)
        PlayHalf(state == FirstHalfWaiting, delay, time);
}

// Cancels without queueing "PageAnimationEnd". The targets and the pending message are left alone,
// so that message would go out when a later half ends.
void AnimatedPage::Stop()
{
    if (state_ == NotLoaded)
        return;
    model_->Stop();
    model_->SetFrame(0);
    delay_ = 0.0f;
    wait_ = 0.0f;
    drawing_ = false;
    state_ = Idle;
}

float AnimatedPage::GetProgress() const
{
    const float frame = model_->GetCurrentFrame();
    switch (state_) {
    case Idle:
        // There is no half to measure when idle, so any frame other than the first counts as
        // finished.
        return frame == 0.0f ? 0.0f : 1.0f;
    case FirstHalfPlaying:
    case FirstHalfWaiting:
        return frame / float(dividingFrame_);
    case SecondHalfPlaying:
    case SecondHalfWaiting:
        // With 21 frames divided at 10, frame 15 gives 5 / 10 = 0.5 and the last frame, 20, gives
        // 1.
        return (frame - float(dividingFrame_)) / float(model_->GetFrameCount() - dividingFrame_ - 1);
    default:
        return 0.0f;
    }
}

// An index of -1 draws no bookmark. The inactive flag matters for the right page only, as the left
// one passes no inactive strip.
void AnimatedPage::SetBookmark(int index, bool inactive)
{
    bookmarkIndex_ = index;
    bookmarkInactive_ = inactive;
}

void AnimatedPage::DrawBookmark(Render::Texture* shadow, const IRect& rect, Render::Texture* active,
                                Render::Texture* inactive, int index, float quarter)
{
    // The strips hold four rows, index 3 the top one; pictures are bottom-up,
    // so the row from the bottom is the index, on the screen and in v.
    if (index < 0 || index > 3)
        return;
    const float x = float(rect.x);
    const float w = float(rect.width);
    // With rect.y 100, a quarter of 50 and index 2, the row covers y 200..250 and v 0.5..0.75.
    const float y0 = float(rect.y) + float(index) * quarter;
    const float y1 = float(rect.y) + float(index + 1) * quarter;
    auto draw = [&](Render::Texture* strip) {
        // A missing strip is skipped on its own, so the bookmark still appears without its shadow.
        if (!strip)
            return;
        FRect position;  // scratch: only the UVs are scaled
        FRect uv(0.0f, 1.0f, float(index) * 0.25f, float(index) * 0.25f + 0.25f);
        strip->ScaleUVRect(position, uv);
        strip->Bind(0, 0);
        Render::DrawQuad(math::Vector3(x, y0, 0), math::Vector3(x + w, y0, 0), math::Vector3(x, y1, 0),
                         math::Vector3(x + w, y1, 0), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
    };
    // The shadow goes first so that the bookmark lies over it.
    draw(shadow);
    // A null inactive strip falls back to the active one, which also covers an inactive texture
    // that was not found.
    draw(inactive ? inactive : active);
}

void AnimatedPage::DrawRightBookmark()
{
    if (bookmarkIndex_ != -1)
        DrawBookmark(rightShadows_, rightBookmarkRect_, rightActive_, bookmarkInactive_ ? rightInactive_ : nullptr,
                     bookmarkIndex_, rightQuarter_);
}

void AnimatedPage::DrawLeftBookmark()
{
    if (bookmarkIndex_ != -1)
        DrawBookmark(leftShadows_, leftBookmarkRect_, leftActive_, nullptr, bookmarkIndex_, leftQuarter_);
}

namespace {

bool FaceNeedsDrawing(Render::RenderTargetHolder& face)
{
    // Asked before EnsureTarget, so that a mere check does not create a target for a face that has
    // none.
    if (!face.HasTarget())
        return false;
    const Render::Target* target = face.EnsureTarget();
    return target && target->IsValid() && target->NeedsRedraw();
}

}  // namespace

// After true the caller draws the contents and must call FinishRightPage, which ends the
// composite. After false nothing was begun, and Finish must not be called.
bool AnimatedPage::BeginRightPage(bool force)
{
    if (!force && !FaceNeedsDrawing(*side0_))
        return false;
    composite_->BeginRender(Color(255, 0, 0, 255));
    // The page picture and bookmark go beneath the contents here too, so that translucent contents
    // blend with the page and not with the clear colour.
    DrawPicture(rightPage_);
    DrawRightBookmark();
    return true;
}

void AnimatedPage::FinishRightPage()
{
    // The composite must be ended before it is used as a texture for the face.
    composite_->EndRender();
    Render::RenderDeviceImpl& device = *Render::device;
    side0_->BeginRender(Color(0, 0, 0, 0));
    device.PushMatrix();
    device.Translate(math::Vector3(0, -30.0f, 0));
    DrawPicture(rightPage_);
    DrawRightBookmark();
    // Still inside the pushed matrix, so the contents are lowered by 30 together with the page
    // picture.
    DrawTargetInRect(*composite_, rightFrame_);
    device.PopMatrix();
    side0_->EndRender();
}

bool AnimatedPage::BeginLeftPage(bool force)
{
    if (!force && !FaceNeedsDrawing(*side1_))
        return false;
    composite_->BeginRender(Color(255, 0, 0, 255));
    // Stays pushed after the return, so the caller's contents are mirrored as well. FinishLeftPage
    // pops it.
    PushMirror(composite_->GetRequestedRect().width);
    DrawPicture(leftPage_);
    DrawLeftBookmark();
    return true;
}

void AnimatedPage::FinishLeftPage()
{
    Render::RenderDeviceImpl& device = *Render::device;
    // Undoes the mirror from BeginLeftPage before the face pushes its own; skipping it would leave
    // the matrix stack one level too deep.
    device.PopMatrix();
    composite_->EndRender();
    side1_->BeginRender(Color(0, 0, 0, 0));
    PushMirror(side1_->GetRequestedRect().width);
    DrawPicture(leftPage_);
    DrawLeftBookmark();
    device.PopMatrix();
    // Drawn after the pop because the composite's contents are already mirrored and lowered; under
    // the mirror they would be turned back.
    DrawTargetInRect(*composite_, leftFrame_);
    side1_->EndRender();
}

// Needs a matching PopOffset once the shifted drawing is done.
void AnimatedPage::PushRightSideOffset()
{
    Render::device->PushMatrix();
    Render::device->Translate(-rightSideOffset);
}

void AnimatedPage::PopOffset() { Render::device->PopMatrix(); }

// Changes the current matrix without pushing it, so undoing the shift is up to the caller.
void AnimatedPage::TranslateRightPage() { Render::device->Translate(rightPageShift_); }

void AnimatedPage::Update(float dt)
{
    if (state_ == FirstHalfWaiting || state_ == SecondHalfWaiting) {
        wait_ += dt;
        // With a delay of 0.1 and steps of 0.04 the half starts on the third call, at 0.12. That
        // same call already gives the model its full step.
        if (wait_ >= delay_) {
            drawing_ = true;
            state_ = state_ == FirstHalfWaiting ? FirstHalfPlaying : SecondHalfPlaying;
            PlaySound("ListingPage");
        }
    }
    if (state_ != FirstHalfPlaying && state_ != SecondHalfPlaying)
        return;
    model_->Update(dt);
    if (model_->IsPlaying())
        return;
    // The faces are finished with once the half ends, so they have to be rendered again for
    // another one.
    side0_->Release();
    side1_->Release();
    composite_->Release();
    Core::messageManager.putMessage(Message("PageAnimationEnd"));
    // The turner is idle before the book hears the message, so that the book
    // may start the next half from it.
    const Message pending = pending_;
    // Cleared before delivery, so that a message the book sets while handling this one is not
    // wiped out.
    pending_ = Message();
    state_ = Idle;
    delay_ = 0.0f;
    drawing_ = false;
    wait_ = 0.0f;
    // An empty publisher marks that no message is pending.
    if (!pending.getPublisher().empty())
        if (GUI::Widget* book = GetBookWidgetForTurners())
            book->AcceptMessage(pending);
}

void AnimatedPage::Draw()
{
    // During the delay drawing_ is still false, so the model does not appear before it moves.
    if (state_ == NotLoaded || !drawing_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.EnableDepthTest(true);
    device.EnableCulling(true);
    // The alpha reference is saved and put back, whereas depth test and culling are simply
    // switched off at the end, whatever they were before.
    const int alphaRef = device.GetAlphaTestRef();
    device.SetAlphaTest(minAlpha_);
    const IPoint origin = GetLayerOffset();
    device.SetViewport(origin.x, origin.y, 800, 600);
    camera_.Begin();
    model_->Draw();
    camera_.End();
    // The viewport was moved by the layer offset for the model alone; later drawing expects the
    // whole target again.
    device.ResetViewportToTarget();
    device.SetAlphaTest(alphaRef);
    device.EnableDepthTest(false);
    device.EnableCulling(false);
}
