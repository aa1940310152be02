// Starting, clearing and loading a quest level, and the commands that enter
// and leave it.

#include <cmath>

#include "MM/Manager.h"
#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/quest/screen/QuestFoundControllerInterface.h"
#include "game/quest/screen/QuestIntroFlight.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "render/ResourceManagerImpl.h"

namespace {

// Builds and tears down quest levels and runs the commands that enter and leave them. Public
// starts and clears, as well as commands that replace the level, are deferred while the screen is
// inside one of its own calls, because that call may still be using the level. A start clears the
// old level, uploads resources, loads the element's files and then tries the save if one is
// flagged. The element number, 0 to 3, indexes this table, and -1 stands for no level.
const QuestElementInfo kElements[4] = {
    {"AirQuest", "auto_Air_", "QuestLevels/QuestAir.xml", "QuestLevels/QuestAirActions.xml", "AirFaerieQuestInit",
     "air"},
    {"FireQuest", "auto_Fire_", "QuestLevels/QuestFire.xml", "QuestLevels/QuestFireActions.xml",
     "FireFaerieQuestInit", "fire"},
    {"EarthQuest", "auto_Earth_", "QuestLevels/QuestEarth.xml", "QuestLevels/QuestEarthActions.xml",
     "EarthFaerieQuestInit", "earth"},
    {"WaterQuest", "auto_Water_", "QuestLevels/QuestWater.xml", "QuestLevels/QuestWaterActions.xml",
     "WaterFaerieQuestInit", "water"},
};

GameInfo* Game() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

}  // namespace

const QuestElementInfo* GetQuestElementInfo(int element)
{
    // A number outside the table gives null, which callers use as their test for having a level at
    // all.
    return element >= 0 && element < 4 ? &kElements[element] : nullptr;
}

void QuestWidget::StartQuest(int newElement)
{
    // A call in progress may hold pointers into the level, so the start waits until the outermost
    // call has ended. The lambda copies the number, as the argument is gone by then.
    if (depth_ > 0) {
        Defer([this, newElement] { DoStartQuest(newElement); });
        return;
    }
    // Marks the screen as busy, so that a start or clear requested from within this one is
    // deferred instead of running in the middle of it.
    Inside inside(*this);
    DoStartQuest(newElement);
}

void QuestWidget::ClearQuest()
{
    if (depth_ > 0) {
        Defer([this] { DoClearQuest(); });
        return;
    }
    Inside inside(*this);
    DoClearQuest();
}

void QuestWidget::DoStartQuest(int newElement)
{
    tooltipSplitItem = nullptr;
    playerActed = false;
    questFinished = false;
    GameInfo* game = Game();
    if (game)
        game->SetLocalInt("lastQuestLevel", newElement);
    // Clearing comes before the new element is stored, because it uses the old number to release
    // the old element's resource group.
    DoClearQuest();
    const QuestElementInfo* info = GetQuestElementInfo(newElement);
    if (bookFrames && info)
        bookFrames->SetElement(newElement);
    SendToFaerie(Message("Reset"));
    element = info ? newElement : -1;
    // The range is checked against the settings actually present, which may be fewer than the
    // elements; without an entry the interface is not drawn above.
    drawInterfaceAbove = newElement >= 0 && static_cast<std::size_t>(newElement) < settings.size() &&
                         settings[static_cast<std::size_t>(newElement)].drawUpInterface;
    Core::resourceManager.UploadGroup("QuestLayer");
    // Set before the early return for an unknown element, so the next clear still releases the
    // group.
    questLayerUploaded_ = true;
    if (!info) {
        Log::Instance().WriteError("StartQuest", "no quest of element " + std::to_string(newElement));
        return;
    }
    Core::resourceManager.UploadGroup(info->group);
    LoadLevel(info->levelFile, info->actionsFile, info->prefix);
    // Items already complete get full appearance at once, which leaves their slot masks invisible
    // from the first frame.
    for (int i = 0; i < kSlots; ++i)
        if (QuestSplitItem* item = SlotItem(i); item && item->IsComplete())
            slotAppear[i] = 1.0f;
    // Set once the lists exist, since the message handlers take this flag as leave to dereference
    // them.
    loaded = true;
    AcceptMessage(Message("ResetCounters"));
    // Idle events stay off until EnableIdleTimer raises the level to 0.
    idleLevel = -1;
    panelPos = FPoint(265.0f, kPanelHiddenY);
    panelHide = 1.0f;
    // Held out until ShowPanels, which every way into the quest calls.
    panelsOut = true;
    restoredFromSave = false;
    // The save is read only when flagged, and over a freshly loaded level, because restoring fills
    // existing lists and does not create them.
    if (game && game->GetLocalBoolOrDef("QuestSaved", false) && RestoreQuestState()) {
        SendToFaerie(Message("SetPause"));
        restoredFromSave = true;
        // A restored level counts as touched; otherwise leaving it at once would skip the save and
        // lose the earlier progress.
        playerActed = true;
    }
    // The flag is used up by a start, whether or not the restore worked. A later start is fresh
    // unless SaveQuest sets it again.
    if (game)
        game->SetLocalBool("QuestSaved", false);
}

