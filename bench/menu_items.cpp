// Sixty main menu items of the picture, shadow, mixed and windmill kinds,
// updated and drawn per frame from their list, against drawing the same
// pictures straight at the same places. "ratio" is items time / direct time.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Vector3.h"
#include "game/frontend/MenuItemList.h"
#include "game/frontend/MenuPictureItems.h"
#include "render/ColorStack.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"
#include "sampledata/PictureWriters.h"

namespace {

// Writes a grey picture to disk and registers it in the MenuBench group. The same flag that cuts
// the holes is passed on to AddTexture.
void AddPicture(const std::filesystem::path& folder, const std::string& id, int w, int h, bool holes)
{
    sampledata::Picture picture(w, h, 0xFFC0C0C0u);
    // Clears every other 8 x 8 cell to fully transparent, like a chessboard: pixel (8, 0) is
    // cleared, (8, 8) is kept. Pixels are indexed row by row.
    if (holes)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x / 8 + y / 8) % 2)
                    picture.argb[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 0;
    const std::string path = (folder / (id + ".png")).string();
    sampledata::SaveBytes(path, sampledata::EncodePng(picture));
    Core::resourceManager.AddTexture(path, id, "MenuBench", false, holes);
}

// Builds 60 items by cycling through six cases, which gives 20 plain pictures and 10 each of
// shadows, chests, pyramids and windmills. The direct drawing repeats this cycle and grid, so a
// change here needs the same change there.
std::string ListText()
{
    std::string body;
    for (int i = 0; i < 60; ++i) {
        // Ten columns 75 apart and six rows 95 apart: item 37 is placed at (20 + 7 * 75, 20 + 3 *
        // 95) = (545, 305).
        const std::string at = "<Position x='" + std::to_string(20 + (i % 10) * 75) + "' y='" +
                               std::to_string(20 + (i / 10) * 95) + "'/>";
        // The string ends inside the open id attribute, and each case completes it. Since z is the
        // index, z % 6 later tells an item's kind.
        const std::string z = " z='" + std::to_string(i) + "' id='";
        switch (i % 6) {
        case 0:
        case 1:
            body += "<Texture" + z + "MenuBenchPicture'>" + at + "</Texture>";
            break;
        case 2:
            body += "<BookShadow" + z + "MenuBenchPicture'>" + at + "</BookShadow>";
            break;
        case 3:
            body += "<Chest" + z + "chest'>" + at + "<Item texture='MenuBenchPicture' type='static'/>"
                    "<Mask name='BenchMask' visible='1'/></Chest>";
            break;
        case 4:
            body += "<Pyramid" + z + "pyramid'>" + at + "<Item texture='MenuBenchPicture' type='static'/>"
                    "<Shadow x='-4' y='-4'/><Mask name='BenchMask'/></Pyramid>";
            break;
        default:
            body += "<Windmill" + z + "mill'>" + at + "</Windmill>";
            break;
        }
    }
    return "<Items>" + body + "</Items>";
}

void MenuItemsVersusPictures(benchmark::State& state)
{
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantorel-bench-menu";
    std::filesystem::create_directories(folder);
    AddPicture(folder, "MenuBenchPicture", 64, 64, false);
    AddPicture(folder, "MainMenuBenchMask", 64, 64, true);
    AddPicture(folder, "MainMenuPyramidShadow", 64, 32, false);
    AddPicture(folder, "MainMenuWindmillFan", 64, 64, true);
    AddPicture(folder, "MainMenuWindmillFanNut", 8, 8, false);
    Core::resourceManager.UploadGroup("MenuBench");
    const std::string listPath = (folder / "items.xml").string();
    // The stream is closed at the end of this statement, before the list loads the file.
    std::ofstream(listPath) << ListText();
    Menu::ItemList list;
    list.LoadFromFile(listPath);
    // The plain pictures carry the same id, so the remainder is needed to pick out the ten
    // shadows, z = 2, 8 and so on up to 56.
    for (const auto& item : list.Items())
        if (item->GetId() == "MenuBenchPicture" && item->GetZ() % 6 == 2)
            item->AcceptMessage(Message("hide"));

    // The textures are looked up once, outside the timed code, so the direct side pays for drawing
    // alone.
    Render::Texture* picture = Core::resourceManager.GetTexture("#MenuBenchPicture");
    Render::Texture* mask = Core::resourceManager.GetTexture("#MainMenuBenchMask");
    Render::Texture* shadow = Core::resourceManager.GetTexture("#MainMenuPyramidShadow");
    Render::Texture* fan = Core::resourceManager.GetTexture("#MainMenuWindmillFan");
    Render::Texture* nut = Core::resourceManager.GetTexture("#MainMenuWindmillFanNut");

    float time = 0.0f;
    const auto items = [&] {
        headless.BeginFrame();
        list.Update(0.016f);
        time += 0.016f;
        // The shadows hide and show again, the windmills gust now and then.
        if (time > 3.0f) {
            // At 0.016 per frame the limit is passed about every 188 frames.
            time = 0.0f;
            // The message goes to all items. Those at z = 2, 14, 26, 38 and 50, half of the
            // shadows, get "show"; the rest get "hide".
            for (const auto& item : list.Items())
                item->AcceptMessage(Message(item->GetZ() % 12 == 2 ? "show" : "hide"));
        }
        list.Draw();
        headless.EndFrame();
    };
    // Draws the same grid in index order with plain calls. Shadow items have no case of their own
    // and are drawn as the ordinary picture.
    const auto pictures = [&] {
        headless.BeginFrame();
        for (int i = 0; i < 60; ++i) {
            const IPoint at(20 + (i % 10) * 75, 20 + (i / 10) * 95);
            switch (i % 6) {
            case 3:
                picture->Draw(at);
                mask->Draw(at);
                break;
            case 4:
                // The shadow uses the same -4, -4 offset as the list and is drawn first, so the
                // picture covers it.
                shadow->Draw(IPoint(at.x - 4, at.y - 4));
                picture->Draw(at);
                break;
            case 5:
                // The position is the centre of the windmill: half of the 64-pixel fan is 32 and
                // half of the 8-pixel nut is 4. The fan is drawn twice, one pixel apart, with the
                // nut on top.
                fan->Draw(IPoint(at.x - 31, at.y - 32));
                fan->Draw(IPoint(at.x - 32, at.y - 32));
                nut->Draw(IPoint(at.x - 4, at.y - 4));
                break;
            default:
                picture->Draw(at);
                break;
            }
        }
        headless.EndFrame();
    };
    bench::RunWithRatio(state, items, pictures);
    // Reports the number of items the list really holds, so a list that loaded short shows up
    // beside the ratio.
    state.counters["items"] = double(list.Items().size());
    list.Clear();
    std::filesystem::remove_all(folder);
}
BENCHMARK(MenuItemsVersusPictures)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
