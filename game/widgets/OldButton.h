#pragma once
// The game's push button on a layer: one texture per state (normal, hover,
// pressed, disabled), its own caption, optionally turned by quarter turns.
// It posts (name, "down") on a press and (name, "press") on a release over it;
// "Active" with 0 or 1 disables or enables it.

#include "foundation/Color.h"
#include "gui/Widget.h"

#include <string>

class OldButton : public GUI::Widget {
public:
    // The child elements in document order; the element's own "freeze",
    // "static" and "visible" are not read.
    OldButton(const std::string& name, const TiXmlElement* xml);

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    bool IsEnabled() const { return enabled_; }
    int GetOrientation() const { return orientation_; }
    const IPoint& GetTextPosition() const { return textPosition_; }
    const std::string& GetCaption() const { return caption_; }
    // The texture the next Draw shows; null when that state has none.
    Render::Texture* CurrentTexture() const;
    // The caption's colour in the current state.
    Color CurrentTextColor() const;

private:
    void ReadElement(const TiXmlElement* element, IRect& rect);

    std::string fontName_ = "arial";
    Color normalColor_{0, 255, 0, 255};
    Color pressedColor_{0, 150, 0, 255};
    Color disabledColor_{150, 150, 150, 255};
    float textScale_ = 1.0f;
    IPoint textPosition_;
    int orientation_ = 0;
    Render::Texture* normal_ = nullptr;
    Render::Texture* pressedTexture_ = nullptr;
    Render::Texture* active_ = nullptr;
    Render::Texture* deactive_ = nullptr;
    bool enabled_ = true;
    std::string caption_;
};
