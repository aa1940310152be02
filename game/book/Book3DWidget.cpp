/*
 * Shows a 3D book model that can fly in, open and fade to an overlay, with keys to tune it in
 * developer mode. "Initialize" loads the model and the two fly animations once. Each Update scales
 * the time step by the chosen speed, lets an enabled fly animation set the book's transform, and
 * steps the opening sequence. Draw then renders the model through the shared camera, followed by
 * the overlay and the read-out. Key presses edit either the camera or the model, and the camera
 * values are shared by all widgets of this class.
 */
#include "game/book/Book3DWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "game/book/BookTurnerHook.h"
#include "game/state/GameInfo.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// Angles are kept in radians; multiplying by this converts from degrees, dividing converts back
// for the read-out.
constexpr float kPerDegree = 3.14159265358979f / 180.0f;

const char* const kFlyOutFile = ".\\Meshes\\AnimationBookFlyOut.xml";
const char* const kFlyInFile = ".\\Meshes\\AnimationBookFlyIn.xml";
const char* const kBookFile = ".\\Meshes\\cache_book.xml";

math::Vector3 cameraScale(1.0f, 1.0f, 1.0f);
math::Vector3 cameraOffset(0.016f, -0.042f, 17.875f);
math::Vector3 cameraAngles(0.0f, 0.0f, 0.0f);

bool DeveloperMode()
{
    // A missing game state, or one of another type, yields null and counts as not being in
    // developer mode.
    GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info && info->IsDeveloperMode();
}

// The value rounded to 0.001, as the read-out shows it.
std::string Thousandths(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(math::RoundTo(value, -3)));
    return text;
}

}  // namespace

math::Vector3& Book3DWidget::CameraScale() { return cameraScale; }
math::Vector3& Book3DWidget::CameraOffset() { return cameraOffset; }
math::Vector3& Book3DWidget::CameraAngles() { return cameraAngles; }

Book3DWidget::Book3DWidget(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name, xml), pageTarget_(800, 600, true, true)
{
}

Book3DWidget::~Book3DWidget() { pageTarget_.Release(); }

bool Book3DWidget::MouseDown(const IPoint&) { return true; }
void Book3DWidget::MouseUp(const IPoint&) {}
void Book3DWidget::MouseMove(const IPoint&) {}

Message Book3DWidget::QueryState(const Message&) { return Message(); }

void Book3DWidget::AcceptMessage(const Message& message)
{
    if (message.is("Initialize")) {
        // A repeated "Initialize" is ignored, so it does not reset a transform that was edited
        // since.
        if (!initialized_)
            Initialize();
    } else if (message.is("KeyPress")) {
        if (DeveloperMode())
            KeyPress(StringToInt(message.getData()));
    }
}

void Book3DWidget::Initialize()
{
    initialized_ = true;
    flyOut_.Load(kFlyOutFile);
    flyIn_.Load(kFlyInFile);
    book_.Load(kBookFile);
    book_.SetMeshRenderTarget("inside_pages_meshShape", &pageTarget_);
    book_.SetScale(math::Vector3(1.218f, 1.218f, 1.218f));
    book_.SetOffset(math::Vector3(4.854f, -3.489f, -33.229f));
    book_.SetRotation(math::Vector3(-0.2502977f, -0.6424033f, 0.0636347f) * kPerDegree);
    book_.SetFrameRate(24.0f);
}

void Book3DWidget::Update(float dt)
{
    // Everything below runs on the scaled step, so the speed keys slow down or hurry the model,
    // the fade and the book widget together.
    const float d = dt * speed_;
    book_.Update(d);
    // An enabled fly animation overwrites the book's transform on every update, so edits to the
    // model last only while both are off.
    if (!flyOutOff_) {
        flyOut_.Update(d);
        book_.SetScale(flyOut_.GetScale());
        book_.SetRotation(flyOut_.GetAngles());
        book_.SetOffset(flyOut_.GetOffset());
    }
    if (!flyInOff_) {
        flyIn_.Update(d);
        book_.SetScale(flyIn_.GetScale());
        book_.SetRotation(flyIn_.GetAngles());
        book_.SetOffset(flyIn_.GetOffset());
    }
    if (openAfterFlyIn_ && flyIn_.IsFinished()) {
        // The book is rewound only at the start of the sequence, so opening is triggered once. The
        // overlay is switched on here with its alpha still 0.
        if (book_.IsRewound()) {
            book_.PlayAll(true);
            overlayOn_ = true;
        }
        // The fade waits until the opening has played out. A model that failed to load is empty
        // and goes straight to the fade.
        if (book_.IsEmpty() || !book_.IsPlaying()) {
            // The fade lasts 1.5 seconds at speed 1: a step of 0.3 adds 0.2.
            fade_ += d / 1.5f;
            if (fade_ > 1.0f) {
                fade_ = 1.0f;
                // Ends the sequence; the overlay stays at full alpha until a key changes it.
                openAfterFlyIn_ = false;
            }
            overlayAlpha_ = fade_;
        }
    }
    if (GUI::Widget* book = GetBookWidgetForTurners())
        book->Update(d);
    // Only the clear is drawn: the pages and the overlay show opaque red. A
    // target the device cannot make is not begun, so no end unbalances it.
    if (pageTarget_.EnsureTarget()) {
        pageTarget_.BeginRender(Color(255, 0, 0, 255));
        pageTarget_.EndRender();
    }
}

