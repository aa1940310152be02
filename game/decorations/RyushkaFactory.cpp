// The decoration kinds by element name.

#include <functional>
#include <map>
#include <string>

#include "foundation/Log.h"
#include "game/decorations/EffectDecorations.h"
#include "game/decorations/ImageKinds.h"
#include "game/decorations/Ryushka.h"
#include "game/decorations/RyushkaGroup.h"
#include "game/decorations/RyushkaFaerie.h"
#include "game/decorations/RyushkaTrees.h"
#include "game/decorations/StaticImage.h"
#include "game/decorations/SwingDecorations.h"

namespace {

using Node = rapidxml::xml_node<char>;
using Creator = std::function<std::shared_ptr<Ryushka>(const Node&)>;

// Creating through make_shared matters because Ryushka derives from enable_shared_from_this: only
// an object held by a shared_ptr can hand out handles to itself, and only once its constructor has
// returned.
template <class Kind>
Creator Make()
{
    return [](const Node& element) { return std::make_shared<Kind>(element); };
}

const std::map<std::string, Creator>& Kinds()
{
    // Built on the first call and kept from then on. Returning a reference to the one map lets
    // CreateRyushka compare an iterator from one call with end() from another; a copy per call
    // would make that comparison invalid.
    static const std::map<std::string, Creator> kinds = {
        {"StaticImage", Make<StaticImage>()},
        {"EffectsStaticImage", Make<EffectsStaticImage>()},
        {"TreeImage", Make<TreeImage>()},
        {"TestRyushka", Make<TestRyushka>()},
        {"FlyImage", Make<FlyImage>()},
        {"LavaImage", Make<LavaImage>()},
        {"FlagImage", Make<FlagImage>()},
        {"LampImage", Make<LampImage>()},
        {"EffectRyushka", Make<EffectRyushka>()},
        {"RyushkaTrees", Make<RyushkaTrees>()},
        {"RyushkaCone", Make<RyushkaCone>()},
        {"RyushkaLamp", Make<RyushkaLamp>()},
        {"RyushkaBridge", Make<RyushkaBridge>()},
        {"RyushkaGroup", Make<RyushkaGroup>()},
        {"RyushkaList", Make<RyushkaList>()},
        {"RyushkaFaerie", Make<RyushkaFaerie>()},
    };
    return kinds;
}

}  // namespace

std::shared_ptr<Ryushka> CreateRyushka(const Node& element)
{
    // rapidxml names need not end in a zero, so the length is passed along.
    const std::string kind(element.name(), element.name_size());
    const auto found = Kinds().find(kind);
    if (found == Kinds().end()) {
        LogError("No such ryushka: " + kind);
        return nullptr;
    }
    std::shared_ptr<Ryushka> decoration = found->second(element);
    // A kind reports gaps only through its built object, so it is made first and asked afterwards.
    // A RyushkaFaerie without "function", for example, is constructed, found incomplete here and
    // dropped, and the caller gets null.
    if (!decoration->Missing().empty()) {
        LogError(kind + " is not made: " + decoration->Missing());
        return nullptr;
    }
    return decoration;
}
