// The field's messages: everything outside talks to it by name, and several
// of its own routines send messages to it. Each is handled inside the call.

#include <algorithm>
#include <memory>

#include "app/Input.h"
#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/Timer.h"
#include "foundation/VariableSet.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSounds.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/MessageManagerImpl.h"
#include "MM/Manager.h"

namespace {

// Values that scripts put into a message are read by their kind: a wrong kind
// must not throw out of the field.
bool ReadString(const Message& message, const char* name, std::string& out)
{
    const VariableSet& vars = message.getVariables();
    if (vars.getKind(name) != VariableSet::kString)
        return false;
    out = vars.getString(name);
    return true;
}

// Takes a float or an int, so a script may write 3 where 3.0 is meant. Any other kind returns
// false and leaves out as the caller set it.
bool ReadNumber(const Message& message, const char* name, float& out)
{
    const VariableSet& vars = message.getVariables();
    switch (vars.getKind(name)) {
    case VariableSet::kFloat:
        out = vars.getFloat(name);
        return true;
    case VariableSet::kInt:
        out = static_cast<float>(vars.getInt(name));
        return true;
    default:
        return false;
    }
}

// A variable of another kind gives null, and SetBookInterface stores that null as an empty panel.
GUI::Widget* ReadWidget(const Message& message, const char* name)
{
    const VariableSet& vars = message.getVariables();
    return vars.getKind(name) == VariableSet::kWidget ? vars.getWidget(name) : nullptr;
}

// Logs the sender's message name and the variable that failed its kind check. The caller must
// still return by itself, since nothing is thrown here.
void SkipRow(const Message& message, const char* value)
{
    Log::Instance().Write("GameField: message \"" + message.getPublisher() + "\" without a usable \"" + value +
                          "\" is skipped");
}

// Goes through the message manager, unlike AcceptMessage, which runs the field's own handler
// directly inside the call.
void PostMessage(const std::string& name)
{
    Core::messageManager.putMessage(Message(name));
}

}  // namespace

// Runs up to three handlers in a fixed order: play, task queue, editor. Handlers call this method
// again for nested messages, for example StartLevel sends ClearLevel, so member state can change
// under a handler that sends one.
void GameField::AcceptMessage(const Message& message)
{
    bool known = true;
    const bool ends = AcceptPlayMessage(message, known);
    // What the field does not know goes to its task queue.
    if (!known && taskQueue)
        taskQueue->AcceptMessage(message);
    // True from the play handler stops here and keeps the message from the editor handler. An
    // unknown name returns false, so it reaches both the task queue and the editor.
    if (ends)
        return;
    AcceptEditorMessage(message);
}

