/*
 * Plays the intro scene in which a wizard walks stairs in the dark, lit by a lamp and a moving
 * torch. The "Initialize" message loads everything and "Play" starts the stairs path and the walk.
 * From then on the share of the stairs path covered, GetProgress, drives the torch, the bob, the
 * glare and the "Finished" message, while timed effects and queued animations run on clocks of
 * their own. Draw paints the 3D stairs first and lays the darkness and the flat layers over them.
 * In developer mode keys tune the values, and the curves built from them are then rebuilt.
 */
#include "game/frontend/IntroStairsWidget.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/frontend/IntroSupport.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/MessageManagerImpl.h"
#include "particles/EffectLibrary.h"
#include "particles/MixedEffect.h"
#include "particles/ParticleEffect.h"
#include "particles/ParticleEffectWrapper.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/FontTable.h"
#include "render/ResourceManagerImpl.h"
#include "render/StreamingAnimation.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

const char* const kStairsMesh = ".\\Meshes\\cache_stairs.xml";
const char* const kStairsPath = ".\\Introduction\\Scene 2\\SplinesIntroStairs.xml";
const char* const kWizard = ".\\Introduction\\Scene 2\\WizardMixedEffect.xml";
const char* const kWalk = ".\\Introduction\\Scene 2\\SplinesWizardWalk.xml";
const char* const kTorch = ".\\Introduction\\Scene 2\\TorchSpline.xml";

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegreesPerRadian = 180.0f / kPi;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

int IntAttr(const TiXmlElement* element, const char* name)
{
    int value = 0;
    ScanInt(Xml::ReadString(element, name), value);
    return value;
}

// Stops at the first missing name, so a skipped element logs one line however much it lacks.
bool HasAll(const TiXmlElement* element, std::initializer_list<const char*> names, const char* what)
{
    for (const char* name : names)
        if (!Xml::HasAttr(element, name)) {
            LogError(std::string("Intro stairs: ") + what + " without \"" + name + "\" skipped");
            return false;
        }
    return true;
}

void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

}  // namespace

IntroStairsWidget::IntroStairsWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    // The widget owns this copy, because Initialize reads the "Effects" and "Animations" lists
    // from it long after the constructor has returned.
    if (xml)
        element_.reset(static_cast<TiXmlElement*>(xml->Clone()));
    if (xml && Xml::HasAttr(xml, "stairsSpeed")) {
        stairsSpeed_ = Xml::ReadFloat(xml, "stairsSpeed");
    } else {
        // The stairs would never move, so "Finished" would never go out.
        LogError("IntroStairsWidget " + name + " without \"stairsSpeed\": taken as 1");
        stairsSpeed_ = 1.0f;
    }
    hole_ = Core::resourceManager.GetTexture("#JUSTAHOLE2");
    black_ = Core::resourceManager.GetTexture("#BLACK1X1");
    // An empty effect stands in until LoadTorch supplies one: Update and Draw use flame_ without a
    // null check, so it must never be null.
    flame_ = std::make_unique<ParticleEffect>();

    // The quad is placed in the layer's coordinates, so the layer's x offset is taken off to reach
    // the window's left edge: with an offset of 100 it spans -100 to W - 100.
    const float left = -float(GetLayerOffset().x);
    const float W = float(Intro::WindowWidth());
    const float H = float(Intro::WindowHeight());
    // Bit 0 of the index picks the right side and bit 1 the top, and DrawDarkness relies on the
    // same numbering. Position, colour and the first texture coordinates are set once here, and
    // the other two sets on each draw.
    for (int i = 0; i < 4; ++i) {
        mask_[i] = Render::VertexTex3();
        mask_[i].x = (i & 1) ? left + W : left;
        mask_[i].y = (i & 2) ? H : 0.0f;
        mask_[i].color = 0xFF000000u;
        mask_[i].u = (i & 1) ? 1.0f : 0.0f;
        mask_[i].v = (i & 2) ? 1.0f : 0.0f;
    }
}

IntroStairsWidget::~IntroStairsWidget() = default;

float IntroStairsWidget::GetProgress() const
{
    // A path that failed to load or has no length counts as fully covered. This avoids a division
    // by zero and still lets Update post "Finished", so the intro cannot hang on it.
    if (!stairsPathLoaded_ || !(stairsPath_.GetLength() > 0.0f))
        return 1.0f;
    return stairsPath_.GetTime() / stairsPath_.GetLength();
}

