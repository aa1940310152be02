/*
 * Polls the mouse at each Draw and prints its coordinates with the font and position read from the
 * layout element.
 */
#include "game/widgets/MousePosWidget.h"

#include "app/Input.h"
#include "foundation/NumberText.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"

MousePosWidget::MousePosWidget(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name, xml), text_(ReadTextPlacement(xml))
{
}

std::string MousePosWidget::Readout()
{
    // A pointer at x = 12 and y = 34 reads "12, 34".
    const IPoint mouse = Core::Input::GetMousePos();
    return IntToString(mouse.x) + ", " + IntToString(mouse.y);
}

void MousePosWidget::Draw()
{
    Render::BindFont(text_.font);
    Render::PrintTextAtPoint(text_.position, Readout(), 1.0f, 0, false, true);
}
