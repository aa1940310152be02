/*
 * Turns markup into laid-out lines and draws them around an anchor point. LayOut expands the
 * references in a copy of the stored markup and lets AddParagraph wrap the result into lines; the
 * markup itself stays unexpanded, so the same path can run again. A text whose references make it
 * dynamic is listed with the resource manager. Invalidate only marks such a text dirty, and the
 * next Draw or ToString lays it out through Rebuild.
 */
#include "gui/TText.h"

#include <stdexcept>

#include "foundation/StringUtils.h"
#include "foundation/XmlDocument.h"
#include "gui/TextMarkup.h"
#include "render/ResourceManagerImpl.h"
#include "render/StretchableSpace.h"

namespace {

// Empty pieces are kept: "a\n\nb" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string ElementText(const TiXmlElement* element)
{
    const char* text = element->GetText();
    return text ? std::string(text) : std::string();
}

int CountStretchableSpaces(const std::string& text)
{
    int count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (Render::IsStretchableSpace(Utf8NextChar(text, pos)))
            ++count;
    }
    return count;
}

}  // namespace

TText::TText() = default;

TText::TText(const std::string& markup, const std::string& attributes, const TStyle* base)
{
    if (base)
        style_ = *base;
    ParseStyleString(attributes, style_);
    markup_ = TrimText(markup);
    dynamic_ = LayOut();
    if (dynamic_)
        ListAsDynamic();
    rebuilt_ = false;
    CollectVariables(markup);
}

TText::TText(const TiXmlElement* element)
{
    if (element == nullptr)
        return;
    ReadStyleAttributes(element, style_);
    const TiXmlElement* line = element->FirstChildElement("line");
    if (line) {
        for (; line; line = line->NextSiblingElement("line")) {
            XmlLine entry{ElementText(line), style_};
            ReadStyleAttributes(line, entry.style);
            markup_ += entry.markup;
            xmlLines_.push_back(std::move(entry));
        }
    } else {
        markup_ = TrimText(ElementText(element));
        // A text without line elements becomes a single entry, so LayOut takes the xmlLines_
        // branch for it too, and a newline in its content starts no paragraph.
        xmlLines_.push_back({markup_, style_});
    }
    dynamic_ = LayOut();
    if (dynamic_) {
        ListAsDynamic();
        dirty_ = true;
    }
}

TText::TText(const TText& other) : TText() { Assign(other); }

TText& TText::operator=(const TText& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

TText::~TText()
{
    if (listed_)
        Core::resourceManager.UnregisterDynamicText(this);
}

void TText::Assign(const TText& other)
{
    if (this == &other)
        return;
    dirty_ = other.dirty_.load();
    style_ = other.style_;
    markup_ = other.markup_;
    xmlLines_ = other.xmlLines_;
    // The lines are not copied but laid out from the copied markup. A dynamic copy then lists
    // itself, since the registration belongs to one object's address.
    dynamic_ = LayOut();
    if (dynamic_)
        ListAsDynamic();
    rebuilt_ = false;
    CollectVariables(markup_);
}

void TText::ListAsDynamic()
{
    // Assign may come here repeatedly for the same object; listed_ keeps it to one registration,
    // which the destructor withdraws.
    if (listed_)
        return;
    Core::resourceManager.RegisterDynamicText(this);
    listed_ = true;
}

void TText::CollectVariables(const std::string& markup)
{
    // emplace leaves a name that is already present alone, so its value survives.
    for (const std::string& name : CollectTextVariables(markup))
        variables_.emplace(name, std::string());
}

bool TText::LayOut()
{
    lines_.clear();
    bool dynamic = false;
    if (!xmlLines_.empty()) {
        for (const XmlLine& line : xmlLines_) {
            std::string expanded = line.markup;
            // The call stands before the ||, so each line is expanded even after an earlier one
            // has proved dynamic.
            dynamic = ExpandTextReferences(expanded) || dynamic;
            AddParagraph(expanded, std::string(), &line.style);
        }
    } else {
        std::string expanded = markup_;
        dynamic = ExpandTextReferences(expanded);
        for (const std::string& piece : SplitLines(expanded))
            AddParagraph(piece, std::string(), &style_);
    }
    if (lines_.empty())
        lines_.emplace_back(style_);
    if (style_.align == Width)
        Justify();
    return dynamic;
}

void TText::Rebuild()
{
    // The flag is cleared before the layout, so an Invalidate that arrives meanwhile stays set for
    // the next call.
    if (!dirty_.exchange(false))
        return;
    LayOut();
    rebuilt_ = true;
}

void TText::ApplyVariables()
{
    // At most one layout follows each Rebuild: rebuilt_ is cleared below until Rebuild sets it
    // again.
    if (!dynamic_ || !rebuilt_)
        return;
    LayOut();
    dirty_ = false;
    rebuilt_ = false;
}

void TText::Invalidate()
{
    if (dynamic_.load())
        dirty_.store(true);
}

void TText::AddParagraph(const std::string& line, const std::string& attributes, const TStyle* base)
{
    // A copy, not a reference: lines_ grows below and may move the line it came from.
    TStyle style = base ? *base : (lines_.empty() ? TStyle() : lines_.front().GetStyle());
    ParseStyleString(attributes, style);
    const std::vector<TextSegment> segments = SplitTextSegments(TrimText(line));
    lines_.emplace_back(style);
    for (const TextSegment& segment : segments) {
        std::string text = segment.text;
        while (true) {
            std::string rest;
            // Each wrapped rest is added again with the segment's attributes, so its style carries
            // over to the next line; the following segment continues on the last line.
            if (lines_.back().AddSegment(text, segment.attributes, &style, &rest) || rest.empty())
                break;
            text = std::move(rest);
            lines_.emplace_back(style);
        }
    }
}

void TText::Justify()
{
    if (style_.align != Width || style_.width <= 0.0f || lines_.size() < 2)
        return;
    for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
        TLine& line = lines_[i];
        // Width 300, a line of 271 and 4 spaces give a gap of 29 and a spacing of 7; the remaining
        // pixel stays free. The last line of the text keeps its natural spacing.
        const int gap = ToPixels(style_.width - static_cast<float>(line.GetSize().x));
        const int spaces = CountStretchableSpaces(line.ToString());
        if (spaces > 0)
            line.SetSpacing(gap / spaces);
    }
}

