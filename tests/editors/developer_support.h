#pragma once
// What the developer-widget tests share: an owner that records what it is
// sent, elements parsed from text, and the input state's mouse and buttons.

#include <SDL.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Input.h"
#include "app/WindowLinks.h"
#include "foundation/FRect.h"
#include "foundation/Message.h"
#include "gui/Widget.h"

namespace devtest {

class RecordingOwner : public GUI::Widget {
public:
    RecordingOwner() : GUI::Widget("Owner") {}
    void AcceptMessage(const Message& message) override
    {
        messages.push_back(message);
        // The length slider hands over its own message for the answer.
        if (rejectLength && message.is("ChangeAnimationLength"))
            const_cast<Message&>(message).getVariables().setBool("reject", true);
    }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const Message& m : messages)
            events.push_back(m.getData().empty() ? m.getPublisher() : m.getData());
        return events;
    }
    std::vector<Message> messages;
    bool rejectLength = false;
};

// An 800 x 600 window filled by the picture: window points map straight to
// back-buffer points.
class PlainWindowDevice : public Core::WindowDevice {
public:
    FRect GetContentRect() const override { return FRect(0.0f, 800.0f, 0.0f, 600.0f); }
    int GetTargetWidth() const override { return 800; }
    int GetTargetHeight() const override { return 600; }
    IRect FindDisplayMode(int, int) override { return IRect(0, 0, 800, 600); }
    void BindWindow(Platform::GLWindow*, int, int) override {}
    void Reset(bool, int, int) override {}
    void ReleaseDevice() override {}
};

// The mouse where Core::Input reports it (y from the bottom).
inline void SetMousePos(const IPoint& p)
{
    static PlainWindowDevice device;
    Core::InputLinks links;
    links.device = &device;
    Core::Input::State().Connect(links);
    Core::Input::State().OnMouseMove(p.x, 599 - p.y);
    Core::Input::State().Connect(Core::InputLinks());
}

// Both buttons up, no modifier, the mouse at the origin.
inline void ResetInput()
{
    Core::Input::State().OnLeftUp();
    Core::Input::State().OnRightUp();
    SDL_SetModState(KMOD_NONE);
    SetMousePos(IPoint(0, 0));
}

class Elements {
public:
    const TiXmlElement* Parse(const std::string& xml)
    {
        docs_.push_back(std::make_unique<TiXmlDocument>());
        docs_.back()->Parse(xml.c_str());
        return docs_.back()->RootElement();
    }

private:
    std::vector<std::unique_ptr<TiXmlDocument>> docs_;
};

}  // namespace devtest
