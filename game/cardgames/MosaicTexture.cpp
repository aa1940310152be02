/*
 * Forwards part drawing to the render target's DrawAt and DrawRegion, after setting filter and
 * address mode to 1.
 */
#include "game/cardgames/MosaicTexture.h"

MosaicTexture::MosaicTexture() : Render::RenderTargetHolder(kWidth, kHeight, true, false)
{
    SetFilter(1);
    SetAddressMode(1);
}

void MosaicTexture::DrawPart(int x, int y, int width, int height) { DrawAt(x, y, width, height); }

void MosaicTexture::DrawPartAt(int x, int y, const IRect& source) { DrawRegion(source, IPoint(x, y)); }