// Loading

void IntroStairsWidget::Initialize()
{
    stairs_.Clear();
    if (!stairs_.Load(kStairsMesh))
        LogError(std::string("Intro stairs: mesh not loaded: ") + kStairsMesh);
    stairs_.SetFrameRate(1.2f);
    stairsPathLoaded_ = stairsPath_.Load(kStairsPath);
    LoadMixedEffect(kWizard, wizard_);
    if (!wizard_)
        LogError(std::string("Intro stairs: wizard not loaded: ") + kWizard);
    LoadWizardWalk(kWalk);
    LoadTorch(kTorch);
    lightMask_ = Core::resourceManager.GetTexture("#ScreenLightMask");
    wizardBackGlare_ = Core::resourceManager.GetTexture("#WizardBackGlare");
    wizardBack_ = Core::resourceManager.GetTexture("#WizardBack");
    LoadTimedEffects();
    LoadQueuedAnimations();

    MeshCamera::Projection projection = camera_.GetProjection();
    projection.fov = -40.725f;
    const int targetHeight = Render::device->GetTargetHeight();
    // A target without height would divide by zero, so the camera then keeps the aspect it had.
    if (targetHeight > 0)
        projection.aspect = float(Render::device->GetTargetWidth()) / float(targetHeight);
    camera_.SetProjection(projection);
    camera_.UpdateFrustum();
    camera_.SetOffset(math::Vector3(4.193f, -6.03f, 0.641f));
    camera_.SetAngles(math::Vector3(Radians(24.6f), Radians(-315.2f), 0.0f));

    BuildBobCurve();
    BuildGlareCurve();
}

void IntroStairsWidget::LoadTimedEffects()
{
    timedEffects_.clear();
    const TiXmlElement* list = element_ ? element_->FirstChildElement("Effects") : nullptr;
    for (const TiXmlElement* e = list ? list->FirstChildElement("effect") : nullptr; e;
         e = e->NextSiblingElement("effect")) {
        // The position is not among the required attributes; IntAttr starts from 0 for x and y.
        if (!HasAll(e, {"show", "hide", "toalpha", "name"}, "effect"))
            continue;
        TimedEffect effect;
        effect.show = Xml::ReadFloat(e, "show");
        effect.hide = Xml::ReadFloat(e, "hide");
        effect.toAlpha = Xml::ReadFloat(e, "toalpha");
        effect.position = IPoint(IntAttr(e, "x"), IntAttr(e, "y"));
        effect.name = Xml::ReadString(e, "name");
        timedEffects_.push_back(std::move(effect));
    }
}

void IntroStairsWidget::LoadQueuedAnimations()
{
    queuedAnimations_.clear();
    const TiXmlElement* list = element_ ? element_->FirstChildElement("Animations") : nullptr;
    for (const TiXmlElement* e = list ? list->FirstChildElement("animation") : nullptr; e;
         e = e->NextSiblingElement("animation")) {
        if (!HasAll(e, {"wait", "name"}, "animation"))
            continue;
        QueuedAnimation queued;
        queued.wait = Xml::ReadFloat(e, "wait");
        queued.position = IPoint(IntAttr(e, "x"), IntAttr(e, "y"));
        queued.name = Xml::ReadString(e, "name");
        queued.animation = Core::resourceManager.CloneStreamingAnimation(queued.name);
        // The update and draw code dereferences the animation unchecked, so an entry without one
        // must not enter the queue.
        if (!queued.animation) {
            LogError("Intro stairs: no streamed animation \"" + queued.name + "\", dropped");
            continue;
        }
        queuedAnimations_.push_back(std::move(queued));
    }
}

