// A four-page turn of the book (card 2 to card 13) held half way: one frame
// drawn as the book draws itself while pages turn (the book into its
// full-screen target, then that picture and the turning pages) beside the same
// book and pages drawn directly. "ratio" is the target frame's time over the
// direct frame's; "draws" and "draws_unbatched" count the GL draw calls of one
// frame with the device's batching on and off ("_direct" for the direct one).

#include "render_harness.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "foundation/XmlDocument.h"
#include "game/book/BookPosition.h"
#include "game/book/BookWidget.h"
#include "game/state/GameInfo.h"
#include "render/ResourceManagerImpl.h"
#include "sampledata/PictureWriters.h"
#include "support/TempFolder.h"

namespace {

void AddPicture(const std::filesystem::path& folder, const std::string& id, int width, int height, uint32_t colour)
{
    const std::string path = (folder / (id + ".png")).string();
    sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(width, height, colour)));
    Core::resourceManager.AddTexture(path, id, "BenchBook", false, false);
}

void BookTurnThroughTargetVersusDirect(benchmark::State& state)
{
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::filesystem::path saved = std::filesystem::current_path();
    testsupport::TempFolder folder("vantorel-bench-book-");
    std::filesystem::current_path(folder.Path());
    std::filesystem::create_directories("Cards");
    std::filesystem::create_directories("Meshes");
    std::filesystem::copy_file(std::filesystem::path(VANTOREL_SAMPLE_DIR) / "Meshes/page.xml", "Meshes/page.xml");
    std::ofstream("Cards/card.xml", std::ios::binary)
        << "<Card><Layers><Texture textureId='BenchCard' x='0' y='0'/></Layers>"
           "<Stages><Stage><ShowTexture textureId='BenchCard' time='0'/></Stage><Stage/></Stages></Card>";
    {
        std::ofstream list("Cards/!List.xml", std::ios::binary);
        list << "<Book><GameFlow>";
        for (int i = 0; i < 16; ++i)
            list << "<Card id='" << i << "' filename='Cards/card.xml'/>";
        list << "</GameFlow><Finish><Faeries filename='Cards/finish.xml'/></Finish></Book>";
    }
    std::ofstream("Cards/finish.xml", std::ios::binary) << "<Finish/>";
    // The sample's pictures in size: the window-wide background, the cover,
    // the pages, the bookmark strips and a card.
    AddPicture(folder.Path(), "MainBackground", 1116, 600, 0xFF302010u);
    AddPicture(folder.Path(), "BookBackground", 800, 600, 0xFF6A2A1Au);
    AddPicture(folder.Path(), "BookRightPage", 360, 500, 0xFFF4E8C8u);
    AddPicture(folder.Path(), "BookLeftPage", 360, 500, 0xFFEFE2C0u);
    for (const char* id : {"BookLeftBmkActive", "BookRightBmkActive", "BookLeftBmkShadows", "BookRightBmkShadows"})
        AddPicture(folder.Path(), id, 32, 128, 0xFF4060D0u);
    AddPicture(folder.Path(), "BenchCard", 295, 406, 0xFF70B0E0u);
    Core::resourceManager.UploadGroup("BenchBook");

    GameInfo info;
    info.SetSaveFolder(folder.Path());
    info.AddNewPlayer("Bench");
    info.setActivePlayer("Bench");
    info.SetQuest(false);
    info.DebugSetMinigame(false);
    info.SetLevel(56);
    SetBookCard(info, 2);

    Xml::TiXmlDocument sample;
    const std::string samplePath = (std::filesystem::path(VANTOREL_SAMPLE_DIR) / "Layers/Book.xml").string();
    const bool loaded = sample.LoadFile(samplePath.c_str());
    const TiXmlElement* layer = loaded ? sample.RootElement()->FirstChildElement("Layer") : nullptr;
    const TiXmlElement* element =
        layer ? layer->FirstChildElement("Controls")->FirstChildElement("BookWidget") : nullptr;
    if (!element) {
        state.SkipWithError("no sample book");
        std::filesystem::current_path(saved);
        return;
    }
    {
        BookWidget book("BookWidget", element);
        book.SetStateFields(2, 2);
        book.AcceptMessage(Message("InitCardsResources"));
        frame.BeginFrame();
        book.Update(0.0f);
        book.Draw();
        frame.EndFrame();
        book.TurnToCard(13, false);
        frame.BeginFrame();
        book.Update(0.6f);  // every turn under way
        frame.EndFrame();
        if (book.GetPageTurnsInProgress() != 4) {
            state.SkipWithError("the turn did not start four pages");
        } else {
            const auto throughTarget = [&] {
                frame.BeginFrame();
                book.RenderBookIntoTarget(true);
                book.Draw();
                frame.EndFrame();
            };
            const auto direct = [&] {
                frame.BeginFrame();
                book.DrawBook();
                frame.EndFrame();
            };
            bench::RunWithRatio(state, throughTarget, direct);
            bench::SetDrawCallCounters(state, throughTarget);
            bench::SetDrawCallCounters(state, direct, "_direct");
            state.counters["pages"] = book.GetPageTurnsInProgress();
        }
    }
    Core::resourceManager.ReleaseGroup("BenchBook");
    std::filesystem::current_path(saved);
}
BENCHMARK(BookTurnThroughTargetVersusDirect)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
