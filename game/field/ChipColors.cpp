/*
 * Fills a table of 64 chip colours from the "Chip" children of an XML root. Load opens the
 * document and hands its root to Read, which stores each accepted entry at its "n" and logs and
 * skips the others, so a chip with no accepted entry keeps the colour it had.
 */
#include "game/field/ChipColors.h"

#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldXml.h"

namespace {

// A decimal integer, 0 when the text is not a number.
int DecimalOrZero(const TiXmlElement* element, const char* name)
{
    int value = 0;
    return ScanInt(Xml::ReadString(element, name), value) ? value : 0;
}

}  // namespace

void ChipColors::Load(const std::string& fileName)
{
    if (const auto document = FieldXml::LoadOptional(fileName))
        Read(document->RootElement(), fileName);
}

void ChipColors::Read(const TiXmlElement* root, const std::string& fileName)
{
    for (const TiXmlElement* chip = root ? root->FirstChildElement("Chip") : nullptr; chip;
         chip = chip->NextSiblingElement("Chip")) {
        if (!Xml::HasAttr(chip, "n") || !Xml::HasAttr(chip, "r") || !Xml::HasAttr(chip, "g") ||
            !Xml::HasAttr(chip, "b")) {
            FieldXml::LogSkipped(fileName, "\"Chip\" of line " + IntToString(chip->Row()),
                                 "it needs \"n\", \"r\", \"g\" and \"b\"");
            continue;
        }
        const int n = DecimalOrZero(chip, "n");
        // Keeps the index within the array. Text that is no number arrives here as 0 and passes.
        if (n < 0 || n >= kCount) {
            FieldXml::LogSkipped(fileName, "\"Chip\" " + IntToString(n), "\"n\" lies outside 0..63");
            continue;
        }
        // A repeated "n" overwrites the earlier colour. The casts keep the low eight bits: 256
        // becomes 0.
        colors_[static_cast<std::size_t>(n)] =
            Color(static_cast<std::uint8_t>(DecimalOrZero(chip, "r")), static_cast<std::uint8_t>(DecimalOrZero(chip, "g")),
                  static_cast<std::uint8_t>(DecimalOrZero(chip, "b")), 255);
    }
}
