/*
 * Drives the 3D book of the menu: a mesh model seen through its own camera, moved by six keyframed
 * flights that come in pairs, one for the book and one for its title page. A rest pose, read from
 * a file or built in, places the model while no flight supplies a pose. Starting a flight rewinds
 * the opposing ones and sets the model's playing direction; Update then advances model and
 * flights, copies the flight poses onto model and page, and lays the wobble on top. Draw renders
 * the result with depth testing and puts the title page over it when its state allows.
 */
#include "game/frontend/MainMenuBook.h"

#include <cmath>
#include <cstdlib>

#include "MM/Manager.h"
#include "foundation/FileAccess.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlDocument.h"
#include "game/book/TitleAnimatedPage.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

// The entries must keep the order of the animation ids, because LoadAnimations fills
// animations_[i] from entry i while the rest of the class indexes by id.
const char* const MainMenuBook::kAnimationFiles[AnimationCount] = {
    ".\\Meshes\\AnimationBookFlyOut.xml",      ".\\Meshes\\AnimationPageFlyOut.xml",
    ".\\Meshes\\AnimationBookFlyIn.xml",       ".\\Meshes\\AnimationPageFlyIn.xml",
    ".\\Meshes\\AnimationBookIntroFlyIn.xml", ".\\Meshes\\AnimationPageIntroFlyIn.xml",
};

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Each of "x", "y", "z" that is present replaces the component.
void ReadComponents(const TiXmlElement* element, math::Vector3& v, float factor)
{
    // A null element leaves the vector untouched, so callers can pass the result of
    // FirstChildElement unchecked.
    if (!element)
        return;
    float* components[3] = {&v.x, &v.y, &v.z};
    const char* names[3] = {"x", "y", "z"};
    // Components are replaced one by one: angles with only x="90" set x to about 1.571 radians and
    // keep the y and z already in the vector.
    for (int i = 0; i < 3; ++i)
        if (const char* text = element->Attribute(names[i]))
            *components[i] = ParseFloat(text) * factor;
}

}  // namespace

MainMenuBook::MainMenuBook()
{
    model_.Load(kModelFile);
    model_.SetDuration(kDuration);
    LoadRestTransform();
    MeshCamera::Projection projection = camera_.GetProjection();
    projection.fov = kFieldOfView;
    // Without a device, or with a target of zero height, the camera keeps the aspect it already
    // has, which also avoids a division by zero. A 1024 by 768 target gives about 1.333.
    if (Render::device && Render::device->GetTargetHeight() > 0)
        projection.aspect = float(Render::device->GetTargetWidth()) / float(Render::device->GetTargetHeight());
    camera_.SetProjection(projection);
    camera_.UpdateFrustum();
    LoadAnimations();
    // Taken after LoadRestTransform, so it holds the rest rotation rather than the model's initial
    // one.
    savedRotation_ = model_.GetRotation();
}

// A failed load is remembered, not fatal: Start ends such a flight at once and ApplyPose takes
// nothing from it.
void MainMenuBook::LoadAnimations()
{
    for (int i = 0; i < AnimationCount; ++i)
        loaded_[i] = animations_[i].Load(kAnimationFiles[i]);
}

// The built-in open pose, with angles converted to radians here because the model works in
// radians.
MainMenuBook::RestTransform MainMenuBook::DefaultRestTransform()
{
    RestTransform rest;
    rest.scale = math::Vector3(1.218f, 1.218f, 1.218f);
    rest.rotation = math::Vector3(-14.341f * kDegreesToRadians, -36.807f * kDegreesToRadians, 3.646f * kDegreesToRadians);
    rest.offset = math::Vector3(4.854f, -3.489f, -33.229f);
    return rest;
}

// Starts from the built-in pose, so a null root, a missing "Rest" or a missing child falls back to
// it piece by piece.
MainMenuBook::RestTransform MainMenuBook::ReadRestTransform(const TiXmlElement* root)
{
    RestTransform rest = DefaultRestTransform();
    const TiXmlElement* element = root ? root->FirstChildElement("Rest") : nullptr;
    if (!element)
        return rest;
    ReadComponents(element->FirstChildElement("scale"), rest.scale, 1.0f);
    // The file's angles are degrees; a missing one keeps the built-in radians.
    ReadComponents(element->FirstChildElement("angles"), rest.rotation, kDegreesToRadians);
    ReadComponents(element->FirstChildElement("offset"), rest.offset, 1.0f);
    return rest;
}

