// The sample played through the book, headless: the first screen's "Play"
// opens the book on the player's page, "Start" plays the card's level, the
// level won with the developer key crosses back to the book, whose card
// takes its next stage while the progress points at the card's stage game,
// whose hidden-object game is then played; the click turns to card 1, whose
// level is won with a chain and crosses back with card 1 at its next stage.
// Slow: a whole game runs headless.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/MainWindow.h"
#include "field/harness/PlayHarness.h"
#include "game/app/MyApplication.h"
#include "game/book/BookPosition.h"
#include "game/book/BookWidget.h"
#include "game/book/Card.h"
#include "game/book/CardStage.h"
#include "game/book/ChapterTitle.h"
#include "game/field/GameField.h"
#include "game/cardgames/MosaicCell.h"
#include "game/cardgames/MosaicGrid.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/state/GameInfo.h"
#include "game/widgets/ChildrenListWidget.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "platform/GLWindow.h"
#include "support/TempFolder.h"

namespace {

using fieldharness::PlayHarness;

class BookSamplePlay : public ::testing::Test {
protected:
    // A typed character, as the keyboard's text input hands it on.
    void Type(char c)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = game.Application().GetMainWindow()->GetWindow()->GetId();
        event.text.text[0] = c;
        SDL_PushEvent(&event);
        game.Frames(3);
    }
    // Waits in longer frames: the field's start sequence runs on seconds, and
    // fewer drawn frames keep the run short.
    bool RunCoarse(const std::function<bool()>& condition, float seconds)
    {
        const float frame = game.frameTime;
        game.frameTime = 1.0f / 20.0f;
        const bool met = game.RunUntil(condition, seconds);
        game.frameTime = frame;
        return met;
    }
    // The book on top of the screen, at rest on its cards page.
    bool BookOnCards() const
    {
        return Core::screen.isLayerOnScreen("BookLayer") && bookWidget && bookWidget->GetState() == 2 &&
               bookWidget->GetTargetState() == 2 && bookWidget->GetPageTurnsInProgress() == 0;
    }

    // Clicks a button of one of the book's panels where it is drawn, once the
    // panel has slid in and the button takes presses again.
    void ClickPanelButton(const std::string& panelName, const std::string& button)
    {
        auto* panel = dynamic_cast<ChildrenListWidget*>(bookWidget->GetBookLayer()->getWidget(panelName));
        ASSERT_NE(panel, nullptr) << panelName;
        ASSERT_TRUE(game.RunUntil([panel] { return panel->QueryState(Message("IsIn")).getIntegerParam() == 1; }, 3))
            << panelName << " stays out";
        game.Frames(60);
        for (const auto& child : panel->GetListChildren())
            if (child->GetName() == button) {
                const IRect rect = child->GetRect();
                game.Click(bookWidget->GetPosition() + panel->GetPosition() +
                           IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
                return;
            }
        FAIL() << "no " << button << " on " << panelName;
    }

    // Starts the game with the runs' player file and makes the profile the
    // active player.
    void StartAs(unsigned seed, const std::string& profile)
    {
        ASSERT_TRUE(data_.Made());
        std::filesystem::copy_file(std::string(VANTOREL_TEST_DATA_DIR) + "/book_runs/GameInfo.xml",
                                   data_ / "GameInfo.xml");
        game.dataFolder = data_.Path();
        ASSERT_TRUE(game.Start(seed)) << game.LogText();
        ASSERT_TRUE(game.Info().isPlayerExist(profile)) << profile;
        game.Info().setActivePlayer(profile);
    }
    // A profile whose card's stage game is due: the book opens on the card
    // and "Start" opens the game, past the scripts' intro lock.
    void OpenCardsGame(unsigned seed, const std::string& profile, int card, int kind)
    {
        StartAs(seed, profile);
        if (HasFatalFailure())
            return;
        GameInfo& info = game.Info();
        ASSERT_FALSE(info.IsQuest());
        ASSERT_TRUE(info.IsMinigame());
        ASSERT_EQ(GetBookCard(info), card);

        game.Click(game.WidgetCentre("SampleScreens", "Play"));
        ASSERT_TRUE(game.RunUntil([this] { return BookOnCards(); }, 5)) << game.LogText();
        bookWidget->AcceptMessage(Message("Start", "press"));
        ASSERT_EQ(bookWidget->GetState(), 4);
        ASSERT_EQ(bookWidget->GetStageKind(), kind);
        ASSERT_TRUE(game.RunUntil([] { return !bookWidget->IsLocked(); }, 5));
    }

    testsupport::TempFolder data_{"vantorel-book-runs-"};
    PlayHarness game;
};

TEST_F(BookSamplePlay, TheBookOpensPlaysItsCardsLevelAndTakesThePlayerBack)
{
    // Level 3 ("features"), no quest or stage game due, the cards page on card 0.
    StartAs(3, "CardToCard");
    if (HasFatalFailure())
        return;
    GameInfo& info = game.Info();
    ASSERT_EQ(info.GetLevel(), 3);
    ASSERT_FALSE(info.IsQuest());
    ASSERT_FALSE(info.IsMinigame());

    game.Click(game.WidgetCentre("SampleScreens", "Play"));
    ASSERT_TRUE(game.RunUntil([this] { return BookOnCards(); }, 5)) << game.LogText();
    EXPECT_EQ(GetBookCard(info), 0);

    ClickPanelButton("BookBottomPanel", "Start");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(game.RunUntil(
        [] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current() && !Core::screen.isLayerOnScreen("BookLayer"); },
        20))
        << game.LogText();
    EXPECT_EQ(info.GetLevel(), 3);
    game.Frames(10);

