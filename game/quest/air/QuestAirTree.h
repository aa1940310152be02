#pragma once
// The Air scene's tree: branches swaying about their pivots, leaves blown out
// of a generator near the bottom of the screen, and a storm whirl that
// catches them ("StartStorm", "StopStorm"). Nothing of it is saved.

#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/Vector3.h"
#include "game/quest/QuestItemMessage.h"

namespace Render {
class Texture;
}

namespace Quest {

class Leaf {
public:
    // Leaves are at most this many when the generator adds more.
    static constexpr std::size_t kGeneratorLimit = 200;

    Leaf(Render::Texture* texture, float x, float y, float timeScale, bool storm);
    virtual ~Leaf() = default;
    Leaf(const Leaf&) = default;
    Leaf& operator=(const Leaf&) = default;

    // False once the leaf has left the screen to the right.
    virtual bool Update(float dt);
    virtual void Draw();
    // A touched leaf loses its lift.
    virtual bool Touch(const IPoint& point);
    virtual void StormOn() { storm = true; }
    virtual void StormOff() { storm = false; }

    math::Vector3 startVelocity, velocity, targetVelocity;
    float phase = 0.0f;
    float timeScale = 1.0f;
    float spinFrom = 0.0f, spinTo = 0.0f;
    float angle = 0.0f;
    float lift = 1.0f;
    float lineOffset = 0.0f;
    FPoint position;
    Render::Texture* texture = nullptr;
    FPoint whirlCentre;
    int state = 0;  // 0 rising, 1 drifting, 2 in the whirl
    bool storm = false;
    float whirlStrength = 0.0f;
};

struct AirTreeBranch {
    Render::Texture* texture = nullptr;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float amp = 0.0f;
    float dx = 0.0f, dy = 0.0f;
    float baseAngle = 0.0f;
    IPoint pos;
    IPoint pivot;
    // Nothing in the settings sets it: branches take no clicks.
    bool clickable = false;
    float z = 0.0f;

    void Draw() const;
};

class QuestAirTree : public QuestItemMessage {
public:
    explicit QuestAirTree(QuestItemDescriptor* descriptor);

    void Draw() override;
    void MouseMove(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    void SpawnLeaf(const IPoint& point);

    const std::vector<Leaf>& GetLeaves() const { return leaves; }
    std::vector<Leaf>& Leaves() { return leaves; }
    const std::vector<AirTreeBranch>& GetBranches() const { return branches; }
    float GetGeneratorTime() const { return generatorTime; }
    bool IsStorm() const { return storm; }

private:
    float treeX = 0.0f, treeY = 0.0f, treeZ = 0.0f;
    std::vector<AirTreeBranch> branches;
    std::vector<Leaf> leaves;
    float timeScaleGen = 1.0f, timeScaleLeaf = 1.0f;
    float generatorTime = 0.0f;
    float widthGen = 0.0f, heightGen = 0.0f;
    bool storm = false;
};

}  // namespace Quest
