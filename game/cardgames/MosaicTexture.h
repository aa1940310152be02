#pragma once
// The picture the mosaic cuts into pieces: a 295 x 406 render target into
// which the host draws the card picture. The grid reads parts of it through
// the interface, so tests can hand it another picture.

#include "foundation/IRect.h"
#include "render/RenderTargetHolder.h"

class MosaicTextureInterface {
public:
    virtual ~MosaicTextureInterface() = default;
    virtual IRect GetRect() = 0;
    // That part of the picture at the same place (lower-left corner at x, y).
    virtual void DrawPart(int x, int y, int width, int height) = 0;
    // That part of the picture with its lower-left corner at (x, y).
    virtual void DrawPartAt(int x, int y, const IRect& source) = 0;
};

// The target is made on first use, never when the texture is built: the host
// may be built on a loader thread.
class MosaicTexture : public MosaicTextureInterface, public Render::RenderTargetHolder {
public:
    static constexpr int kWidth = 295;
    static constexpr int kHeight = 406;

    MosaicTexture();

    IRect GetRect() override { return IRect(0, 0, kWidth, kHeight); }
    void DrawPart(int x, int y, int width, int height) override;
    void DrawPartAt(int x, int y, const IRect& source) override;
};
