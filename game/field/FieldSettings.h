#pragma once
// The field's rules and tunings that do not depend on a level: the outline
// situations of "scope.xml" and the energy, colour and level-start values of
// "FieldSettings.xml". Both are read with the fast reader; without a readable
// "scope.xml" neither file changes anything.

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Color.h"

// One outline situation: which of the eight neighbour bits its code gives, the
// pieces it may place and the quarter turns it may be placed at.
struct ScopeSituation {
    int mask = 0;
    std::vector<int> elements;
    std::array<bool, 4> rotations{};
};

class ScopeSituations {
public:
    static constexpr int kCount = 256;
    static constexpr int kMaxCodeLength = 8;
    // An element names a cell of the outline picture, five 46-pixel cells a
    // row: no picture a device takes (16384 pixels a side) has more.
    static constexpr int kMaxElementId = 5 * (16384 / 46) - 1;

    ScopeSituations();

    // Every entry empty again.
    void Clear();
    // From the root's "Situation" children; starts from empty entries.
    void Read(const rapidxml::xml_node<char>* root, const std::string& fileName);

    const ScopeSituation& operator[](int code) const { return entries_[static_cast<std::size_t>(code & 0xFF)]; }
    const std::set<int>& Seen() const { return seen_; }

    // A code's mask and value: per character a bit shifted in, the first
    // character ending in the highest bit; '0' and '1' give mask bits, '1' value bits.
    static void ParseCode(const std::string& code, int& mask, int& value);

private:
    std::array<ScopeSituation, kCount> entries_;
    std::set<int> seen_;
};

// The level-start tunings of "StartLevelSettings", in member order.
struct StartLevelSettings {
    float time_scale = 0.15f;
    float map_lifetime = 0.0f;
    float map_static_time = 0.0f;
    float map_sliding_time = 0.0f;
    float map_fading_start = 0.0f;
    float map_fading_time = 0.0f;
    float map_zooming_start = 0.0f;
    float map_zooming_time = 0.0f;
    float map_rcv_fading_start = 0.0f;
    float map_rcv_fading_time = 0.0f;
    float map_blurring_alpha = 0.0f;
    float gamescreen_alpha_start = 0.0f;
    float gamescreen_alpha_speed = 0.0f;
    float start_text_start = 0.0f;
    float squares_alpha_time_scale = 0.0f;
    // Kept apart from the others.
    float min_magnifier = 0.0f;

    // Every attribute; an absent one gives 0.
    void Read(const rapidxml::xml_node<char>* element);
};

// The six colours of one element's energy.
enum EnergyColorKind { EnergyMin = 0, EnergyMax, EnergyFin, EnergyShaderMin, EnergyShaderMax, EnergyShaderBack };

struct FieldSettings {
    static constexpr int kElements = 4;

    float energyMinLevel = 10.0f;
    std::array<std::array<Color, 6>, kElements> energyColorSets{};
    StartLevelSettings startSettings;
    ScopeSituations scopeSituations;

    // Hands "DragPuzzlesSettings" (null when the file has none) to the blocks
    // puzzles once they exist; empty reads nothing.
    std::function<void(const rapidxml::xml_node<char>*)> dragPuzzlesReader;

    // "scope.xml", then, only when it was read, "FieldSettings.xml". False when
    // "scope.xml" could not be read.
    bool Load(const std::string& scopeFile = "scope.xml", const std::string& settingsFile = "FieldSettings.xml");
    void ReadScope(const rapidxml::xml_node<char>* root, const std::string& fileName);
    void ReadSettings(const rapidxml::xml_node<char>* root, const std::string& fileName);
};
