#pragma once
// Page mesh caches of flat quads, one per named mesh, placed frame by frame.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pagecache {

// Where a quad of one frame lies: centre and half size in the xy plane.
struct Place {
    float x = 0.0f;
    float y = 0.0f;
    float half = 1.0f;
};

struct QuadMesh {
    std::string name;
    std::function<Place(int)> place;
};

inline std::string Num(float f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(f));
    return text;
}

// Each mesh one quad of two triangles facing the camera, u from left to
// right and v from bottom to top.
inline std::string PageCache(const std::vector<QuadMesh>& meshes, int frames)
{
    std::string x = "<?xml version=\"1.0\"?>\n<cache>";
    for (const QuadMesh& m : meshes) {
        x += "<mesh name=\"" + m.name + "\"><faces><face a=\"0\" b=\"2\" c=\"1\"/><face a=\"2\" b=\"3\" c=\"1\"/>"
             "</faces><texture id=\"\"><uv u=\"0\" v=\"1\"/><uv u=\"1\" v=\"1\"/><uv u=\"0\" v=\"0\"/>"
             "<uv u=\"1\" v=\"0\"/></texture><frames>";
        for (int k = 0; k < frames; ++k) {
            const Place p = m.place(k);
            const float xs[4] = {p.x - p.half, p.x + p.half, p.x - p.half, p.x + p.half};
            const float ys[4] = {p.y + p.half, p.y + p.half, p.y - p.half, p.y - p.half};
            x += "<frame>";
            for (int i = 0; i < 4; ++i)
                x += "<vertex x=\"" + Num(xs[i]) + "\" y=\"" + Num(ys[i]) + "\" z=\"0\"/>";
            x += "</frame>";
        }
        x += "</frames></mesh>";
    }
    return x + "</cache>";
}

}  // namespace pagecache
