/*
 * Reads a bitmap font's picture and its text description into pixel values, then converts them for
 * a BitmapFont. Load gets the picture size, either from an uploaded texture or from the image
 * header alone, and ReadDescription parses the ".txt" beside it line by line. CopyTo turns the
 * pixel cells into UVs by dividing by that size, so it belongs after Load.
 */
#include "render/FontDescription.h"

#include <algorithm>
#include <climits>

#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/StringUtils.h"
#include "render/BitmapFont.h"
#include "render/Image.h"
#include "render/Texture.h"

namespace Render {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C scan of a format holding only literals, white space and "%d": returns
// how many integers were read before the first mismatch.
int ScanInts(const std::string& text, const char* format, int* values, int capacity) {
    size_t pos = 0;
    int count = 0;
    for (const char* f = format; *f != '\0'; ++f) {
        // White space in the format matches any run of it in the text, including none.
        if (IsSpace(*f)) {
            while (pos < text.size() && IsSpace(text[pos])) ++pos;
        } else if (f[0] == '%' && f[1] == 'd') {
            ++f;
            // ScanInt delivers the value but not its length, so the lines below step over the same
            // blanks, sign and digits to move pos on.
            if (count >= capacity || !ScanInt(std::string_view(text).substr(pos), values[count])) return count;
            while (pos < text.size() && IsSpace(text[pos])) ++pos;
            if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
            while (pos < text.size() && IsDigit(text[pos])) ++pos;
            ++count;
        } else {
            if (pos >= text.size() || text[pos] != *f) return count;
            ++pos;
        }
    }
    return count;
}

// Pixel sizes and positions of a font beyond any picture are cut to this, so
// that sums of them stay far inside the int range.
constexpr int MaxFontValue = 1 << 16;

int Sane(long long v) { return v < -MaxFontValue ? -MaxFontValue : (v > MaxFontValue ? MaxFontValue : int(v)); }

// Takes the line by value because RemovePrefix changes it.
int ReadLabelled(std::string line, const char* label) {
    RemovePrefix(line, label);
    return Sane(StringToInt(line));
}

}  // namespace

void FontDescription::Load(const std::string& path, bool upload, int pixelType) {
    int pictureHeight = 0;
    if (upload) {
        auto picture = std::make_shared<Texture>();
        picture->pixelType = pixelType;
        picture->SetCompress(true);
        // Its own path, so that a reload or an upload on bind decodes this picture.
        picture->id = picture->path = path;
        {
            // Held across decoding and upload, so no other thread taking this lock can get in
            // between; being recursive, it may be taken again by the same thread inside.
            std::lock_guard<std::recursive_mutex> lock(DecodeBufferLock());
            picture->LoadImage(path);
            picture->SetBilinear(true);
            picture->Upload(true);
        }
        // UVs are fractions of the allocated size, which can differ from the picture's, while the
        // row calculation needs the picture's own height.
        textureWidth = picture->GetAllocatedRect().width;
        textureHeight = picture->GetAllocatedRect().height;
        pictureHeight = picture->GetRect().height;
        texture = std::move(picture);
    } else {
        Image info;
        info.ReadInfo(path);
        textureWidth = int(info.width);
        textureHeight = int(info.height);
        pictureHeight = int(info.height);
    }
    FileStream stream;
    stream.Open(path + ".txt");
    // Without a description the picture stays loaded and the glyphs keep their earlier state.
    if (!stream.IsOpen()) return;
    ReadDescription(
        [&stream](std::string& line) {
            line = stream.ReadLine();
            // A blank line within the file still counts as a line; an empty one at the end of the
            // file ends the input.
            return !(line.empty() && stream.IsEof());
        },
        pictureHeight, path);
}

