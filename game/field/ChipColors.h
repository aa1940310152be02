#pragma once
// The colour of every chip id, "ChipColors.xml": effects and pieces of a chip
// take it. A missing file leaves every colour as it was.

#include <array>
#include <string>

#include "foundation/Color.h"
#include "foundation/XmlDocument.h"

class ChipColors {
public:
    static constexpr int kCount = 64;

    void Load(const std::string& fileName = "ChipColors.xml");
    void Read(const TiXmlElement* root, const std::string& fileName);

    const Color& operator[](int chip) const { return colors_[static_cast<std::size_t>(chip & (kCount - 1))]; }

private:
    std::array<Color, kCount> colors_{};
};
