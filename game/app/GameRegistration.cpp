#include "game/app/GameRegistration.h"

#include "MM/cutscene/MoviePlayerWidget.h"
#include "MM/sound_bindings.h"
#include "app/Application.h"
#include "app/ScriptLockRelease.h"
#include "app/ScriptRegistration.h"
#include "app/bind/Bind.h"
#include "game/app/game_bindings.h"
#include "game/app/gameinfo_bindings.h"
#include "game/decorations/morphmap_bindings.h"
#include "game/app/FaerieSeams.h"
#include "game/faerie/FaerieOffers.h"
#include "gui/ControllerManager.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "gui/WidgetTypes.h"
#include "gui/gui_bindings.h"
#include "gui/LayerObject.h"
#include "gui/layered_animation_bindings.h"
#include "game/book/BookOffers.h"
#include "game/field/FieldServices.h"
#include "game/book/BookWidget.h"
#include "game/frontend/FrontendOffers.h"
#include "game/quest/screen/QuestScreenOffers.h"
#include "game/field/FieldWidgetOffers.h"
#include "game/field/controllers/FieldControllerInstall.h"
#include "game/field/features/TriggerFeatureInstall.h"
#include "game/field/features/ReceiverAndBombInstall.h"
#include "game/state/screens/AchievementScreenOffers.h"
#include "game/widgets/WidgetKitOffers.h"
#include "particles/effects/effects_bindings.h"
#include "tools/editors/EditorOffers.h"

Core::TypeOffers<Core::WidgetFactory> GameWidgetOffers()
{
    Core::TypeOffers<Core::WidgetFactory> offers = WidgetKitWidgetOffers();
    offers.merge(AchievementScreenOffers());
    offers.merge(FieldWidgetOffers());
    offers.merge(FeatureWidgetOffers());
    // The faerie character's widget.
    offers.merge(FaerieWidgetOffers());
    // The front end's plain widgets.
    offers.merge(FrontendWidgetOffers());
    // The quest screen.
    offers.merge(QuestScreenOffers());
    // The book's widgets.
    offers.merge(BookWidgetOffers());
    // The editors and developer widgets.
    offers.merge(EditorWidgetOffers());
    return offers;
}

void FillFieldServices(FieldServices& services)
{
    // Each subsystem above the field installs its creators and look-ups here.
    InstallFieldControllers(services);
    // The energy receivers and the bomb fields.
    InstallReceiversAndBombs(services);
    // The book widget's seams: the field's book, the quest screen's book drawing.
    InstallBookSeams(services);
}

Core::TypeOffers<Core::ControllerFactory> GameControllerOffers() { return WidgetKitControllerOffers(); }

void FillGameScriptRegistrars()
{
    // The engine's widget types, in the subsystems' order.
    Core::ClearEngineWidgetOffers();
    Core::AddEngineWidgetOffers(&GUI::WidgetTypeOffers);
    Core::AddEngineWidgetOffers(&GUI::CutSceneWidgetOffers);
    Core::SetEngineLayerObjectMaker(&CreateEngineLayerObject);

    Core::SetScreenLockQuery(&Core::ScreenImpl::IsLockHeldByThisThread);

    // The game's steps before the engine's, and its globals after them.
    Core::SetScriptRegistrar("GetMemSize", &RegisterMemSizeScriptFunction);
    Core::SetScriptRegistrar("GameInfo", &RegisterGameInfoScriptClass);
    Core::SetScriptRegistrar("FileExists, Clothes_SetGravity, Clothes_SetDefaultWind", &RegisterFileScriptFunctions);
    Core::SetScriptRegistrar("game functions", &RegisterGameScriptFunctions);
    Core::SetScriptRegistrar("gameInfo", &RegisterGameInfoGlobal);
    // The morph map's class and its global.
    Core::SetScriptRegistrar("MorphMap", &RegisterMorphMapScriptClass);
    Core::SetScriptRegistrar("morphMap", &RegisterMorphMapGlobal);
    // The faerie class and the four faerie globals.
    SetFaerieScriptRegistrars();

    Core::SetScriptRegistrar("ScreenImpl", &RegisterScreenScriptClass);
    Core::SetScriptRegistrar("GUIManager, Layer, Widget", &RegisterGuiScriptClasses);
    Core::SetScriptRegistrar("Effect", &RegisterEffectScriptClass);
    Core::SetScriptRegistrar("ControllerManager, TControllerFactory, IController", &RegisterControllerScriptClasses);
    Core::SetScriptRegistrar("LoadText, ClearTexts", &RegisterTextTableScriptFunctions);
    Core::SetScriptRegistrar("LoadEffects, LoadEffectsGroup", &RegisterEffectScriptFunctions);
    Core::SetScriptRegistrar("SoundSystem", &RegisterSoundSystemScriptClass);
    Core::SetScriptRegistrar("MessageManager", &RegisterMessageManagerScriptClass);
    Core::SetScriptRegistrar("layered animations", &RegisterLayeredAnimationScriptApi);
    Core::SetScriptRegistrar("GUI", &RegisterGuiGlobals);
    Core::SetScriptRegistrar("Screen", [](lua_State* L) { Bind::Module(L).global("Screen", &Core::screen); });
    Core::SetScriptRegistrar("Sound", &RegisterSoundGlobal);
    // The factory's class comes with the controllers' registrar.
    Core::SetScriptRegistrar("controlFactory",
                             [](lua_State* L) { Bind::Module(L).global("controlFactory", &Core::controlFactory); });
    Core::SetScriptRegistrar("kernel", [](lua_State* L) { Bind::Module(L).global("kernel", &Core::kernel); });
    Core::SetScriptRegistrar("messageManager",
                             [](lua_State* L) { Bind::Module(L).global("messageManager", &Core::messageManager); });
}
