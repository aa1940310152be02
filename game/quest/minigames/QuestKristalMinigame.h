#pragma once
// The singing crystals of the Air quest: the board lights a melody crystal
// by crystal and the player repeats it, one melody from each of three
// stages, then a fast finale plays and the board closes. States: 9 idle,
// 0 opening, 1 waiting for "start", 2 pause, 5 and 6 playing a melody,
// 3 the player's turn, 4 fail blinking, 7 finale, 8 closing.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>
#include "foundation/FPoint.h"
#include "game/quest/minigames/QuestMiniGame.h"
#include "game/quest/minigames/MiniGameFrame.h"

class TiXmlElement;
namespace Render {
class Texture;
}

namespace Quest {

class KristalCrystal {
public:
    // Crystal states: 0 hidden, 1 appearing, 3 lighting, 4 dimming, 5 fading,
    // 2 idle.
    Render::Texture* texture = nullptr;
    Render::Texture* glow = nullptr;
    FPoint position;
    FPoint glowPosition;
    int zIndex = 0;
    int fileNumber = 0;
    int state = 0;
    float appear = 0.0f;
    float light = 0.0f;
    float shownLight = 0.0f;
    int brightness = 200;
    bool failing = false;
    float failProgress = 0.0f;
    float failAlpha = 0.0f;
    float speed = 1.0f;

    void Update(float dt);
    bool HitTest(int tolerance, const FPoint& boardPoint) const;
    void StartFail();
    void DrawGlow() const;
    void Draw() const;
};

class QuestKristalMinigame : public QuestMiniGame {
public:
    static constexpr std::int32_t kIdle = 9;
    static constexpr const char* kFile = "QuestLevels/QuestAirMinigames.xml";
    using Melody = std::vector<int>;
    using Stage = std::vector<Melody>;
    enum StageIndex { kStage1, kStage2, kStage3, kFinishStage, kStageCount };

    explicit QuestKristalMinigame(QuestItemDescriptor* descriptor);
    ~QuestKristalMinigame() override;

    void Draw() override;
    void MouseMove(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;
    bool SaveState() override;
    bool LoadState() override;

    void ResetProgress();
    void StartFinale();

    std::int32_t GetState() const { return state; }
    float GetT() const { return t; }
    bool IsStartPending() const { return startPending; }
    int GetSolvedCount() const { return solved; }
    int GetStage() const { return stage; }
    int GetMelodyIndex() const { return melody; }
    int GetLastMelody() const { return lastMelody; }
    const Melody* CurrentMelody() const;
    const std::deque<int>& GetExpected() const { return expected; }
    float GetIndicatorAlpha() const { return indicatorAlpha; }
    const std::vector<KristalCrystal>& GetCrystals() const { return crystals; }
    std::vector<KristalCrystal>& Crystals() { return crystals; }
    const std::vector<Stage>& GetStages() const { return stages; }
    const MiniGameFlyIn& GetFlyIn() const { return flyIn; }
    MiniGameFlyIn& FlyIn() { return flyIn; }
    const std::string& GetFinishText() const { return finishText; }
    // The board's picture size, the rotation's pivot.
    FPoint BoardSize() const;

private:
    void LoadSettings(const TiXmlElement* root, const std::string& source) override;
    void Open();
    void ShowCrystals();
    void ChooseMelody();
    void MelodyRepeated();
    void PlayNotes();
    void UpdateFinale(float dt);
    void BlinkAlpha();
    void LogOnce(int which, const std::string& text);
    void DrawIndicators() const;
    void DrawBlink() const;

    std::int32_t state = kIdle;
    bool startPending = false;
    std::string finishText;
    Render::Texture* front = nullptr;
    FPoint frontPosition;
    Render::Texture* indicator = nullptr;
    Render::Texture* failIndicator = nullptr;
    std::vector<KristalCrystal> crystals;
    std::vector<Stage> stages = std::vector<Stage>(kStageCount);
    int stage = kStage1;
    int melody = 0;
    int lastMelody = 0;
    int noteIndex = -1;
    std::deque<int> expected;
    int solved = 0;
    float timer = 0.0f;
    float t = 0.0f;
    float blinkProgress = 0.0f;
    int blinkCount = 0;
    float indicatorAlpha = 0.0f;
    bool hover = false;
    unsigned logged = 0;
    MiniGameFlyIn flyIn;
};

// Turns the board about the vertical axis through its middle: translate,
// zoom, then the turn about (0, 1, 0) by the pose angle (also the lever's).
void BeginTurnedBoard(const MiniGameFlyIn& flyIn, const FPoint& size);
void EndTurnedBoard();

}  // namespace Quest
