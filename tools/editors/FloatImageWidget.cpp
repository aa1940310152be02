/*
 * Builds a small test picture once and then only shows it. The constructor and Update both call
 * MakePicture, which waits until the font is loaded; Draw shows the texture as soon as the image
 * has one.
 */
#include "tools/editors/FloatImageWidget.h"

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "render/FontTable.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

FloatImageWidget::FloatImageWidget(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name, xml), font_(xml ? Xml::ReadStringOr(xml, "font", "arial") : "arial"),
      texture_(xml ? Xml::ReadString(xml, "texture") : "")
{
    if (const TiXmlElement* position = xml ? xml->FirstChildElement("position") : nullptr)
        picturePosition_ = IPoint(Xml::ReadInt(position, "x"), Xml::ReadInt(position, "y"));
    MakePicture();
}

void FloatImageWidget::MakePicture()
{
    if (made_ || !Render::IsFontLoaded(font_)) return;
    // Set before the work starts, so a failure in MakeBlank or SetFont is not repeated on each
    // update.
    made_ = true;
    // Dark blue, opaque.
    if (!image_.MakeBlank(kWidth, kHeight, 0xFF402010u) || !image_.SetFont(font_)) return;
    image_.DrawString(8, kHeight - 30, "Float image");
    // Alignment 2 centres the string on the middle column, and the vertical centring puts the
    // middle of the line at row 36.
    image_.DrawString(kWidth / 2, 36, "scaled 1.5", 2, true, 1.5f);
    if (!texture_.empty()) {
        const std::string id = texture_[0] == '#' ? texture_.substr(1) : texture_;
        if (Core::resourceManager.HasTexture(id)) {
            Render::Texture* texture = Core::resourceManager.GetTexture(id);
            if (texture->NeedsUpload()) Core::resourceManager.UploadResource(id);
            image_.CopyTextureScaled(FloatImage::TextureBytes(*texture), kWidth - 72, kHeight - 72, 0.5f, false);
        }
    }
    image_.WriteBack();
}

void FloatImageWidget::Update(float)
{
    MakePicture();
}

void FloatImageWidget::Draw()
{
    if (Render::Texture* texture = image_.GetTexture())
        texture->Draw(picturePosition_);
}
