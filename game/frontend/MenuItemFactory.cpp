/*
 * Turns a type name from an item list file into a new item. A constant table pairs each name with
 * a function that builds one class, and CreateItem searches it from the top. The item comes back
 * default-built, and ItemList then calls its Load.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/frontend/MenuEffectItems.h"
#include "game/frontend/MenuDustItems.h"
#include "game/frontend/MenuItemList.h"
#include "game/frontend/MenuLightItems.h"
#include "game/frontend/MenuMixedItems.h"
#include "game/frontend/MenuPictureItems.h"
#include "game/frontend/MenuSceneItems.h"
#include "game/frontend/MenuSwingItems.h"
#include "game/frontend/MenuWindmillItem.h"
#include "game/frontend/WizardItem.h"

namespace Menu {

namespace {

using Maker = std::unique_ptr<Item> (*)();

// One instance per class gives the table plain function pointers of a single type. The class needs
// a public default constructor and its full definition, hence the item headers above.
template <class T>
std::unique_ptr<Item> Make()
{
    return std::make_unique<T>();
}

// Every type name of the scene, in the table's order.
const std::pair<const char*, Maker> kTypes[] = {
    {"Effect", &Make<EffectItem>},
    {"Texture", &Make<TextureItem>},
    {"EffectRandom", &Make<EffectRandomItem>},
    {"Windmill", &Make<WindmillItem>},
    {"Clocks", &Make<ClocksItem>},
    {"Tassels", &Make<TasselsItem>},
    {"Fish", &Make<FishItem>},
    {"Stump", &Make<StumpItem>},
    {"Shark", &Make<SharkItem>},
    {"Telescope", &Make<TelescopeItem>},
    {"Chest", &Make<ChestItem>},
    {"Kraken", &Make<KrakenItem>},
    {"Cuckoo", &Make<CuckooItem>},
    {"Feather", &Make<FeatherItem>},
    {"Pyramid", &Make<PyramidItem>},
    {"Wizard", &Make<WizardItem>},
    {"RightHand", &Make<RightHandItem>},
    {"BookShadow", &Make<BookShadow>},
    {"LampLight", &Make<LampLight>},
    {"Stars", &Make<PuslingItems>},
    {"WindowLights", &Make<PuslingItems>},
    {"Candle", &Make<CandleItem>},
    {"Oblaka", &Make<OblakaItem>},
    {"LightRays", &Make<LightRays>},
    {"LightTexture", &Make<LightTexture>},
    {"DustItem", &Make<DustItem>},
    {"EffectManager", &Make<EffectManager>},
};

}  // namespace

// The match is exact, including case, and two names may share a class, as "Stars" and
// "WindowLights" do. The caller owns the result and must handle null.
std::unique_ptr<Item> CreateItem(const std::string& typeName)
{
    for (const auto& type : kTypes)
        if (typeName == type.first)
            return type.second ? type.second() : nullptr;
    return nullptr;
}

}  // namespace Menu
