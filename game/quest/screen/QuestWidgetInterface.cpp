// The quest screen's fixed interface: the frame around the play area, the
// background strips beside it on wide windows, and the top panel with its
// four slots, their items, glows and lights.

#include <cmath>
#include <string>

#include "app/Application.h"
#include "foundation/FRect.h"
#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/questeffects/FlyingEffect.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/widgets/TransitionHooks.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

// Draws what surrounds the play area, reading state that other parts of the screen animate.
// DrawSideBackgrounds fills the strips beside the 800-wide area and then calls DrawInterface,
// which layers frame, panel, slot masks, lights, effects, hints and tooltips, with the slot items
// last. The per-slot arrays supply the alphas and offsets, and panelPos.y slides the slot contents
// together with the panel. Pushed matrices, colours and alphas are popped in reverse order, so
// nothing leaks into later drawing.
void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

FPoint ToF(const IPoint& p) { return FPoint(static_cast<float>(p.x), static_cast<float>(p.y)); }

void DrawCentered(Render::Texture* texture, const IPoint& at)
{
    if (texture)
        DrawTextureCentered(*texture, true, ToF(at));
}

void DrawAt(Render::Texture* texture, int x, int y)
{
    if (texture)
        texture->Draw(IPoint(x, y));
}

}  // namespace

std::array<QuestSideStrip, 2> QuestSideStrips(int offsetX, int windowWidth, int windowHeight, const IRect& logical,
                                               const IRect& allocated)
{
    std::array<QuestSideStrip, 2> strips{};
    // At least 1, so that an empty allocation cannot cause a division by zero below.
    const float aw = static_cast<float>(std::max(1, allocated.width));
    const float ah = static_cast<float>(std::max(1, allocated.height));
    // The picture's centre is matched to the centre of the 800-wide area, so that area begins 400
    // texels left of it. With a logical width of 1200, an allocated width of 2048, a window of
    // 1000 and an offset of 100, the left strip covers x -100 to 0 with u 100/2048 to 200/2048,
    // and the right one x 800 to 900 with u 1000/2048 to 1100/2048.
    const float c = static_cast<float>(logical.width / 2);
    const float v = static_cast<float>(logical.height) / ah;
    // A negative offset becomes 0, which gives a strip of no width that the drawing loop skips.
    const float ox = static_cast<float>(std::max(0, offsetX));
    const float H = static_cast<float>(windowHeight);
    const float right = static_cast<float>(std::max(0, windowWidth - offsetX - 800));
    strips[0].rect = FRect(-ox, 0.0f, 0.0f, H);
    strips[0].uv = FRect((c - ox - 400.0f) / aw, (c - 400.0f) / aw, 0.0f, v);
    strips[1].rect = FRect(800.0f, 800.0f + right, 0.0f, H);
    strips[1].uv = FRect((c + 400.0f) / aw, (c + 400.0f + right) / aw, 0.0f, v);
    return strips;
}

// With nothing missing the text is still "1": the count is drawn with the red light, which may
// still be fading when the last piece has been found.
std::string QuestSlotCountText(int missing) { return std::to_string(missing == 0 ? 1 : missing); }

void QuestWidget::DrawSideBackgrounds()
{
    // Stands in for the window size when there is no application; at offset 0 both strips are then
    // empty.
    int W = 800;
    int H = 600;
    if (Core::Application* app = Core::Application::Get()) {
        W = app->GetWidth();
        H = app->GetHeight();
    }
    if (mainBackground) {
        const auto strips = QuestSideStrips(GetLayerOffset().x, W, H, mainBackground->GetRect(),
                                            mainBackground->GetAllocatedRect());
        for (const QuestSideStrip& strip : strips) {
            if (strip.rect.xEnd <= strip.rect.xStart)
                continue;
            Render::device->EnableTexturing(true);
            mainBackground->Bind(0, 0);
            Render::DrawFRectUV(strip.rect, strip.uv);
        }
    }
    DrawInterface();
}

void QuestWidget::DrawInterface()
{
    DrawAt(frameTop, 0, 595);
    DrawAt(frameBottom, 17, 0);
    DrawAt(frameLeft, -3, 0);
    DrawAt(frameRight, 777, 0);

    Render::device->PushMatrix();
    Translate(panelPos.x, panelPos.y);
    DrawAt(panelTexture, 0, 0);
    Render::device->PopMatrix();

    Render::device->PushMatrix();
    // Only the height follows the panel here, because the slot and light centres already hold
    // their full x position. Adding panelPos.x would shift them sideways.
    Translate(0.0f, panelPos.y);
    DrawSlotMasks();
    DrawSlotLights();
    Render::device->PopMatrix();

    EffectList_Draw(finishEffects);
    DrawHintsAbove();
    if (regions)
        regions->GetTooltip().Draw();
    interfaceLayer.Draw(1.0f);

    // A second pass under the same offset puts the items above the effects, hints and tooltips
    // drawn in between.
    Render::device->PushMatrix();
    Translate(0.0f, panelPos.y);
    DrawSlotItems();
    Render::device->PopMatrix();
}

