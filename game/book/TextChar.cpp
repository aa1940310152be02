/*
 * Cuts one glyph out of a bitmap font as a quad and draws it with its own transform and alpha.
 * SetGlyph must have succeeded for the text's own corners and uv to be there; Draw then runs
 * BeginDraw, DrawQuad and EndDraw.
 */
#include "game/book/TextChar.h"

#include "foundation/Vector3.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "render/VertexBuffer.h"

namespace Animation {

bool TextChar::SetGlyph(const std::string& fontName)
{
    if (!Render::IsFontLoaded(fontName))
        return false;
    // The font stays bound afterwards, even when too few vertices make the call return false.
    Render::BindFont(fontName);
    VertexBuffer buffer;
    Render::FillTextVertexBuffer(text, buffer);
    const auto& vertices = buffer.GetVertices();
    if (buffer.GetVertexCount() < 6 || vertices.size() < 6)
        return false;
    // Vertex 5 is the corner opposite vertex 0, so these two alone give size and uv.
    const int picked[4] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i)
        corners[i] = FPoint(vertices[picked[i]].x, vertices[picked[i]].y);
    size = FPoint(vertices[5].x - vertices[0].x, vertices[5].y - vertices[0].y);
    uv = FRect(vertices[0].u, vertices[5].u, vertices[0].v, vertices[5].v);
    return true;
}

void TextChar::BeginDraw()
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x + offset.x, position.y + offset.y, 0.0f));
    // With position (100, 50), no offset and pivot (10, 20), the pivot lands on (110, 70) whatever
    // the scale and angle.
    Render::device->Translate(math::Vector3(pivot.x, pivot.y, 0.0f));
    Render::device->Scale(scale.x, scale.y, 1.0f);
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
    Render::PushAlpha(alpha);
}

void TextChar::DrawQuad()
{
    const auto at = [this](int i) { return math::Vector3(corners[i].x, corners[i].y, 0.0f); };
    Render::device->DrawQuadRectUV(at(0), at(1), at(2), at(3), colours[0], colours[1], colours[2], colours[3], uv);
}

void TextChar::EndDraw()
{
    Render::PopAlpha();
    Render::device->PopMatrix();
}

void TextChar::Draw()
{
    BeginDraw();
    // Overwrites the corner colours; to keep them, call BeginDraw, DrawQuad and EndDraw directly.
    const std::uint32_t colour = Render::device->GetColorARGB();
    for (std::uint32_t& c : colours)
        c = colour;
    DrawQuad();
    EndDraw();
}

}  // namespace Animation
