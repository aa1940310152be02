/*
 * Draws a small picture into a render target and shows that target on screen. The constructor sets
 * up the target, loads a texture and draws the picture once. Update draws it again when the target
 * is absent, empty or recreated, and Draw shows nothing while one of those holds, so a lost target
 * leaves a gap until the next Update.
 */
#include "tools/editors/OrlekTestWidget.h"

#include <mutex>
#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/Image.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

OrlekTestWidget::OrlekTestWidget(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name, xml), picture_(100, 100, false, false)
{
    if (const TiXmlElement* position = xml ? xml->FirstChildElement("position") : nullptr)
        picturePosition_ = IPoint(Xml::ReadInt(position, "x"), Xml::ReadInt(position, "y"));
    picture_.SetFilter(1);
    picture_.SetAddressMode(1);
    {
        // One lock covers both the load and the upload; its scope closes before RenderPicture,
        // which runs without it.
        std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
        testTexture_ = Render::Texture::TextureFromPath("textures/cur_normal.png", false, 1);
        if (testTexture_)
            testTexture_->Upload();
    }
    RenderPicture();
}

OrlekTestWidget::~OrlekTestWidget()
{
    picture_.Release();
    if (testTexture_)
        testTexture_->Release();
}

void OrlekTestWidget::RenderPicture()
{
    Render::RenderDeviceImpl& device = *Render::device;
    picture_.BeginRender(Color(255, 0, 0, 255));
    device.EnableTexturing(false);
    Render::PushColor(Color(255, 255, 255));
    Render::DrawRect(IRect(10, 10, 80, 80));
    Render::PopColor();
    // Texturing was off only for the plain square and has to be on again before the text is
    // printed.
    device.EnableTexturing(true);
    Render::BindFont("AntiquaBold20");
    Render::PrintTextAt(18, 18, "abc");
    picture_.EndRender();
    ++renderCount_;
}

void OrlekTestWidget::Update(float dt)
{
    time_ += dt;
    if (!picture_.HasTarget() || !picture_.HasContent() || picture_.WasRecreated())
        RenderPicture();
}

void OrlekTestWidget::Draw()
{
    if (!picture_.HasTarget() || !picture_.HasContent() || picture_.WasRecreated())
        return;
    picture_.DrawTransformed(FPoint(static_cast<float>(picturePosition_.x), static_cast<float>(picturePosition_.y)));
}
