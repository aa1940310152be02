#pragma once
// The untangling board's pieces: holes, nodes dragged between them, the
// ropes of the ring, the book on its clamps and the spark that runs along
// free ropes. Main thread only.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/IPoint.h"
#include "game/quest/minigames/MiniGameFrame.h"
#include "particles/ParticleEffectWrapper.h"
#include "particles/SplineStrip.h"

class TiXmlElement;
namespace Render {
class Texture;
}

namespace Quest {

// Which side of the line P-Q the point X lies on (sign), in floating point.
double LineSide(const IPoint& p, const IPoint& q, const IPoint& x);
// Proper crossings only: touching, a shared end and collinear overlap are not.
bool SegmentsCross(const IPoint& a, const IPoint& b, const IPoint& c, const IPoint& d);
// A-B against the edges r1-r2, r3-r2, r3-r4 and r1-r4.
bool SegmentCrossesQuad(const IPoint& a, const IPoint& b, const IPoint& r1, const IPoint& r2, const IPoint& r3,
                        const IPoint& r4);

struct QuestBookHole {
    IPoint position;
    bool free = true;
};
using BookHoles = std::vector<std::shared_ptr<QuestBookHole>>;

// nearestFree false: the first hole in list order closer than 40 px, free or
// not; true: the nearest free hole (first of equals). Null when none.
QuestBookHole* FindBookHole(const BookHoles& holes, const IPoint& point, bool nearestFree);

// A picture centred at a point: "texture" "id" and "pos" "x", "y".
class QuestBookElement {
public:
    QuestBookElement() = default;
    explicit QuestBookElement(const TiXmlElement* element);
    virtual ~QuestBookElement() = default;
    virtual void Update(float dt);
    virtual void Draw();
    virtual bool Press(const IPoint& point);
    virtual bool HitTest(const IPoint& point) const;

    Render::Texture* texture = nullptr;
    IPoint position;
};

// A node of the ring. States: 0 picked, 1 flying to a hole, 2 dragged,
// 3 resting.
class QuestBookPart : public QuestBookElement {
public:
    // Reads the element and sits in a hole of the list drawn at random.
    QuestBookPart(const TiXmlElement* element, const BookHoles& holes);
    void Update(float dt) override;
    void Draw() override;
    bool Press(const IPoint& point) override;
    bool HitTest(const IPoint& point) const override;
    void Drop(const IPoint& point);

    IPoint start;
    QuestBookHole* target = nullptr;
    // The hole it rests in, so a drop always has somewhere to go.
    QuestBookHole* home = nullptr;
    ParticleEffectWrapper effect;
    float progress = 0.0f;
    int nodeState = 3;

private:
    void Land();
    const BookHoles* holes = nullptr;
};

// The book the clamps hold; book states 0 flying off, 1 flown, 2 resting.
class QuestBook : public QuestBookElement {
public:
    explicit QuestBook(const TiXmlElement* element);
    void SetState(int k);
    void Update(float dt) override;
    void Draw() override;

    IPoint r1, r2, r3, r4;
    ParticleEffectWrapper effect;
    MiniGameFlyIn flight;
    float time = 0.0f;
    int bookState = 2;
};

// The clamps; states 0 opening, 1 open, 2 closed.
class QuestBookFix : public QuestBookElement {
public:
    explicit QuestBookFix(const TiXmlElement* element);
    void SetState(int k);
    void Update(float dt) override;
    void Draw() override;

    std::shared_ptr<QuestBookElement> upLeft, upRight, downLeft, downRight, baseUp;
    int fixState = 2;
    int openAngle = 35;
    float progress = 0.0f;
};

class QuestBookRope : public QuestBookElement {
public:
    QuestBookRope(const TiXmlElement* element, std::shared_ptr<QuestBookPart> first,
                  std::shared_ptr<QuestBookPart> second);
    // The quads and axis from the nodes' positions.
    void Update(float dt) override;
    void Draw() override;

    int w = 0, h = 0, gw = 0, gh = 0;
    FPoint c[4];
    FRect uv;
    FPoint axisA, axisB;
    std::shared_ptr<QuestBookElement> glow;
    FPoint g[4];
    FRect glowUV;
    bool crossed = false;
    std::shared_ptr<QuestBookPart> first, second;
};
using BookRopes = std::vector<std::shared_ptr<QuestBookRope>>;

// The spark along runs of free ropes; states 0 running, 1 pausing, 2 fading.
class QuestBookDot : public QuestBookElement {
public:
    QuestBookDot(const TiXmlElement* element, const BookRopes& ropes);
    void SetState(int k);
    void BuildPath();
    void UpdateTrail();
    void Update(float dt) override;
    void Draw() override;

    // A path point: the rope's index and its axis end (false A, true B), read
    // afresh each time so the path follows moving nodes.
    using PathPoint = std::pair<int, bool>;
    FPoint PathPosition(const PathPoint& point) const;

    SplineStrip strip;
    int sparkState = 0;
    float progress = 0.0f;
    float pause = 0.0f;
    std::vector<PathPoint> path;
    int ropeIndex = 0;

private:
    const BookRopes* ropes = nullptr;
};

}  // namespace Quest
