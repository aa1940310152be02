// The level editor on the running field: its toolbar and right panel, what
// each tool does to the board under the mouse, the right button's erasing,
// the drags, the release and the wheel.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/Input.h"
#include "foundation/FileListing.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"

namespace {

// The toolbar along the bottom, the right panel and the bonus palette.
const IRect kToolbar(1, 1, 791, 43);
const IRect kRightPanel(717, 45, 83, 443);
// Two columns of 96 pixels, each four buttons deep. ApplyEditorTool divides the offset from (336,
// 64) by 96 to get the column and the row, so the origin here and the numbers there must change
// together.
const IRect kBonusPalette(336, 64, 192, 427 - 64 + 1);

// These are the tools that EditorMouseMove applies again in each new cell while the left button is
// held. The other tools act on the press alone or have a drag of their own.
bool IsPaintTool(int tool)
{
    return (tool >= 0 && tool <= 4) || tool == GameField::kToolArrow || tool == GameField::kToolInvisible ||
           tool == GameField::kToolFake;
}

}  // namespace

// The tool number is the index into the table, so the order of the texts has to follow the
// numbering of the tools. A number outside the table gives an empty string, not null. The texts
// are static, so a caller may keep the pointer.
const char* GameField::ToolHelpText(int tool)
{
    static const char* const kTexts[] = {
        "Set empty block",
        "Set level 1 wall",
        "Set level 2 wall",
        "Set level 3 wall",
        "Erase block",
        "Select energy source",
        "Add or edit snap points",
        "Add or edit energy receiver",
        "Add new ryushka",
        "Edit ryushka",
        "Switch to save load menu",
        "Select set of chips for level",
        "Add Bonus on field",
        "Edit Bonus",
        "Add Ice",
        "Add Stone",
        "Edit musor",
        "Squares for energy reciever's arrow",
        "Show or hide vertical panel",
        "Add pipe element",
        "Edit pipes",
        "Edit chameleon stones settings",
        "Add or edit remote barriers elements",
        "Add or edit rings puzzle",
        "Add or edit blocks puzzle",
        "Move field part",
        "Add or edit Lua field",
        "Add or edit Energy speed field",
        "Add invisible field",
        "Add fake field",
    };
    if (tool < 0 || tool >= static_cast<int>(sizeof kTexts / sizeof kTexts[0]))
        return "";
    return kTexts[tool];
}

// Takes off the view's corner and adds the scroll, which is rounded to whole pixels first. With
// p.x = 100, scroll.x = 30.6 and the view starting at x = 20, the result is 100 + 31 - 20 = 111.
FPoint GameField::ScreenToFieldPoint(const IPoint& p) const
{
    return FPoint(static_cast<float>(p.x) + std::round(scroll.x) - static_cast<float>(FieldViewRect.x),
                  static_cast<float>(p.y) + std::round(scroll.y) - static_cast<float>(FieldViewRect.y));
}

// Both tube tools share one collection, which tells them apart by the tool number passed along
// with each call. The result is null for a tool without a collection and also when the
// collection's slot is empty, so callers test it before use.
FieldFeatureCollection* GameField::FeatureOfTool(int tool) const
{
    switch (tool) {
    case kToolSnap:
        return features[kSnapGadgets].get();
    case kToolAddTube:
    case kToolEditTube:
        return features[kTubesPuzzles].get();
    case kToolPreInstalled:
        return features[kPreInstalledChips].get();
    case kToolBarrier:
        return features[kBarriers].get();
    case kToolRings:
        return features[kRingsPuzzles].get();
    case kToolBlocks:
        return features[kBlocksPuzzles].get();
    case kToolLua:
        return features[kLuaFields].get();
    case kToolSpeed:
        return features[kEnergySpeedFields].get();
    case kToolBombs:
        return features[kBombFields].get();
    default:
        return nullptr;
    }
}

// Returns null, after writing a log line, when the layer is not loaded or has no such widget. The
// toolbar code then leaves out both the filling of the widget and the message that shows it, so a
// missing layer costs only that one button.
GUI::Widget* GameField::EditorWidget(const std::string& layer, const std::string& widget,
                                     const std::string& forMessage) const
{
    GUI::Widget* found = nullptr;
    if (Core::gui.IsLayerLoaded(layer))
        if (Layer* loaded = Core::gui.getLayer(layer))
            found = loaded->getWidget(widget);
    if (!found)
        Log::Instance().Write("GameField: \"" + forMessage + "\" is skipped: the widget \"" + widget +
                              "\" of the layer \"" + layer + "\" is not loaded");
    return found;
}

