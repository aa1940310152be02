#pragma once
// The mirror board's pieces: a picture at a point, the scrolling sky the
// shards reflect, the sand heap over some shards, the roots and the morph
// that turns the scene object into the board and back. Main thread only.
#include <memory>
#include <string>
#include "foundation/IPoint.h"
#include "particles/ParticleEffectWrapper.h"

class TiXmlElement;
class Morpher;
class TextureMesh;
namespace Render {
class Texture;
}

namespace Quest {

// The three settings every mirror game shares; each mirror's load
// overwrites them.
struct MirrorSettings {
    float r = 10.0f;
    float rRot = 50.0f;
    float angle = 50.0f;
    static MirrorSettings& Get();
};

class QuestMirrorElement {
public:
    QuestMirrorElement() = default;
    // "texture" "id" and "pos" "x", "y"; a null element reads empty.
    explicit QuestMirrorElement(const TiXmlElement* element);
    virtual ~QuestMirrorElement() = default;
    virtual void Update(float dt);
    // The picture centred at the position; nothing without a picture.
    void DrawCentred() const;

    Render::Texture* texture = nullptr;
    IPoint position;
};

class QuestMirrorSky : public QuestMirrorElement {
public:
    using QuestMirrorElement::QuestMirrorElement;
    void Update(float dt) override;
    float time = 0.0f;
    float speed = 20.0f;
};

class QuestMirrorSend : public QuestMirrorElement {
public:
    explicit QuestMirrorSend(const TiXmlElement* element);
    void Update(float dt) override;
    // Starts blowing the heap away when it lies and its picture is opaque
    // at the point.
    virtual bool MouseDown(const IPoint& point);
    virtual void Draw();

    float duration = 2.0f;
    float progress = 0.0f;
    int state = 0;  // 0 lying, 1 blowing away, 2 gone
    ParticleEffectWrapper effect;
};

class QuestMirrorRoots : public QuestMirrorElement {
public:
    explicit QuestMirrorRoots(const TiXmlElement* element);
    ~QuestMirrorRoots() override;
    void Update(float dt) override;
    // A hit on the roots sways them for 0.5 s; the game never offers it.
    virtual bool MouseDown(const IPoint& point);
    virtual void Draw();

    QuestMirrorElement shadow;
    QuestMirrorElement statics;
    std::unique_ptr<TextureMesh> rootsMesh;
    std::unique_ptr<TextureMesh> shadowMesh;
    float swayProgress = 1.0f;
    bool moved = false;
};

class QuestMirrorMorph {
public:
    QuestMirrorMorph() = default;
    // "morph", "start", "end", "morphBack"; a name the morph map lacks leaves
    // that morpher empty, with a log line.
    explicit QuestMirrorMorph(const TiXmlElement* element);
    void Update(float dt);
    void Draw();
    void SetProgress(float p) { progress = p; }
    void Forward() { mode = 0; }
    void SwitchBack();

    int mode = 0;  // 0 forward, 1 back
    std::shared_ptr<Morpher> forward;
    std::shared_ptr<Morpher> back;
    IPoint start;
    IPoint end;
    float progress = 0.0f;
};

}  // namespace Quest
