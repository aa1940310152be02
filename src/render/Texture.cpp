/*
 * Loads pictures into textures, works out their sizes, and draws and hit-tests them through the
 * render device. A plain texture keeps a logical size and an allocated size, which may be padded
 * to powers of two; their ratio is the UV scale that keeps the padding out of a draw. A partial
 * texture is a frame inside an atlas: it borrows the atlas's GL name at each bind and sends its
 * draws through one routine that cuts off the frame's empty margins and maps the rest into the
 * atlas. Volume textures pass their calls straight to the device.
 */
#include "render/Texture.h"

#include <algorithm>
#include <cstring>

#include "foundation/FileAccess.h"
#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"

namespace Render {

// Makes a texture without a file. Negative sizes become 0, and logical and allocated size are
// equal, so no UV scaling arises. The fill bytes go into decodeBuffer, not into the image's own
// pixels, and stop at that buffer's size.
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

std::unique_ptr<Texture> Texture::TextureFromPath(const std::string& path, bool biteMask, int alphaLimit) {
    auto texture = std::make_unique<Texture>();
    // Both mask settings must be in place before LoadImage, which reads them to decide whether and
    // how to build the mask.
    texture->biteMask = biteMask;
    texture->alphaLimit = alphaLimit;
    if (!path.empty()) texture->LoadImage(path);
    texture->id = path;
    return texture;
}

Texture::~Texture() {
    // Registration handed the device this pointer, so it is undone before the object goes.
    if (dynamic) SetDynamic(false);
    // Also when unbound: the device may still keep it to restore stage 0. A
    // texture that was never uploaded nor bound is unknown to the device, so
    // one made and dropped on a loader thread leaves its bookkeeping alone.
    if (deviceTexture != 0 || drawn) device->ReleaseTexture(this);
}

// Maps picture UVs onto the used part of the texture: 100 pixels padded to 128 turn u = 1 into
// 0.78125. The position stays as it is, since a whole picture has no margins to cut;
// PartialTexture's version does change it.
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

// The pixels may be freed only after the device has taken the texture, never before.
void Texture::Upload(bool freePixels) {
    device->Upload(this);
    if (freePixels) image.FreePixels();
}

void Texture::UploadRect(int x, int y, int w, int h, int data) { device->UploadTextureRect(this, x, y, w, h, data); }

void Texture::Bind(int stage, uint32_t combineMode) { device->BindTexture(this, stage, combineMode); }

void Texture::BindDefault() { device->BindTexture(this, 0, 2); }

void Texture::Release() { device->ReleaseTexture(this); }

// Derives the logical size, allocated size and UV scale. A picture of 100 x 60 padded to 128 x 64
// gets scales 0.78125 and 0.9375. A forced size replaces the picture's before the division, so a
// forced width of 50 gives 50 / 128 and shows only that part of the texture.
void Texture::ComputeSizes(int pictureWidth, int pictureHeight, int allocatedW, int allocatedH) {
    width = forcedWidth != 0 ? forcedWidth : pictureWidth;
    height = forcedHeight != 0 ? forcedHeight : pictureHeight;
    allocatedWidth = allocatedW;
    allocatedHeight = allocatedH;
    // A picture that was not found has no allocated size: nothing to scale.
    uvScaleX = allocatedW > 0 ? float(width) / float(allocatedW) : 1.0f;
    uvScaleY = allocatedH > 0 ? float(height) / float(allocatedH) : 1.0f;
    // Never switched off here; a later picture without padding is then simply multiplied by 1.
    if (uvScaleX != 1.0f || uvScaleY != 1.0f) hasUVScale = true;
    // Prescaling comes after the UV scale because it changes the drawn size, not the share of the
    // texture in use. At 2, 100 of 128 becomes 200 of 256. Fractions are truncated.
    if (prescaleX != 1.0f) {
        width = int(float(width) * prescaleX);
        allocatedWidth = int(float(allocatedWidth) * prescaleX);
    }
    if (prescaleY != 1.0f) {
        height = int(float(height) * prescaleY);
        allocatedHeight = int(float(allocatedHeight) * prescaleY);
    }
}

void Texture::LoadImage(const std::string& pathArgument) {
    const std::string file = pathArgument.empty() ? path : pathArgument;
    // The image stays as it is when no file is found: from size 0, so that a
    // missing picture draws nothing instead of keeping an earlier size.
    image.width = image.height = 0;
    image.Load(file);
    // Remembered now, because padding below overwrites the image's width and height, and
    // ComputeSizes needs both pairs.
    const int pictureWidth = int(image.width);
    const int pictureHeight = int(image.height);
    // The mask is made before the format conversion and the padding, so it comes from the picture
    // as loaded and at its logical size. A file with the picture's name and the extension
    // .alphamap takes precedence over the picture's alpha.
    if (biteMask) {
        const int logicalWidth = forcedWidth != 0 ? forcedWidth : pictureWidth;
        const int logicalHeight = forcedHeight != 0 ? forcedHeight : pictureHeight;
        const std::string maskFile = RemoveExtension(ToForwardSlashes(file)) + ".alphamap";
        if (ResourceFileExists(maskFile))
            image.LoadMaskFile(maskFile, logicalWidth, logicalHeight, prescaleX, prescaleY);
        else
            image.BuildMaskFromAlpha(alphaLimit, logicalWidth, logicalHeight, prescaleX, prescaleY);
    }
    image.ConvertPixelFormat(pixelType);
    if (device->NeedsPow2Textures()) image.PadToPowerOfTwo();
    // Set for each loaded picture whatever its format; SetImage takes the flag from its source
    // instead.
    image.hasAlpha = true;
    ComputeSizes(pictureWidth, pictureHeight, int(image.width), int(image.height));
}

void Texture::LoadImageWithoutMask(const std::string& pathArgument) {
    // LoadImage looks at the flag, so it is off during the load and put back afterwards. No mask
    // is loaded or built for the new picture.
    const bool mask = biteMask;
    biteMask = false;
    LoadImage(pathArgument);
    biteMask = mask;
}

// Takes over a picture decoded elsewhere as a deep copy, so the source may be freed afterwards.
// Unlike LoadImage it neither converts the format nor makes a mask.
void Texture::SetImage(const Image& decoded) {
    image.width = decoded.width;
    image.height = decoded.height;
    image.bytesPerPixel = decoded.bytesPerPixel;
    image.pixelFormat = decoded.pixelFormat;
    image.hasAlpha = decoded.hasAlpha;
    // The block layout follows the format: a compressed picture keeps its own.
    image.compressedFormat = decoded.compressedFormat;
    image.compressedSize = decoded.compressedSize;
    image.mipCount = decoded.mipCount;
    // When the texture is given its own image, the pixels are left alone: resetting them would
    // destroy the source. A source without pixels clears those held here.
    if (decoded.pixels && &decoded != &image) {
        const std::size_t size = std::min(decoded.DataSize(), kDecodeBufferSize);
        image.pixels.reset(new unsigned char[size]);
        std::memcpy(image.pixels.get(), decoded.pixels.get(), size);
    } else if (&decoded != &image) {
        image.pixels.reset();
    }
    const int pictureWidth = int(image.width);
    const int pictureHeight = int(image.height);
    if (device->NeedsPow2Textures()) image.PadToPowerOfTwo();
    ComputeSizes(pictureWidth, pictureHeight, int(image.width), int(image.height));
}

// Gets the sizes without loading the picture. Padding is worked out instead of done: where powers
// of two are needed, a width of 100 gives an allocated width of 128, while image.width stays 100.
void Texture::ReadImageInfo(const std::string& file) {
    image.ReadInfo(file);
    const int pictureWidth = int(image.width);
    const int pictureHeight = int(image.height);
    const bool pow2 = device->NeedsPow2Textures();
    ComputeSizes(pictureWidth, pictureHeight, pow2 ? math::NextPowerOfTwo(pictureWidth) : pictureWidth,
                 pow2 ? math::NextPowerOfTwo(pictureHeight) : pictureHeight);
}

// --- drawing

int Texture::DrawTurned(float x, float y, int orientation) {
    Bind(0, 0);
    // Turned, the padding of a smaller picture would come first: move it away.
    if (orientation == 1) y += float(width - allocatedWidth);
    if (orientation == 2) x += float(width - allocatedWidth);
    if (orientation == 3) x += float(height - allocatedHeight);
    // Covers the allocated size with the whole texture, padding included, which is why the shifts
    // above are needed: for a width of 100 padded to 128 they move the quad by -28.
    const FRect rect(x, x + float(allocatedWidth), y, y + float(allocatedHeight));
    return DrawFRectUVOriented(rect, FRect(0.0f, 1.0f, 0.0f, 1.0f), orientation) ? 1 : 0;
}

int Texture::DrawAt(const FPoint& position, int orientation) { return DrawTurned(position.x, position.y, orientation); }

// Draws the logical size with only the used part of the texture, whereas DrawAt draws the padding
// too.
void Texture::DrawAtFloat(const FPoint& position) {
    Bind(0, 0);
    DrawFRectUVxywh(position.x, position.y, float(width), float(height), FRect(0.0f, uvScaleX, 0.0f, uvScaleY));
}

// The UVs are passed on without the UV scale, so on a padded texture 1 means the end of the
// padding, not of the picture.
void Texture::DrawRectUV(float x, float y, float w, float h, const FRect& uv) {
    Bind(0, 0);
    DrawFRectUVxywh(x, y, w, h, uv);
}

void Texture::DrawInRect(const IRect& rect, const FRect& uv) {
    Bind(0, 0);
    // Qualified because the member DrawRectUV hides the free function of that name.
    Render::DrawRectUV(rect, uv);
}

void Texture::DrawInRectUV(const IRect& rect, float uStart, float uEnd, float vStart, float vEnd) {
    Bind(0, 0);
    DrawRectUVxywh(rect.x, rect.y, rect.width, rect.height, uStart, uEnd, vStart, vEnd);
}

int Texture::DrawAtOriented(const IPoint& position, int orientation) {
    return DrawTurned(float(position.x), float(position.y), orientation);
}

void Texture::DrawInRectAt(const IPoint& offset, const IRect& rect) {
    Bind(0, 0);
    Render::DrawRectUV(IRect(rect.x + offset.x, rect.y + offset.y, rect.width, rect.height),
                       FRect(0.0f, uvScaleX, 0.0f, uvScaleY));
}

void Texture::Draw(const IPoint& position) {
    Bind(0, 0);
    Render::DrawRectUV(IRect(position, width, height), FRect(0.0f, uvScaleX, 0.0f, uvScaleY));
}

void Texture::DrawTiled(const FPoint& position, float rx, float ry) {
    Bind(0, 0);
    // rx and ry count pictures. For 100 pixels padded to 128, rx 0.5 gives u = 0.390625 and a
    // width of 128 x 0.390625 = 50. An unpadded 64 with rx 3 gives u = 3 and a width of 192, which
    // repeats only if the texture wraps.
    const float u = uvScaleX * rx;
    const float v = uvScaleY * ry;
    DrawFRectUVxywh(position.x, position.y, float(allocatedWidth) * u, float(allocatedHeight) * v,
                    FRect(0.0f, u, 0.0f, v));
}

void Texture::DrawTiledAt(const IPoint& position, float rx, float ry) { DrawTiled(FPoint(position), rx, ry); }

bool Texture::IsTransparentAt(int x, int y) const {
    // Pixels run 0 .. size - 1: the edge at the logical size is outside.
    if (x < 0 || y < 0 || x >= width || y >= height) return true;
    // Without a mask the whole rectangle counts as solid. The coordinates are prescaled ones, like
    // width and height, and the mask was made with the same prescale.
    return biteMask && image.IsMaskTransparent(x, y);
}

bool Texture::HitTestPoint(const IPoint& point) const { return HitTest(point.x, point.y); }

bool Texture::HitTest(int x, int y) const { return !IsTransparentAt(x, y); }

// Calls are not filtered: each one reaches the device, even when the flag does not change.
void Texture::SetDynamic(bool on) {
    dynamic = on;
    if (on)
        device->RegisterTexture(this);
    else
        device->UnregisterTexture(this);
}

// The texture's size is that of the whole frame, margins included, while w and h are the content
// stored in the atlas. x, y and the inner offsets count from the top left. The atlas is not owned
// and must outlive the frame.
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

// Maps frame UVs into the atlas, whose v runs from the bottom up. Take a 256 x 256 atlas and a 64
// x 64 frame with content 40 x 30 at (100, 50) and inner offset (10, 20): u = 0 gives 90 / 256,
// and v = 0.6875, the content's top, gives 206 / 256. Nothing is clipped, so margins land outside
// the content.
void PartialTexture::ScaleUV(FPoint& uv) const {
    const float aw = float(atlas_->width);
    const float ah = float(atlas_->height);
    uv.x = (float(frameWidth_) * uv.x + float(x_ - innerX_)) / aw;
    uv.y = (float(innerY_) + ah - float(frameHeight_) - float(y_) + float(frameHeight_) * uv.y) / ah;
}

namespace {

// The part of a margin a UV edge covers: UVs beyond the frame (tiled draws)
// never move an edge past the content.
float Covered(float fraction) { return std::clamp(fraction, 0.0f, 1.0f); }

}  // namespace

void PartialTexture::ScaleUVRect(FRect& position, FRect& uv) const {
    const float aw = float(atlas_->width);
    const float ah = float(atlas_->height);
    const float fw = float(frameWidth_);
    const float fh = float(frameHeight_);
    // The content's edges as frame UVs. In the example at ScaleUV, u runs from 0.15625 to 0.78125
    // and v from 0.21875 to 0.6875, with margins of 10 left, 14 right, 14 at the bottom and 20 at
    // the top.
    const float cuStart = float(innerX_) / fw;
    const float cuEnd = float(innerX_ + contentWidth_) / fw;
    const float cvStart = float(frameHeight_ - innerY_ - contentHeight_) / fh;
    const float cvEnd = float(frameHeight_ - innerY_) / fh;
    const float marginLeft = float(innerX_);
    const float marginRight = float(frameWidth_ - contentWidth_ - innerX_);
    const float marginBottom = float(frameHeight_ - contentHeight_ - innerY_);
    const float marginTop = float(innerY_);

    // Converted copies, because the margin tests below still need the UVs in frame terms; uv is
    // overwritten only at the end.
    FPoint start(uv.xStart, uv.yStart);
    FPoint end(uv.xEnd, uv.yEnd);
    ScaleUV(start);
    ScaleUV(end);
    // An edge is clipped only where the frame has a margin on that side.
    if (uv.xStart < cuStart && cuStart > 0.0f) {
        position.xStart += marginLeft * Covered((cuStart - uv.xStart) / cuStart);
        start.x = float(x_) / aw;
    }
    if (uv.xEnd > cuEnd && cuEnd < 1.0f) {
        position.xEnd -= marginRight * Covered((uv.xEnd - cuEnd) / (1.0f - cuEnd));
        end.x = float(x_ + contentWidth_) / aw;
    }
    if (uv.yStart < cvStart && cvStart > 0.0f) {
        position.yStart += marginBottom * Covered((cvStart - uv.yStart) / cvStart);
        start.y = (ah - float(y_ + contentHeight_)) / ah;
    }
    if (uv.yEnd > cvEnd && cvEnd < 1.0f) {
        position.yEnd -= marginTop * Covered((uv.yEnd - cvEnd) / (1.0f - cvEnd));
        end.y = (ah - float(y_)) / ah;
    }
    uv = FRect(start.x, end.x, start.y, end.y);
}

// A frame has no pixels of its own, so uploading and loading do nothing here; that is the atlas's
// business.
void PartialTexture::Upload(bool) {}

void PartialTexture::UploadRect(int, int, int, int, int) {}

// Done at each bind instead of once, so that the frame follows when the atlas gets another GL name
// or generation.
void PartialTexture::BorrowAtlasTexture() {
    // An atlas not uploaded yet (its group not in) comes in through its own
    // bind first, so the frame never borrows an empty name.
    if (atlas_ && atlas_->deviceTexture == 0) atlas_->BindDefault();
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

// Only forgets the borrowed name. The device is not called, since the atlas and its other frames
// still use the texture.
void PartialTexture::Release() { deviceTexture = 0; }

void PartialTexture::LoadImage(const std::string&) {}

void PartialTexture::SetImage(const Image&) {}

void PartialTexture::ReadImageInfo(const std::string&) {}

// While the frame counts as bound, the borrowing is skipped along with the bind.
void PartialTexture::BindIfUnbound() {
    if (!bound) Bind(0, 0);
}

// The one way to the screen for frames. Both rectangles are taken by value because ScaleUVRect
// rewrites them.
int PartialTexture::DrawClipped(FRect position, FRect uv, int orientation) {
    BindIfUnbound();
    ScaleUVRect(position, uv);
    return DrawFRectUVOriented(position, uv, orientation) ? 1 : 0;
}

namespace {

const FRect kFrameUV(0.0f, 1.0f, 0.0f, 1.0f);

FRect At(float x, float y, int w, int h) { return FRect(x, x + float(w), y, y + float(h)); }

}  // namespace

int PartialTexture::DrawAt(const FPoint& position, int orientation) {
    return DrawClipped(At(position.x, position.y, width, height), kFrameUV, orientation);
}

void PartialTexture::DrawAtFloat(const FPoint& position) {
    DrawClipped(At(position.x, position.y, width, height), kFrameUV);
}

// Here the UVs are fractions of the frame, margins included, not of the atlas.
void PartialTexture::DrawRectUV(float x, float y, float w, float h, const FRect& uv) {
    DrawClipped(FRect(x, x + w, y, y + h), uv);
}

void PartialTexture::DrawInRect(const IRect& rect, const FRect& uv) {
    DrawClipped(FRect::FRectFromIRect(rect), uv);
}

void PartialTexture::DrawInRectUV(const IRect& rect, float uStart, float uEnd, float vStart, float vEnd) {
    DrawClipped(FRect::FRectFromIRect(rect), FRect(uStart, uEnd, vStart, vEnd));
}

int PartialTexture::DrawAtOriented(const IPoint& position, int orientation) {
    return DrawClipped(FRect::FRectFromIRect(IRect(position, width, height)), kFrameUV, orientation);
}

void PartialTexture::DrawInRectAt(const IPoint& offset, const IRect& rect) {
    DrawClipped(FRect::FRectFromIRect(IRect(rect.x + offset.x, rect.y + offset.y, rect.width, rect.height)),
                kFrameUV);
}

void PartialTexture::Draw(const IPoint& position) {
    DrawClipped(FRect::FRectFromIRect(IRect(position, width, height)), kFrameUV);
}

void PartialTexture::DrawTiled(const FPoint& position, float rx, float ry) {
    // Rectangle and UVs grow together, so the picture is not stretched: rx 0.5 on a 64-wide frame
    // gives 32 pixels and u from 0 to 0.5.
    DrawClipped(FRect(position.x, position.x + float(width) * rx, position.y, position.y + float(height) * ry),
                FRect(0.0f, rx, 0.0f, ry));
}

void PartialTexture::DrawTiledAt(const IPoint& position, float rx, float ry) { DrawTiled(FPoint(position), rx, ry); }

bool PartialTexture::IsTransparentAt(int a, int b) const {
    if (atlas_ == nullptr) return true;
    const int top = frameHeight_ - innerY_;  // the content's top edge, from the frame's bottom
    // Margins are transparent even without a mask. In the example at ScaleUV, top is 44, so a from
    // 10 to 49 and b from 14 to 43 lie inside.
    if (a < innerX_ || a >= innerX_ + contentWidth_ || b >= top || b < top - contentHeight_) return true;
    // Moves the point into the atlas, counted from its bottom: in that example a = 10, b = 14
    // becomes (100, 176), the content's lower left pixel. The atlas's own mask then decides.
    return atlas_->IsTransparentAt(x_ + a - innerX_, innerY_ + atlas_->height + b - y_ - frameHeight_);
}

// Releases without a condition, even if nothing was uploaded, so the device must still exist at
// this point.
VolumeTexture::~VolumeTexture() {
    device->ReleaseVolumeTexture(this);
}

void VolumeTexture::Upload() { device->UploadVolumeTexture(this); }

void VolumeTexture::Bind(int stage, uint32_t combineMode) { device->BindVolumeTexture(this, stage, combineMode); }

void VolumeTexture::Release() { device->ReleaseVolumeTexture(this); }

}  // namespace Render
