// The field's draw in its fixed order: background, board layers, chips,
// features and controllers, the chain, the receivers and the screen-space
// layers over them.

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "game/field/ChipAtlas.h"
#include "game/field/FieldBook.h"
#include "game/field/FieldDecoration.h"
#include "game/field/FieldDrawing.h"
#include "game/field/FieldFaerie.h"
#include "game/field/FieldFeatureCollection.h"
#include "game/field/FieldReceiver.h"
#include "game/field/FieldTaskQueue.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/SelectionFrame.h"
#include "game/field/SquareTextures.h"
#include "game/field/TubeOpenings.h"
#include "game/state/GameInfo.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

// Five decimals are enough, since it only feeds the fade curve in Draw and the radians to degrees
// step in DrawReceiverArrow.
constexpr float kPi = 3.14159f;

// Changes the device's current matrix and does not save it, so callers push the matrix first when
// later drawing must not inherit the shift.
void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

// The style texture slots: strata, transh, bg_bottom, bg_middle, bg_top, bg_empty.
enum StyleSlot { kStrata = 0, kTransh, kBottom, kMiddle, kTop, kEmpty };

}  // namespace

// An empty feature slot is skipped, so Draw can name its passes in a fixed order without asking
// which features this field has.
void GameField::DrawFeature(Feature feature, FeatureDrawPass pass)
{
    if (features[feature])
        features[feature]->Draw(pass);
}

// The texture slots and the style's colours are ordered differently, so a slot must not index the
// colours directly: kBottom (2) reads colour 4, while kTop (4) reads colour 2. The slot is not
// range checked and has to be 0 to 5.
Color GameField::StyleColour(int slot) const
{
    static const int kKinds[6] = {0, 1, 4, 3, 2, 5};  // slot -> the style's kind order
    const FieldStyle& style = CurrentStyle();
    return style.colors[static_cast<std::size_t>(kKinds[slot])];
}

// Turns the screen position into field pixels by adding the scroll and taking off the view's
// corner, then divides by the 44 pixel cell. With scroll.x 100, a view starting at 0 and the mouse
// at 50, the column is 150 / 44 = 3. The result is not clamped to the board, so callers that draw
// at the cell test it with IsInsideUsedArea first.
IPoint GameField::CellUnderMouse() const
{
    const IPoint mouse = Core::Input::GetMousePos();
    return IPoint((static_cast<int>(scroll.x) - FieldViewRect.x + mouse.x) / 44,
                  (static_cast<int>(scroll.y) - FieldViewRect.y + mouse.y) / 44);
}

// The order matters: mover and view offsets are in screen pixels and stay outside the zoom, while
// the scroll is in field pixels and goes inside it. A field point p therefore lands at offset +
// zoom * (p - scroll). The matrix is not saved here, so the caller pushes it beforehand.
void GameField::ApplyFieldTransform()
{
    if (mapForBook)
        Translate(moverOffset.x, moverOffset.y);
    Translate(0.0f, static_cast<float>(FieldViewRect.y));
    if (zoom != 1.0f)
        Render::device->ScaleUniform(zoom);
    Translate(-scroll.x, -scroll.y);
}

// Draws the decorations whose level lies between the two bounds, both included. Draw calls it with
// -1000000 to -1, 1 to 3 and 4 to 1000000, which places them under the floor, above the earth and
// over the chips.
void GameField::DrawDecorations(int fromLayer, int toLayer)
{
    for (const auto& decoration : decorations) {
        if (!decoration)
            continue;
        const int layer = decoration->GetZLevel();
        if (layer < fromLayer)
            continue;
        // Stopping here instead of skipping relies on the list being sorted by rising level; an
        // unsorted list would lose decorations.
        if (layer > toLayer)
            break;
        // A decoration on level 0 is not drawn by this method, whatever bounds are given.
        if (layer != 0 && decoration->IsVisible())
            decoration->DrawTransformed();
    }
}

