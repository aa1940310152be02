/*
 * Keeps a bounded list of numbered text lines that messages add to or clear, and prints it in the
 * configured font. Settings are read once from XML; a missing child is logged and leaves its
 * member's default.
 */
#include "tools/editors/ConsoleWidget.h"

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "render/BitmapFont.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"

namespace {

// Accepts a null parent, so a widget without an element logs each missing child instead of
// failing.
const TiXmlElement* Child(const TiXmlElement* xml, const char* name)
{
    const TiXmlElement* child = xml ? xml->FirstChildElement(name) : nullptr;
    if (!child)
        LogError(std::string("ConsoleWidget: no \"") + name + "\"");
    return child;
}

}  // namespace

ConsoleWidget::ConsoleWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name)
{
    if (const TiXmlElement* position = Child(xml, "position"))
        position_ = IPoint(Xml::ReadInt(position, "x"), Xml::ReadInt(position, "y"));
    if (const TiXmlElement* font = Child(xml, "font"))
        font_ = Xml::ReadString(font, "value");
    if (const TiXmlElement* max = Child(xml, "max"))
        maxLines_ = Xml::ReadInt(max, "value");
}

void ConsoleWidget::AcceptMessage(const Message& message)
{
    if (message.is("AddLine")) {
        ++count_;
        lines_.push_front(std::to_string(count_) + ":" + message.getData());
        // The number goes on counting when old lines drop out: with a maximum of 3, the fourth
        // line is "4:" and "1:" goes. A maximum of 0 or less keeps no line.
        while (static_cast<int>(lines_.size()) > std::max(0, maxLines_))
            lines_.pop_back();
    } else if (message.is("Clear")) {
        lines_.clear();
        count_ = 0;
    }
}

void ConsoleWidget::Draw()
{
    Render::BindFont(font_);
    const std::shared_ptr<Render::BitmapFont> font = Render::GetCurrentFont();
    // Without a current font the height is 0 and the lines share one position.
    const float lineHeight = font ? font->lineHeight * font->scale : 0.0f;
    for (std::size_t k = 0; k < lines_.size(); ++k)
        Render::PrintText(static_cast<float>(position_.x), position_.y + k * lineHeight, lines_[k]);
}