void Book3DWidget::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    // The projection is fetched, changed and set on every draw, so key edits show at once and its
    // other fields are kept.
    MeshCamera::Projection projection = camera_.GetProjection();
    projection.fov = fieldOfView_;
    projection.nearPlane = near_;
    projection.farPlane = far_;
    camera_.SetProjection(projection);
    camera_.SetAngles(cameraAngles);
    camera_.SetOffset(cameraOffset);
    camera_.SetScale(cameraScale);
    camera_.Begin();
    device.EnableTexturing(true);
    device.EnableDepthTest(true);
    device.EnableLighting(false);
    device.EnableCulling(false);
    book_.Draw();
    // Switched off before the flat overlay, which would otherwise be tested against the book's
    // depth.
    device.EnableDepthTest(false);
    camera_.End();
    if (overlayOn_) {
        device.EnableAlphaBlending(true);
        device.SetBlendMode(Render::BLEND_ALPHA);
        Render::PushAlpha(overlayAlpha_);
        pageTarget_.DrawTransformed(FPoint(0.0f, 0.0f));
        Render::PopAlpha();
    }
    if (showText_)
        DrawDebugText(10, 565);
}

void Book3DWidget::DrawDebugText(int x, int y)
{
    Render::BindFont("arial");
    math::Vector3 scale, angles, offset;
    EditedTransform(scale, angles, offset);
    // Changes only the local copy, for display in degrees; the edited transform stays in radians.
    angles = angles / kPerDegree;
    const float fx = float(x);
    float fy = float(y);
    auto vector = [&](const char* title, const math::Vector3& v) {
        Render::PrintText(fx, fy, title);
        Render::PrintText(fx + 10.0f, fy - 13.0f, "x = " + Thousandths(v.x));
        Render::PrintText(fx + 10.0f, fy - 26.0f, "y = " + Thousandths(v.y));
        Render::PrintText(fx + 10.0f, fy - 39.0f, "z = " + Thousandths(v.z));
        // Each block takes 59: starting at 565, the titles stand at 565, 506 and 447, and the
        // lines below begin at 388.
        fy -= 39.0f + 20.0f;
    };
    vector("scale", scale);
    vector("angles", angles);
    vector("offset", offset);
    const std::string lines[] = {
        std::string(cameraEdit_ ? "camera " : "model ") + GeneralFloatText(step_),
        "speed " + GeneralFloatText(speed_),
        "FOV is " + GeneralFloatText(fieldOfView_),
        "NP is " + GeneralFloatText(near_),
        "FP is " + GeneralFloatText(far_),
    };
    for (const std::string& line : lines) {
        Render::PrintText(fx, fy, line);
        fy -= 20.0f;
    }
}

// Reads the transform that cameraEdit_ selects. ApplyEditedTransform writes to the same one, so
// the flag must not change between the two calls.
void Book3DWidget::EditedTransform(math::Vector3& scale, math::Vector3& angles, math::Vector3& offset)
{
    if (cameraEdit_) {
        scale = cameraScale;
        angles = cameraAngles;
        offset = cameraOffset;
    } else {
        scale = book_.GetScale();
        angles = book_.GetRotation();
        offset = book_.GetOffset();
    }
}

void Book3DWidget::ApplyEditedTransform(const math::Vector3& scale, const math::Vector3& angles,
                                        const math::Vector3& offset)
{
    if (cameraEdit_) {
        cameraScale = scale;
        cameraAngles = angles;
        cameraOffset = offset;
    } else {
        book_.SetScale(scale);
        book_.SetRotation(angles);
        book_.SetOffset(offset);
    }
}

void Book3DWidget::StartAnimations()
{
    // The fly-out is looked at first. With both animations off, the book returns to a neutral
    // transform and its first frame.
    if (!flyOutOff_) {
        flyOut_.Play(true);
    } else if (!flyInOff_) {
        flyIn_.Play(true);
    } else {
        book_.SetScale(math::Vector3(1.0f, 1.0f, 1.0f));
        book_.SetRotation(math::Vector3());
        book_.SetOffset(math::Vector3());
        book_.Rewind();
    }
}

