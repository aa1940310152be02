#pragma once
// One of the four guiding faeries: a skeleton puppet with wings, wand, shadow
// and jar, shown and hidden with an effect and sounds, driven by a queue of
// scripted actions and speaking hints in a speech bubble. Not a widget: who
// shows her calls Update and Draw. Every call into a faerie holds the script
// lock.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/Message.h"
#include "foundation/SplinePath.h"
#include "game/faerie/FaerieAction.h"
#include "game/faerie/FaerieHint.h"
#include "game/faerie/model/FaerieAnimation.h"
#include "game/faerie/model/FaerieSkeleton.h"
#include "game/faerie/model/FaerieWings.h"

class EffectsContainer;
class ParticleEffect;
class SpeechWindow;

namespace Render {
class Texture;
}

class Faerie {
public:
    enum State : int { Shown = 0, Appearing = 1, Hidden = 2, Disappearing = 3 };

    // A faerie entered in the table by element ("air", "fire", "earth",
    // "water"); her destructor takes her out.
    static std::shared_ptr<Faerie> Create(const std::string& element);
    // Null for an element without a faerie.
    static Faerie* Find(const std::string& element);
    // The faerie scripts and editors work with: the air faerie unless
    // another one was made current.
    static Faerie* GetCurrent();
    static void SetCurrent(Faerie* faerie);
    // The closing of the hints of the faeries the field's widget shows.
    static void HideAllHints();

    Faerie();
    ~Faerie();
    Faerie(const Faerie&) = delete;
    Faerie& operator=(const Faerie&) = delete;

    const std::string& GetElement() const { return element_; }

    // Initialisation from the description file.
    void Init(const std::string& description);
    void StartInit(const std::string& description);
    void EndInit();
    void ReloadAnimations();

    void Update(float dt);
    void Draw();

    // Look-ups; a missing name is reported and yields an empty entry.
    const FaerieAnimation& FindAnimation(const std::string& name, bool mirrored);
    void SetAnimation(const std::string& name, bool mirrored);
    std::shared_ptr<const FaerieSpline> FindSpline(const std::string& name);
    float GetSplineLength(const std::string& name);
    FPoint GetAnchor() const;
    FPoint GetHeadPosition() const;

    // Show and hide.
    void ShowFaerie(bool immediate, bool quiet);
    void FakeShow(bool immediate, bool quiet);
    void ShowRyushka(bool immediate, bool quiet);
    void Hide(bool immediate, bool quiet);
    void FakeHide(bool immediate, bool quiet);
    // Finishes and forgets the show effect while it plays.
    void StopShowEffect();
    bool IsShown() const { return state == Shown; }

    void ShowBanka();
    void HideBanka();
    void SetWingsMoving(bool on);
    // The looping wing sound on or off, whatever the wings do.
    void SetWingSound(bool on);
    void SetVisibleWingsEffect(bool visible);
    void SetVisibleWingsEffectWithAlpha(bool visible);
    void SetDrawWandEffect(bool draw) { wandEffectSuppressed = !draw; }
    void SetPosition(float x, float y) { position = FPoint(x, y); }

    // Messages and presses.
    void AcceptMessage(const Message& message);
    int HitTest(const IPoint& p);
    bool MouseDown(const IPoint& p);
    void Reset();
    // The bubble the hints speak in; replaces and frees the previous one.
    void CreateSpeechWindow();
    SpeechWindow* GetSpeechWindow() const { return speechWindow_.get(); }
    // Empties the pending tutorial state, then closes the hint.
    void HideHintQuietly();

    // The action queue.
    void AddWait(float time);
    void AddShow(bool immediate, bool quiet);
    void AddShowInPoint(bool immediate, bool quiet, const IPoint& point);
    void AddHide(bool immediate, bool quiet);
    void FlyTo(const std::string& animation, const IPoint& point, float time);
    void FlyToMirrored(const std::string& animation, const IPoint& point, float time);
    void FlyBySpline(const std::string& animation, const std::string& spline);
    void FlyBySplineMirrored(const std::string& animation, const std::string& spline);
    void AddAnimAction(const std::string& animation, float speed, int repeat);
    void AddAnimActionMirrored(const std::string& animation, float speed, int repeat);
    void AddStartMessageToLastAction(const Message& message);
    void AddMessageToLastAction(const Message& message, float time);
    void AddEndMessageToLastAction(const Message& message);
    void AddText(const std::string& textId, const IPoint& point, float time, const std::string& orient,
                 const std::string& tutorialState, const std::string& type);
    void AddTextFollow(const std::string& textId, const IPoint& point, float time, const std::string& orient,
                       const std::string& tutorialState, const std::string& type);
    void AddTextToEnd(const std::string& textId, const IPoint& point, const std::string& orient,
                      const std::string& tutorialState, const std::string& type);
    void AddBankaAnimation(const std::string& animation);
    void AddOpenBanka();
    void FastFinishAction();
    void StartFrontAction();
    void AdvanceQueue(float dt);
    void ClearQueue();

