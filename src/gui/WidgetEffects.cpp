/*
 * Keeps one process-wide maker in a function-local static, ready at first use, and yields null
 * while that maker is empty.
 */
#include "gui/WidgetEffects.h"

namespace GUI {

namespace {
WidgetEffectsMaker& Maker()
{
    static WidgetEffectsMaker maker;
    return maker;
}
}  // namespace

void SetWidgetEffectsMaker(WidgetEffectsMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<WidgetEffects> MakeWidgetEffects()
{
    const WidgetEffectsMaker& maker = Maker();
    return maker ? maker() : nullptr;
}

}  // namespace GUI
