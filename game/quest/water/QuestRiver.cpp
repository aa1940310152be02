/*
 * Draws a river picture, and beneath it an optional ground picture, as meshes whose vertices sway
 * on a sine wave. Init finds the ground, reads the reveal settings and builds the grids, which
 * hold resting positions; WaveVertex works out the sway anew at drawing time. A message starts the
 * reveal, Update advances it until the river is fully shown, and Draw reads the resulting state.
 * Both layers share the clock, state and progress, so they move and appear together.
 */
#include "game/quest/water/QuestRiver.h"

#include <algorithm>
#include <cmath>

#include "foundation/Color.h"
#include "foundation/MathUtils.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

QuestRiver::QuestRiver(QuestItemDescriptor* d, const QuestItemSet& itemSet) : QuestItemMessage(d), items(itemSet)
{
    amplitude = d->GetFloatAttribute("amplitude");
    frequency = d->GetFloatAttribute("frequency");
}

void QuestRiver::Init()
{
    QuestItemMessage::Init();
    // Cleared first, so that a missing item or one without a picture leaves the river without a
    // ground.
    hasGround = false;
    groundTexture = nullptr;
    if (descriptor->HasAttribute("groundTexture")) {
        groundId_ = descriptor->GetAttribute("groundTexture");
        if (QuestItem* ground = FindQuestObject(items, groundId_)) {
            groundTexture = ground->GetDescriptor()->GetTexture();
            hasGround = groundTexture != nullptr;
        }
    }
    if (descriptor->HasAttribute("showTime")) {
        showTime = descriptor->GetFloatAttribute("showTime");
        // The direction is read only along with a show time, and a word other than the three
        // tested counts as the bottom.
        if (descriptor->HasAttribute("showDirection")) {
            const std::string& direction = descriptor->GetAttribute("showDirection");
            if (direction == "RIGHT")
                showDirection = kRight;
            else if (direction == "LEFT")
                showDirection = kLeft;
            else if (direction == "TOP")
                showDirection = kTop;
            else
                showDirection = kBottom;
        }
    }
    // Has to follow the ground lookup, because the ground's grid is measured from its texture.
    BuildGrids();
}

// Splits the picture into cells of about 10 pixels, at least one each way, and stores their
// corners, one more per direction than there are cells. A picture of 256 x 64 gives 25 columns and
// 6 rows, so 7 x 26 vertices spaced 10.24 and 10.67 apart. Without a texture the grid stays empty,
// and DrawGrid then draws nothing.
void QuestRiver::BuildGrid(Render::Texture* texture, float amplitude, Grid& grid, float& rows, float& columns)
{
    grid.clear();
    rows = columns = 1.0f;
    if (!texture)
        return;
    const IRect rect = texture->GetRect();
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    columns = static_cast<float>(std::max(1, rect.width / 10));
    rows = static_cast<float>(std::max(1, rect.height / 10));
    const int r = static_cast<int>(rows);
    const int c = static_cast<int>(columns);
    grid.resize(static_cast<std::size_t>(r) + 1);
    for (int i = 0; i <= r; ++i) {
        grid[i].resize(static_cast<std::size_t>(c) + 1);
        for (int j = 0; j <= c; ++j)
            grid[i][j] = RiverVertex{w / columns * static_cast<float>(j), h / rows * static_cast<float>(i), amplitude};
    }
}

void QuestRiver::BuildGrids()
{
    BuildGrid(descriptor->GetTexture(), amplitude, riverGrid, riverRows, riverColumns);
    if (hasGround)
        BuildGrid(groundTexture, amplitude, groundGrid, groundRows, groundColumns);
    else
        groundGrid.clear();
}

// Shifts a vertex by the same amount in x and y, so it swings along a diagonal by at most
// amplitude / divisor: an amplitude of 20 moves the river by up to 2 pixels and the ground by
// about 1.4. A position outside the grid yields (0, 0).
FPoint QuestRiver::WaveVertex(const Grid& grid, int row, int col, float divisor) const
{
    if (row < 0 || row >= static_cast<int>(grid.size()) || col < 0 || col >= static_cast<int>(grid[row].size()))
        return FPoint(0.0f, 0.0f);
    const RiverVertex& v = grid[row][col];
    // The division is between integers, so columns 0 and 1 of a row share a phase, and each row
    // adds 9 radians. Row 1, column 3 gives 21 / 2 = 10.
    const float k = static_cast<float>((col + 18 * row) / 2);
    const float d = std::sin(frequency * waveClock + k) * v.amplitude / divisor;
    return FPoint(v.x + d, v.y + d);
}

FPoint QuestRiver::GetRiverVertex(int row, int col) { return WaveVertex(riverGrid, row, col, 10.0f); }

FPoint QuestRiver::GetGroundVertex(int row, int col) { return WaveVertex(groundGrid, row, col, 14.0f); }

