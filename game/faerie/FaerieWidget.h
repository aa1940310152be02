#pragma once
// A screen's view of one faerie, named by the layer element's "faerie"
// attribute; an unknown name makes a widget that does nothing.

#include <string>

#include "gui/Widget.h"

class Faerie;

class FaerieWidget : public GUI::Widget {
public:
    FaerieWidget(const std::string& name, const TiXmlElement* xml);
    // For code and tests: the faerie of an element, or none.
    FaerieWidget(const std::string& name, const std::string& element);
    ~FaerieWidget() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    Faerie* GetFaerie() const { return faerie_; }
    bool IsDebug() const { return debug_; }

private:
    void Attach(const std::string& element);
    void DrawOverlay();

    Faerie* faerie_ = nullptr;
    bool debug_ = false;
};