// Angle and depth are read from their sliders, but scale is read from the selected decoration,
// because SetScaleFromSlider turns the slider's position into another number. Without a selection
// the old scale caption stays. A slider at 0.25 reads "angle : 90".
void GameField::RefreshSliderCaptions()
{
    if (editorSliders.size() < 3)
        return;
    // to_chars ignores the locale, so the separator is always a point. It writes no terminating
    // zero, hence the string is cut at result.ptr. The largest float needs 39 digits, the point,
    // two decimals and a sign, which fits in 64 characters.
    auto twoDecimals = [](float value) {
        char digits[64];
        const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
        return std::string(digits, result.ptr);
    };
    editorSliders[0]->SetCaption("angle : " + std::to_string(math::Round(editorSliders[0]->GetValue() * 360.0f)));
    if (selectedDecoration)
        editorSliders[1]->SetCaption("scale : " + twoDecimals(selectedDecoration->GetScale()));
    editorSliders[2]->SetCaption("depth : " + twoDecimals(editorSliders[2]->GetValue()));
}

// --- the board index and erasing ---

void GameField::RebuildBoardIndex(bool withOutline)
{
    // Arrow cells live only in the mask: keep them where no square lies.
    std::vector<std::size_t> arrows;
    // A cell is an arrow cell when its mask is set while the board still points at the sentinel.
    // This has to be collected before RebuildBoard renews the index.
    for (std::size_t i = 0; i < boardMask.size(); ++i)
        if (boardMask[i] && board[i] == &sentinel)
            arrows.push_back(i);
    RebuildBoard();
    // The board is tested again after the rebuild: a cell that has just received a square was
    // collected as an arrow above, but is now the square's and must not get the arrow's mask back.
    for (std::size_t i : arrows)
        if (board[i] == &sentinel)
            boardMask[i] = 1;
    if (withOutline)
        BuildOutline();
}

// The first receiver in the list that covers the cell wins, and -1 means none. The index holds
// only until the list changes, which is why DeleteReceiverAt corrects the stored selection.
int GameField::ReceiverIndexAt(int col, int row) const
{
    for (std::size_t i = 0; i < receivers.size(); ++i)
        if (receivers[i] && receivers[i]->Covers(col, row))
            return static_cast<int>(i);
    return -1;
}

bool GameField::DeleteReceiverAt(int col, int row)
{
    const int index = ReceiverIndexAt(col, row);
    if (index < 0)
        return false;
    receivers.erase(receivers.begin() + index);
    // The selection is an index, so it has to follow the erased entry. With receiver 3 selected,
    // deleting number 1 makes it 2; deleting number 3 itself leaves nothing selected; deleting
    // number 4 changes nothing.
    if (selectedReceiver == index)
        selectedReceiver = -1;
    else if (selectedReceiver > index)
        --selectedReceiver;
    return true;
}

// Removes the receiver covering the square and then at most one linked feature, tried in the order
// tube, barrier, ring, block, pre-installed chip. The result tells whether something went: the
// right button lowers the earth, and the debris tool places its debris, only when it is false.
bool GameField::EraseSquareFeatures(Square& square, bool fully)
{
    const int col = square.col, row = square.row;
    bool erased = DeleteReceiverAt(col, row);
    // The collections clear their own links; the square is cleared too, so a
    // link without its collection goes as well.
    auto erase = [&](Feature feature, int& link) {
        if (FieldFeatureCollection* collection = features[feature].get())
            collection->EraseSquareLink(col, row);
        // The link is cleared here even when no collection exists. The piece, sensor and gate
        // numbers belong to the link and are reset by the branches below.
        link = -1;
        return true;
    };
    if (square.tubePuzzle != -1) {
        erase(kTubesPuzzles, square.tubePuzzle);
        square.tubePiece = -1;
        return true;
    }
    if (square.barrier != -1) {
        erase(kBarriers, square.barrier);
        square.barrierSensor = -1;
        square.barrierGate = -1;
        return true;
    }
    if (square.ring != -1)
        return erase(kRingsPuzzles, square.ring);
    if (square.blockPuzzle != -1) {
        // Fully: the whole blocks puzzle; else the block's piece on the square.
        if (fully) {
            erase(kBlocksPuzzles, square.blockPuzzle);
            square.blockPiece = -1;
        } else if (FieldFeatureCollection* blocks = features[kBlocksPuzzles].get()) {
            // The link stays as the collection leaves it, since the rest of the puzzle may go on
            // using the square. The shared erase step would cut it in each case.
            blocks->ErasePieceLink(col, row);
        }
        return true;
    }
    // The pre-installed chips keep their coloured entries apart from the
    // square's flag: both go, and only the flag counts as a removed feature.
    const bool marked = square.preinstalled;
    if (FieldFeatureCollection* chips = features[kPreInstalledChips].get())
        chips->EraseSquareLink(col, row);
    square.preinstalled = false;
    return erased || marked;
}

