/*
 * Turns the difficulty XML into a DifficultySettings value. Load checks that the file exists and
 * parses, then hands its root to FromXml. If either check fails it logs and returns the defaults,
 * where K is 1, whereas a parsed root without a K gives 0.
 */
#include "game/state/DifficultySettings.h"

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"

DifficultySettings DifficultySettings::FromXml(const TiXmlElement* root)
{
    DifficultySettings settings;
    settings.K = Xml::ReadFloat(root, "K");
    const TiXmlElement* change = root ? root->FirstChildElement("LevelChange") : nullptr;
    settings.small = Xml::ReadFloat(change, "small");
    settings.big = Xml::ReadFloat(change, "big");
    settings.gameover = Xml::ReadFloat(change, "gameover");
    const TiXmlElement* limits = root ? root->FirstChildElement("BookLimits") : nullptr;
    const TiXmlElement* book = limits ? limits->FirstChildElement("Book") : nullptr;
    // Book elements pair with limits by position, so their order in the file decides the element.
    // Once the siblings run out, book stays null and the remaining entries read as 0.
    for (Limits& element : settings.limits) {
        // Percent becomes a fraction: 25 in the file is stored as 0.25.
        element.b = Xml::ReadFloat(book, "b") / 100.0f;
        element.c = Xml::ReadFloat(book, "c") / 100.0f;
        element.d = Xml::ReadFloat(book, "d") / 100.0f;
        element.e = Xml::ReadFloat(book, "e") / 100.0f;
        if (book)
            book = book->NextSiblingElement("Book");
    }
    return settings;
}

DifficultySettings DifficultySettings::Load(const std::string& fileName)
{
    if (!ResourceFileExists(fileName)) {
        LogError("The difficulty settings " + fileName + " are missing; K is 1 and there are no steps or limits");
        return DifficultySettings();
    }
    const auto document = Xml::LoadDocument(fileName);
    if (!document->RootElement() || document->Error()) {
        // The document loader has written its own line for a file that does not parse.
        if (!document->Error())
            LogError("The difficulty settings " + fileName + " are empty; K is 1 and there are no steps or limits");
        return DifficultySettings();
    }
    return FromXml(document->RootElement());
}
