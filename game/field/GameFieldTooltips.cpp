// What the field's three tooltips say each frame: the bonus indicators' under
// the panel, the map button's, the bonus info's and the timer's, and the
// explanation of the square under the mouse.

#include <cmath>
#include <string>

#include "app/Input.h"
#include "game/field/ChipAtlas.h"
#include "game/field/FieldFaerie.h"
#include "game/field/FieldFeatureCollection.h"
#include "game/field/FieldReceiver.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "render/RenderDeviceImpl.h"

namespace {

// What a tooltip was at the start of its turn.
struct TipSnapshot {
    // Copies the state, so decisions later in the frame still see the tooltip as it was before any
    // SetText or Show of that frame.
    explicit TipSnapshot(const Tooltip& tip)
        : shown(tip.IsShown()), showTimeOver(tip.ShowTimeOver()), textId(tip.GetTextId())
    {
    }
    // Its show time ran out while it held the text: the text does not come back by itself.
    bool Expired(const std::string& text) const { return showTimeOver && textId == text; }

    bool shown;
    bool showTimeOver;
    std::string textId;
};

int ScreenWidth()
{
    // Falls back to the field view's width while the device reports no usable one.
    const int w = Render::device->GetTargetWidth();
    return w > 0 ? w : FieldViewRect.width;
}

bool ChipSetHolds(const GameField::ChipSet& set, int id)
{
    for (int k = 0; k < set.count && k < GameField::kMaxChips; ++k)
        if (set.ids[k] == id)
            return true;
    return false;
}

bool GameLayerOnTop()
{
    // With no layer at all the answer is false, which keeps the field tooltip away.
    const Layer* top = Core::screen.GetTopLayer();
    return top && top->GetName() == "GameLayer";
}

}  // namespace

// Returns a text id or null. The order of the tests is the priority: a square with ice and a bomb
// field reports only the ice.
const char* GameField::SquareTooltipText(const Square& square, const IPoint& mouse) const
{
    if (square.ice > 0)
        return "TooltipIce";
    if (square.musor)
        return "TooltipMusor";
    if (square.stone)
        return "TooltipStone";
    if (square.bonusItem != -1)
        return "TooltipArrow";
    // A sensor that has been triggered gives no text of its own and falls through, so a gate or
    // receiver on the same square can still be explained.
    if (square.barrier != -1 && square.barrierSensor != -1) {
        const FieldFeatureCollection* barriers = features[kBarriers].get();
        if (!barriers || !barriers->IsSensorTriggered(square.barrier, square.barrierSensor))
            return "TooltipSensor";
    }
    if (square.bombField != -1)
        return "TooltipBomb";
    if (square.barrierGate != -1)
        return "TooltipGates";
    // The receiver is looked up by the mouse's cell and not by the square, so both arguments must
    // refer to the same place.
    if (IsSquareInReceiver(ScreenToCell(mouse)))
        return "TooltipAltar";
    return nullptr;
}

const char* GameField::PuzzleTooltipText(const Square& square) const
{
    // A piece that is fixed, of type 0 or in state 3 or 4 does not end the search: the block and
    // ring puzzles are still tried. A solved puzzle is likewise passed over.
    if (const FieldTubePiece* piece = TubePieceOn(square))
        if (!piece->fixed && piece->type != 0 && piece->state != 3 && piece->state != 4)
            return "TooltipTube";
    if (square.blockPuzzle != -1)
        if (const FieldFeatureCollection* blocks = features[kBlocksPuzzles].get())
            if (!blocks->IsPuzzleSolved(square.blockPuzzle))
                return "TooltipBlock";
    if (square.ring != -1)
        if (const FieldFeatureCollection* rings = features[kRingsPuzzles].get())
            if (!rings->IsPuzzleSolved(square.ring))
                return "TooltipRings";
    return nullptr;
}

void GameField::NoteTooltipPress(const Square& square, const IPoint& point)
{
    if (square.musor || square.stone || square.bonusItem != -1 || square.barrierSensor != -1 ||
        square.bombField != -1 || square.barrierGate != -1 || IsSquareInReceiver(ScreenToCell(point))) {
        // A press asks for the explanation soon. The short delay holds until UpdateFieldTooltip
        // finds nothing to explain and sets it back to 2.
        fieldTooltipDelay = 0.1f;
        return;
    }
    const FieldTubePiece* piece = TubePieceOn(square);
    if ((piece && !piece->fixed) || square.blockPuzzle != -1 || square.ring != -1)
        lastTooltipMouse = IPoint(-1, -1);
}

