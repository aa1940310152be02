/*
 * Turns two XML files into lookup tables and tuning values. Load reads the outline situations
 * first and goes on to the settings only if that file was readable. Each situation's code is
 * parsed into a number that is also its index in the table. Entries that break a rule are logged
 * and skipped, and reading goes on with the next one. Settings overwrite the present values in
 * place, so an element missing from the file mostly leaves what was there.
 */
#include "game/field/FieldSettings.h"

#include <cstring>

#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldXml.h"

namespace {

using Node = rapidxml::xml_node<char>;

// The position in this list is the colour's index in its set, so the order has to match
// EnergyColorKind.
constexpr const char* kColorNames[6] = {"Min", "Max", "Fin", "ShaderMin", "ShaderMax", "ShaderBack"};

}  // namespace

ScopeSituations::ScopeSituations() { Clear(); }

void ScopeSituations::Clear()
{
    entries_.fill(ScopeSituation());
    seen_.clear();
}

// Both numbers shift once per character, so they stay aligned bit for bit. Code "01x1" gives mask
// 1101 (13) and value 0101 (5): the "x" leaves a 0 in both. An empty code gives 0 and 0.
void ScopeSituations::ParseCode(const std::string& code, int& mask, int& value)
{
    mask = 0;
    value = 0;
    for (const char c : code) {
        mask = (mask << 1) | (c == '0' || c == '1' ? 1 : 0);
        value = (value << 1) | (c == '1' ? 1 : 0);
    }
}

void ScopeSituations::Read(const Node* root, const std::string& fileName)
{
    // Clearing comes before the root is looked at, so a null root leaves an empty table and a
    // second read keeps nothing of the first.
    Clear();
    for (const Node* situation = root ? root->first_node("Situation") : nullptr; situation;
         situation = situation->next_sibling("Situation")) {
        if (!Xml::RapidHasAttr(situation, "code") || !Xml::RapidHasAttr(situation, "possibleRotates")) {
            FieldXml::LogSkipped(fileName, "\"Situation\"", "it needs \"code\" and \"possibleRotates\"");
            continue;
        }
        const std::string code = Xml::RapidReadString(situation, "code");
        // At most eight characters keep the value within 0..255, which is what lets it index the
        // 256 entries below without another check.
        if (code.size() > static_cast<std::size_t>(kMaxCodeLength)) {
            FieldXml::LogSkipped(fileName, "\"Situation\" \"" + code + "\"", "its code is longer than 8 characters");
            continue;
        }
        int mask = 0;
        int value = 0;
        ParseCode(code, mask, value);
        // Repeats are found by value alone: "0" and "x" differ in mask but both have value 0. A
        // repeat is logged and still read: its mask and rotations replace the earlier ones, while
        // its elements are added to the list already there.
        if (!seen_.insert(value).second)
            LogMessage("Повторяющиеся случаи в scope.xml, mask1 = " + IntToString(value) +
                       ", mask01 = " + IntToString(mask));
        ScopeSituation& entry = entries_[static_cast<std::size_t>(value)];
        entry.mask = mask;
        // Characters past the end leave their rotation forbidden.
        const std::string rotates = Xml::RapidReadString(situation, "possibleRotates");
        // The character position is the number of quarter turns: "101" allows 0 and 2 turns and
        // forbids 1 and 3.
        for (std::size_t t = 0; t < entry.rotations.size(); ++t)
            entry.rotations[t] = t < rotates.size() && rotates[t] == '1';
        for (const Node* element = situation->first_node("Element"); element;
             element = element->next_sibling("Element")) {
            if (!Xml::RapidHasAttr(element, "id")) {
                FieldXml::LogSkipped(fileName, "\"Element\" of \"" + code + "\"", "it has no \"id\"");
                continue;
            }
            const int id = Xml::RapidReadInt(element, "id");
            // The limit works out as 5 * 356 - 1 = 1779. A bad id drops just this element; the
            // situation keeps its mask, rotations and other pieces.
            if (id < 0 || id > kMaxElementId) {
                FieldXml::LogSkipped(fileName, "\"Element\" " + IntToString(id) + " of \"" + code + "\"",
                                     "its id is outside 0.." + IntToString(kMaxElementId));
                continue;
            }
            entry.elements.push_back(id);
        }
    }
}

