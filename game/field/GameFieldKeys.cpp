// The developer and editor keys of the field, the editor's and developer's
// messages, the editor's test run and its entry.

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxSink.h"
#include "foundation/NumberText.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/AchievementList.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "MM/Manager.h"
#include "particles/EffectLibrary.h"
#include "platform/KeyCodes.h"
#include "render/ResourceManagerImpl.h"

namespace {

// Virtual keys arrive negated.
constexpr int Vk(int code) { return -code; }
// Plain positive codes. The key handlers compare most of them through Vk(), so Page Up (33) is
// tested as -33. Return (13) and Escape (27) are compared without Vk(), because they arrive as
// typed characters.
constexpr int kVkReturn = 13, kVkEscape = 27, kVkPageUp = 33, kVkPageDown = 34, kVkEnd = 35, kVkHome = 36;
constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkDelete = 46;
// kVkRightControl is not a key event here: KeyPressGroup2 passes it, not negated, to a held-key
// query.
constexpr int kVkF2 = 113, kVkF4 = 115, kVkF5 = 116, kVkRightControl = 163;

// The top bit of the key state word says that the key is down now; the other bits are masked off.
// This is true for either Control key, so code that cares about the side must ask separately.
bool CtrlHeld() { return (GetKeyStateWord(17) & 0x8000) != 0; }

}  // namespace

// Tells whether a key down belongs to the field. The code here is the positive virtual key, not
// the negated form the KeyPress methods get, and for letters it equals the capital character.
bool GameField::TakesKey(int virtualKey) const
{
    GameInfo* info = Info();
    const bool developer = info && info->IsDeveloperMode();
    // Edit mode alone is enough for the letters below, while a plain player outside the editor
    // gives up no key to the field.
    if (!developer && !editMode)
        return false;
    // Key downs made with Control are refused before any letter is looked at.
    if (CtrlHeld())
        return false;
    // Key downs the field reads as virtual keys.
    if (developer && virtualKey == 'R')
        return true;
    // Without Shift the letter list below accepts E anyway. This test matters for Shift+E, which
    // the Shift branch would otherwise refuse.
    if (virtualKey == 'E' && (selectedDecoration || editTool == kToolBombs))
        return true;
    // Digits, arrows and function keys stop here, so the conversion to a small letter below sees
    // only A to Z.
    if (virtualKey < 'A' || virtualKey > 'Z')
        return false;
    // The typed letters of the developer keys; Shift types capitals, of which
    // only these are the field's.
    if (IsShiftDown())
        return virtualKey == 'R' || (virtualKey == 'M' && selectedDecoration);
    // The letters d, g, i, j, l and o are absent and stay free for others. For example, D is 68,
    // becomes 68 - 65 + 97 = 100, which is 'd', is not found, and the result is false. A new
    // letter case in the KeyPress methods needs its letter added here too.
    static const std::string kLetters = "abcefhkmnpqrstuvwxyz";
    return kLetters.find(static_cast<char>(virtualKey - 'A' + 'a')) != std::string::npos;
}

// --- group 1 ---

