/*
 * Fills the panel's bonus slots from an XML tree. Load hands the root to Read, or null when there
 * is no document, and Read resets the slots before placing them. Positions are not part of the
 * reset, so a slot without an entry keeps the one it had.
 */
#include "game/field/GamePanel.h"

#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldXml.h"
#include "gui/Widget.h"

void GamePanel::Reset()
{
    for (int i = 0; i < kSlots; ++i) {
        BonusSlot& slot = slots_[static_cast<std::size_t>(i)];
        slot.index = i;
        slot.phase = math::RandFraction();
        slot.charge = 0;
    }
}

void GamePanel::Load(const IPoint& offset, const std::string& fileName)
{
    const auto document = FieldXml::LoadOptional(fileName);
    Read(document ? document->RootElement() : nullptr, offset, fileName);
}

void GamePanel::Read(const TiXmlElement* root, const IPoint& offset, const std::string& fileName)
{
    Reset();
    const TiXmlElement* bonuses = root ? root->FirstChildElement("Bonuses") : nullptr;
    const TiXmlElement* bonus = bonuses ? bonuses->FirstChildElement("Bonus") : nullptr;
    // The slot number also advances past a skipped element: if the second has no position, the
    // third still goes to slot 2.
    for (int i = 0; i < kSlots && bonus; ++i, bonus = bonus->NextSiblingElement("Bonus")) {
        const TiXmlElement* position = bonus->FirstChildElement("Position");
        if (!position) {
            FieldXml::LogSkipped(fileName, "\"Bonus\" of slot " + std::to_string(i), "it has no \"Position\"");
            continue;
        }
        // Kept to a layout's size, so that the offset cannot overflow it.
        slots_[static_cast<std::size_t>(i)].position =
            IPoint(GUI::Widget::ClampToLayout(Xml::ReadInt(position, "x")) + offset.x,
                   GUI::Widget::ClampToLayout(Xml::ReadInt(position, "y")) + offset.y);
    }
    // Runs even with a null root, replacing the 0 that Reset gave.
    for (BonusSlot& slot : slots_)
        slot.charge = 5;
}
