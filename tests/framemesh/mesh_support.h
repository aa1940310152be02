#pragma once
// Mesh cache texts for the tests: a mesh of quads in the xy plane whose
// frame k is moved by k along x.

#include <rapidxml/rapidxml.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "scenegraph/mesh/FrameMesh.h"

namespace meshtest {

struct MeshSpec {
    std::string name = "m";
    int frames = 3;
    std::string attributes;  // extra attributes of the mesh element
    std::string textureId = "";
    // Corners of the faces; the default is one quad of two triangles.
    std::vector<int> faces = {0, 1, 2, 2, 1, 3};
    // (u, v) per vertex; empty: a unit quad's.
    std::vector<std::pair<float, float>> uvs;
    int vertexCountOfFrame1 = -1;  // a short frame when >= 0
    float size = 1.0f;             // quad from (-size, -size) to (size, size)
    float z = 0.0f;
};

inline std::string Number(float f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(f));
    return text;
}

inline std::string MeshXml(const MeshSpec& s)
{
    const float xs[4] = {-s.size, s.size, -s.size, s.size};
    const float ys[4] = {s.size, s.size, -s.size, -s.size};
    std::vector<std::pair<float, float>> uvs = s.uvs;
    if (uvs.empty())
        uvs = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    std::string x = "<mesh name=\"" + s.name + "\" " + s.attributes + "><faces>";
    for (std::size_t i = 0; i + 2 < s.faces.size(); i += 3)
        x += "<face a=\"" + std::to_string(s.faces[i]) + "\" b=\"" + std::to_string(s.faces[i + 1]) + "\" c=\"" +
             std::to_string(s.faces[i + 2]) + "\"/>";
    x += "</faces><texture id=\"" + s.textureId + "\">";
    for (const auto& uv : uvs)
        x += "<uv u=\"" + Number(uv.first) + "\" v=\"" + Number(uv.second) + "\"/>";
    x += "</texture><frames>";
    for (int k = 0; k < s.frames; ++k) {
        x += "<frame>";
        const int count = (k == 1 && s.vertexCountOfFrame1 >= 0) ? s.vertexCountOfFrame1 : 4;
        for (int i = 0; i < count; ++i)
            x += "<vertex x=\"" + Number(xs[i] + float(k)) + "\" y=\"" + Number(ys[i]) + "\" z=\"" + Number(s.z) +
                 "\"/>";
        x += "</frame>";
    }
    return x + "</frames></mesh>";
}

inline std::string CacheXml(const std::vector<MeshSpec>& meshes)
{
    std::string x = "<?xml version=\"1.0\"?>\n<cache>";
    for (const MeshSpec& m : meshes)
        x += MeshXml(m);
    return x + "</cache>";
}

// One mesh loaded from its element text.
class LoadedMesh {
public:
    explicit LoadedMesh(const MeshSpec& spec)
    {
        const std::string xml = MeshXml(spec);
        text_.assign(xml.begin(), xml.end());
        text_.push_back('\0');
        document_.parse<0>(text_.data());
        loaded = mesh.Load(document_.first_node());
    }
    FrameMesh mesh;
    bool loaded = false;

private:
    std::vector<char> text_;
    rapidxml::xml_document<char> document_;
};

}  // namespace meshtest
