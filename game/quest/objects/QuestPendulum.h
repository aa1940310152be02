#pragma once
// Pictures that sway as a mesh: every grid node moves on an arc about a pivot
// line, driven by a sine wobble and by decaying impulses that mouse sweeps
// add. The key version carries another item with its top-left node; the
// spring version hangs its left and right parts from two pivot lines.

#include <list>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/quest/QuestObject.h"

class QuestItemSet;

namespace Quest {

struct PendulumNode {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float weight = 0.0f;
    float reach = 0.0f;
};

struct PendulumImpulse {
    float time = 0.0f;
    int dx = 0;
    int localY = 0;
    std::vector<std::vector<float>> values;
};

class QuestPendulum : public QuestItem {
public:
    explicit QuestPendulum(QuestItemDescriptor* descriptor) : QuestItem(descriptor) {}

    void Draw() override;
    void MouseMove(const IPoint& position) override;
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void Init() override;

    virtual void LoadSettings();
    // In picture coordinates.
    virtual FPoint GetNodePosition(int row, int col);
    virtual void UpdateImpulses(float dt);
    virtual void BuildGrid();

    int GetLocked() const { return locked; }
    float GetSwingTime() const { return swingTime; }
    void SetSwingTime(float t) { swingTime = t; }
    float GetAmplitude() const { return amplitude; }
    float GetFrequency() const { return frequency; }
    const FPoint& GetUp() const { return up; }
    int GetRows() const { return static_cast<int>(rows); }
    int GetCols() const { return static_cast<int>(cols); }
    std::vector<std::vector<PendulumNode>>& Nodes() { return nodes; }
    std::list<PendulumImpulse>& Impulses() { return impulses; }

protected:
    // The picture's logical size; 0 without a picture.
    float PictureWidth() const;
    float PictureHeight() const;
    // A screen coordinate from the settings in picture coordinates.
    float PictureX(float v) const;
    float PictureY(float v) const;
    IPoint ToPicture(const IPoint& p) const;
    void AddImpulse(int dx, int localY);
    // The arc of a node swayed by s about its pivot.
    static FPoint Swayed(const PendulumNode& n, float s);
    // The wobble and impulse sum of a node.
    float Sway(int row, int col) const;
    // Nodes with their pivot line at py; none sway for a pivot of 0 or less.
    void FillGrid(int rowCount, int colCount);
    virtual float NodePivot(float x0) const;
    // The pivot of the impulses' strength.
    virtual float ImpulsePivot() const { return up.y; }

    IPoint lastMouse{0, 0};
    int locked = 0;
    FPoint up;
    float amplitude = 0.0f;
    float frequency = 0.0f;
    float lockTimer = 0.0f;
    std::vector<std::vector<PendulumNode>> nodes;
    float swingTime = 0.0f;
    float rows = 0.0f;
    float cols = 0.0f;
    std::list<PendulumImpulse> impulses;
};

class QuestPendulumWithKey : public QuestPendulum {
public:
    QuestPendulumWithKey(QuestItemDescriptor* descriptor, QuestItemSet* items)
        : QuestPendulum(descriptor), items(items)
    {
    }

    void MouseMove(const IPoint& position) override;
    // Nothing at all on the save stream.
    bool SaveState() override { return true; }
    bool LoadState() override { return true; }
    void Update(float dt) override;
    void Init() override;

    QuestItem* GetKey() const { return key; }

private:
    void LinkKey();

    QuestItemSet* items;
    QuestItem* key = nullptr;
    FPoint keyBase;
    IPoint keyLastMouse{0, 0};
};

class QuestSpringPendulum : public QuestPendulum {
public:
    explicit QuestSpringPendulum(QuestItemDescriptor* descriptor) : QuestPendulum(descriptor) {}

    bool SaveState() override { return true; }
    bool LoadState() override { return true; }
    void LoadSettings() override;
    FPoint GetNodePosition(int row, int col) override;
    void BuildGrid() override;

    const FPoint& GetLeft() const { return left; }
    const FPoint& GetDown() const { return down; }
    const FPoint& GetRight() const { return right; }

protected:
    float NodePivot(float x0) const override;
    float ImpulsePivot() const override { return left.y > right.y ? left.y : right.y; }

private:
    FPoint left;
    FPoint down;
    FPoint right;
};

}  // namespace Quest
