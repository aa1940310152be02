/*
 * Moves and draws the pieces of a rope puzzle: nodes sit in holes, ropes stretch between pairs of
 * nodes, and a spark runs along ropes not flagged as crossed. The hole list is shared state: a
 * node marks its hole taken when built or dropped and frees it when pressed. In a frame the nodes
 * need updating before the ropes, whose corners and axis ends come from node positions, and the
 * ropes before the spark, which reads those ends. The pieces read a rope's crossed flag but do not
 * set it.
 */
#include "game/quest/minigames/QuestBookPieces.h"

#include <algorithm>
#include <cmath>

#include "app/LuaMessageCall.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestScreenLink.h"
#include "game/quest/QuestSupport.h"
#include "game/quest/minigames/QuestMirrorPart.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.14159265358979f;

math::Vector3 V(const FPoint& p) { return math::Vector3(p.x, p.y, 0.0f); }

void RotateAbout(const FPoint& pivot, const math::Vector3& axis, float degrees)
{
    Render::device->Translate(V(pivot));
    Render::device->Rotate(axis, degrees);
    Render::device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
}

// The rope's quad, corners in the order c0, c3, c1, c2.
void DrawRopeQuad(Render::Texture* texture, const FPoint* corners, const FRect& uv)
{
    if (!texture)
        return;
    texture->SetAddressMode(0);
    texture->Bind(0, 0);
    Render::DrawQuad(V(corners[0]), V(corners[3]), V(corners[1]), V(corners[2]), uv.xStart, uv.xEnd, uv.yStart,
                     uv.yEnd);
}
}  // namespace

// The products are taken in double because ints could overflow. For P (0,0) and Q (10,0) the point
// (5,3) gives -30, (5,-3) gives 30, and a point on the line gives 0.
double LineSide(const IPoint& p, const IPoint& q, const IPoint& x)
{
    return double(q.y - p.y) * double(x.x) + double(p.x - q.x) * double(x.y) + double(p.y) * double(q.x) -
           double(p.x) * double(q.y);
}

bool SegmentsCross(const IPoint& a, const IPoint& b, const IPoint& c, const IPoint& d)
{
    // A shared end makes one factor 0, so two ropes that meet at a node do not count as crossed.
    return LineSide(a, b, c) * LineSide(a, b, d) < 0.0 && LineSide(c, d, a) * LineSide(c, d, b) < 0.0;
}

// Only the edges are tested, so a segment lying wholly inside the quad gives false.
bool SegmentCrossesQuad(const IPoint& a, const IPoint& b, const IPoint& r1, const IPoint& r2, const IPoint& r3,
                        const IPoint& r4)
{
    return SegmentsCross(a, b, r1, r2) || SegmentsCross(a, b, r3, r2) || SegmentsCross(a, b, r3, r4) ||
           SegmentsCross(a, b, r1, r4);
}

QuestBookHole* FindBookHole(const BookHoles& holes, const IPoint& point, bool nearestFree)
{
    const FPoint p(point);
    if (!nearestFree) {
        for (const auto& hole : holes)
            if (FPoint(hole->position).GetDistanceTo(p) < 40.0f)
                return hole.get();
        return nullptr;
    }
    QuestBookHole* best = nullptr;
    float bestDistance = 20000.0f;
    for (const auto& hole : holes) {
        if (!hole->free)
            continue;
        const float d = FPoint(hole->position).GetDistanceTo(p);
        if (d < bestDistance) {
            bestDistance = d;
            best = hole.get();
        }
    }
    return best;
}

QuestBookElement::QuestBookElement(const TiXmlElement* element)
    : texture(MiniGameTexture(ChildString(element, "texture", "id"))), position(ChildPoint(element, "pos"))
{
}

void QuestBookElement::Update(float) {}

void QuestBookElement::Draw()
{
    if (texture)
        DrawTextureCentered(*texture, true, FPoint(position));
}

bool QuestBookElement::Press(const IPoint& point) { return HitTest(point); }

