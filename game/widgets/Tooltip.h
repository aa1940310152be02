#pragma once
// The game's hint box: a text-table entry on a nine-part frame, with an
// optional shadow, that appears after a delay, pops in and fades, stays for a
// while or until hidden, and keeps itself inside the screen on the right and
// at the top. A plain object embedded in its owner, which configures it from a
// layout element and drives it every frame.

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/SplinePath.h"

class TiXmlElement;
class TText;

namespace Render {
class Texture;
}

class Tooltip {
public:
    enum State { Hidden = 0, Waiting = 1, Appearing = 2, Shown = 3, Hiding = 4 };

    Tooltip();
    // The layout element's children ("leftPos", "rightPos", "texture",
    // "spacingTexture", "spacingText", "shadow", "times", "explicitPos",
    // "scalePos"); both readers read the same names.
    explicit Tooltip(const TiXmlElement* xml);
    explicit Tooltip(const rapidxml::xml_node<char>* xml);
    virtual ~Tooltip();

    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // Places and draws the whole tooltip.
    virtual void Draw();
    // The nine-part frame of the texture bound at stage 0, into `box_`.
    virtual void DrawBox();

    // The text-table entry, laid out again, then Show. The shorter forms use
    // the layout's delay and a show time of 0 (until hidden).
    void SetText(const std::string& textId);
    void SetText(const std::string& textId, float delay);
    void SetText(const std::string& textId, float delay, float showTime);
    // Requests the tooltip with this text: waits `delay`, then stays for
    // `showTime` seconds (0: until hidden).
    void Show(std::shared_ptr<TText> text, float delay, float showTime);
    void Hide();
    // Hidden at once.
    void Reset();
    void Update(float dt);
    // Only for a tooltip with a fixed anchor ("explicitPos").
    void SetAnchor(int x, int y);

    bool IsVisible() const { return state_ == Appearing || state_ == Shown || state_ == Hiding; }
    bool IsShown() const { return state_ == Shown; }
    bool IsHiding() const { return state_ == Hiding; }
    bool ShowTimeOver() const { return showTime_ < shownClock_; }
    const std::string& GetTextId() const { return textId_; }
    float GetLayoutDelay() const { return layoutDelay_; }
    // The box width for the current text and margins.
    int GetBoxWidth() const;

    int GetState() const { return state_; }
    TText* GetShownText() const { return text_.get(); }
    // 0 .. 1 by the fade curves; 0 while hidden or waiting.
    float GetAlpha() const;
    float GetScale() const;
    // The frame rectangle of the last draw.
    const IRect& GetBox() const { return box_; }

protected:
    // The text's laid-out size, (0, 0) without a text.
    IPoint TextSize() const;
    IPoint BoxSize() const;
    // The fade's progress 0 .. 1 while appearing or hiding.
    float Progress() const;

    IPoint leftPos_;
    IPoint rightPos_;
    IPoint shadowOffset_;
    float appearTime_ = 0.2f;
    float showDelay_ = 0.5f;
    float layoutDelay_ = 0.0f;
    float showTime_ = 0.0f;
    int screenHeight_ = 0;
    int screenWidth_ = 0;
    float fadeClock_ = 0.0f;
    int state_ = Hidden;
    // A text-table entry, shared so that a cleared or reloaded table never
    // leaves the tooltip dangling.
    std::shared_ptr<TText> text_;
    // left, right, bottom, top
    int textureMargins_[4] = {0, 0, 0, 0};
    Render::Texture* texture_ = nullptr;
    int textMargins_[4] = {0, 0, 0, 0};
    IRect box_;
    SplinePath<float> scaleCurve_;
    SplinePath<float> alphaCurve_;
    float waitClock_ = 0.0f;
    float shownClock_ = 0.0f;
    std::string textId_;
    bool followMouse_ = true;
    bool shadowEnabled_ = false;
    Render::Texture* shadowTexture_ = nullptr;
    IPoint explicitPos_;
    FPoint scalePivot_;

private:
    template <class Form>
    void ReadLayout(const typename Form::Node* xml);
};
