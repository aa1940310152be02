/*
 * Draws text and texture regions on the CPU into an array of float pixels and hands the result
 * back to a texture. One of the Make methods has to succeed first: it fills bytes_ with 8-bit
 * pixels, which ReadPixels turns into pixels_, the array the drawing methods work on. Text also
 * needs a font from SetFont. Unscaled drawing goes straight to Blend, while scaled drawing passes
 * through GridOf and Spread inside Resample and then ends in Blend as well. Nothing drawn reaches
 * bytes_ or the texture until WriteBack is called.
 */
#include "tools/editors/FloatImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "foundation/FPoint.h"
#include "foundation/LanguageSettings.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "gui/TLine.h"
#include "gui/TText.h"
#include "gui/TWord.h"
#include "render/BitmapFont.h"
#include "render/FontTable.h"
#include "render/Image.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

// The scratch pictures of a scaled copy: a region and its resampled form
// never grow past them.
constexpr int kScratchWidth = 800;
constexpr int kScratchHeight = 600;

// Truncates rather than rounds, so 0.5 gives 127.5 and then 127. Sums above 1 or below 0 are held
// to 255 and 0 before the cast, which would be undefined for a float outside the byte's range.
uint8_t ToByte(float channel)
{
    const float v = channel * 255.0f;
    if (!(v > 0.0f)) return 0;  // NaN too
    return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}

// The source rectangle, clipped to the source, as float pixels of weight 0.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<FloatPixel> pixels;
    FloatPixel& At(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Negative sx or sy cuts columns or rows off the front without moving the far edge: sx = -3 with w
// = 10 leaves source columns 0 to 6, a grid 7 wide. The caller has to shift its drawing position
// by the same 3, as the grid doesn't record the cut.
Grid GridOf(const FloatImage::Bytes& source, int sx, int sy, int w, int h, int maxWidth, int maxHeight)
{
    Grid grid;
    const int x0 = std::max(sx, 0);
    const int y0 = std::max(sy, 0);
    const int x1 = std::min({sx + std::max(w, 0), source.width, x0 + maxWidth});
    const int y1 = std::min({sy + std::max(h, 0), source.height, y0 + maxHeight});
    // No overlap gives a 0 x 0 grid, which the loops of the callers pass over without drawing.
    if (x1 <= x0 || y1 <= y0) return grid;
    grid.width = x1 - x0;
    grid.height = y1 - y0;
    grid.pixels.resize(std::size_t(grid.width) * std::size_t(grid.height));
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const std::size_t at = std::size_t(y0 + y) * std::size_t(source.width) + std::size_t(x0 + x);
            const uint8_t* p = &source.bgra[at * 4];
            grid.At(x, y) = FloatPixel(p[3] / 255.0f, p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f);
        }
    }
    return grid;
}

