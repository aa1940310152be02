#pragma once
// What every quest minigame item does alike: Init reads the game's settings
// file, and a test or fuzzer may hand it a document's text in its place.
#include <string>
#include "game/quest/QuestItemMessage.h"

class TiXmlElement;

namespace Quest {

class QuestMiniGame : public QuestItemMessage {
public:
    // QuestItem::Init, then the settings file (see LoadMiniGameFile).
    void Init() override;
    // Reads a document's text in place of the file (tests and fuzzing).
    void LoadText(const std::string& text);

protected:
    // `logName` heads the game's log lines; `file` is the settings file Init
    // reads unless SettingsFile says otherwise.
    QuestMiniGame(QuestItemDescriptor* descriptor, const char* logName, const char* file);

    virtual std::string SettingsFile() const;
    // The game's own reading of the root element, null when there is none;
    // `source` is the file's name or "the text".
    virtual void LoadSettings(const TiXmlElement* root, const std::string& source) = 0;

private:
    const char* const logName;
    const char* const file;
};

}  // namespace Quest
