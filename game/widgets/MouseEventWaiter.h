#pragma once
// Waits, once told "Run" with a number of seconds, for a press or the timeout,
// then posts "Finished". It swallows every press that reaches it.

#include "gui/Widget.h"

class MouseEventWaiter : public GUI::Widget {
public:
    MouseEventWaiter(const std::string& name, const TiXmlElement* xml);

    void Update(float dt) override;
    bool MouseDown(const IPoint& p) override;
    void AcceptMessage(const Message& message) override;

    bool IsWaiting() const { return waiting_; }

private:
    bool waiting_ = false;
    float elapsed_ = 0.0f;
    float timeout_ = 0.0f;
};