// Every source pixel spread over the 3 x 3 target pixels around its scaled
// centre, each by 1.5 - 2 x the distance of the centres where that is positive;
// the sums divided by their weights. The distance is in source pixels: in
// target pixels an enlargement past 1.25 would leave pixels no source reaches.
Grid Spread(Grid& source, float s)
{
    Grid target;
    // Rounded to the nearest pixel, then cut to the scratch size: 15 pixels at 0.5 become 8, while
    // 1 pixel at 0.3 becomes 0 and yields an empty grid.
    target.width = std::min(static_cast<int>(source.width * s + 0.5f), kScratchWidth);
    target.height = std::min(static_cast<int>(source.height * s + 0.5f), kScratchHeight);
    if (target.width <= 0 || target.height <= 0) return Grid();
    FloatPixel cleared(0.0f, 0.0f, 0.0f, 0.0f);
    target.pixels.assign(std::size_t(target.width) * std::size_t(target.height), cleared);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            const FloatPixel& p = source.At(x, y);
            const float cx = (x + 0.5f) * s;
            const float cy = (y + 0.5f) * s;
            const int tx0 = static_cast<int>(std::floor(cx));
            const int ty0 = static_cast<int>(std::floor(cy));
            for (int ty = ty0 - 1; ty <= ty0 + 1; ++ty) {
                if (ty < 0 || ty >= target.height) continue;
                for (int tx = tx0 - 1; tx <= tx0 + 1; ++tx) {
                    if (tx < 0 || tx >= target.width) continue;
                    const float dx = tx + 0.5f - cx;
                    const float dy = ty + 0.5f - cy;
                    const float distance = std::sqrt(dx * dx + dy * dy) / s;
                    // The same as 1.5 - 2 x distance, so a target pixel counts up to a distance of
                    // 0.75. At s = 2 the first source pixel has its centre at 1.0, 1.0; target
                    // pixel 0, 0 lies 0.707 / 2 = 0.354 away and gets a weight of about 0.79.
                    const float w = 1.0f - ((distance - 0.5f) * 2.0f + 0.5f);
                    if (w <= 0.0f) continue;
                    FloatPixel& t = target.At(tx, ty);
                    // The sum is taken before the next statement because the pixel operators
                    // return a weight of 0, which would lose what has been gathered so far.
                    const float weight = t.weight + w;
                    t = t + p * w;
                    t.weight = weight;
                }
            }
        }
    }
    for (FloatPixel& t : target.pixels) {
        // A pixel that no source pixel reached stays transparent black, and the division by a zero
        // weight is avoided.
        if (t.weight > 0.0f) {
            const float weight = t.weight;
            t = t * (1.0f / weight);
        }
        // The weight served as the running sum here; it goes back to 0, as GridOf and Blend leave
        // it.
        t.weight = 0.0f;
    }
    return target;
}

}  // namespace

// Red sits in the low byte and blue in the third, so 0xFF402010 reads as alpha 255, blue 64, green
// 32 and red 16.
FloatPixel::FloatPixel(uint32_t packed)
    : a(((packed >> 24) & 0xFF) / 255.0f), r((packed & 0xFF) / 255.0f), g(((packed >> 8) & 0xFF) / 255.0f),
      b(((packed >> 16) & 0xFF) / 255.0f), weight(0.0f)
{
}

Color FloatPixel::ToColor() const { return Color(ToByte(r), ToByte(g), ToByte(b), ToByte(a)); }

FloatImage::FloatImage() = default;

FloatImage::~FloatImage()
{
    // Release comes before the unique_ptr destroys the texture. One borrowed through
    // MakeFromTexture is held only in texture_ and is left alone.
    if (owned_) owned_->Release();
}

// An empty result is the failure signal, so callers test Empty() before they replace anything of
// their own.
FloatImage::Bytes FloatImage::TextureBytes(Render::Texture& texture)
{
    Bytes bytes;
    const Render::Image& image = texture.image;
    if (image.bytesPerPixel != 4 || image.compressedFormat != 0) {
        LogError("Float image: the picture " + texture.id + " is not of 4 bytes a pixel");
        return bytes;
    }
    // The kept pixels win over the device texture, which is why WriteBack has to refresh them too.
    if (image.pixels) {
        bytes.width = static_cast<int>(image.width);
        bytes.height = static_cast<int>(image.height);
        bytes.bgra.assign(image.pixels.get(), image.pixels.get() + image.DataSize());
        return bytes;
    }
    void* block = nullptr;
    if (!Render::device->LockTexture(&texture, &block) || !block) {
        LogError("Float image: the picture " + texture.id + " has no pixels to read");
        return bytes;
    }
    // The locked block has the allocated size, which can be larger than the picture in it, so the
    // width stored here is the length of a row and not necessarily the visible width.
    bytes.width = texture.allocatedWidth;
    bytes.height = texture.allocatedHeight;
    const auto* first = static_cast<const uint8_t*>(block);
    bytes.bgra.assign(first, first + std::size_t(bytes.width) * std::size_t(bytes.height) * 4);
    // Unlocked only after the assign above has copied the block, as the pointer is not to be used
    // afterwards.
    Render::device->UnlockTexture(&texture);
    return bytes;
}

