#pragma once
// The old wizard in the main menu's scene, put together from a mixed-core
// store of parts and tracks. He sways and smokes, falls asleep and snores,
// wakes when pressed or when he has something to say, grumbles when his hat
// or nose is hit, follows the mouse with his eyes, lets his hat tips swing
// when brushed, speaks queued texts in a bubble and plays the intro routine.
// Presses and an idle timer reach the scripts through "WizardEvent".

#include <deque>
#include <memory>
#include <string>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/field/features/Animators.h"
#include "game/field/features/EffectInstance.h"
#include "game/frontend/MenuItem.h"
#include "game/frontend/MixedCore.h"
#include "game/widgets/SpeechWindow.h"

class MainMenu;
class TText;

namespace Render {
class Texture;
}

namespace Menu {

class WizardItem : public Item {
public:
    // What the wizard asks of the sound system; the sound system's own by default.
    class Sound {
    public:
        virtual ~Sound() = default;
        // A channel, or -1.
        virtual int PlaySample(const std::string& name) = 0;
        virtual void FadeSample(int channel, float seconds, float volume) = 0;
        virtual bool IsSamplePlaying(int channel) = 0;
    };
    // Null puts the sound system back.
    static void SetSound(std::shared_ptr<Sound> sound);

    enum State { kConstructed = 0, kAwake = 1, kAsleep = 2, kHatHit = 3, kNose = 4, kWakingUp = 5, kIntro = 6 };

    struct Entry {
        std::string textId;
        IPoint position{0, 0};
        float delay = 0.0f;
    };

    WizardItem();
    ~WizardItem() override;

    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;
    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;

    // Not owned; null until the menu has loaded its items.
    void SetMainMenu(MainMenu* menu) { mainMenu_ = menu; }
    MainMenu* GetMainMenu() const { return mainMenu_; }
    // Forgets the menu, empties the store and goes back to state 0.
    void Reset();
    // 0 for a track the store lacks.
    float GetTrackValue(const std::string& name);
    void DrawSmoke();

    int GetState() const { return state_; }
    MixedCoreStore& Store() { return store_; }
    SpeechWindow& Bubble() { return bubble_; }
    const std::deque<Entry>& Queue() const { return queue_; }
    // The text the bubble holds, or null.
    const TText* GetText() const { return text_.get(); }
    bool IsTextPending() const { return textPending_; }
    const LinearAnimator& SleepCountdown() const { return sleepCountdown_; }

    bool introVoice = false;
    int snoreChannel = -1;
    float snoreTimer = 0.0f;
    IPoint auraOffset{0, 0};
    float userTimer = 0.0f;
    float talkTimer = 1.0f;
    float delayTimer = 1.0f;
    int introRepeats = 0;
    float tip2Angle = 0.0f;
    float tip3Angle = 0.0f;
    FPoint lastBrush{0.0f, 0.0f};
    float tip2Velocity = 0.0f;
    float tip3Velocity = 0.0f;
    EffectInstance smoke[2];
    FPoint gaze{0.0f, 0.0f};

private:
    bool MenuIdle() const;
    void ResetUserTimer();
    void FadeSnore(float seconds);
    FPoint PipeMouth();
    void SetPartAngle(const char* name, float degrees);
    void AddPartAngle(const char* name, float degrees);
    void SetPartOffset(const char* name, const FPoint& offset);
    void ShowPart(const char* name, bool shown);
    float Value(const char* name);
    bool Finished(const char* name);

    void FallAsleep();
    void WakeUp();
    void StartHatHit();
    void StartNose();
    void StartIntro();
    void EndIntro();
    void SleepPose(float dt);
    void WakeUpPose();
    void TalkPose();
    void HatHitPose();
    void CheckNose();
    void IntroPose();
    void SwingTips(float dt);
    void FollowWithEyes(const IPoint& point);
    void BrushHat(const IPoint& point);
    void UpdateSmoke(float dt);

    MainMenu* mainMenu_ = nullptr;
    Render::Texture* aura_ = nullptr;
    std::deque<Entry> queue_;
    bool textPending_ = false;
    // Held while the bubble may draw it: clearing the text tables keeps it alive.
    std::shared_ptr<TText> text_;
    SpeechWindow bubble_;
    int state_ = kConstructed;
    MixedCoreStore store_;
    LinearAnimator sleepCountdown_;
};

}  // namespace Menu