void GameField::KeyPressGroup1(int k, bool& ends)
{
    // Set before the first return, so that the caller's flag is defined on every path; only the
    // branches that finish with the key raise it.
    ends = false;
    GameInfo* info = Info();
    // 1.
    if (info && info->GetMode() == "editor" && k == kVkEscape && !editMode) {
        // Stands before the developer check, so Escape leads to the menu for any user in the
        // "editor" mode, but only while the board is not being edited.
        Core::messageManager.putMessage(Message("Menu", "press"));
        ends = true;
        return;
    }
    // 2.
    if (!info || !info->IsDeveloperMode())
        return;
    // Control picks one of two separate key sets: with it held, none of the cases in the switch
    // below can run. Step 5 is reached from both.
    const bool ctrl = CtrlHeld();
    if (ctrl) {
        // 3.
        if (k == Vk('0')) {
            info->ClearHint("");
            if (FieldServices::Get().currentFaerie)
                if (FieldCurrentFaerie* faerie = FieldServices::Get().currentFaerie())
                    faerie->ReloadAnimations();
        } else if (k <= Vk('1') && k >= Vk('6')) {
            static const char* const kTracks[] = {"Match3Air",     "Match3Fire",    "Match3Earth",
                                                  "Match3Water",   "Match3Random1", "Match3Random2"};
            // Negated codes run backwards, so '1' to '6' arrive as -49 to -54, which is why the
            // range test looks reversed. For key 3, k is -51, the index is 51 - 49 = 2 and the
            // track is Match3Earth.
            MM::Manager::Instance().ChangeTrack(kTracks[-k - '1'], 1.0f);
        }
    } else {
        // 4.
        switch (k) {
        // Negative cases are virtual keys and positive ones typed characters, so Vk('R') at -82
        // can't collide with 'R' at 82, which KeyPressGroup2 handles.
        case Vk('R'):
            NoMovesReshuffle();
            break;
        case Vk(kVkF2):
            if (FieldFeatureCollection* lua = features[kLuaFields].get())
                lua->EditSelectedMessage();
            break;
        case Vk(kVkF5):
            if (Core::gui.IsLayerLoaded("GameMapEditor"))
                Core::messageManager.putMessage(Message("StartGameMapEditor"));
            break;
        // Reloads the shared textures and the receivers' resources in place. It returns with ends
        // set, unlike the cases that break and leave it false.
        case 'a':
            Core::resourceManager.ReloadTexture("#Chips");
            Core::resourceManager.ReloadTexture("#SquareExterns");
            ReloadReceiverResources();
            ends = true;
            return;
        case 'k':
            Lua_RunFile("faerieMatch3Logic.lua");
            Lua_RunFile("faerieJobs.lua");
            break;
        case 'x':
            ends = true;
            return;
        case 'e':
            LoadFieldSettings();
            ends = true;
            return;
        case Vk(kVkDelete):
            if (editTool == kToolDecoration)
                DeleteSelectedDecoration();
            break;
        // Replays the solved state for a look at it: the ring and block puzzles restart their
        // animation, and each receiver is marked as activated with its fade counted from zero.
        case '1':
            for (Feature feature : {kRingsPuzzles, kBlocksPuzzles})
                if (features[feature])
                    features[feature]->RestartSolvedAnimation();
            for (const std::unique_ptr<FieldReceiver>& receiver : receivers)
                if (receiver) {
                    receiver->activated = true;
                    receiver->fadeTime = 0;
                }
            break;
        default:
            break;
        }
    }
    // 5.
    if (k != '+' && k != '-')
        return;
    // info can't be null here, since step 2 has returned without it. The new level must be set
    // before the code below, which reads GetLevel() again to find what to open.
    info->SetLevel(info->GetLevel() + (k == '+' ? 1 : -1));
    info->DebugSetMinigame(false);
    info->DebugSetMinigame(false);
    // With the book loaded, its widget is told of the change first, then the level is started by
    // message and drawn for the book. Without it the level is opened directly by its record's
    // name.
    if (Core::gui.IsLayerLoaded("BookLayer")) {
        if (Layer* book = Core::gui.getLayer("BookLayer"))
            if (GUI::Widget* widget = book->getWidget("BookWidget"))
                widget->AcceptMessage(Message("LevelChanged"));
        AcceptMessage(Message("StartLevel"));
        DrawMapForBook(true);
    } else {
        OpenLevel(LevelRecord(info->GetLevel()).levelName);
    }
    ends = true;
}

// --- group 2 ---

