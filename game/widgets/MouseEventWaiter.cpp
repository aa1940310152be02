/*
 * "Run" arms a single wait, and a timeout goes through MouseDown like a real press, so both disarm
 * it before posting.
 */
#include "game/widgets/MouseEventWaiter.h"

#include "foundation/Message.h"
#include "gui/MessageManagerImpl.h"

MouseEventWaiter::MouseEventWaiter(const std::string& name, const TiXmlElement* /*xml*/) : GUI::Widget(name) {}

void MouseEventWaiter::AcceptMessage(const Message& message)
{
    if (!message.is("Run")) return;
    waiting_ = true;
    timeout_ = static_cast<float>(message.getIntegerParam());
    elapsed_ = 0.0f;
}

bool MouseEventWaiter::MouseDown(const IPoint& /*p*/)
{
    if (waiting_) {
        waiting_ = false;
        Core::messageManager.putMessage(Message("Finished"));
    }
    return true;
}

void MouseEventWaiter::Update(float dt)
{
    if (!waiting_) return;
    elapsed_ += dt;
    // A timeout of 0 ends the wait at the first update after "Run".
    if (timeout_ <= elapsed_) MouseDown(IPoint(0, 0));
}
