/*
 * Runs a puppet faerie from her XML files to the screen. Init resets the run-time state, then
 * loads the description, which names the animation, spline and skeleton files and the effects.
 * Afterwards show and hide calls set state, Update moves showProgress and takes alpha from it, and
 * Draw paints with both. The two depend on each other through drawn, which DrawBody sets and
 * Update needs before it goes on to the queue, skeleton and hint. A separate table finds faeries
 * by element without owning them.
 */
#include "game/faerie/Faerie.h"

#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/FaerieWidgetInterface.h"
#include "game/faerie/model/FaerieXml.h"
#include "game/state/GameInfo.h"
#include "game/widgets/SpeechWindow.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/ScreenImpl.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "scenegraph/cloth/SpringMesh.h"

using faeriexml::RapidNode;

namespace {

// Plain pointers, not owners: Create enters a faerie and her destructor removes her. The static
// inside the function is built on first use, so the table exists as soon as a caller needs it.
std::map<std::string, Faerie*>& Table()
{
    static std::map<std::string, Faerie*> table;
    return table;
}

Faerie* currentFaerie = nullptr;

// A file read whole and parsed in place; empty (with one log line) when it is
// missing or does not parse.
class FaerieFile {
public:
    explicit FaerieFile(const std::string& path, const char* what)
    {
        int size = 0;
        text_ = ReadWholeFile(path, &size, 1);
        if (!text_) {
            LogError(std::string("Faerie ") + what + " not found: " + path);
            return;
        }
        try {
            document_.parse<0>(text_.get());
            root_ = faeriexml::First(&document_);
        } catch (const rapidxml::parse_error& error) {
            LogError(std::string("Faerie ") + what + " does not parse: " + path + ": " + error.what());
            root_ = nullptr;
        }
        if (!root_ && text_)
            LogError(std::string("Faerie ") + what + " has no root element: " + path);
    }
    const RapidNode* Root() const { return root_; }

private:
    // Parsing in place leaves names and values in the document as pointers into text_, so the text
    // is declared first and destroyed last.
    std::unique_ptr<char[]> text_;
    rapidxml::xml_document<> document_;
    const RapidNode* root_ = nullptr;
};

// A wing pair's attachment point for the torso's param, blended while the
// torso changes params.
math::Vector3 WingPoint(const FaerieWings& wings, const FaerieBone* torso)
{
    // Without a torso there is no param to choose by, so the first point serves.
    if (!torso)
        return wings.points[0];
    auto at = [&](int param) { return wings.points[std::clamp(param, 0, 3)]; };
    // Equal params mean that no change is under way, and currentParam decides. Otherwise progress
    // blends the two points: from x = 10 to x = 30 at progress 0.25 gives 15.
    if (torso->srcParam == torso->dstParam)
        return at(torso->currentParam);
    const math::Vector3 a = at(torso->srcParam), b = at(torso->dstParam);
    const float t = torso->progress;
    return math::Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

// The same choice and blend for the root bone's spaceAngle: 10 and 30 at progress 0.5 give 20.
// DrawBody passes the result to both wing pairs.
float BodyAngle(const FaerieBone* root)
{
    if (!root)
        return 0.0f;
    auto at = [&](int param) { return root->params[std::clamp(param, 0, 3)].spaceAngle; };
    if (root->srcParam == root->dstParam)
        return at(root->currentParam);
    return at(root->srcParam) + (at(root->dstParam) - at(root->srcParam)) * root->progress;
}

}  // namespace

// ---- the table by element ----

std::shared_ptr<Faerie> Faerie::Create(const std::string& element)
{
    // She is only entered here; Init has to follow before she has a skeleton to draw. A second
    // faerie under the same element takes over the entry, and an empty element gets none.
    auto faerie = std::make_shared<Faerie>();
    faerie->element_ = element;
    if (!element.empty())
        Table()[element] = faerie.get();
    return faerie;
}

Faerie* Faerie::Find(const std::string& element)
{
    const auto it = Table().find(element);
    return it == Table().end() ? nullptr : it->second;
}

// Null when no faerie was made current and there is no air faerie either.
Faerie* Faerie::GetCurrent() { return currentFaerie ? currentFaerie : Find("air"); }

void Faerie::SetCurrent(Faerie* faerie) { currentFaerie = faerie; }

Faerie::Faerie()
    : transitionEffects(std::make_unique<EffectsContainer>()), wandEffects(std::make_unique<EffectsContainer>())
{
}

Faerie::~Faerie()
{
    if (wingSound)
        StopWingSound();
    if (currentFaerie == this)
        currentFaerie = nullptr;
    // The entry may already belong to a newer faerie of the same element, so it goes only if it
    // still points here.
    const auto it = Table().find(element_);
    if (it != Table().end() && it->second == this)
        Table().erase(it);
}

// ---- initialisation ----

void Faerie::Init(const std::string& description)
{
    state = Hidden;
    StartInit(description);
    EndInit();
}

// Puts the run-time state back to its start and merely stores the file name; nothing is read until
// EndInit. The queued actions and the jar flags stay as they are.
void Faerie::StartInit(const std::string& description)
{
    flapPhase = 0.0f;
    secondaryPhase = 0.0f;
    if (wingSound)
        StopWingSound();
    wingsMoving = true;
    scale = 1.0f;
    wandShown = true;
    drawn = false;
    flapAmplitude = 0.75f;
    state = Hidden;
    transitionEffect = nullptr;
    alpha = 0.0f;
    showProgress = 0.0f;
    animationTime = 0.0f;
    blendTime = 0.0f;
    position = FPoint();
    wandEffectSuppressed = false;
    wingEffect.reset();
    descriptionFile = description;
    wingEffectAlpha = 1.0f;
    queueRunning = false;
    wingEffectVisible = true;
}

void Faerie::EndInit()
{
    // Comes first because the rest needs its results: the bones, the animations and the name for
    // the hint.
    LoadDescription();

    // A missing bone is logged and no more: the code that uses these four tests the look-up for
    // null and does without the part.
    if (skeleton.FindBone("Torso") == nullptr)
        LogMessage("Faerie " + name + ": no bone \"Torso\", no wings");
    if (skeleton.FindBone("EndOfWand") == nullptr)
        LogMessage("Faerie " + name + ": no bone \"EndOfWand\", no wand effect");
    if (skeleton.FindBone("Wand") == nullptr)
        LogMessage("Faerie " + name + ": no bone \"Wand\", no wand switch");
    if (skeleton.FindBone("Head") == nullptr)
        LogMessage("Faerie " + name + ": no bone \"Head\", head at (0, 0)");

    SetAnimation("FreeFlyAnimation", false);
    // Kept by value, like idleAnimation below, so both outlive the map entries that
    // LoadAnimationDb clears.
    freeFlyAnimation = FindAnimation("FreeFlyAnimation", false);

    // Three random points in a field of 800 by 600; the gradients are computed once all keys are
    // in.
    for (int i = 0; i < 3; ++i) {
        wanderX.addKey(math::RandFraction() * 800.0f);
        wanderY.addKey(math::RandFraction() * 600.0f);
    }
    wanderX.CalculateGradient(false);
    wanderY.CalculateGradient(false);

    animationTime = 0.0f;
    queueMode = 4;
    currentAnimation.clear();
    // Set on the skeleton directly and not through SetAnimation, so currentAnimation stays empty.
    // Idle comes last.
    skeleton.SetAnimation(freeFlyAnimation);
    idleAnimation = FindAnimation("Idle", false);
    skeleton.SetAnimation(idleAnimation);

    hint.Init(name);

    // The editor layer is optional, so it is fetched only when loaded, and told only now that the
    // skeleton is complete.
    if (Layer* editor = Core::gui.IsLayerLoaded("FaerieEditor") ? Core::gui.getLayer("FaerieEditor") : nullptr)
        if (GUI::Widget* test = editor->getWidget("Test"))
            test->AcceptMessage(Message("UpdateMimicsCheckboxes"));
}

void Faerie::LoadDescription()
{
    // The nodes read below belong to this object, so it has to stay in scope to the end of the
    // method.
    FaerieFile file(descriptionFile, "description");
    const RapidNode* root = file.Root();

    name = faeriexml::Text(root, "name");
    shadow = nullptr;
    shadowRect = IRect();
    const std::string shadowId = faeriexml::Text(root, "shadow_tex");
    if (!shadowId.empty()) {
        shadow = Core::resourceManager.GetTexture(shadowId);
        if (shadow)
            shadowRect = shadow->GetAllocatedRect();
    }

    // Fresh objects first: on a second Init, a description without one of these elements must not
    // keep the former wings. The lists, skeleton and effects below are emptied for the same
    // reason.
    upperWings = FaerieWings();
    lowerWings = FaerieWings();
    if (const RapidNode* upper = faeriexml::First(root, "UpperWings3D"))
        upperWings.Load(upper);
    if (const RapidNode* lower = faeriexml::First(root, "LowerWings3D"))
        lowerWings.Load(lower);
    wingSpeed = faeriexml::Float(root, "wing_speed", 1.0f);

    animationDbFile = faeriexml::Text(root, "animations_xml_db");
    splineDbFile = faeriexml::Text(root, "animations_xml_spline_db");
    // The order matters: LoadAnimationDb empties the splines, and LoadSplineDb adds points to
    // animations that are already loaded.
    LoadAnimationDb(animationDbFile);
    LoadSplineDb(splineDbFile);

    idleWithWand.clear();
    idleWithoutWand.clear();
    auto readList = [&](const char* element, std::vector<std::string>& list) {
        const RapidNode* node = faeriexml::First(root, element);
        for (const RapidNode* a = faeriexml::First(node, "Animation"); a; a = faeriexml::Next(a, "Animation"))
            list.push_back(faeriexml::Text(a, "name"));
    };
    readList("IdleAnimationsWithWand", idleWithWand);
    readList("IdleAnimationsWithoutWand", idleWithoutWand);

    skeleton = FaerieSkeleton();
    const std::string prefix = faeriexml::Text(root, "skeleton_xml_prefix");
    if (root)
        skeleton.LoadFiles(prefix);
    // The same files give the same bones: a copy, not a second read and parse.
    probeSkeleton = skeleton;

    // The container holds the effect, so the pointer to it is dropped together with its contents.
    wandEffects->KillAll();
    wandEffect = nullptr;
    const std::string wand = faeriexml::Text(root, "standard_wand_effect");
    if (!wand.empty())
        wandEffect = wandEffects->AddEffect(wand);

    wingEffect.reset();
    const std::string wing = faeriexml::Text(root, "wing_effect");
    if (!wing.empty()) {
        EffectLibrary& library = EffectLibrary::Instance();
        // The wing effect is a copy outside both containers, so Update and DrawBody have to run it
        // themselves.
        if (library.Find(wing)) {
            wingEffect = library.Copy(wing);
            if (wingEffect)
                wingEffect->Reset();
        } else {
            library.GetEffect(wing);  // logs the missing name
        }
    }
}

void Faerie::LoadAnimationDb(const std::string& file)
{
    // The splines go too, so LoadSplineDb has to follow, as it does in LoadDescription and
    // ReloadAnimations.
    animations.clear();
    mirroredAnimations.clear();
    splines.clear();
    loadedAnimationDbFile = file;
    if (file.empty())
        return;
    FaerieFile db(file, "animation database");
    for (const RapidNode* a = faeriexml::First(db.Root(), "Animation"); a; a = faeriexml::Next(a, "Animation")) {
        const std::string animationName = faeriexml::Text(a, "name");
        // The first animation of a name wins; a later one is reported and skipped.
        if (animations.count(animationName)) {
            ErrorMessage("Две анимации фейки с именем " + animationName);
            continue;
        }
        // Each node is loaded twice, plain and mirrored, so both tables get the same names.
        // FindAnimation relies on this and tests only the plain table.
        FaerieAnimation::Load(a, animations[animationName], false);
        FaerieAnimation::Load(a, mirroredAnimations[animationName], true);
    }
}

void Faerie::LoadSplineDb(const std::string& file)
{
    splines.clear();
    if (file.empty())
        return;
    FaerieFile db(file, "spline database");
    for (const RapidNode* s = faeriexml::First(db.Root(), "spline"); s; s = faeriexml::Next(s, "spline")) {
        const std::string splineName = faeriexml::Text(s, "name");
        if (splines.count(splineName)) {
            ErrorMessage("Два сплайна фейки с именем " + splineName);
            continue;
        }
        // Shared, so that a caller holding a result of FindSpline keeps it when a reload empties
        // the map.
        auto spline = std::make_shared<FaerieSpline>();
        spline->length = faeriexml::Float(s, "length");
        if (!std::isfinite(spline->length))
            spline->length = 0.0f;
        bool numbers = true;
        for (const RapidNode* p = faeriexml::First(s, "point"); p; p = faeriexml::Next(p, "point")) {
            const float time = faeriexml::Float(p, "time");
            const float x = faeriexml::Float(p, "x"), y = faeriexml::Float(p, "y");
            // "nan" and "inf" read as numbers; a flight must not take them.
            if (!std::isfinite(time) || !std::isfinite(x) || !std::isfinite(y)) {
                // A bad point is left out of the spline and also bars the loop at the end, because
                // LoadSplinePoints gets the raw node with that point still in it.
                numbers = false;
                continue;
            }
            spline->x.AddKey(time, x);
            spline->y.AddKey(time, y);
        }
        if (!numbers)
            LogError("Faerie spline " + splineName + " in " + file + ": points that are no numbers are skipped");
        spline->x.CalculateGradient(false);
        spline->y.CalculateGradient(false);
        splines[splineName] = spline;
        // A spline named like an animation passes its points on to that animation, plain and
        // mirrored.
        for (auto* table : {&animations, &mirroredAnimations}) {
            const auto it = table->find(splineName);
            if (it != table->end() && numbers)
                FaerieAnimation::LoadSplinePoints(it->second, s);
        }
    }
}

void Faerie::ReloadAnimations()
{
    LoadAnimationDb(loadedAnimationDbFile);
    LoadSplineDb(splineDbFile);
}

// ---- look-ups ----

const FaerieAnimation& Faerie::FindAnimation(const std::string& animationName, bool mirrored)
{
    auto& table = mirrored ? mirroredAnimations : animations;
    // A missing name gets an entry of length 0 in the table asked for, so the caller has a valid
    // reference in either case. Later insertions into a std::map leave it valid; clearing the
    // tables ends it.
    if (!animations.count(animationName)) {
        ErrorMessage("Не найдена анимация фейки: " + animationName);
        FaerieAnimation& empty = table[animationName];
        empty.length = 0.0f;
        return empty;
    }
    return table[animationName];
}

void Faerie::SetAnimation(const std::string& animationName, bool mirrored)
{
    currentAnimation = animationName;
    currentAnimationMirrored = mirrored;
    skeleton.SetAnimation(FindAnimation(animationName, mirrored));
}

std::shared_ptr<const FaerieSpline> Faerie::FindSpline(const std::string& splineName)
{
    auto it = splines.find(splineName);
    if (it == splines.end()) {
        ErrorMessage("Не найден сплайн фейки: " + splineName);
        // The empty spline stays in the map, so the error comes once per name until the next load.
        it = splines.emplace(splineName, std::make_shared<FaerieSpline>()).first;
    }
    return it->second;
}

float Faerie::GetSplineLength(const std::string& splineName) { return FindSpline(splineName)->length; }

FPoint Faerie::GetAnchor() const { return FPoint(position.x + skeleton.xOffset, position.y + skeleton.yOffset); }

FPoint Faerie::GetHeadPosition() const
{
    const FaerieBone* head = skeleton.FindBone("Head");
    if (!head)
        return FPoint();
    // In skeleton coordinates: the faerie's position and scale are not included.
    const math::Vector3 p = head->LocalToSkeleton(0.0f, 0.0f);
    return FPoint(p.x, p.y);
}

// ---- effects and sounds ----

ParticleEffect* Faerie::LiveTransitionEffect()
{
    // The container may drop an effect that has ended, which would leave this plain pointer
    // dangling, so IsAlive is asked before it is used. LiveWandEffect works the same way.
    if (transitionEffect && !transitionEffects->IsAlive(transitionEffect))
        transitionEffect = nullptr;
    return transitionEffect;
}

ParticleEffect* Faerie::LiveWandEffect()
{
    if (wandEffect && !wandEffects->IsAlive(wandEffect))
        wandEffect = nullptr;
    return wandEffect;
}

void Faerie::FinishTransitionEffect()
{
    // Finished, not killed: the container still draws it while it lasts, but Update no longer
    // moves it with her.
    if (ParticleEffect* effect = LiveTransitionEffect())
        effect->Finish();
    transitionEffect = nullptr;
}

void Faerie::StopShowEffect() { FinishTransitionEffect(); }

void Faerie::StartShowEffect()
{
    transitionEffect = transitionEffects->AddEffect("FaerieShow");
    if (transitionEffect) {
        transitionEffect->SetPosition(GetAnchor());
        transitionEffect->Reset();
    }
}

void Faerie::StartWingSound(float volume)
{
    // Overwriting the channel of a running loop would leave nothing to stop it by.
    if (wingSound)
        StopWingSound();
    wingSound = true;
    wingSoundChannel = faeriecalls::Play("FaerieWing", true, volume);
}

void Faerie::StopWingSound()
{
    wingSound = false;
    // wingSound says that the sound was started, the channel whether there is a sample to stop; a
    // negative one is not passed on.
    if (wingSoundChannel >= 0)
        faeriecalls::StopSample(wingSoundChannel);
    wingSoundChannel = -1;
}

void Faerie::SetWingSound(bool on)
{
    if (on && !wingSound)
        StartWingSound(0.5f);
    else if (!on && wingSound)
        StopWingSound();
}

void Faerie::SetWingsMoving(bool on)
{
    wingsMoving = on;
    if (on) {
        // Stays silent while she is hidden or fading out; FakeShow starts the sound when she
        // appears, if the wings still move.
        if (state != Hidden && state != Disappearing && !wingSound)
            StartWingSound(0.5f);
    } else if (wingSound) {
        StopWingSound();
    }
}

void Faerie::SetVisibleWingsEffect(bool visible)
{
    wingEffectVisible = visible;
    // Jumps to the end value, while SetVisibleWingsEffectWithAlpha leaves wingEffectAlpha for
    // Update to fade.
    wingEffectAlpha = visible ? 1.0f : 0.0f;
}

void Faerie::SetVisibleWingsEffectWithAlpha(bool visible) { wingEffectVisible = visible; }

void Faerie::ShowBanka()
{
    inJar = true;
    jarScale = 0.8f;
    leaveJar = false;
}

// Only a request: Hide or Update takes her out of the jar once she is hidden, so the jar does not
// go while she can still be seen.
void Faerie::HideBanka() { leaveJar = true; }

// ---- show and hide ----

void Faerie::FakeShow(bool immediate, bool quiet)
{
    if (state == Shown)
        return;
    // A call while she disappears turns the fade round: showProgress keeps its value, so from 0.6
    // she fades in from 0.6.
    queueRunning = true;
    reportHide = true;
    FinishTransitionEffect();
    if (immediate) {
        // Update copies showProgress to alpha only after a draw, so alpha is set here as well to
        // make her visible in the next Draw.
        alpha = 1.0f;
        showProgress = 1.0f;
        state = Shown;
    } else {
        if (!quiet) {
            StartShowEffect();
            faeriecalls::PlaySample("FaerieShow");
        }
        state = Appearing;
    }
    if (wingsMoving && !wingSound)
        StartWingSound(immediate ? 0.5f : 1.0f);
}

void Faerie::ShowFaerie(bool immediate, bool quiet)
{
    // Goes out before the test below, so it is sent even when she is already shown. ShowRyushka
    // sends its opposite afterwards.
    if (FaerieWidgetInterface* widget = GetFieldFaerieWidget())
        widget->AcceptMessage(Message("OnHideRyushka"));
    if (state == Shown)
        return;
    // What an earlier appearance left in the queue, offset and hint is cleared here; FakeShow
    // alone keeps it.
    ClearQueue();
    skeleton.xOffset = 0.0f;
    skeleton.yOffset = 0.0f;
    hint.CloseAtOnce();
    if (FaerieWidgetInterface* widget = GetFieldFaerieWidget())
        widget->AcceptMessage(Message("Show", name));
    FakeShow(immediate, quiet);
}

void Faerie::ShowRyushka(bool immediate, bool quiet)
{
    ShowFaerie(immediate, quiet);
    if (FaerieWidgetInterface* widget = GetFieldFaerieWidget())
        widget->AcceptMessage(Message("OnShowRyushka"));
}

void Faerie::Hide(bool immediate, bool quiet)
{
    // Set before the early return: a Hide during the fade of a FakeHide turns it into a reported
    // one, whose end in Update sends the message and clears the queue.
    reportHide = true;
    if (state == Hidden || state == Disappearing)
        return;
    FinishTransitionEffect();
    StopWingSound();
    queueRunning = false;
    if (immediate) {
        state = Hidden;
        transitionEffects->KillAll();
        alpha = 0.0f;
        showProgress = 0.0f;
        if (FaerieWidgetInterface* widget = GetFieldFaerieWidget())
            widget->AcceptMessage(Message("Hide", name));
        ClearQueue();
        skeleton.ResetPose();
        if (leaveJar) {
            inJar = false;
            jarScale = 1.0f;
        }
    } else {
        state = Disappearing;
        if (quiet) {
            transitionEffects->KillAll();
        } else {
            StartShowEffect();
            faeriecalls::PlaySample("FaerieHide");
        }
        hint.CloseAtOnce();
    }
}

void Faerie::FakeHide(bool immediate, bool quiet)
{
    // Unlike Hide, this leaves queueRunning alone and sends the widget nothing. With a fade, the
    // queue runs on through it and beyond; an immediate call clears the queue.
    if (state == Hidden || state == Disappearing)
        return;
    FinishTransitionEffect();
    StopWingSound();
    if (immediate) {
        state = Hidden;
        transitionEffects->KillAll();
        alpha = 0.0f;
        showProgress = 0.0f;
        ClearQueue();
    } else {
        state = Disappearing;
        reportHide = false;
        if (!quiet) {
            StartShowEffect();
            faeriecalls::PlaySample("FaerieHide");
        }
        hint.CloseAtOnce();
    }
}

// ---- the frame ----

void Faerie::Update(float dt)
{
    // Changes by 0.01 a call, whatever dt is: 70 updates lead from full flapping at 0.75 to 0.05.
    // The lower bound is above 0, so the wings slow down but do not stop.
    flapAmplitude += wingsMoving ? 0.01f : -0.01f;
    flapAmplitude = std::clamp(flapAmplitude, 0.05f, 0.75f);

    flapPhase += flapAmplitude * wingSpeed * dt;
    if (flapPhase >= 1.0f)
        flapPhase = 0.0f;
    secondaryPhase += dt * 0.025f;
    if (secondaryPhase >= 1.0f)
        secondaryPhase = 0.0f;

    if (wingEffectVisible)
        wingEffectAlpha = std::min(1.0f, wingEffectAlpha + dt);
    else
        wingEffectAlpha = std::max(0.0f, wingEffectAlpha - dt);

    // A full fade takes 1 / 1.2, about 0.83 units of dt. The effect is finished ahead of the end,
    // at 0.8 on the way in and below 0.2 on the way out.
    const float step = dt * 1.2f;
    if (state == Appearing) {
        showProgress += step;
        if (showProgress >= 0.8f)
            FinishTransitionEffect();
        if (showProgress >= 1.0f) {
            showProgress = 1.0f;
            state = Shown;
        }
    } else if (state == Disappearing) {
        showProgress -= step;
        if (showProgress < 0.2f)
            FinishTransitionEffect();
        if (showProgress <= 0.0f) {
            showProgress = 0.0f;
            state = Hidden;
            transitionEffects->KillAll();
            alpha = 0.0f;
            transitionEffect = nullptr;
            FaerieWidgetInterface* widget = GetFieldFaerieWidget();
            // Without a widget that is in a non-zero state and not paused, the queue, jar and pose
            // stay untouched. After FakeHide, reportHide is false, which spares the queue.
            if (widget && widget->GetState() != 0 && !widget->IsPaused()) {
                if (reportHide) {
                    widget->AcceptMessage(Message("Hide", name));
                    ClearQueue();
                }
                if (leaveJar) {
                    inJar = false;
                    jarScale = 1.0f;
                }
                skeleton.ResetPose();
            }
        }
    }

    // The fade above runs without drawing; alpha, queue, skeleton and hint wait until DrawBody has
    // set the flag.
    if (!drawn)
        return;

    alpha = std::max(showProgress, 0.0f);
    if (ParticleEffect* effect = LiveTransitionEffect())
        effect->SetPosition(GetAnchor());

    if (wingEffect && wingEffectAlpha > 0.0f)
        wingEffect->Update(dt);

    if (queueRunning)
        AdvanceQueue(dt);

    // Returns with drawn still set, so the queue of a hidden faerie keeps advancing even in frames
    // without a draw.
    if (state == Hidden)
        return;

    skeleton.UpdateMimics(position.x, position.y, animationTime, dt);
    skeleton.UpdateCloth();

    int fps = 1;
    if (Core::Application* application = Core::Application::Get())
        fps = std::max(application->GetFps(), 1);
    // Makes gusts independent of the frame rate: at 60 frames a second the chance is 0.125 a
    // frame, so about 7.5 changes a second. The factor ranges from 0 to 2 times the default wind.
    if (math::RandFraction() < 7.5f / float(fps)) {
        const float factor = math::RandFraction() * 2.0f;
        ClothWind = math::Vector3(ClothDefaultWind.x * factor, ClothDefaultWind.y * factor, ClothDefaultWind.z * factor);
    }

    drawn = false;
    hint.Update(dt);
}

void Faerie::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    if (!inJar) {
        Render::PushAlpha(alpha);
        // The shade has to lie under the body, so it is drawn before DrawBody, which draws the
        // hint itself last.
        if (hint.state != FaerieHint::Closed && hint.bubble)
            hint.bubble->DrawShade();
        Render::PopAlpha();
        DrawBody(0.75f);
        return;
    }
    const FPoint centre(position.x + 0.8f * skeleton.xOffset, position.y + 0.8f * skeleton.yOffset);
    device.PushMatrix();
    device.PushClipRect(IRect(0, 263, 100, 100), true, true, true, true);
    // Shrinks the picture around centre: a point 100 to the right of it lands 80 to the right. The
    // skeleton offset carries the factor 0.8 here and in DrawBody, so both work from the same
    // point.
    device.Translate(math::Vector3(centre.x, centre.y, 0.0f));
    device.Scale(0.8f, 0.8f, 1.0f);
    device.Translate(math::Vector3(-centre.x, -centre.y, 0.0f));
    DrawBody(0.75f);
    device.PopClipRect();
    device.PopMatrix();
}

