#pragma once
// Headless frame harness for drawing benchmarks: a hidden window bound to the
// render device, frames timed up to glFinish (or presented as the game presents
// them, by a swap that does not wait), and a minimal raw GL loop that draws the
// same quads without the device to show its overhead.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"
#include "render/Vertex.h"

namespace bench {

// N quads on a grid over w x h, each in its own half-transparent tint; four
// vertices per quad in strip order (top-left, top-right, bottom-left, bottom-right).
inline std::vector<Render::Vertex> MakeTintedQuads(int count, int width, int height)
{
    std::vector<Render::Vertex> v;
    v.reserve(size_t(count) * 4);
    const int columns = 100;
    const float w = float(width) / columns;
    const float h = float(height) / columns;
    for (int i = 0; i < count; ++i) {
        const float x = float(i % columns) * w;
        const float y = float(i / columns % columns) * h;
        const uint32_t c = 0x80000000u | uint32_t(i * 2654435761u) >> 8;
        v.push_back({x, y + h, 0, c, 0, 1});
        v.push_back({x + w, y + h, 0, c, 1, 1});
        v.push_back({x, y, 0, c, 0, 0});
        v.push_back({x + w, y, 0, c, 1, 0});
    }
    return v;
}

// The same quads as a triangle list, six vertices each.
inline std::vector<Render::Vertex> ToTriangleList(const std::vector<Render::Vertex>& strips)
{
    std::vector<Render::Vertex> list;
    list.reserve(strips.size() / 4 * 6);
    for (size_t q = 0; q + 3 < strips.size(); q += 4)
        for (size_t k : {0, 1, 2, 1, 2, 3})
            list.push_back(strips[q + k]);
    return list;
}

// Mean wall time of one call of the body over that many calls, up to the end
// of their GL work (presented frames do not wait for it each).
template <class Body>
double SecondsPerFrame(int frames, Body body)
{
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        body();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

// The state's loop over the frames. Presented frames queue in the driver
// (llvmpipe takes dozens before a swap waits), so a loop of swaps alone would
// time little more than their building: the run starts with GL idle and its
// last iteration waits for GL, which puts every frame's drawing in the time.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame frame)
{
    glFinish();
    benchmark::IterationCount done = 0;
    for (auto _ : state) {
        frame();
        if (++done == state.max_iterations)
            glFinish();
    }
}

// The state's loop over `measured`; then the counter "ratio": its frame time
// over `baseline`'s, both timed again in the same run.
template <class Measured, class Baseline>
void RunWithRatio(benchmark::State& state, Measured measured, Baseline baseline)
{
    measured();
    TimeFrames(state, measured);
    const int frames = int(std::max<benchmark::IterationCount>(state.iterations(), 10));
    const double measuredTime = SecondsPerFrame(frames, measured);
    const double baselineTime = SecondsPerFrame(frames, baseline);
    state.counters["ratio"] = baselineTime > 0.0 ? measuredTime / baselineTime : 0.0;
}

// GL draw calls of one frame drawn by the body (from BeginScene to EndScene),
// with the device's batching on or off.
template <class Frame>
int DrawCallsOfFrame(Frame frame, bool batching)
{
    const bool was = Render::device->IsBatching();
    Render::device->SetBatching(batching);
    frame();
    const int calls = Render::device->GetDrawCallCount();
    Render::device->SetBatching(was);
    return calls;
}

// The counters "draws" and "draws_unbatched": GL draw calls of one frame with
// the device's batching on and off.
template <class Frame>
void SetDrawCallCounters(benchmark::State& state, Frame frame, const char* suffix = "")
{
    state.counters[std::string("draws") + suffix] = DrawCallsOfFrame(frame, true);
    state.counters[std::string("draws_unbatched") + suffix] = DrawCallsOfFrame(frame, false);
}

// The body with a screen of its own, or the benchmark skipped when the screen
// got no GL window.
template <class Screen, class Body>
void WithScreen(benchmark::State& state, Body body)
{
    Screen screen;
    if (!screen.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    body(screen);
}

// A hidden window bound to the global device for the life of the object.
class HeadlessDevice {
public:
    explicit HeadlessDevice(int width = 800, int height = 600) : width_(width), height_(height)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Platform::GLWindowDesc desc;
        desc.width = width;
        desc.height = height;
        desc.hidden = true;
        window_ = Platform::GLWindow::Create(desc);
        if (!window_)
            return;
        Render::device->SetScreenSize(width, height);
        Render::device->BindWindowDX(window_.get(), width, height);
        Render::device->EnableTexturing(false);
    }
    ~HeadlessDevice()
    {
        if (window_)
            Render::device->ReleaseDevice();
    }
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;

    bool Ok() const { return window_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void BeginFrame()
    {
        Render::device->BeginScene();
        Render::device->Begin2D();
    }
    // Waits for GL so that the frame's whole cost is timed; presented frames
    // are swapped as the game swaps them, so that the driver may draw one
    // frame while the next is being built, and only a run of frames is waited for.
    void EndFrame()
    {
        Render::device->End2D();
        Render::device->EndScene();
        EndRawFrame();
    }
    void EndRawFrame()
    {
        if (presented_)
            window_->SwapBuffers();
        else
            glFinish();
    }
    void SetPresented(bool presented) { presented_ = presented; }
    bool Presented() const { return presented_; }

private:
    int width_;
    int height_;
    bool presented_ = false;
    std::unique_ptr<Platform::GLWindow> window_;
};

// Raw GL with nothing but what the quads need: y-up pixel projection, alpha
// blending, colour arrays from memory. Device state is saved and restored.
class RawFrame {
public:
    // A frame that does not wait leaves its GL work to a swap that follows.
    RawFrame(int width, int height, bool wait = true) : wait_(wait)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~RawFrame()
    {
        if (wait_)
            glFinish();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopClientAttrib();
        glPopAttrib();
    }
    RawFrame(const RawFrame&) = delete;
    RawFrame& operator=(const RawFrame&) = delete;

    // One draw call per quad, like the device's immediate path.
    static void DrawQuadsOneByOne(const std::vector<Render::Vertex>& strips)
    {
        SetPointers(strips.data());
        for (GLint first = 0; first + 4 <= GLint(strips.size()); first += 4)
            glDrawArrays(GL_TRIANGLE_STRIP, first, 4);
    }

    // One draw call over a GL buffer of a triangle list.
    static void DrawBuffer(GLuint buffer, GLsizei vertices)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        SetPointers(nullptr);
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

private:
    static void SetPointers(const Render::Vertex* base)
    {
        const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(uintptr_t(base) + offset); };
        glVertexPointer(3, GL_FLOAT, sizeof(Render::Vertex), at(offsetof(Render::Vertex, x)));
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Render::Vertex), at(offsetof(Render::Vertex, color)));
    }

    bool wait_;
};

// A GL buffer holding vertices, for the raw loop.
class RawBuffer {
public:
    explicit RawBuffer(const std::vector<Render::Vertex>& vertices) : count_(GLsizei(vertices.size()))
    {
        glGenBuffers(1, &name_);
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Render::Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~RawBuffer() { glDeleteBuffers(1, &name_); }
    RawBuffer(const RawBuffer&) = delete;
    RawBuffer& operator=(const RawBuffer&) = delete;

    GLuint Name() const { return name_; }
    GLsizei Count() const { return count_; }

private:
    GLuint name_ = 0;
    GLsizei count_ = 0;
};

// Frames per second and time per quad (shown with its SI prefix, "us" for
// microseconds). Register frame benchmarks with UseRealTime: GL work is waited for.
inline void SetFrameCounters(benchmark::State& state, int quadsPerFrame)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["per_quad"] = benchmark::Counter(double(state.iterations()) * quadsPerFrame,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace bench