void FontDescription::ReadDescription(const std::function<bool(std::string&)>& nextLine, int pictureHeight,
                                      const std::string& path) {
    std::string line;
    // Takes one line per call, so the calls must follow the order of the file; a missing line
    // gives 0.
    const auto header = [&](const char* label) { return nextLine(line) ? ReadLabelled(line, label) : 0; };
    // The value is not used, but its line has to be consumed.
    header("ascent = ");
    const int descent = header("descent = ");
    const int height = header("height = ");
    const int xOffset = header("xOffset = ");
    margin = header("yOffset = ");
    int count = header("numChars = ");
    // The count comes from the file, so it is limited before it sizes the list.
    if (count < 0) count = 0;
    if (count > MaxGlyphLines) count = MaxGlyphLines;
    glyphs.assign(size_t(count), GlyphLine());

    bool ended = false;
    for (int i = 0; i < count; ++i) {
        GlyphLine& g = glyphs[size_t(i)];
        int values[6] = {0, 0, 0, 0, 0, 0};
        int read = 0;
        // After the end the loop still fills the remaining entries from zeros, so the list keeps
        // its announced length.
        if (!ended) {
            ended = !nextLine(line);
            if (ended) line.clear();
            read = ScanInts(line, "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d; ", values, 6);
            for (int& v : values) v = Sane(v);
            // One line for the first glyph past the end, not one per glyph.
            if (read < 6)
                LogError("Font \"" + path + "\". Char coordinates definition at line " + IntToString(i) +
                         " is wrong.");
        }
        g.code = values[0];
        // Widens the cell by xOffset on both sides without changing the total advance: with
        // xOffset 2, the values 1, 10, 1 become -1, 14, -1, and both add up to 12.
        g.a = values[1] - xOffset;
        g.c = values[3] - xOffset;
        g.b = values[2] + 2 * xOffset;
        g.x = values[4];
        // Turns the file's y around, since a larger y gives a smaller row: height 256, margin 2, y
        // 100 and descent 5 give 256 - 4 - 100 - 5 - 1 = 146. It is computed in long long because
        // the picture height is not cut by Sane.
        const long long row = (long long)pictureHeight - 2LL * margin - values[5] - descent - 1;
        g.y = row < 0 ? 0 : int(std::min<long long>(row, INT_MAX));
    }
    lineHeight = height - 2 * margin;
    spaceWidth = lineHeight / 4;
}

void FontDescription::CopyTo(BitmapFont& font) const {
    font.ReserveGlyphs(glyphs.size());
    font.texture = texture;
    font.lineHeight = lineHeight;
    font.spacing = spacing;
    font.margin = margin;
    font.spaceWidth = spaceWidth;
    font.name = name;
    font.narrowSpaceFactor = narrowSpaceFactor;
    font.scale = scale;
    const float w = float(textureWidth);
    const float h = float(textureHeight);
    // Adds back the margins that lineHeight lost: 20 + 2 * 2 = 24. A cell at y = 146 in a texture
    // 256 high then covers V from 146/256 to 170/256.
    const float cell = float(lineHeight) + 2.0f * float(margin);
    for (const GlyphLine& line : glyphs) {
        Glyph& g = font.AddChar(line.code);
        g.xOffset = line.a;
        g.width = line.b;
        g.advanceExtra = line.c;
        // A font without a picture size keeps its cells at 0.
        g.uStart = w > 0.0f ? float(line.x) / w : 0.0f;
        g.uEnd = w > 0.0f ? (float(line.x) + float(line.b)) / w : 0.0f;
        g.vStart = h > 0.0f ? float(line.y) / h : 0.0f;
        g.vEnd = h > 0.0f ? (float(line.y) + cell) / h : 0.0f;
    }
}

bool FontDescription::GetGlyph(int index, int& code, int& a, int& b, int& c, int& x, int& y) const {
    // The outputs stay untouched for an index out of range.
    if (index < 0 || index >= int(glyphs.size())) return false;
    const GlyphLine& g = glyphs[size_t(index)];
    code = g.code, a = g.a, b = g.b, c = g.c, x = g.x, y = g.y;
    return true;
}

}  // namespace Render