void GameField::ShowEditorTooltip(const std::string& text, IPoint point)
{
    // A caller may repeat the same text every frame without moving the tooltip or restarting its
    // fade.
    if (text == helpText)
        return;
    // A negative x asks for the current mouse position.
    if (point.x < 0)
        point = Core::Input::GetMousePos();
    helpText = text;
    editorTooltipPosition = point + IPoint(5, 10);
    helpFade = 5;
}

void GameField::ClearEditorTooltip()
{
    // Emptying the text also lets ShowEditorTooltip accept the same text again.
    helpText.clear();
    helpFade = -1;
}

void GameField::UpdateTooltips(float dt)
{
    UpdatePanelTooltip(dt);
    UpdateInfoTooltip(dt);
    UpdateFieldTooltip(dt);
}

// Each indicator in use may claim the one shared tooltip for the frame. If none does, it is
// hidden. When several do, the last in order decides the anchor.
void GameField::UpdatePanelTooltip(float dt)
{
    Tooltip* tip = panelTooltip.get();
    if (!tip)
        return;
    tip->Update(dt);
    const bool visible = tip->IsVisible();
    if (won || lost) {
        tip->Hide();
        return;
    }
    // Taken after Update, so a show time that ran out in this frame is already noticed.
    const TipSnapshot was(*tip);
    const float layoutDelay = tip->GetLayoutDelay();
    // Chip id 4 is the purple chip; its indicator has texts of its own.
    const bool purpleInSet = ChipSetHolds(chipSet, 4);
    bool hide = true;
    for (std::size_t i = 0; i < bonusIndicators.size(); ++i) {
        BonusIndicator& b = bonusIndicators[i];
        if (!b.inUse)
            continue;
        // Text ids count from 1: index 0 uses "Bonus1Charged".
        const std::string n = std::to_string(i + 1);
        const std::string charged = "Bonus" + n + "Charged";
        const std::string chargedDown = "Bonus" + n + "ChargedDown";
        const std::string completed = "Bonus" + n + "Completed";
        const std::string readyText = "Bonus" + n + "Ready";
        const bool purple = purpleInSet && ChipBonusColour(4) == static_cast<int>(i);
        const std::string emptyText = purple ? chargedDown + "Purple" : chargedDown;
        const bool noBonus = activeBonus == -1;
        bool explained = false;
        if (b.hovered && noBonus) {
            // Hovering counts as having noticed the bonus, so the Ready announcement below no
            // longer appears for it.
            b.firstReadyTime = 0;
            explained = true;
            if (b.ready) {
                if (!was.shown && !was.Expired(completed))
                    tip->SetText(completed, layoutDelay, 8);
            } else {
                // The percentage is refreshed only when the fill changed or a visible tooltip
                // holds another text, which also covers moving over from another indicator. A fill
                // of 0.456 is cut to "45%".
                if (b.fill != reportedBonusFill || (visible && was.textId != charged)) {
                    if (GameInfo* info = Info())
                        info->setProperty("BonusCharged", std::to_string(static_cast<int>(b.fill * 100)) + "%");
                    reportedBonusFill = b.fill;
                }
                if (!was.shown && !b.pressedWhileEmpty && !was.Expired(charged))
                    tip->SetText(charged, layoutDelay, 8);
                // Unlike the other texts, this one may replace a tooltip that is already shown, so
                // a press on an empty indicator is answered at once. The test for the same text
                // keeps it from restarting each frame.
                if (b.pressedWhileEmpty && !(was.shown && was.textId == emptyText) && !was.Expired(emptyText))
                    tip->SetText(emptyText, 0.1f, 8);
            }
        } else if (b.overInfoButton && noBonus && !b.ready) {
            explained = true;
            if (!was.shown && !was.Expired(emptyText))
                tip->SetText(emptyText, layoutDelay, 8);
        } else if (b.ready && b.firstReadyTime > 0) {
            explained = true;
            // An expired Completed text keeps the Ready one away too.
            if (!was.shown && !was.Expired(completed))
                tip->SetText(readyText, 0, i == 0 ? 4.0f : 2.0f);
        }
        if (!explained)
            continue;
        hide = false;
        const int w = tip->GetBoxWidth();
        // The last indicator's box is set 5 from the right edge of the screen, while the others
        // are centred on their indicator.
        if (i + 1 == bonusIndicators.size())
            tip->SetAnchor(ScreenWidth() - w - 5, b.position.y + 27);
        else
            tip->SetAnchor(b.position.x - w / 2, b.position.y + 27);
    }
    if (hide)
        tip->Hide();
}

