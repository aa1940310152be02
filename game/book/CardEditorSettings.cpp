/*
 * Loads, hands out and saves two floats per card, kept in maps keyed by the card's id. A second
 * map goes from card index to id, so a read by index takes two lookups. Load empties all the maps
 * and must come before AddCard, which fills in only what the file did not give. ToText turns the
 * maps back into XML, and Save writes that text under the name last given to Load.
 */
#include "game/book/CardEditorSettings.h"

#include <charconv>
#include <cstdio>
#include <tinyxml.h>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"

namespace {

constexpr float kNewCardValue = 0.1f;

// "%f" in the C locale, whatever the user's locale is.
std::string FixedText(float value)
{
    // Room for the longest float: sign, 39 digits, point and 6 decimals make 47 characters, so the
    // conversion cannot run out of space.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

// The disk copy, so the values the book wrote last are the ones read back.
bool ReadSettingsDocument(const std::string& fileName, TiXmlDocument& document)
{
    const std::string disk = ResolveDiskPath(fileName);
    // A disk copy settles the matter: when it cannot be opened or parsed the result is false, and
    // the packs are not tried.
    if (!disk.empty()) {
        std::FILE* file = OpenDiskFileForReading(fileName, "rb");
        if (!file)
            return false;
        std::string text;
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
        if (!Xml::ParsePaddedText(document, text)) {
            LogError("Editor settings " + fileName + " do not parse: no card has its values");
            return false;
        }
        return true;
    }
    Xml::TiXmlDocument packed;
    if (!packed.LoadFile(fileName.c_str()))
        return false;
    document = packed;
    return true;
}

}  // namespace

void CardEditorSettings::Load(const std::string& fileName)
{
    // Kept even when the read below fails, so a later Save still goes to this name.
    fileName_ = fileName;
    cards_.clear();
    light_.clear();
    dark_.clear();
    TiXmlDocument document;
    if (!ReadSettingsDocument(fileName, document))
        return;
    const TiXmlElement* root = document.RootElement();
    bool loggedId = false;
    bool loggedValue = false;
    for (const TiXmlElement* e = root ? root->FirstChildElement("Card") : nullptr; e;
         e = e->NextSiblingElement("Card")) {
        if (!Xml::HasAttr(e, "idCard")) {
            if (!loggedId)
                LogError("Editor settings " + fileName + ": a \"Card\" without \"idCard\" is skipped");
            loggedId = true;
            continue;
        }
        const std::string id = Xml::ReadString(e, "idCard");
        if ((!Xml::HasAttr(e, "light") || !Xml::HasAttr(e, "dark")) && !loggedValue) {
            LogError("Editor settings " + fileName + ": card \"" + id + "\" lacks \"light\" or \"dark\", read as 0.1");
            loggedValue = true;
        }
        // A repeated "idCard" overwrites the earlier record. Only the missing value becomes 0.1;
        // the one present is kept.
        light_[id] = Xml::ReadFloatOr(e, "light", kNewCardValue);
        dark_[id] = Xml::ReadFloatOr(e, "dark", kNewCardValue);
    }
}

void CardEditorSettings::AddCard(int index, const std::string& idCard)
{
    // Adding the same index again points it at the new id; the old id keeps its values.
    cards_[index] = idCard;
    if (!light_.count(idCard))
        light_[idCard] = kNewCardValue;
    if (!dark_.count(idCard))
        dark_[idCard] = kNewCardValue;
}

float CardEditorSettings::GetLight(int index) { return light_[cards_[index]]; }

float CardEditorSettings::GetDark(int index) { return dark_[cards_[index]]; }

std::string CardEditorSettings::ToText() const
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlComment("This file was made automatically by Book Editor. Please do not modify it."));
    auto* root = new TiXmlElement("EditorSettings");
    // The document owns linked nodes and deletes them, so nothing allocated here is freed by hand.
    document.LinkEndChild(root);
    for (const auto& entry : light_) {
        auto* card = new TiXmlElement("Card");
        card->SetAttribute("light", FixedText(entry.second).c_str());
        // GetLight can add an id to the light map alone; its dark is then written as 0, which is
        // also what GetDark would read.
        const auto dark = dark_.find(entry.first);
        card->SetAttribute("dark", FixedText(dark == dark_.end() ? 0.0f : dark->second).c_str());
        card->SetAttribute("idCard", entry.first.c_str());
        root->LinkEndChild(card);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

bool CardEditorSettings::Save() const { return WriteFileSafely(fileName_, ToText()); }
