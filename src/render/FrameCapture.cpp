#include "render/FrameCapture.h"

#include <epoxy/gl.h>

#include "render/PngWriter.h"
#include "render/RenderDeviceImpl.h"

namespace Render {

FrameImage ReadFrame(int x, int y, int width, int height)
{
    FrameImage image;
    if (!device->IsBound() || width <= 0 || height <= 0)
        return image;
    device->FlushBatch();  // everything drawn before the read is in it
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    // Four-byte pixels: rows are tightly packed under any pack alignment.
    // GL_BGRA with the reversed packing gives 0xAARRGGBB words on any byte order.
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.pixels.data());
    return image;
}

FrameImage ReadFrame()
{
    if (device->IsRenderingToTarget())
        return ReadFrame(0, 0, device->GetTargetWidth(), device->GetTargetHeight());
    return ReadFrame(0, 0, device->GetWindowWidth(), device->GetWindowHeight());
}

bool SaveFramePng(const FrameImage& image, const std::string& path)
{
    // The words are B, G, R, A bytes in memory on the little-endian machines we run on.
    return WritePngBgraBottomUp(path, image.width, image.height,
                                reinterpret_cast<const unsigned char*>(image.pixels.data()));
}

}  // namespace Render
