// The quest screen's commands beside those that start, clear, enter and
// leave a level: the scripts', the faeries', the book's and its own objects',
// the developer keys and the two queries.

#include <charconv>
#include <string>

#include "MM/Manager.h"
#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/questeffects/FindEffectSounds.h"
#include "game/quest/screen/QuestFoundController.h"
#include "game/quest/screen/QuestLightsController.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/quest/screen/QuestWidgetPlay.h"
#include "game/state/GameInfo.h"
#include "game/widgets/MessageReceiver.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"

namespace {

// Handles the messages that AcceptMessage passes on once the level commands have declined them.
// AcceptOtherMessage matches the publisher's name and either changes the screen's state directly
// or calls a helper for finding items, finishing the quest or keys. Most level work first tests
// the loaded flag, because the helpers dereference the level's lists without checking them. Found
// items are reported to the scripts first, then recorded, then given a flight to their slot.
// QueryState answers the two queries without changing anything.
GameInfo* Game() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

void Queue(const Message& m) { Core::messageManager.putMessage(m); }

// The first of the first four split items that is usable and named so, with
// its slot; -1 when none.
int SlotNamed(const QuestWidget& w, const std::string& name)
{
    for (int i = 0; i < QuestWidget::kSlots; ++i)
        if (QuestSplitItem* item = w.SlotItem(i); item && item->IsVisible() && item->GetName() == name)
            return i;
    return -1;
}

void StartMusicDip(QuestWidget& w, float rate, float depth)
{
    // The three values are overwritten together, so a new dip replaces a running one instead of
    // adding to it.
    w.trackFade = 1.0f;
    w.trackFadeRate = rate;
    w.trackFadeDepth = depth;
}

void ActivateLuaRegion(QuestWidget& w, const std::string& id)
{
    // The caller has checked that a level is loaded, so the regions exist here.
    QuestRegion* region = w.regions->FindRegion(id);
    if (!region || !region->IsScripted()) {
        Log::Instance().WriteError("ActivateLuaRegion error!", "Item not found: " + id);
        return;
    }
    // A scripted region that is disabled is skipped without a log entry; an unknown id or an
    // unscripted region is logged above.
    if (region->IsEnabled())
        region->Use();
}

void ItemFound(QuestWidget& w, const Message& m)
{
    // The script hears of the item before the screen records it, so a handler still sees the state
    // without it.
    CallLuaFunctionWithMessage("QuestEvent", m);
    w.AcceptMessage(Message("ResetCounters"));
    // A clear the script asked for waits until the screen's call returns, so
    // the level is still the one the item belongs to.
    if (!w.loaded)
        return;
    QuestItem* item = FindQuestObject(*w.items, m.getData());
    if (!item)
        return;
    // Must come before the count of missing pieces at later finds: a running timer is how a piece
    // is recognised there as already found.
    item->StartTimer();
    // The same item may be reported twice; it is listed once, and DoClearQuest later walks this
    // list to hide and disable what was found.
    bool listed = false;
    for (QuestItem* found : w.foundItems)
        listed = listed || found == item;
    if (!listed)
        w.foundItems.push_back(item);
    if (GameInfo* game = Game())
        game->AddFoundItem(item->GetObjectId());

    for (int i = 0; i < QuestWidget::kSlots; ++i) {
        QuestSplitItem* split = w.SlotItem(i);
        if (!split || !split->ContainsObject(item->GetObjectId()))
            continue;
        const FlightPanel panel = PanelOf(*split, *item);
        // An item made of parts flies out of the "bag1-down" object. Where the level has no such
        // object, it gets the ordinary flight.
        QuestItem* source = item->IsByParts() ? FindQuestObject(*w.items, "bag1-down") : nullptr;
        if (source)
            w.flights.push_back(std::make_shared<QuestFoundControllerByParts>(*source, panel, *item, &w));
        else
            w.flights.push_back(std::make_shared<QuestFoundController>(&w, *item, panel));
        // The last piece: its slot goes red and its light circles.
        int missing = 0;
        // Counts the other pieces whose timer is not running. With three pieces and one found
        // earlier, finding the second gives 1 and finding the third gives 0, which sets off the
        // lights. The current item is left out of the count by the first test.
        for (const QuestSplitItem::Piece& piece : split->GetPieces())
            missing += piece.item != item && !piece.item->IsTimerOn();
        if (missing == 0) {
            w.slotRed[i] = 1.0f;
            const IPoint c = w.lightCentres[i];
            Core::kernel.addController(std::make_unique<QuestLightsController>(
                FPoint(static_cast<float>(c.x), static_cast<float>(c.y)), &w, 0.5f));
        }
        // The first slot that contains the object takes it, so one find starts one flight.
        break;
    }
}

void FinishQuest(QuestWidget& w)
{
    // Once per start: a second one would advance the player's progress again.
    if (w.questFinished)
        return;
    w.questFinished = true;
    MM::Manager& sound = MM::Manager::Instance();
    sound.SetTrackVolume(1.0f);
    sound.FadeOutAllSample(0.8f);
    Quest::SetCursorMode(0);
    // Progress is advanced before the book is looked for, so the quest counts as finished even
    // when there is no book layer and the function returns early.
    if (GameInfo* game = Game())
        game->AdvanceProgress();
    if (!Core::gui.getLayer("BookLayer"))
        return;
    if (GUI::Widget* cards = w.BookCardsPanel())
        cards->AcceptMessage(Message("reset in"));
    // The regions hear of the end while the level still exists, before the exit to the book
    // begins.
    if (w.regions)
        w.regions->OnMessage(Message("OnEndQuest"));
    // ExitToBook is not among the deferred commands, so the exit runs inside this call.
    w.AcceptMessage(Message("ExitToBook"));
}

// The developer's '+': a piece of the first split item still missing one.
void FindRandomPiece(QuestWidget& w)
{
    for (const QuestSplitItemList::Entry& entry : w.splitItems->Entries()) {
        QuestItem* piece = entry.item->HintCandidate();
        // A split item with no missing piece to offer is passed over, and the search ends at the
        // first that has one.
        if (!piece)
            continue;
        // The attribute names a separate object that serves as the piece's shadow. It has to fade
        // as well, or it would remain in the scene without its piece.
        const std::string shadow = piece->GetDescriptor()->GetAttribute("shadow");
        piece->OnFound();
        if (!shadow.empty())
            if (QuestItem* s = FindQuestObject(*w.items, shadow))
                s->StartFadeOut();
        return;
    }
}

void DeveloperKey(QuestWidget& w, int code)
{
    switch (code) {
    case '+':
        if (w.loaded)
            FindRandomPiece(w);
        break;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
        CallLuaFunctionWithMessage("QuestKeyPress", Message(std::string(1, static_cast<char>(code))));
        break;
    case 'i':
        w.SendToPanel("QuestPanelDown", Message("HotFillButton"));
        break;
    case 'k':
        // Runs the script files again and then rebuilds the global widgets from them, so script
        // changes show without a restart.
        for (const char* file : {"faerieQuestLogic.lua", "faerieJobs.lua", "gui.lua"})
            Lua_RunFile(file);
        CallLuaFunction("InitializeGlobalWidgets");
        break;
    case 'l':
        // Restoring writes into the lists of an existing level, so the key does nothing until one
        // is loaded.
        if (w.loaded) {
            w.RestoreQuestState();
            w.ShowPanels();
        }
        break;
    case 'o':
        MM::Manager::Instance().ChangeTrack("Quest", 1.0f);
        break;
    case 'p':
        MM::Manager::Instance().Fade(1.0f, 0.0f);
        break;
    case 's':
        if (w.loaded)
            w.SaveQuestState();
        break;
    case -116:  // F5
        // This runs inside AcceptMessage, so StartQuest defers the restart until the message has
        // been handled.
        w.StartQuest(w.element);
        break;
    default:
        break;
    }
}

void KeyPress(QuestWidget& w, const std::string& data)
{
    int code = 0;
    const char* end = data.data() + data.size();
    const auto [ptr, error] = std::from_chars(data.data(), end, code);
    // The whole text must be one decimal number: "43" is accepted as '+' and "-116" as a negative
    // code, while "43x" or an empty text is ignored.
    if (error != std::errc() || ptr != end || data.empty())
        return;
    // Handled before the developer check, so the menu key works in every mode.
    if (code == 27) {
        Queue(Message("ISpyMenu", "press"));
        return;
    }
    GameInfo* game = Game();
    if (game && game->IsDeveloperMode())
        DeveloperKey(w, code);
}

}  // namespace