// Runs in one of three ways. Without post effects, or with drawsStraight, the board and the screen
// layers are drawn in one go. With drawingIntoPostTarget set, only the board is drawn and the
// method returns before the screen layers. With post effects on and no target pass, the board
// block is skipped and PresentPostEffects takes its place. Each way has to leave the alpha, colour
// and matrix stacks as it found them.
void GameField::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    // A.
    const IPoint mouse = Core::Input::GetMousePos();
    // Noted only outside the target pass, so a draw into the target leaves the screen's answer in
    // place. It is true when nothing around the field tints, fades or moves it.
    if (!drawingIntoPostTarget) {
        const Color tint = Render::GetColorStackTop();
        screenDrawPlain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255 &&
                          device->GetWorldMatrix() == math::Matrix::Identity();
    }
    // This alpha stays pushed for the whole method and has two matching pops: one before the early
    // return of the target pass, one after the panel. A new exit between them needs its own pop.
    if (mapForBook) {
        Render::PushAlpha(moverAlpha);
        UpdateMoverOffset();
    }
    if (!(postEffectsOn && !drawingIntoPostTarget && !drawsStraight)) {
        const IRect range = GetDrawRange();
        device->SetMatrixMode(Render::MATRIX_WORLD);
        // B.
        if (energyHazeOn && hazeReady) {
            // The haze may have drawn the picture into target A already.
            if (!(drawingIntoPostTarget && hazeInScene)) {
                // With blending off and the alpha test at 0 the picture replaces what is there,
                // its transparent pixels included. The previous alpha reference is put back
                // afterwards, while blending is simply switched on again.
                device->EnableAlphaBlending(false);
                const int alphaTest = Render::device->GetAlphaTestRef();
                device->SetAlphaTest(0);
                if (PostTarget(kHazeTarget))
                    PostTarget(kHazeTarget)->DrawTransformed(FPoint(0, 0));
                device->EnableAlphaBlending(true);
                device->SetAlphaTest(alphaTest);
            }
            // Both branches leave two matrices on the stack: the one from outside and a copy of
            // the field transform. The shared code below pops the copy, pushes it again for the
            // chips, and finally drops both, so a change to one branch must keep that depth.
            device->PushMatrix();
            ApplyFieldTransform();
            if (hazeEnergyOnScreen) {
                Render::PushAlpha(fieldAlpha);
                hazePass = true;
                DrawEnergyLayer(0);
                hazePass = false;
                Render::PopAlpha();
            }
            device->PushMatrix();
        } else {
            DrawBackground();
            device->PushMatrix();
            ApplyFieldTransform();
            Render::PushAlpha(fieldAlpha);
            DrawDecorations(-1000000, -1);
            device->PushMatrix();
            // DrawFloor has to come before DrawEarthLayers because it fills earthCounts, by which
            // empty levels are skipped. In the haze branch it is not called, and the counts of its
            // latest call are used.
            DrawFloor(range);
            DrawFeature(kTubesPuzzles, FeatureDrawPass::Main);
            DrawFeature(kTubesPuzzles, FeatureDrawPass::PiecesSecond);
            DrawFeature(kTubesPuzzles, FeatureDrawPass::GlassBack);
            DrawEnergyLayer(1);
            DrawFeature(kTubesPuzzles, FeatureDrawPass::GlassFront);
            DrawEnergyLayer(0);
            Render::PopAlpha();
        }
        // C.
        Render::PushAlpha(fieldAlpha);
        // Corners 0 and 3 are taken as opposite ends of each quad, so width and height come from
        // their difference.
        if (scopeTexture && !outline.Quads().empty()) {
            scopeTexture->Bind(0, 0);
            for (const OutlineQuad& quad : outline.Quads())
                DrawTexturedQuad(quad.position[0].x, quad.position[0].y, quad.position[3].x - quad.position[0].x,
                                 quad.position[3].y - quad.position[0].y, quad.uv);
        }
        DrawBorder(range);
        DrawFeature(kTubesPuzzles, FeatureDrawPass::Top);
        DrawEarthLayers(range);
        DrawMapPieces();
        DrawEarthEdges(range);
        // The pop and the push after the decorations bring back the clean field transform, so a
        // matrix change left by the layers above cannot shift what follows.
        device->PopMatrix();
        DrawDecorations(1, 3);
        device->PushMatrix();
        DrawFeature(kRingsPuzzles, FeatureDrawPass::Main);
        DrawFeature(kBlocksPuzzles, FeatureDrawPass::Main);
        if (editMode)
            DrawFeature(kPreInstalledChips, FeatureDrawPass::Editor);
        DrawFeature(kTubesPuzzles, FeatureDrawPass::Front);
        DrawControllers(1);
        underChipsEffects.Draw();
        if (editMode)
            ForEachInRange(range, [&](int x, int y) {
                if (x < 0 || x >= kTableSide - 2 || y < 0 || y >= kTableSide - 2)
                    return;
                // Range coordinates run one ahead of the board: x = 1 stands for column 0. The
                // same x - 1, y - 1 appears in the other loops over the range.
                Square* square = GetSquare(x - 1, y - 1);
                if (square != &sentinel)
                    square->DrawBase();
            });
        // Resting chips go first, then falling ones, then those both falling and moving, so chips
        // in motion cover the ones at rest. The barriers and the effects between the passes depend
        // on this order for their depth.
        DrawChipClass(range, 1);
        DrawFeature(kBarriers, FeatureDrawPass::Main);
        DrawSquareExterns();
        DrawFeature(kBombFields, FeatureDrawPass::Main);
        DrawChipClass(range, 2);
        betweenChipsEffects.Draw();
        DrawChipClass(range, 4);
        DrawDecorations(4, 1000000);
        Render::PopAlpha();
        device->PopMatrix();

        // D.
        const IPoint hover = CellUnderMouse();
        // Both rings depend on the hovered square taking chips. The first cell keeps its ring once
        // chosen (x >= 0), and the hovered cell gets one only if it is a different, existing
        // square. The added 22 moves from the cell's corner to its centre.
        if (activeBonus == 2 && !GetSquare(hover.x, hover.y)->noChip) {
            if (swapFirstCell.x >= 0)
                DrawFrameRing(Tex("#FramePiece"), FPoint(swapFirstCell.x * 44.0f + 22.0f, swapFirstCell.y * 44.0f + 22.0f), fieldClock);
            if (IsInsideUsedArea(hover) && HasSquare(hover.x, hover.y) && hover != swapFirstCell)
                DrawFrameRing(Tex("#FramePiece"), FPoint(hover.x * 44.0f + 22.0f, hover.y * 44.0f + 22.0f), fieldClock);
        }
        if (editMode && editTool == 17) {
            device->EnableTexturing(false);
            Render::PushColor(Color(0, 0, 255, 128));
            // Rounds the view size up to whole cells and adds one for the cell cut by scrolling: a
            // width of 800 gives 843 / 44 = 19, plus 1 = 20 columns.
            const int columns = (FieldViewRect.width + 43) / 44 + 1, rows = (FieldViewRect.height + 43) / 44 + 1;
            for (int x = range.x; x < range.x + columns && x < kTableSide; ++x)
                for (int y = range.y; y < range.y + rows && y < kTableSide; ++y)
                    if (HasSquare(x - 1, y - 1) || MaskAt(x - 1, y - 1))
                        Render::DrawRect(IRect((x - 1) * 44, (y - 1) * 44, 44, 44));
            Render::PopColor();
            device->EnableTexturing(true);
        }
        GameInfo* info = Info();
        // While the right button is held in developer mode, each possible chain is shown with the
        // normal arrows at three quarters alpha.
        if (info && info->IsDeveloperMode() && Core::Input::IsRightButtonDown())
            for (const auto& one : possibleChains)
                DrawChain(one, 0.75f, 5.0f);
        overBoardEffects.Draw();
        DrawFeature(kBlocksPuzzles, FeatureDrawPass::Effects);
        DrawFeature(kRingsPuzzles, FeatureDrawPass::Effects);
        // The frame covers three by three cells (132 = 3 * 44) with the hovered cell in the
        // middle, hence the step back by one.
        if (editMode && editTool == 7 && receiverKindChoice >= 0) {
            device->EnableTexturing(false);
            Render::DrawRectFrame(IRect((hover.x - 1) * 44, (hover.y - 1) * 44, 132, 132));
            device->EnableTexturing(true);
        }
        // The glow goes first so that the arrows of the chain lie on top of it.
        DrawChainEndGlow();
        DrawChain(chain, 1.0f, 5.0f);
        if (editMode)
            DrawEditorBoardOverlays(hover);
        DrawReceivers();
        if (editMode) {
            if (editTool == 6)
                DrawFeature(kSnapGadgets, FeatureDrawPass::SnapMode2);
            else if (showSnapGadgets)
                DrawFeature(kSnapGadgets, FeatureDrawPass::SnapMode1);
            if (showEditorGrid)
                DrawEditorGrid();
            if (editTool == kToolMovePart)
                DrawPartSelection();
            if (showEditorMinimap)
                DrawEditorMinimap();
            DrawFeature(kEnergySpeedFields, FeatureDrawPass::Editor);
            DrawFeature(kLuaFields, FeatureDrawPass::Editor);
        }
        // Controllers are drawn in three stages: 1 under the chips, 2 here over the board while
        // the field transform still holds, and 3 later in screen space.
        DrawControllers(2);
        overlayEffects.Draw();
        // The bonus usage overlay follows the game's statistics switch: the
        // level log it shows is only kept while that is on.
        GameInfo* statisticsInfo = Info();
        showStatistics = statisticsInfo && statisticsInfo->IsStatisticsEnabled();
        if (editMode && showStatistics)
            DrawBonusUsage();
        device->PopMatrix();

        // E.
        if (drawingIntoPostTarget) {
            // The target pass ends here, so the mover alpha pushed at the start must be popped
            // before leaving.
            if (mapForBook)
                Render::PopAlpha();
            return;
        }
    }
    // E2 onwards.
    if (postEffectsOn && !drawsStraight)
        PresentPostEffects();
    if (editMode && editTool == 9)
        for (auto& slider : editorSliders)
            if (slider)
                slider->Draw();
    // In a normal game the map window lies under the panel and the tooltips. For the book it is
    // drawn near the end instead, over them.
    if (!mapForBook)
        DrawMapWindow(false);
    {
        // The nested sines ease the arrow out as the level map opens. Progress 0 gives alpha 1,
        // progress 0.5 gives about 0.10 and progress 1 gives 0, so most of the fade happens in the
        // first half.
        const float a = levelMap.progress;
        Render::PushAlpha(1.0f - std::clamp(std::sin(std::sin(a * kPi / 2.0f) * kPi / 2.0f), 0.0f, 1.0f));
        DrawReceiverArrow();
        Render::PopAlpha();
    }
    if (taskQueue)
        taskQueue->DrawShades();
    if (!editMode) {
        DrawPanel();
        for (auto& button : mapButtons)
            button->Draw(IPoint(0, 0), 1.0f);
    }
    if (mapForBook)
        Render::PopAlpha();
    // F.
    if (editMode)
        DrawEditorScreenOverlays(mouse);
    // G.
    if (dimOverlay) {
        device->EnableTexturing(false);
        // Clamped before the cast because a value outside 0 to 255 would not fit the byte. A
        // dimValue of 0.5 gives a black of alpha 127.
        Render::PushColor(Color(0, 0, 0, static_cast<std::uint8_t>(std::clamp(dimValue, 0.0f, 1.0f) * 255.0f)));
        Render::DrawRect(IRect(0, 0, device->GetTargetWidth(), device->GetTargetHeight()));
        Render::PopColor();
        device->EnableTexturing(true);
    }
    DrawControllers(3);
    DrawLetterTexts();
    if (!editMode) {
        if (fieldTooltip)
            fieldTooltip->Draw();
        if (infoTooltip)
            infoTooltip->Draw();
        if (panelTooltip)
            panelTooltip->Draw();
    } else {
        DrawTimeSlider();
        if (editTool == 21)
            DrawFeature(kPreInstalledChips, FeatureDrawPass::EditorOverlay);
    }
    if (mapForBook)
        DrawMapWindow(true);
    // The developer overlay.
    if (GameInfo* developer = Info(); developer && developer->IsDeveloperMode())
        DrawDeveloperOverlay();
    if (taskQueue)
        taskQueue->DrawDebug();
    FieldServices& services = FieldServices::Get();
    // The service is a callable that may be unset and may also return null, so both are tested.
    // Being last, the faerie is drawn over everything else.
    if (services.faerieWidget)
        if (FieldFaerieWidget* faerie = services.faerieWidget())
            faerie->Draw();
}