// The two results are independent. The return value says whether the editor step is skipped, and
// known says whether the task queue is passed over. A branch that returns false with known still
// true hides the message from the queue but not from the editor.
bool GameField::AcceptPlayMessage(const Message& m, bool& known)
{
    known = true;
    GameInfo* info = Info();
    FieldServices& services = FieldServices::Get();
    MM::Manager& sound = MM::Manager::Instance();
    if (m.is("DebugLua"))
        return true;
    // The receiver arrow: forbidden fades it out, allowed fades it in.
    if (m.is("HideArrow")) {
        arrowHidden = true;
        arrowFadeDir = -1;
        return false;
    }
    if (m.is("ShowArrow")) {
        arrowHidden = false;
        arrowFadeDir = 1;
        return false;
    }
    if (m.is("TwentyMinetsAfterFirstSwap")) {
        // Forwarded to Lua only at a count of exactly 1. An unset CountSwap reads as 0 and sends
        // nothing.
        if (info && info->GetLocalIntOrDef("CountSwap", 0) == 1)
            CallLuaFunctionWithMessage("Match3Event", Message("TwentyMinetsAfterFirstSwap"));
        return false;
    }
    if (m.is("SetBookInterface")) {
        // The order is the index into bookPanels, so entry 2 here fills bookPanels[2]. Reordering
        // the names would swap the panels.
        static const char* const kPanels[4] = {"BookCardsPanel", "BookExtrasPanel", "BookTopPanel",
                                               "BookBottomPanel"};
        for (int i = 0; i < 4; ++i) {
            BookPanel& panel = bookPanels[i];
            panel.widget = ReadWidget(m, kPanels[i]);
            // The token is kept as a weak pointer, so the field does not extend its life and can
            // tell when it has expired. A null widget gets an empty token.
            panel.life = panel.widget ? panel.widget->GetLifeToken() : std::weak_ptr<const void>();
        }
        return false;
    }
    if (m.is("ToFaerie")) {
        // The message's data becomes the name of the message Lua receives. With data "X" and a
        // string variable data of "Y", Match3Event gets a message named X carrying Y; without the
        // variable it gets X alone.
        Message forwarded(m.getData());
        std::string data;
        if (ReadString(m, "data", data))
            forwarded = Message(m.getData(), data);
        CallLuaFunctionWithMessage("Match3Event", forwarded);
        return false;
    }
    // These names are accepted without any action, which keeps them out of the task queue. The
    // editor handler still sees them.
    if (m.is("ShowHintBonus") || m.is("StartLevelMusic") || m.is("ContinueFirstLevelHint") || m.is("ShowHints"))
        return false;
    if (m.is("StartLevelBGM")) {
        CallLuaFunction("StartLevelBGM", info ? info->GetLevel() : 0);
        return false;
    }
    if (m.is("PlayStartSound")) {
        if (levelName != "l1")
            FieldSounds::Play("Start");
        return false;
    }
    if (m.is("ReleaseLevelResource")) {
        ReleaseStyleCaustics();
        for (const auto& decoration : decorations)
            if (decoration)
                decoration->ReleaseResources();
        ReleaseStyle();
        if (Render::RenderTargetHolder* target = levelMap.BackgroundTarget())
            target->Release();
        ReleasePostEffects();
        return false;
    }
    if (m.is("InitPostEffects")) {
        InitPostEffects();
        return true;
    }
    if (m.is("DrawBonus")) {
        DrawBonusMessage(m);
        return false;
    }
    if (m.is("OnReplay")) {
        // Both marks of a saved game are cleared. With restored false the next StartLevel loads
        // the level afresh, and with GameSaved false PrepareLevelForBook does not try the state
        // file.
        restored = false;
        if (info)
            info->SetLocalBool("GameSaved", false);
        return false;
    }
    if (m.is("ExitToBook")) {
        FadeTimeUpSample();
        sound.FadeOutAllSample(0.8f);
        // The save is handled inside this call, so it has finished before the Lua function that
        // leaves for the main menu runs.
        AcceptMessage(Message("SaveState"));
        CallLuaFunction("FromMatch3ToMainMenu");
        return false;
    }
    if (m.is("ExitToBookWithLevelComplete")) {
        CallLuaFunction("FromMatch3ToBookWithLevelComplete");
        return false;
    }
    if (m.is("RenderGameField")) {
        DrawMapWindow(false);
        return false;
    }
    if (m.is("KeyPress")) {
        // The key group decides through ends whether the editor also gets the key; false lets it
        // through.
        bool ends = false;
        KeyPressGroup1(StringToInt(m.getData()), ends);
        return ends;
    }
    if (m.is("SaveClickMessage")) {
        std::string to, text;
        // Both strings are required, and the first one that cannot be read is logged and ends the
        // branch. A target other than the two below is dropped without a log line.
        if (!ReadString(m, "to", to)) {
            SkipRow(m, "to");
            return false;
        }
        if (!ReadString(m, "str", text)) {
            SkipRow(m, "str");
            return false;
        }
        if (to == "TutorialStone") {
            if (selectedDecoration)
                selectedDecoration->SetClickMessage(text);
        } else if (to == "LuaField") {
            if (FieldFeatureCollection* lua = features[kLuaFields].get())
                lua->SetClickMessage(text);
        }
        return false;
    }
    if (m.is("PlayBonus2Sample")) {
        FieldSounds::Play("DoBonus2");
        return false;
    }
    if (m.is("CompleteLevelCrossToBook") || m.is("CompleteLevelCrossToEditor")) {
        // Sent again under the same name through the message manager, so one branch serves both
        // destinations.
        PostMessage(m.getPublisher());
        return false;
    }
    // The state file's rows.
    if (m.is("SaveState")) {
        SaveStateMessage();
        return false;
    }
    if (m.is("LoadState")) {
        LoadStateMessage();
        return false;
    }
    if (m.is("StartLevelAfterLoseLife")) {
        // StartLevel resets the statistics unless the level was restored, so both counters are
        // read before it and written back after it. With NumTrys at 2 the new attempt still shows
        // 2, even if the load fails and StartLevel returns early.
        const int tries = statistics.GetInt("NumTrys", 0);
        const int restarts = statistics.GetInt("NumRestart", 0);
        AcceptMessage(Message("StartLevel"));
        statistics.SetInt("NumTrys", tries);
        statistics.SetInt("NumRestart", restarts);
        return false;
    }
    if (m.is("RestartLevelOnLoseLife")) {
        // The unblocking is done at once, before the restart is handed to the message manager.
        AcceptMessage(Message("UnblockFieldAndHideFaerie"));
        PostMessage("RestartLevel");
        return false;
    }
    if (m.is("Pause")) {
        // OpenMap sends this message while levelMap.shown is still false, so the map being opened
        // is not faded out again by the check below. A map that was already open is.
        if (info)
            info->StopEnergySound();
        paused = true;
        PauseControllers(true);
        // The map fades away; its closing sends no "Continue".
        if (levelMap.shown)
            levelMap.fadeDirection = -1;
        return false;
    }
    if (m.is("Continue")) {
        // The energy sound stays silent once the level end is running, although the pause itself
        // is lifted.
        if (!levelEnding && info)
            info->StartEnergySound();
        paused = false;
        PauseControllers(false);
        return false;
    }
    if (m.is("BlockField")) {
        // A chain in progress is reset and the mouse released before the block counts, so no
        // half-drawn chain stays behind a blocked field.
        if (!chain.empty()) {
            ResetChain();
            MouseUp(Core::Input::GetMousePos());
        }
        ++blockCount;
        return false;
    }
    if (m.is("UnblockField")) {
        Log::Instance().Write("Разблокировали поле");
        // Clears the count instead of lowering it: after three BlockField messages a single
        // UnblockField opens the field. Blocks therefore do not nest.
        blockCount = 0;
        return false;
    }
    if (m.is("UnblockFieldAndHideFaerie") || m.is("UnblockFieldAndHideFaerieAndShowHints")) {
        Log::Instance().Write("Разблокировали поле и спрятали фею");
        blockCount = 0;
        // The accessor itself may be unset, and it may also return null when there is no current
        // faerie; both are checked.
        if (services.currentFaerie)
            if (FieldCurrentFaerie* faerie = services.currentFaerie())
                faerie->Hide(false, false);
        return false;
    }
    if (m.is("ShowMap")) {
        // Works as a toggle. The button hint is raised only on the way to opening, not when the
        // map closes.
        if (levelMap.shown) {
            CloseMap();
        } else {
            if (info)
                info->showHint("THIS_IS_MAP_BUTTON");
            OpenMap();
        }
        return false;
    }
    if (m.is("HideMap")) {
        // A map shown for the book ignores this message and stays open.
        if (!mapForBook)
            CloseMap();
        return false;
    }
    // Any other name is offered to the level end first.
    if (OfferLevelEndMessage(m))
        return true;
    // Reached only when the level end did not take the message. The position comes from the input
    // state, not from the message.
    if (m.is("MouseDown")) {
        MouseDown(Core::Input::GetMousePos());
        return false;
    }
    if (m.is("ShowHint"))
        return false;
    if (m.is("LoadLevel")) {
        // The used area is worked out again only after a successful load. The message ends here
        // either way, so the editor handler does not see a failed load.
        if (LoadLevel(m.getData(), true))
            FindUsedArea();
        return true;
    }
    if (m.is("RestartLevel")) {
        RestartLevelMessage();
        return false;
    }
    if (m.is("PrepareLevelForBook")) {
        PrepareLevelForBookMessage();
        return false;
    }
    if (m.is("OpenEnergySource")) {
        OpenEnergySource();
        return false;
    }
    if (m.is("AddDelayMessage")) {
        std::string name, data;
        float delay = 0;
        // The name and the delay are required, while data is optional and stays empty if it cannot
        // be read. A delay of 2 or 2.0 works alike, because ReadNumber takes both kinds.
        if (!ReadString(m, "msg", name)) {
            SkipRow(m, "msg");
            return false;
        }
        if (!ReadNumber(m, "delay", delay)) {
            SkipRow(m, "delay");
            return false;
        }
        ReadString(m, "data", data);
        CreateController(services.controllers.DelaySendMessage, std::string("GameLayer"), std::string("GameField"),
                         Message(name, data), delay, this);
        return false;
    }
    if (m.is("ActivateRyushka")) {
        ActivateDecorations(m);
        return false;
    }
    if (m.is("StartLevel")) {
        StartLevelMessage();
        return true;
    }
    if (m.is("ClearLevel")) {
        ClearLevel();
        return true;
    }
    if (m.is("DebugDragPuzzlesEffect"))
        return true;
    if (m.is("DrawMapForGameMapEditor")) {
        // The editor draws the map whether or not its window is open; alpha,
        // translation and scale stay as the editor left them.
        const bool shown = levelMap.shown;
        levelMap.alpha = 1.0f;
        levelMap.shown = true;
        mapForBook = true;
        levelMap.translation = math::Vector3(0.0f, 0.0f, 0.0f);
        levelMap.scale = 1.0f;
        DrawMapWindow(true);
        // Puts back the window's own state, so a closed map is still closed after an editor draw.
        levelMap.shown = shown;
        mapForBook = false;
        return false;
    }
    if (m.is("DrawMapForBook")) {
        DrawMapForBook(false);
        return false;
    }
    // The only place that clears known. A new branch has to return before this line, or its
    // message also goes to the task queue.
    known = false;
    return false;
}

