/*
 * Converts planar YUV frames into a padded power-of-two texture and draws the frame's share of it.
 * The constructor sizes the CPU block pixels_ and uploads it once in black; after that UploadFrame
 * rewrites pixels_ through the conversion tables and copies the whole block to the device texture.
 * DrawFrame and ScaleUVRect then limit sampling to the frame and handle its top-first row order.
 */
#include "render/YuvTexture.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "foundation/MathUtils.h"
#include "render/RenderDeviceImpl.h"

namespace Render {

namespace {

// Fixed-point conversion tables: entry i = (start + i * step) >> 16.
struct YuvTables {
    // Each start value is -128 * step + 32768, so chroma 128 is neutral and the shift rounds to
    // nearest: vToRed[128] = 32768 >> 16 = 0, and vToRed[255] = 14440029 >> 16 = 220.
    int vToRed[256], vToGreen[256], uToGreen[256], uToBlue[256];

    YuvTables() {
        for (int i = 0; i < 256; ++i) {
            vToRed[i] = (-14487936 + i * 113443) >> 16;
            vToGreen[i] = (-5822464 + i * 45744) >> 16;
            uToGreen[i] = (-2785792 + i * 22020) >> 16;
            uToBlue[i] = (-14496256 + i * 113508) >> 16;
        }
    }
};

const YuvTables& Tables() {
    // Built on the first call and shared by all textures from then on.
    static const YuvTables tables;
    return tables;
}

unsigned char Clamp255(int value) { return static_cast<unsigned char>(std::clamp(value, 0, 255)); }

}  // namespace

YuvTexture::YuvTexture(int offsetX_, int offsetY_, int frameWidth, int frameHeight)
    : offsetX(offsetX_), offsetY(offsetY_) {
    SetDynamic(true);
    image.pixelFormat = PIXEL_8888;
    image.bytesPerPixel = 4;
    image.hasAlpha = false;
    width = std::max(frameWidth, 0);
    height = std::max(frameHeight, 0);
    // A 640 x 360 frame gets a 1024 x 512 block, with uv scales 0.625 and 0.703125.
    allocatedWidth = math::NextPowerOfTwo(width);
    allocatedHeight = math::NextPowerOfTwo(height);
    image.width = uint32_t(allocatedWidth);
    image.height = uint32_t(allocatedHeight);
    uvScaleX = float(width) / float(allocatedWidth);
    uvScaleY = float(height) / float(allocatedHeight);
    hasUVScale = uvScaleX != 1.0f || uvScaleY != 1.0f;
    // UploadFrame leaves the fourth byte of each pixel at this 0, in line with hasAlpha being
    // false.
    pixels_.assign(std::size_t(allocatedWidth) * std::size_t(allocatedHeight) * 4, 0);
    Upload(false);
}

YuvTexture::~YuvTexture() = default;

void YuvTexture::ScaleUVRect(FRect& position, FRect& uv) const {
    Texture::ScaleUVRect(position, uv);
    std::swap(uv.yStart, uv.yEnd);
}

void YuvTexture::Upload(bool freePixels) {
    device->Upload(this, pixels_.data(), pixels_.size());
    // This releases what image holds; pixels_ has to stay, because UploadFrame writes the next
    // frame into it.
    if (freePixels) image.FreePixels();
}

void YuvTexture::UploadFrame(int lumaWidth, int lumaHeight, int lumaStride, int chromaWidth, int chromaHeight,
                             int chromaStride, const uint8_t* y, const uint8_t* u, const uint8_t* v) {
    // The device texture must exist before CopyPixelsToTexture can fill it, so this runs even for
    // a frame that is then rejected.
    if (NeedsUpload()) Upload(true);
    if (y == nullptr || u == nullptr || v == nullptr || chromaWidth <= 0 || chromaHeight <= 0) return;
    const YuvTables& t = Tables();
    // A frame smaller than the block leaves the remaining pixels as they were.
    const int rows = std::min(lumaHeight, allocatedHeight);
    const int columns = std::min(lumaWidth, allocatedWidth);
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(allocatedWidth) * 4;
    for (int i = 0; i < rows; ++i) {
        const uint8_t* lumaRow = y + std::ptrdiff_t(i) * lumaStride;
        // For five luma rows over two chroma rows, row 4 would give 2 and is held at row 1.
        const std::ptrdiff_t chromaRow = std::ptrdiff_t(std::min(i / 2, chromaHeight - 1)) * chromaStride;
        unsigned char* out = pixels_.data() + std::ptrdiff_t(i) * rowBytes;
        for (int j = 0; j < columns; ++j, out += 4) {
            // A chroma plane of an odd-sized frame may be one sample short.
            const std::ptrdiff_t c = chromaRow + std::min(j / 2, chromaWidth - 1);
            const int luma = lumaRow[j];
            const int cu = u[c];
            const int cv = v[c];
            out[0] = Clamp255(luma + t.uToBlue[cu]);
            out[1] = Clamp255(luma - t.uToGreen[cu] - t.vToGreen[cv]);
            out[2] = Clamp255(luma + t.vToRed[cv]);
        }
    }
    device->CopyPixelsToTexture(this, pixels_.data(), pixels_.size());
}

void YuvTexture::DrawFrame(int x, int y, int w, int h) {
    // The uv scales keep the padding beyond the frame out of the picture.
    DrawInRectUV(IRect(x - offsetX, y - offsetY, w, h), 0.0f, uvScaleX, uvScaleY, 0.0f);
}

}  // namespace Render