// Returns false only when the document itself cannot be read. Missing or refused splines are
// logged and still give true, and an absent "center" or "lamp_pos" leaves the earlier value in
// place.
bool IntroStairsWidget::LoadWizardWalk(const std::string& path)
{
    std::unique_ptr<TiXmlDocument> document = Xml::LoadDocument(path);
    if (!document || !document->RootElement() || document->Error()) {
        LogError("Intro stairs: walk not loaded: " + path);
        return false;
    }
    const TiXmlElement* root = document->RootElement();
    if (const TiXmlElement* centre = root->FirstChildElement("center"))
        centre_ = math::Vector3(Xml::ReadFloat(centre, "x"), Xml::ReadFloat(centre, "y"), 0.0f);
    if (const TiXmlElement* splines = root->FirstChildElement("splines")) {
        // The key-frame reader of an element (no text is parsed here).
        if (!walk_.MeshAnimation::Parse(splines))
            LogError("Intro stairs: walk splines refused: " + path);
    } else {
        LogError("Intro stairs: walk without \"splines\": " + path);
    }
    if (const TiXmlElement* lamp = root->FirstChildElement("lamp_pos"))
        lampPosition_ = IPoint(IntAttr(lamp, "x"), IntAttr(lamp, "y"));
    return true;
}

bool IntroStairsWidget::LoadTorch(const std::string& path)
{
    std::unique_ptr<TiXmlDocument> document = Xml::LoadDocument(path);
    // Leaving before anything is assigned keeps the earlier torch, with its flame and thresholds,
    // whole.
    if (!document || !document->RootElement() || document->Error()) {
        LogError("Intro stairs: torch not loaded: " + path);
        return false;
    }
    const TiXmlElement* root = document->RootElement();
    torchSpeed_ = Xml::ReadFloat(root, "speed");
    start1_ = Xml::ReadFloat(root, "start1");
    start2_ = Xml::ReadFloat(root, "start2");
    light1_ = Xml::ReadFloat(root, "light1");
    light2_ = Xml::ReadFloat(root, "light2");
    putout1_ = Xml::ReadFloat(root, "putout1");
    putout2_ = Xml::ReadFloat(root, "putout2");
    flame_ = EffectLibrary::Instance().Copy(Xml::ReadString(root, "flame_effect"));
    if (!flame_)
        flame_ = std::make_unique<ParticleEffect>();

    // Key '2' loads the torch again, so old keys are removed first, or the new ones would be
    // appended to them. The gradients are worked out once the last key is in.
    torchPath_.Clear();
    for (const TiXmlElement* e = root->FirstChildElement("key"); e; e = e->NextSiblingElement("key"))
        torchPath_.addKey(FPoint(float(IntAttr(e, "x")), float(IntAttr(e, "y"))));
    torchPath_.CalculateGradient(false);
    flameScaleCurve_.Clear();
    for (const TiXmlElement* e = root->FirstChildElement("scale_key"); e; e = e->NextSiblingElement("scale_key"))
        flameScaleCurve_.addKey(Xml::ReadFloatOr(e, "scale", 1.0f));
    flameScaleCurve_.CalculateGradient(false);

    torchProgress_ = 0.0f;
    torchPosition_ = torchPath_.getGlobalFrame(0.0f);
    flame_->SetPosition(torchPosition_);
    flameScale_ = flameScaleCurve_.keys().empty() ? 1.0f : flameScaleCurve_.getGlobalFrame(0.0f);
    flame_->Reset();
    // The flame is left paused on purpose: UpdateFlame takes a paused flame as one not lit yet and
    // starts it once light1_ is passed.
    flame_->Pause();
    return true;
}

void IntroStairsWidget::BuildBobCurve()
{
    bobCurve_.Clear();
    const int n = steps_;
    // The angle comes to i times pi/2 whatever n is, so the keys run 0, 1, 0, 1 and end on 0. One
    // step gives 0, 1, 0, 1, 0, that is two rises. An n of 0 would divide by zero, hence the lower
    // bound of 1 in OnKey.
    for (int i = 0; i <= 4 * n; ++i)
        bobCurve_.addKey(std::fabs(std::sin(float(i) * 2.0f * kPi * float(n) / float(4 * n))));
    bobCurve_.CalculateGradient(false);
}

void IntroStairsWidget::BuildGlareCurve()
{
    glareCurve_.Clear();
    // Each call draws fresh random keys between 0 and glareMax_, so every rebuild gives another
    // flicker even with the same settings.
    for (int i = 0; i < glareSteps_; ++i)
        glareCurve_.addKey(math::RandomUpTo(glareMax_));
    glareCurve_.CalculateGradient(false);
}

// Update

