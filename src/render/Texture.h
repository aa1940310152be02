#pragma once
// The two-dimensional picture resource every drawing routine uses: a picture
// named by a path, decoded into its Image, uploaded into a device texture by the
// render device, bound to a texture stage and drawn.
//
// Pictures are bottom-up: the first row in memory is the bottom row, and
// texture coordinate v = 0 is the bottom edge.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "render/Image.h"

namespace Render {

class Texture {
public:
    Texture() = default;
    // A width x height picture of 4 bytes per pixel (format 8888) whose first
    // width x height x 4 bytes of decodeBuffer are set to the fill byte, ready
    // for Upload. Logical and allocated size are both width x height.
    static std::unique_ptr<Texture> TextureOfSize(int width, int height, uint8_t fill);
    // A texture with these mask settings whose picture is decoded at once (when
    // the path is not empty), ready for Upload; its id, not its path, is the
    // path. Whoever uploads it holds DecodeBufferLock() across both.
    static std::unique_ptr<Texture> TextureFromPath(const std::string& path, bool biteMask = false,
                                                    int alphaLimit = 1);

    // Unregisters a dynamic texture and frees the pixel block and hit mask. A
    // texture that still has a device texture unbinds itself and frees it (only
    // while a GL context is current: at exit nothing is freed).
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    virtual bool HasUVScale() const { return hasUVScale; }
    // Multiplies the u edges by the UV scale x and the v edges by the UV scale y
    // when the texture has a UV scale; the position is left alone.
    virtual void ScaleUVRect(FRect& position, FRect& uv) const;
    virtual void ScaleUV(FPoint& uv) const;
    // The device upload (nothing when a device texture exists); then, when asked,
    // frees the image's pixel block.
    virtual void Upload(bool freePixels = true);
    // Region update: the device does nothing with it.
    virtual void UploadRect(int x, int y, int width, int height, int data);
    virtual void Bind(int stage, uint32_t combineMode);
    // Stage 0 with combine mode 2.
    virtual void BindDefault();
    virtual void Release();

    // Decodes the picture (the own path when empty) into decodeBuffer, builds
    // the hit mask when asked, converts and pads the pixels and computes the
    // sizes. The next Upload consumes decodeBuffer.
    virtual void LoadImage(const std::string& path = std::string());
    // Sizes, format and pixels of a picture decoded elsewhere; decodeBuffer is
    // padded when the device needs powers of two.
    virtual void SetImage(const Image& decoded);
    // The sizes from the picture information only (the information cache or
    // the file's header), without decoding.
    virtual void ReadImageInfo(const std::string& path);

    // Drawing: each binds the texture at stage 0 with combine mode 0 first and
    // draws nothing while the current colour's alpha is 0. Coordinates are 2D
    // mode's, y from the bottom.
    // The whole texture at its allocated size, turned by orientation 0..3
    // quarter turns (any other value draws nothing); 1 when a quad was sent.
    virtual int DrawAt(const FPoint& position, int orientation);
    virtual void DrawAtFloat(const FPoint& position);  // logical size
    virtual void DrawRectUV(float x, float y, float w, float h, const FRect& uv);
    virtual void DrawInRect(const IRect& rect, const FRect& uv);
    virtual void DrawInRectUV(const IRect& rect, float uStart, float uEnd, float vStart, float vEnd);
    virtual int DrawAtOriented(const IPoint& position, int orientation);
    // The rectangle moved by the offset, showing the whole picture.
    virtual void DrawInRectAt(const IPoint& offset, const IRect& rect);
    virtual void Draw(const IPoint& position);  // logical size
    // The picture repeated rx x ry times (the address mode must wrap).
    virtual void DrawTiled(const FPoint& position, float rx, float ry);
    virtual void DrawTiledAt(const IPoint& position, float rx, float ry);
    // In the texture's own pixels, y from the bottom: true outside the picture
    // and, with a bite mask, where the mask is clear.
    virtual bool IsTransparentAt(int x, int y) const;
    virtual bool HitTestPoint(const IPoint& point) const;
    virtual bool HitTest(int x, int y) const;

    // LoadImage with the bite mask off for this call only.
    void LoadImageWithoutMask(const std::string& path = std::string());

    bool NeedsUpload() const { return deviceTexture == 0 || !uploaded; }
    void SetBilinear(bool bilinear) { filter = bilinear ? 1 : 0; }
    void SetAddressMode(int mode) { addressMode = mode; }
    int GetAddressMode() const { return addressMode; }
    void SetCompress(bool on) { compress = on; }
    // Stores the flag and registers the texture with the device (true) or
    // unregisters it (false).
    void SetDynamic(bool on);
    IRect GetRect() const { return IRect(0, 0, width, height); }
    IRect GetAllocatedRect() const { return IRect(0, 0, allocatedWidth, allocatedHeight); }

