/*
 * Animates two lids that react to the message "turn". The closing lid hides its own picture and
 * drives two morphs from 0 to 1 over its close time, then hides them too. The opening lid is shown
 * as a grid of quads: Init gives each vertex a weight, Bend sums the fading kicks into one number,
 * and Draw shifts each vertex vertically by the product. Its Update does nothing until dormant is
 * 0, which "turn" or a loaded record brings about.
 */
#include "game/quest/objects/QuestLids.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "game/decorations/MorphMap.h"
#include "game/decorations/Morpher.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/objects/ObjectRecords.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

QuestCloseLid::~QuestCloseLid() = default;

void QuestCloseLid::Init()
{
    QuestItem::Init();
    closeTime = descriptor->GetFloatAttribute("time");
    morph = MorphMap::Get().Find(descriptor->GetAttribute("nameMorph"));
    morph2Name = descriptor->GetAttribute("nameMorph2");
    morph2 = MorphMap::Get().Find(morph2Name);
    // The morphs are shared by name: these settings hold for every holder.
    for (Morpher* m : {morph.get(), morph2.get()}) {
        if (!m)
            continue;
        m->x = descriptor->GetFloatAttribute("xMorph");
        m->y = descriptor->GetFloatAttribute("yMorph");
        m->visible = false;
        m->direction = 1;
        m->active = true;
        m->SetProgress(0.0f);
    }
}

void QuestCloseLid::SetMorphsVisible(bool visible)
{
    if (morph)
        morph->visible = visible;
    if (morph2)
        morph2->visible = visible;
}

void QuestCloseLid::AcceptMessage(std::string text)
{
    if (text != "turn")
        return;
    SetMorphsVisible(true);
    SetVisible(false);
    closeProgress = 0.0f;
    closeState = 0;
}

void QuestCloseLid::Update(float dt)
{
    // State 2 is idle, both before the first "turn" and after closing; state 0 is the closing
    // itself.
    if (closeState == 2)
        return;
    // A time of 0 or less closes the lid in this update.
    closeProgress = closeTime > 0.0f ? closeProgress + dt / closeTime : 2.0f;
    if (closeState != 0)
        return;
    if (closeProgress > 1.0f) {
        closeState = 2;
        SetMorphsVisible(false);
        return;
    }
    if (morph)
        morph->SetProgress(closeProgress);
    if (morph2)
        morph2->SetProgress(closeProgress);
}

void QuestCloseLid::Draw()
{
    QuestItem::Draw();
    if (morph2 && morph2->visible)
        morph2->Draw();
    if (morph && morph->visible)
        morph->Draw();
}

void QuestOpenLid::Init()
{
    QuestItem::Init();
    Render::Texture* texture = descriptor->GetTexture();
    const IRect rect = texture ? texture->GetRect() : IRect();
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    const FPoint p = descriptor->GetPosition();
    // The fixed points are scene coordinates; adding half the size and subtracting the centre p
    // turns them into picture coordinates with the origin at the top left.
    const FPoint a = FPoint(w / 2 + 270, h / 2 + 201) - p;
    const FPoint b = FPoint(w / 2 + 366, h / 2 + 211) - p;
    const FPoint c = FPoint(w / 2 + 202, h / 2 + 241) - p;
    // Both slopes come from differences, so p cancels out: g = 10 / 96, about 0.104, and k = 40 /
    // -68, about -0.588.
    const float g = (b.y - a.y) / (b.x - a.x);
    const float k = (c.y - a.y) / (c.x - a.x);
    // At least one cell each way: a picture under 15 pixels would divide by 0.
    cols = std::max(1, static_cast<int>(w / 15));
    rows = std::max(1, static_cast<int>(h / 15));
    const float norm = std::sqrt(g * g + 1.0f);
    // Vertices outnumber cells by one in each direction: a width of 100 gives 6 cells and 7
    // vertices per row.
    grid.assign(static_cast<std::size_t>(rows) + 1, std::vector<Vertex>(static_cast<std::size_t>(cols) + 1));
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j) {
            Vertex& v = grid[i][j];
            v.x = w / static_cast<float>(cols) * static_cast<float>(j);
            v.y = static_cast<float>(i) * h / static_cast<float>(rows);
            // This is the height, at this x, of a line with slope k that crosses the left edge at
            // c.y. Vertices below both it and the line y = g * x + 20 are weighted by their
            // distance from the latter, norm turning a vertical gap into a perpendicular one.
            // Above the hinge the weight is taken at hinge height, so it is constant up the
            // column.
            const float hinge = c.y + k * v.x;
            if (v.y > g * v.x + 20 && v.y > hinge)
                v.weight = std::abs(g * v.x - v.y + 20) / norm;
            else if (v.y < hinge)
                v.weight = std::abs(g * v.x - hinge + 20) / norm;
            else
                v.weight = 0.0f;
        }
}

