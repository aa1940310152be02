// The level file: "Levels/" + name + ".xml", read with RapidXML and written
// with TinyXML from the in-field editor.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxSink.h"
#include "foundation/NumberText.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlAttributes.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"

namespace {

using Node = rapidxml::xml_node<char>;

// The position of a letter in this string is the bonusItem number, so 'B' is 0 and 'D' is 7.
// ApplyLetter and LetterOf both rely on it: moving a letter would change the bonuses of levels
// already saved.
constexpr const char* kBonusLetters = "BHCVURLD";

// The order the reader and the writer take the feature elements in.
constexpr GameField::Feature kLevelOrder[] = {
    GameField::kSnapGadgets,       GameField::kBarriers,         GameField::kRingsPuzzles,
    GameField::kTubesPuzzles,      GameField::kBlocksPuzzles,    GameField::kPreInstalledChips,
    GameField::kEnergySpeedFields, GameField::kLuaFields,        GameField::kBombFields};

// One row for each group of 16 levels. LoadLevel takes a row when the file names fewer than four
// chips.
const int kDefaultChips[4][4] = {{1, 2, 3, 4}, {6, 7, 8, 9}, {11, 12, 13, 14}, {16, 17, 18, 19}};

void LogRefused(const std::string& name)
{
    LogErrorCaptioned("GAMEFIELD", "Can not load level <b>'" + name + "'</b>");
}

// A null node reads as 0, so a level without "PosLevel" starts at column 0, row 0.
int IntAttr(const Node* node, const char* name) { return node ? Xml::RapidReadInt(node, name) : 0; }

// Copies by length, so the result stays valid when the parsed buffer is gone. A null node gives an
// empty string.
std::string NodeText(const Node* node)
{
    if (!node)
        return std::string();
    return std::string(node->value(), node->value_size());
}

// The square a level letter makes, on a freshly reset square.
void ApplyLetter(Square& square, char letter)
{
    // The zero byte has to leave first: std::strchr also finds the terminator of a set, so '\0'
    // would match every set below.
    if (letter == '\0')
        return;  // a plain square
    // The index in a set is the earth value: 'M' in "+mM-" gives 2. It may be called only after
    // std::strchr has found the letter in that set, otherwise the subtraction works on a null
    // pointer.
    auto earthOf = [](const char* set, char c) { return static_cast<int>(std::strchr(set, c) - set); };
    // Bonus letters are taken before the switch and get noChip as well; 'C' becomes bonusItem 2.
    // The power is not known here, LoadLevel fills it in from "BonusInfo".
    if (const char* bonus = std::strchr(kBonusLetters, letter); bonus && letter) {
        square.noChip = true;
        square.bonusItem = static_cast<int>(bonus - kBonusLetters);
        return;
    }
    switch (letter) {
    case 'F':
        square.noChip = true;
        return;
    case 'I':
        square.noChip = true;
        square.invisible = true;
        return;
    // A stone also carries earth 1 and no chip, which is why LetterOf has to test stone before it
    // looks at the earth.
    case 'S':
        square.stone = true;
        square.earth = 1;
        square.chip = kNoChip;
        return;
    case '0': case '1': case '2': case '3':
        square.earth = letter - '0';
        return;
    // The digits 4 to 7 are the digits 0 to 3 with ice on top: '6' gives earth 2 and ice 1.
    case '4': case '5': case '6': case '7':
        square.earth = letter - '4';
        square.ice = 1;
        return;
    default:
        break;
    }
    // Each set holds four letters for earth 0 to 3. LetterOf spells the same four sets out again,
    // so a change here has to be made there too.
    static const char* const musorPlain = "+mM-";
    static const char* const musorIce = "*nN#";
    static const char* const preinstalledPlain = "8kK?";
    static const char* const preinstalledIce = "$aA9";
    if (std::strchr(musorPlain, letter)) {
        square.musor = true;
        square.earth = earthOf(musorPlain, letter);
    } else if (std::strchr(musorIce, letter)) {
        square.musor = true;
        square.ice = 1;
        square.earth = earthOf(musorIce, letter);
    } else if (std::strchr(preinstalledPlain, letter)) {
        square.preinstalled = true;
        square.earth = earthOf(preinstalledPlain, letter);
    } else if (std::strchr(preinstalledIce, letter)) {
        square.preinstalled = true;
        square.ice = 1;
        square.earth = earthOf(preinstalledIce, letter);
    }
    // 'e', a blank and any other letter: a plain square.
}

// The inverse of ApplyLetter. One letter holds one state, so the order of the tests decides what
// is written when several flags are set. Bonus powers are appended to the list in the order the
// letters are written, the same order in which LoadLevel hands them out again.
char LetterOf(const Square& square, bool isSource, std::vector<int>& bonuses)
{
    // The source outranks everything else. Other state of its square is not written, and reading
    // 'e' gives a plain square.
    if (isSource)
        return 'e';
    // Tested before noChip, because ApplyLetter sets noChip on bonus squares too; the other way
    // round they would be saved as 'F' and lose their bonus.
    if (square.bonusItem >= 0 && square.bonusItem < 8) {
        bonuses.push_back(square.bonusPower);
        return kBonusLetters[square.bonusItem];
    }
    // Also before noChip, since 'I' sets both flags.
    if (square.invisible)
        return 'I';
    if (square.noChip)
        return 'F';
    if (square.stone)
        return 'S';
    // The clamp keeps the index inside the four-letter sets, and the digit below within its group
    // of four.
    const int earth = std::clamp(square.earth, 0, 3);
    if (square.musor)
        return (square.ice == 0 ? "+mM-" : "*nN#")[earth];
    if (square.preinstalled)
        return (square.ice == 0 ? "8kK?" : "$aA9")[earth];
    // Earth 2 without ice is '2', with ice it is '0' + 2 + 4, which is '6'.
    return static_cast<char>('0' + earth + (square.ice != 0 ? 4 : 0));
}

// A copy of a parsed element as a TinyXML tree, to be written back unchanged.
std::unique_ptr<TiXmlElement> CopyElement(const Node& node)
{
    // Names and values are copied by length into strings of the new tree, so the copy outlives the
    // text buffer that LoadLevel frees when it returns.
    auto element = std::make_unique<TiXmlElement>(std::string(node.name(), node.name_size()));
    for (const rapidxml::xml_attribute<char>* a = node.first_attribute(); a; a = a->next_attribute())
        element->SetAttribute(std::string(a->name(), a->name_size()), std::string(a->value(), a->value_size()));
    // Beside child elements the writer indents a text, which then reads back
    // with that indentation: such texts are kept without their outer blanks,
    // so a level saved again and again stays the same.
    bool mixed = false;
    // The children are gone through once beforehand, because a text can stand ahead of the element
    // that makes the content mixed.
    for (const Node* child = node.first_node(); child; child = child->next_sibling())
        mixed = mixed || child->type() == rapidxml::node_element;
    for (const Node* child = node.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element) {
            // LinkEndChild takes over the pointer, hence the release.
            element->LinkEndChild(CopyElement(*child).release());
        } else if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata) {
            std::string value(child->value(), child->value_size());
            // Only plain text is trimmed. CDATA keeps its blanks, and so does a text with no
            // element beside it.
            if (mixed && child->type() == rapidxml::node_data) {
                // A text of blanks only is dropped here, so the search for the last character
                // below is certain to find one. For "\n  abc \n" first is 3 and the last is 5,
                // which leaves the 3 characters "abc".
                const std::size_t first = value.find_first_not_of(" \t\r\n");
                if (first == std::string::npos)
                    continue;
                value = value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
            }
            auto text = std::make_unique<TiXmlText>(value);
            text->SetCDATA(child->type() == rapidxml::node_cdata);
            element->LinkEndChild(text.release());
        }
    }
    return element;
}

}  // namespace