// Expects bytes_ to hold the new picture already, at least as wide and high as the texture: both
// the upload and ReadPixels take their pixels from it.
void FloatImage::Adopt(std::unique_ptr<Render::Texture> texture)
{
    // The former own texture is released before the assignment destroys it.
    if (owned_) owned_->Release();
    owned_ = std::move(texture);
    texture_ = owned_.get();
    width_ = texture_->width;
    height_ = texture_->height;
    Render::device->Upload(texture_, bytes_.bgra.data(), bytes_.bgra.size());
    ReadPixels();
}

bool FloatImage::MakeBlank(int width, int height, uint32_t colour)
{
    // The product is formed in size_t, so large sizes don't overflow int before they are compared
    // with the limit. A 256 x 96 picture needs 98304 bytes.
    if (width <= 0 || height <= 0 || std::size_t(width) * std::size_t(height) * 4 > Render::kDecodeBufferSize) {
        LogError("Float image: no blank picture of " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    std::unique_ptr<Render::Texture> texture;
    {
        std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
        texture = Render::Texture::TextureOfSize(width, height, 0);
    }
    texture->id = "float image";
    texture->image.hasAlpha = true;
    bytes_.width = width;
    bytes_.height = height;
    bytes_.bgra.resize(std::size_t(width) * std::size_t(height) * 4);
    // Reorders the packed colour into the byte order of bytes_: 0xFF402010 is stored as 0x40,
    // 0x20, 0x10, 0xFF.
    const uint8_t bgra[4] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                             static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 24)};
    for (std::size_t i = 0; i < bytes_.bgra.size(); i += 4)
        std::memcpy(&bytes_.bgra[i], bgra, 4);
    Adopt(std::move(texture));
    return true;
}

bool FloatImage::MakeFromFile(const std::string& path)
{
    std::unique_ptr<Render::Texture> texture;
    Bytes bytes;
    {
        // Held over both the decoding and the copying below. The decode buffer is shared, so
        // another decode in between would replace the pixels before they are copied out.
        std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
        texture = Render::Texture::TextureFromPath(path);
        Render::Image& image = texture->image;
        const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
        // Also keeps the reads below within the decode buffer. Returning here leaves the former
        // picture whole, since bytes_ and owned_ are still untouched.
        if (count == 0 || image.compressedFormat != 0 || (image.bytesPerPixel != 4 && image.bytesPerPixel != 3) ||
            count * 4 > Render::kDecodeBufferSize) {
            LogError("Float image: no picture of 4 or 3 bytes a pixel in " + path);
            return false;
        }
        bytes.width = static_cast<int>(image.width);
        bytes.height = static_cast<int>(image.height);
        bytes.bgra.resize(count * 4);
        if (image.bytesPerPixel == 4) {
            std::memcpy(bytes.bgra.data(), Render::decodeBuffer, count * 4);
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                // Widens each pixel from 3 to 4 bytes with an opaque alpha: pixel 2 is read from
                // bytes 6 to 8 and written to 8 to 10, with 255 in byte 11.
                std::memcpy(&bytes.bgra[i * 4], &Render::decodeBuffer[i * 3], 3);
                bytes.bgra[i * 4 + 3] = 255;
            }
            // The texture's description has to match the widened bytes, because Adopt uploads
            // those and not the 3-byte original.
            image.bytesPerPixel = 4;
            image.pixelFormat = Render::PIXEL_8888;
            image.hasAlpha = true;
        }
    }
    bytes_ = std::move(bytes);
    Adopt(std::move(texture));
    return true;
}

bool FloatImage::MakeFromTexture(const std::string& givenId)
{
    const std::string id = !givenId.empty() && givenId[0] == '#' ? givenId.substr(1) : givenId;
    if (!Core::resourceManager.HasTexture(id)) {
        LogError("Float image: no texture " + id);
        return false;
    }
    Render::Texture* texture = Core::resourceManager.GetTexture(id);
    if (!texture) return false;
    // Done before TextureBytes, which falls back on locking the device texture when no pixels are
    // kept.
    if (texture->NeedsUpload()) Core::resourceManager.UploadResource(id);
    Bytes bytes = TextureBytes(*texture);
    if (bytes.Empty()) return false;
    // Reached once the new bytes are in hand, so a failed call keeps the former picture. Clearing
    // owned_ makes texture_ a plain borrowed pointer, which has to outlive its use here.
    if (owned_) owned_->Release();
    owned_.reset();
    texture_ = texture;
    bytes_ = std::move(bytes);
    // The bytes may come from a larger allocated block. With a picture 100 wide in a block 128
    // wide, width_ is 100 while the rows of bytes_ stay 128 apart; the smaller value keeps
    // indexing inside both.
    width_ = std::min(texture->width, bytes_.width);
    height_ = std::min(texture->height, bytes_.height);
    ReadPixels();
    return true;
}

