#pragma once
// A picture made of textured pieces, each at its own position: a background
// and layers over it, with the rectangle covering them all. Read from an XML
// description ("background" and "mapLayer" elements naming textures of the
// resource manager) or assembled piece by piece; drawn whole or cut to a
// rectangle. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/XmlForward.h"

namespace Render {
class Texture;
}

class LayeredPicture {
public:
    struct Piece {
        IPoint position;
        Render::Texture* texture = nullptr;  // owned by the resource manager

        // The texture's logical rectangle moved by the position.
        IRect Rect() const;
    };

    // Empty, bounds (0, 0, 295, 406).
    LayeredPicture();
    explicit LayeredPicture(const TiXmlElement* description);
    // The description is the file's first element.
    explicit LayeredPicture(const std::string& fileName);

    // Appends a piece; the bounds stay as they are.
    void AddPiece(Render::Texture* texture, int x, int y);
    // Every piece at its position, the whole picture moved by the point.
    void Draw(const FPoint& point);
    // For every piece, the part of its texture inside the clip rectangle, drawn
    // at (x, y); the piece's own position is not used here.
    void DrawClipped(int x, int y, const IRect& clip);

    const IRect& GetBounds() const { return bounds_; }
    const std::vector<std::shared_ptr<Piece>>& GetPieces() const { return pieces_; }

private:
    void Read(const TiXmlElement* description);
    void Append(const std::string& textureId, const IPoint& position);

    std::vector<std::shared_ptr<Piece>> pieces_;
    IRect bounds_;
};
