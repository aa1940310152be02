/*
 * Declares three widgets that answer the same mouse calls in different ways. SmoothButton works
 * from flags and posts its press on release, with a delay between one and the next. Button runs a
 * four-state machine whose signal mode says whether hovering, pressing or both drive it, and
 * CheckButton flips a flag on a press. The first two own a FadingPicture and switch its texture as
 * their state changes.
 */
#pragma once
// The stock buttons: SmoothButton ("Button"), the state-machine Button
// ("OldButton") and the two-state CheckButton ("CheckBox").

#include <memory>
#include <string>

#include "gui/FadingPicture.h"
#include "gui/TText.h"
#include "gui/Widget.h"

namespace GUI {

class SmoothButton : public Widget {
public:
    SmoothButton(const std::string& name, const TiXmlElement* xml);
    ~SmoothButton() override;

    bool HitTest(const IPoint& p) override;
    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsEnabled() const { return enabled_; }
    // Dereferences face_ unchecked, which holds because the constructor always makes one.
    const FadingPicture& GetFace() const { return *face_; }
    const IPoint& GetCaptionOffset() const { return captionOffset_; }

private:
    void ChangeFace(Render::Texture* texture, TText* caption);

    // Negative while a new press message is held back; zero or above lets the next one out.
    float pressDelay_ = 0.0f;
    IPoint captionOffset_;
    TText pressedText_;
    int orientation_ = 0;
    Render::Texture* normal_ = nullptr;
    Render::Texture* pressedTexture_ = nullptr;
    Render::Texture* active_ = nullptr;
    Render::Texture* deactive_ = nullptr;
    std::unique_ptr<FadingPicture> face_;
    bool enabled_ = true;
    bool sounds_ = true;
};

class Button : public Widget {
public:
    enum State { Normal = 0, Active = 1, Pressed = 2, Deactive = 3 };
    // Input goes down on a mouse press and Output on hover. Both goes down on a press, lets go
    // when the pointer leaves and goes down again if it returns still held.
    enum Signal { Input = 0, Output = 1, Both = 2 };

    Button(const std::string& name, const TiXmlElement* xml);
    ~Button() override;

    bool HitTest(const IPoint& p) override;
    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int GetState() const { return state_; }
    int GetSignal() const { return signal_; }
    const IPoint& GetCaptionOffset() const { return captionOffset_; }

private:
    bool ChangeState(int state);
    void ShowState();
    void Press();
    void Release();
    void Click();
    Render::Texture* StateTexture(int state) const;

    std::string overSample_;
    std::string pressSample_;
    IPoint captionOffset_;
    TText pressedText_;
    int signal_ = Input;
    int orientation_ = 0;
    Render::Texture* normal_ = nullptr;
    Render::Texture* pressedTexture_ = nullptr;
    Render::Texture* active_ = nullptr;
    Render::Texture* deactive_ = nullptr;
    std::unique_ptr<FadingPicture> face_;
    // Set when the XML gives a clientRect: the rectangle is then neither turned nor tested for
    // transparent pixels.
    bool clientRect_ = false;
    int state_ = Normal;
};

class CheckButton : public Widget {
public:
    CheckButton(const std::string& name, const TiXmlElement* xml);

    bool MouseDown(const IPoint& p) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    bool GetState() const { return state_; }
    const IPoint& GetCaptionOffset() const { return captionOffset_; }

private:
    // Stands when the XML has no textPosition.
    IPoint captionOffset_{50, 0};
    Render::Texture* off_ = nullptr;
    Render::Texture* on_ = nullptr;
    bool state_ = false;
};

}  // namespace GUI
