/*
 * Lays a picture out as a grid of quads whose corners can be shifted and faded singly. The
 * constructor derives the resting positions from the picture's size, and Draw adds the current
 * displacements and alphas on each call, so changes show without a rebuild. The texture is a plain
 * pointer that the mesh does not free.
 */
#include "game/decorations/TextureMesh.h"

#include "foundation/Color.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

TextureMesh::TextureMesh(int rowCount, int columnCount, Render::Texture* picture, float right, float bottom)
    : columns(columnCount < 1 ? 1 : columnCount), rows(rowCount < 1 ? 1 : rowCount), textureRight(right),
      textureBottom(bottom), texture(picture)
{
    // One more vertex than cells each way: 4 columns and 3 rows need 5 * 4 = 20 entries.
    const std::size_t count = static_cast<std::size_t>(columns + 1) * static_cast<std::size_t>(rows + 1);
    basePoints.resize(count);
    displacements.assign(count, FPoint(0.0f, 0.0f));
    alphas.assign(count, 255);
    const float w = texture ? static_cast<float>(texture->GetRect().width) : 0.0f;
    const float h = texture ? static_cast<float>(texture->GetRect().height) : 0.0f;
    // A picture 200 wide with textureRight 0.5 and 4 columns gives steps of 25, so the last vertex
    // lies at 100. Without a texture all points are (0, 0).
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j)
            basePoints[Index(i, j)] = FPoint(w / static_cast<float>(columns) * i * (textureRight - textureLeft),
                                             h / static_cast<float>(rows) * j * (textureBottom - textureTop));
}

void TextureMesh::Draw(const FPoint& offset)
{
    Render::RenderDeviceImpl& device = *Render::device;
    if (texture)
        texture->Bind(0, 0);
    device.PushMatrix();
    device.Translate(math::Vector3(offset.x, offset.y, 0.0f));
    const float du = textureRight - textureLeft;
    const float dv = textureBottom - textureTop;
    auto corner = [&](int i, int j) {
        const FPoint p = basePoints[Index(i, j)] + displacements[Index(i, j)];
        return math::Vector3(p.x, p.y, 0.0f);
    };
    auto colour = [&](int i, int j) { return Color(255, 255, 255, alphas[Index(i, j)]); };
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // Opposite corners of the cell in the picture; displacements leave them alone, so the
            // picture stretches with the vertices.
            FPoint a(textureLeft + du * i / columns, textureTop + dv * j / rows);
            FPoint b(textureLeft + du * (i + 1) / columns, textureTop + dv * (j + 1) / rows);
            if (texture) {
                texture->ScaleUV(a);
                texture->ScaleUV(b);
            }
            Render::DrawQuadColored(corner(i, j), corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1),
                                    colour(i, j), colour(i + 1, j), colour(i, j + 1), colour(i + 1, j + 1), a.x, b.x,
                                    a.y, b.y);
        }
    }
    device.PopMatrix();
}
