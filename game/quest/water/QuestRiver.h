/*
 * Declares a quest item with hidden, revealing and shown states that holds two vertex grids, one
 * for the river and one for the bed. BuildGrid, WaveVertex and DrawGrid take the grid as a
 * parameter, so one set of helpers can serve both. The wave clock, amplitude and frequency belong
 * to the item, not to a grid.
 */
#pragma once
// The Water quest's river: its picture drawn as a grid of quads whose
// vertices sway with a sine wave, optionally over a swaying river bed (the
// picture of another item), revealed band by band on its message.

#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "game/quest/QuestItemMessage.h"

class QuestItemSet;

namespace Render {
class Texture;
}

namespace Quest {

struct RiverVertex {
    float x = 0.0f;
    float y = 0.0f;
    float amplitude = 0.0f;
};

class QuestRiver : public QuestItemMessage {
public:
    enum State { kHidden = 0, kRevealing = 1, kShown = 2 };
    enum Direction { kRight = 0, kLeft = 1, kTop = 2, kBottom = 3 };

    QuestRiver(QuestItemDescriptor* descriptor, const QuestItemSet& items);

    void Draw() override;
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    // The vertex moved by the wave.
    virtual FPoint GetRiverVertex(int row, int col);
    virtual FPoint GetGroundVertex(int row, int col);
    virtual void BuildGrids();

    int GetState() const { return state; }
    int GetShowDirection() const { return showDirection; }
    float GetProgress() const { return progress; }
    float GetShowTime() const { return showTime; }
    float GetWaveClock() const { return waveClock; }
    bool HasGround() const { return hasGround; }
    // The counts are stored as floats; the cast drops any fraction.
    int GetRiverRows() const { return static_cast<int>(riverRows); }
    int GetRiverColumns() const { return static_cast<int>(riverColumns); }
    const std::vector<std::vector<RiverVertex>>& RiverGrid() const { return riverGrid; }

private:
    using Grid = std::vector<std::vector<RiverVertex>>;
    // Static, so it reads nothing of the item: the grid and its two counts come back through the
    // last three references.
    static void BuildGrid(Render::Texture* texture, float amplitude, Grid& grid, float& rows, float& columns);
    // The moved point is returned and the stored vertex stays as built, so the sway does not add
    // up from frame to frame.
    FPoint WaveVertex(const Grid& grid, int row, int col, float divisor) const;
    void DrawGrid(const Grid& grid, float rows, float columns, Render::Texture* texture, const FPoint& position,
                  float angle, float xScale, float yScale, int alpha, float divisor);

    int state = kHidden;
    int showDirection = kBottom;
    float waveClock = 0.0f;
    float progress = 0.0f;
    Grid riverGrid;
    float riverRows = 1.0f;
    float riverColumns = 1.0f;
    Grid groundGrid;
    float groundRows = 1.0f;
    float groundColumns = 1.0f;
    float amplitude = 0.0f;
    float frequency = 0.0f;
    bool hasGround = false;
    float showTime = 0.0f;
    Render::Texture* groundTexture = nullptr;
    // Bound once at construction, so the set has to outlive this item; the reference also rules
    // out assigning one river to another.
    const QuestItemSet& items;
    std::string groundId_;
};

}  // namespace Quest