void QuestWidget::ReleaseLevel()
{
    // The draw list points to regions and items owned elsewhere, so it is emptied before they are
    // destroyed.
    if (drawList)
        ClearDrawList(*drawList);
    drawList.reset();
    // The split items hold the items; the regions the split items and the
    // descriptors; the items their descriptors.
    splitItems.reset();
    regions.reset();
    items.reset();
    descriptors.reset();
    // These pointers refer to split items that have just been destroyed, and would dangle if kept.
    heldSplitItem = nullptr;
    hoveredSplitItem = nullptr;
    tooltipSplitItem = nullptr;
}

void QuestWidget::DoClearQuest()
{
    Core::kernel.KillController("QuestLightsController");
    // The flights refer to items of the level, so they have to go before ReleaseLevel.
    flights.clear();
    // The list holds plain pointers, so it is walked and emptied while the items still exist.
    for (QuestItem* item : foundItems) {
        item->SetVisible(false);
        item->StartTimer();
        item->SetEnabled(false);
    }
    foundItems.clear();
    slotRed.fill(1.0f);
    loaded = false;
    ReleaseLevel();
    for (int i = 0; i < kSlots; ++i) {
        slotHover[i] = 0.0f;
        // A random phase per slot keeps the glows from pulsing in step. Scaling by pi is enough,
        // as the squared sine repeats after pi.
        slotPhase[i] = math::RandFraction() * 3.1415927f;
        slotSolved[i] = 0.0f;
        slotAppear[i] = 0.0f;
    }
    // The flag pairs each upload with one release, so a second clear in a row does not release the
    // group again.
    if (questLayerUploaded_) {
        Core::resourceManager.ReleaseGroup("QuestLayer");
        questLayerUploaded_ = false;
    }
    if (const QuestElementInfo* info = GetQuestElementInfo(element))
        Core::resourceManager.ReleaseGroup(info->group);
    element = -1;
    miniGameActive = false;
    panelsOut = false;
    panelPos = FPoint(265.0f, 0.0f);
}

void QuestWidget::LoadLevel(const std::string& levelFile, const std::string& actionsFile, const std::string& prefix)
{
    // Loading ends in a script event; whatever start or clear it asks for waits until the level is
    // complete.
    Inside inside(*this);
    ReleaseLevel();
    auto document = Xml::LoadDocument(levelFile);
    // When the document cannot be loaded, root is null. The lists are still created, but from a
    // null objects section, and the hints are skipped.
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    // The order follows the references: items need the descriptors, split items need both, and
    // regions need all three.
    descriptors = std::make_unique<QuestItemDescriptorList>();
    descriptors->Build(root ? root->FirstChildElement("objects") : nullptr, prefix);
    items = std::make_unique<QuestItemSet>(*descriptors);
    splitItems = std::make_unique<QuestSplitItemList>(*descriptors, *items);
    regions = std::make_unique<QuestRegions>(*descriptors, *items, *splitItems);
    drawList = std::make_unique<QuestDrawList>();
    BuildDrawList(*descriptors, *regions, *items);
    regions->ReadActionsFile(actionsFile);
    if (const TiXmlElement* hints = root ? root->FirstChildElement("hints") : nullptr)
        regions->ReadHints(hints);
    regions->RestoreFoundRegions();
    items->HideFoundItems();
    splitItems->InitAll();
    CallLuaFunctionWithMessage("AirQuestEvent", Message("OnInitQuest"));
}

void QuestWidget::BuildDrawList(const QuestItemDescriptorList& list, QuestRegions& regionSet,
                                const QuestItemSet& itemSet)
{
    if (!drawList)
        drawList = std::make_unique<QuestDrawList>();
    // Objects enter the draw list in the order of their descriptors, regions and items mixed.
    for (std::size_t i = 0; i < list.Size(); ++i) {
        QuestItemDescriptor* d = list.At(i);
        if (d->HasAttribute("regionId")) {
            // Of the descriptors that belong to a region, only the outline puts it on the list;
            // the others are passed over, so they add no second entry.
            if (d->GetAttribute("type") == "outline")
                if (QuestRegion* region = regionSet.GetRegion(d->GetAttribute("regionId")))
                    drawList->push_back(region);
            continue;
        }
        // A taken objectId gave its descriptor no item: the item is listed
        // once, at its own descriptor.
        QuestItem* item = FindQuestObject(itemSet, d->GetAttribute("objectId"));
        if (item && item->GetDescriptor() == d)
            drawList->push_back(item);
    }
}

