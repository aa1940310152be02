#pragma once

#include <string>
#include <vector>

#include "gui/TWord.h"

// A line of words, drawn left to right.
class TLine : public TElement {
public:
    // Default style, then the base when given, then the attribute string.
    explicit TLine(const TStyle& style);
    // Every markup segment of the text becomes one word, without wrapping.
    TLine(const std::string& text, const std::string& attributes, const TStyle* base);

    void Draw(float x, float y) override;
    void ReplaceStyle(const TStyle& oldStyle, const TStyle& newStyle) override;
    TStyle& GetStyle() override { return style_; }
    // (sum of the word widths, largest word height); a line without words is
    // as high as its font, not scaled.
    IPoint GetSize() override;
    void Invalidate() override;

    // Appends one segment in the base style with the attributes applied. When
    // the style has a width and rest is given, wraps: the part that does not fit
    // goes to rest (its leading space dropped) and false is returned.
    bool AddSegment(const std::string& text, const std::string& attributes, const TStyle* base, std::string* rest);
    void SetSpacing(int spacing);

    const std::vector<TWord>& GetWords() const { return words_; }
    std::vector<TWord>& GetWords() { return words_; }
    // Word i; outside the list throws "Range check error. Class TLine".
    TWord& GetWord(int i);
    std::string ToString() const;
    int GetSpacing() const { return spacing_; }

    // Appends the position of every letter from (x, y), and the letter itself
    // when letters is given.
    void AppendLetterPositions(int x, int y, std::vector<IPoint>& positions, std::vector<std::string>* letters);

private:
    TStyle style_;
    std::vector<TWord> words_;
    int spacing_ = 0;
};
