// N tinted quads per headless frame: through the device's immediate path and a
// VertexBuffer, beside the same quads drawn by a minimal raw GL loop. The
// per_quad ratio of each device run to its raw twin is the device's overhead.
#include "render_harness.h"

#include "render/VertexBuffer.h"

namespace {

// The device runs and their raw twins use this one frame size for the context, the quad layout and
// RawFrame, so both sides of a ratio cover the same pixels.
constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;

void DeviceImmediate(benchmark::State& state)
{
    const int n = int(state.range(0));
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);
    if (!frame.Ok()) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed to keep the GL calls below from running without a context.
        state.SkipWithError("no GL window");
        return;
    }
    const std::vector<Render::Vertex> quads = bench::MakeTintedQuads(n, FrameWidth, FrameHeight);
    for (auto _ : state) {
        frame.BeginFrame();
        // Each quad is four consecutive vertices and goes out in its own call: for n = 1000 the
        // offsets run 0, 4, ... 3996, which makes 1000 device calls per frame.
        for (size_t q = 0; q < quads.size(); q += 4)
            Render::device->DrawQuadVertices(&quads[q]);
        frame.EndFrame();
    }
    bench::SetFrameCounters(state, n);
}

void DeviceVertexBuffer(benchmark::State& state)
{
    const int n = int(state.range(0));
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    const std::vector<Render::Vertex> list = bench::ToTriangleList(bench::MakeTintedQuads(n, FrameWidth, FrameHeight));
    // Declared after frame and so destroyed before it, while the GL context still exists. Filling
    // and uploading happen once, ahead of the timed loop, which leaves only Draw to be measured.
    VertexBuffer buffer;
    // SetVertices is handed a bare pointer with no count, so the buffer has to be given its size
    // first.
    buffer.Resize(int(list.size()));
    buffer.SetVertices(list.data());
    buffer.UploadCount(0);
    for (auto _ : state) {
        frame.BeginFrame();
        buffer.Draw(0);
        frame.EndFrame();
    }
    bench::SetFrameCounters(state, n);
}

void RawImmediate(benchmark::State& state)
{
    const int n = int(state.range(0));
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);  // the context only
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    const std::vector<Render::Vertex> quads = bench::MakeTintedQuads(n, FrameWidth, FrameHeight);
    for (auto _ : state) {
        // A RawFrame lives for one iteration, so its constructor and destructor both fall inside
        // the timed body, where the device run has BeginFrame and EndFrame.
        bench::RawFrame raw(FrameWidth, FrameHeight);
        bench::RawFrame::DrawQuadsOneByOne(quads);
    }
    bench::SetFrameCounters(state, n);
}

void RawVertexBuffer(benchmark::State& state)
{
    const int n = int(state.range(0));
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    // The conversion to triangles and the upload are paid before timing starts, as in
    // DeviceVertexBuffer.
    const bench::RawBuffer buffer(bench::ToTriangleList(bench::MakeTintedQuads(n, FrameWidth, FrameHeight)));
    for (auto _ : state) {
        bench::RawFrame raw(FrameWidth, FrameHeight);
        bench::RawFrame::DrawBuffer(buffer.Name(), buffer.Count());
    }
    bench::SetFrameCounters(state, n);
}

}  // namespace

// Wall time is used because a frame may spend time waiting for the driver or the GPU, which the
// CPU time of this thread would not show.
BENCHMARK(DeviceImmediate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawImmediate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DeviceVertexBuffer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawVertexBuffer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
