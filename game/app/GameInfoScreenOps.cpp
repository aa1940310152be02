/*
 * Carries out the game state's operations that need the screen: naming the current one, pausing
 * and resuming the faerie and quest widgets around the in-game menu, and storing the scene reached
 * in an animation. Widgets are looked up by layer and name on each call, so no pointer outlives
 * its layer here.
 */
#include "game/app/GameInfoScreenOps.h"

#include "foundation/Log.h"
#include "foundation/Message.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

namespace {

// The widget of a loaded layer, or null; the registry logs a missing layer.
GUI::Widget* FindWidget(const std::string& layerName, const std::string& widgetName)
{
    Layer* layer = Core::gui.getLayer(layerName);
    if (!layer)
        return nullptr;
    GUI::Widget* widget = layer->getWidget(widgetName);
    if (!widget)
        LogError("The layer " + layerName + " has no widget " + widgetName);
    return widget;
}

void SendToMenuWidgets(const std::string& message)
{
    if (GUI::Widget* faerie = FindWidget("FaerieLayer", "MyFaerieWidget"))
        faerie->AcceptMessage(Message(message));
    if (GUI::Widget* quest = FindWidget("QuestLayer", "QuestWidgetName"))
        quest->AcceptMessage(Message(message));
}

}  // namespace

namespace GameInfoScreenOps {

std::string GetCurrentScreen()
{
    // The order decides when several of these layers are on the screen: with "GameLayer" and
    // "BookLayer" both there, the answer is "Game".
    static const struct {
        const char* layer;
        const char* screen;
    } kScreens[] = {{"GameLayer", "Game"}, {"MainMenu", "MainMenu"}, {"QuestLayer", "ISpy"}, {"BookLayer", "Book"}};
    for (const auto& entry : kScreens)
        if (Core::screen.isLayerOnScreen(entry.layer))
            return entry.screen;
    return std::string();
}

void PushMenuInGame(GameInfo& gameInfo)
{
    gameInfo.SetMenuInGameOnScreen(true);
    SendToMenuWidgets("Pause");
}

void PopMenuInGame(GameInfo& gameInfo)
{
    gameInfo.SetMenuInGameOnScreen(false);
    SendToMenuWidgets("Continue");
}

void SaveMultLog(GameInfo& gameInfo)
{
    // The variable's presence is the mark that the scene was stored. A missing widget or another
    // answer leaves it unset, so a later call can still store it.
    if (gameInfo.HasLocalVariable("ViewedMultScenes"))
        return;
    GUI::Widget* animation = FindWidget("Mult", "Mult");
    if (!animation)
        return;
    const Message answer = animation->QueryState(Message("GetCurrentScene"));
    // The parameter is read just from an answer of this kind; any other reply stores nothing.
    if (answer.is("SceneNumber"))
        gameInfo.SetLocalInt("ViewedMultScenes", answer.getIntegerParam());
}

void DoCommand(GameInfo& gameInfo, const std::string& command)
{
    if (command == "SaveMultLog")
        SaveMultLog(gameInfo);
    else
        gameInfo.DoCommand(command);
}

}  // namespace GameInfoScreenOps