void QuestWidget::DrawSlotMasks()
{
    for (int i = 0; i < kSlots; ++i) {
        QuestSplitItem* item = SlotItem(i);
        if (!item || !item->IsVisible() || item == heldSplitItem)
            continue;
        // The mask fades out as slotAppear rises: at 0.25 it is drawn with alpha 0.75, at 1 it is
        // gone.
        Render::PushAlpha(math::Clamp(0.0f, 1.0f, 1.0f - slotAppear[i]));
        DrawCentered(slotMask, slotCentres[i]);
        Render::PopAlpha();
    }
    // A separate loop, so that the frames lie over the masks; empty slots get their frame too.
    for (int i = 0; i < kSlots; ++i)
        DrawCentered(slotFrames[i], slotCentres[i]);
}

void QuestWidget::DrawSlotItems()
{
    for (int i = 0; i < kSlots; ++i) {
        QuestSplitItem* item = SlotItem(i);
        if (!item || item == heldSplitItem)
            continue;
        QuestItemDescriptor* d = item->GetDescriptor();
        const FPoint position = d ? d->GetPosition() : FPoint(0.0f, 0.0f);
        if (item->IsVisible()) {
            Render::device->PushMatrix();
            const float h = slotHover[i];
            // While hovered, a tinted copy of the icon stays at the resting position under the
            // item, which moves away from it.
            if (h != 0.0f) {
                Render::PushColor(Color(100, 100, 100, 100));
                Render::PushAlpha(h);
                item->DrawIcon(position);
                Render::PopAlpha();
                Render::PopColor();
            }
            // The casts cut towards zero, so the item shifts by whole pixels: hover 0.4 gives no
            // shift, 0.5 gives (-1, 1) and 1 gives (-2, 2).
            const FPoint at(position.x + static_cast<float>(static_cast<int>(-2.0f * h)),
                            position.y + static_cast<float>(static_cast<int>(2.0f * h)));
            item->DrawSubstrate();
            item->Draw(at);
            if (item->IsComplete()) {
                // Squaring the sine makes a pulse that repeats every pi and stays between 0 and 1.
                // At a phase of pi/2 the alpha peaks at 150/255, about 0.59.
                const float s = std::sin(slotPhase[i]);
                const float g = s * s;
                Render::device->SetBlendMode(2);
                Render::PushAlpha(static_cast<float>(static_cast<int>(std::fabs(g) * 150.0f)) / 255.0f);
                item->DrawIcon(at);
                Render::PopAlpha();
                // The blend mode is put back by hand, since popping the matrix or the alpha does
                // not restore it.
                Render::device->SetBlendMode(0);
            }
            Render::device->PopMatrix();
            continue;
        }
        if (solvedBadge) {
            Render::PushAlpha(math::Clamp(0.0f, 1.0f, 0.59f * slotSolved[i]));
            Render::device->PushMatrix();
            const float width = static_cast<float>(solvedBadge->GetRect().width);
            // A badge wider than 66 is shrunk to fit, so 132 gives 0.5. Narrower ones keep their
            // size, and a width of 0 avoids the division.
            const float fit = width > 0.0f ? 66.0f / width : 1.0f;
            if (fit < 1.0f) {
                // Moving the slot centre to the origin before scaling and back afterwards keeps
                // the badge centred on its slot.
                Translate(static_cast<float>(slotCentres[i].x), static_cast<float>(slotCentres[i].y));
                Render::device->ScaleUniform(fit);
                Translate(static_cast<float>(-slotCentres[i].x), static_cast<float>(-slotCentres[i].y));
            }
            DrawCentered(solvedBadge, slotCentres[i]);
            Render::device->PopMatrix();
            Render::PopAlpha();
        }
        // Fades three times as fast as slotSolved rises, so the substrate is gone at one third
        // while the badge is still coming in.
        Render::PushAlpha(math::Clamp(0.0f, 1.0f, 1.0f - 3.0f * slotSolved[i]));
        item->DrawSubstrate();
        Render::PopAlpha();
    }
}

void QuestWidget::DrawSlotLights()
{
    for (int i = 0; i < kSlots; ++i) {
        QuestSplitItem* item = SlotItem(i);
        if (!item)
            continue;
        const int missing = item->GetPiecesLeft();
        const std::string count = QuestSlotCountText(missing);
        // One value cross-fades both lights: at 0.3 the red light and its count have alpha 0.3,
        // the green light and the tick 0.7.
        const float r = math::Clamp(0.0f, 1.0f, slotRed[i]);
        const IPoint& c = lightCentres[i];
        Render::PushAlpha(r);
        DrawCentered(redLight, c);
        Render::BindFont("ScoreInGame");
        Render::PrintTextAt(c.x - 1, c.y - 9, count, 1.0f, 2);
        Render::PopAlpha();
        Render::PushAlpha(1.0f - r);
        DrawCentered(greenLight, c);
        DrawCentered(tickTexture, IPoint(c.x, c.y + 1));
        Render::PopAlpha();
    }
}

void QuestWidget::DrawHintsAbove()
{
    if (hintFlight && !hintFlight->IsFinished())
        hintFlight->Draw();
    if (hintFlight2 && !hintFlight2->IsFinished())
        hintFlight2->Draw();
    EffectList_Draw(hintEffects);
    tooltip.Draw();
}

void QuestWidget::StartFinishTaskEffect(const FPoint& point) { EffectList_Add(finishEffects, "QuestFinishTask", point); }
