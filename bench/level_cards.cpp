// What the riddle arrangements cost at book construction: 16 cards whose
// texts are 120 characters long, each laid out in its seven arrangements,
// against laying the same 16 texts out once each as rich text. "ratio" is
// card time / layout time.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/XmlDocument.h"
#include "game/book/BookGlyphs.h"
#include "game/book/Card.h"
#include "game/book/CardText.h"
#include "gui/TText.h"
#include "render/FontDescription.h"
#include "render/FontTable.h"
#include "render/Image.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"

namespace {

constexpr int kCards = 16;

// Registers a font of equal-width glyphs without reading a font file. Codes 33 to 126 get a glyph
// each; the space has none and is covered by spaceWidth, which halves in integers, so width 9
// gives 4.
void LoadFont(const std::string& name, int height, int width)
{
    Render::FontDescription d(name);
    {
        // The lock covers making and uploading the texture and is released at the end of the inner
        // block, before the glyph table is filled.
        std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
        std::shared_ptr<Render::Texture> texture = Render::Texture::TextureOfSize(2048, 64, 255);
        texture->Upload();
        d.texture = texture;
    }
    d.textureWidth = 2048;
    d.textureHeight = 64;
    d.lineHeight = height;
    d.spacing = 1;
    d.spaceWidth = width / 2;
    // Glyphs sit side by side with a one-pixel gap: for width 9, 'A' (65) starts at 32 * 10 = 320.
    // At width 14 the last glyph starts at 93 * 15 = 1395 and ends at 1409, inside the 2048-pixel
    // texture.
    for (int code = 33; code < 127; ++code)
        d.glyphs.push_back({code, 0, width, 0, (code - 33) * (width + 1), 0});
    Render::LoadFont(d);
}

// Words of 3 to 9 letters, cut to 120 characters and closed by a full stop.
std::string Text(int card)
{
    std::string text;
    for (int word = 0; text.size() < 119; ++word) {
        if (!text.empty())
            text += ' ';
        // The card term is a multiple of 7 and drops out of the remainder, so all cards share the
        // word lengths 3, 8, 6, 4, 9, 7, 5, repeating, and differ only in their letters. Card 1
        // begins with "Lqv".
        const int length = 3 + (card * 7 + word * 5) % 7;
        for (int i = 0; i < length; ++i)
            text += static_cast<char>((i == 0 ? 'A' : 'a') + (card * 11 + word * 3 + i * 5) % 26);
    }
    // The loop stops at 119 characters or more, so this only ever cuts; the full stop then makes
    // exactly 120.
    text.resize(119);
    return text + ".";
}

void LevelCardsVersusLayout(benchmark::State& state)
{
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    LoadFont("BookText", 20, 9);
    LoadFont("BookTitle", 30, 14);

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantorel-bench-cards";
    std::filesystem::create_directories(folder);
    // The header puts English in the fifth column. Each row below therefore has three empty cells
    // between its id and its text.
    std::string table = "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell>"
                        "<Cell><Data>Style</Data></Cell><Cell/><Cell/><Cell><Data>English</Data></Cell></Row>";
    std::vector<std::string> texts;
    for (int i = 0; i < kCards; ++i) {
        texts.push_back(Text(i));
        table += "<Row><Cell><Data>bt" + std::to_string(i) + "</Data></Cell><Cell/><Cell/><Cell/><Cell><Data>" +
                 texts.back() + "</Data></Cell></Row>";
    }
    // This row supplies the id that every card names as its titleId.
    table += "<Row><Cell><Data>title</Data></Cell><Cell/><Cell/><Cell/><Cell><Data>Chapter</Data></Cell></Row>"
             "</Table></Worksheet></Workbook>";
    const std::string tablePath = (folder / "texts.xml").string();
    std::ofstream(tablePath, std::ios::binary) << table;
    if (!Core::resourceManager.LoadTextTableXml(tablePath)) {
        state.SkipWithError("text table not read");
        return;
    }
    // The documents are parsed once, outside the timing, and must outlive buildCards, which reads
    // their root elements on each run.
    std::vector<std::unique_ptr<TiXmlDocument>> files;
    for (int i = 0; i < kCards; ++i) {
        files.push_back(std::make_unique<TiXmlDocument>());
        // Seven stages, the fifth of them a minigame.
        Xml::ParsePaddedText(*files.back(), "<Card textId='bt" + std::to_string(i) +
                                                "' titleId='title'><Layers/><Stages><Stage/><Stage/><Stage/><Stage/>"
                                                "<Minigame type='Mosaic'/><Stage/><Stage/></Stages></Card>");
    }

    // Each card lives for one pass of the loop, so its destruction is timed along with its
    // construction. Passing the letters to DoNotOptimize keeps the result in use.
    const auto buildCards = [&] {
        for (const auto& file : files) {
            Card card(file->RootElement());
            benchmark::DoNotOptimize(card.GetText().GetLetters().data());
        }
    };
    // The laid-out text is likewise built and destroyed within the pass, which keeps the two sides
    // comparable.
    const auto layOut = [&] {
        for (const std::string& text : texts) {
            TText laidOut(text, Book::kTextMarkup);
            benchmark::DoNotOptimize(laidOut.GetLines().data());
        }
    };
    bench::RunWithRatio(state, buildCards, layOut);
    state.counters["cards"] = kCards;
    state.counters["characters"] = double(texts.front().size());
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(LevelCardsVersusLayout)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