void IntroStairsWidget::Update(float dt)
{
    if (paused_)
        return;
    stairs_.Update(dt);
    // Both paths take the same scaled time, which keeps the wizard in step with the stairs; the
    // stairs mesh and the wizard's own animation run at plain speed.
    stairsPath_.Update(dt * stairsSpeed_);
    walk_.Update(dt * stairsSpeed_);
    if (wizard_)
        wizard_->Update(dt);

    const float p = GetProgress();
    const float bob = bobCurve_.getGlobalFrame(p);
    // The torch passes twice, and each run starts from 0 at its own threshold. With start1_ at 0.1
    // and a speed of 5, a progress of 0.2 puts it halfway, at 0.5. It must be set before
    // UpdateFlame, which places and scales the flame by it.
    if (start1_ < p && p < start2_)
        torchProgress_ = (p - start1_) * torchSpeed_;
    else if (p > start2_)
        torchProgress_ = (p - start2_) * torchSpeed_;
    else
        torchProgress_ = 0.0f;
    UpdateFlame(p, dt);

    stairs_.SetScale(stairsPath_.GetScale());
    if (noBob_) {
        stairs_.SetRotation(stairsPath_.GetAngles());
        stairs_.SetOffset(stairsPath_.GetOffset());
    } else {
        // The bob is divided by these settings, so a larger value gives a smaller movement: a peak
        // of 1 with bobHeight_ at 20 lifts the stairs by 0.05. Neither may be 0.
        stairs_.SetRotation(stairsPath_.GetAngles() + math::Vector3(0.0f, bob / bobSpeed_, 0.0f));
        stairs_.SetOffset(stairsPath_.GetOffset() + math::Vector3(0.0f, bob / bobHeight_, 0.0f));
    }
    glareAlpha_ = ClampFloat(glareCurve_.getGlobalFrame(p), 0.0f, 1.0f);
    // This goes out on every update past the halfway point, not once, so whoever handles it must
    // accept repeats.
    if (p > 0.5f)
        Core::messageManager.putMessage(Message("Finished"));
    UpdateTimedEffects(dt);
    UpdateQueuedAnimations(dt);
}

void IntroStairsWidget::UpdateFlame(float p, float dt)
{
    ParticleEffect& flame = *flame_;
    // The thresholds are tested from the last to the first, so the branch taken belongs to the
    // latest one passed. This expects light1_, putout1_, light2_ and putout2_ in rising order. The
    // finished and paused checks make each change happen once instead of on every update.
    if (p > putout2_) {
        if (!flame.finished)
            flame.Finish();
    } else if (p > light2_) {
        if (flame.finished)
            flame.Reset();
    } else if (p > putout1_) {
        if (!flame.finished)
            flame.Finish();
    } else if (p > light1_) {
        // The first lighting looks for a paused flame, the second one above for a finished flame,
        // because the first putting out lies between them.
        if (flame.paused) {
            flame.Reset();
            flame.Unpause();
        }
    }
    torchPosition_ = torchPath_.keys().empty() ? FPoint(0.0f, 0.0f) : torchPath_.getGlobalFrame(torchProgress_);
    flame.SetPosition(torchPosition_);
    // A put-out flame's last particles die quickly.
    const bool out = (putout1_ < p && p < light2_) || p > putout2_;
    // Between the first putting out and the second lighting, and again after the last putting out,
    // time runs ten times faster for the flame.
    flame.Update(out ? 10.0f * dt : dt);
    if (!flameScaleCurve_.keys().empty())
        flameScale_ = flameScaleCurve_.getGlobalFrame(torchProgress_);
}

void IntroStairsWidget::UpdateTimedEffects(float dt)
{
    for (auto it = timedEffects_.begin(); it != timedEffects_.end();) {
        TimedEffect& timed = *it;
        timed.clock += dt;
        if (timed.effect) {
            if (!timed.effect->IsFinished())
                timed.effect->Update(dt);
        } else if (timed.clock > timed.show) {
            // The effect is made only when it is due, so it begins at its start rather than
            // partway through. Its first Update comes on the next pass.
            timed.effect = std::make_shared<ParticleEffectWrapper>(
                timed.name, FPoint(float(timed.position.x), float(timed.position.y)));
        }
        // An entry goes when its time is up or its effect ends early, whichever comes first. erase
        // already returns the next entry, so the iterator advances only when nothing was removed.
        if (timed.clock > timed.hide || (timed.effect && timed.effect->IsFinished()))
            it = timedEffects_.erase(it);
        else
            ++it;
    }
}