bool QuestBookElement::HitTest(const IPoint& point) const
{
    if (!texture)
        return false;
    const IRect rect = texture->GetRect();
    // Shifts the origin from the picture's centre to its top-left corner. With a 64x32 picture at
    // (100,100), the point (110,90) becomes (10,-10) + (32,16) = (42,6).
    const FPoint local = FPoint(point - position) + FPoint(rect.width * 0.5f, rect.height * 0.5f);
    return texture->HitTestPoint(local.ToIPoint());
}

// Each node marks the hole it takes, so later nodes get others. The node keeps the address of the
// list itself, which must outlive it. With no free hole the position read from the element stays
// and home is null.
QuestBookPart::QuestBookPart(const TiXmlElement* element, const BookHoles& holeList)
    : QuestBookElement(element), holes(&holeList)
{
    const int n = int(holeList.size());
    const auto anyFree = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (holeList[std::size_t(i)]->free)
                return true;
        return false;
    };
    QuestBookHole* hole = nullptr;
    if (anyFree(n - 1)) {
        // The last hole of the file is never drawn.
        for (;;) {
            // Draws again until a free hole comes up; anyFree has shown there is one. With 5 holes
            // and a random value of 16384 the index is int(0.5 * 4) = 2.
            const int i = int(float(math::Rand()) / 32768.0f * float(n - 1));
            if (holeList[std::size_t(i)]->free) {
                hole = holeList[std::size_t(i)].get();
                break;
            }
        }
    } else {
        // Reached when the holes before the last are all taken, or when the list has just one;
        // here the last may be used.
        for (const auto& h : holeList)
            if (h->free) {
                hole = h.get();
                break;
            }
    }
    if (hole) {
        position = hole->position;
        hole->free = false;
        home = hole;
    }
    effect = ParticleEffectWrapper("Fire_Quest_Send", FPoint(position));
    effect.Update(0.0f);
    effect.Update(1.0f);
}

bool QuestBookPart::HitTest(const IPoint& point) const
{
    return nodeState != 0 && QuestBookElement::HitTest(point);
}

bool QuestBookPart::Press(const IPoint& point)
{
    if (MiniGameRightButton()) {
        if (nodeState != 3)
            Drop(point);
        return false;
    }
    if (nodeState != 3 || !HitTest(point))
        return false;
    progress = 0.0f;
    nodeState = 0;
    // The press can hit the picture more than 40 px from a hole's centre, so home is the fallback.
    // Freeing the hole lets Drop choose it again.
    target = FindBookHole(*holes, point, false);
    if (!target)
        target = home;
    if (target)
        target->free = true;
    return true;
}

// Works only from state 2, which a pressed node reaches in its next Update. Without a free hole
// the target set by Press is kept. The hole is marked taken before the flight starts, so no other
// node can choose it meanwhile.
void QuestBookPart::Drop(const IPoint& point)
{
    if (nodeState != 2 || !target)
        return;
    if (QuestBookHole* nearest = FindBookHole(*holes, point, true))
        target = nearest;
    target->free = false;
    progress = 0.0f;
    start = point;
    nodeState = 1;
}

// The effect is moved here and not during the drag, so it stays at the old hole until the node
// lands. home must be copied now, because Update clears target in state 3.
void QuestBookPart::Land()
{
    effect.SetPosition(FPoint(position));
    if (ParticleEffect* e = effect.GetEffect()) {
        e->Reset();
        e->Update(0.0f);
    }
    home = target;
    nodeState = 3;
}

void QuestBookPart::Update(float dt)
{
    switch (nodeState) {
    case 0:
        nodeState = 2;
        progress = 0.0f;
        break;
    case 1:
        // The flight takes 1/8 s whatever the distance. target is set here, as Drop refuses to
        // start a flight without one.
        progress += 8.0f * dt;
        if (progress > 1.0f) {
            progress = 0.0f;
            position = target->position;
            Land();
        } else {
            position = LerpPointClamped(start, target->position, progress);
        }
        break;
    case 2:
        position = MiniGameMouse();
        break;
    case 3:
        target = nullptr;
        break;
    default:
        break;
    }
    effect.Update(dt);
}

void QuestBookPart::Draw()
{
    effect.Draw();
    QuestBookElement::Draw();
}

