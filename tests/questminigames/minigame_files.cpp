// Each game's settings file as Init reads it: a file that does not load is
// named in one error line under the game's class name and the game goes on
// empty; a file that loads is read; a test's text never names a file.
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/quest/minigames/QuestBookMiniGame.h"
#include "game/quest/minigames/QuestBooksMiniGame.h"
#include "game/quest/minigames/QuestKristalMinigame.h"
#include "game/quest/minigames/QuestMiniGameCog.h"
#include "game/quest/minigames/QuestMirrorElements.h"
#include "game/quest/minigames/QuestMirrorMiniGame.h"
#include "game/quest/minigames/QuestRichagMinigame.h"
#include "game/quest/minigames/QuestZamkiMinigame.h"
#include "minigame_fixture.h"

using namespace Quest;

namespace {

// The games are made from a small descriptor and started through Init, the path that opens a file,
// or given text through LoadText, which does not. The error log then tells which path was taken.
class MiniGameFilesTest : public minitest::MiniGameTest {
protected:
    // The attributes are put into the descriptor's XML as they stand, so they must be written as
    // name='value'.
    QuestItemDescriptor& Descriptor(const std::string& attributes = "")
    {
        return Parse(Picture("game", "q66small", 400, 300, "", attributes));
    }
};

// Holds a factory that returns the base type, so one loop can run games of different classes.
struct GameCase {
    const char* name;
    const char* file;
    std::function<std::unique_ptr<QuestItem>(QuestItemDescriptor*)> make;
};

// Turns a game class into such a factory. The class must derive from QuestItem and have a
// constructor that takes a descriptor pointer.
template <class Game>
std::function<std::unique_ptr<QuestItem>(QuestItemDescriptor*)> Maker()
{
    return [](QuestItemDescriptor* d) { return std::make_unique<Game>(d); };
}

TEST_F(MiniGameFilesTest, AMissingFileIsNamedOnceUnderTheGamesNameAndPlayGoesOn)
{
    // The mirror game is left out: its file name comes from the descriptor, not from a constant,
    // and the next test covers it.
    const GameCase cases[] = {
        {"QuestBookMiniGame", QuestBookMiniGame::kFile, Maker<QuestBookMiniGame>()},
        {"QuestBooksMiniGame", QuestBooksMiniGame::kFile, Maker<QuestBooksMiniGame>()},
        {"QuestKristalMinigame", QuestKristalMinigame::kFile, Maker<QuestKristalMinigame>()},
        {"QuestMiniGameCog", QuestMiniGameCog::kFile, Maker<QuestMiniGameCog>()},
        {"QuestRichagMinigame", QuestRichagMinigame::kFile, Maker<QuestRichagMinigame>()},
        {"QuestZamkiMinigame", QuestZamkiMinigame::kFile, Maker<QuestZamkiMinigame>()},
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = std::string("cannot read \"") + c.file + "\"";
        // The log keeps growing over the loop, so the line is compared with its count before this
        // game and must rise by exactly one.
        const int before = log_.Count(line);
        std::unique_ptr<QuestItem> game = c.make(&Descriptor());
        game->Init();
        // An update on the empty game checks that it runs without its settings.
        game->Update(0.1f);
        EXPECT_EQ(log_.Count(line), before + 1);
        EXPECT_NE(log_.Text().rfind(c.name), std::string::npos);
    }
}

TEST_F(MiniGameFilesTest, TheMirrorReadsTheFileItsDescriptorNames)
{
    // The temporary stream closes at the end of the statement, so the file is complete before Init
    // reads it.
    std::ofstream(Folder().Path() + "/QuestLevels/files_mirror.xml", std::ios::binary)
        << "<Q><MirrorGame><Setting r='12' rRot='40' angle='30'/></MirrorGame></Q>";
    QuestMirrorMiniGame game(&Descriptor("xml='QuestLevels/files_mirror.xml'"));
    game.Init();
    EXPECT_EQ(log_.Count("cannot read"), 0) << log_.Text();
    // The settings are reached through one shared Get, not through the game, so a later mirror
    // game's Init changes what is read here.
    EXPECT_FLOAT_EQ(MirrorSettings::Get().r, 12.0f);
    EXPECT_FLOAT_EQ(MirrorSettings::Get().rRot, 40.0f);

    // No name, or a name that is not there: the error names what was asked.
    QuestMirrorMiniGame unnamed(&Descriptor());
    unnamed.Init();
    EXPECT_EQ(log_.Count("cannot read \"\""), 1);
    QuestMirrorMiniGame missing(&Descriptor("xml='QuestLevels/files_absent.xml'"));
    missing.Init();
    EXPECT_EQ(log_.Count("cannot read \"QuestLevels/files_absent.xml\""), 1);
    // The file read earlier gave 40. After the failed loads the value is 50, so the old file's
    // settings do not linger in the next game.
    EXPECT_FLOAT_EQ(MirrorSettings::Get().rRot, 50.0f);
}

TEST_F(MiniGameFilesTest, ATextThatDoesNotParseLeavesTheGameEmptyWithoutAFileError)
{
    QuestMiniGameCog cogs(&Descriptor());
    // The text breaks off inside a tag. It was handed over directly, so the log must not blame a
    // file.
    cogs.LoadText("<Q><CogMiniGame><Start texture='x'");
    EXPECT_TRUE(cogs.GetCogs().empty());
    QuestZamkiMinigame locks(&Descriptor());
    locks.LoadText("");
    EXPECT_EQ(log_.Count("cannot read"), 0) << log_.Text();
}

}  // namespace