void QuestWidget::StartFaerieQuest()
{
    // The restore paused the faerie, so she is told to continue instead of running her opening
    // again. The flag is cleared, and the next call runs the opening.
    if (restoredFromSave) {
        SendToFaerie(Message("SetContinue"));
        restoredFromSave = false;
        return;
    }
    if (const QuestElementInfo* info = GetQuestElementInfo(element))
        CallLuaFunction(info->faerieFunction);
}

// ---- commands ----------------------------------------------------------------

void QuestWidget::AcceptMessage(const Message& m)
{
    // Raises the depth to at least 1 while a message is handled, which is why the level commands
    // compare it with 1 and not with 0.
    Inside inside(*this);
    if (!AcceptLevelCommand(m))
        AcceptOtherMessage(m);
}

bool QuestWidget::AcceptLevelCommand(const Message& m)
{
    const std::string& p = m.getPublisher();
    if (p == "ExitToBook") {
        ExitToBook(m);
        return true;
    }
    if (p == "StartLevel") {
        EnterLevel();
        return true;
    }
    if (p != "RestartQuest" && p != "Init" && p != "InitLastLevel" && p != "Clear")
        return false;
    // Inside another of the screen's calls the level may be walked over:
    // the command waits until that call returns.
    if (depth_ > 1)
        Defer([this, m] { RunLevelCommand(m); });
    else
        RunLevelCommand(m);
    return true;
}

void QuestWidget::RunLevelCommand(const Message& m)
{
    const std::string& p = m.getPublisher();
    if (p == "RestartQuest") {
        // The current element is read before the call, whose clear sets it to -1.
        DoStartQuest(GetCurrentElement());
        StartFaerieQuest();
        ShowPanels();
        CallLuaFunctionWithMessage("AirQuestEvent", Message("OnInitQuest"));
    } else if (p == "Init") {
        paused = false;
        DoStartQuest(m.getIntegerParam());
        ShowPanels();
    } else if (p == "InitLastLevel") {
        GameInfo* game = Game();
        // Without game state, or with no level stored yet, entry 2 of the table is started, the
        // earth quest.
        int last = 2;
        if (game) {
            last = game->GetLocalIntOrDef("lastQuestLevel", 2);
            game->SetLocalInt("lastQuestLevel", last);
        }
        DoStartQuest(last);
        if (last == 0)
            CallLuaFunction("AirFaerieQuestInit");
        ShowPanels();
    } else if (p == "Clear") {
        DoClearQuest();
        for (const char* panel : {"QuestPanelSkip", "QuestPanelUp", "QuestPanelDown"})
            SendToPanel(panel, Message("reset out", 0));
    }
}

void QuestWidget::EnterLevel()
{
    paused = false;
    faerieInScene = true;
    if (bookFrames) {
        // Direction and progress are set before Start, so the flight runs forwards from 0; leaving
        // runs it backwards from 1.
        bookFrames->SetDirection(QuestIntroFlight::kForward);
        bookFrames->SetProgress(0.0f);
        bookFrames->SetEndScript("");
    }
    ShowPanels();
    if (bookFrames)
        bookFrames->Start();
}

void QuestWidget::ExitToBook(const Message& m)
{
    MM::Manager::Instance().FadeOutAllSample(0.8f);
    Quest::SetCursorMode(0);
    // The way to the main menu needs no flight back to the book: a script takes over and the
    // panels leave.
    if (m.getData() == "toMainMenu") {
        CallLuaFunction("FromQuestToMainMenu");
        HidePanels();
        return;
    }
    faerieInScene = false;
    if (bookFrames)
        bookFrames->SetDirection(QuestIntroFlight::kBackward);
    // The picture is taken before HidePanels, while the screen is still in the state the player is
    // leaving.
    RenderToTexture(true);
    if (bookFrames)
        bookFrames->SetProgress(1.0f);
    HidePanels();
    if (bookFrames) {
        bookFrames->SetEndScript("FromQuestToBookCross");
        bookFrames->Start();
    }
    // The book is told as the flight starts, not when it ends; the end script set above covers
    // that moment. Without a book layer or widget this step is skipped.
    if (Layer* book = Core::gui.getLayer("BookLayer"))
        if (GUI::Widget* widget = book->getWidget("BookWidget"))
            widget->AcceptMessage(Message("OnCrossToBook"));
}
