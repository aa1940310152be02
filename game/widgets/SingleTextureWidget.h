#pragma once
// One texture drawn at the widget position, optionally anchored so that a
// fraction of its size lies before the given position.

#include "gui/Widget.h"

namespace Render {
class Texture;
}

class SingleTextureWidget : public GUI::Widget {
public:
    SingleTextureWidget(const std::string& name, const TiXmlElement* xml);

    void Draw() override;

    Render::Texture* GetTexture() const { return texture_; }

protected:
    Render::Texture* texture_ = nullptr;
};
