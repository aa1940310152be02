/*
 * Builds colours from text or XML attributes and mixes two colours. The parsers start from the
 * opaque white of the member defaults and overwrite only the channels they find, so returning
 * early leaves white. The channel table lets one loop serve all four components, and results from
 * wider integers pass through LowByte.
 */
#include "foundation/Color.h"

#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/Random.h"
#include "foundation/StringUtils.h"

#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

namespace {

// Wraps instead of clamping: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Components in the order r, g, b, a.
std::uint8_t Color::* const channels[] = {&Color::r, &Color::g, &Color::b, &Color::a};

// Must stay in the same order as channels, since both are indexed together.
const char* const channelNames[] = {"r", "g", "b", "a"};

} // namespace

Color::Color(const std::string& text)
{
    if (text.empty())
        return;
    // "#FF80" has five characters, enough for pairs 0 and 1: r is 255, g is 128, and b and a stay
    // 255.
    if (text[0] == '#') {
        // Pair i sits at positions 2i+1 and 2i+2 and is used only when whole.
        for (int i = 0; i < 4 && text.size() >= static_cast<std::size_t>(2 * i + 3); ++i)
            this->*channels[i] = LowByte(HexToInt(std::string_view(text).substr(2 * i + 1, 2)));
        return;
    }
    const std::vector<std::string> pieces = SplitString(text, ';');
    // Pieces after the fourth are ignored.
    for (std::size_t i = 0; i < 4 && i < pieces.size(); ++i) {
        int value = 0;
        ScanInt(pieces[i], value);
        this->*channels[i] = LowByte(value);
    }
}

Color::Color(const TiXmlElement* element)
{
    if (!element)
        return;
    for (int i = 0; i < 4; ++i) {
        int value = 0;
        // TinyXML reports success only for an attribute that is present and reads as an integer;
        // otherwise the channel keeps 255.
        if (element->QueryIntAttribute(channelNames[i], &value) == TIXML_SUCCESS)
            this->*channels[i] = LowByte(value);
    }
}

Color::Color(const rapidxml::xml_node<char>* node)
{
    if (!node)
        return;
    for (int i = 0; i < 4; ++i) {
        const auto* attribute = node->first_attribute(channelNames[i]);
        int value = 0;
        // Attribute values need not end in a zero byte.
        if (attribute && ScanInt(std::string_view(attribute->value(), attribute->value_size()), value))
            this->*channels[i] = LowByte(value);
    }
}

namespace math {

Color LerpColor(const Color& first, const Color& second, float t)
{
    if (t <= 0.0f)
        return second;
    if (t >= 1.0f)
        return first;
    // t is the share of first, hence second is passed as the starting value.
    return Color(LowByte(LerpInt(second.r, first.r, t)), LowByte(LerpInt(second.g, first.g, t)),
                 LowByte(LerpInt(second.b, first.b, t)), LowByte(LerpInt(second.a, first.a, t)));
}

Color RandomColorBetween(const Color& from, const Color& to)
{
    Color result;
    for (const auto channel : channels) {
        const int low = from.*channel;
        // The span is negative when to is below from: from 200 to 100 with a fraction of 0.5 gives
        // 200 - 50 = 150.
        const int span = to.*channel - low;
        result.*channel = LowByte(low + static_cast<int>(RandFraction() * static_cast<float>(span)));
    }
    return result;
}

} // namespace math