void GameField::KeyPressGroup2(int k)
{
    // May be null, so the cases that use it test it first. AcceptEditorMessage forwards a KeyPress
    // only in edit mode or developer mode; there is no such general check here.
    GameInfo* info = Info();
    const bool ctrl = CtrlHeld();
    const bool shift = IsShiftDown();
    // The part rectangles mean something only while all three hold. Return and the Control and
    // Shift arrows depend on this flag.
    const bool selectedPart = editMode && editTool == kToolMovePart && partSelecting;

    // Must come before the switch, where 'm' opens or closes the map: a selected decoration takes
    // the key first.
    if ((k == 'm' || k == 'M') && selectedDecoration) {
        selectedDecoration->ToggleMirror();
        return;
    }
    if (k == 'u') {
        showLevelTitle = !showLevelTitle;
        if (showLevelTitle && startTitleText)
            startTitleText->Start();
        return;
    }
    if (k == 'y' && info && info->IsDeveloperMode()) {
        firstPressDone = true;
        timerRate = 10.0f;
        return;
    }
    // A selected decoration has precedence over the bomb tool for E; if both apply, only the
    // radius changes.
    if (k == Vk('E') && selectedDecoration) {
        selectedDecoration->CycleRadius();
        return;
    }
    // The bomb feature gets the positive key code: k is -69 here and 69 is passed.
    if (k == Vk('E') && editTool == kToolBombs) {
        if (features[kBombFields])
            features[kBombFields]->EditorKeyDown(-k, editTool);
        return;
    }
    // While a decoration is being edited, every typed character that gets this far is swallowed,
    // so a space can't win the level by accident. Only 1 to 8 change the depth. Negated virtual
    // keys, such as the arrows, go on to the code below.
    if (k > 0 && editTool == kToolDecoration && selectedDecoration) {
        if (k >= '1' && k <= '8')
            selectedDecoration->SetZLevelFromKey(static_cast<char>(k));
        SortDecorations();
        return;
    }
    switch (k) {
    case ' ':
        // A level already won, or one whose start sequence is still running, can't be won by key.
        if (won || startSequenceRunning)
            return;
        Log::Instance().Write("level " + levelName + "complete after space pressing");
        LevelWon();
        // Raised after LevelWon(), which therefore still starts with won false. The loss by 'f'
        // has the other order: lost is set before LoseLife().
        won = true;
        return;
    case 'f':
        if (won || startSequenceRunning)
            return;
        // At once: no wait for the last energy part.
        timeSinceLastPart = std::max(timeSinceLastPart, 1.0f);
        lost = true;
        LoseLife();
        return;
    case kVkReturn:
        // The part moves by the difference of the two corners: from (2, 3) to (5, 3) the offset is
        // (3, 0). A result of 0 counts as done, and the source then takes the target's place, so a
        // second Return finds them equal and does nothing.
        if (selectedPart && partTarget != partSource &&
            MoveFieldPart(partSource, IPoint(partTarget.x - partSource.x, partTarget.y - partSource.y)) == 0)
            partSource = partTarget;
        return;
    case '[':
        showEditorGrid = !showEditorGrid;
        return;
    case ']':
        showEditorMinimap = !showEditorMinimap;
        return;
    case '\'':
        showSnapGadgets = !showSnapGadgets;
        return;
    case Vk(kVkF4):
        if (editMode)
            NormaliseField();
        return;
    case 'r':
    case 'R':
        TestRunLevel();
        return;
    case 'p':
        if (info)
            info->LoadLevelMaps();
        return;
    case 's':
        zoomPreview = !zoomPreview;
        return;
    case 'z':
        ApplyStyle(styleName);
        BuildOutline();
        return;
    case 'h':
        LoadStyles();
        return;
    case 't':
        if (features[kTubesPuzzles])
            features[kTubesPuzzles]->ResetShuffledTurns();
        return;
    // Each indicator gets its own controller, told its index and the fill to reach.
    case 'w':
        for (std::size_t i = 0; i < bonusIndicators.size(); ++i)
            CreateController(FieldServices::Get().controllers.IBonusAdding, static_cast<int>(i),
                             bonusIndicators[i].targetFill, 1.0f, this);
        return;
    case 'b':
        // The key has two roles: in the editor it switches the background, in play it fills the
        // bonuses.
        if (editMode) {
            showBackgroundInEditor = !showBackgroundInEditor;
        } else {
            // Target, current and shown fill are set together, so no indicator is left part of the
            // way to an older target.
            for (BonusIndicator& indicator : bonusIndicators) {
                indicator.ready = true;
                indicator.targetFill = 1;
                indicator.fill = 1;
                indicator.shownFill = 1;
            }
        }
        return;
    case 'm':
        if (levelMap.shown) {
            CloseMap();
        } else {
            // The used area and the geometry are worked out again on each opening, so the map
            // follows changes made to the board since the last one.
            FindUsedArea();
            BuildMapGeometry();
            OpenMap();
        }
        return;
    case 'v':
        rightPanelShown = !rightPanelShown;
        // Hiding the panel also drops a tool from kToolAddTube upwards, together with its help
        // text. Tools with lower numbers stay active.
        if (!rightPanelShown && editTool >= kToolAddTube) {
            helpText.clear();
            helpFade = -1;
            editTool = -1;
        }
        return;
    case 'n': {
        GameTask* plate = taskQueue ? taskQueue->QueueTask("", "Achieve") : nullptr;
        if (!plate)
            return;
        const std::vector<std::string> names = AchievementList::GetDisplayOrder();
        // Needed before the clamp below: with no names its upper bound would be -1, under the
        // lower bound of 0, which std::clamp does not allow.
        if (names.empty())
            return;
        const IPoint mouse = Core::Input::GetMousePos();
        const int count = static_cast<int>(names.size());
        // The mouse's x picks the achievement across a width of 800. With 20 names, x = 400 gives
        // 10; x = 800 would give 20 and is held at 19.
        const int index = std::clamp(count * mouse.x / 800, 0, count - 1);
        // The mouse's y picks the amount in bands of 150: y = 320 gives 2, and 3 is then passed
        // on. Above 150 the amount is still 1.
        const int amount = std::clamp(mouse.y / 150, 1, 3);
        // Raised without a plate: the task shows the achievement.
        Achievements_Update(names[static_cast<std::size_t>(index)], amount + 1);
        // The plate learns which achievement to show before the queue is started.
        taskQueue->SendToTask(plate, Message("Init", names[static_cast<std::size_t>(index)]));
        taskQueue->AcceptMessage(Message("Start"));
        return;
    }
    case 'q':
        if (info)
            for (const char* hint : {"ShowBonus0", "ShowBonus1", "ShowBonus2", "ShowBonus3"})
                info->ClearHint(hint);
        EffectLibrary::Instance().ReloadBinary("Effects/Match3Effect.pbi", "Common");
        BuildBonusPanel();
        if (taskQueue) {
            // The tasks are loaded anew and given this field before any is queued; the start
            // message comes last.
            taskQueue->LoadTasks("GameFieldTasks.xml");
            taskQueue->SetGameField(this);
            taskQueue->QueueTask("", "ShowBonus0");
            taskQueue->QueueTask("", "StartTextEffect0");
            taskQueue->AcceptMessage(Message("Start"));
        }
        return;
    case 'c':
        // This key only enters the editor. The way back to play is TestRunLevel(), on 'r'.
        if (!editMode)
            EnterEditor();
        return;
    default:
        break;
    }
    const bool arrow = k == Vk(kVkLeft) || k == Vk(kVkRight) || k == Vk(kVkUp) || k == Vk(kVkDown);
    if (!arrow) {
        // Page Up and Home go one style forward, Page Down and End one back. The Page keys also
        // open a level of that style; Home and End only change the look.
        if (k == Vk(kVkPageUp) || k == Vk(kVkHome))
            StepStyle(1, k == Vk(kVkPageUp));
        else if (k == Vk(kVkPageDown) || k == Vk(kVkEnd))
            StepStyle(-1, k == Vk(kVkPageDown));
        return;
    }
    // A rectangle passes if it has at least one cell and lies wholly on the board; its far edge
    // may touch the border, so x + width may equal kBoardSize.
    auto inside = [](const IRect& r) {
        return r.width >= 1 && r.height >= 1 && r.x >= 0 && r.y >= 0 && r.x + r.width <= kBoardSize &&
               r.y + r.height <= kBoardSize;
    };
    // Tested before Shift, so with both held the arrows resize the part and do not move it.
    if (selectedPart && ctrl) {
        // The left Control key grows the selection, the right one shrinks it.
        const bool shrink = Platform::IsVirtualKeyHeld(kVkRightControl);
        // Works on copies. Each change is applied to source and target alike, which keeps the two
        // the same size.
        IRect source = partSource, target = partTarget;
        auto change = [&](int dx, int dw, int dy, int dh) {
            source = IRect(source.x + dx, source.y + dy, source.width + dw, source.height + dh);
            target = IRect(target.x + dx, target.y + dy, target.width + dw, target.height + dh);
        };
        if (!shrink) {
            // Growth goes towards the arrow and the opposite edge stays put. Left turns x 5, width
            // 3 into x 4, width 4, with the right edge still at 8. Up only adds height, since y
            // grows upwards.
            if (k == Vk(kVkLeft))
                change(-1, 1, 0, 0);
            else if (k == Vk(kVkRight))
                change(0, 1, 0, 0);
            else if (k == Vk(kVkUp))
                change(0, 0, 0, 1);
            else
                change(0, 0, -1, 1);
        } else {
            // Shrinking also moves an edge in the arrow's direction: Left takes away the right
            // column and Right the left one. Right turns x 5, width 3 into x 6, width 2.
            if (k == Vk(kVkLeft))
                change(0, -1, 0, 0);
            else if (k == Vk(kVkRight))
                change(1, -1, 0, 0);
            else if (k == Vk(kVkUp))
                change(0, 0, 1, -1);
            else
                change(0, 0, 0, -1);
        }
        // Both must fit or neither changes. This also refuses to shrink a side of one cell to
        // nothing.
        if (inside(source) && inside(target)) {
            partSource = source;
            partTarget = target;
            partBlocked = !CanPlacePart(partTarget);
        }
        return;
    }
    if (selectedPart && shift) {
        // Only the target moves; its distance from the source is the move that Return later
        // carries out. A spot where the part can't be placed is still accepted, but flagged in
        // partBlocked.
        IRect target = partTarget;
        if (k == Vk(kVkLeft))
            target.x -= 1;
        else if (k == Vk(kVkRight))
            target.x += 1;
        else if (k == Vk(kVkUp))
            target.y += 1;
        else
            target.y -= 1;
        if (inside(target)) {
            partTarget = target;
            partBlocked = !CanPlacePart(partTarget);
        }
        return;
    }
    if (!editMode)
        return;
    // The furthest scroll is the limit less the size of the view, so the view's far edge stops at
    // the limit. A step is 44 and is cut at the ends: from 30, Left gives 0 and not -14.
    const float maxX = static_cast<float>(kEditorScrollLimit - FieldViewRect.width);
    const float maxY = static_cast<float>(kEditorScrollLimit - FieldViewRect.height);
    if (k == Vk(kVkRight))
        scroll.x = std::min(scroll.x + 44.0f, maxX);
    else if (k == Vk(kVkLeft))
        scroll.x = std::max(scroll.x - 44.0f, 0.0f);
    else if (k == Vk(kVkUp))
        scroll.y = std::min(scroll.y + 44.0f, maxY);
    else
        scroll.y = std::max(scroll.y - 44.0f, 0.0f);
}

