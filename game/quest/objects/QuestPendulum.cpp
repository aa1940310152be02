/*
 * Lays a grid of cells over an item's picture and redraws the picture each frame with the grid
 * nodes displaced. Init loads the settings before it builds the grid, because FillGrid bakes pivot
 * and amplitude into each node. MouseMove appends impulses, Update ages them and advances
 * swingTime, and Draw combines both through GetNodePosition. Node geometry is in picture
 * coordinates, counted from the corner of node 0,0; only the matrix set up in Draw takes it to the
 * screen.
 */
#include "game/quest/objects/QuestPendulum.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/objects/ObjectRecords.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
// Within the fraction either way of the value.
float Spread(float value, float fraction)
{
    // With a value of 10 and a fraction of 0.1, a random 0 gives 9, 0.5 gives 10 and 1 gives 11.
    return value + (math::RandFraction() * 2.0f * fraction - fraction) * value;
}
}  // namespace

float QuestPendulum::PictureWidth() const
{
    Render::Texture* texture = descriptor->GetTexture();
    return texture ? static_cast<float>(texture->GetRect().width) : 0.0f;
}

float QuestPendulum::PictureHeight() const
{
    Render::Texture* texture = descriptor->GetTexture();
    return texture ? static_cast<float>(texture->GetRect().height) : 0.0f;
}

// The descriptor's position is the picture's centre, so half the width is added back. For a width
// of 200 and a position of 300, a setting of 250 becomes 50. Zoom and angle are not undone.
float QuestPendulum::PictureX(float v) const { return PictureWidth() * 0.5f + (v - descriptor->GetPosition().x); }

float QuestPendulum::PictureY(float v) const { return PictureHeight() * 0.5f + (v - descriptor->GetPosition().y); }

IPoint QuestPendulum::ToPicture(const IPoint& p) const
{
    const FPoint& position = descriptor->GetPosition();
    return IPoint(static_cast<int>(PictureWidth() * 0.5f + static_cast<float>(p.x) - position.x),
                  static_cast<int>(PictureHeight() * 0.5f + static_cast<float>(p.y) - position.y));
}

void QuestPendulum::Init()
{
    QuestItem::Init();
    LoadSettings();
    BuildGrid();
}

// The random spread is drawn anew on each load, so items with equal attributes do not swing in
// step.
void QuestPendulum::LoadSettings()
{
    up.x = PictureX(descriptor->GetFloatAttribute("upX"));
    up.y = PictureY(descriptor->GetFloatAttribute("upY"));
    amplitude = Spread(descriptor->GetFloatAttribute("amplitude"), 0.1f);
    frequency = Spread(descriptor->GetFloatAttribute("frequency"), 0.2f);
}

float QuestPendulum::NodePivot(float) const { return up.y; }

// The counts are cells, so one more node than that is made each way. Both must be at least 1,
// since the node spacing divides by them.
void QuestPendulum::FillGrid(int rowCount, int colCount)
{
    rows = static_cast<float>(rowCount);
    cols = static_cast<float>(colCount);
    const float w = PictureWidth();
    const float h = PictureHeight();
    nodes.clear();
    for (int i = 0; i <= rowCount; ++i) {
        std::vector<PendulumNode> row;
        for (int j = 0; j <= colCount; ++j) {
            PendulumNode n;
            n.x0 = w / cols * static_cast<float>(j);
            n.y0 = h / rows * static_cast<float>(i);
            const float pivot = NodePivot(n.x0);
            // The sway is strongest at y 0 and fades to nothing at the pivot line. With a pivot of
            // 100 and an amplitude of 8, a node at y 25 has reach 75 and weight 6.
            n.reach = pivot - n.y0;
            // A pivot at or above the picture's top would divide by zero:
            // such nodes stay at rest.
            n.weight = pivot > 0.0f ? amplitude * n.reach / pivot : 0.0f;
            row.push_back(n);
        }
        nodes.push_back(std::move(row));
    }
}

