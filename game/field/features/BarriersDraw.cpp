// The barriers' pictures: the gate panel with its two halves and key, the
// sensor faces, a charged sensor's glow, the key's turn, the breaking gate
// and the editor's box.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/Vector3.h"
#include "game/field/GameField.h"
#include "game/field/features/Barriers.h"
#include "game/state/GameInfo.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DEffects.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kAdditive = 2, kNormal = 0;
// The z axis, so rotation turns a picture within the plane of the screen.
const math::Vector3 kAxis(0, 0, 1);
// The panel's corner from the stone's first square, and the key's travel.
constexpr float kPanelOffset = -4.0f;
// Applied to x and y alike, so at full travel the key sits 10 right and 10 down of its rest, about
// 14 along the diagonal.
constexpr float kKeyTravel = 10.0f;

// Scoped transform: the matrix is pushed on construction and popped when the object leaves its
// block, also on an early continue. Copying is disabled because a second destructor would pop a
// matrix that was pushed once. Scopes may nest; the inner one works in the outer one's
// coordinates.
class Moved {
public:
    Moved(float x, float y, float degrees = 0.0f)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(x, y, 0.0f));
        // Rotation follows translation, so the picture turns about the new origin and not about
        // the field's corner.
        if (degrees != 0.0f)
            Render::device->Rotate(kAxis, degrees);
    }
    ~Moved() { Render::device->PopMatrix(); }
    Moved(const Moved&) = delete;
    Moved& operator=(const Moved&) = delete;
};

void DrawIn(Render::Texture& texture, const IRect& rect)
{
    texture.Bind(0, 0);
    Render::DrawRect(rect);
}

// Leaves the blend mode at normal, not at whatever it was before, so a caller must not count on
// another mode surviving the call.
void DrawAdditive(Render::Texture& texture, const IRect& rect, float alpha)
{
    Render::device->SetBlendMode(kAdditive);
    Render::PushAlpha(alpha);
    DrawIn(texture, rect);
    Render::PopAlpha();
    Render::device->SetBlendMode(kNormal);
}

// The opening of a gate half while its key turns, in degrees.
float OpeningAngle(float fade)
{
    // Closed up to 0.15, then an ease that starts slowly, fully open from 0.45. At fade 0.3 the
    // cosine is taken of 45 degrees, giving (1 - 0.707) * 180, about 53 degrees. The key's turn in
    // DrawBarrier repeats this curve, so change both together or the key and the half drift apart.
    if (fade < 0.15f)
        return 0.0f;
    if (fade < 0.45f)
        return (1.0f - std::cos((fade - 0.15f) / 0.3f * kPi / 2.0f)) * 180.0f;
    return 180.0f;
}

// The point where the ray at the angle leaves the unit square about its centre.
FPoint Exit(float degrees)
{
    const float a = degrees * kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    // The ray stops at the nearer of the vertical and horizontal sides. A component near zero
    // would divide by almost nothing, so its side counts as infinitely far. At 0 degrees t is 0.5
    // and the exit is (1, 0.5); at 45 degrees t is 0.707 and the exit is the corner (1, 1).
    const float t = std::min(std::fabs(c) > 1e-6f ? 0.5f / std::fabs(c) : 1e9f,
                             std::fabs(s) > 1e-6f ? 0.5f / std::fabs(s) : 1e9f);
    // Clamping removes rounding errors that would put the point just outside the texture.
    return FPoint(std::clamp(0.5f + c * t, 0.0f, 1.0f), std::clamp(0.5f + s * t, 0.0f, 1.0f));
}

}  // namespace

void Barriers::FetchTextures()
{
    textures_.panel = Core::resourceManager.GetTexture("#FieldGate_Panel");
    for (int i = 0; i < 3; ++i)
        textures_.sensor[i] = Core::resourceManager.GetTexture("#FieldSensor_" + std::to_string(i));
    textures_.half[0] = Core::resourceManager.GetTexture("#FieldGate_0");
    textures_.half[1] = Core::resourceManager.GetTexture("#FieldGate_1");
    textures_.key = Core::resourceManager.GetTexture("#FieldGateKey");
    panelRect_ = textures_.panel ? textures_.panel->GetAllocatedRect() : IRect();
}

