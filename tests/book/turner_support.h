#pragma once
// The page turners' tests: page mesh caches of flat quads written into the
// working folder, flat page pictures, and the turner elements.

#include "book/book_support.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "book/page_cache.h"
#include "foundation/Vector3.h"

namespace turnertest {

using pagecache::PageCache;
using pagecache::Place;
using pagecache::QuadMesh;

using kittest::Lines;

// Page pictures as read back: the menu page green, the left page grey, the right page blue.
constexpr uint32_t kMenu = 0xFF00FF00u;
constexpr uint32_t kLeft = 0xFF808080u;
constexpr uint32_t kRight = 0xFF0000FFu;
constexpr int kTarget = 64;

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