    std::string id;     // resource id (a path for textures made from a path)
    std::string group;  // resource group; decides the upload when bound unloaded
    std::string path;   // picture file, with or without extension
    bool drawn = false;     // set whenever bound at stage 0
    bool bound = false;     // while it is the stage-0 texture (the device clears it)
    bool uploaded = false;  // set by the device upload, cleared by its release
    // The GL texture name; 0 until uploaded. Set and cleared by the device only.
    unsigned deviceTexture = 0;
    unsigned deviceGeneration = 0;  // the device binding the texture was made under
    int64_t deviceBytes = 0;  // device memory counted for the device texture
    int filter = 1;          // 1 bilinear, 0 point sampling
    int addressMode = 1;     // 1 clamp, other wrap
    int colorOperation = 1;  // 1 modulate by the vertex colour, other add
    int allocatedWidth = 0;  // size of the device texture
    int allocatedHeight = 0;
    int width = 0;  // logical size: the size the picture is drawn at
    int height = 0;
    float uvScaleX = 1.0f;  // logical / allocated size
    float uvScaleY = 1.0f;
    bool hasUVScale = false;
    bool dynamic = false;   // writable, kept registered with the device
    bool compress = false;  // compress on upload
    int mipLevels = 1;
    int pixelType = 0;  // PixelFormat to convert decoded pixels to; 0 keeps them
    int forcedWidth = 0;
    int forcedHeight = 0;
    float prescaleX = 1.0f;
    float prescaleY = 1.0f;
    bool biteMask = false;
    int alphaLimit = 1;
    Image image;

protected:
    // Logical size, UV scale and prescale from a picture of this size whose
    // device texture is allocated x allocated.
    void ComputeSizes(int pictureWidth, int pictureHeight, int allocatedW, int allocatedH);

private:
    // The whole texture at its allocated size, turned (DrawAt, DrawAtOriented).
    int DrawTurned(float x, float y, int orientation);
};

// One frame of a sprite sheet whose trimmed content was packed into an atlas
// texture. It owns no picture and no device texture: binding copies the atlas's
// device texture into its own field, and releasing only forgets that copy.
class PartialTexture : public Texture {
public:
    // x, y: the content in the atlas, pixels from its left and top edges; width,
    // height: the content size; innerX, innerY: the content inside the untrimmed
    // frame, from its left and top edges; frameWidth, frameHeight: the frame.
    PartialTexture(Texture* atlas, int x, int y, int width, int height, int innerX, int innerY, int frameWidth,
                   int frameHeight);
    ~PartialTexture() override;

    bool HasUVScale() const override { return true; }
    // Maps a frame rectangle into the atlas and clips it, with its position, to
    // the content: an edge in the transparent margin becomes the content's edge
    // and the position's edge moves inward by the part of the margin it covers.
    void ScaleUVRect(FRect& position, FRect& uv) const override;
    // Maps one frame coordinate into the atlas.
    void ScaleUV(FPoint& uv) const override;
    void Upload(bool freePixels = true) override;
    void UploadRect(int x, int y, int width, int height, int data) override;
    void Bind(int stage, uint32_t combineMode) override;
    void BindDefault() override;
    void Release() override;
    // The frame has no picture of its own.
    void LoadImage(const std::string& path = std::string()) override;
    void SetImage(const Image& decoded) override;
    void ReadImageInfo(const std::string& path) override;

    // Drawing binds the atlas only while the frame is not bound already, and
    // clips the quad to the content through ScaleUVRect.
    int DrawAt(const FPoint& position, int orientation) override;
    void DrawAtFloat(const FPoint& position) override;
    void DrawRectUV(float x, float y, float w, float h, const FRect& uv) override;
    void DrawInRect(const IRect& rect, const FRect& uv) override;
    void DrawInRectUV(const IRect& rect, float uStart, float uEnd, float vStart, float vEnd) override;
    int DrawAtOriented(const IPoint& position, int orientation) override;
    void DrawInRectAt(const IPoint& offset, const IRect& rect) override;
    void Draw(const IPoint& position) override;
    void DrawTiled(const FPoint& position, float rx, float ry) override;
    void DrawTiledAt(const IPoint& position, float rx, float ry) override;
    // Frame pixels, y from the bottom: transparent outside the content, else
    // the atlas's answer at the matching atlas pixel.
    bool IsTransparentAt(int x, int y) const override;

    Texture* GetAtlas() const { return atlas_; }

private:
    void BorrowAtlasTexture();
    void BindIfUnbound();
    // Clips position and UV to the content and draws them (orientation 0..3).
    int DrawClipped(FRect position, FRect uv, int orientation = 0);

    Texture* atlas_;  // not owned: the sheet owns it
    int x_, y_;
    int contentWidth_, contentHeight_;
    int innerX_, innerY_;
    int frameWidth_, frameHeight_;
};

// A three-dimensional texture the device loads whole from its file.
class VolumeTexture {
public:
    VolumeTexture() = default;
    explicit VolumeTexture(std::string filePath) : path(std::move(filePath)) {}
    // Frees a device texture still held (only with a GL context current).
    virtual ~VolumeTexture();
    VolumeTexture(const VolumeTexture&) = delete;
    VolumeTexture& operator=(const VolumeTexture&) = delete;

    virtual void Upload();
    virtual void Bind(int stage, uint32_t combineMode);
    virtual void Release();

    void SetBilinear(bool bilinear) { filter = bilinear ? 1 : 0; }
    void SetAddressMode(int mode) { addressMode = mode; }

    std::string id;
    std::string group;
    std::string path;
    bool drawn = false;
    bool bound = false;
    bool uploaded = false;
    unsigned deviceTexture = 0;  // GL 3D texture name
    unsigned deviceGeneration = 0;
    int64_t deviceBytes = 0;
    int filter = 1;
    int addressMode = 1;
};

}  // namespace Render