void Book3DWidget::KeyPress(int code)
{
    math::Vector3 scale, angles, offset;
    EditedTransform(scale, angles, offset);
    const float s = step_;
    const math::Vector3 none;
    // Changes one of the local copies and then writes all three back, so the two untouched ones
    // keep their values.
    auto nudge = [&](math::Vector3& v, const math::Vector3& by) {
        v += by;
        ApplyEditedTransform(scale, angles, offset);
    };
    switch (code) {
    case '8':
        flyOutOff_ = !flyOutOff_;
        // Turning one animation on turns the other off, since both would set the same transform.
        // Key '0' does the same the other way round.
        if (!flyOutOff_)
            flyInOff_ = true;
        StartAnimations();
        break;
    case '0':
        flyInOff_ = !flyInOff_;
        if (!flyInOff_)
            flyOutOff_ = true;
        StartAnimations();
        break;
    case '1':
        book_.PlayAll(true);
        break;
    case '2':
        book_.Rewind();
        break;
    case '3':
        overlayOn_ = !overlayOn_;
        break;
    case '6':
        // Replays the whole sequence from the start. The rewind matters: Update starts the opening
        // only on a rewound book.
        fade_ = 0.0f;
        overlayAlpha_ = 0.0f;
        overlayOn_ = false;
        flyOutOff_ = true;
        flyInOff_ = false;
        openAfterFlyIn_ = true;
        book_.Rewind();
        flyIn_.Play(true);
        break;
    case '7':
        // Loads the file again before playing. The off flag is left alone, so the book moves only
        // if the fly-out is enabled.
        flyOut_.Load(kFlyOutFile);
        flyOut_.Play(true);
        break;
    case '9':
        flyIn_.Load(kFlyInFile);
        flyIn_.Play(true);
        break;
    case '[':
        // The step multiplies the edit keys' increments and stays within 1..10.
        step_ = std::clamp(step_ - 1.0f, 1.0f, 10.0f);
        break;
    case ']':
        step_ = std::clamp(step_ + 1.0f, 1.0f, 10.0f);
        break;
    case 'q':
        // One value for all three axes keeps the proportions: at step 3 each grows by 0.003.
        nudge(scale, math::Vector3(0.001f * s));
        break;
    case 'a':
        nudge(scale, math::Vector3(-0.001f * s));
        break;
    case 'r':
        nudge(offset, math::Vector3(0.01f * s, 0, 0));
        break;
    case 'f':
        nudge(offset, math::Vector3(-0.01f * s, 0, 0));
        break;
    case 't':
        nudge(offset, math::Vector3(0, 0.01f * s, 0));
        break;
    case 'g':
        nudge(offset, math::Vector3(0, -0.01f * s, 0));
        break;
    case 'y':
        nudge(offset, math::Vector3(0, 0, 0.01f * s));
        break;
    case 'h':
        nudge(offset, math::Vector3(0, 0, -0.01f * s));
        break;
    case 'u':
        // A tenth of a degree per step, converted because the transform is in radians.
        nudge(angles, math::Vector3(0.1f * s * kPerDegree, 0, 0));
        break;
    case 'j':
        nudge(angles, math::Vector3(-0.1f * s * kPerDegree, 0, 0));
        break;
    case 'i':
        nudge(angles, math::Vector3(0, 0.1f * s * kPerDegree, 0));
        break;
    case 'k':
        nudge(angles, math::Vector3(0, -0.1f * s * kPerDegree, 0));
        break;
    case 'o':
        nudge(angles, math::Vector3(0, 0, 0.1f * s * kPerDegree));
        break;
    case 'l':
        nudge(angles, math::Vector3(0, 0, -0.1f * s * kPerDegree));
        break;
    case 'z':
        overlayAlpha_ = std::clamp(overlayAlpha_ + 0.1f * s, 0.0f, 1.0f);
        break;
    case 'x':
        overlayAlpha_ = std::clamp(overlayAlpha_ - 0.1f * s, 0.0f, 1.0f);
        break;
    case ';':
        if (cameraEdit_)
            fieldOfView_ += 0.05f * s;
        break;
    case '\'':
        fieldOfView_ -= 0.05f * s;
        break;
    case '`':
        cameraEdit_ = !cameraEdit_;
        break;
    case 'c':
        // Resets to the neutral transform, not to the values the camera or model started with.
        scale = math::Vector3(1.0f, 1.0f, 1.0f);
        angles = none;
        offset = none;
        ApplyEditedTransform(scale, angles, offset);
        break;
    case ',':
    case '.': {
        const int frames = book_.GetFrameCount();
        // An empty model has no frame to step to.
        if (frames > 0) {
            const int current = int(std::floor(book_.GetCurrentFrame()));
            // Steps wrap around: with 10 frames, ',' goes from 0 to 9 and '.' from 9 to 0. A
            // fractional frame is floored first, so from 4.7 they lead to 3 and 5.
            const int next = code == ',' ? (current <= 0 ? frames - 1 : current - 1)
                                         : (current >= frames - 1 ? 0 : current + 1);
            book_.SetFrame(next);
        }
        break;
    }
    case '-':
        // The lower bound keeps the speed above zero, so time can neither stop nor run backwards.
        speed_ = std::clamp(speed_ - 0.1f, 0.1f, 5.0f);
        break;
    case '=':
        speed_ = std::clamp(speed_ + 0.1f, 0.1f, 5.0f);
        break;
    case ' ':
        showText_ = !showText_;
        break;
    case -39:
        // Handed straight to the book widget, not queued; without one the key does nothing.
        if (GUI::Widget* book = GetBookWidgetForTurners())
            book->AcceptMessage(Message("Right pressed"));
        break;
    case -37:
        if (GUI::Widget* book = GetBookWidgetForTurners())
            book->AcceptMessage(Message("Left pressed"));
        break;
    default:
        break;
    }
}