// Called while the field transform is active, so positions are field pixels: a cell times 44, plus
// 22 for its centre. Anything that should stay fixed on the screen belongs in
// DrawEditorScreenOverlays.
void GameField::DrawEditorBoardOverlays(const IPoint& hover)
{
    if (energySource.x >= 0) {
        Render::BindFont("arial");
        Render::PrintText(static_cast<float>(energySource.x * 44 + 22), static_cast<float>(energySource.y * 44 + 22), "e",
                          1.0f, 2, true);
    }
    // Looped by index because the receiver's number is needed for the selection test and is handed
    // to its overlay. Empty slots keep their number.
    for (std::size_t i = 0; i < receivers.size(); ++i)
        if (receivers[i])
            receivers[i]->DrawEditorOverlay(static_cast<int>(i) == selectedReceiver, static_cast<int>(i));
    if (selectedDecoration)
        selectedDecoration->DrawEditorInfo();
    // Drawing also updates state here: while the mouse is inside the view, the anchor follows the
    // hovered cell. Once the mouse leaves the view the anchor keeps its last cell, and the power
    // preview below goes on using it.
    if (bonusItemChoice >= 0 && FieldViewRect.Contains(Core::Input::GetMousePos())) {
        bonusItemAnchor = hover;
        if (IsInsideUsedArea(hover)) {
            Render::device->PushMatrix();
            Translate(hover.x * 44.0f + 22.0f, hover.y * 44.0f + 22.0f);
            DrawSquareExtern(bonusItemChoice, 0.0f);
            Render::device->PopMatrix();
        }
    }
    if (editTool == 13 && bonusItemAnchor.x >= 0) {
        const Square* anchor = GetSquare(bonusItemAnchor.x, bonusItemAnchor.y);
        // An item already lying on the anchor square takes precedence over the one picked in the
        // editor, so the preview shows the reach of what is really there.
        const int kind = anchor->bonusItem >= 0 ? anchor->bonusItem : bonusItemChoice;
        if (kind >= 0 && kind < 8) {
            Render::device->EnableTexturing(false);
            Render::PushColor(Color(255, 0, 0, 50));
            // Each direction gives a ray of bonusPowerChoice cells that starts on the anchor
            // itself. Kind 2 with power 3 draws 4 * 3 = 12 squares, four of them on the anchor,
            // which therefore looks denser.
            for (const IPoint& d : BonusDirections(kind))
                for (int i = 0; i < bonusPowerChoice; ++i)
                    Render::DrawRect(IRect((bonusItemAnchor.x + d.x * i) * 44 + 4, (bonusItemAnchor.y + d.y * i) * 44 + 4,
                                           36, 36));
            Render::PopColor();
            Render::device->EnableTexturing(true);
        }
    }
}

