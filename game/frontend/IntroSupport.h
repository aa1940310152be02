#pragma once
// What the intro's widgets share: the developer switch, the window size and a
// quiet look-up of another layer's widget (asked every frame, so a missing
// one is not logged).

#include <string>

namespace GUI {
class Widget;
}

namespace Intro {

bool DeveloperMode();
int WindowWidth();
int WindowHeight();
// The widget of a loaded layer, or null.
GUI::Widget* FindWidget(const std::string& layer, const std::string& widget);

}  // namespace Intro