QuestBook::QuestBook(const TiXmlElement* element)
    : QuestBookElement(element),
      r1(ChildPoint(element, "r1")),
      r2(ChildPoint(element, "r2")),
      r3(ChildPoint(element, "r3")),
      r4(ChildPoint(element, "r4")),
      effect("Fire_quest_book", FPoint(position))
{
    flight.Read(Child(element, "flyspline"));
    SetState(2);
}

// The scripts hear of the game's end when the flight starts, while the item is reported found only
// when it is over. bookState is written last, so it still has the old value while the messages go
// out.
void QuestBook::SetState(int k)
{
    time = 0.0f;
    if (k == 0) {
        CallLuaFunctionWithMessage("QuestEvent", Message("Game_end"));
    } else if (k == 1) {
        SendToQuestScreen(Message("ItemFound", "book_2"));
    } else if (k == 2) {
        effect.Restart();
        flight.SetPose(0.0f);
    }
    bookState = k;
}

void QuestBook::Update(float dt)
{
    if (bookState != 0)
        return;
    time += dt;
    effect.Update(dt);
    // The flight lasts 1 / 0.3, about 3.3 s.
    const float u = 0.3f * time;
    flight.SetPose(u);
    if (u > 1.0f)
        SetState(1);
}

void QuestBook::Draw()
{
    if (bookState == 2) {
        QuestBookElement::Draw();
        effect.Draw();
    } else if (bookState == 0) {
        Render::device->PushMatrix();
        Render::PushAlpha(flight.currentAlpha);
        // flight.position is an offset added to the resting place. The book scales and turns about
        // its own centre, because the last Translate brings that centre to the origin.
        Render::device->Translate(V(flight.position));
        Render::device->Translate(V(FPoint(position)));
        Render::device->ScaleUniform(flight.currentZoom);
        Render::device->Rotate(math::Vector3(0.0f, 1.0f, 0.0f), flight.currentAngle);
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), flight.currentAngle);
        Render::device->Translate(math::Vector3(-float(position.x), -float(position.y), 0.0f));
        QuestBookElement::Draw();
        effect.Draw();
        Render::PopAlpha();
        Render::device->PopMatrix();
    }
}

QuestBookFix::QuestBookFix(const TiXmlElement* element)
    : QuestBookElement(element),
      upLeft(std::make_shared<QuestBookElement>(Child(element, "FixUPLeft"))),
      upRight(std::make_shared<QuestBookElement>(Child(element, "FixUPRight"))),
      downLeft(std::make_shared<QuestBookElement>(Child(element, "FixDownLeft"))),
      downRight(std::make_shared<QuestBookElement>(Child(element, "FixDownRight"))),
      baseUp(std::make_shared<QuestBookElement>(Child(element, "BaseUp")))
{
}

void QuestBookFix::SetState(int k)
{
    fixState = k;
    progress = 0.0f;
}

// Opening takes one second. Draw has no branch for state 1, so the clamps disappear when it ends.
void QuestBookFix::Update(float dt)
{
    if (fixState != 0)
        return;
    progress += dt;
    if (progress > 1.0f) {
        fixState = 1;
        progress = 0.0f;
    }
}

void QuestBookFix::Draw()
{
    if (fixState == 2) {
        QuestBookElement::Draw();
    } else if (fixState == 0) {
        // Each clamp turns about a point 60 px outward from its centre, the upper and lower one of
        // a side in opposite directions. With openAngle 35, progress 0.5 gives 17.5 degrees.
        const float a = float(openAngle) * progress;
        const struct {
            QuestBookElement* clamp;
            int side;
            float angle;
        } clamps[] = {{upLeft.get(), -60, a}, {upRight.get(), 60, -a}, {downLeft.get(), -60, -a},
                      {downRight.get(), 60, a}};
        for (const auto& c : clamps) {
            Render::device->PushMatrix();
            RotateAbout(FPoint(float(c.clamp->position.x + c.side), float(c.clamp->position.y)),
                        math::Vector3(0.0f, 0.0f, 1.0f), c.angle);
            c.clamp->Draw();
            Render::device->PopMatrix();
        }
        baseUp->Draw();
    }
}

