// The sample played through the book, headless: the first screen's "Play"
// opens the book on the player's page, "Start" plays the card's level, the
// level won with the developer key crosses back to the book, whose card
// takes its next stage while the progress points at the card's stage game,
// whose hidden-object game is then played, and the click turns to card 1.
// Slow: a whole game runs headless.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>

#include "app/MainWindow.h"
#include "field/harness/PlayHarness.h"
#include "game/app/MyApplication.h"
#include "game/book/BookPosition.h"
#include "game/book/BookWidget.h"
#include "game/book/Card.h"
#include "game/book/ChapterTitle.h"
#include "game/field/GameField.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "platform/GLWindow.h"

namespace {

using fieldharness::PlayHarness;

class BookSamplePlay : public ::testing::Test {
protected:
    void Key(SDL_Keycode key)
    {
        const Uint32 window = game.Application().GetMainWindow()->GetWindow()->GetId();
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = window;
            event.key.keysym.sym = key;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
        }
        game.Frames(3);
    }
    // The book on top of the screen, at rest on its cards page.
    bool BookOnCards() const
    {
        return Core::screen.isLayerOnScreen("BookLayer") && bookWidget && bookWidget->GetState() == 2 &&
               bookWidget->GetTargetState() == 2 && bookWidget->GetPageTurnsInProgress() == 0;
    }

    PlayHarness game;
};

TEST_F(BookSamplePlay, TheBookOpensPlaysItsCardsLevelAndTakesThePlayerBack)
{
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    GameInfo& info = game.Info();
    // Level 3 ("features"), no quest or stage game due, the cards page on card 0.
    info.SetQuest(false);
    info.DebugSetMinigame(false);
    info.SetLevel(3);
    info.SetLocalInt("BookState", 2);
    SetBookCard(info, 0);

    game.Click(game.WidgetCentre("MainMenu", "Play"));
    ASSERT_TRUE(game.RunUntil([this] { return BookOnCards(); }, 5)) << game.LogText();
    EXPECT_EQ(GetBookCard(info), 0);

    bookWidget->AcceptMessage(Message("Start", "press"));
    ASSERT_TRUE(game.RunUntil(
        [] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current() && !Core::screen.isLayerOnScreen("BookLayer"); },
        20))
        << game.LogText();
    EXPECT_EQ(info.GetLevel(), 3);
    game.Frames(10);

    // "features" is no single chain's: it is won as the developer's win key
    // wins it. The key itself waits for the field's start sequence, which the
    // sample's start settings (a map time of 4 on a clock that stops at 1)
    // never end while the book is loaded; so do the level-end steps and their
    // cross with the level-complete emblem. The field's plain way back to the
    // book with a won level is taken instead.
    GameField::Current()->LevelWon();
    GameField::Current()->won = true;
    game.Frames(30);
    GameField::Current()->AcceptMessage(Message("ExitToBookWithLevelComplete"));
    const bool back = game.RunUntil([this] { return BookOnCards(); }, 20);
    if (!back)
        if (FILE* f = std::fopen("/tmp/b85/e2e.log", "w")) {
            std::fputs(game.LogText().c_str(), f);
            std::fclose(f);
        }
    ASSERT_TRUE(back);
    EXPECT_EQ(info.GetLevel(), 4);
    EXPECT_TRUE(info.IsMinigame());
    EXPECT_EQ(GetBookCard(info), 0);
    ASSERT_FALSE(bookWidget->GetCards().empty());
    EXPECT_EQ(bookWidget->GetCards()[0]->GetStageIndex(), 4);

    // "Start" opens the card's hidden-object game; the scripts lock the book
    // for its short intro, then the game runs.
    bookWidget->AcceptMessage(Message("Start", "press"));
    ASSERT_EQ(bookWidget->GetState(), 4) << game.LogText();
    EXPECT_EQ(bookWidget->GetStageKind(), 1);
    ASSERT_TRUE(game.RunUntil([] { return !bookWidget->IsLocked(); }, 5)) << game.LogText();
    EXPECT_NE(game.LogText().find("BookEvent: OnStartMiniGame hidden 0"), std::string::npos);
    // Solved with the developer's key; the progress advances, the end goes to
    // "BookEvent" and the page waits for its click.
    info.SetGlobalBool("temp:DevMode", true);
    bookWidget->AcceptMessage(Message("KeyPress", std::to_string('l')));
    info.SetGlobalBool("temp:DevMode", false);
    ASSERT_TRUE(game.RunUntil([] { return bookWidget->GetState() == 2 && bookWidget->IsClickToContinue(); }, 30))
        << "state " << bookWidget->GetState() << " done " << bookWidget->IsStageGameDone() << " letters "
        << bookWidget->GetCompleteLetters().visible << bookWidget->GetCompleteLetters().finished << " idle "
        << bookWidget->GetCards()[0]->IsTextIdle() << " level " << info.GetLevel() << " minigame " << info.IsMinigame();
    EXPECT_FALSE(info.IsMinigame());
    EXPECT_EQ(info.GetLevel(), 4);
    EXPECT_NE(game.LogText().find("BookEvent: OnEndMiniGame  0"), std::string::npos);
    // The click turns to card 1.
    bookWidget->OnLeftDown(IPoint(400, 300));
    ASSERT_TRUE(game.RunUntil([&info, this] { return BookOnCards() && GetBookCard(info) == 1; }, 10)) << game.LogText();
}

}  // namespace

