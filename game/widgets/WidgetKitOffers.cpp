/*
 * Builds two tables that pair a type name with the factory function making that type, one table
 * for widgets and one for controllers. Calling either function creates no widget or controller; it
 * returns a fresh list of names and function pointers for the registration code to use. The two
 * lists are separate because their creators belong to different factory classes.
 */
#include "game/widgets/WidgetKitOffers.h"

#include "game/widgets/CircleFader.h"
#include "game/widgets/CrossFade.h"
#include "game/widgets/CrossFadeCircle.h"
#include "game/widgets/CrossFadeLogo.h"
#include "game/widgets/CrossFadeTime.h"
#include "game/widgets/DisappearingMessageWindow.h"
#include "game/widgets/ExtrasButton.h"
#include "game/widgets/Fader.h"
#include "game/widgets/FillableButtonWidget.h"
#include "game/widgets/InOutMovingWidget.h"
#include "game/widgets/KeyListeningWidget.h"
#include "game/widgets/LoadScreenWidget.h"
#include "game/widgets/MouseEventWaiter.h"
#include "game/widgets/MousePosWidget.h"
#include "game/widgets/MovieVideoPlayer.h"
#include "game/widgets/OldButton.h"
#include "game/widgets/ProgressWidget.h"
#include "game/widgets/ScrollableSelectorWidget.h"
#include "game/widgets/ShinyProfileWidget.h"
#include "game/widgets/SingleTextureWidget.h"
#include "game/widgets/SplashesWidget.h"

// The strings are independent of the C++ class names, so renaming a class must leave its string
// alone. Two rows already differ: "OldOldButton" makes OldButton, and "DisappearingMessageWidget"
// makes DisappearingMessageWindow. A new row also needs the header of its class included above.
Core::TypeOffers<Core::WidgetFactory> WidgetKitWidgetOffers()
{
    using F = Core::WidgetFactory;
    return {
        {"LoadScreenWidget", &F::Make<LoadScreenWidget>},
        {"MouseEventWaiter", &F::Make<MouseEventWaiter>},
        {"SplashesWidget", &F::Make<SplashesWidget>},
        {"MovieVideoPlayer", &F::Make<MovieVideoPlayer>},
        {"CircleFader", &F::Make<CircleFader>},
        {"CrossFadeLogo", &F::Make<CrossFadeLogo>},
        {"KeyListeningWidget", &F::Make<KeyListeningWidget>},
        {"OldOldButton", &F::Make<OldButton>},
        {"MousePosWidget", &F::Make<MousePosWidget>},
        {"DisappearingMessageWidget", &F::Make<DisappearingMessageWindow>},
        {"ShinyProfileWidget", &F::Make<ShinyProfileWidget>},
        {"ScrollableSelectorWidget", &F::Make<ScrollableSelectorWidget>},
        {"SingleTextureWidget", &F::Make<SingleTextureWidget>},
        {"ProgressWidget", &F::Make<ProgressWidget>},
        {"InOutMovingWidget", &F::Make<InOutMovingWidget>},
        {"FillableButtonWidget", &F::Make<FillableButtonWidget>},
        {"ExtrasButton", &F::Make<GUI::ExtrasButton>},
    };
}

// The split follows the factory, not the name: Fader is offered here as a controller, while
// CircleFader is in the widget table.
Core::TypeOffers<Core::ControllerFactory> WidgetKitControllerOffers()
{
    using F = Core::ControllerFactory;
    return {
        {"Fader", &F::Make<Fader>},
        {"CrossFade", &F::Make<CrossFade>},
        {"CrossFadeWithLogo", &F::Make<CrossFadeWithLogo>},
        {"CrossFadeTime", &F::Make<CrossFadeTime>},
        {"CrossFadeCircle", &F::Make<CrossFadeCircle>},
        {"CrossFadeWithLevelComplete", &F::Make<CrossFadeWithLevelComplete>},
    };
}