// Returns the square already on the cell or a new one, and null outside the editor's cells. Only a
// real addition rebuilds the index and the outline.
Square* GameField::AddEditorSquare(int col, int row)
{
    if (!IsEditorCell(IPoint(col, row)))
        return nullptr;
    if (HasSquare(col, row))
        return WritableSquare(col, row);
    squares.emplace_back(col, row);
    // Pointers into squares count as stale once the container has changed. The last touched square
    // goes back to the sentinel and the board is rebuilt before WritableSquare looks the new
    // square up. A pointer a caller took earlier must be fetched again.
    editorLastTouched = &sentinel;
    RebuildBoardIndex(true);
    return WritableSquare(col, row);
}

// The square is destroyed here, so a caller must not touch its own pointer or reference to it
// afterwards. Both callers make this their last step on the square.
void GameField::RemoveEditorSquare(int col, int row)
{
    const auto found = std::find_if(squares.begin(), squares.end(),
                                    [&](const Square& s) { return s.col == col && s.row == row; });
    // The mask is cleared before the search, so a cell that holds only an arrow mark loses it too,
    // without a rebuild.
    SetMask(col, row, 0);
    if (found == squares.end())
        return;
    squares.erase(found);
    editorLastTouched = &sentinel;
    RebuildBoardIndex(true);
}

// musor and kDebrisChip are set as a pair, and the painting and erasing code also takes them away
// as a pair. The square's earth and ice are left as they were.
void GameField::MakeDebris(Square& square)
{
    square.musor = true;
    square.chip = kDebrisChip;
    square.debrisCell = 2 + math::Rand() % 2;
    square.debrisMirrored = math::Rand() % 2 != 0;
    square.noChip = false;
    square.stone = false;
}

// --- the press ---

bool GameField::EditorPressPanels(const IPoint& p)
{
    // 1.
    if (PressTimeSlider(p))
        return true;
    // The decoration sliders, while they are shown.
    if (editTool == kToolDecoration)
        for (std::size_t i = 0; i < editorSliders.size(); ++i)
            if (editorSliders[i] && editorSliders[i]->MouseDown(p)) {
                // From here until EditorMouseUp clears the flag, EditorMouseMove passes the mouse
                // to the sliders and copies their values into the decoration.
                sliderDragging = true;
                RefreshSliderCaptions();
                return true;
            }
    FieldFeatureCollection* tubes = features[kTubesPuzzles].get();
    FieldFeatureCollection* barriers = features[kBarriers].get();
    // A pending tube piece or barrier element is finished by its collection.
    auto finishPending = [&]() {
        // True means the press was used up by finishing the pending element. The panels then drop
        // the tool and ignore the button under the mouse, so choosing another tool takes a second
        // press.
        if (editTool == kToolAddTube && tubes)
            return tubes->FinishPending(kToolAddTube);
        if (editTool == kToolBarrier && barriers)
            return barriers->FinishPending(kToolBarrier);
        return false;
    };
    // 2.
    if (rightPanelShown && kRightPanel.Contains(p)) {
        helpText.clear();
        helpIndex = -1;
        if (finishPending()) {
            editTool = -1;
            return true;
        }
        // Buttons are 40 pixels high, counted from y = 44, in two columns split at x = 757. A
        // press at (760, 130) gives slot 86 / 40 = 2 and tool 19 + 2 = 21; one at (720, 90) gives
        // slot 1 and tool 28 + 1 = 29. The left column has no buttons below y = 207.
        const int slot = (p.y - 44) / 40;
        if (p.x >= 757)
            editTool = 19 + slot;
        else
            editTool = p.y <= 207 ? 28 + slot : -1;
        // The left column's slots can run past the last tool: y = 207 gives slot 4 and number 32.
        // Such numbers mean no tool.
        if (editTool > kToolBombs)
            editTool = -1;
        // Choosing the tool again drops a selection begun earlier; the next press on the board
        // starts a fresh one.
        if (editTool == kToolMovePart)
            partSelecting = false;
        return true;
    }
    // 3.
    if (!kToolbar.Contains(p))
        return false;
    helpText.clear();
    helpIndex = -1;
    if (finishPending()) {
        editTool = -1;
        return true;
    }
    // Each button is 40 pixels wide and its position is the tool number: x = 330 gives tool 8.
    // Tools without a case below need no preparation and simply become the current one.
    editTool = p.x / 40;
    switch (editTool) {
    case kToolPanel:
        // The tool stays on kToolPanel, for which neither the press nor the drag has an action, so
        // toggling the panel also puts the former tool away.
        rightPanelShown = !rightPanelShown;
        break;
    case kToolAddDecoration:
        Core::messageManager.putMessage(Message("ShowEditorList"));
        // Adding is done through the list, so the current tool becomes the editing one at once and
        // the next press on the board selects a decoration.
        editTool = kToolDecoration;
        break;
    case kToolFiles:
        if (GUI::Widget* list = EditorWidget("EditorFileList", "EditorFileList", "Switch to save load menu")) {
            // The list is emptied first, or opening it again would show each level twice. It is
            // filled completely before the message that shows it is put.
            list->AcceptMessage(Message("Clear"));
            for (const std::string& file : FindFiles("Levels/*.*", FileAttributeFilter::NotFolder())) {
                std::string path = file;
                std::replace(path.begin(), path.end(), '\\', '/');
                const std::size_t slash = path.rfind('/');
                // The search for the extension starts at the last slash, so a folder with ".xml"
                // in its name does not match. For "Levels/Intro.xml" the slash is at 6 and the
                // extension at 12, so 5 characters from 7 on give "Intro". Files without the
                // extension are passed over.
                const std::size_t xml = path.find(".xml", slash == std::string::npos ? 0 : slash);
                if (slash == std::string::npos || xml == std::string::npos)
                    continue;
                list->AcceptMessage(Message("AddItem", path.substr(slash + 1, xml - slash - 1)));
            }
            list->AcceptMessage(Message("SetDestLayer", "GameLayer"));
            list->AcceptMessage(Message("SetDestWidget", "GameField"));
            list->AcceptMessage(Message("SetLevelName", levelName));
            Core::messageManager.putMessage(Message("ShowEditorFileList"));
        }
        break;
    case kToolChips:
        if (GUI::Widget* chips = EditorWidget("ChipSelecter", "ChipSelecter", "Select set of chips for level")) {
            chips->AcceptMessage(Message("Clear"));
            for (int i = 0; i < chipSet.count; ++i)
                chips->AcceptMessage(Message("AddItem", chipSet.ids[i]));
            Core::messageManager.putMessage(Message("ShowChipSelecter"));
        }
        break;
    case kToolAddBonus:
        // Without a choice, the next press with this tool is read as a pick from the palette and
        // not as a place for the bonus.
        bonusItemChoice = -1;
        break;
    case kToolReceiver:
        if (GUI::Widget* selecter = EditorWidget("RecSelecter", "RecSelecter", "Add or edit energy receiver")) {
            selecter->AcceptMessage(Message("Reset"));
            Core::messageManager.putMessage(Message("RecSelecter"));
        }
        break;
    default:
        break;
    }
    return true;
}