// Also resets the camera's scale, offset and angles, so earlier camera adjustments are lost.
// closed_ must be set beforehand, as it selects both the file and the frame: 0 when closed,
// kOpenRestFrame when open.
void MainMenuBook::LoadRestTransform()
{
    camera_.SetScale(math::Vector3(1.0f, 1.0f, 1.0f));
    camera_.SetOffset(math::Vector3());
    camera_.SetAngles(math::Vector3());
    const char* file = closed_ ? kClosedRestFile : kOpenRestFile;
    RestTransform rest = DefaultRestTransform();
    // A missing file is no fault: the built-in pose stands.
    Xml::TiXmlDocument document;
    if (ResourceFileExists(file) && document.LoadFile(file) && document.RootElement())
        rest = ReadRestTransform(document.RootElement());
    model_.SetScale(rest.scale);
    model_.SetRotation(rest.rotation);
    model_.SetOffset(rest.offset);
    model_.SetFrame(closed_ ? 0 : kOpenRestFrame);
}

// Unlike LoadRestTransform this ignores the rest files and closed_, and leaves the camera alone.
void MainMenuBook::SetDefaultTransform()
{
    const RestTransform rest = DefaultRestTransform();
    model_.SetScale(rest.scale);
    model_.SetRotation(rest.rotation);
    model_.SetOffset(rest.offset);
    model_.SetFrame(kOpenRestFrame);
}

// Flights are not touched here: one that isn't idle puts its own pose back on the model at the
// next Update.
void MainMenuBook::SetOpen()
{
    model_.Stop();
    closed_ = false;
    LoadRestTransform();
}

void MainMenuBook::SetClosed()
{
    model_.Stop();
    closed_ = true;
    LoadRestTransform();
}

void MainMenuBook::PutBack(int which) { animations_[which].Rewind(); }

void MainMenuBook::Start(int which)
{
    MeshAnimation& animation = animations_[which];
    animation.Play(true);
    // Without a file the flight has nothing to wait for: it ends now, so
    // the menu's flow goes on.
    if (!loaded_[which])
        animation.Update(animation.GetDelay() + animation.GetLength());
}

// The fly-outs are rewound first because their state matters elsewhere: Update applies the pose of
// a fly-out that isn't idle after the fly-in's, and Draw hides an idle title page while the
// fly-out is running or finished. A closed book takes the intro flights, an open one the ordinary
// ones.
void MainMenuBook::FlyAndOpen()
{
    PutBack(BookFlyOut);
    PutBack(PageFlyOut);
    if (closed_) {
        Start(BookIntroFlyIn);
        Start(PageIntroFlyIn);
    } else {
        Start(BookFlyIn);
        Start(PageFlyIn);
    }
    model_.SetReverse(false);
    model_.Play(-1);
    MM::Manager::Instance().PlaySample("FlyAndOpenBook", false);
}

void MainMenuBook::CloseAndFly()
{
    // Update applies the intro's pose after the fly-out's, so an intro left finished would
    // override the flight started below.
    PutBack(BookIntroFlyIn);
    PutBack(BookFlyIn);
    PutBack(PageFlyIn);
    animations_[BookFlyOut].Rewind();
    animations_[PageFlyOut].Rewind();
    Start(BookFlyOut);
    Start(PageFlyOut);
    model_.SetReverse(true);
    model_.Play(kOpenRestFrame);
    MM::Manager::Instance().PlaySample("CloseAndFlyBook", false);
}

// Update advances the title page only in these states; an idle or uninitialised page stands still.
bool MainMenuBook::TurnerActive(int state)
{
    return state != TitleAnimatedPage::Uninitialised && state != TitleAnimatedPage::Idle;
}

// Book and page are handled separately, so either may lack its file. withTime also lets the
// flight's value set the model's time; the fly-out passes false because Update plays the closing
// itself, at a varying speed.
void MainMenuBook::ApplyPose(int book, int page, bool withTime)
{
    // An animation without a file has no pose to give.
    if (loaded_[book]) {
        const MeshAnimation& b = animations_[book];
        model_.SetScale(b.GetScale());
        model_.SetRotation(b.GetAngles());
        model_.SetOffset(b.GetOffset());
        if (withTime)
            model_.SetNormalizedTime(b.GetValue());
    }
    if (titlePage_ && loaded_[page]) {
        const MeshAnimation& p = animations_[page];
        titlePage_->SetTransform(p.GetScale(), p.GetAngles(), p.GetOffset(), -1.0f);
    }
}

