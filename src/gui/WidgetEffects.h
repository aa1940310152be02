#pragma once

#include <functional>
#include <memory>
#include <string>

class ParticleEffect;

namespace GUI {

// The particle effects a widget runs, drawn in the widget's own coordinates.
class WidgetEffects {
public:
    virtual ~WidgetEffects() = default;
    // The started effect, owned by the effects system; null when none started.
    virtual ParticleEffect* AddEffect(const std::string& name) = 0;
    virtual bool HasEffects() const = 0;
    // Whether the effect was started here and is not finished: a finished one
    // may be retired, and its pointer is then no longer valid.
    virtual bool IsAlive(const ParticleEffect* effect) const = 0;
    virtual void Draw() = 0;
};

using WidgetEffectsMaker = std::function<std::unique_ptr<WidgetEffects>()>;

// Every widget built afterwards gets its container from the maker; with no
// maker (the default) a widget has no effects. Set at start-up, before any
// loader thread builds widgets.
void SetWidgetEffectsMaker(WidgetEffectsMaker maker);
std::unique_ptr<WidgetEffects> MakeWidgetEffects();

}  // namespace GUI
