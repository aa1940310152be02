/*
 * Lays a plain board, sets the chips and hands four collections to the field, keeping a raw
 * pointer to each. A test derived from the fixture feeds a collection parsed level text, then
 * checks the XML or the state bytes it writes, the messages it posted or the lines it logged. The
 * field owns the collections, so the raw pointers are good only while the field keeps them in
 * their slots.
 */
#pragma once
// A bare field on a small board with the four trigger collections of the
// game installed in it, and the level-file and state-record helpers their
// tests share.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

#include "field/play_support.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/features/EnergySpeedFields.h"
#include "game/field/features/LuaFields.h"
#include "game/field/features/PreInstalledChips.h"
#include "game/field/features/SnapGadgets.h"
#include "gui/MessageManagerImpl.h"

namespace triggertest {

// A parsed level text; the buffer lives as long as the document.
class LevelText {
public:
    explicit LevelText(const std::string& text) : buffer_(text.begin(), text.end())
    {
        // rapidxml parses in place: it needs a closing zero and writes into the text, hence the
        // private, mutable copy.
        buffer_.push_back('\0');
        document_.parse<0>(buffer_.data());
    }
    // The text must hold an element, because first_node() is null for an empty document.
    const rapidxml::xml_node<char>& Root() const { return *document_.first_node(); }

private:
    std::vector<char> buffer_;
    // Declared after the buffer its nodes point into, so it is destroyed first.
    rapidxml::xml_document<char> document_;
};

// What a collection writes into a level element.
template <class Write>
std::string Written(Write write)
{
    TiXmlDocument document;
    TiXmlElement* root = Xml::AddChild(&document, "Level");
    write(*root);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    document.Accept(&printer);
    return printer.Str();
}

class TriggerTest : public playtest::PlayTest {
protected:
    void SetUp() override
    {
        playtest::PlayTest::SetUp();
        // The queue is global, so messages left by an earlier test would otherwise turn up in
        // Posted().
        Core::messageManager.ClearAll();
        // A 10 x 4 board of plain squares.
        Lay({"0000000000", "0000000000", "0000000000", "0000000000"});
        SetChipSet({5, 6, 7, 8});
        speeds = Install<EnergySpeedFields>(GameField::kEnergySpeedFields);
        lua = Install<LuaFields>(GameField::kLuaFields);
        chips = Install<PreInstalledChips>(GameField::kPreInstalledChips);
        snaps = Install<SnapGadgets>(GameField::kSnapGadgets);
    }

    void TearDown() override
    {
        Core::messageManager.ClearAll();
        playtest::PlayTest::TearDown();
    }

    template <class T>
    T* Install(GameField::Feature slot)
    {
        auto made = std::make_unique<T>(field.get());
        // The raw pointer is taken before the move empties the unique_ptr.
        T* raw = made.get();
        field->features[slot] = std::move(made);
        return raw;
    }

    // Counts matches that do not overlap. The part must not be empty, as the search advances by
    // its length.
    int LogCount(const std::string& part) const
    {
        const std::string text = LogText();
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    void Energy(int col, int row, int channel = 0, int amount = 1) { At(col, row).energyCount[channel] = amount; }

    // Drains the queue, so a second call returns only what was posted since the first.
    std::vector<Message> Posted()
    {
        std::vector<Message> out;
        Message m;
        while (Core::messageManager.TryPopMessage(m))
            out.push_back(m);
        return out;
    }

    // The bytes come back even if SaveState reports failure; pass ok to tell the two cases apart.
    template <class T>
    static std::vector<std::uint8_t> Saved(const T& collection, bool* ok = nullptr)
    {
        std::vector<std::uint8_t> bytes;
        FieldStateWriter out(bytes);
        const bool written = collection.SaveState(out);
        if (ok)
            *ok = written;
        return bytes;
    }

    EnergySpeedFields* speeds = nullptr;
    LuaFields* lua = nullptr;
    PreInstalledChips* chips = nullptr;
    SnapGadgets* snaps = nullptr;
};

}  // namespace triggertest
