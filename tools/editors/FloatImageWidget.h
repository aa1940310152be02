#pragma once
// The float image tried out on a developer screen: text of the font
// ("arial" unless "font" says otherwise) plain and scaled, and a region of the
// texture "texture" (when given) half size, rendered into a 256 x 96 float
// image, written back into its texture and shown at the position. The picture
// is made once the font is loaded.

#include <memory>
#include <string>

#include "gui/Widget.h"
#include "tools/editors/FloatImage.h"

class FloatImageWidget : public GUI::Widget {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 96;

    FloatImageWidget(const std::string& name, const TiXmlElement* xml);

    void Update(float dt) override;
    void Draw() override;

    bool IsMade() const { return made_; }
    const FloatImage& GetImage() const { return image_; }

private:
    void MakePicture();

    IPoint picturePosition_;
    std::string font_;
    std::string texture_;
    FloatImage image_;
    bool made_ = false;
};
