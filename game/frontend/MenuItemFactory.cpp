#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/frontend/MenuEffectItems.h"
#include "game/frontend/MenuItemList.h"
#include "game/frontend/MenuMixedItems.h"
#include "game/frontend/MenuPictureItems.h"
#include "game/frontend/MenuWindmillItem.h"
#include "game/frontend/WizardItem.h"

namespace Menu {

namespace {

using Maker = std::unique_ptr<Item> (*)();

template <class T>
std::unique_ptr<Item> Make()
{
    return std::make_unique<T>();
}

// Every type name of the scene, in the table's order; the kinds not built
// yet make no item.
const std::pair<const char*, Maker> kTypes[] = {
    {"Effect", &Make<EffectItem>},
    {"Texture", &Make<TextureItem>},
    {"EffectRandom", &Make<EffectRandomItem>},
    {"Windmill", &Make<WindmillItem>},
    {"Clocks", nullptr},
    {"Tassels", nullptr},
    {"Fish", &Make<FishItem>},
    {"Stump", &Make<StumpItem>},
    {"Shark", nullptr},
    {"Telescope", &Make<TelescopeItem>},
    {"Chest", &Make<ChestItem>},
    {"Kraken", &Make<KrakenItem>},
    {"Cuckoo", &Make<CuckooItem>},
    {"Feather", nullptr},
    {"Pyramid", &Make<PyramidItem>},
    {"Wizard", &Make<WizardItem>},
    {"RightHand", nullptr},
    {"BookShadow", &Make<BookShadow>},
    {"LampLight", nullptr},
    {"Stars", nullptr},
    {"WindowLights", nullptr},
    {"Candle", &Make<CandleItem>},
    {"Oblaka", nullptr},
    {"LightRays", nullptr},
    {"LightTexture", nullptr},
    {"DustItem", nullptr},
    {"EffectManager", nullptr},
};

}  // namespace

std::unique_ptr<Item> CreateItem(const std::string& typeName)
{
    for (const auto& type : kTypes)
        if (typeName == type.first)
            return type.second ? type.second() : nullptr;
    return nullptr;
}

}  // namespace Menu