bool GameField::EditorPressCell(const IPoint& p, const IPoint& cell, bool rightButton)
{
    // Remembered so that the small mouse moves after the press, still inside this cell, do not
    // apply the tool a second time.
    editorPaintCell = cell;
    if (rightButton) {
        ApplyEditorErase(p, cell);
        return false;
    }
    return ApplyEditorTool(p, cell);
}

// The result is true for the wall, invisible and fake tools and for the feature tools in the range
// tested at the end. The drag in EditorMouseMove ignores it. A cell without a square gives a null
// square, which each tool handles in its own way.
bool GameField::ApplyEditorTool(const IPoint& p, const IPoint& cell)
{
    const FPoint fieldPoint = ScreenToFieldPoint(p);
    const int col = cell.x, row = cell.y;
    const bool onBoard = IsEditorCell(cell);
    Square* square = WritableSquare(col, row);
    const int tool = editTool;

    // A source is placed once per choice of the tool. The switch below reads editTool and not the
    // copy in tool, so the same press goes on to run the kToolEmpty branch on the new source cell.
    if (tool == kToolSource) {
        if (!onBoard)
            return false;
        if (Square* old = WritableSquare(energySource.x, energySource.y))
            old->earth = 0;
        energySource = cell;
        editTool = kToolEmpty;
    }
    switch (editTool) {
    // The tools 0 to 3 write their own number as the square's earth. The invisible and fake tools
    // differ only in the invisible flag; both keep chips off the square. A square with a bonus or
    // a feature link is left unchanged, though the press still counts as handled.
    case 0:
    case 1:
    case 2:
    case 3:
    case kToolInvisible:
    case kToolFake: {
        const int t = editTool;
        if (!onBoard)
            return false;
        if (!square) {
            square = AddEditorSquare(col, row);
            if (!square)
                return false;
            if (t <= 3)
                square->earth = t;
            square->noChip = t == kToolInvisible || t == kToolFake;
            square->invisible = t == kToolInvisible;
        } else if (square->bonusItem < 0 && !square->HasFeatureLink()) {
            if (t == kToolInvisible || t == kToolFake) {
                square->noChip = true;
                square->invisible = t == kToolInvisible;
                square->earth = 0;
            } else {
                square->noChip = false;
                square->earth = t;
            }
            square->ice = 0;
            square->stone = false;
            square->musor = false;
            // Only the debris chip goes together with its flag; an ordinary chip survives the
            // repainting. A debris chip left behind would no longer be recognised through musor.
            if (square->chip == kDebrisChip)
                square->chip = kNoChip;
        }
        return true;
    }
    case kToolErase:
        if (square) {
            // The features go first, because they are found through the links in the square, and
            // those are lost with it.
            EraseSquareFeatures(*square, true);
            RemoveEditorSquare(col, row);
        }
        return false;
    case kToolIce:
        // Ice needs a square that can hold a chip and has no bonus. Ice and stone exclude each
        // other, so each tool clears the other's mark.
        if (square && square->bonusItem < 0 && !square->noChip) {
            square->ice = 1;
            square->stone = false;
        }
        return false;
    case kToolStone:
        if (!onBoard)
            return false;
        if (square)
            EraseSquareFeatures(*square, true);
        if (!square || square->noChip) {
            if (!square)
                square = AddEditorSquare(col, row);
            if (!square)
                return false;
            square->noChip = false;
            square->stone = true;
            // Picks one of four pictures, numbered from 1: a random 7 gives 1 + 3 = 4.
            square->stoneCell = 1 + math::Rand() % 4;
            square->chip = kNoChip;
            // A stone's square has earth 1, and ResetEnergy opens only squares with earth 0, so
            // energy does not enter it.
            square->earth = 1;
            square->ice = 0;
        } else if (square->bonusItem < 0) {
            square->noChip = false;
            square->stone = true;
            square->stoneCell = 1 + math::Rand() % 4;
            square->chip = kNoChip;
            square->earth = 1;
            square->ice = 0;
        }
        return false;
    case kToolDebris:
        // Presses in the top strip, down to y = 64, are ignored by this tool even where they fall
        // on a board cell.
        if (p.y <= 64 || !onBoard)
            return false;
        if (!square) {
            if ((square = AddEditorSquare(col, row)))
                MakeDebris(*square);
        } else if (!EraseSquareFeatures(*square, true) && square->bonusItem < 0) {
            // Reached only when nothing was erased. On a square with a feature the first press
            // just clears it, and a second one makes the debris.
            MakeDebris(*square);
        }
        return false;
    case kToolArrow:
        // The arrow is a mark in the mask and creates no square. The right button with this tool
        // takes it away again.
        if (onBoard && !square)
            SetMask(col, row, 1);
        return false;
    case kToolAddBonus:
        if (bonusItemChoice < 0) {
            if (kBonusPalette.Contains(p)) {
                // Buttons are numbered down the columns: a press at (440, 170) is column 104 / 96
                // = 1 and row 106 / 96 = 1, so item 1 * 4 + 1 = 5. The power is held one higher
                // than it is stored, so the starting choice of 3 becomes a bonusPower of 2.
                bonusItemChoice = (p.x - 336) / 96 * 4 + (p.y - 64) / 96;
                bonusPowerChoice = 3;
            }
            return false;
        }
        if (!onBoard)
            return false;
        if (square)
            EraseSquareFeatures(*square, true);
        else
            square = AddEditorSquare(col, row);
        if (!square)
            return false;
        square->noChip = true;
        square->earth = 0;
        square->bonusItem = bonusItemChoice;
        square->bonusPower = bonusPowerChoice - 1;
        // One pick places one bonus. The choice has to be cleared before the tool changes, because
        // EditorMouseUp with kToolEditBonus would otherwise place the same item again at the
        // release.
        bonusItemChoice = -1;
        editTool = kToolEditBonus;
        return false;
    case kToolEditBonus:
        // A press on a bonus lifts it off its square, and EditorMouseUp sets it down in the cell
        // of the release. The anchor remembers where it was lifted, for the setting of its power.
        if (square && square->bonusItem >= 0) {
            bonusItemChoice = square->bonusItem;
            bonusPowerChoice = square->bonusPower + 1;
            square->noChip = false;
            square->bonusItem = -1;
            if (bonusItemAnchor != cell)
                bonusItemAnchor = cell;
        } else if (bonusItemAnchor.x != -1) {
            if (Square* anchored = WritableSquare(bonusItemAnchor.x, bonusItemAnchor.y)) {
                // The power is the larger of the two distances from the anchor: with the anchor at
                // (10, 10) a press at (13, 11) gives 3. A distance of 0 is ignored, so the power
                // never becomes 0 this way.
                const int power = std::max(std::abs(col - bonusItemAnchor.x), std::abs(row - bonusItemAnchor.y));
                if (power > 0)
                    anchored->bonusPower = power;
            }
        }
        return false;
    case kToolReceiver:
        if (EditReceiverAt(cell, fieldPoint))
            EditorMouseUp(p);
        return false;
    case kToolDecoration:
        SelectDecorationAt(IPoint(static_cast<int>(fieldPoint.x), static_cast<int>(fieldPoint.y)));
        return false;
    case kToolMovePart:
        if (!onBoard)
            return false;
        partSelecting = true;
        partSource = IRect(col, row, 1, 1);
        partTarget = partSource;
        // The starting part is the pressed cell alone, and whether it may be placed is asked at
        // once, so the flag always belongs to the current target.
        partBlocked = !CanPlacePart(partTarget);
        return false;
    default:
        break;
    }
    if (FieldFeatureCollection* feature = FeatureOfTool(editTool)) {
        if (!onBoard)
            return false;
        const int t = editTool;
        // A new tube piece or barrier element replaces what the square held
        // (a press on a barrier element drags it instead); the other tools
        // add to their own feature or edit it.
        if (square && (t == kToolAddTube || (t == kToolBarrier && square->barrier == -1)))
            EraseSquareFeatures(*square, true);
        // The last argument tells a drawing press from an erasing one; ApplyEditorErase makes the
        // same call with true.
        feature->EditorMouseDown(cell, fieldPoint, t, false);
        return t >= kToolAddTube && t <= kToolMovePart;
    }
    return false;
}

