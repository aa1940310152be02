/*
 * Keeps an ordered list of textured pieces and draws them in that order, so later ones cover
 * earlier ones. Descriptions go through Read, which passes the background and then each layer to
 * Append, where textures are looked up by id and the bounds grow. Draw leaves the offset to the
 * device matrix, while DrawClipped works out target rectangles and texture coordinates itself.
 */
#include "render/LayeredPicture.h"

#include "foundation/Log.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

IRect LayeredPicture::Piece::Rect() const
{
    // Without a texture the piece still has a place, but no area.
    return texture ? texture->GetRect().MovedBy(position.x, position.y) : IRect(position, 0, 0);
}

LayeredPicture::LayeredPicture() : bounds_(0, 0, 295, 406) {}

LayeredPicture::LayeredPicture(const TiXmlElement* description)
{
    Read(description);
}

LayeredPicture::LayeredPicture(const std::string& fileName)
{
    const std::unique_ptr<Xml::TiXmlDocument> document = Xml::LoadDocument(fileName);
    // A document that did not load gives a null element, and the picture stays without pieces.
    Read(document ? document->RootElement() : nullptr);
}

void LayeredPicture::Append(const std::string& textureId, const IPoint& position)
{
    auto piece = std::make_shared<Piece>();
    piece->texture = Core::resourceManager.GetTexture(textureId);
    piece->position = position;
    // The first piece replaces the bounds instead of joining them, so their starting value does
    // not count.
    bounds_ = pieces_.empty() ? piece->Rect() : bounds_.Union(piece->Rect());
    pieces_.push_back(std::move(piece));
}

void LayeredPicture::Read(const TiXmlElement* description)
{
    if (!description)
        return;
    const TiXmlElement* background = description->FirstChildElement("background");
    if (background)
        Append(Xml::ReadString(background, "texture2D"), IPoint(0, 0));
    else
        LogError("Layered picture without \"background\": its bounds cover the layers only");
    for (const TiXmlElement* layer = description->FirstChildElement("mapLayer"); layer;
         layer = layer->NextSiblingElement("mapLayer"))
        Append(Xml::ReadString(layer, "texture2D"), IPoint(layer));
}

void LayeredPicture::AddPiece(Render::Texture* texture, int x, int y)
{
    auto piece = std::make_shared<Piece>();
    piece->texture = texture;
    piece->position = IPoint(x, y);
    pieces_.push_back(std::move(piece));
}

void LayeredPicture::Draw(const FPoint& point)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(point.x, point.y, 0.0f));
    for (const std::shared_ptr<Piece>& piece : pieces_)
        if (piece->texture)
            piece->texture->Draw(piece->position);
    Render::device->PopMatrix();
}

void LayeredPicture::DrawClipped(int x, int y, const IRect& clip)
{
    for (const std::shared_ptr<Piece>& piece : pieces_) {
        if (!piece->texture)
            continue;
        const IRect t = piece->texture->GetRect();
        // The clip is in the texture's own logical coordinates, not in those of the picture.
        const IRect r = t.Intersection(clip);
        // Also keeps zero sizes away from the divisions below.
        if (r.width <= 0 || r.height <= 0 || t.width <= 0 || t.height <= 0)
            continue;
        const float w = float(t.width), h = float(t.height);
        // The order is left, right, top, bottom, as fractions of the texture. For a 100 x 50
        // texture at (0, 0) and a 50 x 20 clip at (25, 10) this gives 0.25, 0.75, 0.2, 0.6.
        const FRect uv(float(r.x - t.x) / w, float(r.x + r.width - t.x) / w, float(r.y - t.y) / h,
                       float(r.y + r.height - t.y) / h);
        piece->texture->Bind(0, 0);
        Render::DrawRectUV(r.MovedTo(x, y), uv);
    }
}
