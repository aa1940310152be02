#pragma once
// A check of drawing into a texture: a white square and "abc" in the font
// "AntiquaBold20" on a 100 x 100 target cleared to red, shown at the
// position. The picture is drawn again whenever the target is new or lost
// its contents.

#include <memory>
#include <string>

#include "gui/Widget.h"
#include "render/RenderTargetHolder.h"

namespace Render {
class Texture;
}

class OrlekTestWidget : public GUI::Widget {
public:
    OrlekTestWidget(const std::string& name, const TiXmlElement* xml);
    ~OrlekTestWidget() override;

    void Update(float dt) override;
    void Draw() override;

    Render::RenderTargetHolder& GetPicture() { return picture_; }
    const Render::Texture* GetTestTexture() const { return testTexture_.get(); }
    int GetRenderCount() const { return renderCount_; }

private:
    void RenderPicture();

    IPoint picturePosition_;
    float time_ = 0.0f;
    Render::RenderTargetHolder picture_;
    // Kept loaded, never drawn: the picture's upload is part of the check.
    std::unique_ptr<Render::Texture> testTexture_;
    int renderCount_ = 0;
};
