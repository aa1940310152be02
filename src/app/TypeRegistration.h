#pragma once

#include "app/VarlistObjectFactory.h"
#include "app/XmlObjectFactory.h"

#include "foundation/Log.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace GUI {
class Widget;
}
class IController;

namespace Core {

using WidgetFactory = XmlObjectFactory<GUI::Widget, std::string>;
using ControllerFactory = VarlistObjectFactory<IController, std::string>;

// The widget factory that layers and containers build their children with,
// and the controller factory scripts reach as "controlFactory".
extern WidgetFactory widgetFactory;
extern ControllerFactory controlFactory;

// The one place that fixes the order in which type names are registered:
// first the engine's widgets, then (for the game) its controllers and its
// widgets. A subsystem offers the creators of the types it builds; a type
// that is not built yet is simply not offered, hence not registered.
extern const std::vector<std::string> kEngineWidgetTypes;
extern const std::vector<std::string> kGameControllerTypes;
extern const std::vector<std::string> kGameWidgetTypes;

template <class Factory>
using TypeOffers = std::map<std::string, typename Factory::Creator>;

// Registers the offered types in the order of `order`. Offers belong to one
// table; an offer under a name that table does not list is a programming
// error: logged, not registered.
template <class Factory>
void RegisterInOrder(Factory& factory, const std::vector<std::string>& order, const TypeOffers<Factory>& offers)
{
    for (const std::string& name : order) {
        const auto it = offers.find(name);
        if (it != offers.end())
            factory.Register(name, it->second);
    }
    for (const auto& offer : offers) {
        if (std::find(order.begin(), order.end(), offer.first) == order.end())
            LogError("Type is not in the registration order: " + offer.first);
    }
}

// The subsystems above this library offer their widget types through these
// functions, which the start-up adds in the subsystems' order (the widgets and
// layers first). EngineWidgetOffers gathers every offer; a later offer under a
// name already offered replaces it.
using WidgetOffersFunction = std::function<TypeOffers<WidgetFactory>()>;
void AddEngineWidgetOffers(WidgetOffersFunction offers);
void ClearEngineWidgetOffers();
TypeOffers<WidgetFactory> EngineWidgetOffers();

// The engine application's registration.
void RegisterEngineTypes(WidgetFactory& widgets, const TypeOffers<WidgetFactory>& widgetOffers);

// The game's registration, after the engine's: controllers, then the game's widgets.
void RegisterGameTypes(WidgetFactory& widgets, const TypeOffers<WidgetFactory>& widgetOffers,
                       ControllerFactory& controllers, const TypeOffers<ControllerFactory>& controllerOffers);

}  // namespace Core
