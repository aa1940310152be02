#pragma once
// Two lids: one that closes by playing two shared texture morphs over its
// picture, and one drawn as a grid that flexes about a hinge line when it is
// turned and, from then on, when the mouse sweeps over it.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/quest/QuestItemMessage.h"

class Morpher;

namespace Quest {

class QuestCloseLid : public QuestItemMessage {
public:
    explicit QuestCloseLid(QuestItemDescriptor* descriptor) : QuestItemMessage(descriptor) {}
    ~QuestCloseLid() override;

    void Draw() override;
    // Replaces the base update.
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    int GetCloseState() const { return closeState; }
    float GetCloseProgress() const { return closeProgress; }
    const std::shared_ptr<Morpher>& GetMorph() const { return morph; }
    const std::shared_ptr<Morpher>& GetMorph2() const { return morph2; }

private:
    void SetMorphsVisible(bool visible);

    std::shared_ptr<Morpher> morph;
    std::shared_ptr<Morpher> morph2;
    std::string morph2Name;
    int closeState = 2;
    float closeProgress = 0.0f;
    float closeTime = 0.0f;
};

class QuestOpenLid : public QuestItemMessage {
public:
    struct Kick {
        float progress = 0.0f;
        float amplitude = 0.0f;
    };
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        float weight = 0.0f;
    };

    explicit QuestOpenLid(QuestItemDescriptor* descriptor) : QuestItemMessage(descriptor) {}

    void Draw() override;
    void MouseMove(const IPoint& position) override;
    bool SaveState() override;
    bool LoadState() override;
    // Replaces the base update.
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;
    virtual bool IsOver(const IPoint& position);

    // The bend of the kicks, -0.2..0.2.
    float Bend() const;
    int GetDormant() const { return dormant; }
    const std::list<Kick>& GetKicks() const { return kicks; }
    int GetRows() const { return rows; }
    int GetCols() const { return cols; }
    const std::vector<std::vector<Vertex>>& GetGrid() const { return grid; }

private:
    IPoint lastMouse{0, 0};
    int dormant = 1;
    float kickTimer = 0.0f;
    std::list<Kick> kicks;
    std::vector<std::vector<Vertex>> grid;
    int rows = 0;
    int cols = 0;
    float kickTime = 1.0f;
    float kickInterval = 0.1f;
};

}  // namespace Quest
