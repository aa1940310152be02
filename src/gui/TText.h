#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "foundation/XmlForward.h"
#include "gui/TLine.h"
#include "render/DynamicText.h"

// A laid-out rich text: lines of words built from markup (or an XML element)
// in a base style. A text whose markup shows game properties is dynamic: it is
// listed with the resource manager by its address from then until it is
// destroyed, and every property write marks it to be laid out again at its next
// drawing. Copies and moves lay the source's markup out anew, so every text
// lists its own address.
class TText : public TElement, public Core::DynamicText {
public:
    TText();
    // style = base (or the default) with the attribute string applied; the
    // markup is kept trimmed and laid out.
    explicit TText(const std::string& markup, const std::string& attributes = std::string(),
                   const TStyle* base = nullptr);
    // The element's style attributes; its "line" children, each in the text's
    // style with its own attributes, or else its trimmed text as one paragraph.
    explicit TText(const TiXmlElement* element);
    TText(const TText& other);
    TText& operator=(const TText& other);
    ~TText() override;

    // Lays the other text's markup out again in its style.
    void Assign(const TText& other);

    // Lays the text out again first when it is marked for it.
    void Draw(float x, float y) override;
    void ReplaceStyle(const TStyle& oldStyle, const TStyle& newStyle) override;
    TStyle& GetStyle() override { return style_; }
    // (widest line, sum of the line heights), as laid out now.
    IPoint GetSize() override;
    // Marks a dynamic text for laying out again; safe from any thread.
    void Invalidate() override;

    // When marked: expands the references again and lays the markup out.
    void Rebuild();
    // Lays one markup line out, wrapping at the style width; the style is the
    // base, else the first line's, else the default, with the attributes applied.
    void AddParagraph(const std::string& line, const std::string& attributes, const TStyle* base);
    // Widens the stretchable spaces of every line but the last to the width.
    void Justify();
    // A dynamic text that was rebuilt is laid out again with the current values.
    void ApplyVariables();

    // Appends every letter's position relative to the drawing point, and the
    // letter itself when letters is given.
    void GetLetterPositions(std::vector<IPoint>& positions, std::vector<std::string>* letters = nullptr);

    const std::vector<TLine>& GetLines() const { return lines_; }
    // Line i; outside the list throws "Range check error. Class TText".
    TLine& GetLine(int i);
    // The lines joined with "\n", after Rebuild.
    std::string ToString();
    bool IsEmpty() { return ToString().empty(); }
    std::string GetMarkup() const { return markup_; }
    bool IsDynamic() const { return dynamic_.load(); }
    bool IsDirty() const { return dirty_.load(); }
    bool WasRebuilt() const { return rebuilt_; }
    const std::map<std::string, std::string>& GetVariables() const { return variables_; }

private:
    // The markup of one "line" element and its style.
    struct XmlLine {
        std::string markup;
        TStyle style;
    };

    // Clears the lines and lays the markup out with its references expanded;
    // true when it shows a property.
    bool LayOut();
    void ListAsDynamic();
    void CollectVariables(const std::string& markup);

    TStyle style_;
    std::vector<TLine> lines_;
    std::string markup_;
    std::vector<XmlLine> xmlLines_;  // a text read from XML lays these out
    std::map<std::string, std::string> variables_;
    std::atomic<bool> dynamic_{false};
    std::atomic<bool> dirty_{false};
    bool rebuilt_ = false;
    bool listed_ = false;
};