// Has two paths, chosen by restored: a fresh start clears and loads the level and fills the board,
// while a restored one only rebuilds what the state file does not hold. Both then share the
// camera, book and sound steps.
void GameField::StartLevelMessage()
{
    GameInfo* info = Info();
    // 1.
    mapForBook = false;
    // A restored level keeps the counters its file gave back.
    if (!restored)
        ResetStatistics();
    // 2.
    Timer stopwatch;
    const bool developer = info && info->IsDeveloperMode();
    if (!restored) {
        // The level is held to 0 to 63, so 70 loads record 63, and a missing GameInfo loads record
        // 0.
        const int level = std::clamp(info ? info->GetLevel() : 0, 0, 63);
        stopwatch.Start();
        AcceptMessage(Message("ClearLevel"));
        const std::string name = LevelRecord(level).levelName;
        levelLoadedForBook = false;
        // A failed load returns with the old level already cleared. None of the later steps run,
        // so no mover and no start sound are created.
        if (!LoadLevel(name, true))
            return;
        FindUsedArea();
        for (BonusSlot& slot : bonusSlots)
            slot.charge = 256;
        ResetEnergy(false);
        BuildOutline();
        FillBoardColours();
        // Cleared before Reset and the Lua call, so its value after them decides whether the
        // delayed start sound is created below.
        startSoundOff = false;
        Reset();
        if (FieldFeatureCollection* tubes = features[kTubesPuzzles].get())
            tubes->Shuffle();
        editMode = false;
        ResetLogValues();
        // The copy is taken after the colours are filled and the tubes shuffled, so it holds the
        // board as play begins.
        startSquares = squares;
        BuildEnergyPalette(-1);
        CallLuaFunctionWithMessage("Match3Event", Message("OnGameInit"));
        ComputeDistanceMaps();
    } else {
        // The restored level: its style, outline and decorations (the state
        // file holds none of them); the arrow walks the distance maps.
        ApplyLevelStyle(true);
        BuildOutline();
        ReloadLevelDecorations();
        ComputeDistanceMaps();
    }
    // The camera's history starts again with the level.
    targetHistory.clear();
    historyTimer = 0;
    playTime = 0;
    levelEndSteps.clear();
    levelEndIndex = -1;
    // 4. Only the book's start moves the field from the book's map.
    if (Core::gui.IsLayerLoaded("BookLayer")) {
        // The flag was cleared at the top of this method and is raised again only while the book
        // layer is loaded. GetDrawRange and OpenMap both branch on it.
        mapForBook = true;
        KillController("FieldMover");
        CreateController(FieldServices::Get().controllers.MoveFieldOnStart, this, levelNumber == 0);
    }
    // 5.
    if (!startSoundOff)
        CreateController(FieldServices::Get().controllers.DelaySendMessage, std::string("GameLayer"),
                         std::string("GameField"), Message("PlayStartSound"), 4.2f, this);
    // 6. - 7.
    UpdateMoverOffset();
    if (developer)
        Log::Instance().WriteColored("GameField.cpp: End StartLevel: " + std::to_string(stopwatch.GetElapsedTime()),
                                     "green");
}

