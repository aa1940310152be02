// The receiver's altar, overlays, effects and symbol, and its editor overlay.

#include <algorithm>
#include <string>

#include "game/field/features/EnergyReceiver.h"
#include "gui/LayerObject.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

FRect EnergyReceiver::GetSymbolUV(int frame, int element)
{
    // Sheet rows by element: Earth, Fire, Air, Water.
    static const int kRows[4] = {2, 1, 0, 3};
    const int row = element >= 0 && element < 4 ? kRows[element] : 0;
    // Cells are numbered along the rows, 40 to a row: frame 10 of Fire is 10 + 1 * 40 = 50. An
    // element outside the table uses row 0.
    return LoSymbol::CellUV(frame + row * 40);
}

// Paints from back to front, so the order of the steps decides what covers what. Positions are
// relative to the origin of the current matrix.
void EnergyReceiver::Draw()
{
    // 1.
    if (receiverTexture)
        receiverTexture->DrawInRect(drawRect, uvRect);
    // 2.
    if (activated && element == 3 && waterTopTexture)
        waterTopTexture->Draw(waterTopOffset);
    // 3.
    altarEffect.Draw();
    // 4. The Water top effect has no place of its own: it goes on the Water overlay.
    if (element == 3) {
        if (waterTexture)
            waterTexture->Draw(waterOffset);
        waterTopEffect.Draw();
    } else if (element == 0) {
        // Each air texture is followed by its own effect, so the layers interleave: back, second
        // top, top.
        EffectInstance* effects[3] = {&airBackEffect, &airTop2Effect, &airTopEffect};
        for (int i = 0; i < 3; ++i) {
            if (airTextures[i])
                airTextures[i]->Draw(airOffset);
            effects[i]->Draw();
        }
    }
    // 5.
    if (activated)
        appearEffect.Draw();
    // 6.
    if (element < 0 || !symbolsTexture)
        return;
    const FRect uv = GetSymbolUV(SymbolFrame(), element);
    const bool fading = activated && symbolPhase == 1.0f;
    // The symbol stays opaque until fadeTime reaches 5.5 and is gone at 6.5; at 6 its alpha is
    // 0.5. The same flag guards the pop below, which keeps the alpha stack balanced.
    if (fading)
        Render::PushAlpha(std::clamp(6.5f - fadeTime, 0.0f, 1.0f));
    Render::device->PushMatrix();
    // Grows the symbol by 5% for each unit of fadeTime, about 1.33 times at 6.5. The pushed matrix
    // confines this to the symbol.
    Render::device->ScaleUniform(1.0f + fadeTime * 0.05f);
    symbolsTexture->DrawRectUV(-26, -26, 52, 52, uv);
    Render::device->PopMatrix();
    if (fading)
        Render::PopAlpha();
}

void EnergyReceiver::DrawEditorOverlay(bool selected, int index)
{
    // The plain rectangles below need texturing off; it is turned on again before the label.
    Render::device->EnableTexturing(false);
    // 1.
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    Render::PushColor(selected ? Color(128, 255, 200, 48) : Color(255, 100, 200, 48));
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
            Render::DrawRect(IRect((x + i) * 44 + 2, (y + j) * 44 + 2, 40, 40));
    Render::PopColor();
    // 2. The camera reach, a cross through the middle square.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::PushColor(Color(0, 255, 0, 100));
    // The 46 is one 44-pixel square plus a margin of 2, which leads to the middle of a 3 x 3
    // receiver. A reach of 7 makes each arm 15 squares long.
    for (int i = -cameraSens; i <= cameraSens; ++i) {
        Render::DrawRect(IRect((x + i) * 44 + 46, y * 44 + 46, 40, 40));
        Render::DrawRect(IRect(x * 44 + 46, (y + i) * 44 + 46, 40, 40));
    }
    Render::PopColor();
    // 3. The walls.
    Render::PushColor(Color(255, 0, 0, 255));
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            // A set bit is an open side, so a bar is drawn where the bit is clear. A mask of 11
            // gets just the bottom bar, and 15 or 255 gets none.
            const int mask = cells[i * kMaxSide + j];
            const int X = (x + i) * 44 + 4, Y = (y + j) * 44 + 4;
            if (!(mask & 1))
                Render::DrawRect(IRect(X - 2, Y, 2, 36));
            if (!(mask & 2))
                Render::DrawRect(IRect(X + 36, Y, 2, 36));
            if (!(mask & 8))
                Render::DrawRect(IRect(X, Y + 36, 36, 2));
            if (!(mask & 4))
                Render::DrawRect(IRect(X, Y - 2, 36, 2));
        }
    Render::PopColor();
    // 4.
    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    Render::PrintText(static_cast<float>(x * 44 + width * 44 / 2), static_cast<float>((y + height) * 44 + 10),
                      "Energy receiver " + std::to_string(index), 1.0f, 2, true);
}