// Called after the field's matrices are popped, so the numbers are fixed screen pixels. The mouse
// position is the one Draw read at its start.
void GameField::DrawEditorScreenOverlays(const IPoint& mouse)
{
    if (Render::Texture* panel = Tex("#EditPanel"))
        panel->Draw(IPoint(0, 0));
    if (rightPanelShown)
        if (Render::Texture* panel = Tex("#EditVertPanel"))
            panel->Draw(IPoint(716, 44));
    if (editTool >= 0) {
        Render::device->EnableTexturing(false);
        Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
        // The highlight pulses with energyPhase between alpha 32 and 96, that is 64 plus or minus
        // 32.
        Render::PushColor(Color(255, 255, 255, static_cast<std::uint8_t>(64 + static_cast<int>(32.0f * std::sin(10.0f * energyPhase)))));
        IRect button;
        // The tool number decides the button's place. Tools up to 18 sit in the top row, 19 to 27
        // in the outer right column and higher ones in the column beside it. Tool 5 is at (202,
        // 2), tool 20 at (758, 86) and tool 30 at (718, 126).
        if (editTool <= 18)
            button = IRect(40 * editTool + 2, 2, 40, 40);
        else if (editTool <= 27)
            button = IRect(758, 40 * (editTool - 18) + 6, 40, 40);
        else
            button = IRect(718, 40 * (editTool - 27) + 6, 40, 40);
        Render::DrawRect(button);
        Render::device->EnableTexturing(true);
        Render::PopColor();
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
    }
    // helpFade may be above 1: the text then stays at full strength and starts to fade only when
    // the value drops below 1. The font is bound before the box is measured, because width and
    // height come from the current font.
    if (helpFade > 0.0f) {
        Render::BindFont("arial");
        const IRect box = HelpTextBox(mouse, Render::GetTextWidth(helpText), Render::GetCurrentFontHeight());
        const float a = std::min(helpFade, 1.0f);
        Render::device->EnableTexturing(false);
        Render::PushColor(Color(127, 127, 127, static_cast<std::uint8_t>(std::clamp(0.75f * a, 0.0f, 1.0f) * 255.0f)));
        Render::DrawRect(box);
        Render::PopColor();
        Render::device->EnableTexturing(true);
        Render::PushAlpha(std::clamp(a, 0.0f, 1.0f));
        Render::PrintText(static_cast<float>(box.x + 4), static_cast<float>(box.y), helpText);
        Render::PopAlpha();
    }
    // Shown only until an item is picked. The eight items stand in two columns of four, in cells
    // of 96 pixels: item 5 is in column 1, row 1, centred at (480, 208).
    if (editTool == 12 && bonusItemChoice < 0) {
        Render::device->EnableTexturing(false);
        Render::PushColor(Color(128, 128, 128, 128));
        Render::DrawRect(IRect(336, 64, 192, 384));
        Render::PopColor();
        Render::device->EnableTexturing(true);
        for (int i = 0; i < 8; ++i) {
            Render::device->PushMatrix();
            Translate(static_cast<float>(384 + 96 * (i / 4)), static_cast<float>(112 + 96 * (i % 4)));
            DrawSquareExtern(i, 0.0f);
            Render::device->PopMatrix();
        }
        if (mouse.x >= 336 && mouse.y >= 64 && mouse.y <= 427) {
            // The reverse of the layout above: the mouse at (450, 170) gives column 114 / 96 = 1
            // and row 106 / 96 = 1, so item 4 + 1 = 5.
            const int i = 4 * ((mouse.x - 336) / 96) + (mouse.y - 64) / 96;
            Render::device->EnableTexturing(false);
            Render::PushColor(Color(255, 0, 0, 64));
            Render::DrawRect(IRect(336 + 96 * (i / 4), 64 + 96 * (i % 4), 96, 96));
            Render::PopColor();
            Render::device->EnableTexturing(true);
        }
    }
}

// Places the box a little right of and below the mouse, with 4 pixels of room on each side of the
// text.
IRect GameField::HelpTextBox(const IPoint& mouse, int textWidth, int fontHeight)
{
    int x = mouse.x + 5;
    const int y = mouse.y + 10;
    const int width = textWidth + 8, height = fontHeight - 1;
    // A box crossing the right edge of the 800 pixel screen is moved to end at 798. With the mouse
    // at 780 and a text of 92 pixels, the box would span 785 to 885 and starts at 698 instead. The
    // height position is not limited.
    if (x + width > 800)
        x = 798 - width;
    return IRect(x, y, width, height);
}

// Gives the unit steps in which a bonus of this kind reaches out, with y growing downwards. A kind
// outside 0 to 7 yields an empty list, so a loop over it does nothing. Both lists are static, so
// the returned reference stays valid.
const std::vector<IPoint>& GameField::BonusDirections(int kind)
{
    static const std::vector<IPoint> kTable[8] = {
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}},
        {{1, 0}, {-1, 0}},
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}},
        {{0, 1}, {0, -1}},
        {{0, 1}},
        {{1, 0}},
        {{-1, 0}},
        {{0, -1}}};
    static const std::vector<IPoint> kNone;
    return kind >= 0 && kind < 8 ? kTable[kind] : kNone;
}

// Also refreshes receiverVisible on each call: it is cleared first and set as soon as one receiver
// passes the view test.
void GameField::DrawReceivers()
{
    receiverVisible = false;
    const SquareRange visible = GetVisibleSquareRange();
    for (auto& receiver : receivers) {
        if (!receiver)
            continue;
        const int x = receiver->x, y = receiver->y, w = receiver->width, h = receiver->height;
        // A receiver counts as on screen when at least one of its four corners is in the visible
        // range. The far corners use x + w and y + h, one cell past its last column and row.
        if (!visible.Contains(IPoint(x, y)) && !visible.Contains(IPoint(x + w, y)) &&
            !visible.Contains(IPoint(x, y + h)) && !visible.Contains(IPoint(x + w, y + h)))
            continue;
        receiverVisible = true;
        Render::PushAlpha(fieldAlpha);
        Render::device->PushMatrix();
        // The receiver draws around its own centre. At column 2 and 3 cells wide, that centre is
        // at 88 + 66 = 154 pixels.
        Translate(x * 44.0f + static_cast<float>(w * 44) / 2.0f, y * 44.0f + static_cast<float>(h * 44) / 2.0f);
        receiver->Draw();
        Render::device->PopMatrix();
        Render::PopAlpha();
    }
}