void QuestPendulum::BuildGrid()
{
    // Cells come out about 15 units wide and high: a height of 47 gives 3 rows. The minimum of 1
    // covers tiny pictures and the size of 0 that stands for no picture.
    FillGrid(std::max(1, static_cast<int>(PictureHeight() / 15.0f)), std::max(1, static_cast<int>(PictureWidth() / 15.0f)));
}

// Reads each impulse's table at the node's own indices, so the tables must have the shape of the
// grid; AddImpulse sizes them that way.
float QuestPendulum::Sway(int r, int c) const
{
    const PendulumNode& n = nodes[r][c];
    // The phase steps once per ten nodes along the diagonal.
    float s = std::sin(swingTime * frequency + static_cast<float>((r + c) / 10)) * n.weight;
    // Each diagonal step adds 0.25 to the impulse's frequency, so neighbouring nodes drift apart
    // in phase and the push ripples. At time 0 the sine is 0, so a new impulse starts without a
    // jump.
    for (const PendulumImpulse& k : impulses)
        s += std::sin((frequency + static_cast<float>(r + c) * 0.25f) * k.time) * n.weight * k.values[r][c];
    return s;
}

FPoint QuestPendulum::Swayed(const PendulumNode& n, float s)
{
    // The node stays on a circle of radius reach around its pivot point. With reach 50 and a sway
    // of 30 it moves 30 sideways and 50 - 40 = 10 towards the pivot. Clamping b keeps the root
    // real, and the max catches rounding below zero.
    const float b = math::Clamp(-std::abs(n.reach), std::abs(n.reach), s);
    return FPoint(n.x0 + b, n.y0 + n.reach - std::sqrt(std::max(0.0f, n.reach * n.reach - b * b)));
}

FPoint QuestPendulum::GetNodePosition(int r, int c)
{
    const PendulumNode& n = nodes[r][c];
    // Nodes on or past the pivot line keep their rest place, because the arc is meant for a
    // positive reach.
    if (up.y > 0.0f && up.y > n.y0)
        return Swayed(n, Sway(r, c));
    return FPoint(n.x0, n.y0);
}

// The strengths start at 0 and are filled by the next UpdateImpulses, so an impulse shows only
// after an Update. The grid must already be built, or the table is empty.
void QuestPendulum::AddImpulse(int dx, int localY)
{
    PendulumImpulse impulse;
    impulse.dx = dx;
    impulse.localY = localY;
    impulse.values.assign(nodes.size(), std::vector<float>(nodes.empty() ? 0 : nodes[0].size(), 0.0f));
    impulses.push_back(std::move(impulse));
}

void QuestPendulum::MouseMove(const IPoint& p)
{
    if (locked == 1)
        return;
    const IPoint local = ToPicture(p);
    if (isVisible && !descriptor->IsEffect() && IsNearPoint(p, *this, 15, false, false)) {
        // One hit adds one impulse and then locks until Update releases it. lastMouse stands still
        // while locked, so the next step can span the whole pause; the clamp cuts a jump of 40 to
        // 10 and keeps its direction.
        AddImpulse(math::Clamp(-10, 10, local.x - lastMouse.x), local.y);
        locked = 1;
    }
    lastMouse = local;
}

void QuestPendulum::UpdateImpulses(float dt)
{
    const float pivot = ImpulsePivot();
    for (auto it = impulses.begin(); it != impulses.end(); ++it) {
        // Impulses are appended and age together, so the oldest comes first. The return is needed
        // as well because the erased iterator must not be advanced.
        if (it->time > 2.0f) {
            // The rest wait for the next frame.
            impulses.erase(it);
            return;
        }
        it->time += dt;
        // The push fades linearly over two units of time: a dx of 10 at time 0.5 gives 7.5.
        const float k = static_cast<float>(it->dx) * (2.0f - it->time) * 0.5f;
        // Nodes level with the mouse get the full push, others less with vertical distance. With a
        // pivot of 120, a node 30 away and k at 7.5, the value is 90 / 120 * 7.5 / 6, about 0.94.
        for (std::size_t i = 0; i < nodes.size() && i < it->values.size(); ++i)
            for (std::size_t j = 0; j < nodes[i].size() && j < it->values[i].size(); ++j)
                it->values[i][j] =
                    pivot > 0.0f
                        ? (pivot - std::abs(nodes[i][j].y0 - static_cast<float>(it->localY))) / pivot * k / 6.0f
                        : 0.0f;
    }
}

