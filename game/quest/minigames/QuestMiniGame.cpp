/*
 * Both Init and LoadText end in the derived game's LoadSettings, so a file and a text are parsed
 * by the same code.
 */
#include "game/quest/minigames/QuestMiniGame.h"

#include "game/quest/minigames/MiniGameFrame.h"

namespace Quest {

QuestMiniGame::QuestMiniGame(QuestItemDescriptor* descriptor, const char* logName, const char* file)
    : QuestItemMessage(descriptor), logName(logName), file(file)
{
}

std::string QuestMiniGame::SettingsFile() const { return file ? file : ""; }

void QuestMiniGame::Init()
{
    QuestItem::Init();
    const std::string name = SettingsFile();
    // The lambda holds name by reference, so it may run only during this call.
    LoadMiniGameFile(name, logName, [this, &name](const TiXmlElement* root) { LoadSettings(root, name); });
}

void QuestMiniGame::LoadText(const std::string& text)
{
    LoadMiniGameText(text, [this](const TiXmlElement* root) { LoadSettings(root, "the text"); });
}

}  // namespace Quest