// Takes things off the square one at a time: ice, debris, stone, bonus, a feature, then one level
// of earth. A plain square with earth 2 and ice loses the ice on the first press, goes to earth 1
// and 0 on the next two, and is removed on the fourth.
void GameField::ApplyEditorErase(const IPoint& p, const IPoint& cell)
{
    const FPoint fieldPoint = ScreenToFieldPoint(p);
    const int col = cell.x, row = cell.y;
    Square* square = WritableSquare(col, row);
    const int tool = editTool;
    if (tool == kToolArrow && !square)
        SetMask(col, row, 0);
    // There is no return here: after the collection has had the press, the common steps below
    // still run on the square.
    if (tool == kToolSnap || tool == kToolSpeed || tool == kToolLua || tool == kToolBombs)
        if (FieldFeatureCollection* feature = FeatureOfTool(tool))
            feature->EditorMouseDown(cell, fieldPoint, tool, true);
    // The blocks tool erases one piece at a time.
    if (tool == kToolBlocks && square && square->blockPuzzle != -1) {
        if (FieldFeatureCollection* blocks = features[kBlocksPuzzles].get())
            blocks->ErasePieceLink(cell.x, cell.y);
        return;
    }
    if (tool == kToolPreInstalled && square) {
        if (FieldFeatureCollection* chips = features[kPreInstalledChips].get())
            chips->EditorMouseDown(cell, fieldPoint, tool, true);
        square->preinstalled = false;
        return;
    }
    // A square that holds no chips skips these three layers. Each of them returns after removing
    // one, so what lies beneath waits for the next press.
    if (square && !square->noChip) {
        if (square->ice > 0) {
            square->ice = 0;
            return;
        }
        if (square->musor) {
            square->musor = false;
            square->chip = kNoChip;
            return;
        }
        if (square->stone) {
            square->stone = false;
            return;
        }
    }
    // Returns even when no receiver is here, so with this tool a press beside a receiver does not
    // eat into the walls.
    if (tool == kToolReceiver) {
        DeleteReceiverAt(col, row);
        return;
    }
    if (tool == kToolDecoration) {
        if (selectedDecoration) {
            selectedDecoration->Deselect();
            selectedDecoration.reset();
        }
        return;
    }
    if (!square)
        return;
    if (square->bonusItem >= 0) {
        square->bonusItem = -1;
        square->noChip = false;
        // Without this, the next press of the bonus editing tool on another cell would set the
        // power of a square that no longer has its bonus.
        bonusItemAnchor = IPoint(-1, -1);
        return;
    }
    if (EraseSquareFeatures(*square, true))
        return;
    // Earth 0 is the last level, and -1 never stays on a square: it is removed at once.
    --square->earth;
    if (square->earth < 0)
        RemoveEditorSquare(col, row);
}

