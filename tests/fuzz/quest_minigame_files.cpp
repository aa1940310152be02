// The quest minigames' files from the input's bytes: the mirror's file (named
// by its "xml") and the fixed files of the locks, the Fire book games, the
// cogs, the crystals and the lever, read by each game's Init, then a few
// updates, presses, drags, messages and a save round trip.

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <string>

#include "MM/Manager.h"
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
#include "game/quest/minigames/QuestBookMiniGame.h"
#include "game/quest/minigames/QuestBooksMiniGame.h"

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

// Presses, drags to another point and releases, a few frames each, with the
// right button held now and then.
template <class Game>
void Drag(Game& game)
{
    static const IPoint kPoints[] = {{150, 150}, {650, 450}, {400, 300}, {200, 400}, {600, 80}};
    static bool right = false;
    static IPoint mouse;
    // Where the last input left the mouse is no part of this one.
    mouse = IPoint();
    right = false;
    Quest::SetMiniGameMouseSource([] { return mouse; }, [] { return right; });
    game.AcceptMessage("show");
    for (int i = 0; i < 30; ++i) {
        mouse = kPoints[i % 5];
        right = i % 7 == 6;
        game.MouseDown(mouse);
        game.Update(0.1f);
        mouse = kPoints[(i * 3 + 1) % 5];
        game.MouseMove(mouse);
        game.Update(0.1f);
        game.MouseUp(mouse);
        game.Update(0.3f);
    }
    right = false;
    game.AcceptMessage("hide");
    for (int i = 0; i < 20; ++i)
        game.Update(0.3f);
    Quest::SetMiniGameMouseSource(nullptr, nullptr);
}

// Every game's file is a hard link to the mirror's, so that one write per
// input gives them all its bytes (five writes were much of an input's time).
// Linked again when a link was lost.
void LinkGameFiles()
{
    static const char* const kGameFiles[] = {
        "QuestLevels/QuestEarthMinigames.xml", "QuestLevels/QuestFireMinigames.xml",
        "QuestLevels/QuestAirMinigames.xml", "QuestLevels/QuestWaterMinigames.xml"};
    constexpr std::uintmax_t kLinks = 1 + sizeof kGameFiles / sizeof kGameFiles[0];
    std::error_code error;
    if (std::filesystem::hard_link_count("mirror.xml", error) == kLinks)
        return;
    std::filesystem::create_directories("QuestLevels");
    for (const char* file : kGameFiles) {
        std::filesystem::remove(file, error);
        std::filesystem::create_hard_link("mirror.xml", file);
    }
    FUZZ_CHECK(std::filesystem::hard_link_count("mirror.xml") == kLinks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        Quest::SetMiniGameSoundSink([](const std::string&) {});
        // No sound device: the candle flashes play theirs past the sink, and
        // the sound library's start-up is not clean under the guard-page
        // allocator.
        MM::Manager::Instance().Shutdown();
        return true;
    }();
    (void)ready;
    fuzz::WriteWorkFile("mirror.xml", fuzz::Bytes(data, size));
    LinkGameFiles();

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
        Quest::QuestBookMiniGame book(&descriptor);
        book.Init();
        Drag(book);
        Play(book);
    }
    {
        Quest::QuestBooksMiniGame books(&descriptor);
        books.Init();
        Drag(books);
        Play(books);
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