    // Identity and files.
    std::string name;
    std::string descriptionFile;
    std::string animationDbFile;
    std::string splineDbFile;
    std::string loadedAnimationDbFile;

    // Model.
    FaerieSkeleton skeleton;       // displayed
    FaerieSkeleton probeSkeleton;  // loaded, never drawn
    std::map<std::string, FaerieAnimation> animations;
    std::map<std::string, FaerieAnimation> mirroredAnimations;
    std::map<std::string, std::shared_ptr<FaerieSpline>> splines;
    FaerieAnimation freeFlyAnimation;
    FaerieAnimation idleAnimation;
    std::vector<std::string> idleWithWand, idleWithoutWand;
    std::string currentAnimation;
    bool currentAnimationMirrored = false;
    float animationTime = 0.0f;
    int queueMode = 4;  // 3 suspends the queue
    float blendTime = 0.0f;
    SplinePath<float> wanderX, wanderY;

    // Placement.
    FPoint position;
    float scale = 1.0f;

    // Show and hide.
    int state = Hidden;
    float showProgress = 0.0f;
    float alpha = 0.0f;
    ParticleEffect* transitionEffect = nullptr;  // in the first container while alive
    bool reportHide = false;
    bool queueRunning = false;
    bool drawn = false;

    // Wings.
    FaerieWings upperWings, lowerWings;
    bool wingsMoving = true;
    float flapAmplitude = 0.75f;
    float flapPhase = 0.0f;
    float wingSpeed = 1.0f;
    bool wingSound = false;
    int wingSoundChannel = -1;
    std::unique_ptr<ParticleEffect> wingEffect;  // the faerie's own copy
    bool wingEffectVisible = true;
    float wingEffectAlpha = 1.0f;

    // What the animation editor copies and pastes: bones, offset and mimics.
    FaerieAnimationKey poseClipboard;

    // Wand, shadow and jar.
    bool wandShown = true;
    bool wandEffectSuppressed = false;
    ParticleEffect* wandEffect = nullptr;  // in the second container while alive
    Render::Texture* shadow = nullptr;
    IRect shadowRect;
    bool inJar = false;
    float jarScale = 1.0f;
    bool leaveJar = true;
    bool jarClipping = false;

    // Other parts.
    FaerieHint hint;
    std::deque<FaerieAction> queue;
    std::unique_ptr<EffectsContainer> transitionEffects;
    std::unique_ptr<EffectsContainer> wandEffects;
    std::string savedText;  // kept for the saved state only
    int savedInt = 0;
    float secondaryPhase = 0.0f;

private:
    void LoadDescription();
    void LoadAnimationDb(const std::string& file);
    void LoadSplineDb(const std::string& file);
    void DrawBody(float s);
    void StartShowEffect();
    // The transition and wand effects while their containers keep them.
    ParticleEffect* LiveTransitionEffect();
    ParticleEffect* LiveWandEffect();
    void FinishTransitionEffect();
    void StopWingSound();
    void StartWingSound(float volume);
    void ShowHint(const Message& message);
    void OnQueueEmpty();
    void EndFrontAction();
    void DeliverTimedMessages(FaerieAction& action, float due);
    void QueueFlight(int kind, const std::string& animation, bool mirrored);
    FaerieAction& LastActionForMessage();
    Message HintMessage(const std::string& textId, const IPoint& point, const std::string& orient,
                        const std::string& tutorialState, const std::string& type, bool follow) const;
    void RefillHeadMimics();

    std::string element_;
    std::unique_ptr<SpeechWindow> speechWindow_;
    // Changes whenever actions leave the queue, so that a delivery that
    // emptied it is noticed.
    unsigned queueEpoch_ = 0;
};
