// Many sprites per headless frame: of 1 x 1 pixel, so that filling costs
// nothing and the per-draw cost shows, and of 32 x 32 pixels, where filling
// is most of the frame. Each sprite binds its texture and draws its quad
// through the device's immediate path (SpritesImmediate, batching on;
// SpritesUnbatched, every draw at once), against the same quads as one
// DrawTriangles call (SpritesOneDraw). "ratio" on the first two is the one
// draw's frame time over theirs, measured in the same run: 1 is the floor.
// SpritesPresented and SpritesOneDrawPresented end each frame with the
// window's swap, as the game does, instead of waiting for GL: the driver then
// draws a frame while the next one is built, as it does in play.
// SpritesRawOneDraw and SpritesRawGlslOneDraw (each also presented) draw the
// one draw's quads in raw GL, with fixed-function texturing alone or with a
// minimal GLSL program: beside the one draw they tell the device's GL state
// from the cost of the fill itself. "cpu_all_ms" on the one draws is the
// process's CPU time per frame, the raster threads' included: the fill's work,
// steadier than wall time on a shared machine.
// The arguments are the sprite count and the sprite size in pixels.
#include "render_harness.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "render/Texture.h"

namespace {

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;

void PrintScenario()
{
    static std::once_flag printed;
    std::call_once(printed, [] {
        std::printf("Scenario: N sprites of S x S pixels (arguments N/S) of one texture, S x S with a clear "
                    "outside its circle (4 x 4 white below that), on a %d x %d offscreen frame, each "
                    "Texture::Bind + DrawQuadVertices; one draw: the same quads as one DrawTriangles call\n",
                    FrameWidth, FrameHeight);
    });
}

// A square texture of that side: white inside a circle, clear outside it, as a
// round sprite has (one of 4 x 4 is all white).
std::unique_ptr<Render::Texture> MakeTexture(int side)
{
    auto texture = std::make_unique<Render::Texture>();
    Render::Image& image = texture->image;
    image.width = image.height = side;
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.hasAlpha = true;
    texture->width = texture->allocatedWidth = side;
    texture->height = texture->allocatedHeight = side;
    auto* pixels = reinterpret_cast<uint32_t*>(Render::decodeBuffer);
    const float r = side * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            pixels[y * side + x] = side <= 4 || dx * dx + dy * dy <= r * r ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }
    texture->Upload();
    return texture;
}

// Quads of size x size pixels spread over the frame, four vertices each in
// strip order.
std::vector<Render::Vertex> MakeSprites(int count, int size)
{
    const float s = float(size);
    std::vector<Render::Vertex> v;
    v.reserve(size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        const float x = float(i * 7 % (FrameWidth - size + 1));
        const float y = float(i * 13 % (FrameHeight - size + 1));
        const uint32_t c = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
        v.push_back({x, y + s, 0, c, 0, 1});
        v.push_back({x + s, y + s, 0, c, 1, 1});
        v.push_back({x, y, 0, c, 0, 0});
        v.push_back({x + s, y, 0, c, 1, 0});
    }
    return v;
}

struct Scene {
    bench::HeadlessDevice frame{FrameWidth, FrameHeight};
    std::unique_ptr<Render::Texture> texture;
    std::vector<Render::Vertex> quads, list;

    Scene(int count, int size)
    {
        if (!frame.Ok())
            return;
        texture = MakeTexture(std::max(size, 4));
        quads = MakeSprites(count, size);
        list = bench::ToTriangleList(quads);
    }
    ~Scene()
    {
        if (texture)
            texture->Release();
    }
    bool Ok() const { return frame.Ok(); }

    void DrawImmediate()
    {
        frame.BeginFrame();
        for (size_t q = 0; q < quads.size(); q += 4) {
            texture->Bind(0, 0);
            Render::device->DrawQuadVertices(&quads[q]);
        }
        frame.EndFrame();
    }
    void DrawOne()
    {
        frame.BeginFrame();
        texture->Bind(0, 0);
        Render::device->DrawTriangles(list.data(), int(list.size()));
        frame.EndFrame();
    }
};