// Sorts a chip by its two motion flags: 1 for neither, 2 for falling only, 4 for both and 8 for
// moving only. A square is in exactly one class, so it cannot be drawn by two passes.
int GameField::ChipClass(const Square& square)
{
    if (!square.falling && !square.moving)
        return 1;
    if (square.falling && !square.moving)
        return 2;
    if (square.falling && square.moving)
        return 4;
    return 8;
}

// Draws the chips of one class inside the range. The sentinel stands for a cell without a square
// and is left out. Class 2 gets a second step for chips outside the range.
void GameField::DrawChipClass(const IRect& range, int chipClass)
{
    ForEachInRange(range, [&](int x, int y) {
        Square* square = GetSquare(x - 1, y - 1);
        if (square != &sentinel && ChipClass(*square) == chipClass)
            square->DrawChip();
    });
    if (chipClass != 2)
        return;
    // Chips still falling into squares below the view.
    for (int x = range.x; x < range.x + range.width; ++x) {
        // Starts on the range's first row, whose chip is already drawn, and steps to smaller row
        // numbers. Each step needs the current square to be falling and its shifted 44 pixel
        // picture to reach scroll.y; otherwise the column is finished. The test y > 1 makes y = 1,
        // board row 0, the last one looked at.
        int y = range.y;
        while (y > 1) {
            const Square* square = GetSquare(x - 1, y - 1);
            if (square == &sentinel || !square->falling ||
                square->position.y + square->shiftY + square->offset.y + 44.0f < scroll.y)
                break;
            --y;
            Square* below = GetSquare(x - 1, y - 1);
            if (below != &sentinel && ChipClass(*below) == 2)
                below->DrawChip();
        }
    }
}

// Does two jobs in one walk: it draws the squares with earth 0 and counts the earth levels for
// DrawEarthLayers. That is why the walk takes place even when there is no floor texture. Invisible
// squares are neither drawn nor counted outside the editor.
void GameField::DrawFloor(const IRect& range)
{
    for (int& count : earthCounts)
        count = 0;
    Render::Texture* floor = styleTextures[kEmpty];
    if (floor)
        floor->Bind(0, 0);
    Color colour = StyleColour(kEmpty);
    // The style gives only the colour; its own alpha is replaced by the field's.
    colour.a = static_cast<std::uint8_t>(math::LerpInt(0, 255, fieldAlpha));
    // Without a texture a 1 by 1 size stands in, and the sizes are held at 1 or more, so the
    // divisions below cannot hit zero.
    const IRect allocated = floor ? floor->GetAllocatedRect() : IRect(0, 0, 1, 1);
    const float aw = static_cast<float>(std::max(1, allocated.width)), ah = static_cast<float>(std::max(1, allocated.height));
    ForEachInRange(range, [&](int x, int y) {
        const Square* square = GetSquare(x - 1, y - 1);
        if (square == &sentinel || (square->invisible && !editMode))
            return;
        // The bounds protect the four counters from an index outside them. Squares with a feature
        // link are not counted.
        if (square->earth >= 0 && square->earth <= 3 && !square->HasFeatureLink())
            ++earthCounts[square->earth];
        if (square->earth != 0 || !floor)
            return;
        Color c = colour;
        if (editMode && square->noChip)
            c = Color(250, 0, 126, 255);
        Render::PushColor(c);
        if (editMode && square->invisible)
            Render::PushAlpha(0.8f);
        const float px = static_cast<float>(square->col * 44), py = static_cast<float>(square->row * 44);
        // Texture coordinates come from the square's place on the board, so the picture runs on
        // across neighbours instead of starting afresh in each cell. With a texture 256 wide,
        // column 5 spans 220 / 256 = 0.86 to 264 / 256 = 1.03, so it relies on the texture
        // repeating past 1.
        Render::DrawFRectUVxywh(px, py, 44.0f, 44.0f, FRect(px / aw, (px + 44.0f) / aw, py / ah, (py + 44.0f) / ah));
        if (editMode && square->invisible)
            Render::PopAlpha();
        Render::PopColor();
    });
}

// Draws one level at a time, so each texture and colour is set once per level rather than per
// square. Level 1 uses the bottom picture, 2 the middle and 3 the top. Levels that DrawFloor
// counted as zero are skipped.
void GameField::DrawEarthLayers(const IRect& range)
{
    Render::Texture* breakings = Tex("#Breakings");
    for (int level = 1; level <= 3; ++level) {
        if (earthCounts[level] == 0)
            continue;
        Render::Texture* picture = styleTextures[kBottom + level - 1];
        if (!picture)
            continue;
        picture->Bind(0, 0);
        Render::PushColor(StyleColour(kBottom + level - 1));
        const IRect allocated = picture->GetAllocatedRect();
        const float aw = static_cast<float>(std::max(1, allocated.width)), ah = static_cast<float>(std::max(1, allocated.height));
        ForEachInRange(range, [&](int x, int y) {
            Square* square = GetSquare(x - 1, y - 1);
            if (square == &sentinel || square->earth != level || square->tubePuzzle != -1)
                return;
            const float px = static_cast<float>(square->col * 44), py = static_cast<float>(square->row * 44);
            Render::DrawFRectUVxywh(px, py, 44.0f, 44.0f, FRect(px / aw, (px + 44.0f) / aw, py / ah, (py + 44.0f) / ah));
            if (square->earthBreaking) {
                square->DrawEarthBreak(breakings);
                // DrawEarthBreak is given another texture, so the level's own picture is bound
                // again before the next square.
                picture->Bind(0, 0);
            }
        });
        Render::PopColor();
    }
}

// Goes over the points where four squares meet and hands their earth levels to DrawBorderCorner.
// Cells outside the board need no test here, since GetSquare then gives the sentinel and its earth
// is read.
void GameField::DrawEarthEdges(const IRect& range)
{
    Render::Texture* strata = styleTextures[kStrata];
    if (!strata)
        return;
    Render::PushColor(StyleColour(kStrata));
    strata->Bind(0, 0);
    auto earth = [&](int x, int y) { return GetSquare(x - 1, y - 1)->earth; };
    ForEachInRange(range, [&](int x, int y) {
        // The four values are upper pair first, then lower pair, and the position is the corner of
        // the first square. For x = 3 these are columns 1 and 2, drawn from pixel 44.
        DrawBorderCorner(earth(x - 1, y - 1), earth(x, y - 1), earth(x - 1, y), earth(x, y), (x - 2) * 44, (y - 2) * 44);
    });
    Render::PopColor();
}