void MainMenuBook::Update(float dt)
{
    // Everything below runs at one and a half times the given time: a dt of 0.02 advances model,
    // flights, wobble and title page by 0.03.
    const float a = dt * 1.5f;

    const MeshAnimation& flyIn = animations_[BookFlyIn];
    const MeshAnimation& flyOut = animations_[BookFlyOut];
    // While the fly-in is still in its delay the model isn't advanced. The test for a positive
    // delay comes before the division.
    const bool waiting = flyIn.GetState() == MeshAnimation::Running && flyIn.GetDelay() > 0.0f &&
                         flyIn.GetElapsed() / flyIn.GetDelay() < 1.0f;
    if (!waiting) {
        if (flyOut.GetState() == MeshAnimation::Running) {
            // The pages close in the last 55 % of the fly-out, fastest at 72.5 %.
            const float p = flyOut.GetTime() / flyOut.GetLength();
            // A triangle that is 0 at p = 0.45 and p = 1 and peaks at 0.8. At p = 0.5875 the
            // distance 0.1375 gives s = 0.4, so the model advances by about 0.73 a; at the peak by
            // about 1.45 a.
            const float s = (1.0f - std::fabs(p - 0.725f) * 3.636363557547579f) * 0.8f;
            if (p > 0.45f)
                model_.Update(a / 0.55f * s);
        } else {
            model_.Update(a);
        }
    }

    for (int which : {BookIntroFlyIn, PageIntroFlyIn, BookFlyIn, PageFlyIn, BookFlyOut, PageFlyOut})
        animations_[which].Update(a);

    // The tests are against Idle, not for Running, so a finished flight goes on holding its last
    // pose. Where several qualify, the later call wins.
    if (animations_[BookFlyIn].GetState() != MeshAnimation::Idle)
        ApplyPose(BookFlyIn, PageFlyIn, true);
    if (animations_[BookFlyOut].GetState() != MeshAnimation::Idle)
        ApplyPose(BookFlyOut, PageFlyOut, false);
    if (animations_[BookIntroFlyIn].GetState() != MeshAnimation::Idle)
        ApplyPose(BookIntroFlyIn, PageIntroFlyIn, true);
    // From here on the book counts as open, so the next FlyAndOpen uses the ordinary fly-in.
    if (animations_[BookIntroFlyIn].IsFinished())
        closed_ = false;

    // Runs after the poses so that its rotation stands. The phase swings between 0 and 1 and is
    // clamped at both ends, so a long frame can't overshoot; one swing takes about 0.044 seconds
    // of dt.
    if (wobble_) {
        if (wobbleRising_) {
            wobblePhase_ += a * 15.0f;
            if (wobblePhase_ >= 1.0f) {
                wobblePhase_ = 1.0f;
                wobbleRising_ = false;
            }
        } else {
            wobblePhase_ -= a * 15.0f;
            if (wobblePhase_ <= 0.0f) {
                wobblePhase_ = 0.0f;
                wobbleRising_ = true;
            }
        }
        // Only y comes from the saved rotation. The x and z ranges are centred on the built-in
        // rest angles, 0.004 radians to either side: -14.341 degrees is about -0.2503.
        math::Vector3 rotation = savedRotation_;
        rotation.x = Math::Lerp(-0.24629767f, -0.25429767f, wobblePhase_);
        rotation.z = Math::Lerp(0.0676347f, 0.0596347f, wobblePhase_);
        model_.SetRotation(rotation);
    }

    if (titlePage_ && TurnerActive(titlePage_->GetState()))
        titlePage_->Update(a);
}

