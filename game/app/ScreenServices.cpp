/*
 * Forwards the application's frame services to four global objects: the screen, the controller
 * kernel, the message manager and the layer registry. The class keeps no state of its own, so two
 * instances would act on the same globals. Most methods are a single call; only the deletion of
 * layers touches two globals, and there the order matters.
 */
#include "game/app/ScreenServices.h"

#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"

void ScreenServices::DispatchMessages() { Core::screen.DispatchMessages(); }
void ScreenServices::UpdateScreen(float dt) { Core::screen.Update(dt); }
void ScreenServices::DrawScreen() { Core::screen.Draw(); }
std::string ScreenServices::GetMainLayerName() const { return Core::screen.getMainLayerName(); }
bool ScreenServices::IsLayerOnScreen(const std::string& name) const { return Core::screen.isLayerOnScreen(name); }
void ScreenServices::PopLayer() { Core::screen.popLayer(); }
bool ScreenServices::HasPendingControllers() const { return Core::kernel.HasPending(); }
void ScreenServices::AttachPendingControllers() { Core::kernel.AttachPending(); }
void ScreenServices::UpdateControllers(float dt) { Core::kernel.Update(dt); }
void ScreenServices::AddUnownedController(IController* controller) { Core::kernel.addUnownedController(controller); }
void ScreenServices::ClearControllers() { Core::kernel.Clear(); }
void ScreenServices::FlushPosted() { Core::messageManager.FlushPosted(); }

void ScreenServices::DeleteLayers()
{
    // The stack points into the registry: empty it first.
    Core::screen.PopAllLayers();
    Core::gui.Clear();
}

// Returns the address of the global that is also updated and drawn above, so the caller must not
// delete it.
Core::InputScreen* ScreenServices::GetInputScreen() { return &Core::screen; }

Core::MessageSink* ScreenServices::GetMessageSink() { return &Core::messageManager; }
