// The book's "AnimatedPage" element: the fuzzer's bytes as the element's
// text, read by a page turner, whose page model is loaded (the sample-like
// page beside it, or whatever file the element names), turned and drawn.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "foundation/XmlDocument.h"
#include "game/book/AnimatedPage.h"
#include "gui/MessageManagerImpl.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace {

// Three frames of two triangles for each side.
const char* const kPage =
    "<cache>"
    "<mesh name=\"side0\"><faces><face a=\"0\" b=\"1\" c=\"2\"/></faces>"
    "<texture><uv u=\"0\" v=\"0\"/><uv u=\"1\" v=\"0\"/><uv u=\"0\" v=\"1\"/></texture><frames>"
    "<frame><vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"1\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"1\" z=\"0\"/></frame>"
    "<frame><vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"0\" z=\"1\"/><vertex x=\"0\" y=\"1\" z=\"0\"/></frame>"
    "<frame><vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"-1\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"1\" z=\"0\"/></frame>"
    "</frames></mesh>"
    "<mesh name=\"side1\"><faces><face a=\"0\" b=\"2\" c=\"1\"/></faces>"
    "<texture><uv u=\"0\" v=\"0\"/><uv u=\"1\" v=\"0\"/><uv u=\"0\" v=\"1\"/></texture><frames>"
    "<frame><vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"1\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"1\" z=\"0\"/></frame>"
    "<frame><vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"0\" z=\"1\"/><vertex x=\"0\" y=\"1\" z=\"0\"/></frame>"
    "<frame><vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"-1\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"1\" z=\"0\"/></frame>"
    "</frames></mesh></cache>";

bool SetUpOnce()
{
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
    fuzz::WriteWorkFile("page.xml", kPage);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = SetUpOnce();
    (void)ready;
    Xml::TiXmlDocument document;
    Xml::ParsePaddedText(document, reinterpret_cast<const char*>(data), size);
    AnimatedPage page(document.RootElement());
    if (page.LoadModel()) {
        const int frames = page.GetModel().GetFrameCount();
        FUZZ_CHECK(frames >= 3);
        FUZZ_CHECK(page.GetDividingFrame() >= 1 && page.GetDividingFrame() <= frames - 2);
    }
    page.SetBookmark(2, true);
    if (page.BeginRightPage(true))
        page.FinishRightPage();
    if (page.BeginLeftPage(true))
        page.FinishLeftPage();
    page.PlayFirstHalf(0.0f, 0.5f);
    page.Update(0.1f);
    page.Draw();
    const float progress = page.GetProgress();
    FUZZ_CHECK(progress == progress);
    page.Update(2.0f);
    page.PlaySecondHalf(0.1f, 0.5f);
    page.Update(0.3f);
    page.Draw();
    page.Stop();
    FUZZ_CHECK(!Render::device->IsRenderingToTarget());
    // What the page told the game is for no one here; the next input starts
    // with an empty queue.
    Core::messageManager.ClearAll();
    return 0;
}
