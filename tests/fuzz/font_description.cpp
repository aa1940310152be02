// Font descriptions: the metrics and glyph lines of a ".txt" file read over a
// 256-pixel picture, copied into a font and measured with the input as text.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "render/BitmapFont.h"
#include "render/FontDescription.h"
#include "render/TextPrint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    // Lines as the file layer gives them: CR or LF ends one, empty ones are skipped.
    std::size_t pos = 0;
    const auto nextLine = [&](std::string& line) {
        while (pos < input.size() && (input[pos] == '\n' || input[pos] == '\r'))
            ++pos;
        if (pos >= input.size())
            return false;
        const std::size_t end = input.find_first_of("\r\n", pos);
        line = input.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? input.size() : end;
        return true;
    };
    Render::FontDescription description("fuzz");
    description.textureWidth = 256;
    description.textureHeight = 256;
    description.ReadDescription(nextLine, 256, "fuzz");
    FUZZ_CHECK(description.GlyphCount() <= Render::FontDescription::MaxGlyphLines);
    for (const auto& glyph : description.glyphs)
        FUZZ_CHECK(glyph.y >= 0);

    Render::BitmapFont font;
    description.CopyTo(font);
    FUZZ_CHECK(font.GlyphCount() <= std::size_t(description.GlyphCount()));
    FUZZ_CHECK(font.GlyphCount() <= std::size_t(Render::BitmapFont::MaxGlyphs));
    Render::MeasureText(input, font);
    return 0;
}
