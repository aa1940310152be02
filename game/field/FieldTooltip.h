#pragma once
// The hint beside a square of the field: a tooltip placed beside its anchor
// (the square's centre) when it is requested, with an arrow pointing at the
// square. Near the top of the screen it sits below the square, near the bottom
// above it, and near the right edge it is mirrored to the square's left with
// its text unmirrored.

#include <string>

#include "foundation/IPoint.h"
#include "game/widgets/Tooltip.h"

class FieldTooltip : public Tooltip {
public:
    FieldTooltip();
    // The layout element "FieldTooltip" of the field's element.
    explicit FieldTooltip(const TiXmlElement* xml);

    void Show(const IPoint& anchor, const std::string& textId, float delay, float showTime);
    void Draw() override;
    void DrawBox() override;

    const IPoint& GetCorner() const { return corner_; }
    int GetMirrorAxis() const { return mirrorAxis_; }
    int GetBoxHeight() const { return boxHeight_; }
    bool IsMirrored() const { return mirrored_; }
    float GetArrowTilt() const { return arrowTilt_; }

private:
    void LoadArrows();

    IPoint corner_;
    int mirrorAxis_ = 0;
    int boxHeight_ = 0;
    int textHeight_ = 0;
    bool mirrored_ = false;
    Render::Texture* arrowTexture_ = nullptr;
    Render::Texture* arrowAngleTexture_ = nullptr;
    float arrowTilt_ = 0.0f;
};
