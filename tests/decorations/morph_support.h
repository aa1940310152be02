#pragma once
// Picture files and morph descriptions for the morph tests.

#include <string>
#include <vector>

#include "game/decorations/Morpher.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "sampledata/PictureWriters.h"

namespace morphtest {

// A one-colour picture registered under the id, its size known at once (as
// the resource lists read it).
inline void AddPicture(const std::string& folder, const std::string& id, int width, int height, uint32_t argb)
{
    const std::string path = folder + "/" + id + ".png";
    sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(width, height, argb)));
    Core::resourceManager.AddTexture(path, id, "MorphTests", false, false);
    Core::resourceManager.GetTexture(id)->ReadImageInfo(path);
}

inline Render::Vertex Place(float x, float y, float p = 0.0f, float q = 0.0f)
{
    Render::Vertex v;
    v.x = x;
    v.y = y;
    v.u = p;
    v.v = q;
    return v;
}

// A rectangle w x h of two triangles, the same shape in both lists.
inline Morpher::Description Rectangle(const std::string& source, const std::string& destination, float w, float h)
{
    Morpher::Description d;
    d.sourceTextureId = source;
    d.destinationTextureId = destination;
    d.transparentSource = source.empty();
    d.transparentDestination = destination.empty();
    d.lifetime = 2.0f;
    d.timeSmoothing = false;
    const Render::Vertex corners[6] = {Place(0, 0), Place(w - 1, 0), Place(0, h - 1),
                                       Place(w - 1, 0), Place(w - 1, h - 1), Place(0, h - 1)};
    for (const Render::Vertex& v : corners) {
        d.sourceList.push_back(v);
        Render::Vertex plain = v;
        plain.u = plain.v = 0.0f;
        d.destinationList.push_back(plain);
    }
    return d;
}

}  // namespace morphtest
