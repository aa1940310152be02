// The quest minigames' files from the input's bytes: the mirror's file (named
// by its "xml") and the fixed files of the locks, the cogs, the crystals and
// the lever, read by each game's Init, then a few updates, presses, drags,
// messages and a save round trip.

#include <filesystem>
#include <string>

#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/minigames/MiniGameFrame.h"
#include "game/quest/minigames/QuestKristalMinigame.h"
#include "game/quest/minigames/QuestMiniGameCog.h"
#include "game/quest/minigames/QuestMirrorMiniGame.h"
#include "game/quest/minigames/QuestRichagMinigame.h"
#include "game/quest/minigames/QuestZamkiMinigame.h"

namespace {

template <class Game>
void Play(Game& game)
{
    static const IPoint kPoints[] = {{100, 530}, {450, 150}, {300, 300}, {500, 500}, {95, 400}};
    for (const char* message : {"show", "hide", "show"})
        game.AcceptMessage(message);
    for (int i = 0; i < 40; ++i) {
        game.Update(0.1f);
        if (i == 12)
            game.AcceptMessage("start");
        game.MouseMove(kPoints[i % 5]);
        game.MouseDown(kPoints[(i * 3) % 5]);
        if (i % 4 == 3)
            game.MouseUp(kPoints[(i * 7) % 5]);
    }
    game.AcceptMessage("skip");
    game.Update(0.1f);
    FUZZ_CHECK(OpenSaveStream(0, "minigame.bin"));
    FUZZ_CHECK(game.SaveState());
    const std::string bytes(SaveStreamBytes());
    ResetSaveStream();
    FUZZ_CHECK(OpenSaveStreamOnBytes(bytes));
    FUZZ_CHECK(game.LoadState());
    ResetSaveStream();
    game.Update(0.1f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        Quest::SetMiniGameSoundSink([](const std::string&) {});
        return true;
    }();
    (void)ready;
    const std::string input = fuzz::Bytes(data, size);
    fuzz::WriteWorkFile("mirror.xml", input);
    std::filesystem::create_directories("QuestLevels");
    fuzz::WriteWorkFile("QuestLevels/QuestEarthMinigames.xml", input);
    fuzz::WriteWorkFile("QuestLevels/QuestAirMinigames.xml", input);
    fuzz::WriteWorkFile("QuestLevels/QuestWaterMinigames.xml", input);

    TiXmlDocument document;
    FUZZ_CHECK(Xml::ParsePaddedText(document, "<picture objectId='minigame' textureId='' x='400' y='300'>"
                                              "<attributes xml='mirror.xml'/></picture>"));
    QuestItemDescriptor descriptor(document.RootElement(), "auto_Earth_");
    {
        Quest::QuestMirrorMiniGame mirror(&descriptor);
        mirror.Init();
        Play(mirror);
    }
    {
        Quest::QuestZamkiMinigame locks(&descriptor);
        locks.Init();
        Play(locks);
    }
    {
        Quest::QuestMiniGameCog cogs(&descriptor);
        cogs.Init();
        Play(cogs);
    }
    {
        Quest::QuestKristalMinigame crystals(&descriptor);
        crystals.Init();
        Play(crystals);
    }
    {
        Quest::QuestRichagMinigame lever(&descriptor);
        lever.Init();
        Play(lever);
    }
    return 0;
}
