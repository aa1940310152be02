// Model files: the fuzzer's bytes as a file on disk, loaded, then updated,
// cloned and drawn once.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"
#include "scenegraph/model/Animation.h"
#include "scenegraph/model/ModelNode.h"
#include "scenegraph/model/XmlContentProvider.h"

namespace {

bool SetUpOnce()
{
    // llvmpipe's shader compiler crashes under the guard-page allocator that
    // the seeds also run under; the plain software rasterizer does not.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    Platform::GLWindowDesc desc;
    desc.width = 200;
    desc.height = 200;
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
    const std::string path = fuzz::WriteWorkFile("model.xml", fuzz::Bytes(data, size));
    std::shared_ptr<SceneGraph::ModelNode> model = SceneGraph::XmlContentProvider().Load(path);
    if (!model)
        return 0;
    for (const auto& entry : model->GetAnimations()) entry.second->Play();
    model->SetDrawBounds(true);
    model->SetDrawSkeleton(true);
    model->Update(0.3f);
    auto copy = std::static_pointer_cast<SceneGraph::ModelNode>(model->Clone());
    copy->Update(0.7f);
    for (SceneGraph::ModelNode* m : {model.get(), copy.get()}) {
        m->Draw();
        for (const auto& entry : m->GetChildren()) entry.second->Draw();
    }
    return 0;
}