// Replaces pixels_ as a whole, so drawing not yet passed to WriteBack is lost.
void FloatImage::ReadPixels()
{
    pixels_.assign(std::size_t(width_) * std::size_t(height_), FloatPixel());
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Steps by the row length of bytes_, not by width_, as the two can differ.
            const uint8_t* p = &bytes_.bgra[(std::size_t(y) * std::size_t(bytes_.width) + std::size_t(x)) * 4];
            At(x, y) = FloatPixel(p[3] / 255.0f, p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f);
        }
    }
}

bool FloatImage::SetFont(const std::string& name)
{
    std::shared_ptr<Render::BitmapFont> font = Render::FindFont(name);
    if (!font || !font->texture) {
        LogError("Float image: no font " + name);
        return false;
    }
    Bytes bytes = TextureBytes(*font->texture);
    if (bytes.Empty()) return false;
    // Font, name and bytes change together and only after both lookups succeeded; on failure the
    // former font stays in use.
    font_ = std::move(font);
    fontName_ = name;
    fontBytes_ = std::move(bytes);
    return true;
}

bool FloatImage::GlyphRect(int32_t code, int& gx, int& gy, int& gw, int& gh) const
{
    const Render::Glyph* glyph = font_ ? font_->Find(code) : nullptr;
    if (!glyph) return false;
    // The corners are sorted first, since a start coordinate may be greater than its end; the
    // width and height then never come out negative.
    FPoint lo(std::min(glyph->uStart, glyph->uEnd), std::min(glyph->vStart, glyph->vEnd));
    FPoint hi(std::max(glyph->uStart, glyph->uEnd), std::max(glyph->vStart, glyph->vEnd));
    font_->texture->ScaleUV(lo);
    font_->texture->ScaleUV(hi);
    gx = static_cast<int>(std::lround(lo.x * fontBytes_.width));
    gy = static_cast<int>(std::lround(lo.y * fontBytes_.height));
    // Both edges are rounded and then subtracted, so the rectangle ends on the rounded edge. In a
    // picture 256 wide, edges at 0.1 and 0.15 after ScaleUV give 25.6 and 38.4, hence gx = 26 and
    // gw = 12.
    gw = static_cast<int>(std::lround(hi.x * fontBytes_.width)) - gx;
    gh = static_cast<int>(std::lround(hi.y * fontBytes_.height)) - gy;
    return true;
}

// Unscaled width in pixels, 0 without a font. The advances have to match those of the scaled
// DrawString, or right-aligned and centred text would be off its mark.
int FloatImage::StringWidth(const std::string& text) const
{
    if (!font_) return 0;
    int width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = Utf8NextChar(text, pos);
        if (code == 32 || code == 160) {
            // Code 160 takes up space in any case; code 32 takes none while SpacesDoNotBreak()
            // holds.
            if (code == 160 || !Core::LanguageSettings::SpacesDoNotBreak()) width += font_->spaceWidth + font_->spacing;
        } else if (const Render::Glyph* glyph = font_->Find(static_cast<int32_t>(code))) {
            width += glyph->xOffset + glyph->width + glyph->advanceExtra + font_->spacing;
        }
    }
    return width;
}

