#pragma once
// A software picture of float pixels over a texture: made blank, from a picture
// file or from a texture of the resource manager, it takes bitmap-font text
// (plain, aligned and scaled, or a laid-out text) and texture regions blended
// in, and is written back into the texture's bytes. For trying out text
// rendered into textures.
//
// Rows are in the texture's order, bottom-up: pixel (x, y) has y from the
// bottom, as the 2D drawing does.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"

class TText;

namespace Render {
class BitmapFont;
class Texture;
}  // namespace Render

struct FloatPixel {
    float a = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float weight = 1.0f;

    FloatPixel() = default;
    // Alpha in bits 24..31, red 0..7, green 8..15, blue 16..23; weight 0.
    explicit FloatPixel(uint32_t packed);
    // Weight 0.
    FloatPixel(float alpha, float red, float green, float blue) : a(alpha), r(red), g(green), b(blue), weight(0.0f) {}

    void Set(float alpha, float red, float green, float blue) { *this = FloatPixel(alpha, red, green, blue); }
    // Each channel x 255, truncated.
    Color ToColor() const;
    FloatPixel operator+(const FloatPixel& o) const { return FloatPixel(a + o.a, r + o.r, g + o.g, b + o.b); }
    FloatPixel operator*(float f) const { return FloatPixel(a * f, r * f, g * f, b * f); }
};

class FloatImage {
public:
    // Pixel bytes in blue, green, red, alpha order, rows bottom-up.
    struct Bytes {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> bgra;
        bool Empty() const { return bgra.empty(); }
    };

    FloatImage();
    ~FloatImage();
    FloatImage(const FloatImage&) = delete;
    FloatImage& operator=(const FloatImage&) = delete;

    // A new width x height texture of its own, every pixel the packed colour
    // (as FloatPixel reads it). False for a size that is not positive.
    bool MakeBlank(int width, int height, uint32_t colour);
    // A texture of its own decoded from the picture file. False (logged) when
    // the file is missing or not of 4 or 3 bytes a pixel.
    bool MakeFromFile(const std::string& path);
    // The resource manager's texture (a leading "#" is dropped), not owned; its
    // bytes are read from the device. False (logged) for an unknown id.
    bool MakeFromTexture(const std::string& id);

    // The texture's bytes become the float pixels, weight 0.
    void ReadPixels();

    // A working copy of the bitmap font's picture; false (logged) when the
    // font is unknown or its picture has no bytes.
    bool SetFont(const std::string& name);
    // The text's characters from (x, y): blanks advance by the font's space,
    // glyphs are blended in at their bearing, 2 x the margin below y.
    void DrawString(int x, int y, const std::string& text);
    // Alignment 0 left, 1 right, 2 centred on x by the string's width; the
    // vertical centring takes half a line off y; each glyph resampled by the scale.
    void DrawString(int x, int y, const std::string& text, int alignment, bool centreVertically, float scale);
    // Line by line, word by word in each word's own font.
    void DrawText(int x, int y, TText& text);

    // The texture's region drawn at (x, y) with the glyphs' blending; the
    // destination alpha stays at least 1 unless keepOpaque is false.
    void CopyTexture(const Bytes& source, int x, int y, bool premultiplied, bool keepOpaque = true);
    // The same resampled by the scale, through two 800 x 600 scratch images.
    void CopyTextureScaled(const Bytes& source, int x, int y, float scale, bool premultiplied);

    // Every pixel as a Color into the texture's bytes, then the device
    // texture is given the new bytes.
    void WriteBack();

    // The bytes of a texture: its kept pixels, else its device texture's.
    static Bytes TextureBytes(Render::Texture& texture);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const FloatPixel& At(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    FloatPixel& At(int x, int y) { return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    Render::Texture* GetTexture() const { return texture_; }
    const Bytes& GetBytes() const { return bytes_; }
    const std::string& GetFontName() const { return fontName_; }

private:
    // Takes the texture's sizes and uploads it from the own bytes.
    void Adopt(std::unique_ptr<Render::Texture> texture);
    int StringWidth(const std::string& text) const;
    // A glyph's rectangle in the font picture, rounded to pixels.
    bool GlyphRect(int32_t code, int& gx, int& gy, int& gw, int& gh) const;
    // Blends the source rectangle in at (x, y); clipped to both pictures.
    void Blend(const Bytes& source, int sx, int sy, int w, int h, int x, int y, bool premultiplied, bool keepOpaque);
    // The source rectangle spread over a grid scaled by s, then blended in.
    void Resample(const Bytes& source, int sx, int sy, int w, int h, int x, int y, float s, bool premultiplied);

    std::unique_ptr<Render::Texture> owned_;
    Render::Texture* texture_ = nullptr;
    Bytes bytes_;
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<Render::BitmapFont> font_;
    std::string fontName_;
    Bytes fontBytes_;
    std::vector<FloatPixel> pixels_;
};