// The index adds 1, 2, 4 and 8 for the closed squares around a meeting point. Sums 0 and 15 have
// no edge and give no piece. Sums 6 and 9 are closed on one diagonal only and need two pieces,
// while the others need one. Unused places hold -1.
std::array<int, 2> GameField::BorderPiecesOfSum(int sum)
{
    static const std::array<int, 2> kTable[16] = {{-1, -1}, {5, -1},  {3, -1},  {23, -1}, {27, -1}, {16, -1},
                                                  {2, 22},  {22, -1}, {25, -1}, {0, 24},  {14, -1}, {24, -1},
                                                  {26, -1}, {0, -1},  {2, -1},  {-1, -1}};
    return sum >= 0 && sum < 16 ? kTable[sum] : kTable[0];
}

// Cells outside the board count as closed, so the border also closes along the board's outer edge.
bool GameField::IsBorderClosed(int x, int y) const
{
    const Square* square = GetSquare(x - 1, y - 1);
    return square == &sentinel || square->earth > 0 || square->invisible;
}

// Tells whether a tube opens through the given side of a square and how strongly the opening
// shows. Squares without a piece, or with one not in view, return the default cut.
GameField::BorderCut GameField::TubeCut(int x, int y, int direction) const
{
    BorderCut cut;
    const Square* square = GetSquare(x - 1, y - 1);
    if (square == &sentinel)
        return cut;
    const FieldTubePiece* piece = TubePieceOn(*square);
    if (!piece || !piece->inView)
        return cut;
    // Turns the side into the piece's own frame. The added 4 is needed because % keeps the sign in
    // C++: direction 0 with rotation 3 gives -3, then 1.
    const int r = ((direction - piece->rotation) % 4 + 4) % 4;
    const bool open = TubeOpenings::kTable[std::clamp(piece->type, 0, TubeOpenings::kTypes - 1)][r] != 0;
    if (!piece->turning) {
        cut.cut = open;
        return cut;
    }
    const int sign = piece->turnSign > 0 ? 1 : (piece->turnSign < 0 ? -1 : 0);
    // The same side seen a quarter turn away, so a turning piece can fade between its two
    // positions. h is the share of the 0.3 turn time: at 0.075 it is 0.25, and a side open only in
    // the current rotation shows at 0.75, one open only in the other at 0.25.
    const int r2 = ((r - sign) % 4 + 4) % 4;
    const bool open2 = TubeOpenings::kTable[std::clamp(piece->type, 0, TubeOpenings::kTypes - 1)][r2] != 0;
    const float h = piece->turnTime / 0.3f;
    // Open in both positions: the larger share is used, so the opening dims to one half in mid
    // turn but never vanishes.
    if (open && open2) {
        cut.cut = true;
        cut.alpha = std::max(h, 1.0f - h);
    } else if (open) {
        cut.cut = true;
        cut.alpha = 1.0f - h;
    } else if (open2) {
        cut.cut = true;
        cut.alpha = h;
    }
    return cut;
}

// Draws part of one sheet cell at the same offset on the screen, so pieces cut into strips still
// fit together. FRect takes both x values first, then both y values.
void GameField::DrawBorderSheetCell(Render::Texture* sheet, int cell, const FRect& part, float x, float y)
{
    // part: the piece's sub-rectangle in pixels of the 44 x 44 cell.
    const IRect a = sheet->GetAllocatedRect();
    const float h = static_cast<float>(sheet->GetRect().height);
    const float aw = static_cast<float>(a.width), ah = static_cast<float>(a.height);
    // The sheet has 11 cells per row, and rows are counted down from the picture's full height.
    // Cell 25 is column 3, row 2, so cx = 132 and cy = h - 132. The height comes from the picture
    // itself, but the coordinates are divided by the allocated size, which may be larger.
    const float cx = static_cast<float>((cell % 11) * 44), cy = h - static_cast<float>((cell / 11) * 44) - 44.0f;
    Render::DrawFRectUVxywh(x + part.xStart, y + part.yStart, part.xEnd - part.xStart, part.yEnd - part.yStart,
                            FRect((cx + part.xStart) / aw, (cx + part.xEnd) / aw, (cy + part.yStart) / ah,
                                  (cy + part.yEnd) / ah));
}

// Looks at each point where four squares meet, adds up which of them are closed and draws the
// matching pieces. Tube cuts are worked out only if the board has tubes; that is asked once, since
// HasTubes may walk over all squares.
void GameField::DrawBorder(const IRect& range)
{
    Render::Texture* sheet = styleTextures[kTransh];
    if (!sheet)
        return;
    Render::PushColor(StyleColour(kTransh));
    sheet->Bind(0, 0);
    const bool tubes = HasTubes();
    ForEachInRange(range, [&](int x, int y) {
        const int sum = (IsBorderClosed(x - 1, y - 1) ? 1 : 0) + (IsBorderClosed(x, y - 1) ? 2 : 0) +
                        (IsBorderClosed(x - 1, y) ? 4 : 0) + (IsBorderClosed(x, y) ? 8 : 0);
        // The piece is centred on the meeting point, half a cell back from the square's corner:
        // for x = 1 it covers -22 to 22.
        const float px = static_cast<float>((x - 1) * 44 - 22), py = static_cast<float>((y - 1) * 44 - 22);
        for (int piece : BorderPiecesOfSum(sum)) {
            if (piece < 0)
                continue;
            std::array<BorderCut, 4> cuts{};
            if (tubes)
                cuts = BorderCuts(piece, x, y);
            DrawBorderPieceCut(sheet, piece, cuts, px, py);
        }
    });
    Render::PopColor();
}