void Barriers::DrawSector(float w, float h, float fromDegrees, float toDegrees)
{
    // An empty sector draws nothing; a gate half ends this way once its opening reaches 180
    // degrees.
    if (toDegrees <= fromDegrees)
        return;
    toDegrees = std::min(toDegrees, fromDegrees + 360.0f);
    // The corners (1, 0), (1, 1), (0, 1), (0, 0) lie at -45, 45, 135 and 225
    // degrees; those between the two rays bound the fan too.
    std::vector<FPoint> rim{Exit(fromDegrees)};
    // Starts at the first corner strictly after the first ray, so a ray that lies on a corner adds
    // no duplicate point. From 45 to 225 the start is -45 + 90 * 2 = 135, and 225 itself is left
    // to the closing ray: the rim is (1, 1), (0, 1), (0, 0), which makes two triangles. Without
    // the corners a triangle would cut straight across them.
    for (float corner = -45.0f + 90.0f * (std::floor((fromDegrees + 45.0f) / 90.0f) + 1.0f); corner < toDegrees;
         corner += 90.0f)
        rim.push_back(Exit(corner));
    rim.push_back(Exit(toDegrees));
    const FPoint centre(0.5f, 0.5f);
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        const FPoint& a = rim[i];
        const FPoint& b = rim[i + 1];
        // The unit square points serve twice: scaled by w and h as positions, and unscaled as
        // texture coordinates, so the picture stays in place while the sector shrinks.
        Render::device->DrawTriangle(centre.x * w, centre.y * h, a.x * w, a.y * h, b.x * w, b.y * h, centre, a, b);
    }
}

void Barriers::Draw(FeatureDrawPass pass)
{
    if (pass == FeatureDrawPass::Main)
        Draw();
}

void Barriers::Draw()
{
    if (!field_)
        return;
    for (auto& barrier : barriers_)
        DrawBarrier(*barrier);
}

