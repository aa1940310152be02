#pragma once
// A small 2-D scene graph for menu characters: a tree of parts (pictures,
// particle effects, texture morphs and plain groups), each with a rest
// position, pivot, angle and depth, plus named key-framed tracks that the
// owner samples to pose the parts. The owner moves and turns parts by name
// and draws the visible ones sorted by depth.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/Matrix.h"
#include "game/field/features/Animators.h"
#include "game/field/features/EffectInstance.h"

class Morpher;
class TiXmlElement;

namespace Render {
class Texture;
}

namespace Menu {

// The point through the matrix (row vector).
FPoint TransformPoint(const FPoint& point, const math::Matrix& matrix);
// The coordinate rounded half away from zero; false for one no picture can
// hold (not finite, or beyond a billion).
bool RoundToPixel(float value, int& pixel);

class MixedCore {
public:
    enum Kind { kBase = 0, kTexture = 1, kEffect = 2, kMorpher = 3, kGroup = 4 };

    MixedCore(const MixedCore&) = delete;
    MixedCore& operator=(const MixedCore&) = delete;
    virtual ~MixedCore() = default;

    // Name, "v" and the child "Position" ("x", "y", "z", pivot "m", "n").
    virtual void Load(const TiXmlElement* element);
    virtual void Restart() {}
    virtual void DrawSelf() = 0;
    // Whether the part still has something running.
    virtual bool UpdateSelf(float dt);
    virtual void Draw();
    virtual void RestartAll();
    // An invisible part and its subtree stand still.
    virtual bool Update(float dt);
    virtual void DrawTree();

    void UpdateTransform();
    void UpdateTransformTree();
    // position = rest position + offset.
    void SetOffset(const FPoint& offset);
    void AddAngle(float delta);
    void SetAngle(float degrees);

    FPoint restPosition{0.0f, 0.0f};
    FPoint position{0.0f, 0.0f};
    FPoint pivot{0.0f, 0.0f};
    float ancestorsAngle = 0.0f;
    float angle = 0.0f;
    float z = 0.0f;
    math::Matrix local;
    math::Matrix world;
    bool visible = true;
    std::string name;
    int kind = kBase;
    MixedCore* parent = nullptr;
    std::vector<std::unique_ptr<MixedCore>> children;

protected:
    explicit MixedCore(int partKind) : kind(partKind) {}
};

// The picture "#" + name, its lower-left corner at the part's origin.
class MixedCoreTexture : public MixedCore {
public:
    MixedCoreTexture() : MixedCore(kTexture) {}
    void Load(const TiXmlElement* element) override;
    void DrawSelf() override;
    // A point in the owner's drawing space, against the picture's opaque pixels.
    bool HitTest(const FPoint& point) const;

    Render::Texture* texture = nullptr;
};

class MixedCoreEffect : public MixedCore {
public:
    MixedCoreEffect() : MixedCore(kEffect) {}
    void Load(const TiXmlElement* element) override;
    void Restart() override;
    void DrawSelf() override;
    bool UpdateSelf(float dt) override;

    // scale is the effect's speed.
    EffectInstance effect;
    bool link = true;

private:
    std::set<std::string> missing_;
};

// The morph map's own morph of that name, shared with its other holders.
class MixedCoreMorpher : public MixedCore {
public:
    MixedCoreMorpher() : MixedCore(kMorpher) {}
    void Load(const TiXmlElement* element) override;
    void Restart() override;
    void DrawSelf() override;
    bool UpdateSelf(float dt) override;

    std::shared_ptr<Morpher> morpher;
};

class MixedCoreGroup : public MixedCore {
public:
    MixedCoreGroup() : MixedCore(kGroup) {}
    void DrawSelf() override {}
};

// A named curve over 0..1 sampled along a run of "length" seconds.
class MixedCoreTrack {
public:
    enum State { kIdle = 0, kStopped = 1, kDelaying = 2, kRunning = 3, kFinished = 4 };

    void Load(const TiXmlElement* element);
    void Restart();
    // Runs on from where it is towards its start.
    void Reverse();
    // Runs on from where it is towards its end.
    void Forward();
    void Stop() { animator.state = kStopped; }
    bool IsRunning() const { return animator.state == kRunning; }
    bool IsFinished() const { return animator.state == kFinished; }
    bool IsBackwards() const { return animator.reverse; }
    // Runs on from where it is, in the direction it has.
    void Continue() { Run(); }
    float Value() const;
    void Update(float dt);

    float speed = 1.0f;
    std::string name;
    KeySpline curve;
    LinearAnimator animator;

private:
    void Run();
};

class MixedCoreStore {
public:
    MixedCoreStore() = default;
    MixedCoreStore(const MixedCoreStore&) = delete;
    MixedCoreStore& operator=(const MixedCoreStore&) = delete;

    // The "Item" and the first "Splines" children of the element.
    void Load(const TiXmlElement* element);
    // Parts, then tracks.
    void Update(float dt);
    // The visible parts, a part before its children, sorted by z (file order
    // among equal z).
    void BuildDrawList();
    void DrawList();
    // The first part read of that name; a missing name is logged once.
    MixedCore* FindItem(const std::string& name);
    MixedCoreTexture* FindTexture(const std::string& name);
    MixedCoreEffect* FindEffect(const std::string& name);
    // The first track of that name; a missing name is logged once.
    MixedCoreTrack* FindTrack(const std::string& name);
    void Clear();

    const std::vector<std::unique_ptr<MixedCore>>& Roots() const { return roots_; }
    const std::vector<std::unique_ptr<MixedCoreTrack>>& Tracks() const { return tracks_; }
    const std::vector<MixedCore*>& GetDrawList() const { return drawList_; }

private:
    void LoadItems(const TiXmlElement* element, MixedCore* parent, std::vector<std::unique_ptr<MixedCore>>& into);
    void AddVisible(MixedCore& part);
    void ReportMissing(const std::string& what, const std::string& name);

    std::vector<std::unique_ptr<MixedCore>> roots_;
    std::map<std::string, MixedCore*> byName_;
    std::vector<std::unique_ptr<MixedCoreTrack>> tracks_;
    std::vector<MixedCore*> drawList_;
    std::set<std::string> reported_;
};

}  // namespace Menu