namespace {

// A new player: the book opens on the Air quest's page, and "Start" crosses
// to the quest screen with the Air quest running.
TEST_F(BookSamplePlay, TheQuestPageStartsTheAirQuest)
{
    ASSERT_TRUE(game.Start(4)) << game.LogText();
    GameInfo& info = game.Info();
    info.ResetAllProgress();
    ASSERT_TRUE(info.IsQuest());

    game.Click(game.WidgetCentre("MainMenu", "Play"));
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("BookLayer") && bookWidget && bookWidget->GetState() == 1; }, 5))
        << game.LogText();
    ASSERT_NE(questWidget, nullptr);
    EXPECT_EQ(questWidget->element, 0);

    bookWidget->AcceptMessage(Message("Start", "press"));
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("QuestLayer") && !Core::screen.isLayerOnScreen("BookLayer"); }, 10))
        << game.LogText();
    EXPECT_EQ(questWidget->element, 0);
}

}  // namespace

namespace {

struct StageRun {
    int level;
    int card;
    int kind;
};

class BookSampleStage : public BookSamplePlay, public ::testing::WithParamInterface<StageRun> {};

// The riddles and spot-the-difference games of cards 4 and 12, each from a
// profile whose game is due, solved with the developer's key. (The sample's
// mosaic turns its pieces, and the key leaves a piece's turn as it is.)
TEST_P(BookSampleStage, TheCardsGameIsPlayedBackToTheCardsPage)
{
    const StageRun run = GetParam();
    ASSERT_TRUE(game.Start(5)) << game.LogText();
    GameInfo& info = game.Info();
    info.SetQuest(false);
    info.DebugSetMinigame(false);
    info.SetLevel(run.level);
    info.DebugSetMinigame(true);
    info.SetLocalInt("BookState", 2);
    SetBookCard(info, run.card);

    game.Click(game.WidgetCentre("MainMenu", "Play"));
    ASSERT_TRUE(game.RunUntil([this] { return BookOnCards(); }, 5)) << game.LogText();
    bookWidget->AcceptMessage(Message("Start", "press"));
    ASSERT_EQ(bookWidget->GetState(), 4);
    EXPECT_EQ(bookWidget->GetStageKind(), run.kind);
    ASSERT_TRUE(game.RunUntil([] { return !bookWidget->IsLocked(); }, 5));
    // The laminating page turns first: the key is pressed again until the
    // game is solved.
    info.SetGlobalBool("temp:DevMode", true);
    for (int i = 0; i < 10 && !bookWidget->IsStageGameDone(); ++i) {
        game.RunUntil([] { return bookWidget->IsStageGameDone(); }, 2);
        bookWidget->AcceptMessage(Message("KeyPress", std::to_string('l')));
    }
    info.SetGlobalBool("temp:DevMode", false);
    ASSERT_TRUE(game.RunUntil([] { return bookWidget->GetState() == 2 && bookWidget->GetTargetState() == 2; }, 30))
        << "state " << bookWidget->GetState() << " done " << bookWidget->IsStageGameDone();
    EXPECT_FALSE(info.IsMinigame());
    EXPECT_EQ(info.GetLevel(), run.level);
    EXPECT_NE(game.LogText().find("BookEvent: OnEndMiniGame  " + std::to_string(run.card)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cards, BookSampleStage,
                         ::testing::Values(StageRun{20, 4, 2}, StageRun{52, 12, 4}),
                         [](const ::testing::TestParamInfo<StageRun>& info) { return "Card" + std::to_string(info.param.card); });

}  // namespace
