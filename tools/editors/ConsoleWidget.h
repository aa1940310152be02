#pragma once
// A console panel of numbered lines, newest first, fed by "AddLine" (the data
// is the text) and emptied by "Clear". The newest line stands at the position
// and older ones stack above it. No layer type makes one.

#include <deque>
#include <string>

#include "gui/Widget.h"

class ConsoleWidget : public GUI::Widget {
public:
    // The children "position" ("x", "y"), "font" and "max" ("value").
    ConsoleWidget(const std::string& name, const TiXmlElement* xml);

    void Draw() override;
    void AcceptMessage(const Message& message) override;

    const std::deque<std::string>& GetLines() const { return lines_; }
    int GetCount() const { return count_; }

private:
    IPoint position_;
    std::string font_;
    int maxLines_ = 0;
    int count_ = 0;
    std::deque<std::string> lines_;
};
