/*
 * Keeps a list of squares with a colour index, writes the matching chips onto the board, and lets
 * the editor change the list. Loading fills the list and sets the chips at once; Apply sets them
 * again from the same list. The editor has a second kind of mark, the square's own preinstalled
 * flag, which is independent of the list: a plain click sets the flag, a click with shift adds an
 * entry. Colours are checked against the level's chip set at each use, because the list may hold
 * indices that the set does not have.
 */
#include "game/field/features/PreInstalledChips.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "game/field/ChipAtlas.h"
#include "game/field/GameField.h"
#include "game/field/Square.h"
#include "game/field/features/CellPixels.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

PreInstalledChips::PreInstalledChips(GameField* field) : field_(field)
{
    chips_ = Core::resourceManager.GetTexture("#Chips");
}

void PreInstalledChips::Clear()
{
    entries_.clear();
    reported_ = false;
}

// Remembers the level's name, so a second bad entry in the same level stays silent. Clear and
// LoadFromXml reset the flag, after which the same level can be reported again.
void PreInstalledChips::ReportBadColour(const Entry& entry)
{
    const std::string level = field_ ? field_->levelName : std::string();
    if (reported_ && reportedLevel_ == level)
        return;
    reported_ = true;
    reportedLevel_ = level;
    LogError("Pre-installed chip at " + std::to_string(entry.x) + ", " + std::to_string(entry.y) + " of level '" +
             level + "': the colour " + std::to_string(entry.color) + " is not in the level's chip set of " +
             std::to_string(field_ ? field_->chipSet.count : 0) + ", the chip is left as it is");
}

bool PreInstalledChips::ApplyEntry(const Entry& entry)
{
    if (!field_)
        return false;
    Square* square = field_->WritableSquare(entry.x, entry.y);
    if (!square)
        return false;
    if (entry.color < 0 || entry.color >= field_->chipSet.count) {
        ReportBadColour(entry);
        return false;
    }
    square->chip = field_->chipSet.ids[entry.color];
    return true;
}

void PreInstalledChips::Apply()
{
    // Runs in list order, so of two entries for one square the later one decides the chip.
    for (const Entry& entry : entries_)
        ApplyEntry(entry);
}

void PreInstalledChips::LoadFromXml(const rapidxml::xml_node<char>& root)
{
    entries_.clear();
    reported_ = false;
    const rapidxml::xml_node<char>* element = root.first_node(kElement);
    if (!element)
        return;
    for (const auto* chip = element->first_node("Chip"); chip; chip = chip->next_sibling("Chip")) {
        Entry entry{Xml::RapidReadInt(chip, "x"), Xml::RapidReadInt(chip, "y"), Xml::RapidReadInt(chip, "color")};
        ApplyEntry(entry);
        // Stored even when ApplyEntry refused it, so saving the level writes the entry back
        // unchanged.
        entries_.push_back(entry);
    }
}

void PreInstalledChips::SaveToXml(TiXmlElement& root) const
{
    if (entries_.empty())
        return;
    TiXmlElement* element = Xml::AddChild(&root, kElement);
    for (const Entry& entry : entries_) {
        TiXmlElement* chip = Xml::AddChild(element, "Chip");
        Xml::WriteIntAsText(chip, "x", entry.x);
        Xml::WriteIntAsText(chip, "y", entry.y);
        Xml::WriteIntAsText(chip, "color", entry.color);
    }
}

// Works in two stages: on a square that has both the flag and entries, the first call clears the
// flag and the second removes the entries, duplicates included.
bool PreInstalledChips::Erase(int col, int row)
{
    Square* square = field_ ? field_->WritableSquare(col, row) : nullptr;
    if (square && square->preinstalled) {
        square->preinstalled = false;
        return true;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [col, row](const Entry& e) { return e.x == col && e.y == row; }),
                   entries_.end());
    return true;
}

// Flag and entries are both removed first, so a square ends up with one kind of mark and at most
// one entry. The chip itself is not changed here; it appears with the next Apply.
void PreInstalledChips::EditorClick(int col, int row, bool shift)
{
    Square* square = field_ ? field_->WritableSquare(col, row) : nullptr;
    if (square)
        square->preinstalled = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [col, row](const Entry& e) { return e.x == col && e.y == row; }),
                   entries_.end());
    if (square)
        square->musor = false;
    if (shift) {
        entries_.push_back(Entry{col, row, currentColor});
    } else if (square) {
        square->stone = false;
        square->noChip = false;
        square->bonusItem = -1;
        square->preinstalled = true;
    }
}

// Passing either end jumps to the opposite end. With 5 colours, 4 and a step of 1 give 0, and 0
// and a step of -1 give 4. Without a chip set the colour falls back to 0.
void PreInstalledChips::CycleColor(int step)
{
    const int count = field_ ? field_->chipSet.count : 0;
    if (count <= 0) {
        currentColor = 0;
        return;
    }
    currentColor += step;
    if (currentColor < 0)
        currentColor = count - 1;
    else if (currentColor >= count)
        currentColor = 0;
}

Render::Texture* PreInstalledChips::ChipTexture() const
{
    // The field's own once it has loaded it; the lists may come after the field.
    return field_ && field_->chipsTexture ? field_->chipsTexture : chips_;
}

void PreInstalledChips::DrawEditor() const
{
    Render::Texture* chips = ChipTexture();
    if (!chips || !field_)
        return;
    for (const Entry& entry : entries_) {
        // Entries with a bad colour are kept in the list, so they have to be skipped before ids is
        // indexed.
        if (entry.color < 0 || entry.color >= field_->chipSet.count)
            continue;
        chips->DrawInRect(IRect(cellpixels::Of(entry.x), cellpixels::Of(entry.y), 44, 44),
                           ChipCellUV(field_->chipSet.ids[entry.color]));
    }
}

// Shown only while shift is held, the state in which a click would place an entry of currentColor.
// The matrix and alpha pushed here must both be popped again, or later drawing would inherit them.
void PreInstalledChips::DrawCursor() const
{
    Render::Texture* chips = ChipTexture();
    if (!chips || !field_ || !IsShiftDown())
        return;
    if (currentColor < 0 || currentColor >= field_->chipSet.count)
        return;
    const IPoint mouse = Core::Input::GetMousePos();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(mouse.x), static_cast<float>(mouse.y), 0));
    Render::device->ScaleUniform(0.9f);
    Render::PushAlpha(0.8f);
    chips->DrawInRect(IRect(0, 0, 44, 44), ChipCellUV(field_->chipSet.ids[currentColor]));
    Render::PopColor();
    Render::device->PopMatrix();
}

void PreInstalledChips::Draw(FeatureDrawPass pass)
{
    if (pass == FeatureDrawPass::Editor)
        DrawEditor();
    else if (pass == FeatureDrawPass::EditorOverlay)
        DrawCursor();
}

bool PreInstalledChips::EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
{
    (void)p;
    if (tool != kTool)
        return false;
    // The field has erased the square's other features first.
    if (rightButton)
        Erase(cell.x, cell.y);
    else
        EditorClick(cell.x, cell.y, IsShiftDown());
    return true;
}

void PreInstalledChips::EditorMouseWheel(const IPoint& cell, int delta)
{
    (void)cell;
    if (!field_ || field_->editTool != kTool || !IsShiftDown())
        return;
    // One step per notch.
    const int step = delta > 0 ? 1 : -1;
    // A delta of -3 makes three steps back, and 0 makes none. The cap of 16 bounds the loop for
    // very large deltas.
    for (int n = std::min(std::abs(delta), 16); n > 0; --n)
        CycleColor(step);
}
