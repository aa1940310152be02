/*
 * Holds a row of styled words and works out its width by adding up theirs. AddSegment fills the
 * line and hands back what did not fit, which the caller puts on a new line. Drawing and letter
 * positions both walk the words from left to right by their measured widths, so they agree on
 * where a word starts. Spacing reaches only the words present when it is set, so it comes after
 * filling.
 */
#include "gui/TLine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/LanguageSettings.h"
#include "foundation/StringUtils.h"
#include "gui/TextMarkup.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"

namespace {

// Pixels of the text in the style, as the layout counts them; nothing for a
// font that is not loaded, as its words measure nothing.
int PieceWidth(const std::string& piece, const TStyle& style)
{
    if (!Render::IsFontLoaded(style.font))
        return 0;
    // Rounded down after scaling: 15 pixels at xScale 1.5 give 22.
    return ToPixels(std::floor(static_cast<float>(Render::GetTextWidthInFont(piece, style.font)) * style.xScale));
}

}  // namespace

TLine::TLine(const TStyle& style) : style_(style) {}

TLine::TLine(const std::string& text, const std::string& attributes, const TStyle* base)
{
    if (base)
        style_ = *base;
    ParseStyleString(attributes, style_);
    // The words start from style_, so it has to be complete before this loop.
    for (const TextSegment& segment : SplitTextSegments(text))
        words_.emplace_back(segment.text, segment.attributes, &style_);
}

IPoint TLine::GetSize()
{
    if (words_.empty())
        return IPoint(0, Render::IsFontLoaded(style_.font) ? Render::GetFontHeight(style_.font) : 0);
    IPoint size;
    for (TWord& word : words_) {
        const IPoint wordSize = word.GetSize();
        size.x += wordSize.x;
        size.y = std::max(size.y, wordSize.y);
    }
    return size;
}

void TLine::Invalidate()
{
    for (TWord& word : words_)
        word.Invalidate();
}

void TLine::Draw(float x, float y)
{
    for (TWord& word : words_) {
        word.Draw(x, y);
        x += static_cast<float>(word.GetSize().x);
    }
}

void TLine::ReplaceStyle(const TStyle& oldStyle, const TStyle& newStyle)
{
    // The words go first, so they still see the former values when oldStyle refers to this line's
    // own style_.
    for (TWord& word : words_)
        word.ReplaceStyle(oldStyle, newStyle);
    ReplaceMatchingFields(style_, oldStyle, newStyle);
}

bool TLine::AddSegment(const std::string& text, const std::string& attributes, const TStyle* base, std::string* rest)
{
    TStyle style;
    if (base)
        style = *base;
    ParseStyleString(attributes, style);

    if (style.width == 0.0f || rest == nullptr) {
        if (!text.empty())
            words_.emplace_back(text, std::string(), &style);
        return true;
    }

    const bool spacesBreak = !Core::LanguageSettings::SpacesDoNotBreak();
    const int lineWidth = GetSize().x;
    int accumulated = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t next;
        if (spacesBreak) {
            // Starting at i + 1 skips the space that begins the piece, so later pieces are
            // measured with their leading space. On an empty line of width 100, "aa bb cc" may
            // give 40 + 50 + 50: the third piece reaches 140, so "aa bb" stays and "cc" goes to
            // rest.
            next = text.find(' ', i + 1);
            if (next == std::string::npos)
                next = text.size();
        } else {
            next = i;
            Utf8NextChar(text, next);
        }
        accumulated += PieceWidth(text.substr(i, next - i), style);
        if (static_cast<float>(lineWidth + accumulated) > style.width) {
            if (i > 0) {
                words_.emplace_back(text.substr(0, i), std::string(), &style);
                if (spacesBreak && text[i] == ' ')
                    ++i;
                *rest = text.substr(i);
                return false;
            }
            // Not even the first piece fits and the line is still empty, so a fresh line would not
            // help: the whole text is taken, which keeps the caller's wrapping loop finite.
            if (words_.empty()) {
                words_.emplace_back(text, std::string(), &style);
                return true;
            }
            *rest = text;
            return false;
        }
        i = next;
        // With spaces breaking, a last byte left is a trailing space, which never
        // wraps; otherwise every letter is measured, the last one too.
        if (spacesBreak ? i + 1 >= text.size() : i >= text.size()) {
            words_.emplace_back(text, std::string(), &style);
            return true;
        }
    }
}

void TLine::SetSpacing(int spacing)
{
    spacing_ = spacing;
    for (TWord& word : words_)
        word.SetSpacing(spacing);
}

TWord& TLine::GetWord(int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= words_.size())
        throw std::runtime_error("Range check error. Class TLine");
    return words_[static_cast<std::size_t>(i)];
}

std::string TLine::ToString() const
{
    std::string text;
    // Words are joined with nothing between them; a space dropped by wrapping is in neither line.
    for (const TWord& word : words_)
        text += word.GetText();
    return text;
}

void TLine::AppendLetterPositions(int x, int y, std::vector<IPoint>& positions, std::vector<std::string>* letters)
{
    for (TWord& word : words_) {
        // Measured by name, without binding the font: loaders lay texts out
        // off the main thread.
        const TStyle& style = word.GetStyle();
        const std::shared_ptr<Render::BitmapFont> font = Render::FindFont(style.font);
        const std::string& text = word.GetText();
        int advance = 0;
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t start = pos;
            Utf8NextChar(text, pos);
            const std::string letter = text.substr(start, pos - start);
            // Scaled from the running total, not letter by letter, so rounding errors do not add
            // up: letters 5 wide at xScale 1.5 start at 0, 8 and 15.
            positions.emplace_back(x + ToPixels(std::round(static_cast<float>(advance) * style.xScale)), y);
            if (letters)
                letters->push_back(letter);
            // Without a font all letters of the word share its start.
            if (font)
                advance += static_cast<int>(Render::MeasureText(letter, *font));
        }
        x += word.GetSize().x;
    }
}