void MainMenuBook::Draw(bool drawPage)
{
    // The device must exist by now, although the constructor can do without one.
    Render::RenderDeviceImpl& device = *Render::device;
    camera_.Begin();
    device.EnableDepthTest(true);
    model_.Draw();
    device.EnableDepthTest(false);
    camera_.End();
    // The 2D scene and the title page draw over the book.
    device.ClearDepth();

    if (!drawPage || !pagesShown_ || !titlePage_)
        return;
    // With the fly-out running or finished, an idle page is skipped; a page that is still turning
    // is drawn.
    const int flyOutState = animations_[BookFlyOut].GetState();
    const int turner = titlePage_->GetState();
    if ((flyOutState == MeshAnimation::Running || flyOutState == MeshAnimation::Finished) &&
        turner == TitleAnimatedPage::Idle)
        return;
    if (turner != TitleAnimatedPage::Uninitialised && turner != TitleAnimatedPage::ForwardDelay)
        titlePage_->Draw();
}

void MainMenuBook::StartWobble()
{
    // A second start is ignored; otherwise the saved rotation would be overwritten by one already
    // wobbling.
    if (wobble_)
        return;
    wobble_ = true;
    wobblePhase_ = 0.0f;
    wobbleRising_ = true;
    wobbleStepX_ = 0.004f;
    wobbleStepZ_ = 0.004f;
    savedRotation_ = model_.GetRotation();
}

// Puts back the rotation saved at the start, and does nothing when no wobble runs, so a newer
// rotation isn't replaced by an old one.
void MainMenuBook::StopWobble()
{
    if (!wobble_)
        return;
    wobble_ = false;
    wobbleStepX_ = 0.0f;
    wobbleStepZ_ = 0.0f;
    model_.SetRotation(savedRotation_);
}

void MainMenuBook::PlayForwardFromStart()
{
    model_.SetFrame(0);
    model_.SetReverse(false);
    model_.Play(-1);
}

void MainMenuBook::PlayBackwardFromRest()
{
    model_.SetFrame(kOpenRestFrame);
    model_.SetReverse(true);
    model_.Play(-1);
}

void MainMenuBook::FreezeAtFlyOutStart()
{
    model_.Stop();
    // Frames count from 0, so the last one is the count minus one.
    model_.SetFrame(model_.GetFrameCount() - 1);
    for (int which : {BookFlyOut, PageFlyOut}) {
        animations_[which].Rewind();
        animations_[which].Pause();
    }
}

void MainMenuBook::ReloadTextures() { model_.ReloadTextures(); }

// Positions are computed apart from drawing. The first label is at y 525 with its values at 512,
// 499 and 486, the next label at 466; camera mode adds three settings at 348, 328 and 308.
std::vector<MainMenuBook::TextLine> MainMenuBook::GetTransformText(bool cameraMode) const
{
    std::vector<TextLine> lines;
    IPoint at(168, 525);
    const auto number = [](float v) { return GeneralFloatText(Math::RoundTo(v, -3)); };
    const auto block = [&](const char* label, const math::Vector3& v, bool first) {
        if (!first)
            at.y -= 20;
        lines.push_back({at, label});
        const float parts[3] = {v.x, v.y, v.z};
        const char* names[3] = {"x = ", "y = ", "z = "};
        for (int i = 0; i < 3; ++i) {
            at.y -= 13;
            lines.push_back({IPoint(at.x + 10, at.y), names[i] + number(parts[i])});
        }
    };
    // Radians back to degrees, the unit of the rest files, so displayed model angles can be
    // compared with them directly.
    const auto degrees = [](const math::Vector3& r) {
        return math::Vector3(r.x * 57.295776f, r.y * 57.295776f, r.z * 57.295776f);
    };
    if (!cameraMode) {
        block("scale", model_.GetScale(), true);
        block("angles", degrees(model_.GetRotation()), false);
        block("offset", model_.GetOffset(), false);
        return lines;
    }
    block("scale", camera_.scale, true);
    block("angles", degrees(camera_.angles), false);
    block("offset", camera_.offset, false);
    const MeshCamera::Projection& p = camera_.GetProjection();
    const std::pair<const char*, float> settings[3] = {
        {"FOV is ", p.fov}, {"NP is ", p.nearPlane}, {"FP is ", p.farPlane}};
    for (const auto& s : settings) {
        at.y -= 20;
        lines.push_back({at, s.first + number(s.second)});
    }
    return lines;
}

void MainMenuBook::DrawTransformText(bool cameraMode) const
{
    Render::BindFont("arial");
    for (const TextLine& line : GetTransformText(cameraMode))
        Render::PrintTextAtPoint(line.position, line.text, 1.0f);
}
