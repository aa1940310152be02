// A picture file read into a hidden-object and a spot-the-difference scene,
// and a "MosaicSettings" element read into a mosaic, both from the input (the
// picture file before a line "%%", the settings after it). Each game is then
// clicked, hinted, moved and advanced for a few frames.

#include <tinyxml.h>

#include "MM/Manager.h"
#include "app/LuaRuntime.h"
#include "lua.h"
#include "foundation/XmlDocument.h"
#include "foundation/Message.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TextureFuzzing.h"
#include "game/cardgames/HoScene.h"
#include "game/cardgames/MosaicGrid.h"
#include "game/cardgames/MosaicTexture.h"
#include "game/cardgames/StdScene.h"
#include "game/questeffects/EffectText.h"
#include "render/PngWriter.h"

namespace {

class NoPicture : public MosaicTextureInterface {
public:
    IRect GetRect() override { return IRect(0, 0, 295, 406); }
    void DrawPart(int, int, int, int) override {}
    void DrawPartAt(int, int, const IRect&) override {}
};

// Two small pictures the files may name: an opaque square and a ring.
void WritePictures()
{
    static const bool written = [] {
        fuzz::WriteWorkFile("probe.txt", "");
        std::vector<unsigned char> pixels(16 * 16 * 4, 0xFF);
        Render::WritePngBgraBottomUp("a.png", 16, 16, pixels.data());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 16)
                    pixels[(y * 16 + x) * 4 + 3] = 0;
        Render::WritePngBgraBottomUp("b.png", 16, 16, pixels.data());
        return true;
    }();
    (void)written;
}

void PlayHiddenObject(const std::string& file)
{
    EffectText titles("", "");
    Ho::Scene scene;
    scene.Start(file, &titles, true);
    std::vector<FPoint> points{FPoint(0, 0), FPoint(-3, 7), FPoint(1e9f, -1e9f)};
    for (const auto& item : scene.GetItems())
        points.push_back(item->GetPosition());
    for (const FPoint& p : points)
        scene.Click(p);
    scene.ShowHint();
    for (int i = 0; i < 12; ++i) {
        scene.Update(0.3f);
        titles.Update(0.3f);
    }
    scene.IsFinished();
    scene.Complete();
    scene.Update(0.3f);
    scene.Clear();
}

void PlayDifferences(const std::string& file)
{
    StdScene scene;
    scene.Load(file);
    std::vector<IPoint> points{IPoint(0, 0), IPoint(72, 200), IPoint(500, 300)};
    for (const auto& item : scene.GetItems()) {
        const IPoint at = item->GetPosition().ToIPoint();
        if (at.x > -100000 && at.x < 100000 && at.y > -100000 && at.y < 100000) {
            points.push_back(at + IPoint(82, 132));
            points.push_back(at + IPoint(420, 132));
        }
    }
    for (const IPoint& p : points) {
        scene.MouseMove(p);
        scene.Click(p);
    }
    scene.ShowHint();
    for (int i = 0; i < 12; ++i)
        scene.Update(0.3f);
    scene.IsFinished();
    scene.Complete();
}

void PlayMosaic(const std::string& settings, bool tutorial)
{
    TiXmlDocument document;
    Xml::ParsePaddedText(document, settings);
    MosaicGrid grid(document.RootElement());
    NoPicture picture;
    grid.StartGame(&picture, tutorial);
    grid.AcceptMessage(Message("SetMosaicStateTutorial2"));
    for (int i = 0; i < 10; ++i)
        grid.Update(0.5f);
    for (const IPoint& p : {IPoint(0, 0), IPoint(50, 50), IPoint(150, 200), IPoint(290, 400), IPoint(-1, 9000)}) {
        grid.MouseMove(p);
        grid.Click(p);
        grid.Turn();
    }
    grid.ShowHint();
    for (int i = 0; i < 6; ++i)
        grid.Update(0.5f);
    grid.Solve();
    for (int i = 0; i < 4; ++i)
        grid.Update(0.5f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        // The games' sounds need no device here; opening one is no part of the input.
        MM::Manager::Instance().Shutdown();
        Lua_CreateState();
        Lua_DoString("function BookHiddenObjectClick(id) return id ~= 'no' end");
        return true;
    }();
    (void)ready;
    const std::string input = fuzz::Bytes(data, size);
    const std::size_t split = input.find("\n%%\n");
    const std::string pictureFile = input.substr(0, split);
    const std::string settings = split == std::string::npos ? input : input.substr(split + 4);
    WritePictures();
    const std::string file = fuzz::WriteWorkFile("pictures.xml", pictureFile);
    // The pictures this input names go with it.
    fuzz::OnDemandTextureScope textures;
    PlayHiddenObject(file);
    PlayDifferences(file);
    PlayMosaic(settings, size % 2 == 1);
    // The script calls' garbage goes with the input.
    lua_gc(Lua_MainState, LUA_GCCOLLECT, 0);
    return 0;
}