IPoint TText::GetSize()
{
    IPoint size;
    for (TLine& line : lines_) {
        const IPoint lineSize = line.GetSize();
        size.x = std::max(size.x, lineSize.x);
        size.y += lineSize.y;
    }
    return size;
}

namespace {

// Where a line of the given width starts for the alignment.
int LineStart(TAlign align, int width)
{
    if (align == Right)
        return -width;
    if (align == Center)
        return -(width / 2);
    return 0;
}

// How far the anchor is above the text's top edge for the vertical alignment.
int TopOffset(TAlign valign, int height)
{
    if (valign == Center)
        return height / 2;
    if (valign == Bottom)
        return height;
    return 0;
}

}  // namespace

void TText::Draw(float x, float y)
{
    Rebuild();
    y += static_cast<float>(TopOffset(style_.valign, GetSize().y));
    for (TLine& line : lines_) {
        const IPoint size = line.GetSize();
        // y grows upward and a line is drawn from its lower edge, so its height comes off first.
        // Two lines of 20 with valign Center start from 20 and are drawn at 0 and -20.
        y -= static_cast<float>(size.y);
        line.Draw(x + static_cast<float>(LineStart(style_.align, size.x)), y);
    }
}

void TText::GetLetterPositions(std::vector<IPoint>& positions, std::vector<std::string>* letters)
{
    // The same walk as in Draw, but relative to the anchor and without a rebuild.
    int y = TopOffset(style_.valign, GetSize().y);
    for (TLine& line : lines_) {
        const IPoint size = line.GetSize();
        y -= size.y;
        line.AppendLetterPositions(LineStart(style_.align, size.x), y, positions, letters);
    }
}

void TText::ReplaceStyle(const TStyle& oldStyle, const TStyle& newStyle)
{
    for (TLine& line : lines_)
        line.ReplaceStyle(oldStyle, newStyle);
    // LayOut builds from these entries, so without this the next layout would bring back the old
    // style.
    for (XmlLine& line : xmlLines_)
        ReplaceMatchingFields(line.style, oldStyle, newStyle);
    // The new width is taken even where the old one does not match.
    const bool widthChanged = newStyle.width != style_.width;
    if (widthChanged)
        style_.width = newStyle.width;
    ReplaceMatchingFields(style_, oldStyle, newStyle);
    // Laid out after the style is replaced, so the new lines take the new style.
    if (widthChanged)
        ApplyVariables();
}

TLine& TText::GetLine(int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lines_.size())
        throw std::runtime_error("Range check error. Class TText");
    return lines_[static_cast<std::size_t>(i)];
}

std::string TText::ToString()
{
    Rebuild();
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // A line made by wrapping is set off by a newline too, not only a paragraph.
        if (i > 0)
            text += '\n';
        text += lines_[i].ToString();
    }
    return text;
}