void QuestPendulum::Update(float dt)
{
    QuestItem::Update(dt);
    if (locked == 1) {
        lockTimer += dt;
        if (lockTimer > 0.3f) {
            locked = 0;
            lockTimer = 0.0f;
        }
    }
    UpdateImpulses(dt);
    swingTime += dt;
}

void QuestPendulum::Draw()
{
    Render::Texture* texture = descriptor->GetTexture();
    if (!isVisible || !texture || nodes.size() < 2)
        return;
    // fadingOut decides both this push and the matching pop at the end, so it must not change in
    // between or the alpha stack is left unbalanced.
    if (fadingOut)
        Render::PushAlpha(1.0f - fadeOutProgress);
    const float w = PictureWidth();
    const float h = PictureHeight();
    const FPoint& position = descriptor->GetPosition();
    // The calls act on the vertices in reverse: the picture is centred on the origin, zoomed,
    // turned and then moved to its position.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), descriptor->GetAngle());
    Render::device->Scale(descriptor->GetXZoom(), descriptor->GetYZoom(), 1.0f);
    Render::device->Translate(math::Vector3(-w * 0.5f, -h * 0.5f, 0.0f));
    Render::PushAlpha(static_cast<float>(descriptor->GetAlpha()) / 255.0f);
    texture->Bind(0, 0);
    const int rowCount = GetRows();
    const int colCount = GetCols();
    // Each node once, then the cells.
    std::vector<math::Vector3> at;
    at.reserve(static_cast<std::size_t>(rowCount + 1) * (colCount + 1));
    for (int i = 0; i <= rowCount; ++i)
        for (int j = 0; j <= colCount; ++j) {
            const FPoint q = GetNodePosition(i, j);
            at.emplace_back(q.x, q.y, 0.0f);
        }
    // Row-major lookup: with 4 columns, node 2,3 is entry 2 * 5 + 3 = 13. Neighbouring cells share
    // these corners, so the mesh shows no gaps.
    const auto node = [&](int i, int j) { return at[static_cast<std::size_t>(i) * (colCount + 1) + j]; };
    FRect scratch;
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < colCount; ++j) {
            // The texture part stays that of the resting grid while the corners move, which is
            // what bends the picture. Column 1 of 4 covers 0.25 to 0.5.
            FRect uv(static_cast<float>(j) / cols, static_cast<float>(j + 1) / cols, static_cast<float>(i) / rows,
                     static_cast<float>(i + 1) / rows);
            texture->ScaleUVRect(scratch, uv);
            Render::DrawQuad(node(i, j), node(i, j + 1), node(i + 1, j), node(i + 1, j + 1), uv.xStart, uv.xEnd,
                             uv.yStart, uv.yEnd);
        }
    Render::PopAlpha();
    Render::device->PopMatrix();
    if (fadingOut)
        Render::PopAlpha();
}

// Impulses are not stored. The order of the three values must match LoadState.
bool QuestPendulum::SaveState()
{
    if (!QuestItem::SaveState())
        return false;
    std::int32_t l = locked;
    float s = swingTime;
    float t = lockTimer;
    return SerializeInt(l) && SerializeInt(s) && SerializeInt(t);
}

