#pragma once
// Helpers of the particle tests: the generator's sequence worked out apart
// from the engine, and XML elements parsed from text.

#include <cstdint>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace particletest {

// The first count values of the 15-bit sequence from seed, each / 32768.
inline std::vector<float> Fractions(std::uint32_t seed, int count)
{
    std::vector<float> out;
    std::uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        state = state * 214013u + 2531011u;
        out.push_back(float((state >> 16) & 0x7FFF) / 32768.0f);
    }
    return out;
}

// The first element of the parsed text; the document lives as long as the object.
class XmlText {
public:
    explicit XmlText(const std::string& text) { document_.Parse(text.c_str()); }
    TiXmlElement* Root() { return document_.RootElement(); }

private:
    TiXmlDocument document_;
};

inline std::string ToText(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.CStr();
}

} // namespace particletest
