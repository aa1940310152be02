#pragma once
// The cross-promotion panel's pieces: plain items drawn in yBound order, the
// "try more" button, and one animated icon per promoted game.

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"

class HandButtonSimple;
class TText;
class Tooltip;

namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

namespace MKG {

using Node = rapidxml::xml_node<char>;

// "%d" of the attribute; absent or not a number is 0.
int Int(const Node* node, const char* name);
// The picture file as a texture of its own, decoded and uploaded; null when
// the file cannot be read.
std::unique_ptr<Render::Texture> LoadPicture(const std::string& path);
// One of the links at random; nothing without links.
void OpenRandomLink(const std::vector<std::string>& links);

}  // namespace MKG

class MKGBaseItem {
public:
    MKGBaseItem(const MKG::Node* element);
    virtual ~MKGBaseItem() = default;

    virtual void Draw() {}
    virtual void Update(float) {}
    virtual void MouseMove(const IPoint&) {}
    virtual bool MouseDown(const IPoint&) { return false; }
    virtual void MouseUp(const IPoint&) {}
    virtual int GetYBound() const { return yBound_; }
    virtual std::string GetType() const { return type_; }
    virtual bool Contains(const IPoint&) const { return false; }

protected:
    int x_ = 0;
    int y_ = 0;
    int yBound_ = 0;
    std::string type_;
};

class MKGTexture : public MKGBaseItem {
public:
    explicit MKGTexture(const MKG::Node* element);
    void Draw() override;

private:
    Render::Texture* texture_ = nullptr;
};

class MKGButton : public MKGBaseItem {
public:
    MKGButton(const MKG::Node* element, GUI::Widget* owner);
    ~MKGButton() override;

    void Draw() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    bool Contains(const IPoint& p) const override;

    std::vector<std::string> links;
    HandButtonSimple& GetHandButton() { return *hand_; }

private:
    std::unique_ptr<Render::Texture> normal_, active_, pressed_;
    std::unique_ptr<HandButtonSimple> hand_;
    bool isPressed_ = false;
};

class MKGIcon {
public:
    enum State { Hidden = 0, Appearing = 1, Shown = 2 };

    MKGIcon(std::string name, std::vector<std::string> links);
    ~MKGIcon();

    // From the resources file's link, the layout slot, the delay and the
    // tooltip settings. False when the picture cannot be read: the icon is
    // then left out.
    bool SetUp(const MKG::Node* link, const IPoint& position, const std::string& dir, float delay,
               const MKG::Node* tooltip);
    bool IsPlaced() const { return picture_ != nullptr; }

    void Appear();
    void Update(float dt);
    void MouseMove(const IPoint& p);
    bool MouseDown(const IPoint& p);
    // Opens a link only when allowed.
    void MouseUp(const IPoint& p, bool mayOpen);
    void Draw();
    // Strictly inside the picture.
    bool IsOver(const IPoint& p) const;

    const std::string& GetName() const { return name_; }
    const std::vector<std::string>& GetLinks() const { return links_; }
    int GetState() const { return state_; }
    float GetDelay() const { return delay_; }
    float GetHoverTime() const { return hoverTime_; }
    const IPoint& GetPosition() const { return position_; }
    Tooltip* GetTooltip() const { return tooltip_.get(); }
    const std::shared_ptr<TText>& GetDescription() const { return description_; }

private:
    std::shared_ptr<TText> description_;
    std::string name_;
    int state_ = Hidden;
    std::unique_ptr<Render::Texture> picture_;
    Render::Texture* frame_ = nullptr;
    float hoverTime_ = 0.0f;
    float hoverDuration_ = 0.15f;
    float appearTime_ = 0.0f;
    float appearDuration_ = 0.4f;
    float countdown_ = 0.0f;
    float delay_ = 0.0f;
    SplinePath<float> offsetCurve_;
    SplinePath<float> tiltCurve_;
    IPoint position_;
    bool pressed_ = false;
    bool mouseOver_ = false;
    std::vector<std::string> links_;
    std::unique_ptr<Tooltip> tooltip_;
};