void StartLevelSettings::Read(const Node* e)
{
    // No attribute is tested for presence, so once the element exists its missing attributes
    // overwrite the defaults with 0, even the 0.15 of time_scale.
    time_scale = Xml::RapidReadFloat(e, "time_scale");
    map_lifetime = Xml::RapidReadFloat(e, "map_lifetime");
    map_static_time = Xml::RapidReadFloat(e, "map_static_time");
    map_sliding_time = Xml::RapidReadFloat(e, "map_sliding_time");
    map_fading_start = Xml::RapidReadFloat(e, "map_fading_start");
    map_fading_time = Xml::RapidReadFloat(e, "map_fading_time");
    map_zooming_start = Xml::RapidReadFloat(e, "map_zooming_start");
    map_zooming_time = Xml::RapidReadFloat(e, "map_zooming_time");
    map_rcv_fading_start = Xml::RapidReadFloat(e, "map_rcv_fading_start");
    map_rcv_fading_time = Xml::RapidReadFloat(e, "map_rcv_fading_time");
    map_blurring_alpha = Xml::RapidReadFloat(e, "map_blurring_alpha");
    min_magnifier = Xml::RapidReadFloat(e, "min_magnifier");
    gamescreen_alpha_start = Xml::RapidReadFloat(e, "gamescreen_alpha_start");
    gamescreen_alpha_speed = Xml::RapidReadFloat(e, "gamescreen_alpha_speed");
    start_text_start = Xml::RapidReadFloat(e, "start_text_start");
    squares_alpha_time_scale = Xml::RapidReadFloat(e, "squares_alpha_time_scale");
}

bool FieldSettings::Load(const std::string& scopeFile, const std::string& settingsFile)
{
    const auto scope = FieldXml::ReadRapid(scopeFile);
    if (!scope)
        return false;
    ReadScope(scope->Root(), scopeFile);
    // An unreadable settings file leaves the current tunings alone, does not call
    // dragPuzzlesReader, and still counts as success.
    if (const auto settings = FieldXml::ReadRapid(settingsFile))
        ReadSettings(settings->Root(), settingsFile);
    return true;
}

void FieldSettings::ReadScope(const Node* root, const std::string& fileName) { scopeSituations.Read(root, fileName); }

void FieldSettings::ReadSettings(const Node* root, const std::string& fileName)
{
    if (!root)
        return;
    if (const Node* level = root->first_node("EnergyMinLevel"))
        energyMinLevel = Xml::RapidReadFloat(level, "value");
    // Both levels may repeat. When two sets name the same element, the later one replaces just the
    // colours it contains.
    for (const Node* sets = root->first_node("EnergyColorSets"); sets; sets = sets->next_sibling("EnergyColorSets"))
        for (const Node* set = sets->first_node("EnergyColorSet"); set; set = set->next_sibling("EnergyColorSet")) {
            if (!Xml::RapidHasAttr(set, "element")) {
                FieldXml::LogSkipped(fileName, "\"EnergyColorSet\"", "it has no \"element\"");
                continue;
            }
            const int element = Xml::RapidReadInt(set, "element");
            // The number indexes energyColorSets directly, so it must be checked before the
            // access.
            if (element < 0 || element >= kElements) {
                FieldXml::LogSkipped(fileName, "\"EnergyColorSet\" " + IntToString(element),
                                     "\"element\" lies outside 0..3");
                continue;
            }
            auto& colors = energyColorSets[static_cast<std::size_t>(element)];
            for (int kind = 0; kind < 6; ++kind)
                if (const Node* color = set->first_node(kColorNames[kind]))
                    colors[static_cast<std::size_t>(kind)] = Color(color);
        }
    // Without this element the start settings keep their present values instead of being zeroed.
    if (const Node* start = root->first_node("StartLevelSettings"))
        startSettings.Read(start);
    // A missing element is handed on too: its reader then reads every value as 0.
    if (dragPuzzlesReader)
        dragPuzzlesReader(root->first_node("DragPuzzlesSettings"));
}