void Barriers::DrawBarrier(Barrier& barrier)
{
    BarrierStone* stone = barrier.stone.get();
    const float panelX = stone ? static_cast<float>(stone->column * kSquareSize) + kPanelOffset : 0.0f;
    const float panelY = stone ? static_cast<float>(stone->row * kSquareSize) + kPanelOffset : 0.0f;
    const bool stoneShown = stone && stone->visible;
    // The halves and the key disappear as soon as the gate breaks, while the panel below still
    // fades out.
    const bool piecesShown = stoneShown && stone->state != BarrierStone::kBreaking && stone->state != 4;

    // 1. The panel.
    if (stone && stone->active && stone->visible && textures_.panel) {
        Render::Texture& panel = *textures_.panel;
        Moved at(panelX, panelY);
        switch (stone->state) {
        case BarrierStone::kClosed:
            Render::PushAlpha(field_->GetSquare(stone->column, stone->row)->alpha);
            DrawIn(panel, panelRect_);
            Render::PopAlpha();
            break;
        case BarrierStone::kCracking:
            DrawIn(panel, panelRect_);
            // The additive glow rises quickly and then levels off: progress 0.5 already gives
            // about 0.71.
            DrawAdditive(panel, panelRect_, std::sin(std::clamp(stone->progress, 0.0f, 1.0f) * kPi / 2.0f));
            break;
        case BarrierStone::kBreaking:
            if (stone->progress < 1.0f) {
                Render::PushAlpha(std::cos(stone->progress * kPi / 2.0f));
                DrawIn(panel, panelRect_);
                DrawAdditive(panel, panelRect_, 1.0f);
                Render::PopAlpha();
            }
            break;
        default:
            break;
        }
    }

    // 2. The sensors and their gate halves.
    const IRect faceRect = textures_.sensor[0] ? textures_.sensor[0]->GetRect() : IRect();
    // Centred on the origin, because the transform below moves to the middle of the sensor's
    // square. The first face's size is used for all three faces.
    const IRect centred(-faceRect.width / 2, -faceRect.height / 2, faceRect.width, faceRect.height);
    for (int k = 0; k < 2; ++k) {
        BarrierSensor* sensor = barrier.sensors[k].get();
        if (!sensor || !sensor->active)
            continue;
        // While waiting or filling, each slot has its own face, 1 or 2; from the charge's flight
        // on both share face 0.
        Render::Texture* face = textures_.sensor[sensor->state <= BarrierSensor::kFilling ? 1 + k : 0];
        if (sensor->visible && face) {
            const Square* square = field_->GetSquare(sensor->column, sensor->row);
            Moved at(static_cast<float>(sensor->column * kSquareSize + 22),
                     static_cast<float>(sensor->row * kSquareSize + 22));
            Render::PushAlpha(square->alpha);
            const bool glinting = barrier.timer > 0.0f && barrier.timer < 0.5f && barrier.glintSide == k;
            if (sensor->state == BarrierSensor::kWaiting && glinting) {
                // The shine call takes no rectangle, so the origin moves to the face's top left
                // corner. Doubling the timer runs the shine from 0 to 1 over its half second.
                Moved corner(static_cast<float>(centred.x), static_cast<float>(centred.y));
                for (int twice = 0; twice < 2; ++twice)
                    Render::DrawTextureShine(*face, 5, 5, 4.0f, 2.0f * barrier.timer, 255, Color(255, 255, 255, 255));
            } else {
                DrawIn(*face, centred);
            }
            switch (sensor->state) {
            case BarrierSensor::kFilling: {
                // The count is taken as a percentage and rounded to a step of 255: 50 gives 127.5,
                // then 128 / 255, about 0.502.
                const float filled = static_cast<float>(square->energyCount[0]) / 100.0f * 255.0f;
                DrawAdditive(*face, centred, std::round(filled) / 255.0f);
                break;
            }
            case BarrierSensor::kFlying:
                DrawAdditive(*face, centred, 1.0f);
                break;
            case BarrierSensor::kKeyTurning:
                DrawAdditive(*face, centred, 1.0f - sensor->fade);
                break;
            default:
                break;
            }
            Render::PopAlpha();
        }
        Render::Texture* half = textures_.half[k];
        // The face is already drawn here, so this skips just the half. A finished sensor's half
        // stays gone while the other may still be closed.
        if (!piecesShown || !half || sensor->state == BarrierSensor::kFinished)
            continue;
        Moved at(panelX, panelY);
        if (sensor->state == BarrierSensor::kKeyTurning) {
            const float d = OpeningAngle(sensor->fade);
            half->Bind(0, 0);
            const IRect drawn = half->GetRect();
            const float w = static_cast<float>(drawn.width), h = static_cast<float>(drawn.height);
            // At d = 0 the two sectors meet along the diagonal and cover the full turn. As d grows
            // both retreat from the 45 degree ray in opposite directions, until at 180 each is
            // empty.
            if (k == 0)
                DrawSector(w, h, d + 45.0f, 225.0f);
            else
                DrawSector(w, h, -135.0f, 45.0f - d);
            continue;
        }
        DrawIn(*half, panelRect_);
        // The half's glint starts 0.2 after the sensor's, and its phase reaches 1 at a timer of
        // about 0.91 and stays there.
        if (sensor->state == BarrierSensor::kWaiting && barrier.timer > 0.2f && barrier.glintSide == k)
            for (int twice = 0; twice < 2; ++twice)
                Render::DrawTextureShine(*half, 5, 5, 4.0f, std::min((barrier.timer - 0.2f) * 1.4f, 1.0f), 255,
                                         Color(255, 255, 255, 255));
    }

    // 3. The key, turned by the sensors whose key animation runs.
    if (piecesShown && textures_.key) {
        Render::Texture& key = *textures_.key;
        const IRect size = key.GetAllocatedRect();
        // Half the size back from the origin, so the unshifted key is centred on the point it
        // turns about.
        const FPoint rest(-static_cast<float>(size.width) / 2.0f, -static_cast<float>(size.height) / 2.0f);
        const float cx = panelX + static_cast<float>(panelRect_.width) / 2.0f;
        const float cy = panelY + static_cast<float>(panelRect_.height) / 2.0f;
        bool turning = false;
        for (int k = 0; k < 2; ++k) {
            BarrierSensor* sensor = barrier.sensors[k].get();
            if (!sensor || sensor->state != BarrierSensor::kKeyTurning)
                continue;
            turning = true;
            const float v = sensor->fade;
            // These defaults are the pose between 0.1 and 0.15: slid out, not yet turned. The key
            // then turns, holds, turns back evenly (v = 0.7 gives 90 degrees) and slides home from
            // 0.9 on.
            float shift = 1.0f, angle = 0.0f;
            if (v < 0.1f) {
                shift = v / 0.1f;
            } else if (v < 0.15f) {
            } else if (v < 0.45f) {
                angle = (1.0f - std::cos((v - 0.15f) / 0.3f * kPi / 2.0f)) * 180.0f;
            } else if (v < 0.55f) {
                angle = 180.0f;
            } else if (v < 0.85f) {
                angle = (1.0f - (v - 0.55f) / 0.3f) * 180.0f;
                // Drawing also changes the sensor here. The flag is set in this branch and both
                // later ones, so a long frame that jumps past this range still sets it.
                sensor->done = true;
            } else if (v < 0.9f) {
                sensor->done = true;
            } else {
                shift = 1.0f - (v - 0.9f) / 0.1f;
                sensor->done = true;
            }
            // The second sensor's key turns the other way, matching its half. With both turning,
            // the key is drawn once for each.
            Moved at(cx, cy, k == 0 ? angle : -angle);
            key.Bind(0, 0);
            Render::DrawFRect(rest.x + kKeyTravel * shift, rest.y + kKeyTravel * shift,
                              static_cast<float>(size.width), static_cast<float>(size.height));
        }
        // The resting key is drawn just when no sensor turns it, or it would show beside the
        // moving one.
        if (!turning) {
            Moved at(cx, cy);
            key.Bind(0, 0);
            Render::DrawFRect(rest.x, rest.y, static_cast<float>(size.width), static_cast<float>(size.height));
        }
    }

    // 4. The editor's box.
    GameInfo* info = GameField::Info();
    // The stone is required because the box is placed by it and DrawEditorBox dereferences it.
    if (stone && field_->editMode && field_->editTool == kTool && info && info->IsDeveloperMode())
        DrawEditorBox(barrier);
}

