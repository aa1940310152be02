#pragma once
// The page turners' tests: page mesh caches of flat quads written into the
// working folder, flat page pictures, and the turner elements.

#include "book/book_support.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Vector3.h"

namespace turnertest {

using kittest::Lines;

// Page pictures as read back: the menu page green, the left page grey, the right page blue.
constexpr uint32_t kMenu = 0xFF00FF00u;
constexpr uint32_t kLeft = 0xFF808080u;
constexpr uint32_t kRight = 0xFF0000FFu;
constexpr int kTarget = 64;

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

class TurnerTest : public booktest::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        AddPicture("BookRightPageMenu", kTarget, 100, [](int, int) { return kMenu; });
        AddPicture("BookLeftPage", kTarget, 100, [](int, int) { return kLeft; });
        AddPicture("BookRightPage", kTarget, 100, [](int, int) { return kRight; });
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableTexturing(true);
        Render::device->SetBlendMode(0);
    }

    void WriteCache(const std::string& name, const std::vector<QuadMesh>& meshes, int frames = 21)
    {
        std::ofstream(dir_ / name, std::ios::binary) << PageCache(meshes, frames);
    }

    // The page contents: red over the whole target and beyond it.
    static void DrawRedContents()
    {
        Render::device->EnableTexturing(false);
        FillRect(-1000, -1000, 3000, 3000, 0xFFFF0000u);
        Render::device->EnableTexturing(true);
    }

    static bool IsRed(uint32_t argb) { return argb == 0xFFFF0000u; }
};

}  // namespace turnertest
