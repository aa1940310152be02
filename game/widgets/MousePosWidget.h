#pragma once
// A developer readout of the mouse position: "x, y" in a font.

#include <string>

#include "game/widgets/TextPlacement.h"
#include "gui/Widget.h"

class MousePosWidget : public GUI::Widget {
public:
    MousePosWidget(const std::string& name, const TiXmlElement* xml);

    void Draw() override;

    // The text drawn now.
    static std::string Readout();

private:
    TextPlacement text_;
};