void GameField::StepStyle(int step, bool openLevel)
{
    // In play the old decorations let go of their resources before the style changes; in the
    // editor they keep them.
    if (!editMode) {
        for (const auto& decoration : decorations)
            if (decoration)
                decoration->ReleaseResources();
    }
    // Adding kStyles before the remainder keeps the index from going negative, as % in C++ keeps
    // the sign: from style 0 a step of -1 leads to the last style, and from the last a step of 1
    // leads to 0.
    const int index = (styleIndex + step + FieldStyles::kStyles) % FieldStyles::kStyles;
    // The opened level reads its own style number; the key's index stays.
    if (openLevel)
        OpenLevel(LevelRecord(4 * index).levelName);
    styleIndex = index;
    // A style without a name is not applied, yet the index stays on it, so the next key press
    // steps on from there.
    const std::string name = styles.NameAt(styleIndex);
    if (!name.empty())
        ApplyStyle(name);
    // Whole division makes four neighbouring styles share one value: styles 4 to 7 all pass 1.
    BuildEnergyPalette(styleIndex / 4);
}

// --- the editor's test run and its entry ---

bool GameField::TestRunLevel()
{
    GameInfo* info = Info();
    // 1.
    fieldAlpha = 1.0f;
    Core::resourceManager.ReleaseGroup("Editor");
    // 2.
    if (receivers.empty()) {
        // A run needs exactly one receiver. Either refusal returns false before editMode, the
        // squares or the energy are touched, so the board stays in the editor.
        ShowMessageBox("Внимание!", "На поле нет ни одного приёмника энергии!");
        return false;
    }
    if (receivers.size() > 1) {
        ShowMessageBox("Внимание!", "На поле больше, чем один приёмник энергии!");
        return false;
    }
    // 3.
    for (BonusSlot& slot : bonusSlots)
        slot.charge = 256;
    // The preinstalled chips are not in this list; they are reset further down, after the energy
    // has been switched on.
    for (Feature feature : {kBarriers, kSnapGadgets, kRingsPuzzles, kBlocksPuzzles, kTubesPuzzles})
        if (features[feature])
            features[feature]->ResetForTestRun();
    ResetEnergy(false);
    ResetLogValues();
    ResetStatistics();
    for (const Square& square : squares)
        SetMask(square.col, square.row, 1);
    ComputeUsedSize();
    FindUsedArea();
    BuildOutline();
    Reset();
    if (taskQueue)
        taskQueue->AcceptMessage(Message("Stop"));
    // Comes after the reset of the tubes above, so the shuffle starts from their reset state.
    if (features[kTubesPuzzles])
        features[kTubesPuzzles]->Shuffle();
    editMode = false;
    // The snapshot that EnterEditor() puts back. It is taken before EnergyOn(), so edits survive a
    // test run while what play does to the squares is dropped.
    startSquares = squares;
    BuildEnergyPalette(-1);
    EnergyOn();
    ComputeDistanceMaps();
    if (Core::gui.IsLayerLoaded("BookLayer")) {
        KillController("FieldMover");
        CreateController(FieldServices::Get().controllers.MoveFieldOnStart, this, levelNumber == 0);
    }
    // The SetLink widget is for editing only: hidden here, shown again by EnterEditor().
    if (Core::gui.IsLayerLoaded("GameLayer"))
        if (Layer* layer = Core::gui.getLayer("GameLayer"))
            if (GUI::Widget* link = layer->getWidget("SetLink"))
                link->setVisible(false);
    UpdateMoverOffset();
    if (FieldFeatureCollection* chips = features[kPreInstalledChips].get())
        chips->ResetForTestRun();
    // Only the lookup is limited to 0 to 63: level 70 reads the speed of 63, while levelNumber
    // keeps its value.
    if (info)
        energyFlowRate = info->GetLevelStartEnergySpeed(std::clamp(levelNumber, 0, 63));
    // Level 0 doesn't open its source by itself outside the extras. Holding Shift forces it, which
    // is why KeyPressGroup2 takes the capital 'R' as well.
    if (levelNumber != 0 || (info && info->IsExtras()) || IsShiftDown())
        OpenEnergySource();
    CallLuaFunctionWithMessage("Match3Event", Message("OnGameInit"));
    for (const auto& decoration : decorations)
        if (decoration)
            decoration->Reset();
    return true;
}

