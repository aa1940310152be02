// Mesh caches: the fuzzer's bytes as a cache file, loaded into a frame mesh
// model; every mesh then set to several frames, lit, and drawn once.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "scenegraph/mesh/FrameMeshModel.h"
#include "scenegraph/mesh/MeshCamera.h"

namespace {

bool SetUpOnce()
{
    // llvmpipe's shader compiler crashes under the guard-page allocator that
    // the seeds also run under; the plain software rasterizer does not.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    Platform::GLWindowDesc desc;
    desc.width = 64;
    desc.height = 64;
    desc.hidden = true;
    static std::unique_ptr<Platform::GLWindow> window = Platform::GLWindow::Create(desc);
    FUZZ_CHECK(window);
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetScreenSize(desc.width, desc.height);
    device.BindWindowDX(window.get(), desc.width, desc.height);
    device.BeginScene();
    device.Begin2D();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = SetUpOnce();
    (void)ready;
    static Render::RenderTargetHolder face(16, 16, true, true);
    const std::string path = fuzz::WriteWorkFile("cache.xml", fuzz::Bytes(data, size));
    FrameMeshModel model;
    model.Load(path);
    const int frames = model.GetFrameCount();
    for (int i = 0; i < model.GetMeshCount(); ++i) {
        FrameMesh& mesh = *model.GetMesh(i);
        FUZZ_CHECK(mesh.GetFrameCount() == frames);
        mesh.SetRenderTarget(&face);
    }
    model.SetLighting(true);
    model.SetLightDirection(math::Vector3(0.3f, -0.2f, 1.0f));
    model.SetLightRange(0.2f, 0.8f);
    for (int frame : {-1, 0, frames / 2, frames - 1, frames + 3})
        model.SetFrame(frame);
    model.SetNormalizedTime(0.37f);
    model.SetDuration(0.5f);
    model.PlayAll(true);
    model.Update(0.1f);
    model.Play(frames);
    model.Update(0.7f);
    model.SetReverse(true);
    model.PlayAll(false);
    model.Update(0.2f);
    model.SetAlpha(0.5f);
    MeshCamera camera;
    camera.SetOffset(math::Vector3(0, 0, 10));
    camera.Begin();
    model.Draw();
    camera.End();
    return 0;
}