void FloatImage::DrawString(int x, int y, const std::string& text)
{
    if (!font_ || pixels_.empty()) return;
    const int top = y - 2 * font_->margin;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = Utf8NextChar(text, pos);
        if (code == 32 || code == 160) {
            if (code == 160 || !Core::LanguageSettings::SpacesDoNotBreak()) x += font_->spaceWidth + font_->spacing;
            continue;
        }
        const Render::Glyph* glyph = font_->Find(static_cast<int32_t>(code));
        int gx = 0, gy = 0, gw = 0, gh = 0;
        // A character without a glyph is skipped and the pen stays where it is, just as
        // StringWidth counts nothing for it.
        if (!glyph || !GlyphRect(static_cast<int32_t>(code), gx, gy, gw, gh)) continue;
        Blend(fontBytes_, gx, gy, gw, gh, x + glyph->xOffset, top, false, true);
        x += glyph->xOffset + glyph->width + glyph->advanceExtra + font_->spacing;
    }
}

void FloatImage::DrawString(int x, int y, const std::string& text, int alignment, bool centreVertically, float scale)
{
    // Spread divides by the scale, so zero, negative and non-finite values have to stop here.
    if (!font_ || pixels_.empty() || !std::isfinite(scale) || scale <= 0.0f) return;
    float pen = static_cast<float>(x);
    const float width = StringWidth(text) * scale;
    if (alignment == 1)
        pen -= width;
    else if (alignment == 2)
        pen -= width / 2.0f;
    float base = static_cast<float>(y);
    if (centreVertically) base -= font_->lineHeight * scale / 2.0f;
    const int top = static_cast<int>(std::lround(base - 2.0f * font_->margin * scale));
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = Utf8NextChar(text, pos);
        if (code == 32 || code == 160) {
            if (code == 160 || !Core::LanguageSettings::SpacesDoNotBreak())
                pen += (font_->spaceWidth + font_->spacing) * scale;
            continue;
        }
        const Render::Glyph* glyph = font_->Find(static_cast<int32_t>(code));
        int gx = 0, gy = 0, gw = 0, gh = 0;
        if (!glyph || !GlyphRect(static_cast<int32_t>(code), gx, gy, gw, gh)) continue;
        // The pen stays a float and only the drawing position is rounded, so errors don't add up.
        // With an advance of 7 at scale 1.5 and no bearing, glyphs start at 0, 11, 21 and 32,
        // where rounded advances would have reached 33.
        const int left = static_cast<int>(std::lround(pen + glyph->xOffset * scale));
        Resample(fontBytes_, gx, gy, gw, gh, left, top, scale, false);
        pen += (glyph->xOffset + glyph->width + glyph->advanceExtra + font_->spacing) * scale;
    }
}

void FloatImage::DrawText(int x, int y, TText& text)
{
    const std::string kept = fontName_;
    const int lines = static_cast<int>(text.GetLines().size());
    int lineY = lines > 0 ? y - text.GetLine(0).GetSize().y : y;
    for (int i = 0; i < lines; ++i) {
        TLine& line = text.GetLine(i);
        int wordX = x;
        for (TWord& word : line.GetWords()) {
            // SetFont copies the whole font picture, so it is called only on a change of font. If
            // it fails, the word is drawn in the font still set.
            if (word.GetStyle().font != fontName_) SetFont(word.GetStyle().font);
            DrawString(wordX, lineY, word.GetText());
            wordX += word.GetSize().x;
        }
        if (i + 1 < lines) lineY -= text.GetLine(i + 1).GetSize().y;
    }
    // Gives the caller its font back; if none was set before, the last one loaded here remains.
    if (!kept.empty() && kept != fontName_) SetFont(kept);
}