// For each side of a border piece the table names the neighbouring square to ask (q) and the
// direction in which its tube would have to open (d). The sides come in the order of kStrips in
// DrawBorderPieceCut, and the two must stay in step. A piece missing from the table gets no cuts.
std::array<GameField::BorderCut, 4> GameField::BorderCuts(int piece, int x, int y) const
{
    // q1 lower left, q2 lower right, q4 upper left, q8 upper right; -1 none.
    struct Test {
        int q, d;
    };
    static const struct {
        int piece;
        Test sides[4];
    } kTable[] = {
        {0, {{-1, 0}, {8, 2}, {1, 1}, {-1, 0}}},   {2, {{-1, 0}, {-1, 0}, {2, 3}, {4, 2}}},
        {3, {{-1, 0}, {2, 0}, {2, 3}, {-1, 0}}},   {5, {{-1, 0}, {-1, 0}, {1, 1}, {1, 0}}},
        {14, {{8, 3}, {-1, 0}, {2, 3}, {-1, 0}}},  {16, {{4, 1}, {-1, 0}, {1, 1}, {-1, 0}}},
        {22, {{4, 1}, {2, 0}, {-1, 0}, {-1, 0}}},  {23, {{-1, 0}, {2, 0}, {-1, 0}, {1, 0}}},
        {24, {{8, 3}, {-1, 0}, {-1, 0}, {1, 0}}},  {25, {{8, 3}, {8, 2}, {-1, 0}, {-1, 0}}},
        {26, {{-1, 0}, {8, 2}, {-1, 0}, {4, 2}}},  {27, {{4, 1}, {-1, 0}, {-1, 0}, {4, 2}}},
    };
    std::array<BorderCut, 4> cuts{};
    for (const auto& row : kTable) {
        if (row.piece != piece)
            continue;
        for (int side = 0; side < 4; ++side) {
            const Test& t = row.sides[side];
            if (t.q < 0)
                continue;
            // Turns q back into a cell: 1 and 4 lie in column x - 1, and 1 and 2 in row y - 1.
            const int qx = (t.q == 1 || t.q == 4) ? x - 1 : x;
            const int qy = (t.q == 1 || t.q == 2) ? y - 1 : y;
            cuts[static_cast<std::size_t>(side)] = TubeCut(qx, qy, t.d);
        }
    }
    return cuts;
}

// Without cuts the piece is drawn whole. Otherwise each cut side gets an 11 pixel strip from a
// variant cell, and the remaining part is drawn plain at the end.
void GameField::DrawBorderPieceCut(Render::Texture* sheet, int piece, const std::array<BorderCut, 4>& cuts, float x, float y)
{
    int cutCount = 0;
    for (const BorderCut& c : cuts)
        cutCount += c.cut ? 1 : 0;
    FRect whole(0, 44, 0, 44);
    if (cutCount == 0) {
        DrawBorderSheetCell(sheet, piece, whole, x, y);
        return;
    }
    static const FRect kStrips[4] = {FRect(0, 44, 33, 44), FRect(33, 44, 0, 44), FRect(0, 44, 0, 11), FRect(0, 11, 0, 44)};
    for (int side = 0; side < 4; ++side) {
        const BorderCut& c = cuts[static_cast<std::size_t>(side)];
        if (!c.cut)
            continue;
        // Most pieces have their cut variant 33 cells further on, so piece 14 uses 47. Pieces in
        // the sheet's first three columns depend on the cuts: piece 2 takes 71 with several cuts,
        // 68 with a single cut on side 0 or 2, and 35 with a single cut on side 1 or 3.
        int variant = piece + 33;
        if (piece % 11 < 3)
            variant = cutCount > 1 ? piece + 69 : ((side == 0 || side == 2) ? piece + 66 : piece + 33);
        Render::PushAlpha(c.alpha);
        DrawBorderSheetCell(sheet, variant, kStrips[side], x, y);
        Render::PopAlpha();
        if (c.alpha != 0.0f) {
            // The plain strip fills in the rest of the fade while a tube turns: a cut at 0.75 gets
            // the closed border at 0.25 over it.
            Render::PushAlpha(1.0f - c.alpha);
            DrawBorderSheetCell(sheet, piece, kStrips[side], x, y);
            Render::PopAlpha();
        }
    }
    // Takes the strips off the plain part, which would otherwise cover the openings. With cuts on
    // sides 0 and 2 only the rows from 11 to 33 remain.
    if (cuts[0].cut)
        whole.yEnd -= 11;
    if (cuts[1].cut)
        whole.xEnd -= 11;
    if (cuts[2].cut)
        whole.yStart += 11;
    if (cuts[3].cut)
        whole.xStart += 11;
    DrawBorderSheetCell(sheet, piece, whole, x, y);
}

bool GameField::HasTubes() const
{
    for (const Square& square : squares)
        if (square.tubePuzzle != -1)
            return true;
    return false;
}

// Draws the pieces that overlap the view and passes over the others. All of them share one
// picture, so it is bound once.
void GameField::DrawMapPieces()
{
    Render::Texture* picture = mapPiecesPicture;
    if (!picture || mapPieces.empty())
        return;
    picture->Bind(0, 0);
    // The mover offset is applied outside the zoom, so it is divided by the zoom to compare it
    // with field pixels.
    const FPoint o = mapForBook ? FPoint(moverOffset.x / zoom, moverOffset.y / zoom) : FPoint(0, 0);
    // The view is widened by 2 field pixels on each side, so pieces at the very edge are not
    // dropped. A view 800 wide at zoom 2 becomes 400 + 4 = 404.
    const float vx = scroll.x - o.x - 2.0f, vy = scroll.y - o.y - 2.0f;
    const float vw = static_cast<float>(FieldViewRect.width) / zoom + 4.0f;
    const float vh = static_cast<float>(FieldViewRect.height) / zoom + 4.0f;
    for (const FieldMapPiece& piece : mapPieces) {
        const IRect& d = piece.destination;
        if (static_cast<float>(d.x + d.width) <= vx || static_cast<float>(d.x) >= vx + vw ||
            static_cast<float>(d.y + d.height) <= vy || static_cast<float>(d.y) >= vy + vh)
            continue;
        const IRect a = picture->GetAllocatedRect();
        const IRect& s = piece.source;
        Render::DrawRectUVOrientedRef(d,
                                      FRect(static_cast<float>(s.x) / static_cast<float>(a.width),
                                            static_cast<float>(s.x + s.width) / static_cast<float>(a.width),
                                            static_cast<float>(s.y) / static_cast<float>(a.height),
                                            static_cast<float>(s.y + s.height) / static_cast<float>(a.height)),
                                      piece.mode);
    }
}

// Gives 0 for right, 1 for down, 2 for left and 3 for up, the order of kSteps and of the arrow
// columns. The tests run in that order, so a diagonal link takes the first that fits: from (2, 2)
// to (3, 1) is 0, and to (1, 3) is 1. Equal cells give 3.
int GameField::ChainLinkDirection(const IPoint& from, const IPoint& to)
{
    if (to.x > from.x)
        return 0;
    if (to.y > from.y)
        return 1;
    if (to.x < from.x)
        return 2;
    return 3;
}