QuestBookRope::QuestBookRope(const TiXmlElement* element, std::shared_ptr<QuestBookPart> firstNode,
                             std::shared_ptr<QuestBookPart> secondNode)
    : QuestBookElement(element),
      glow(std::make_shared<QuestBookElement>(Child(element, "Rope_l"))),
      first(std::move(firstNode)),
      second(std::move(secondNode))
{
    if (texture) {
        w = texture->GetRect().width;
        h = texture->GetRect().height;
    }
    if (glow->texture) {
        gw = glow->texture->GetRect().width;
        gh = glow->texture->GetRect().height;
    }
}

void QuestBookRope::Update(float)
{
    const FPoint p(first->position);
    const FPoint q(second->position);
    const float len = p.GetDistanceTo(q);
    // The quad is laid out along +y, so it needs a quarter turn less than atan2 gives. From (0,0)
    // to (100,0) atan2 is 0, the angle is -90 degrees, and the local end (0,100) lands on (100,0).
    const float angle = first->position == second->position ? 0.0f : std::atan2(q.y - p.y, q.x - p.x) - kPi / 2.0f;
    const auto place = [&](FPoint* corners, float width) {
        // Goes round the quad: start left, end left, end right, start right. DrawRopeQuad relies
        // on this order when it passes corners 0, 3, 1, 2.
        const FPoint local[4] = {FPoint(-width / 2.0f, 0.0f), FPoint(-width / 2.0f, len), FPoint(width / 2.0f, len),
                                 FPoint(width / 2.0f, 0.0f)};
        for (int i = 0; i < 4; ++i)
            corners[i] = local[i].Rotated(angle) + p;
    };
    place(c, float(w));
    place(g, float(gw));
    axisA = FPoint(0.0f, 0.0f).Rotated(angle) + p;
    axisB = FPoint(0.0f, len).Rotated(angle) + p;
    // A picture of no height (none at all) repeats nowhere.
    uv = FRect(0.0f, 1.0f, 0.0f, h > 0 ? len / float(h) : 0.0f);
    // The picture repeats along the rope: 300 px of rope with a 100 px picture gives a range of 0
    // to 3.
    glowUV = FRect(0.0f, 1.0f, 0.0f, gh > 0 ? len / float(gh) : 0.0f);
    FRect scratch;
    if (texture)
        texture->ScaleUVRect(scratch, uv);
    if (glow->texture)
        glow->texture->ScaleUVRect(scratch, glowUV);
}

void QuestBookRope::Draw()
{
    DrawRopeQuad(texture, c, uv);
    if (crossed)
        return;
    Render::device->SetBlendMode(2);
    Render::PushAlpha(0.6f);
    DrawRopeQuad(glow->texture, g, glowUV);
    Render::device->SetBlendMode(0);
    Render::PopAlpha();
}

QuestBookDot::QuestBookDot(const TiXmlElement* element, const BookRopes& ropeList)
    : QuestBookElement(element), ropes(&ropeList)
{
    strip.texture = texture;
    strip.Clear();
    for (int i = 0; i < 2; ++i) {
        strip.path.addKey(FPoint(0.0f, 0.0f));
        strip.width.addKey(2.5f);
    }
    strip.Build(10);
    // Set before BuildPath, whose call to UpdateTrail reads it.
    progress = 0.0f;
    BuildPath();
    sparkState = 0;
}

FPoint QuestBookDot::PathPosition(const PathPoint& point) const
{
    const QuestBookRope& rope = *(*ropes)[std::size_t(point.first)];
    return point.second ? rope.axisB : rope.axisA;
}

// Entering state 1 draws the pause that Update divides by: 3 to just under 6 s, or 4.5 s for a
// random value of 16384.
void QuestBookDot::SetState(int k)
{
    progress = 0.0f;
    if (k == 0)
        BuildPath();
    else if (k == 1)
        pause = 3.0f + 3.0f * float(math::Rand()) / 32768.0f;
    sparkState = k;
}

