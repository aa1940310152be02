#pragma once
// One object picture of a hidden-object or spot-the-difference picture: its
// texture with the hit mask kept, its place, turn, zoom and tint, and what it
// does when found: the pulse and crumble into dots (hidden object), the fade
// (spot the difference) or the shadow's fade. Picture coordinates throughout;
// texel rows are the hit mask's rows, bottom-up.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/KeySpline.h"
#include "game/questeffects/HoDot.h"

class EffectText;
class TiXmlElement;

namespace Render {
class Texture;
}

namespace Ho {

enum class ItemState { Decor, Hidden, Found, DifferenceFound, Gone, ShadowFading };

class Item {
public:
    static constexpr float kFoundDuration = 1.3f;
    static constexpr float kDifferenceDuration = 0.6f;
    static constexpr float kShadowDuration = 0.5f;

    // Reads one "picture" element. missing, when given, receives the name of
    // the first required attribute the element lacks (empty when none), and
    // alphaClamped whether "alpha" lay outside 0 .. 255. The texture is decoded
    // and uploaded here: the caller runs on the main thread.
    Item(const std::string& texturePath, const TiXmlElement* picture, std::string* missing = nullptr,
         bool* alphaClamped = nullptr);
    ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    void DrawAt(float scale, float extraAngle, const FPoint& position);
    void DrawAnimated();
    void DrawStatic();
    void DrawDecor();
    void DrawDifference();
    void Update(float dt);

    bool HitTest(const FPoint& point) const;
    bool HitTestNear(const FPoint& point) const;
    FPoint TexelToScene(int row, int column, float factor) const;
    std::vector<FPoint> SampleTexels(float probability) const;

    // titleList may be null: the dots then fly to (0, 0) and no title is told.
    void StartFoundPulse(EffectText* titleList);
    void StartDifferenceFade();
    void StartShadowFade();

    const std::string& GetObjectId() const { return objectId_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetGroup() const { return group_; }
    const std::string& GetShadow() const { return shadow_; }
    bool IsHidden() const { return state_ == ItemState::Hidden; }
    bool IsDecorOrHidden() const { return state_ == ItemState::Decor || state_ == ItemState::Hidden; }
    bool HasShadow() const { return !shadow_.empty(); }
    bool HasDots() const { return !dots_.empty(); }
    ItemState GetState() const { return state_; }
    const FPoint& GetPosition() const { return position_; }
    float GetAngle() const { return angle_; }
    float GetXZoom() const { return xZoom_; }
    float GetYZoom() const { return yZoom_; }
    const Color& GetColor() const { return color_; }
    const IPoint& GetHotspot() const { return hotspot_; }
    Render::Texture* GetTexture() const { return texture_.get(); }
    const std::vector<Dot>& GetDots() const { return dots_; }
    // The dots' own texel places, rounded, in the order of GetDots.
    const std::vector<IPoint>& GetDotOwnPositions() const { return dotOwns_; }
    int GetVisibleDotCount() const { return visibleDots_; }
    bool IsTitleStruck() const { return titleStruck_; }
    float GetTimer() const { return timer_; }

    // Whether the texel (row from the bottom, column) is opaque.
    bool IsOpaqueTexel(int row, int column) const;
    int TexelRows() const;
    int TexelColumns() const;

private:
    void Crumble();
    void StrikeTitle();

    FPoint position_;
    float angle_ = 0.0f;
    float xZoom_ = 1.0f;
    float yZoom_ = 1.0f;
    bool visible_ = false;
    bool enabled_ = false;
    Color color_;
    std::unique_ptr<Render::Texture> texture_;
    IPoint hotspot_;
    std::string objectId_;
    std::string name_;
    std::string group_;
    std::string shadow_;
    ItemState state_ = ItemState::Gone;
    EffectText* titleList_ = nullptr;
    float timer_ = 0.0f;
    KeySpline pulse_;
    std::vector<Dot> dots_;
    std::vector<IPoint> dotOwns_;
    int visibleDots_ = 0;
    bool titleStruck_ = false;
    bool crumbled_ = false;
};

}  // namespace Ho