// Draws one arrow per link, so fewer than two cells draw nothing. It serves the player's chain and
// the developer's possible chains alike, but swing and tint are taken from the field's own chain
// in both cases.
void GameField::DrawChain(const std::vector<IPoint>& cells, float alpha, float speed)
{
    if (cells.size() < 2)
        return;
    Render::Texture* picture = Tex("#Arrows");
    if (!picture)
        return;
    picture->Bind(0, 0);
    static const IPoint kSteps[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const IRect a = picture->GetAllocatedRect();
    const float ht = static_cast<float>(std::max(1, a.height)), wt = static_cast<float>(std::max(1, a.width));
    // The swing grows with the chain: 5 cells give 0.8 * 5 + 3 = 7, of which half, 3.5 pixels, is
    // the furthest push. A list of two cells stays still.
    const float length = cells.size() < 3 ? 0.0f : 0.8f * static_cast<float>(chain.size()) + 3.0f;
    const float a1 = std::clamp(alpha, 0.0f, 1.0f);
    Color tint = chain.empty() ? Color(255, 255, 255) : ChipEffectColour(chainColour);
    tint.a = static_cast<std::uint8_t>(a1 * 255.0f);
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        const IPoint& from = cells[i];
        const IPoint& to = cells[i + 1];
        const int direction = ChainLinkDirection(from, to);
        const IPoint step = kSteps[direction];
        // Moves between 0 and half the length. The offset of 0.25 per link makes the arrows move
        // one after another like a wave.
        const float push = (1.0f - std::fabs(std::cos(fieldTime * speed + 0.25f * static_cast<float>(i)))) * length * 0.5f;
        // Half a step of 22 pixels puts the arrow across the edge between the two cells.
        const float x = static_cast<float>(from.x * 44 + step.x * 22) + push * static_cast<float>(step.x);
        const float y = static_cast<float>(from.y * 44 + step.y * 22) + push * static_cast<float>(step.y);
        const float u0 = static_cast<float>(direction * 44) / wt, u1 = static_cast<float>(direction * 44 + 44) / wt;
        Render::PushColor(Color(255, 255, 255, static_cast<std::uint8_t>(a1 * 255.0f)));
        Render::DrawFRectUVxywh(x, y, 44.0f, 44.0f, FRect(u0, u1, 1.0f - 44.0f / ht, 1.0f));
        Render::PopColor();
        Render::PushColor(tint);
        // The second layer takes the 44 pixel row above the first one in the sheet and carries the
        // chain's colour. The direction picks the column in both.
        Render::DrawFRectUVxywh(x, y, 44.0f, 44.0f, FRect(u0, u1, 1.0f - 88.0f / ht, 1.0f - 44.0f / ht));
        Render::PopColor();
    }
}

// Shown from four cells on. It lays three additive copies of the ring over the last cell, with
// longChainGlow holding the size in [0] and the strength in [1]. Normal blending is restored at
// the end, which the arrows drawn next depend on.
void GameField::DrawChainEndGlow()
{
    if (chain.size() < 4)
        return;
    Render::Texture* ring = Tex("#Ring");
    if (!ring)
        return;
    ring->Bind(0, 0);
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    const IPoint& last = chain.back();
    const float x = static_cast<float>(last.x * 44), y = static_cast<float>(last.y * 44), t = fieldTime;
    // A strength of 1 gives 64 / 255, about a quarter, because the three copies add up.
    Render::PushAlpha(static_cast<float>(static_cast<int>(longChainGlow[1] * 64.0f)) / 255.0f);
    for (int k = 0; k < 3; ++k) {
        const float fk = static_cast<float>(k);
        Render::device->PushMatrix();
        Translate(x + 22.0f, y + 22.0f);
        // Each copy turns at its own speed, taken from the sine of its number; copy 0 gets 0 and
        // stands still.
        Render::device->Rotate(math::Vector3(0, 0, 1), std::sin(13.4f * fk) * 720.0f * t);
        // Makes the size flicker by at most 4 percent. The cell's position is part of the phase,
        // so the flicker differs from cell to cell.
        Render::device->ScaleUniform(
            (1.0f + 0.02f * (std::sin(25.0f * t + 173.0f * x + 17.0f * fk) + std::sin(13.0f * t + 53.0f * y - 19.0f * fk))) *
            longChainGlow[0]);
        Render::DrawFRectUVxywh(-64.0f, -64.0f, 128.0f, 128.0f, FRect(0, 1, 0, 1));
        Render::device->PopMatrix();
    }
    Render::PopAlpha();
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

// Works in screen pixels, so the view's corner is added to the arrow position. The two fades are
// pushed one after the other and combine with the map fade that Draw has set around the call.
void GameField::DrawReceiverArrow()
{
    // Hidden by "HideArrow" it still fades out.
    if (!arrowShown || arrowFade <= 0)
        return;
    Render::Texture* arrow = Tex("#RecArrow");
    if (!arrow)
        return;
    Render::PushAlpha(static_cast<float>(math::LerpInt(0, 255, arrowFade)) / 255.0f);
    Render::PushAlpha(arrowFade2);
    // The arrow bounces up to 10 pixels along its own direction, furthest out when the sine is
    // zero.
    const float r = (1.0f - std::fabs(std::sin(4.0f * fieldTime))) * 10.0f;
    const float px = std::cos(arrowAngle) * r + arrowPosition.x + static_cast<float>(FieldViewRect.x);
    const float py = std::sin(arrowAngle) * r + arrowPosition.y + static_cast<float>(FieldViewRect.y);
    arrow->Bind(0, 0);
    Render::device->PushMatrix();
    Translate(px, py);
    // The right half of the texture is drawn first, shifted by (10, -10), with its own push so
    // that the shift does not reach the left half drawn over it.
    Render::device->PushMatrix();
    Translate(10.0f, -10.0f);
    // The device takes degrees. The 90 taken off means the picture is unturned at an angle of half
    // pi; both halves must use the same turn to stay aligned.
    Render::device->Rotate(math::Vector3(0, 0, 1), arrowAngle / kPi * 180.0f - 90.0f);
    Render::DrawFRectUVxywh(-64.0f, -64.0f, 128.0f, 128.0f, FRect(0.5f, 1.0f, 0.0f, 1.0f));
    Render::device->PopMatrix();
    Render::device->Rotate(math::Vector3(0, 0, 1), arrowAngle / kPi * 180.0f - 90.0f);
    Render::DrawFRectUVxywh(-64.0f, -64.0f, 128.0f, 128.0f, FRect(0.0f, 0.5f, 0.0f, 1.0f));
    Render::device->PopMatrix();
    Render::PopAlpha();
    Render::PopAlpha();
}