void QuestWidget::AcceptOtherMessage(const Message& m)
{
    // Both names refer into the message, which therefore has to outlive the whole chain of
    // comparisons. A publisher that matches nothing falls through without effect.
    const std::string& p = m.getPublisher();
    const std::string& data = m.getData();
    if (p == "Above Draw") {
        DrawHintsAbove();
    } else if (p == "KeyPress") {
        KeyPress(*this, data);
    } else if (p == "Pause") {
        paused = true;
        // The circling lights run in the kernel and not in this screen, so the paused flag alone
        // would not stop them.
        Core::kernel.PauseController(QuestLightsController::kName);
    } else if (p == "StartFinishFireTrack") {
        StartMusicDip(*this, 0.06666667f, -1.5f);
    } else if (p == "StartFinishAirTrack") {
        StartMusicDip(*this, 0.08333334f, -2.0f);
    } else if (p == "ChangeTrackVolume") {
        StartMusicDip(*this, m.getVariables().getFloat("timeScaleChangeTrackV"),
                      m.getVariables().getFloat("changeTrackV"));
    } else if (p == "SetBookInterface") {
        const VariableSet& v = m.getVariables();
        SetBookPanels(v.getWidget("BookCardsPanel"), v.getWidget("BookTopPanel"), v.getWidget("BookQuestPanel"));
    } else if (p == "EnableIdleTimer") {
        // Acts only while idle events are off; a repeated message does not restart the count.
        if (idleLevel < 0) {
            idleLevel = 0;
            idleTimer = 0.0f;
        }
    } else if (p == "ActivateLuaRegion") {
        if (loaded)
            ActivateLuaRegion(*this, data);
    } else if (p == "ResetCounters") {
        shineTimer = 0.0f;
        idleTimer = 0.0f;
        // Activity at level 0 skips the short first wait and goes straight to level 1. A level of
        // -1 is left as it is, so a reset does not switch idle events on.
        if (idleLevel == 0)
            idleLevel = 1;
    } else if (p == "Continue") {
        paused = false;
        Core::kernel.ResumeController(QuestLightsController::kName);
    } else if (p == "DrawInterface") {
        DrawInterface();
    } else if (p == "Reset") {
        paused = false;
        Core::kernel.KillController(QuestLightsController::kName);
    } else if (p == "SaveQuest") {
        // The tests run from left to right, so nothing is written for a level that is not loaded,
        // was not touched or is already finished. The flag receives the result in each case, and a
        // failed save therefore leads to a fresh start next time.
        const bool saved = loaded && playerActed && !questFinished && QuestPlay::SaveLevel(*this);
        if (GameInfo* game = Game())
            game->SetLocalBool("QuestSaved", saved);
    } else if (p == "FinishQuest") {
        FinishQuest(*this);
    } else if (p == "ItemFound") {
        if (loaded)
            ItemFound(*this, m);
    } else if (p == "RegionFound") {
        CallLuaFunctionWithMessage("QuestEvent", m);
        AcceptMessage(Message("ResetCounters"));
        // An empty id is reported to the scripts but not stored with the player's found regions.
        if (GameInfo* game = Game(); game && !data.empty())
            game->AddFoundRegion(data);
    } else if (p == "SplitItemFound") {
        if (!loaded)
            return;
        CallLuaFunctionWithMessage("QuestEvent", m);
        AcceptMessage(Message("ResetCounters"));
        // The script ran in between and can act on the screen, so the flag is read again before
        // the slots are touched.
        if (!loaded)
            return;
        if (const int slot = SlotNamed(*this, data); slot >= 0) {
            // The loose pieces are hidden and the glow restarts from phase 0, where the squared
            // sine is 0, so it grows from nothing.
            SlotItem(slot)->SetPiecesAlpha(0);
            slotPhase[slot] = 0.0f;
        }
        FindEffectSounds::Play("ISpyItemReady");
    } else if (p == "SplitItemFlown") {
        if (!loaded)
            return;
        if (const int slot = SlotNamed(*this, data); slot >= 0)
            if (QuestItemDescriptor* d = SlotItem(slot)->GetDescriptor())
                StartFinishTaskEffect(d->GetPosition());
        FindEffectSounds::Play("ISpyItemReady");
    } else if (p == "FaerieISpyHint") {
        if (!loaded)
            return;
        AcceptMessage(Message("ResetCounters"));
        QuestPlay::StartHintFlight(*this);
    } else if (p == "ISpyLevelKeyFound") {
        Queue(Message("CompleteISpyLevel"));
    } else if (p == "LoadState") {
        // The cooldown is kept with the player's game state rather than in the level's save, so it
        // does not depend on a level being saved.
        if (GameInfo* game = Game())
            hintCooldown = game->GetISpyHintTimer();
    } else if (p == "SaveState") {
        if (GameInfo* game = Game())
            game->SetISpyHintTimer(hintCooldown);
    } else if (p == "ReleaseSplitItem") {
        if (loaded && heldSplitItem)
            heldSplitItem = heldSplitItem->PutBack();
    } else if (p == "UseKirka") {
        if (loaded && heldSplitItem && heldSplitItem->GetName() == "kirka") {
            Message animation("StartAnimation");
            const IPoint point = m.getVariables().getPoint("point");
            const IPoint offset = GetLayerOffset();
            // The layer's offset is taken off to get a position inside the layer: (500, 300) with
            // an offset of (100, 0) becomes (400, 300).
            animation.getVariables().setPoint("pos", IPoint(point.x - offset.x, point.y - offset.y));
            heldSplitItem->AcceptMessage(animation);
        }
    } else if (p == "StartMiniGame") {
        // The held item is simply let go, without PutBack, and the skip panel then changes places
        // with the lower one. EndMiniGame moves the panels back the other way.
        heldSplitItem = nullptr;
        miniGameActive = true;
        SendToPanel("QuestPanelSkip", Message("move to in", 5));
        SendToPanel("QuestPanelDown", Message("move to out", 2));
        SendToPanel("QuestPanelSkip", Message("ResetFillable"));
    } else if (p == "ResetFillable") {
        // The message names one button and resets the panel of the other: "Hint" resets the skip
        // panel, "Skip" the lower one.
        if (data == "Hint")
            SendToPanel("QuestPanelSkip", Message("ResetFillable"));
        else if (data == "Skip")
            SendToPanel("QuestPanelDown", Message("ResetFillable"));
    } else if (p == "EndMiniGame") {
        AcceptMessage(Message("ResetCounters"));
        miniGameActive = false;
        SendToPanel("QuestPanelSkip", Message("move to out", 2));
        SendToPanel("QuestPanelDown", Message("move to in", 5));
    } else if (p == "SkipMiniGame") {
        MessageReceiver_Send("base", "skip");
        MessageReceiver_Send("base2", "skip");
    } else if (p == "FaerieDoNextJob") {
        Message job("Faerie", "Next job");
        static const char* const kNames[4] = {"air", "fire", "earth", "water"};
        // Outside 0 to 3, as with -1 when no level is set, the job goes out without a faerie's
        // name instead of reading past the table.
        if (element >= 0 && element < 4)
            job.getVariables().setString("faerieName", kNames[element]);
        Queue(job);
    } else if (p == "StartAltar") {
        MessageReceiver_Send("base2", "start");
    } else if (p == "RenderQuest") {
        DrawObjects();
    }
}

Message QuestWidget::QueryState(const Message& query)
{
    const std::string& p = query.getPublisher();
    if (p == "Level") {
        if (const QuestElementInfo* info = GetQuestElementInfo(element))
            return Message(std::string(info->levelName));
        return Message();
    }
    if (p == "GetStateQuest") {
        // A running mini game hides the held item from the asker, since it is tested first. An
        // unknown query gets an empty message.
        if (miniGameActive)
            return Message("MiniGameStarted");
        if (heldSplitItem)
            return Message("Good", heldSplitItem->GetName());
    }
    return Message();
}
