/*
 * Declares a game that owns one lever and a list of bolts and links the two. Neither knows of the
 * other: the game hands the lever's angle to a pressed bolt and writes the resulting limits back
 * into the lever. Angles are in degrees, and the raw texture pointers are not freed by these
 * classes.
 */
#pragma once
// The lever of the Water quest: bolts that block ranges of the lever's
// angle while open, a branch that jams the cogs, and a start button. States:
// 0 idle, 1 opening, 2 playing, 3 solved (the cogs turn), 4 closing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/quest/minigames/QuestMiniGame.h"
#include "game/quest/minigames/MiniGameFrame.h"

class TiXmlElement;
class HandButtonSimple;
namespace Render {
class Texture;
}

namespace Quest {

// The cog picture turned in place under its unturned mask.
void DrawMaskedRotated(Render::Texture* cog, Render::Texture* mask, const FPoint& centre, float angle);

// Update turns it towards the mouse during a drag and keeps angle between lower and upper, which
// the game rewrites as bolts move.
class RichagLever {
public:
    Render::Texture* texture = nullptr;
    Render::Texture* cover = nullptr;
    FPoint origin;
    IPoint pivot{300, 144};
    float angle = 0.0f;
    float lower = -1.5f;
    float upper = 0.5f;
    // While true, shutting a bolt other than the one that holds the lever leaves the limits alone.
    bool pinned = true;
    bool dragging = false;
    bool atLimit = false;
    bool hover = false;
    float glow = 0.0f;
    // Both drag vectors run from the pivot: dragStart turns with the lever, dragCurrent follows
    // the mouse.
    FPoint dragStart;
    FPoint dragCurrent;
    float startAngle = 0.0f;
    float step = 0.0f;

    void Press(const FPoint& p);
    void MouseMove(const FPoint& p);
    void Update(float dt);
    void Draw() const;

private:
    FPoint Local(const FPoint& p) const;
    bool Hit(int tolerance, const FPoint& v) const;
};

// position copies openPosition or closedPosition and has to change together with open.
class RichagLock {
public:
    Render::Texture* texture = nullptr;
    FPoint origin;
    FPoint openPosition;
    FPoint closedPosition;
    FPoint position;
    bool open = false;
    // The lever angles the bolt bars. Inside them a shut bolt opens only near canOpenAngle.
    float startBlockAngle = 0.0f;
    float endBlockAngle = 0.0f;
    float canOpenAngle = 0.0f;
    bool hover = false;
    float glow = 0.0f;
    bool jiggling = false;
    float jiggle = 0.0f;
    // Finished half swings; an even count means the bolt is sliding out.
    int jiggleCount = 0;

    bool IsHit(const FPoint& p) const;
    // Whether the press was taken; the lever's angle decides an opening.
    bool Press(const FPoint& p, float leverAngle);
    bool TryOpen(float leverAngle);
    void Update(float dt);
    void Draw() const;
};

class QuestRichagMinigame : public QuestMiniGame {
public:
    static constexpr std::int32_t kIdle = 0;
    static constexpr const char* kFile = "QuestLevels/QuestWaterMinigames.xml";

    explicit QuestRichagMinigame(QuestItemDescriptor* descriptor);
    ~QuestRichagMinigame() override;

    void Draw() override;
    void MouseMove(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;
    bool SaveState() override;
    bool LoadState() override;

    std::int32_t GetState() const { return state; }
    float GetT() const { return t; }
    float GetTurn() const { return turn; }
    bool IsBranchPresent() const { return branchPresent; }
    bool IsBranchLeaving() const { return branchLeaving; }
    bool IsShuddering() const { return shuddering; }
    const RichagLever& GetLever() const { return lever; }
    RichagLever& Lever() { return lever; }
    const std::vector<RichagLock>& GetLocks() const { return locks; }
    std::vector<RichagLock>& Locks() { return locks; }
    const MiniGameFlyIn& GetFlyIn() const { return flyIn; }
    MiniGameFlyIn& FlyIn() { return flyIn; }
    // The game keeps ownership; null until the settings are loaded.
    HandButtonSimple* GetStartButton() const { return button.get(); }
    const std::string& GetFinishText() const { return finishText; }
    FPoint BoardSize() const;

    // The lever's limits after the bolt was pressed open or shut.
    void UpdateLimits(const RichagLock& bolt);

private:
    void LoadSettings(const TiXmlElement* root, const std::string& source) override;
    void Solve();

    std::int32_t state = kIdle;
    float t = 0.0f;
    MiniGameFlyIn flyIn;
    std::string finishText;
    std::unique_ptr<HandButtonSimple> button;
    bool branchPresent = true;
    bool branchLeaving = false;
    float branchProgress = 0.0f;
    // Refreshed when the start button is pressed, not as the bolts move.
    bool allOpen = false;
    bool shuddering = false;
    // One timer for two effects: the shudder after a failed start and the cogs' long turn in state
    // 3.
    float shudder = 0.0f;
    // Base angle in degrees; Draw gives each cog its own factor of it.
    float turn = 0.0f;
    RichagLever lever;
    std::vector<RichagLock> locks;
    Render::Texture* branch = nullptr;
    Render::Texture* rim = nullptr;
    Render::Texture* mechanismTop = nullptr;
    Render::Texture* goldCog = nullptr;
    Render::Texture* goldMask = nullptr;
    Render::Texture* cogs[3] = {nullptr, nullptr, nullptr};
    Render::Texture* masks[3] = {nullptr, nullptr, nullptr};
};

}  // namespace Quest
