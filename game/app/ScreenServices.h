#pragma once
// The application's frame services over the screen, the controller manager,
// the message queue and the layer registry.

#include "app/FrameServices.h"

class ScreenServices : public Core::FrameServices {
public:
    void DispatchMessages() override;
    void UpdateScreen(float dt) override;
    void DrawScreen() override;
    std::string GetMainLayerName() const override;
    bool IsLayerOnScreen(const std::string& name) const override;
    void PopLayer() override;
    bool HasPendingControllers() const override;
    void AttachPendingControllers() override;
    void UpdateControllers(float dt) override;
    void AddUnownedController(IController* controller) override;
    void ClearControllers() override;
    void FlushPosted() override;
    void DeleteLayers() override;
    Core::InputScreen* GetInputScreen() override;
    Core::MessageSink* GetMessageSink() override;
};