bool QuestPendulum::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    std::int32_t l = 0;
    float s = 0.0f;
    float t = 0.0f;
    if (!SerializeInt(l) || !SerializeInt(s) || !SerializeInt(t))
        return false;
    // Checked as locals first, so a refused record leaves the lock and the swing as they were.
    if (l < 0 || l > 1 || !IsTime(s) || !IsTime(t))
        return RefuseRecord(objectId, "pendulum swing");
    locked = l;
    swingTime = s;
    lockTimer = t;
    return true;
}

void QuestPendulumWithKey::Init()
{
    QuestPendulum::Init();
    LinkKey();
}

void QuestPendulumWithKey::LinkKey()
{
    // A key that names no item leaves the pendulum without one.
    key = items ? FindQuestObject(*items, descriptor->GetAttribute("keyID")) : nullptr;
    // The resting place is kept because Update offsets the key from it each frame.
    if (key)
        keyBase = key->GetDescriptor()->GetPosition();
}

void QuestPendulumWithKey::Update(float dt)
{
    QuestPendulum::Update(dt);
    if (!key || nodes.empty() || nodes[0].empty())
        return;
    const PendulumNode& n = nodes[0][0];
    float s = 0.0f;
    if (up.y > 0.0f && up.y > n.y0) {
        // Gives what Sway(0, 0) would: the terms with row plus column vanish at this node.
        s = std::sin(swingTime * frequency) * n.weight;
        for (const PendulumImpulse& k : impulses)
            s += std::sin(frequency * k.time) * n.weight * k.values[0][0];
    }
    const FPoint swayed = Swayed(n, s);
    // Set from the base rather than added to the last position, so the key does not drift.
    key->GetDescriptor()->SetPosition(keyBase + FPoint(swayed.x - n.x0, swayed.y - n.y0));
}

void QuestPendulumWithKey::MouseMove(const IPoint& p)
{
    // The base goes first and locks when the picture itself is hit, so one move never adds two
    // impulses.
    QuestPendulum::MouseMove(p);
    if (locked == 0) {
        if (key && key->IsEnabled() && key->IsVisible() && !key->GetDescriptor()->IsEffect() &&
            IsNearPoint(p, *key, 5, false, false))
            AddImpulse(p.x - keyLastMouse.x, 0);
        locked = 1;
    }
    keyLastMouse = p;
}

// The up pivot is not loaded here, which is why this class overrides everything that would read
// it: NodePivot, ImpulsePivot and GetNodePosition.
void QuestSpringPendulum::LoadSettings()
{
    right = FPoint(PictureX(descriptor->GetFloatAttribute("rightX")), PictureY(descriptor->GetFloatAttribute("rightY")));
    left = FPoint(PictureX(descriptor->GetFloatAttribute("leftX")), PictureY(descriptor->GetFloatAttribute("leftY")));
    down = FPoint(PictureX(descriptor->GetFloatAttribute("downX")), PictureY(descriptor->GetFloatAttribute("downY")));
    amplitude = Spread(descriptor->GetFloatAttribute("amplitude"), 0.1f);
    frequency = Spread(descriptor->GetFloatAttribute("frequency"), 0.2f);
}

float QuestSpringPendulum::NodePivot(float x0) const { return down.x > x0 ? left.y : right.y; }

void QuestSpringPendulum::BuildGrid()
{
    // One cell at least, as the other pendulums have.
    FillGrid(std::max(1, static_cast<int>(PictureHeight() / 15.0f)), std::max(1, static_cast<int>(PictureWidth() / 15.0f)));
}

FPoint QuestSpringPendulum::GetNodePosition(int r, int c)
{
    const PendulumNode& n = nodes[r][c];
    // The sides must split at down.x as in NodePivot, or a node would sway with the other side's
    // weight. A node exactly at down.x matches neither side and rests.
    const bool leftSways = left.y > 0.0f && left.y > n.y0 && down.x > n.x0;
    const bool rightSways = right.y > 0.0f && n.y0 < right.y && down.x < n.x0;
    if (leftSways || rightSways)
        return Swayed(n, Sway(r, c));
    return FPoint(n.x0, n.y0);
}

}  // namespace Quest
