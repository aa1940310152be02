/*
 * Splits markup lines into styled segments and replaces marked references in a text. Splitting
 * rests on FindTextTag, which locates a tag's four braces with FindBrace; the escape backslashes
 * stay in the line until all positions are known and are then removed from the segment texts. The
 * reference functions work separately on pairs of a mark character and know nothing of braces.
 */
#include "gui/TextMarkup.h"

#include "foundation/Log.h"

namespace {

// Bytes of multi-byte characters fall outside both tests whether char is signed or not, so they
// are kept.
bool IsTrimmed(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The first `brace` at or after from that no backslash escapes.
std::size_t FindBrace(const std::string& line, char brace, std::size_t from)
{
    for (std::size_t pos = line.find(brace, from); pos != std::string::npos; pos = line.find(brace, pos + 1)) {
        // Only the one character before the brace counts: two backslashes and a brace are still an
        // escaped brace.
        if (pos == 0 || line[pos - 1] != '\\')
            return pos;
    }
    return std::string::npos;
}

void LogSyntaxError(const std::string& line) { LogError("syntax error in \"" + line + "\""); }

std::string RemoveBraceEscapes(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '{' || text[i + 1] == '}'))
            continue;
        out += text[i];
    }
    return out;
}

}  // namespace

std::string TrimText(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // For an all-blank text begin stops at end, the second loop does nothing and the result is
    // empty.
    while (begin < end && IsTrimmed(text[begin]))
        ++begin;
    while (end > begin && IsTrimmed(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// The braces are searched in order, each from just after the previous one, so tags do not nest. On
// false the later positions of the tag may be unset or npos; use them only after true.
bool FindTextTag(const std::string& line, std::size_t from, TextTag& tag)
{
    tag.open = FindBrace(line, '{', from);
    if (tag.open == std::string::npos)
        return false;
    tag.close = FindBrace(line, '}', tag.open + 1);
    if (tag.close == std::string::npos) {
        LogSyntaxError(line);
        return false;
    }
    tag.endOpen = FindBrace(line, '{', tag.close + 1);
    // Not logged, unlike a missing closing brace: "{a}b" simply is no tag and its caller keeps it
    // as plain text.
    if (tag.endOpen == std::string::npos)
        return false;
    tag.endClose = FindBrace(line, '}', tag.endOpen + 1);
    if (tag.endClose == std::string::npos) {
        LogSyntaxError(line);
        return false;
    }
    return true;
}

// "a{c}b{}d" has its braces at 1, 3, 5 and 6. That gives plain "a", then "b" with attributes "c";
// scanning resumes at 7 and the rest, "d", is plain.
std::vector<TextSegment> SplitTextSegments(const std::string& line)
{
    std::vector<TextSegment> segments;
    std::size_t pos = 0;
    while (pos < line.size()) {
        TextTag tag;
        if (!FindTextTag(line, pos, tag)) {
            segments.push_back({std::string(), line.substr(pos)});
            break;
        }
        if (tag.open > pos)
            segments.push_back({std::string(), line.substr(pos, tag.open - pos)});
        segments.push_back({line.substr(tag.open + 1, tag.close - tag.open - 1),
                            line.substr(tag.close + 1, tag.endOpen - tag.close - 1)});
        pos = tag.endClose + 1;
    }
    // Done last, since removing backslashes earlier would shift the positions and turn escaped
    // braces into tag braces. Attributes keep their backslashes.
    for (TextSegment& segment : segments)
        segment.text = RemoveBraceEscapes(segment.text);
    return segments;
}

std::vector<std::string> CollectTextVariables(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (true) {
        const std::size_t first = text.find('#', pos);
        if (first == std::string::npos)
            break;
        const std::size_t second = text.find('#', first + 1);
        if (second == std::string::npos)
            break;
        if (second > first + 1)
            names.push_back(text.substr(first + 1, second - first - 1));
        // Past the closing mark, so it cannot open the next name: "#a##b#" gives "a" and "b".
        pos = second + 1;
    }
    return names;
}

bool ExpandMarkedReferences(std::string& text, char mark, const std::function<std::string(const std::string&)>& lookup)
{
    bool replaced = false;
    std::size_t pos = 0;
    while (true) {
        const std::size_t first = text.find(mark, pos);
        if (first == std::string::npos)
            break;
        const std::size_t second = text.find(mark, first + 1);
        if (second == std::string::npos)
            break;
        if (second == first + 1) {
            text.erase(first, 1);
            // The second mark has moved to first and stays as text; starting after it keeps it
            // from opening a reference.
            pos = first + 1;
            continue;
        }
        const std::string value = lookup(text.substr(first + 1, second - first - 1));
        text.replace(first, second - first + 1, value);
        // With "x#n#y" and the value "12" the text becomes "x12y" and the scan goes on at 3, the
        // "y".
        pos = first + value.size();
        replaced = true;
    }
    return replaced;
}