void Immediate(benchmark::State& state, bool batching, bool presented = false)
{
    PrintScenario();
    Scene scene(int(state.range(0)), int(state.range(1)));
    if (!scene.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    scene.frame.SetPresented(presented);
    Render::device->SetBatching(batching);
    // The loop times the immediate frames; the ratio is turned into the one
    // draw's share, so that 1 means as fast as the one draw.
    bench::RunWithRatio(state, [&] { scene.DrawImmediate(); }, [&] { scene.DrawOne(); });
    const double slower = state.counters["ratio"];
    state.counters["ratio"] = slower > 0.0 ? 1.0 / slower : 0.0;
    bench::SetDrawCallCounters(state, [&] { scene.DrawImmediate(); });
    Render::device->SetBatching(true);
    bench::SetFrameCounters(state, int(state.range(0)));
}

void SpritesImmediate(benchmark::State& state) { Immediate(state, true); }
void SpritesUnbatched(benchmark::State& state) { Immediate(state, false); }
void SpritesPresented(benchmark::State& state) { Immediate(state, true, true); }

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The state's loop over the frame, with its counters.
template <class Frame>
void TimeOneDraw(benchmark::State& state, Frame frame)
{
    frame();
    glFinish();  // the warm-up frame's drawing is not counted
    const double cpuStart = ProcessCpuSeconds();
    bench::TimeFrames(state, frame);
    state.counters["cpu_all_ms"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    bench::SetFrameCounters(state, int(state.range(0)));
}

void OneDraw(benchmark::State& state, bool presented)
{
    PrintScenario();
    Scene scene(int(state.range(0)), int(state.range(1)));
    if (!scene.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    scene.frame.SetPresented(presented);
    TimeOneDraw(state, [&] { scene.DrawOne(); });
}

void SpritesOneDraw(benchmark::State& state) { OneDraw(state, false); }
void SpritesOneDrawPresented(benchmark::State& state) { OneDraw(state, true); }

const char* const kRawVertexShader =
    "#version 120\n"
    "attribute vec2 position; attribute vec4 colour; attribute vec2 uv;\n"
    "uniform vec2 scale; varying vec4 tint; varying vec2 at;\n"
    "void main() { tint = colour; at = uv; gl_Position = vec4(position * scale - 1.0, 0.0, 1.0); }\n";
const char* const kRawFragmentShader = "#version 120\n"
                                       "uniform sampler2D picture; varying vec4 tint; varying vec2 at;\n"
                                       "void main() { gl_FragColor = texture2D(picture, at) * tint; }\n";

// The scene's triangle list in raw GL from memory, with the scene's texture
// and the alpha blend and nothing else: fixed-function GL_MODULATE, or a
// program of texel times vertex colour. GL's state is saved and restored.
class RawSprites {
public:
    RawSprites(const Scene& scene, bool glsl) : scene_(scene)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.texture->deviceTexture);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        const auto* base = reinterpret_cast<const char*>(scene.list.data());
        const GLsizei stride = sizeof(Render::Vertex);
        if (!glsl) {
            glMatrixMode(GL_TEXTURE);
            glPushMatrix();
            glLoadIdentity();
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            glOrtho(0, FrameWidth, 0, FrameHeight, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glLoadIdentity();
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glClientActiveTexture(GL_TEXTURE0);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glVertexPointer(3, GL_FLOAT, stride, base + offsetof(Render::Vertex, x));
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + offsetof(Render::Vertex, color));
            glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(Render::Vertex, u));
            return;
        }
        program_ = glCreateProgram();
        for (auto [type, text] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, kRawVertexShader},
                                  {GL_FRAGMENT_SHADER, kRawFragmentShader}}) {
            const GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glBindAttribLocation(program_, 0, "position");
        glBindAttribLocation(program_, 1, "colour");
        glBindAttribLocation(program_, 2, "uv");
        glLinkProgram(program_);
        GLint linked = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        ok_ = linked == GL_TRUE;
        glUseProgram(program_);
        glUniform2f(glGetUniformLocation(program_, "scale"), 2.0f / FrameWidth, 2.0f / FrameHeight);
        glUniform1i(glGetUniformLocation(program_, "picture"), 0);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        for (GLuint a : {0u, 1u, 2u})
            glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Render::Vertex, x));
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Render::Vertex, color));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Render::Vertex, u));
    }
    ~RawSprites()
    {
        glFinish();
        if (program_ != 0) {
            for (GLuint a : {0u, 1u, 2u})
                glDisableVertexAttribArray(a);
            glUseProgram(0);
            glDeleteProgram(program_);
        } else {
            glMatrixMode(GL_TEXTURE);
            glPopMatrix();
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
        }
        glPopClientAttrib();
        glPopAttrib();
    }
    RawSprites(const RawSprites&) = delete;
    RawSprites& operator=(const RawSprites&) = delete;

    bool Ok() const { return ok_; }
    void Draw()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(scene_.list.size()));
    }

private:
    const Scene& scene_;
    GLuint program_ = 0;
    bool ok_ = true;
};

void RawOneDraw(benchmark::State& state, bool glsl, bool presented)
{
    PrintScenario();
    Scene scene(int(state.range(0)), int(state.range(1)));
    if (!scene.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    scene.frame.SetPresented(presented);
    RawSprites raw(scene, glsl);
    if (!raw.Ok()) {
        state.SkipWithError("no GLSL program");
        return;
    }
    TimeOneDraw(state, [&] {
        raw.Draw();
        scene.frame.EndRawFrame();
    });
}

void SpritesRawOneDraw(benchmark::State& state) { RawOneDraw(state, false, false); }
void SpritesRawOneDrawPresented(benchmark::State& state) { RawOneDraw(state, false, true); }
void SpritesRawGlslOneDraw(benchmark::State& state) { RawOneDraw(state, true, false); }
void SpritesRawGlslOneDrawPresented(benchmark::State& state) { RawOneDraw(state, true, true); }

}  // namespace

// Sprite count and size in pixels.
void Scenes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"sprites", "px"})->Args({10000, 1})->Args({50000, 1})->Args({10000, 32});
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(SpritesImmediate)->Apply(Scenes);
BENCHMARK(SpritesUnbatched)->Apply(Scenes);
BENCHMARK(SpritesOneDraw)->Apply(Scenes);
BENCHMARK(SpritesPresented)->Apply(Scenes);
BENCHMARK(SpritesOneDrawPresented)->Apply(Scenes);
BENCHMARK(SpritesRawOneDraw)->Apply(Scenes);
BENCHMARK(SpritesRawOneDrawPresented)->Apply(Scenes);
BENCHMARK(SpritesRawGlslOneDraw)->Apply(Scenes);
BENCHMARK(SpritesRawGlslOneDrawPresented)->Apply(Scenes);