// Draws one layer centred on the position: the last translation puts the picture's middle at the
// origin, so scaling and rotation act around it. Neighbouring cells compute their common corners
// from the same grid entries, which keeps the mesh closed while it sways.
void QuestRiver::DrawGrid(const Grid& grid, float rowsF, float columnsF, Render::Texture* texture,
                          const FPoint& position, float angle, float xScale, float yScale, int alpha, float divisor)
{
    if (!texture || grid.empty())
        return;
    const IRect rect = texture->GetRect();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Scale(xScale, yScale, 1.0f);
    Render::device->Translate(
        math::Vector3(-static_cast<float>(rect.width) / 2.0f, -static_cast<float>(rect.height) / 2.0f, 0.0f));
    Render::PushAlpha(static_cast<float>(alpha) / 255.0f);
    texture->Bind(0, 0);
    FPoint a(0.0f, 0.0f);
    FPoint b(1.0f, 1.0f);
    texture->ScaleUV(a);
    texture->ScaleUV(b);
    const int rows = static_cast<int>(rowsF);
    const int columns = static_cast<int>(columnsF);
    const bool byColumns = showDirection == kRight || showDirection == kLeft;
    const int bands = byColumns ? columns : rows;
    // The share of the whole reveal that one band takes; bands follow one another across the
    // picture, as columns for right and left and as rows otherwise.
    const float s = 1.0f / static_cast<float>(bands);
    const auto vertex = [&](int i, int j) {
        const FPoint p = WaveVertex(grid, i, j, divisor);
        return math::Vector3(p.x, p.y, 0.0f);
    };
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const float u0 = a.x + (b.x - a.x) * static_cast<float>(j) / columnsF;
            const float u1 = a.x + (b.x - a.x) * static_cast<float>(j + 1) / columnsF;
            const float v0 = a.y + (b.y - a.y) * static_cast<float>(i) / rowsF;
            const float v1 = a.y + (b.y - a.y) * static_cast<float>(i + 1) / rowsF;
            const math::Vector3 c1 = vertex(i, j), c2 = vertex(i, j + 1), c3 = vertex(i + 1, j), c4 = vertex(i + 1, j + 1);
            if (state != kRevealing) {
                Render::DrawQuad(c1, c2, c3, c4, u0, u1, v0, v1);
                continue;
            }
            // The band of this row (or column) and how far the reveal is into it.
            const int band = byColumns ? j : i;
            // Right and top begin at band 0, the other two at the last band.
            const bool fromLow = showDirection == kTop || showDirection == kRight;
            const float start = static_cast<float>(fromLow ? band : bands - 1 - band) * s;
            if (start + s < progress) {
                Render::DrawQuad(c1, c2, c3, c4, u0, u1, v0, v1);
                continue;
            }
            const float f = std::max(0.0f, std::min(progress - start, s));
            // With 10 bands and progress 0.225, bands 0 and 1 are complete and band 2 is a quarter
            // done: its trailing edge has alpha 32 + 128 = 160 and its leading edge 64. Bands not
            // yet reached need the explicit 0, as the formula alone would show them at 128. The
            // cap is needed at the end of a band, where the sum is 256.
            const int comeFrom = progress <= start ? 0 : std::min(math::Round(128.0f * f / s) + 128, 255);
            const int goTo = std::min(math::Round(255.0f * f / s), 255);
            // The trailing edge is on the low side when the reveal starts at band 0, and on the
            // high side otherwise.
            const int low = fromLow ? comeFrom : goTo;
            const int high = fromLow ? goTo : comeFrom;
            const Color lowColor(255, 255, 255, static_cast<std::uint8_t>(low));
            const Color highColor(255, 255, 255, static_cast<std::uint8_t>(high));
            if (byColumns)
                Render::DrawQuadColored(c1, c2, c3, c4, lowColor, highColor, lowColor, highColor, u0, u1, v0, v1);
            else
                Render::DrawQuadColored(c1, c2, c3, c4, lowColor, lowColor, highColor, highColor, u0, u1, v0, v1);
        }
    }
    Render::PopAlpha();
    Render::device->PopMatrix();
}

// The ground goes first so that the river covers it. It follows its own item's position, angle and
// alpha but takes no zoom from it, while the river uses its own descriptor's zoom.
void QuestRiver::Draw()
{
    if (state == kHidden)
        return;
    if (hasGround) {
        // The ground item may be gone since Init: asked again every frame.
        if (QuestItem* ground = FindQuestObject(items, groundId_)) {
            const QuestItemDescriptor* g = ground->GetDescriptor();
            DrawGrid(groundGrid, groundRows, groundColumns, groundTexture, g->GetPosition(), g->GetAngle(), 1.0f, 1.0f,
                     g->GetAlpha(), 14.0f);
        }
    }
    DrawGrid(riverGrid, riverRows, riverColumns, descriptor->GetTexture(), descriptor->GetPosition(),
             descriptor->GetAngle(), descriptor->GetXZoom(), descriptor->GetYZoom(), descriptor->GetAlpha(), 10.0f);
}

void QuestRiver::Update(float dt)
{
    QuestItemMessage::Update(dt);
    // The wave clock runs only in this state, so the mesh holds still during a reveal.
    if (state == kShown) {
        waveClock += dt;
    } else if (state == kRevealing) {
        if (progress < 1.0f)
            progress += showTime > 0.0f ? dt / showTime : 1.0f;
        // Written as a negation so that a progress that is not a number also ends the reveal.
        if (!(progress < 1.0f)) {
            progress = 1.0f;
            state = kShown;
        }
    }
}

// Any text will do. Progress is not rewound, so a message after a finished reveal goes back to
// kShown at the next update instead of playing it again.
void QuestRiver::AcceptMessage(std::string) { state = showTime > 0.0f ? kRevealing : kShown; }

bool QuestRiver::SaveState()
{
    // Only the state is stored after the base class's data; neither the progress nor the wave
    // clock is saved.
    std::int32_t value = state;
    return QuestItemMessage::SaveState() && SerializeInt(value);
}

bool QuestRiver::LoadState()
{
    if (!QuestItemMessage::LoadState())
        return false;
    // Values outside the range from kHidden to kShown are refused before state is touched. The
    // check relies on those two being the lowest and highest states.
    std::int32_t value = 0;
    if (!SerializeInt(value) || value < kHidden || value > kShown)
        return false;
    // A reveal in progress is completed.
    state = value == kRevealing ? kShown : value;
    if (state == kShown)
        progress = 1.0f;
    return true;
}

}  // namespace Quest
