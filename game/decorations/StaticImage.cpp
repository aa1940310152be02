/*
 * Shows a still picture that the XML places by its centre and the code keeps as a top-left
 * rectangle. Construction loads the texture, then derives the rectangle and the texture
 * coordinates from its size; drawing just uses these stored values. Moving changes the rectangle,
 * and saving adds half the size back to recover the centre. The second class follows the same path
 * but takes its texture coordinates from the other end of the texture's height.
 */
#include "game/decorations/StaticImage.h"

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "render/Draw2D.h"
#include "render/Texture.h"

StaticImage::StaticImage(const Node& element) : Ryushka(element)
{
    const Node* textureNode = RequireChild(element, "Texture");
    if (!RequireAttributes(textureNode, {"name"}))
        return;
    textureName = ReadText(textureNode, "name");
    texture = AddTexture(textureName);
    if (!texture)
        return;
    // Position is optional here; without it the picture is centred on the origin.
    IPoint at(0, 0);
    if (const Node* position = element.first_node("Position")) {
        if (!RequireAttributes(position, {"x", "y"}))
            return;
        at = IPoint(ReadInt(position, "x"), ReadInt(position, "y"));
    }
    const IRect size = texture->GetRect();
    const IRect allocated = texture->GetAllocatedRect();
    // The integer halves cancel out between loading and saving: width 101 at x 200 gives rect.x
    // 150, and 150 + 50 is 200 again.
    rect = IRect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
    uv[0] = 0.0f;
    // The picture may fill just part of the allocated texture: 100 pixels of 128 give 0.78125. An
    // allocated size of zero gives 0 instead of a division by zero.
    uv[1] = allocated.width > 0 ? static_cast<float>(size.width) / allocated.width : 0.0f;
    uv[2] = 0.0f;
    uv[3] = allocated.height > 0 ? static_cast<float>(size.height) / allocated.height : 0.0f;
    centre = IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void StaticImage::MoveTo(const IPoint& topLeft)
{
    rect.x = topLeft.x;
    rect.y = topLeft.y;
    // Has to follow the rectangle, since RyushkaCone draws and saves from centre.
    centre = IPoint(topLeft.x + rect.width / 2, topLeft.y + rect.height / 2);
}

void StaticImage::DrawPicture() const
{
    if (texture)
        texture->DrawInRectUV(rect, uv[0], uv[1], uv[2], uv[3]);
}

void StaticImage::Draw() { DrawPicture(); }

void StaticImage::SaveTexture(TiXmlElement& element) const
{
    Xml::AddChild(&element, "Texture")->SetAttribute("name", textureName);
}

void StaticImage::SavePosition(TiXmlElement& element) const
{
    const IRect size = texture ? texture->GetRect() : rect;
    TiXmlElement* position = Xml::AddChild(&element, "Position");
    position->SetAttribute("x", rect.x + size.width / 2);
    position->SetAttribute("y", rect.y + size.height / 2);
}

void StaticImage::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "StaticImage");
    if (!e)
        return;
    SaveTexture(*e);
    SavePosition(*e);
}

TestRyushka::TestRyushka(const Node& element) : Ryushka(element)
{
    const Node* textureNode = RequireChild(element, "Texture");
    const Node* position = RequireChild(element, "Position");
    if (!RequireAttributes(textureNode, {"name"}) || !RequireAttributes(position, {"x", "y"}))
        return;
    textureName = ReadText(textureNode, "name");
    texture = AddTexture(textureName);
    if (!texture)
        return;
    const IRect size = texture->GetRect();
    const IRect allocated = texture->GetAllocatedRect();
    rect = IRect(ReadInt(position, "x") - size.width / 2, ReadInt(position, "y") - size.height / 2, size.width,
                 size.height);
    uv[0] = 0.0f;
    uv[1] = allocated.width > 0 ? static_cast<float>(size.width) / allocated.width : 0.0f;
    // The picture's share is measured back from 1: 100 rows of 128 give a range of 0.21875 to 1.
    uv[2] = allocated.height > 0 ? 1.0f - static_cast<float>(size.height) / allocated.height : 0.0f;
    uv[3] = 1.0f;
}

void TestRyushka::MoveTo(const IPoint& topLeft)
{
    rect.x = topLeft.x;
    rect.y = topLeft.y;
}

void TestRyushka::Draw()
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    Render::DrawRectUVOriented(rect, uv[0], uv[1], uv[2], uv[3], 0);
}

void TestRyushka::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "TestRyushka");
    if (!e)
        return;
    Xml::AddChild(e, "Texture")->SetAttribute("name", textureName);
    TiXmlElement* position = Xml::AddChild(e, "Position");
    position->SetAttribute("x", rect.x + rect.width / 2);
    position->SetAttribute("y", rect.y + rect.height / 2);
}
