// Rich-text markup from text tables and layouts: every line split into its
// tagged segments with their style texts read, its references expanded, and
// the whole input laid out as a text (without fonts, words measure nothing).

#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "gui/TText.h"
#include "gui/TextMarkup.h"

namespace {

void CheckLine(const std::string& line)
{
    const std::string trimmed = TrimText(line);
    FUZZ_CHECK(TrimText(trimmed) == trimmed);

    std::size_t textBytes = 0;
    for (const TextSegment& segment : SplitTextSegments(line)) {
        TStyle style;
        ParseStyleString(segment.attributes, style);
        textBytes += segment.text.size();
    }
    FUZZ_CHECK(textBytes <= line.size());
    if (!line.empty() && line.find_first_of("{}") == std::string::npos) {
        const std::vector<TextSegment> plain = SplitTextSegments(line);
        FUZZ_CHECK(plain.size() == 1 && plain[0].text == line && plain[0].attributes.empty());
    }

    // Each reference gives way to its name in brackets: the result never holds
    // more marks than the input.
    std::string expanded = line;
    ExpandMarkedReferences(expanded, '#', [](const std::string& name) { return "[" + name + "]"; });
    FUZZ_CHECK(std::count(expanded.begin(), expanded.end(), '#') <= std::count(line.begin(), line.end(), '#'));
    CollectTextVariables(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    for (const std::string& line : fuzz::Lines(input))
        CheckLine(line);
    // The first line is the style text, the rest the markup.
    const std::size_t end = input.find('\n');
    const std::string style = end == std::string::npos ? std::string() : input.substr(0, end);
    TText text(end == std::string::npos ? input : input.substr(end + 1), style);
    FUZZ_CHECK(!text.GetLines().empty());
    text.ToString();
    TText copy(text);
    FUZZ_CHECK(copy.GetMarkup() == text.GetMarkup());
    return 0;
}