// A level name may name only a file directly in "Levels". Empty names, separators, colons, zero
// bytes and two dots in a row are refused: "a.b" passes, "a..b" does not.
bool GameField::IsPlainLevelName(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    // The length 4 is needed to bring the zero byte into the set; built from the bare literal, the
    // string would end before it.
    return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

std::string GameField::LevelFilePath(const std::string& name) { return "Levels/" + name + ".xml"; }

// Checks the name before it touches the disk. On success the caller owns the text; on a refused
// name the caller's pointer is left as it was.
bool GameField::ReadLevelFile(const std::string& name, std::unique_ptr<char[]>& text)
{
    if (!IsPlainLevelName(name))
        return false;
    int size = 0;
    // The extra zero byte ends the text for the parser.
    text = ReadWholeFile(LevelFilePath(name), &size, 1);
    return text != nullptr;
}

// Remembers an element that no part of the game can read at present, so that SaveLevel can write
// it back. When the level has no such element the old entry is erased, otherwise the previous
// level's content would end up in this one.
void GameField::KeepElement(const Node* element, const char* name)
{
    if (element)
        keptElements[name] = CopyElement(*element);
    else
        keptElements.erase(name);
}

// InsertEndChild adds a clone, so the kept element stays here and a second save writes it again.
void GameField::WriteKeptElement(TiXmlElement& root, const char* name) const
{
    const auto kept = keptElements.find(name);
    if (kept != keptElements.end() && kept->second)
        root.InsertEndChild(*kept->second);
}

void GameField::ApplyLevelStyle(bool loadTextures)
{
    // The style of the level's number, by the order of "FieldStyles.xml".
    if (!loadTextures)
        return;
    // LoadLevel sets styleIndex before it calls this. A style without a name leaves the current
    // one in place.
    const std::string& name = styles.NameAt(styleIndex);
    if (!name.empty())
        ApplyStyle(name);
}

// Runs in two halves: up to the board check a refusal returns false and has changed nothing but
// levelName; after it nothing returns false any more. With full unset, neither the style nor the
// decorations are loaded. GameInfo may be missing, and then the level number, style and energy
// speed keep their values.
bool GameField::LoadLevel(const std::string& name, bool full)
{
    // 1.
    levelName = name;

    // 2. Read, parse and check the whole file before anything else changes.
    std::unique_ptr<char[]> text;
    if (!ReadLevelFile(name, text)) {
        LogRefused(name);
        return false;
    }
    rapidxml::xml_document<char> document;
    try {
        // The parser works inside the buffer, and names and values point into it. The text
        // therefore has to live as long as the document, which its earlier declaration ensures.
        document.parse<0>(text.get());
    } catch (const rapidxml::parse_error&) {
        LogRefused(name);
        return false;
    }
    const Node* root = document.first_node();
    if (!root) {
        LogRefused(name);
        return false;
    }
    const Node* posLevel = root->first_node("PosLevel");
    const int posX = IntAttr(posLevel, "x");
    const int posY = IntAttr(posLevel, "y");
    std::vector<const Node*> lines;
    for (const Node* line = root->first_node("Line"); line; line = line->next_sibling("Line"))
        lines.push_back(line);
    // A negative corner is refused even if the rows hold no square at all.
    if (posX < 0 || posY < 0) {
        LogRefused(name);
        return false;
    }
    {
        // Every square must land on the board.
        const long long rows = static_cast<long long>(lines.size());
        for (long long k = 0; k < rows; ++k) {
            const std::string row = NodeText(lines[static_cast<std::size_t>(k)]);
            const long long y = static_cast<long long>(posY) + rows - 1 - k;
            for (std::size_t i = 0; i < row.size(); ++i) {
                // Dots are holes and may lie outside the board. SaveLevel depends on that, as it
                // writes an empty row and column beyond the last square.
                if (row[i] == '.')
                    continue;
                // Summed in 64 bits, so a huge "x" in the file fails the range test instead of
                // overflowing an int.
                const long long x = static_cast<long long>(posX) + static_cast<long long>(i);
                if (x < 0 || x >= kBoardSize || y < 0 || y >= kBoardSize) {
                    LogRefused(name);
                    return false;
                }
            }
        }
    }

    GameInfo* info = Info();
    // 3.
    if (info)
        levelNumber = info->LevelNumberByName(name, true);

    // 4. The chip set; beyond kMaxChips the ids are ignored.
    chipSet.count = 0;
    // The ids are taken in document order, without looking for duplicates.
    if (const Node* chips = root->first_node("Chips")) {
        for (const Node* chip = chips->first_node("Chip"); chip; chip = chip->next_sibling("Chip"))
            if (chipSet.count < kMaxChips)
                chipSet.ids[chipSet.count++] = IntAttr(chip, "n");
    }
    // A short list is replaced as a whole, not filled up: three chips in the file are overwritten
    // by the four defaults. Level 37 gives 37 / 16 = 2, so the ids 11 to 14.
    if (chipSet.count < 4) {
        chipSet.count = 4;
        const int book = std::clamp((info ? info->GetLevel() : 0) / 16, 0, 3);
        for (int i = 0; i < 4; ++i)
            chipSet.ids[i] = kDefaultChips[book][i];
    }

    // 5. Style and energy speed from the level table.
    if (info) {
        // The level is held within 0 to 63 before the table is asked, and the style index is
        // capped at 15.
        const int entry = std::clamp(info->GetLevel(), 0, 63);
        styleIndex = std::min(info->GetLevelStyle(entry), 15);
        energyFlowRate = info->GetLevelStartEnergySpeed(entry);
    }
    if (full)
        ApplyLevelStyle(true);

    // 6.
    std::vector<int> bonusValues;
    // The powers stand apart from the letters and are matched by order alone, so they must be
    // collected before the rows are read.
    if (const Node* bonusInfo = root->first_node("BonusInfo"))
        for (const Node* bonus = bonusInfo->first_node("Bonus"); bonus; bonus = bonus->next_sibling("Bonus"))
            bonusValues.push_back(IntAttr(bonus, "r"));

    // 8.
    squares.clear();
    if (features[kSnapGadgets])
        features[kSnapGadgets]->Clear();

    // 9. Rows, in document order; the row numbers are turned over below.
    energySource = IPoint(-1, -1);
    // Counts the powers already given out. Bonus letters beyond the end of the list keep the power
    // a new square has, and powers left over are ignored.
    std::size_t nextBonus = 0;
    const int count = static_cast<int>(lines.size());
    for (int k = 0; k < count; ++k) {
        const Node* line = lines[static_cast<std::size_t>(k)];
        const char* row = line->value();
        const std::size_t length = line->value_size();
        for (std::size_t i = 0; i < length; ++i) {
            const char letter = row[i];
            if (letter == '.')
                continue;
            // The line index k stands in for the row until the loop below turns it over. Nothing
            // may look up squares by row in between.
            Square& square = squares.emplace_back(posX + static_cast<int>(i), k);
            ApplyLetter(square, letter);
            if (square.bonusItem >= 0 && nextBonus < bonusValues.size())
                square.bonusPower = bonusValues[nextBonus++];
            // If the letter occurs more than once, the last one in the file is the source.
            if (letter == 'e')
                energySource = IPoint(square.col, k);
        }
    }
    // 10.
    for (Square& square : squares) {
        square.row = posY + count - 1 - square.row;
        square.position = math::Vector3(static_cast<float>(square.col * kSquareSize),
                                        static_cast<float>(square.row * kSquareSize), 0);
        square.offset = math::Vector3(0, 0, 0);
    }
    // The source was noted with its line index too and needs the same turn. A column of -1 means
    // the level has no source.
    if (energySource.x >= 0)
        energySource.y = posY + count - 1 - energySource.y;

    // 11.
    RebuildBoard();

    // 12.
    ReadFeatureElements(*root);

    // 13. Arrow cells outside the board are skipped.
    if (const Node* arrows = root->first_node("RecArrowSquares")) {
        // Read after RebuildBoard. SaveLevel writes only arrow cells that have no square, so these
        // are mostly cells around the field.
        for (const Node* cell = arrows->first_node("Square"); cell; cell = cell->next_sibling("Square")) {
            const int x = IntAttr(cell, "x"), y = IntAttr(cell, "y");
            if (x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize)
                SetMask(x, y, 1);
        }
    }

    // 14.
    ReadReceivers(*root);

    // 15.
    if (full)
        LoadDecorations(*root);

    // 16. The length statistic and the occupied bounds come with the
    // distance maps and the update; the cursor's square is forgotten.
    editorSquare = IPoint(-1, -1);
    return true;
}

// A feature that exists reads its own element and gets the whole root for it, even when the
// element is absent. For one that does not exist, the raw element is kept for the next save.
void GameField::ReadFeatureElements(const Node& root)
{
    for (Feature feature : kLevelOrder) {
        const char* element = FeatureElementName(feature);
        if (features[feature]) {
            features[feature]->ReadLevelElement(root);
            // Once the feature owns the data, an older kept copy must go.
            keptElements.erase(element);
        } else {
            KeepElement(root.first_node(element), element);
        }
    }
}

void GameField::ReadReceivers(const Node& root)
{
    // Done before anything can return, so receivers of the previous level are gone even if this
    // level has none or none can be made.
    DeleteReceivers();
    const Node* list = root.first_node("EnergyReceivers");
    const auto& make = FieldServices::Get().EnergyReceiver;
    if (!make) {
        KeepElement(list, "EnergyReceivers");
        return;
    }
    keptElements.erase("EnergyReceivers");
    if (!list)
        return;
    // Reached only when the level has a receiver list and receivers can be made.
    LoadAltarEffects();
    GameInfo* info = Info();
    // -1 in the opening quest, above 3 from a damaged player file.
    const int element = std::clamp(info ? info->GetCurrentBook() : 0, 0, 3);
    for (const Node* node = list->first_node("EnergyReceiver"); node; node = node->next_sibling("EnergyReceiver")) {
        std::unique_ptr<FieldReceiver> receiver = make();
        if (!receiver)
            continue;
        // Set before LoadFromXml, so the element is in place while the receiver reads its data.
        receiver->element = element;
        receiver->LoadFromXml(*node);
        // One receiver off the board does not refuse the level. It is only logged and destroyed at
        // the end of this pass.
        if (!ReceiverOnBoard(*receiver)) {
            LogError("Level " + levelName + ": the energy receiver at (" + std::to_string(receiver->x) + ", " +
                     std::to_string(receiver->y) + ") leaves the board and is left out");
            continue;
        }
        // A difficulty table without "K", or a negative one, can scale to no number.
        if (!std::isfinite(receiver->timeLimit)) {
            LogError("Level " + levelName + ": the receiver's time limit scaled by the difficulty is no number; " +
                     "its \"initTime\" is kept");
            // The timer is set along with the limit, because LoadFromXml may have taken it from
            // the unusable value.
            receiver->timeLimit = receiver->initTime;
            receiver->timer = receiver->timeLimit;
        }
        receivers.push_back(std::move(receiver));
    }
}

void GameField::LoadDecorations(const Node& root)
{
    // 1. Dropped, not unloaded: the next level's decorations may share textures.
    decorations.clear();
    // Deselected while the pointer is still held; after the reset below there would be nothing
    // left to call.
    if (selectedDecoration)
        selectedDecoration->Deselect();
    selectedDecoration.reset();

    const Node* list = root.first_node("Ryushki");
    const auto& make = FieldServices::Get().CreateRyushka;
    if (!make) {
        KeepElement(list, "Ryushki");
        return;
    }
    keptElements.erase("Ryushki");
    if (!list)
        return;
    // 2.
    for (const Node* node = list->first_node(); node; node = node->next_sibling()) {
        // Texts between the elements are skipped; every element counts as a decoration, whatever
        // its name.
        if (node->type() != rapidxml::node_element)
            continue;
        std::shared_ptr<FieldDecoration> decoration = make(*node);
        if (!decoration)
            continue;
        decoration->SetTintColor(decorationColour);
        decoration->SetDepth(decoration->GetDepth());
        decoration->UploadResources();
        decorations.push_back(std::move(decoration));
    }
    // 3.
    for (const auto& decoration : decorations)
        decoration->EnsureId();
    // 4. A link that would close a loop is not made: drawing through the
    // parents' sway would recurse without end.
    std::map<const FieldDecoration*, const FieldDecoration*> linked;
    // Parents are searched by id, so this pass needs the ids given out just above. It also needs
    // the full list, since a parent may stand after its child. A parent that is not found leaves
    // the decoration unlinked.
    for (const auto& decoration : decorations) {
        const int parentId = decoration->GetParentId();
        if (parentId == 0)
            continue;
        const auto parent = std::find_if(decorations.begin(), decorations.end(),
                                         [&](const auto& d) { return d->GetId() == parentId; });
        if (parent == decorations.end())
            continue;
        bool loop = false;
        // Climbs from the wanted parent through the links made so far. If A already hangs on B and
        // B now asks for A, the climb goes A, then B, and meets B itself. A decoration naming
        // itself is caught at the first step. The climb ends because no link that closes a loop
        // gets into the map.
        for (const FieldDecoration* up = parent->get(); up; ) {
            if (up == decoration.get()) {
                loop = true;
                break;
            }
            const auto next = linked.find(up);
            up = next == linked.end() ? nullptr : next->second;
        }
        if (loop) {
            LogErrorCaptioned("GAMEFIELD", "Level '" + levelName + "': decoration " +
                                               std::to_string(decoration->GetId()) + " is not linked to its parent " +
                                               std::to_string(parentId) + ", the link would close a loop");
            continue;
        }
        decoration->SetParent(*parent);
        // Recorded only for links really made; the check above would otherwise see loops that do
        // not exist.
        linked[decoration.get()] = parent->get();
    }
    // 5.
    std::stable_sort(decorations.begin(), decorations.end(),
                     [](const auto& a, const auto& b) { return a->GetZLevel() < b->GetZLevel(); });
}

// Fills the given root without touching the disk. The letters go first, since writing them
// collects the powers that "BonusInfo" needs later.
void GameField::SaveLevel(TiXmlElement& root, const std::string& name)
{
    // 1., 2.
    root.SetAttribute("name", name);
    TiXmlElement* chips = Xml::AddChild(&root, "Chips");
    for (int i = 0; i < chipSet.count && i < kMaxChips; ++i)
        Xml::AddChild(chips, "Chip")->SetAttribute("n", chipSet.ids[i]);

    // 3., 4. The bounds of the squares, kept here: the field's used size
    // has one row and column more, which the refill relies on.
    int width = 1, height = 1;
    // Without squares the corner stays at 0, 0 and two lines of two dots are written.
    int minCol = 0, minRow = 0;
    if (!squares.empty()) {
        minCol = kBoardSize;
        minRow = kBoardSize;
        for (const Square& square : squares) {
            width = std::max(width, square.col + 1);
            height = std::max(height, square.row + 1);
            minCol = std::min(minCol, square.col);
            minRow = std::min(minRow, square.row);
        }
    }
    TiXmlElement* pos = Xml::AddChild(&root, "PosLevel");
    pos->SetAttribute("x", minCol);
    pos->SetAttribute("y", minRow);

    // 5.
    std::vector<int> bonuses;
    for (int r = height; r >= minRow; --r) {
        std::string line;
        for (int c = minCol; c <= width; ++c) {
            const Square* square = GetSquare(c, r);
            // A cell without a square yields the address of the shared sentinel, so the pointers
            // are compared, not the contents.
            if (square == &sentinel)
                line += '.';
            else
                line += LetterOf(*square, energySource.x == c && energySource.y == r, bonuses);
        }
        TiXmlElement* element = Xml::AddChild(&root, "Line");
        element->LinkEndChild(new TiXmlText(line));
    }

    // 6. Every arrow cell of the mask, also beyond the last square.
    TiXmlElement* arrows = Xml::AddChild(&root, "RecArrowSquares");
    for (int c = 0; c < kBoardSize; ++c)
        for (int r = 0; r < kBoardSize; ++r)
            if (MaskAt(c, r) && !HasSquare(c, r)) {
                TiXmlElement* cell = Xml::AddChild(arrows, "Square");
                cell->SetAttribute("x", c);
                cell->SetAttribute("y", r);
            }

    // 7.
    TiXmlElement* bonusInfo = Xml::AddChild(&root, "BonusInfo");
    // One entry for each bonus letter written, in the same order; the file holds no other link
    // between the two.
    for (int value : bonuses)
        Xml::AddChild(bonusInfo, "Bonus")->SetAttribute("r", value);

    // 8.
    for (Feature feature : kLevelOrder) {
        if (features[feature])
            features[feature]->WriteLevelElement(root);
        else
            WriteKeptElement(root, FeatureElementName(feature));
    }

    // 9.
    if (FieldServices::Get().EnergyReceiver || !keptElements.count("EnergyReceivers")) {
        TiXmlElement* list = Xml::AddChild(&root, "EnergyReceivers");
        for (const auto& receiver : receivers)
            receiver->SaveToXml(*list);
    } else {
        WriteKeptElement(root, "EnergyReceivers");
    }

    // 10.
    if (FieldServices::Get().CreateRyushka || !keptElements.count("Ryushki")) {
        TiXmlElement* list = Xml::AddChild(&root, "Ryushki");
        for (const auto& decoration : decorations)
            decoration->Save(*list);
    } else {
        WriteKeptElement(root, "Ryushki");
    }
}

// Makes all its checks before it builds the document, so a refused save leaves the existing file
// alone. Two of the refusals show a message box, a bad name is only logged.
bool GameField::SaveLevelToFile(const std::string& name)
{
    if (!IsPlainLevelName(name)) {
        LogRefused(name);
        return false;
    }
    // 1. Exactly one receiver, counting those kept unread.
    std::size_t receiverCount = receivers.size();
    // Without a factory the receivers of the level exist only as kept XML. They are counted there,
    // or such a level could never be saved.
    if (!FieldServices::Get().EnergyReceiver) {
        const auto kept = keptElements.find("EnergyReceivers");
        if (kept != keptElements.end() && kept->second)
            for (const TiXmlElement* e = kept->second->FirstChildElement("EnergyReceiver"); e;
                 e = e->NextSiblingElement("EnergyReceiver"))
                ++receiverCount;
    }
    if (receiverCount != 1) {
        ShowMessageBox("Ошибка", "На поле должен быть один приёмник энергии!    \nСейчас приёмников на поле: " +
                                     std::to_string(receiverCount) + ".");
        return false;
    }
    // 2.
    if (features[kBarriers]) {
        const int gate = features[kBarriers]->FindIncomplete();
        // A negative number means that no gate is incomplete. When the barriers feature does not
        // exist, this check is left out.
        if (gate >= 0) {
            ShowMessageBox("Ошибка", "Ворота под номером " + std::to_string(gate) +
                                         " собраны не полностью!    \nДолжно быть два маячка и один камень.");
            return false;
        }
    }
    // 3. No declaration; written whole or not at all.
    TiXmlDocument document;
    TiXmlElement* root = Xml::AddChild(&document, "Level");
    SaveLevel(*root, name);
    // The document is printed to memory first, so the file is written from finished text.
    TiXmlPrinter printer;
    document.Accept(&printer);
    return WriteFileSafely(LevelFilePath(name), printer.Str());
}

bool GameField::DeleteLevelFile(const std::string& name)
{
    if (!IsPlainLevelName(name)) {
        LogRefused(name);
        return false;
    }
    const std::string path = LevelFilePath(name);
    // A file that does not exist counts as a failure, not as already deleted.
    return FileExists(path) && RemoveFile(path);
}