void GameField::RestartLevelMessage()
{
    FadeTimeUpSample();
    GameInfo* info = Info();
    if (info && info->IsStatisticsEnabled()) {
        // The restart is counted and its row written before StartLevel, which resets the
        // statistics because restored is cleared below.
        statistics.SetInt("NumRestart", statistics.GetInt("NumRestart", 0) + 1);
        ResetStatisticsRecord();
        WriteStatisticsRow();
    }
    restored = false;
    if (info)
        info->SetLocalBool("GameSaved", false);
    AcceptMessage(Message("StartLevel"));
    DrawMapForBook(true);
}

// Restores the saved game only when GameSaved is set and SaveLevel names this same level.
// Otherwise it clears the field and loads the level for the book. Both paths end by reading the
// maps and then building their geometry.
void GameField::PrepareLevelForBookMessage()
{
    GameInfo* info = Info();
    levelNumber = info ? info->GetLevel() : 0;
    const std::string bookLevel = LevelRecord(levelNumber).levelName;
    if (info && info->GetLocalBoolOrDef("GameSaved", false) &&
        info->GetLocalStringOrDef("SaveLevel", std::string()) == bookLevel) {
        Log::Instance().WriteCaptioned("Before", "BLUE", "Restoing game!");
        restored = true;
        // Cleared before loading, so one save is restored at most once and a refused file is not
        // tried again.
        info->SetLocalBool("GameSaved", false);
        // A refused file takes the other branch inside.
        AcceptMessage(Message("LoadState"));
        editMode = false;
        Log::Instance().WriteCaptioned("After", "BLUE", "Restoing game!");
    } else {
        restored = false;
        AcceptMessage(Message("ClearLevel"));
        // The second argument is false here and true in StartLevelMessage, which clears this flag
        // and loads the level again for play.
        levelLoadedForBook = LoadLevel(bookLevel, false);
        if (levelLoadedForBook)
            FindUsedArea();
    }
    ReadGameMaps();
    BuildMapGeometry();
}

void GameField::OpenMap()
{
    // A finished level or a map already shown makes the call do nothing, so a repeated request
    // sends no second Pause.
    if (won || lost || levelMap.shown)
        return;
    if (!mapForBook) {
        // Must come before shown is set, because the Pause handler fades out a map that is shown.
        AcceptMessage(Message("Pause"));
        BuildEnergyOverlay();
    } else {
        // The book's map gets zero sizes and a test that is false for each cell, so no cell is
        // marked as energy.
        levelMap.BuildEnergyOverlay(0, 0, [](int, int) { return false; });
    }
    levelMap.shown = true;
    levelMap.progress = 0;
    levelMap.fadeDirection = 1;
}

// Only turns the fade around; shown is not changed here. Continue is sent only if the map was not
// already fading out, so a second close, or one after Pause began the fade, does not resume the
// game.
void GameField::CloseMap()
{
    if (!levelMap.shown)
        return;
    if (levelMap.fadeDirection >= 0)
        AcceptMessage(Message("Continue"));
    levelMap.fadeDirection = -1;
}