void FloatImage::Blend(const Bytes& source, int sx, int sy, int w, int h, int x, int y, bool premultiplied,
                       bool keepOpaque)
{
    // A part of the rectangle outside the source moves the drawing with it.
    const int cutX = std::max(0, -sx);
    const int cutY = std::max(0, -sy);
    // The source's own size as the limit means no cut beyond the clipping itself.
    Grid grid = GridOf(source, sx, sy, w, h, source.width, source.height);
    x += cutX;
    y += cutY;
    for (int gy = 0; gy < grid.height; ++gy) {
        const int dy = y + gy;
        // At doesn't check its arguments, so rows and columns outside the picture have to be
        // skipped here.
        if (dy < 0 || dy >= height_) continue;
        for (int gx = 0; gx < grid.width; ++gx) {
            const int dx = x + gx;
            if (dx < 0 || dx >= width_) continue;
            const FloatPixel& s = grid.At(gx, gy);
            FloatPixel& d = At(dx, dy);
            const float keep = 1.0f - s.a;
            // A premultiplied colour already contains its alpha and is added whole; a straight one
            // is weighted first. Straight red 1.0 at alpha 0.25 over red 0.2 gives 0.2 x 0.75 +
            // 0.25 = 0.4.
            const float take = premultiplied ? 1.0f : s.a;
            d.r = d.r * keep + s.r * take;
            d.g = d.g * keep + s.g * take;
            d.b = d.b * keep + s.b * take;
            // With keepOpaque the alpha becomes 1 over the whole rectangle, even where the source
            // is fully transparent.
            d.a = keepOpaque ? 1.0f : s.a + d.a * keep;
            d.weight = 0.0f;
        }
    }
}

void FloatImage::Resample(const Bytes& source, int sx, int sy, int w, int h, int x, int y, float s, bool premultiplied)
{
    Grid grid = GridOf(source, sx, sy, w, h, kScratchWidth, kScratchHeight);
    Grid target = Spread(grid, s);
    // What was cut off the front is scaled as well, since the target is: 4 missing columns at 1.5
    // move the drawing by 6.
    const int cutX = static_cast<int>(std::lround(std::max(0, -sx) * s));
    const int cutY = static_cast<int>(std::lround(std::max(0, -sy) * s));
    // Blended in row by row, as a glyph of its own.
    Bytes spread;
    spread.width = target.width;
    spread.height = target.height;
    // The spread pixels go back to 8 bits, so that Blend can take them like any other source. An
    // empty grid gives no bytes and nothing is drawn.
    spread.bgra.resize(target.pixels.size() * 4);
    for (std::size_t i = 0; i < target.pixels.size(); ++i) {
        const FloatPixel& p = target.pixels[i];
        spread.bgra[i * 4] = ToByte(p.b);
        spread.bgra[i * 4 + 1] = ToByte(p.g);
        spread.bgra[i * 4 + 2] = ToByte(p.r);
        spread.bgra[i * 4 + 3] = ToByte(p.a);
    }
    Blend(spread, 0, 0, spread.width, spread.height, x + cutX, y + cutY, premultiplied, true);
}

void FloatImage::CopyTexture(const Bytes& source, int x, int y, bool premultiplied, bool keepOpaque)
{
    if (pixels_.empty()) return;
    Blend(source, 0, 0, source.width, source.height, x, y, premultiplied, keepOpaque);
}

void FloatImage::CopyTextureScaled(const Bytes& source, int x, int y, float scale, bool premultiplied)
{
    if (pixels_.empty() || !std::isfinite(scale) || scale <= 0.0f) return;
    Resample(source, 0, 0, source.width, source.height, x, y, scale, premultiplied);
}

void FloatImage::WriteBack()
{
    // Needs a picture from one of the Make methods. With a borrowed texture this changes the
    // resource manager's own picture, not a copy.
    if (!texture_ || bytes_.Empty()) return;
    // Only the visible part is written; bytes beyond width_ and height_ keep what they held, and
    // the whole block goes to the device.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Color c = At(x, y).ToColor();
            uint8_t* p = &bytes_.bgra[(std::size_t(y) * std::size_t(bytes_.width) + std::size_t(x)) * 4];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            p[3] = c.a;
        }
    }
    // Keeps the texture's own pixels in step, or a later TextureBytes would return the old
    // picture. The sizes are compared first, so the copy can't run past the kept block.
    if (texture_->image.pixels && texture_->image.DataSize() == bytes_.bgra.size())
        std::memcpy(texture_->image.pixels.get(), bytes_.bgra.data(), bytes_.bgra.size());
    Render::device->CopyPixelsToTexture(texture_, bytes_.bgra.data(), bytes_.bgra.size());
}