// Only the front entry's clock runs, so a wait counts from the moment the entry reaches the front:
// with waits of 2 and 3, the second starts 3 after the first has ended.
void IntroStairsWidget::UpdateQueuedAnimations(float dt)
{
    if (queuedAnimations_.empty())
        return;
    QueuedAnimation& first = queuedAnimations_.front();
    first.clock += dt;
    // One not yet due is kept: it has not started, so it is not over either.
    if (first.clock <= first.wait)
        return;
    Render::StreamingAnimation& animation = *first.animation;
    if (animation.IsPlaying() && !animation.HasEnded())
        animation.Update(dt);
    // Checked again after Update, which may have just reached the end; the entry then leaves in
    // the same pass and Draw does not show it once more.
    if (!animation.IsPlaying() || animation.HasEnded())
        queuedAnimations_.pop_front();
}

// Drawing

void IntroStairsWidget::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    camera_.Begin();
    device.EnableTexturing(true);
    // Depth testing serves the stairs mesh alone. It is off again before the flat layers, which
    // cover each other purely in the order they are drawn.
    device.EnableDepthTest(true);
    device.EnableLighting(false);
    device.EnableCulling(false);
    stairs_.Draw();
    device.EnableDepthTest(false);
    camera_.End();

    // The darkness falls on the stairs only; the flame, the wizard and the effects come later and
    // keep their full brightness.
    DrawDarkness();
    Render::BindFont("arial");

    device.PushMatrix();
    // Moving to the flame's position and back around the scaling makes it grow about that point.
    // Without this, scaling would also shift it across the screen.
    Translate(flame_->position.x, flame_->position.y);
    device.ScaleUniform(flameScale_);
    Translate(-flame_->position.x, -flame_->position.y);
    flame_->Draw();
    device.PopMatrix();

    if (showWizardBack_) {
        if (wizardBack_)
            wizardBack_->Draw(IPoint(0, 0));
        if (wizardBackGlare_) {
            Render::PushAlpha(glareAlpha_);
            device.SetBlendMode(2);
            wizardBackGlare_->Draw(IPoint(0, 0));
            // The blend mode is put back before the light mask and the wizard are drawn.
            device.SetBlendMode(0);
            Render::PopAlpha();
        }
    }
    if (lightMask_)
        lightMask_->Draw(IPoint(-158, 0));
    DrawWizard();

    for (TimedEffect& timed : timedEffects_) {
        if (!timed.effect || timed.effect->IsFinished())
            continue;
        // The fade covers the last toAlpha units before hide: with hide 10 and toAlpha 2, a clock
        // at 9 gives an alpha of 0.5. A toAlpha of 0 means no fade and keeps the division from
        // being reached.
        const bool fading = timed.toAlpha > 0.0f && timed.hide - timed.clock < timed.toAlpha;
        if (fading)
            Render::PushAlpha(ClampFloat((timed.hide - timed.clock) / timed.toAlpha, 0.0f, 1.0f));
        timed.effect->Draw();
        if (fading)
            Render::PopAlpha();
    }

    if (!queuedAnimations_.empty()) {
        QueuedAnimation& first = queuedAnimations_.front();
        // The same test as in UpdateQueuedAnimations, so an animation still waiting is not shown.
        if (first.clock > first.wait) {
            first.animation->DrawAt(first.position);
            if (Intro::DeveloperMode())
                Render::PrintTextAt(first.position.x, first.position.y, "timer: " + FormatFloat6(first.clock));
        }
    }
    if (overlay_)
        DrawOverlay(GetProgress());
}

