#pragma once
// A picture button for the game's extras: it lifts under the mouse (grows,
// its shadow moves away, it brightens) and on "Execute" opens a document
// below the installation folder, or starts the screensaver program.

#include <string>

#include "gui/Widget.h"

namespace Render {
class Texture;
}

// The installation folder from the stored value "InstallPath" followed by
// "Base\" (the value ends with its own separator); "" when there is no
// string value. The value lives in "Registry.xml" of the per-user
// configuration folder.
std::string GetRegistryInstallPath();
// The same from the text of such a file: a "Registry" root with "Value"
// elements ("name", "type", "data"); logs nothing.
std::string InstallPathFromRegistryText(const std::string& text);

namespace GUI {

class ExtrasButton : public Widget {
public:
    static constexpr float kHoverDuration = 0.15f;

    ExtrasButton(const std::string& name, const TiXmlElement* xml);

    // Only on an opaque pixel of the picture; never without one.
    bool HitTest(const IPoint& p) override;
    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    float GetHoverTime() const { return hoverTime_; }
    // The lift now: the picture's scale and the shadow's offset.
    float GetScale() const;
    FPoint GetShadowOffset() const;
    const std::string& GetLink() const { return link_; }

    // The screensaver program's file name (the setting "screensaver"); empty
    // starts nothing.
    static void SetScreensaverFileName(const std::string& fileName);
    static const std::string& GetScreensaverFileName();

private:
    // The hover's eased progress 0 .. 1.
    float Lift() const;
    void Execute() const;

    Render::Texture* texture_ = nullptr;
    Render::Texture* shadow_ = nullptr;
    float hoverTime_ = 0.0f;
    std::string link_;
};

}  // namespace GUI
