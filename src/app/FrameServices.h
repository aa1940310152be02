#pragma once
// What the application's frame needs of the screen, the controllers and the
// message queue, which live above this library. The game's start-up fills it
// in with the real ones; until then nothing is on screen.

#include <string>

class IController;

namespace Core {

class InputScreen;
class MessageSink;

class FrameServices {
public:
    virtual ~FrameServices() = default;

    // The screen's layer stack.
    virtual void DispatchMessages() {}
    virtual void UpdateScreen(float /*dt*/) {}
    virtual void DrawScreen() {}
    virtual std::string GetMainLayerName() const { return std::string(); }
    virtual bool IsLayerOnScreen(const std::string& /*name*/) const { return false; }
    virtual void PopLayer() {}

    // The controllers.
    virtual bool HasPendingControllers() const { return false; }
    virtual void AttachPendingControllers() {}
    virtual void UpdateControllers(float /*dt*/) {}
    virtual void AddUnownedController(IController* /*controller*/) {}
    virtual void ClearControllers() {}

    // Messages posted for the next frame move into the queue.
    virtual void FlushPosted() {}

    // Deletes every loaded layer and clears the layer tables.
    virtual void DeleteLayers() {}

    // Where the input state sends mouse and key events, and Escape and Enter.
    virtual InputScreen* GetInputScreen() { return nullptr; }
    virtual MessageSink* GetMessageSink() { return nullptr; }
};

}  // namespace Core