void Faerie::DrawBody(float s)
{
    Render::RenderDeviceImpl& device = *Render::device;
    // Set even while she is hidden: otherwise Update would stop before the queue and alpha, and a
    // fade in would never become visible.
    drawn = true;
    const float offsetFactor = inJar ? 0.8f : 1.0f;
    const FPoint body(position.x + offsetFactor * skeleton.xOffset, position.y + offsetFactor * skeleton.yOffset);
    const math::Vector3 bodyPoint(body.x, body.y, 0.0f);

    if (state != Hidden && alpha != 0.0f) {
        Render::PushAlpha(alpha);
        device.PushMatrix();
        device.Translate(bodyPoint);
        // Used for the shadow alone. With jarScale at 1 and s at 0.75 it equals the factor for the
        // skeleton below, so shadow and body match.
        const float bodyScale = jarScale * s * scale;
        device.Scale(bodyScale, bodyScale, 1.0f);
        if (shadow && !inJar && wingEffectVisible) {
            Render::PushAlpha(0.6f);
            shadow->Draw(IPoint(-shadowRect.width / 2, -shadowRect.height / 2));
            Render::PopAlpha();
        }
        device.PopMatrix();

        FaerieBone* torso = skeleton.FindBone("Torso");
        const math::Vector3 upperPoint = WingPoint(upperWings, torso);
        const math::Vector3 lowerPoint = WingPoint(lowerWings, torso);

        if (wingEffect && wingEffectAlpha > 0.0f && torso) {
            const math::Vector3 p = torso->LocalToSkeleton(upperPoint.x, upperPoint.y);
            wingEffect->SetPosition(FPoint(body.x + p.x, body.y + p.y));
            Render::PushAlpha(wingEffectAlpha);
            wingEffect->Draw();
            Render::PopAlpha();
        }

        device.PushMatrix();
        device.Translate(bodyPoint);
        device.ScaleUniform(scale * 0.75f);
        if (torso) {
            device.PushMatrix();
            // The wings are drawn inside the torso's transform and before the skeleton, so they
            // follow the torso and lie behind the body.
            torso->ApplyTransform(torso->progress);
            // Maps the amplitude range 0.05 to 0.75 onto 0 to 1: 0.40 gives 0.5. A change of the
            // clamp in Update needs the same change here.
            const float blur = (flapAmplitude - 0.05f) / 0.7f;
            const float bodyAngle = BodyAngle(skeleton.root);
            upperWings.DrawPair(flapPhase, blur, bodyAngle, upperPoint);
            lowerWings.DrawPair(flapPhase, blur, bodyAngle, lowerPoint);
            device.PopMatrix();
        }
        // Written at each draw, so wandShown overrides whatever the bone held before.
        if (FaerieBone* wand = skeleton.FindBone("Wand"))
            wand->visible = wandShown;
        skeleton.Draw();
        device.PopMatrix();
        Render::PopAlpha();
    }

    // Stands outside both alpha blocks and tests no state, so the effect shows at full strength
    // while she is still almost transparent.
    transitionEffects->Draw();

    if (alpha > 0.0f) {
        Render::PushAlpha(alpha);
        if (wandShown && !wandEffectSuppressed) {
            if (ParticleEffect* effect = LiveWandEffect()) {
                if (const FaerieBone* end = skeleton.FindBone("EndOfWand")) {
                    const math::Vector3 p = end->LocalToSkeleton(0.0f, 0.0f);
                    // The effect is drawn outside the skeleton's matrix, so its 0.75 is applied by
                    // hand: a wand tip 40 to the right in the skeleton lies 30 from the body.
                    effect->SetPosition(FPoint(body.x + 0.75f * p.x, body.y + 0.75f * p.y));
                    wandEffects->Draw();
                }
            }
        }
        if (inJar) {
            device.PushMatrix();
            device.Translate(math::Vector3(position.x, position.y, 0.0f));
            // 0.8 * 1.25 = 1 cancels the shrinking done in Draw, so the hint keeps its full size
            // in the jar.
            device.Scale(1.25f, 1.25f, 1.0f);
            device.Translate(math::Vector3(-position.x, -position.y, 0.0f));
            hint.Draw();
            device.PopMatrix();
        } else {
            hint.Draw();
        }
        Render::PopAlpha();
    }
}