// A press on a receiver selects it and may toggle its sides; a press elsewhere creates one if a
// kind has been chosen. The result is true only when a side was toggled.
bool GameField::EditReceiverAt(const IPoint& cell, const FPoint& fieldPoint)
{
    const int col = cell.x, row = cell.y;
    const int holding = ReceiverIndexAt(col, row);
    bool changed = false;
    if (holding >= 0)
        selectedReceiver = holding;
    if (holding < 0 && receiverKindChoice >= 0) {
        // A 3 x 3 receiver around the press: the board's edge cells cannot hold its middle.
        const auto& make = FieldServices::Get().EnergyReceiver;
        std::unique_ptr<FieldReceiver> receiver;
        // The middle must lie from 1 to kBoardSize - 2, which keeps all nine cells on the board.
        // The factory may be unset, so it is tested as well. A press at (10, 7) makes a receiver
        // over columns 9 to 11 and rows 6 to 8.
        if (col > 0 && row > 0 && col < kBoardSize - 1 && row < kBoardSize - 1 && make)
            receiver = make();
        if (receiver) {
            receiver->element = receiverKindChoice;
            receiver->x = col - 1;
            receiver->y = row - 1;
            receiver->width = 3;
            receiver->height = 3;
            receiver->initTime = levelTime;
            receiver->timeLimit = levelTime;
            receiver->timer = levelTime;
            receiver->OpenAllSides();
            // The effects are shared, so they are loaded with the first receiver only. The test
            // has to come before push_back, after which the list is never empty.
            if (receivers.empty())
                LoadAltarEffects();
            receiver->LoadAltarSprites();
            receiver->SetupGeometry();
            receivers.push_back(std::move(receiver));
            selectedReceiver = static_cast<int>(receivers.size()) - 1;
        }
        // The choice is used up even when no receiver could be made, so another one needs a new
        // choice of kind.
        receiverKindChoice = -1;
    } else if (selectedReceiver >= 0 && selectedReceiver < static_cast<int>(receivers.size()) &&
               receivers[static_cast<std::size_t>(selectedReceiver)]) {
        // A press near the selected receiver's outer edges opens or closes that side.
        FieldReceiver& r = *receivers[static_cast<std::size_t>(selectedReceiver)];
        if (r.Covers(col, row)) {
            // Cells are stored by column with a stride of 5, so column 2, row 1 is entry 11. The
            // bits are those ApplyReceiverSquares reads: 1 and 2 for the lower and higher column
            // side, 4 and 8 for the lower and higher row side. A press 3 pixels into column 0
            // turns 15 into 14, and one in a corner toggles two sides.
            const int i = col - r.x, j = row - r.y;
            std::uint8_t& mask = r.cells[i * 5 + j];
            const std::uint8_t before = mask;
            const float inX = fieldPoint.x - static_cast<float>(col * kSquareSize);
            const float inY = fieldPoint.y - static_cast<float>(row * kSquareSize);
            if (i == 0 && inX < 8)
                mask ^= 1;
            if (j == 0 && inY < 8)
                mask ^= 4;
            if (i == r.width - 1 && inX > 35)
                mask ^= 2;
            if (j == r.height - 1 && inY > 35)
                mask ^= 8;
            changed = mask != before;
        }
    }
    // This concerns the last receiver of the list, not the selected one. Its value is the rounded
    // distance from its middle to the press: with the middle at (10, 7), a press at (13, 10) gives
    // 4.24, so 4. A receiver just created gets 0.
    if (!receivers.empty() && receivers.back()) {
        FieldReceiver& last = *receivers.back();
        const float dx = static_cast<float>(col - (last.x + 1)), dy = static_cast<float>(row - (last.y + 1));
        last.cameraSens = math::Round(std::sqrt(dx * dx + dy * dy));
    }
    return changed;
}