void GameField::UpdateInfoTooltip(float dt)
{
    Tooltip* tip = infoTooltip.get();
    if (!tip)
        return;
    tip->Update(dt);
    if (won || lost) {
        tip->Hide();
        return;
    }
    const TipSnapshot was(*tip);
    const IPoint mouse = Core::Input::GetMousePos();
    bool hide = true;
    // The map button.
    if (!mapButtons.empty() && mapButtons.front() && mapButtons.front()->IsOver()) {
        // Keeps the tooltip from being hidden below, even when its text has expired and is not set
        // again.
        hide = false;
        if (!was.shown && !was.Expired("MapButtonTip"))
            tip->SetText("MapButtonTip", 0.75f, 8);
    }
    // The bonus info text stays while the mouse stays on its square.
    if (bonusInfoShown) {
        if (ScreenToCell(mouse) == bonusInfoCell) {
            hide = false;
            if (!was.shown && !was.Expired(bonusInfoText))
                tip->SetText(bonusInfoText, 0, 4);
            // Once the text has run its time the stored cell is dropped, so staying on the square
            // does not bring it back.
            if (tip->ShowTimeOver() && tip->GetTextId() == bonusInfoText) {
                hide = true;
                bonusInfoCell = IPoint(-1, -1);
                bonusInfoShown = false;
            }
        } else {
            bonusInfoCell = IPoint(-1, -1);
            bonusInfoShown = false;
        }
    }
    // The time bar, which is drawn only for a level with a receiver.
    GameInfo* info = Info();
    float fraction = 0;
    // Relax mode is tested first, and TimeBarFraction is needed only for its yes or no: the
    // fraction itself is not used here.
    if (!(info && info->isRelaxModeEnabled()) && TimeBarFraction(fraction) && IsPointOnTimeBar(mouse)) {
        if (!was.shown)
            tip->SetText("TimerTooltip", 0.5f, -1);
        // Leaves before the Hide below, so the timer's text stays as long as the mouse is on the
        // bar.
        return;
    }
    if (hide)
        tip->Hide();
}

void GameField::UpdateFieldTooltip(float dt)
{
    FieldTooltip* tip = fieldTooltip.get();
    if (!tip)
        return;
    tip->Update(dt);
    // The panel has its own tooltip, so the field's gives way. The delay and the last cell are
    // left as they were.
    if (IsMouseOverPanel()) {
        tip->Hide();
        return;
    }
    if (won || lost) {
        tip->Hide();
        fieldTooltipDelay = 2;
        return;
    }
    const TipSnapshot was(*tip);
    const IPoint mouse = Core::Input::GetMousePos();
    const IPoint cell = ScreenToCell(mouse);
    bool hide = true;
    // Without a faerie widget nothing is in the way, so the default is true.
    bool faerieAway = true;
    if (FieldServices::Get().faerieWidget)
        if (FieldFaerieWidget* faerie = FieldServices::Get().faerieWidget())
            faerieAway = faerie->GetShowMode() == 0 || faerie->IsPaused();
    // The bounds come first because GetSquare's result is dereferenced below without a null test.
    // The remaining conditions keep explanations away while the field moves, is paused or has a
    // bonus in use.
    if (cell.x >= 0 && cell.x < kBoardSize && cell.y >= 0 && cell.y < kBoardSize && faerieAway && GameLayerOnTop() &&
        !IsPausedByTask() && !fieldMoving && activeBonus == -1) {
        // The centre of the cell on screen: cells are 44 wide, so column 3 with a scroll of 10
        // gives 132 - 10 + 22 = 144.
        const IPoint anchor(static_cast<int>(std::lround(cell.x * 44.0f - scroll.x + 22.0f)),
                            static_cast<int>(std::lround(cell.y * 44.0f - scroll.y + 22.0f)));
        // A square's tooltip waits for the mouse to stay on it for two frames.
        if (cell == lastTooltipCell) {
            const Square& square = *GetSquare(cell.x, cell.y);
            if (const char* text = SquareTooltipText(square, mouse)) {
                hide = false;
                // Show is called only when nothing is shown or fading out, so a running tooltip
                // keeps its text and place.
                if (!tip->IsHiding() && !was.shown)
                    tip->Show(anchor, text, fieldTooltipDelay, -1);
            }
            // A puzzle's waits for it to stand still.
            if (mouse == lastTooltipMouse)
                if (const char* text = PuzzleTooltipText(square)) {
                    hide = false;
                    if (!tip->IsHiding() && !was.shown && !was.Expired(text))
                        tip->Show(anchor, text, fieldTooltipDelay, -1);
                }
            // Set only once the cell has been the same for two frames. On entering a puzzle
            // square, frame 1 records the cell, frame 2 the mouse, and frame 3 is the first that
            // can show the text.
            lastTooltipMouse = mouse;
        }
    }
    // Recorded even when the conditions above failed, so the wait is for the mouse and not for the
    // field to become free.
    lastTooltipCell = cell;
    if (hide) {
        tip->Hide();
        // Nothing to explain ends the short delay from a press, and the next tooltip waits the
        // full time again.
        fieldTooltipDelay = 2;
    }
}
