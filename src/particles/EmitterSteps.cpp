/*
 * Binds the texture for drawing particles and draws the first quads of a vertex buffer, doing
 * nothing for a count of zero or less.
 */
#include "particles/EmitterSteps.h"

#include "particles/ParticleModule.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace EmitterSteps {

void BindParticleTexture(Render::Texture* texture)
{
    Render::Texture* picture = texture ? texture : GetFallbackParticleTexture();
    if (picture)
        picture->Bind(0, 0);
    else
        Render::device->BindTexture(nullptr, 0, 0);
}

void DrawQuads(VertexBufferIndexed& buffer, int count)
{
    if (count <= 0)
        return;
    // A quad has four corners and two triangles of three indices: 10 quads need 40 vertices and 60
    // indices.
    buffer.SetVertexCount(4 * count);
    buffer.SetIndexCount(6 * count);
    buffer.UploadCount(-1);
    buffer.Draw(-1);
}

} // namespace EmitterSteps