    // "features" is no single chain's: the developer's win key wins it once
    // the start sequence is over, for this level alone in developer mode. The
    // level-end steps cross back to the book with the level-complete emblem.
    GameField* field = GameField::Current();
    ASSERT_TRUE(RunCoarse([field] { return !field->startSequenceRunning && !field->PausedOrHeld(); }, 30))
        << game.LogText();
    info.SetGlobalBool("temp:DevMode", true);
    Type(' ');
    info.SetGlobalBool("temp:DevMode", false);
    EXPECT_TRUE(field->won);
    ASSERT_TRUE(game.RunUntil([this] { return BookOnCards(); }, 30))
        << "ending " << field->levelEnding << " step " << field->levelEndIndex << " moving " << field->fieldMoving
        << " game " << Core::screen.isLayerOnScreen("GameLayer") << " complete "
        << Core::screen.isLayerOnScreen("LevelComplete") << " book " << Core::screen.isLayerOnScreen("BookLayer")
        << " state " << bookWidget->GetState() << "/" << bookWidget->GetTargetState() << " turns "
        << bookWidget->GetPageTurnsInProgress() << " shown " << GameField::IsLastReceiverComplete();
    EXPECT_NE(game.LogText().find("complete after space pressing"), std::string::npos);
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
    game.Click(IPoint(400, 300));
    ASSERT_TRUE(game.RunUntil([&info, this] { return BookOnCards() && GetBookCard(info) == 1; }, 10)) << game.LogText();
    ASSERT_GE(bookWidget->GetCards().size(), 2u);
    EXPECT_EQ(bookWidget->GetCards()[1]->GetStageIndex(), 0);

    // Card 1 plays level 4 ("t04"), which one chain down its wall column wins.
    ClickPanelButton("BookBottomPanel", "Start");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(game.RunUntil(
        [] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current() && !Core::screen.isLayerOnScreen("BookLayer"); },
        20))
        << game.LogText();
    field = GameField::Current();
    EXPECT_EQ(field->levelName, "t04");
    ASSERT_TRUE(RunCoarse(
        [field] { return !field->startSequenceRunning && field->energyStarted && !field->PausedOrHeld(); }, 30))
        << game.LogText();
    EXPECT_FLOAT_EQ(field->zoom, 1);
    const int colour = field->GetSquare(5, 1)->chip;
    ASSERT_GE(colour, 0);
    for (int row = 1; row <= 6; ++row)
        field->WritableSquare(5, row)->chip = colour;
    game.Press(game.SquarePoint(5, 1));
    for (int row = 2; row <= 6; ++row)
        game.MoveMouse(game.SquarePoint(5, row));
    EXPECT_EQ(field->chain.size(), 6u);
    game.Release(game.SquarePoint(5, 6));
    ASSERT_TRUE(game.RunUntil([field] { return field->won; }, 60)) << game.LogText();
    ASSERT_TRUE(game.RunUntil([this] { return BookOnCards(); }, 30)) << game.LogText();
    EXPECT_EQ(info.GetLevel(), 5);
    EXPECT_EQ(GetBookCard(info), 1);
    EXPECT_EQ(bookWidget->GetCards()[1]->GetStageIndex(), 1);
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

    game.Click(game.WidgetCentre("SampleScreens", "Play"));
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("BookLayer") && bookWidget && bookWidget->GetState() == 1; }, 5))
        << game.LogText();
    ASSERT_NE(questWidget, nullptr);
    EXPECT_EQ(questWidget->element, 0);

    ClickPanelButton("BookQuestPanel", "Start");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("QuestLayer") && !Core::screen.isLayerOnScreen("BookLayer"); }, 10))
        << game.LogText();
    EXPECT_EQ(questWidget->element, 0);
}

}  // namespace

