/*
 * Holds the two factories, the ordered type names and the functions that offer widget creators.
 * Adding an offer function registers nothing yet: EngineWidgetOffers calls the functions and
 * merges their maps, and RegisterEngineTypes takes such a map through the engine's list into a
 * factory. The offers are maps sorted by name, so the lists alone carry the registration order.
 */
#include "app/TypeRegistration.h"

namespace Core {

WidgetFactory widgetFactory;
ControllerFactory controlFactory;

namespace {
std::vector<WidgetOffersFunction>& OfferFunctions()
{
    // Built on first use, so adding an offer does not depend on the order in which the globals of
    // different files are constructed.
    static std::vector<WidgetOffersFunction> functions;
    return functions;
}
}  // namespace

void AddEngineWidgetOffers(WidgetOffersFunction offers) { OfferFunctions().push_back(std::move(offers)); }

void ClearEngineWidgetOffers() { OfferFunctions().clear(); }

TypeOffers<WidgetFactory> EngineWidgetOffers()
{
    TypeOffers<WidgetFactory> all;
    // The functions run anew at each gathering, in the order they were added. Assigning through []
    // lets a later offer win, where emplace would keep the first.
    for (const auto& function : OfferFunctions())
        for (auto& offer : function()) all[offer.first] = offer.second;
    return all;
}

// A new engine widget needs its name here as well as an offer: without the name, RegisterInOrder
// logs the offer and leaves it out.
const std::vector<std::string> kEngineWidgetTypes = {
    "Button",
    "OldButton",
    "EditBox",
    "ListBox",
    "CheckBox",
    "Panel",
    "Slider",
    "Text",
    "LayeredAnimation",
    "RoundButton",
    "SolidRect",
    "VideoWidget",
    "MoviePlayerWidget",
    "TimeFactorWidget",
    "ProgressBar",
    "DelegateWidget",
};

const std::vector<std::string> kGameControllerTypes = {
    "Fader",
    "CrossFade",
    "CrossFadeWithLogo",
    "CrossFadeTime",
    "CrossFadeCircle",
    "CrossFadeWithLevelComplete",
};

const std::vector<std::string> kGameWidgetTypes = {
    "RecSelecter",
    "FaerieWidget",
    "MyFaerieWidget",
    "FinalScreen",
    "RyushkaSelect",
    "FaerieEditor",
    "QuestWidget",
    "AchievementsWidget",
    "MoreKorvaneGamesWidget",
    "LoadScreenWidget",
    "TestWidget",
    "MouseEventWaiter",
    "SplashesWidget",
    "EditorFileList",
    "ClickMessageEdit",
    "ChipSelecter",
    "MainMenu",
    "MainMenuFirstPlane",
    "Options",
    "Profiles",
    "GameField",
    "BookWidget",
    "Credits",
    "TubeSelecter",
    "RemoteBarriersSelecter",
    "Book3DWidget",
    "IntroStairsWidget",
    "KeyListeningWidget",
    "MorphingGrid",
    "MorphingEditor",
    "OldOldButton",
    "OrlekTestWidget",
    "MousePosWidget",
    "DisappearingMessageWidget",
    "ShinyProfileWidget",
    "ScrollableSelectorWidget",
    "SingleTextureWidget",
    "ProgressWidget",
    "CardIconsListWidget",
    "BonusIconsListWidget",
    "InOutMovingWidget",
    "AchievementsBlocks",
    "AchievementsSlider",
    "PulsingHoleWidget2",
    "FillableButtonWidget",
    "TextWidget",
    "GameMapEditor",
    "CircleFader",
    "LevelComplete",
    "CrossFadeLogo",
    "MovieVideoPlayer",
    "ExtrasButton",
    // The developer screen's float image check, after the others.
    "FloatImageWidget",
};

void RegisterEngineTypes(WidgetFactory& widgets, const TypeOffers<WidgetFactory>& widgetOffers)
{
    RegisterInOrder(widgets, kEngineWidgetTypes, widgetOffers);
}

// Each map is checked only against its own list, so an engine name such as "Button" among the
// game's widget offers is logged and not registered.
void RegisterGameTypes(WidgetFactory& widgets, const TypeOffers<WidgetFactory>& widgetOffers,
                       ControllerFactory& controllers, const TypeOffers<ControllerFactory>& controllerOffers)
{
    RegisterInOrder(controllers, kGameControllerTypes, controllerOffers);
    RegisterInOrder(widgets, kGameWidgetTypes, widgetOffers);
}

}  // namespace Core
