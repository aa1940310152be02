// N textured, tinted quads per headless frame through the device (each quad
// binds its texture as a sprite's draw does, then draws), beside the same quads
// drawn by a minimal raw GL loop. Two variants: every quad of one texture (the
// repeated bind changes nothing) and quads alternating between two textures.
#include "render_harness.h"

#include <cstddef>

#include "render/Texture.h"

namespace {

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;
constexpr int TextureSize = 64;

// Builds the texture without an image file: the header fields are filled by hand, the pixels are
// written to the shared decodeBuffer, and Upload(), which takes no pixel argument, follows at
// once. A GL context must already exist.
std::unique_ptr<Render::Texture> MakeCheckerTexture(uint32_t ink) {
    auto texture = std::make_unique<Render::Texture>();
    Render::Image& image = texture->image;
    image.width = image.height = TextureSize;
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.hasAlpha = true;
    texture->width = texture->allocatedWidth = TextureSize;
    texture->height = texture->allocatedHeight = TextureSize;
    auto* pixels = reinterpret_cast<uint32_t*>(Render::decodeBuffer);
    // Bit 3 of x ^ y flips every 8 pixels in either direction, giving cells of 8 by 8. Pixel (8,
    // 0) yields 8 and takes the ink; (8, 8) yields 0 and is white.
    for (int y = 0; y < TextureSize; ++y)
        for (int x = 0; x < TextureSize; ++x) pixels[y * TextureSize + x] = ((x ^ y) & 8) ? ink : 0xFFFFFFFFu;
    texture->Upload();
    return texture;
}

// textureCount must be 1 or 2: it is the divisor that picks a texture, and the array holds two.
void DeviceTextured(benchmark::State& state, int textureCount) {
    const int n = int(state.range(0));
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    // Both textures are made even when one is drawn, so the setup is the same for the two
    // variants. It comes after the Ok() check because uploading needs the context.
    const std::unique_ptr<Render::Texture> textures[2] = {MakeCheckerTexture(0xFF3366CCu),
                                                         MakeCheckerTexture(0xFFCC6633u)};
    const std::vector<Render::Vertex> quads = bench::MakeTintedQuads(n, FrameWidth, FrameHeight);
    for (auto _ : state) {
        frame.BeginFrame();
        for (size_t q = 0; q < quads.size(); q += 4) {
            // q / 4 is the quad's index. With two textures q = 0, 4, 8 picks 0, 1, 0, so each bind
            // changes the texture; with one the index stays 0 and the same texture is bound again.
            textures[(q / 4) % size_t(textureCount)]->Bind(0, 0);
            Render::device->DrawQuadVertices(&quads[q]);
        }
        frame.EndFrame();
    }
    // The textures are released here, while frame still holds the context they were uploaded to.
    for (const auto& texture : textures) texture->Release();
    bench::SetFrameCounters(state, n);
}

void RawTextured(benchmark::State& state, int textureCount) {
    const int n = int(state.range(0));
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);  // the context only
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    const std::unique_ptr<Render::Texture> textures[2] = {MakeCheckerTexture(0xFF3366CCu),
                                                         MakeCheckerTexture(0xFFCC6633u)};
    const std::vector<Render::Vertex> quads = bench::MakeTintedQuads(n, FrameWidth, FrameHeight);
    // The arrays are interleaved: each pointer below is this base plus a field's offset, with the
    // whole Vertex as the stride. GL reads this memory when it draws, so quads must stay alive and
    // unresized through the loop.
    const auto* base = reinterpret_cast<const unsigned char*>(quads.data());
    for (auto _ : state) {
        bench::RawFrame raw(FrameWidth, FrameHeight);
        glEnable(GL_TEXTURE_2D);
        // Modulating multiplies each texel by the vertex colour, which is what tints the quads.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glVertexPointer(3, GL_FLOAT, sizeof(Render::Vertex), base + offsetof(Render::Vertex, x));
        // GL_BGRA takes the colour bytes in the order blue, green, red, alpha, which is how a
        // 32-bit ARGB value lies in memory on a little-endian machine: 0xFF3366CC is stored as CC
        // 66 33 FF.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Render::Vertex), base + offsetof(Render::Vertex, color));
        glClientActiveTexture(GL_TEXTURE0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Render::Vertex), base + offsetof(Render::Vertex, u));
        // With one texture this is the only bind of the frame, so that variant sets the device's
        // repeated binds against none at all.
        glBindTexture(GL_TEXTURE_2D, textures[0]->deviceTexture);
        // The bound first + 4 <= size lets only complete quads through, and an empty list draws
        // nothing.
        for (GLint first = 0; first + 4 <= GLint(quads.size()); first += 4) {
            if (textureCount > 1) glBindTexture(GL_TEXTURE_2D, textures[(first / 4) % textureCount]->deviceTexture);
            glDrawArrays(GL_TRIANGLE_STRIP, first, 4);
        }
    }
    for (const auto& texture : textures) texture->Release();
    bench::SetFrameCounters(state, n);
}

// BENCHMARK registers functions that take only the state, so these wrappers fix the texture count.
void DeviceOneTexture(benchmark::State& state) { DeviceTextured(state, 1); }
void DeviceTwoTextures(benchmark::State& state) { DeviceTextured(state, 2); }
void RawOneTexture(benchmark::State& state) { RawTextured(state, 1); }
void RawTwoTextures(benchmark::State& state) { RawTextured(state, 2); }

}  // namespace

BENCHMARK(DeviceOneTexture)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawOneTexture)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DeviceTwoTextures)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawTwoTextures)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
