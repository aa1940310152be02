// Printing a 2,000-character paragraph per frame in lines of at most 400
// glyphs through PrintText (one device call a line), against drawing the same
// glyph quads one device call each through DrawRectUV. Each iteration is one
// frame of both, timed up to glFinish; "ratio" is quads time / print time.

#include <chrono>
#include <string>
#include <vector>

#include "render/Draw2D.h"
#include "render/FontDescription.h"
#include "render/FontTable.h"
#include "render/Image.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "render_harness.h"

namespace {

constexpr int kLineGlyphs = 400;
constexpr int kParagraph = 2000;

// Printable ASCII, 8 pixels wide in cells of a 1024 x 16 white picture.
void LoadBenchFont() {
    Render::FontDescription d("bench");
    {
        std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
        std::shared_ptr<Render::Texture> texture = Render::Texture::TextureOfSize(1024, 16, 255);
        texture->Upload();
        d.texture = texture;
    }
    d.textureWidth = 1024;
    d.textureHeight = 16;
    d.lineHeight = 16;
    d.spacing = 1;
    d.spaceWidth = 4;
    for (int code = 33; code < 127; ++code) d.glyphs.push_back({code, 0, 8, 0, (code - 33) * 10, 0});
    Render::LoadFont(d);
}

std::vector<std::string> ParagraphLines() {
    const std::string words = "Energy flows from the crystal to every receiver on the field. ";
    std::string text;
    while (text.size() < size_t(kParagraph)) text += words;
    text.resize(kParagraph);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size(); at += kLineGlyphs) lines.push_back(text.substr(at, kLineGlyphs));
    return lines;
}

struct GlyphQuad {
    IRect rect;
    FRect uv;
};

void PrintVersusQuads(benchmark::State& state) {
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    LoadBenchFont();
    const std::vector<std::string> lines = ParagraphLines();
    const float lineY[] = {560, 530, 500, 470, 440};

    // The quads the printing lays out, placed where it draws them (scale 0.25
    // keeps a 400-glyph line on screen).
    const float scale = 0.25f;
    std::vector<GlyphQuad> quads;
    Render::BindFont("bench");
    for (size_t l = 0; l < lines.size(); ++l) {
        Render::LayoutText(lines[l]);
        for (int g = 0; g < Render::GetLaidOutGlyphCount(); ++g) {
            const Render::Vertex* v = Render::GetLaidOutGlyphVertices(g);
            const IRect rect(int(v[0].x * scale), int(lineY[l] + v[0].y * scale), int((v[5].x - v[0].x) * scale),
                             int((v[5].y - v[0].y) * scale));
            quads.push_back({rect, FRect(v[0].u, v[5].u, v[0].v, v[5].v)});
        }
    }

    double printSeconds = 0.0, quadSeconds = 0.0;
    for (auto _ : state) {
        headless.BeginFrame();
        Render::BindFont("bench");
        const auto start = std::chrono::steady_clock::now();
        for (size_t l = 0; l < lines.size(); ++l) Render::PrintText(0.0f, lineY[l], lines[l], scale);
        Render::device->FlushBatch();
        glFinish();
        const auto middle = std::chrono::steady_clock::now();
        for (const GlyphQuad& q : quads) Render::DrawRectUV(q.rect, q.uv);
        headless.EndFrame();
        const auto end = std::chrono::steady_clock::now();
        const double printPart = std::chrono::duration<double>(middle - start).count();
        printSeconds += printPart;
        quadSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(printPart);
    }
    const double glyphs = double(quads.size()) * double(state.iterations());
    state.counters["print_glyphs_per_ms"] = benchmark::Counter(printSeconds > 0 ? glyphs / (printSeconds * 1000) : 0);
    state.counters["quads_glyphs_per_ms"] = benchmark::Counter(quadSeconds > 0 ? glyphs / (quadSeconds * 1000) : 0);
    state.counters["ratio"] = benchmark::Counter(printSeconds > 0 ? quadSeconds / printSeconds : 0);
}
BENCHMARK(PrintVersusQuads)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
