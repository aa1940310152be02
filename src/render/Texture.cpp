#include "render/Texture.h"

#include <cstring>

#include "render/RenderDeviceImpl.h"

namespace Render {

std::unique_ptr<Texture> Texture::TextureOfSize(int width, int height, uint8_t fill) {
    auto texture = std::make_unique<Texture>();
    Image& image = texture->image;
    image.width = uint32_t(width > 0 ? width : 0);
    image.height = uint32_t(height > 0 ? height : 0);
    image.bytesPerPixel = 4;
    image.pixelFormat = PIXEL_8888;
    texture->width = texture->allocatedWidth = int(image.width);
    texture->height = texture->allocatedHeight = int(image.height);
    std::memset(decodeBuffer, fill, std::min(image.DataSize(), kDecodeBufferSize));
    return texture;
}

Texture::~Texture() {
    if (dynamic) SetDynamic(false);
    // Also when unbound: the device may still keep it to restore stage 0.
    device->ReleaseTexture(this);
}

void Texture::ScaleUVRect(FRect& /*position*/, FRect& uv) const {
    if (!hasUVScale) return;
    uv.xStart *= uvScaleX;
    uv.xEnd *= uvScaleX;
    uv.yStart *= uvScaleY;
    uv.yEnd *= uvScaleY;
}

void Texture::ScaleUV(FPoint& uv) const {
    if (!hasUVScale) return;
    uv.x *= uvScaleX;
    uv.y *= uvScaleY;
}

void Texture::Upload(bool freePixels) {
    device->Upload(this);
    if (freePixels) image.FreePixels();
}

void Texture::UploadRect(int x, int y, int w, int h, int data) { device->UploadTextureRect(this, x, y, w, h, data); }

void Texture::Bind(int stage, uint32_t combineMode) { device->BindTexture(this, stage, combineMode); }

void Texture::BindDefault() { device->BindTexture(this, 0, 2); }

void Texture::Release() { device->ReleaseTexture(this); }

void Texture::SetDynamic(bool on) {
    dynamic = on;
    if (on)
        device->RegisterTexture(this);
    else
        device->UnregisterTexture(this);
}

PartialTexture::PartialTexture(Texture* atlas, int x, int y, int w, int h, int innerX, int innerY, int frameWidth,
                               int frameHeight)
    : atlas_(atlas), x_(x), y_(y), contentWidth_(w), contentHeight_(h), innerX_(innerX), innerY_(innerY),
      frameWidth_(frameWidth), frameHeight_(frameHeight) {
    width = allocatedWidth = frameWidth;
    height = allocatedHeight = frameHeight;
}

PartialTexture::~PartialTexture() {
    // The handle is the atlas's: the base destructor must only unbind.
    deviceTexture = 0;
    uploaded = false;
}

void PartialTexture::ScaleUV(FPoint& uv) const {
    const float aw = float(atlas_->width);
    const float ah = float(atlas_->height);
    uv.x = (float(frameWidth_) * uv.x + float(x_ - innerX_)) / aw;
    uv.y = (float(innerY_) + ah - float(frameHeight_) - float(y_) + float(frameHeight_) * uv.y) / ah;
}

void PartialTexture::ScaleUVRect(FRect& position, FRect& uv) const {
    const float aw = float(atlas_->width);
    const float ah = float(atlas_->height);
    const float fw = float(frameWidth_);
    const float fh = float(frameHeight_);
    const float cuStart = float(innerX_) / fw;
    const float cuEnd = float(innerX_ + contentWidth_) / fw;
    const float cvStart = float(frameHeight_ - innerY_ - contentHeight_) / fh;
    const float cvEnd = float(frameHeight_ - innerY_) / fh;
    const float marginLeft = float(innerX_);
    const float marginRight = float(frameWidth_ - contentWidth_ - innerX_);
    const float marginBottom = float(frameHeight_ - contentHeight_ - innerY_);
    const float marginTop = float(innerY_);

    FPoint start(uv.xStart, uv.yStart);
    FPoint end(uv.xEnd, uv.yEnd);
    ScaleUV(start);
    ScaleUV(end);
    // An edge is clipped only where the frame has a margin on that side.
    if (uv.xStart < cuStart && cuStart > 0.0f) {
        position.xStart += marginLeft * (cuStart - uv.xStart) / cuStart;
        start.x = float(x_) / aw;
    }
    if (uv.xEnd > cuEnd && cuEnd < 1.0f) {
        position.xEnd -= marginRight * (uv.xEnd - cuEnd) / (1.0f - cuEnd);
        end.x = float(x_ + contentWidth_) / aw;
    }
    if (uv.yStart < cvStart && cvStart > 0.0f) {
        position.yStart += marginBottom * (cvStart - uv.yStart) / cvStart;
        start.y = (ah - float(y_ + contentHeight_)) / ah;
    }
    if (uv.yEnd > cvEnd && cvEnd < 1.0f) {
        position.yEnd -= marginTop * (uv.yEnd - cvEnd) / (1.0f - cvEnd);
        end.y = (ah - float(y_)) / ah;
    }
    uv = FRect(start.x, end.x, start.y, end.y);
}

void PartialTexture::Upload(bool) {}

void PartialTexture::UploadRect(int, int, int, int, int) {}

void PartialTexture::BorrowAtlasTexture() {
    deviceTexture = atlas_ ? atlas_->deviceTexture : 0;
    deviceGeneration = atlas_ ? atlas_->deviceGeneration : 0;
}

void PartialTexture::Bind(int stage, uint32_t combineMode) {
    BorrowAtlasTexture();
    Texture::Bind(stage, combineMode);
}

void PartialTexture::BindDefault() {
    BorrowAtlasTexture();
    Texture::BindDefault();
}

void PartialTexture::Release() { deviceTexture = 0; }

VolumeTexture::~VolumeTexture() {
    device->ReleaseVolumeTexture(this);
}

void VolumeTexture::Upload() { device->UploadVolumeTexture(this); }

void VolumeTexture::Bind(int stage, uint32_t combineMode) { device->BindVolumeTexture(this, stage, combineMode); }

void VolumeTexture::Release() { device->ReleaseVolumeTexture(this); }

}  // namespace Render