float QuestOpenLid::Bend() const
{
    float b = 0.0f;
    // Each kick is one sine wave that fades to nothing. The -0.3 kick of "turn" at progress 0.25
    // gives 1 * -0.3 * 0.75 = -0.225, which is clamped to -0.2.
    for (const Kick& kick : kicks)
        b += std::sin(math::TwoPi * kick.progress) * kick.amplitude * (1.0f - kick.progress);
    return math::Clamp(-0.2f, 0.2f, b);
}

void QuestOpenLid::Draw()
{
    Render::Texture* texture = descriptor->GetTexture();
    if (!isVisible || !texture || grid.empty())
        return;
    if (fadingOut)
        Render::PushAlpha(1.0f - fadeOutProgress);
    const IRect rect = texture->GetRect();
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    const FPoint& p = descriptor->GetPosition();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(p.x, p.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), descriptor->GetAngle());
    Render::device->Scale(descriptor->GetXZoom(), descriptor->GetYZoom(), 1.0f);
    Render::PushAlpha(static_cast<float>(descriptor->GetAlpha()) / 255.0f);
    texture->Bind(0, 0);
    const float b = Bend();
    const auto corner = [&](int i, int j) {
        const Vertex& v = grid[i][j];
        return math::Vector3(v.x - w / 2, v.y - h / 2 - b * v.weight, 0.0f);
    };
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            FRect position;
            FRect uv(static_cast<float>(j) / cols, static_cast<float>(j + 1) / cols, static_cast<float>(i) / rows,
                     static_cast<float>(i + 1) / rows);
            texture->ScaleUVRect(position, uv);
            Render::DrawQuad(corner(i, j), corner(i, j + 1), corner(i + 1, j), corner(i + 1, j + 1), uv.xStart,
                             uv.xEnd, uv.yStart, uv.yEnd);
        }
    Render::PopAlpha();
    Render::device->PopMatrix();
    if (fadingOut)
        Render::PopAlpha();
}

void QuestOpenLid::Update(float dt)
{
    // The kick timer does not advance either, which keeps mouse moves from adding kicks to a lid
    // that has not been turned.
    if (dormant != 0)
        return;
    kickTimer += dt / kickInterval;
    for (Kick& kick : kicks)
        kick.progress += dt / kickTime;
    for (auto it = kicks.begin(); it != kicks.end(); ++it)
        if (it->progress > 1.0f) {
            // Erasing invalidates the iterator, so the loop stops; another finished kick waits for
            // the next update.
            kicks.erase(it);
            break;
        }
}

void QuestOpenLid::MouseMove(const IPoint& p)
{
    if (isVisible && kickTimer > 1.0f) {
        // Reset even on a miss, so the hit test runs at most once per kickInterval.
        kickTimer = 0.0f;
        if (IsOver(p)) {
            dormant = 0;
            // Pixel moves are whole numbers, so the kick is -0.05, 0 or 0.05: a move of 3 gives
            // 0.15, clamped to 0.05.
            kicks.push_back({0.0f, math::Clamp(-0.05f, 0.05f, static_cast<float>(p.y - lastMouse.y) * 0.05f)});
        }
    }
    lastMouse = p;
}

bool QuestOpenLid::IsOver(const IPoint& p)
{
    Render::Texture* texture = descriptor->GetTexture();
    if (!texture)
        return false;
    const IRect rect = texture->GetRect();
    const FPoint& c = descriptor->GetPosition();
    const float x = static_cast<float>(p.x);
    const float y = static_cast<float>(p.y);
    if (!(x > c.x - rect.width / 2.0f && x < c.x + rect.width / 2.0f && y > c.y - rect.height / 2.0f &&
          y < c.y + rect.height / 2.0f))
        return false;
    // Tries 121 points around the pointer, so a near miss of up to 5 pixels in x and y still
    // counts.
    for (int dx = -5; dx <= 5; ++dx)
        for (int dy = -5; dy <= 5; ++dy)
            if (descriptor->ContainsPoint(p + IPoint(dx, dy)))
                return true;
    return false;
}

void QuestOpenLid::AcceptMessage(std::string text)
{
    if (text != "turn")
        return;
    dormant = 0;
    SetVisible(true);
    kicks.push_back({0.0f, -0.3f});
}

bool QuestOpenLid::SaveState()
{
    if (!QuestItem::SaveState())
        return false;
    // Kicks in progress are not saved; this record keeps just the lid's readiness to react.
    std::int32_t d = dormant;
    return SerializeInt(d);
}

bool QuestOpenLid::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    std::int32_t d = 0;
    if (!SerializeInt(d))
        return false;
    if (d < 0 || d > 1)
        return RefuseRecord(objectId, "lid dormant");
    dormant = d;
    return true;
}

}  // namespace Quest