// Collects the next run of free ropes: the start of the first, then the far end of each. With 6
// ropes, 1 and 4 crossed and ropeIndex 0, successive runs are rope 0, then 2 and 3, then 5 and 0.
// The limit of n - 1 ropes ends a run on a wholly free ring.
void QuestBookDot::BuildPath()
{
    path.clear();
    const int n = int(ropes->size());
    // No rope, no path: the spark stays dark.
    if (n == 0)
        return;
    int a = ((ropeIndex % n) + n) % n;
    const auto crossed = [&](int i) { return (*ropes)[std::size_t(i)]->crossed; };
    for (int steps = 0; crossed(a) && steps < n - 1; ++steps)
        a = (a + 1) % n;
    path.emplace_back(a, false);
    for (int appended = 0; !crossed(a) && appended < n - 1; ++appended) {
        path.emplace_back(a, true);
        a = (a + 1) % n;
    }
    ropeIndex = a;
    UpdateTrail();
}

// The m points make m - 1 stretches, but progress is spread over m parts, so the tail has time to
// catch up at the end. With m = 3, progress 0.5 gives x = 1.5, and the trail reaches from the
// middle of the first stretch to the middle of the second. At progress 1 the strip built last
// stays.
void QuestBookDot::UpdateTrail()
{
    const int m = int(path.size());
    if (m < 2)
        return;
    const float x = float(m) * progress;
    const int k = int(x);
    if (k >= m)
        return;
    const float s = x - float(k);
    std::vector<FPoint> points;
    const auto along = [&](int segment, float from, float to) {
        const FPoint a = PathPosition(path[std::size_t(segment)]);
        const FPoint b = PathPosition(path[std::size_t(segment + 1)]);
        // The margin drops a step that falls almost on the end, which is added exactly below.
        for (float f = from; f < to - 1e-4f; f += 0.1f)
            points.push_back(a + (b - a) * f);
        points.push_back(a + (b - a) * to);
    };
    if (k == 0) {
        along(0, 0.0f, s);
    } else if (k < m - 1) {
        along(k - 1, s, 1.0f);
        // Starts at 0.1, since the call before has already added the shared node.
        along(k, 0.1f < s ? 0.1f : s, s);
    } else {
        along(k - 1, s, 1.0f);
    }
    strip.Clear();
    for (const FPoint& p : points) {
        strip.path.addKey(p);
        strip.width.addKey(5.0f);
    }
    position = points.back().ToIPoint();
    strip.Build(10);
}

void QuestBookDot::Update(float dt)
{
    switch (sparkState) {
    case 0: {
        // Longer runs take longer, but only by the square root: 4 points need 2/3 s, 9 points 1 s.
        // The minimum of 1 avoids a division by zero on an empty path.
        const float m = float(std::max<std::size_t>(path.size(), 1));
        progress = std::min(1.0f, progress + 3.0f * dt / std::sqrt(m));
        UpdateTrail();
        if (progress >= 1.0f) {
            sparkState = 2;
            progress = 0.0f;
        }
        break;
    }
    case 1:
        progress += dt / pause;
        if (progress > 1.0f) {
            // Cleared before BuildPath, which lays the new trail from it.
            progress = 0.0f;
            BuildPath();
            sparkState = 0;
        }
        break;
    case 2:
        progress += 5.0f * dt;
        if (progress > 1.0f) {
            progress = 0.0f;
            SetState(1);
        }
        break;
    default:
        break;
    }
}

void QuestBookDot::Draw()
{
    if (path.empty() || sparkState == 1)
        return;
    if (sparkState == 0) {
        Render::device->SetBlendMode(2);
        Render::PushAlpha(0.2f);
        QuestBookElement::Draw();
        Render::PopAlpha();
        if (texture)
            texture->Bind(0, 0);
        strip.Draw();
        Render::device->SetBlendMode(0);
    }
    // Shared by running and fading: in both, the picture dims from 0.2 to 0 as progress nears 1.
    Render::PushAlpha((1.0f - progress) * 0.2f);
    Render::device->SetBlendMode(2);
    QuestBookElement::Draw();
    Render::device->SetBlendMode(0);
    Render::PopAlpha();
}

}  // namespace Quest
