/*
 * Declares the game object that owns the board's pieces and shards and steps through the states.
 * Messages and the clock change the state, and presses move shards between its three holders.
 * Drawing only reads what these have set.
 */
#pragma once
// The mirror of the Earth quest: shards carried to their slots in a frame,
// some under a sand heap, opened and closed by a morph. States: 6 idle,
// 0 morph in, 2 board in, 4 playing, 5 finishing, 3 board out, 1 morph out.
#include <cstdint>
#include <list>
#include <memory>
#include "game/quest/minigames/QuestMiniGame.h"
#include "game/quest/minigames/QuestMirrorElements.h"
#include "game/quest/minigames/QuestMirrorPart.h"
#include "particles/ParticleEffectWrapper.h"

namespace Quest {

class QuestMirrorMiniGame : public QuestMiniGame {
public:
    // The same value as the idle entry in the list of states above.
    static constexpr std::int32_t kIdle = 6;

    explicit QuestMirrorMiniGame(QuestItemDescriptor* descriptor);
    ~QuestMirrorMiniGame() override;

    void Draw() override;
    bool MouseDown(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;
    bool SaveState() override;
    bool LoadState() override;

    // States 0 and 3 use the morph, so the settings must have been loaded before they are entered.
    void SetState(std::int32_t newState);
    std::int32_t GetState() const { return state; }
    float GetStateProgress() const { return progress; }

    using Shards = std::list<std::shared_ptr<QuestMirrorPart>>;
    const Shards& GetLoose() const { return loose; }
    const Shards& GetPlaced() const { return placed; }
    const std::shared_ptr<QuestMirrorPart>& GetHeld() const { return held; }
    QuestMirrorSend* GetSend() const { return send.get(); }
    QuestMirrorSky* GetSky() const { return sky.get(); }
    QuestMirrorMorph* GetMorph() const { return morph.get(); }
    float GetGlareTimer() const { return glareTimer; }
    float GetGlarePeriod() const { return glarePeriod; }

private:
    // The file named by "xml".
    std::string SettingsFile() const override;
    void LoadSettings(const TiXmlElement* root, const std::string& source) override;
    void UpdateElements(float dt);
    void UpdateGlare(float dt);
    void DrawElements();
    void DrawBoard();

    std::int32_t state = kIdle;
    // Share of the current state's time, from 0 to 1; unused by state 4.
    float progress = 0.0f;
    // Back to front in drawing order. After loading, a shard is in exactly one of loose, placed
    // and held.
    Shards loose;
    Shards placed;
    std::shared_ptr<QuestMirrorPart> held;
    std::shared_ptr<QuestMirrorElement> mirror;
    std::shared_ptr<QuestMirrorElement> shadow;
    std::shared_ptr<QuestMirrorElement> frame1;
    std::shared_ptr<QuestMirrorElement> frame2;
    std::shared_ptr<QuestMirrorElement> base;
    std::shared_ptr<QuestMirrorSky> sky;
    std::shared_ptr<QuestMirrorSend> send;
    std::shared_ptr<QuestMirrorRoots> roots;
    // Null until the settings are loaded; the methods test it to see whether the game is ready.
    std::shared_ptr<QuestMirrorMorph> morph;
    ParticleEffectWrapper finish;
    // A share of glarePeriod, not seconds.
    float glareTimer = 0.0f;
    float glarePeriod = 2.0f;
    // Weak, so remembering the last flash doesn't keep a shard alive.
    std::weak_ptr<QuestMirrorPart> lastGlare;
};

}  // namespace Quest