// --- the drag, the release and the wheel ---

void GameField::EditorMouseMove(const IPoint& p)
{
    const bool left = Core::Input::IsLeftButtonDown();
    const IPoint cell = ScreenToCell(p);
    const FPoint fieldPoint = ScreenToFieldPoint(p);
    DragTimeSlider(p);
    switch (editTool) {
    case kToolSnap:
    case kToolRings:
    case kToolBlocks:
    case kToolLua:
    case kToolSpeed:
    case kToolBombs:
        if (FieldFeatureCollection* feature = FeatureOfTool(editTool))
            feature->EditorMouseMove(cell, fieldPoint, editTool);
        break;
    case kToolDecoration:
        // The flag is set by a press on a slider, so moving over the sliders with no such press
        // changes nothing.
        if (sliderDragging && selectedDecoration) {
            for (auto& slider : editorSliders)
                if (slider)
                    slider->MouseMove(p);
            if (editorSliders.size() >= 3) {
                selectedDecoration->SetAngle(editorSliders[0]->GetValue() * 360.0f);
                selectedDecoration->SetScaleFromSlider(editorSliders[1]->GetValue());
                selectedDecoration->SetDepth(editorSliders[2]->GetValue());
            }
            // Comes after the decoration has its new scale, since the scale caption is read from
            // the decoration.
            RefreshSliderCaptions();
        }
        break;
    default:
        break;
    }
    // Resetting the index lets the same button show its help again when the mouse returns. The
    // test for helpIndex leaves alone a hint shown without a tool number.
    if (!kToolbar.Contains(p) && !(rightPanelShown && kRightPanel.Contains(p)) && helpIndex >= 0) {
        helpText.clear();
        helpIndex = -1;
    }
    if (left) {
        // A drag acts once per cell entered. While the left button is down, the function leaves
        // before the help texts.
        if (cell != editorPaintCell) {
            editorPaintCell = cell;
            if (IsPaintTool(editTool) && !kToolbar.Contains(p))
                ApplyEditorTool(p, cell);
            else if (editTool == kToolEditBonus && bonusItemChoice < 0 && bonusItemAnchor.x != -1) {
                // Reached only while no bonus is being carried, so this drag stretches the power
                // and does not move the bonus.
                if (Square* anchored = WritableSquare(bonusItemAnchor.x, bonusItemAnchor.y)) {
                    const int power = std::max(std::abs(cell.x - bonusItemAnchor.x), std::abs(cell.y - bonusItemAnchor.y));
                    if (power > 0)
                        anchored->bonusPower = power;
                }
            } else if (editTool == kToolReceiver && selectedReceiver >= 0 &&
                       selectedReceiver < static_cast<int>(receivers.size())) {
                FieldReceiver& r = *receivers[static_cast<std::size_t>(selectedReceiver)];
                // Keeps the mouse over the middle of a 3 x 3 receiver, and the clamp keeps the
                // whole receiver on the board: in column 0 the wished x of -1 becomes 0.
                r.x = std::clamp(cell.x - 1, 0, kBoardSize - r.width);
                r.y = std::clamp(cell.y - 1, 0, kBoardSize - r.height);
            }
        }
        return;
    }
    // The help of the tool under the mouse.
    int hover = -1;
    // The same division as in EditorPressPanels, so the help matches the button a press would
    // choose. In the right panel only the right column has hover help: (770, 210) gives 19 + 166 /
    // 40 = 23.
    if (p.y <= 43 && p.x <= 763)
        hover = p.x / 40;
    else if (rightPanelShown && p.x >= 757 && p.y >= 45 && p.y <= 435)
        hover = 19 + (p.y - 44) / 40;
    // The comparison with helpIndex keeps a resting or slowly moving mouse from restarting the
    // same tooltip on each move.
    if (hover >= 0 && hover <= kToolFake && hover != helpIndex) {
        helpIndex = hover;
        ShowEditorTooltip(ToolHelpText(hover), IPoint(-1, -1));
    }
    // The hint stops once the counter has reached 3. Comparing the text keeps one long stay over
    // the decoration from using up all the showings.
    if (editTool == kToolDecoration && selectedDecoration && zLevelHelpShown < 3 &&
        selectedDecoration->GetRect().Contains(IPoint(static_cast<int>(fieldPoint.x), static_cast<int>(fieldPoint.y))) &&
        helpText != "Press keys 1..8 to select zLevel for ryushka") {
        ++zLevelHelpShown;
        ShowEditorTooltip("Press keys 1..8 to select zLevel for ryushka", IPoint(-1, -1));
    }
}