// The counterpart of TestRunLevel(): it stops play, clears the win, loss and energy state, drops
// what was selected and brings back the squares saved when the run began.
void GameField::EnterEditor()
{
    // 1.
    Core::resourceManager.UploadGroup("Editor");
    MM::Manager::Instance().StopTrack();
    // Controllers are stopped before the zoom and the alpha values they might be driving are set
    // below.
    StopFieldControllers();
    zoom = 1.0f;
    Reset();
    fieldAlpha = 1.0f;
    squaresAlpha = 1.0f;
    moverAlpha = 1.0f;
    paused = false;
    won = false;
    lost = false;
    // The test run colours the board and starts the energy again.
    energyLive = false;
    ResetEnergyPool();
    WallEnergyGrid();
    // 2.
    if (selectedDecoration) {
        // Has to come before reset(), after which the pointer is empty and the decoration can't be
        // told.
        selectedDecoration->Deselect();
        selectedDecoration.reset();
    }
    // -1 stands for no receiver selected.
    selectedReceiver = -1;
    if (FieldServices::Get().currentFaerie)
        if (FieldCurrentFaerie* faerie = FieldServices::Get().currentFaerie())
            faerie->Hide(true, false);
    // 3.
    partSelecting = false;
    partSource = IRect();
    partTarget = IRect();
    // With no receiver, or an empty last entry, the editor starts from a speed of 300; otherwise
    // it takes over the rate the field is running at.
    editorEnergySpeed = receivers.empty() || !receivers.back() ? 300.0f : energyFlowRate;
    // 4.
    for (std::unique_ptr<FieldFeatureCollection>& feature : features)
        if (feature)
            feature->ResetToEditState();
    // 5.
    editMode = true;
    // This replaces the contents of squares, so what refers to them must follow: the last touched
    // square is pointed at the sentinel and the board index is rebuilt.
    squares = startSquares;
    editorLastTouched = &sentinel;
    RebuildBoardIndex(false);
    // 6.
    for (const std::unique_ptr<FieldReceiver>& receiver : receivers)
        if (receiver) {
            receiver->timerRunning = false;
            // The clock goes back to the full limit and stands still while editing.
            receiver->timer = receiver->timeLimit;
            receiver->fadeTime = 0;
        }
    if (!receivers.empty() && receivers.front())
        receivers.front()->activated = false;
    // 7.
    if (Core::gui.IsLayerLoaded("GameLayer"))
        if (Layer* layer = Core::gui.getLayer("GameLayer"))
            if (GUI::Widget* link = layer->getWidget("SetLink"))
                link->setVisible(true);
    for (const auto& decoration : decorations)
        if (decoration)
            decoration->Reset();
}