void Barriers::DrawEditorBox(const Barrier& barrier)
{
    const BarrierStone& stone = *barrier.stone;
    // The editor's cursor is the cell under the pointer.
    const IPoint cursor = field_->editorSquare.x >= 0 ? field_->editorSquare : field_->hoverCell;
    const bool onFirst = cursor.x == stone.column && cursor.y == stone.row;
    // Any square linked to this barrier brings up the box, fainter than on the stone's first
    // square and without the numbers.
    if (!onFirst && field_->GetSquare(cursor.x, cursor.y)->barrier != barrier.index)
        return;
    const int x = stone.column * kSquareSize, y = stone.row * kSquareSize;
    if (onFirst) {
        Render::BindFont("ScoreInGame");
        Render::PrintTextAt(x + 4, y + 24, std::to_string(barrier.index));
        Render::BindFont("arial");
        const int sensors = (barrier.sensors[0] ? 1 : 0) + (barrier.sensors[1] ? 1 : 0);
        Render::PushColor(sensors == 2 ? Color(255, 255, 255, 255) : Color(255, 0, 0, 255));
        Render::PrintTextAt(x + 4, y + 4, std::to_string(sensors));
        Render::PopColor();
        Render::PushColor(barrier.stone ? Color(255, 255, 255, 255) : Color(255, 0, 0, 255));
        Render::PrintTextAt(x + 24, y + 4, barrier.stone ? "1" : "0");
        Render::PopColor();
    }
    // The outline is plain colour, so texturing is off for the four lines and must come back on
    // for whatever is drawn next. It frames the stone's first square, not the whole block.
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(0, 159, 255, onFirst ? 191 : 79));
    Render::DrawRect(IRect(x, y, kSquareSize, 1));
    Render::DrawRect(IRect(x, y + kSquareSize - 1, kSquareSize, 1));
    Render::DrawRect(IRect(x, y, 1, kSquareSize));
    Render::DrawRect(IRect(x + kSquareSize - 1, y, 1, kSquareSize));
    Render::PopColor();
    Render::device->EnableTexturing(true);
}