// Covers the window with one black quad on which the hole picture is laid twice, once around the
// lamp and once around the torch. The work is all in the texture coordinates, chosen so that the
// middle of the hole falls on each light.
void IntroStairsWidget::DrawDarkness()
{
    const float W = float(Intro::WindowWidth());
    const float H = float(Intro::WindowHeight());
    const IPoint origin = GetLayerOffset();
    float c = 1.0f, r = 1.0f;
    if (hole_ && hole_->allocatedWidth > 0 && hole_->allocatedHeight > 0) {
        // The picture may fill only part of its allocated texture, and coordinates count over the
        // whole of it: 600 used of 1024 gives about 0.586. Without a usable hole both shares stay
        // 1.
        c = float(hole_->width) / float(hole_->allocatedWidth);
        r = float(hole_->height) / float(hole_->allocatedHeight);
    }
    const float lampX = float(lampPosition_.x) - W / 2.0f + float(origin.x);
    const float lampY = float(lampPosition_.y) - H / 2.0f + float(origin.y);
    // The window spans 0.6 of the hole picture. A lamp at the window's centre has lampX 0, so u2
    // runs from 0.2c to 0.8c and the hole's middle, 0.5c, lands on the lamp.
    const float u2 = c * (0.2f - 0.6f * lampX / W);
    const float v2 = r * (0.2f - 0.6f * lampY / H);
    const bool torchLit = 0.0f < torchProgress_ && torchProgress_ < 1.0f;
    float u3 = 0.0f, v3 = 0.0f, k = 0.0f;
    if (torchLit) {
        // E sets the size of the torch's hole, which is E/2 windows wide. It grows at the start of
        // a run, holds at 2.5 from progress 0.25 to 0.75 and shrinks again; at 0.1 it is 1, half a
        // window. The lower bound keeps 1/E finite.
        const float E = ClampFloat((1.0f - std::fabs(2.0f * torchProgress_ - 1.0f)) * 5.0f, 0.00001f, 2.5f);
        k = 1.0f / E;
        const float gx = torchPosition_.x - W / 2.0f + float(origin.x);
        const float gy = torchPosition_.y - H / 2.0f + float(origin.y);
        u3 = c * (0.5f - k - 2.0f * k * gx / W);
        v3 = r * (0.5f - k - 2.0f * k * gy / H);
    }
    for (int i = 0; i < 4; ++i) {
        Render::VertexTex3& v = mask_[i];
        const bool right = (i & 1) != 0;
        const bool top = (i & 2) != 0;
        v.u2 = right ? u2 + 0.6f * c : u2;
        v.v2 = top ? v2 + 0.6f * r : v2;
        // Without a torch all four corners get the same coordinate, so this layer takes a single
        // point of the hole picture over the whole window.
        v.u3 = torchLit ? (right ? u3 + 2.0f * k * c : u3) : 0.0f;
        v.v3 = torchLit ? (top ? v3 + 2.0f * k * r : v3) : 0.0f;
    }
    Render::device->BindTexture(black_, 0, 1);
    // One picture serves both lights, since each binding has its own set of coordinates.
    Render::device->BindTexture(hole_, 1, 1);
    Render::device->BindTexture(hole_, 2, 2);
    Render::device->DrawQuadTex3(mask_);
}

void IntroStairsWidget::DrawWizard()
{
    if (!wizard_)
        return;
    // Device calls compose the other way round: the last call acts first.
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    Translate(centre_.x, centre_.y);
    Translate(walk_.GetOffset().x, walk_.GetOffset().y);
    // The walk's angles are in radians and are turned into degrees here, so pi/2 becomes 90.
    // Rotation and scale both act about centre_, which is moved to the origin first and back
    // afterwards.
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), walk_.GetAngles().z * kDegreesPerRadian);
    device.Scale(walk_.GetScale().x, walk_.GetScale().y, 1.0f);
    Translate(-centre_.x, -centre_.y);
    wizard_->Draw();
    device.PopMatrix();
}

void IntroStairsWidget::DrawOverlay(float p)
{
    Render::BindFont("arial");
    const std::pair<const char*, std::string> lines[] = {
        {"height ", GeneralFloatText(bobHeight_)},    {"speed ", GeneralFloatText(bobSpeed_)},
        {"steps ", std::to_string(steps_)},           {"glare steps ", std::to_string(glareSteps_)},
        {"glare max ", GeneralFloatText(glareMax_)},  {"stairs speed ", GeneralFloatText(stairsSpeed_)},
        {"stairs reltime ", GeneralFloatText(p)},
    };
    // The seven lines go from 565 to 445 in steps of 20.
    int y = 565;
    for (const auto& line : lines) {
        Render::PrintTextAt(10, y, line.first + line.second);
        y -= 20;
    }
}

// Messages

void IntroStairsWidget::PlayPaths()
{
    stairsPath_.Play(true);
    walk_.Play(true);
}

