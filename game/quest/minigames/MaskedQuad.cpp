#include "game/quest/minigames/MaskedQuad.h"

#include <cmath>

#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The four corners' coordinates (quad order: (x, y), (x + w, y), (x, y + h),
// (x + w, y + h)), turned in pixel space so a picture that is not square
// keeps its proportions, then scaled to the texture's allocation.
void TurnedCorners(const Render::Texture& texture, float w, float h, float degrees, FPoint out[4])
{
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    const FPoint offsets[4] = {FPoint(-w, -h), FPoint(w, -h), FPoint(-w, h), FPoint(w, h)};
    for (int i = 0; i < 4; ++i) {
        const FPoint o = offsets[i] * 0.5f;
        const FPoint turned(o.x * c - o.y * s, o.x * s + o.y * c);
        FPoint uv(w > 0.0f ? turned.x / w + 0.5f : 0.5f, h > 0.0f ? turned.y / h + 0.5f : 0.5f);
        texture.ScaleUV(uv);
        out[i] = uv;
    }
}
}  // namespace

void DrawMaskedQuad(Render::Texture* picture, Render::Texture* mask, const FPoint& centre, float pictureAngle,
                    float maskAngle)
{
    if (picture == nullptr)
        return;
    const IRect rect = picture->GetRect();
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    FPoint first[4];
    FPoint second[4];
    TurnedCorners(*picture, w, h, pictureAngle, first);
    picture->SetAddressMode(1);
    Render::device->BindTexture(picture, 0, 0);
    if (mask) {
        TurnedCorners(*mask, w, h, maskAngle, second);
        mask->SetAddressMode(1);
        Render::device->BindTexture(mask, 1, kMaskCombine);
    } else {
        for (FPoint& p : second)
            p = FPoint();
    }
    Render::DrawQuadStatic(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h, first[0], first[1], first[2], first[3],
                           second[0], second[1], second[2], second[3]);
    if (mask)
        Render::device->BindTexture(nullptr, 1, 0);
}

}  // namespace Quest