void GameField::EditorMouseUp(const IPoint& p)
{
    const IPoint cell = ScreenToCell(p);
    const FPoint fieldPoint = ScreenToFieldPoint(p);
    ReleaseTimeSlider();
    // No board cell has these coordinates, so the next drag acts in the first cell it meets.
    editorPaintCell = IPoint(-1, -1);
    switch (editTool) {
    case kToolDecoration:
        sliderDragging = false;
        for (auto& slider : editorSliders)
            if (slider)
                slider->MouseUp();
        break;
    case kToolEditBonus:
        // Sets down the bonus lifted by the press, making a square if the cell has none. The
        // lifting already emptied the old square, so a release outside the editor's cells leaves
        // the bonus removed.
        if (bonusItemChoice >= 0 && IsEditorCell(cell)) {
            Square* square = WritableSquare(cell.x, cell.y);
            if (!square)
                square = AddEditorSquare(cell.x, cell.y);
            if (square) {
                square->earth = 0;
                square->noChip = true;
                square->bonusItem = bonusItemChoice;
                square->bonusPower = bonusPowerChoice - 1;
            }
        }
        bonusItemChoice = -1;
        break;
    case kToolSpeed:
    case kToolBarrier:
    case kToolSnap:
    case kToolLua:
    case kToolBombs:
        if (FieldFeatureCollection* feature = FeatureOfTool(editTool))
            feature->EditorMouseUp(cell, fieldPoint, editTool);
        break;
    default:
        break;
    }
}

void GameField::EditorMouseWheel(int delta)
{
    // The wheel event brings only its delta, so the cell is found from the current mouse position.
    const IPoint cell = ScreenToCell(Core::Input::GetMousePos());
    if (editTool == kToolPreInstalled || editTool == kToolSnap)
        if (FieldFeatureCollection* feature = FeatureOfTool(editTool))
            feature->EditorMouseWheel(cell, delta);
}