// --- the editor's and the developer's messages ---

void GameField::AcceptEditorMessage(const Message& m)
{
    GameInfo* info = Info();
    // One gate for all the messages below, so none of them needs its own check of the mode.
    if (!editMode && !(info && info->IsDeveloperMode()))
        return;
    // Asks an editor widget for a number. If the widget isn't found, out is left alone and the
    // earlier choice stands.
    auto queryInt = [this](const char* layer, const char* widget, const char* query, int& out) {
        if (GUI::Widget* w = EditorWidget(layer, widget, query))
            out = w->QueryState(Message(query)).getIntegerParam();
    };
    auto plainName = [&m]() {
        // Guards the four messages that open, run, save or delete a level by name. A refused name
        // is logged with its sender, and the message then has no effect.
        if (IsPlainLevelName(m.getData()))
            return true;
        Log::Instance().WriteError("GameField: \"" + m.getPublisher() + "\" with the level name \"" + m.getData() +
                                   "\" is refused: a level name holds no folder");
        return false;
    };
    if (m.is("GetRec")) {
        queryInt("RecSelecter", "RecSelecter", "GetRec", receiverKindChoice);
    } else if (m.is("GetTube")) {
        queryInt("TubeSelecter", "0:TubeSelecter", "GetTube", tubeKindChoice);
    } else if (m.is("GetBarrierElement")) {
        queryInt("RemoteBarriersSelecter", "0:RemoteBarriersSelecter", "GetBarrierElement", barrierKindChoice);
    } else if (m.is("GetPuzzleFirstShow") || m.is("IncPuzzleRadius") || m.is("DecPuzzleRadius")) {
        // Nothing.
    } else if (m.is("RyushkaSelected")) {
        AddDecorationFromList();
    } else if (m.is("LoadLevelForEdit")) {
        if (plainName())
            OpenLevel(m.getData());
    } else if (m.is("LoadLevelAndRun")) {
        if (plainName())
            StartLevelByName(m.getData());
    } else if (m.is("SaveLevel")) {
        if (plainName())
            SaveLevelToFile(m.getData());
    } else if (m.is("DeleteLevel")) {
        if (plainName())
            DeleteLevelFile(m.getData());
    } else if (m.is("GetColors")) {
        GUI::Widget* chips = EditorWidget("ChipSelecter", "ChipSelecter", "GetColors");
        if (!chips)
            return;
        // The chip set holds 32 ids; the rest are ignored.
        const int count = std::clamp(chips->QueryState(Message("GetNumItems")).getIntegerParam(), 0, kMaxChips);
        // Set only once the widget has been found; without it the method returns above and the old
        // chip set stays. A report of 40 chips is cut to 32, and a negative one to 0.
        chipSet.count = count;
        for (int i = 0; i < count; ++i)
            chipSet.ids[i] = chips->QueryState(Message("GetItem", i)).getIntegerParam();
    } else if (m.is("SetRyushkaLink")) {
        LinkSelectedDecoration();
    } else if (m.is("KeyPress")) {
        // The data is the key as decimal text, in the same form as k: "109" is the typed 'm' and
        // "-115" is F4. Keys handled only by KeyPressGroup1 have no effect through this message.
        KeyPressGroup2(StringToInt(m.getData()));
    }
}