namespace {

struct StageRun {
    const char* profile;
    int level;
    int card;
    int kind;
};

class BookSampleStage : public BookSamplePlay, public ::testing::WithParamInterface<StageRun> {};

// The riddles and spot-the-difference games of cards 4 and 12, each from a
// profile whose game is due, solved with the developer's key.
TEST_P(BookSampleStage, TheCardsGameIsPlayedBackToTheCardsPage)
{
    const StageRun run = GetParam();
    OpenCardsGame(5, run.profile, run.card, run.kind);
    if (HasFatalFailure())
        return;
    GameInfo& info = game.Info();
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
                         ::testing::Values(StageRun{"Riddles", 20, 4, 2}, StageRun{"SpotTheDifference", 52, 12, 4}),
                         [](const ::testing::TestParamInfo<StageRun>& info) { return "Card" + std::to_string(info.param.card); });

}  // namespace

namespace {

// Card 8's mosaic: the developer's key puts every piece at its home but
// leaves its turn, so the pieces still turned are turned home with the
// mouse, a right click at a time, and the mosaic finishes.
TEST_F(BookSamplePlay, CardEightsMosaicIsSolvedAndItsTurnsClickedHome)
{
    OpenCardsGame(6, "Mosaic", 8, CardStage::MOSAIC);
    if (HasFatalFailure())
        return;
    GameInfo& info = game.Info();
    MosaicGrid& mosaic = bookWidget->GetMosaic();
    ASSERT_TRUE(mosaic.CanRotate());
    ASSERT_TRUE(game.RunUntil([&mosaic] { return !mosaic.IsScattering() && mosaic.GetScatterDelay() <= 0; }, 10));
    info.SetGlobalBool("temp:DevMode", true);
    bookWidget->AcceptMessage(Message("KeyPress", std::to_string('l')));
    info.SetGlobalBool("temp:DevMode", false);

    int turned = 0, clicks = 0;
    for (const auto& cell : mosaic.GetCells()) {
        EXPECT_EQ(cell->row, cell->homeRow);
        EXPECT_EQ(cell->col, cell->homeCol);
        turned += cell->quarterTurns != 0;
    }
    for (const auto& cell : mosaic.GetCells()) {
        // The middle of the piece's cell, in the book's frame.
        const IPoint at = BookWidget::LEFT_CARD_POS + mosaic.GetPosition() +
                          IPoint(mosaic.GetLeft() + cell->col * mosaic.GetCellWidth() + mosaic.GetCellWidth() / 2,
                                 mosaic.GetBottom() + cell->row * mosaic.GetCellHeight() + mosaic.GetCellHeight() / 2);
        for (int i = 0; i < 4 && cell->quarterTurns != 0; ++i) {
            bookWidget->MouseMove(at);
            ASSERT_EQ(mosaic.GetHovered(), cell.get());
            bookWidget->OnRightDown(at);
            ++clicks;
            ASSERT_TRUE(game.RunUntil([&cell] { return !cell->turning; }, 3));
        }
        EXPECT_TRUE(cell->IsInPlace());
    }
    ASSERT_GT(turned, 0);
    EXPECT_GE(clicks, turned);
    ASSERT_TRUE(game.RunUntil([&mosaic] { return mosaic.IsFinished(); }, 5)) << mosaic.PlacedCount();
    ASSERT_TRUE(game.RunUntil([] { return bookWidget->GetState() == 2 && bookWidget->GetTargetState() == 2; }, 30))
        << "state " << bookWidget->GetState() << " done " << bookWidget->IsStageGameDone();
    EXPECT_FALSE(info.IsMinigame());
    EXPECT_EQ(info.GetLevel(), 36);
    EXPECT_NE(game.LogText().find("BookEvent: OnEndMiniGame  8"), std::string::npos);
}

}  // namespace
