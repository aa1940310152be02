#pragma once
// A bitmap font as it is read from its files: the picture "<path>" and the
// description "<path>.txt" (metrics, then one line per glyph with its cell in
// the picture). The record lives while one declaration is read and then fills
// the font table's BitmapFont.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Render {

class BitmapFont;
class Texture;

class FontDescription {
public:
    // Glyph counts above this are taken as this many.
    static constexpr int MaxGlyphLines = 65536;

    struct GlyphLine {
        int code = 0;
        int a = 0;  // pixels before the glyph
        int b = 0;  // the glyph's width
        int c = 0;  // pixels after it
        int x = 0;  // the cell's left edge in the picture
        int y = 0;  // the cell's row, bottom-up once read
    };

    explicit FontDescription(std::string fontName) : name(std::move(fontName)) {}

    // With upload, decodes and uploads the picture (under the decode-buffer
    // lock); without, reads only its size. Then reads the description file; a
    // missing one leaves the metrics 0 and no glyphs.
    void Load(const std::string& path, bool upload, int pixelType);
    // The description's lines; nextLine gives false at the end. The picture
    // height turns the glyph rows bottom-up. `path` names the font in errors.
    void ReadDescription(const std::function<bool(std::string&)>& nextLine, int pictureHeight,
                         const std::string& path);
    // The font table's record gets the metrics, the picture and every glyph.
    void CopyTo(BitmapFont& font) const;
    // Glyph line i; false (and nothing set) outside the list.
    bool GetGlyph(int index, int& code, int& a, int& b, int& c, int& x, int& y) const;
    int GlyphCount() const { return int(glyphs.size()); }

    std::string name;
    std::shared_ptr<Texture> texture;  // null when not uploaded
    int lineHeight = 0;
    int spacing = 0;
    int spaceWidth = 0;
    int margin = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    float narrowSpaceFactor = 0.0f;
    float scale = 1.0f;
    std::vector<GlyphLine> glyphs;
};

}  // namespace Render