void IntroStairsWidget::AcceptMessage(const Message& message)
{
    if (message.is("Initialize")) {
        // A repeated "Initialize" does nothing until "ReleaseResources" has cleared the flag,
        // after which everything is loaded anew.
        if (!initialised_)
            Initialize();
        initialised_ = true;
    } else if (message.is("Play")) {
        if (wizard_)
            wizard_->Reset();
        PlayPaths();
        flame_->Reset();
        // Reset and then paused, as LoadTorch leaves it, so that a replay lights the flame again
        // at light1_.
        flame_->Pause();
    } else if (message.is("ReleaseResources")) {
        stairs_.Clear();
        // The wizard may be null from here on, and every use of it checks. The flame is kept,
        // since its uses do not.
        wizard_.reset();
        initialised_ = false;
    } else if (message.is("RewindStairsSplines")) {
        stairsPath_.Rewind();
    } else if (message.is("KeyPress")) {
        int key = 0;
        // Keys count only in developer mode and only when the message carries a number.
        if (Intro::DeveloperMode() && ScanInt(message.getData(), key))
            OnKey(key);
    } else {
        GUI::Widget::AcceptMessage(message);
    }
}

void IntroStairsWidget::OnKey(int key)
{
    // Counts and divisors stay at 1 or more.
    switch (key) {
    // The lower limit of 0.1 keeps the stairs moving, so the progress can still reach the point
    // where "Finished" goes out.
    case '-': stairsSpeed_ = ClampFloat(stairsSpeed_ - 0.1f, 0.1f, 5.0f); break;
    case '=': stairsSpeed_ = ClampFloat(stairsSpeed_ + 0.1f, 0.1f, 5.0f); break;
    case '1':
        // Each path is switched by its own state: a running one pauses, a finished one is played
        // with true as in PlayPaths, and any other with false.
        for (MeshAnimation* path : {&stairsPath_, &walk_}) {
            if (path->GetState() == MeshAnimation::Running)
                path->Pause();
            else if (path->IsFinished())
                path->Play(true);
            else
                path->Play(false);
        }
        break;
    // Reads the path, wizard, walk and torch files again without a restart and plays both paths
    // together. The stairs mesh, timed effects and queue stay as they are.
    case '2':
        stairsPathLoaded_ = stairsPath_.Load(kStairsPath);
        LoadMixedEffect(kWizard, wizard_);
        LoadWizardWalk(kWalk);
        LoadTorch(kTorch);
        PlayPaths();
        break;
    case '3': BuildGlareCurve(); break;
    case '`': overlay_ = !overlay_; break;
    case 'a': bobHeight_ = std::max(1.0f, bobHeight_ - 1.0f); break;
    case 'q': bobHeight_ += 1.0f; break;
    case 's': bobSpeed_ = std::max(1.0f, bobSpeed_ - 1.0f); break;
    case 'w': bobSpeed_ += 1.0f; break;
    // The bob curve holds keys made for one value of steps_, so a change shows only after the
    // rebuild.
    case 'd': steps_ = std::max(1, steps_ - 1); BuildBobCurve(); break;
    case 'e': ++steps_; BuildBobCurve(); break;
    case 'f': glareSteps_ = std::max(1, glareSteps_ - 1); BuildGlareCurve(); break;
    case 'r': ++glareSteps_; BuildGlareCurve(); break;
    // The maximum may go up to 2 although Update cuts the alpha at 1; above 1 the glare simply
    // stays at full strength more of the time.
    case 'g': glareMax_ = ClampFloat(glareMax_ - 0.1f, 0.0f, 2.0f); BuildGlareCurve(); break;
    case 't': glareMax_ = ClampFloat(glareMax_ + 0.1f, 0.0f, 2.0f); BuildGlareCurve(); break;
    case 'p': paused_ = !paused_; break;
    case 'x': showWizardBack_ = !showWizardBack_; break;
    case 'z': noBob_ = !noBob_; break;
    case -39:
        if (wizard_)
            wizard_->NextStage();
        break;
    case -37:
        // Stage 0 is the first, so there is no stepping back from it.
        if (wizard_ && wizard_->GetCurrentStage() > 0)
            wizard_->PrevStage();
        break;
    default: break;
    }
}
