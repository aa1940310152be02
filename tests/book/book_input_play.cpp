// The book driven as a player drives it, headless: mouse events at the places
// where its icons, panels and buttons are drawn. The sample's Guest opens the
// book on its card's page; an icon turns the book to an earlier card, and
// "Start" there turns back and starts the card's level. "Extras" turns the
// whole page to the bonus levels, whose "Play" starts the one picked. Slow: a
// whole game runs headless.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "field/harness/PlayHarness.h"
#include "game/book/BookPosition.h"
#include "game/book/BookWidget.h"
#include "game/book/CardIconsListWidget.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "game/widgets/ChildrenListWidget.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

namespace {

using fieldharness::PlayHarness;

class BookInputPlay : public ::testing::Test {
protected:
    static std::string Top() { return Core::screen.getMainLayerName(); }

    // The book at rest on its cards page.
    static bool BookOnCards()
    {
        return Top() == "BookLayer" && bookWidget && bookWidget->GetState() == 2 && bookWidget->GetTargetState() == 2 &&
               bookWidget->GetPageTurnsInProgress() == 0;
    }

    // The centre of a button of one of the book's panels, where it is drawn.
    static IPoint PanelButton(const std::string& panelName, const std::string& button)
    {
        Layer* panels = bookWidget ? bookWidget->GetBookLayer() : nullptr;
        auto* panel = panels ? dynamic_cast<ChildrenListWidget*>(panels->getWidget(panelName)) : nullptr;
        if (!panel)
            return IPoint(-1, -1);
        for (const auto& child : panel->GetListChildren())
            if (child->GetName() == button) {
                const IRect rect = child->GetRect();
                return bookWidget->GetPosition() + panel->GetPosition() +
                       IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
            }
        return IPoint(-1, -1);
    }

    // The middle of a card's icon in the strip.
    static IPoint CardIcon(int card)
    {
        auto* strip = dynamic_cast<CardIconsListWidget*>(Core::gui.getLayer("BookLayer")->getWidget("BookCardIcons"));
        if (!strip)
            return IPoint(-1, -1);
        return strip->GetPosition() + strip->GetIcon(card).GetPosition() + IPoint(16, 16);
    }

    // Waits until a panel of the book has slid in.
    void WaitPanelIn(const std::string& panel)
    {
        GUI::Widget* widget = bookWidget->GetBookLayer()->getWidget(panel);
        ASSERT_NE(widget, nullptr) << panel;
        ASSERT_TRUE(game.RunUntil([widget] { return widget->QueryState(Message("IsIn")).getIntegerParam() == 1; }, 3))
            << panel << " stays out";
    }

    // Clicks a book panel's button once its panel has slid in.
    void ClickPanelButton(const std::string& panel, const std::string& button)
    {
        WaitPanelIn(panel);
        if (HasFatalFailure())
            return;
        // A button takes a press a second after the last one.
        game.Frames(20);
        const IPoint at = PanelButton(panel, button);
        ASSERT_GE(at.x, 0) << panel << "/" << button;
        game.Click(at);
    }

    bool LogHas(const std::string& text) const { return game.LogText().find(text) != std::string::npos; }

    void OpenTheBook()
    {
        ASSERT_TRUE(game.Start(11)) << game.LogText();
        GameInfo& info = game.Info();
        ASSERT_EQ(info.getName(), "Guest");
        ASSERT_EQ(info.GetLevel(), 12);
        ASSERT_FALSE(info.IsQuest());
        // Longer frames: fewer drawn frames keep the run short.
        game.frameTime = 1.0f / 20.0f;
        game.Click(game.WidgetCentre("SampleScreens", "Play"));
        ASSERT_TRUE(game.RunUntil([] { return BookOnCards(); }, 5)) << Top() << game.LogText();
    }

    PlayHarness game;
};

TEST_F(BookInputPlay, AnIconTurnsToItsCardAndStartPlaysTheCardsLevel)
{
    OpenTheBook();
    if (HasFatalFailure())
        return;
    GameInfo& info = game.Info();
    // Guest never opened the book and has no quest due: the card's page.
    EXPECT_EQ(GetBookCard(info), 3);
    EXPECT_EQ(info.GetLocalIntOrDef("BookState", 0), 2);

    // Card 1's icon turns the book back to it; the strip takes the mouse
    // while the bottom panel is in.
    WaitPanelIn("BookBottomPanel");
    if (HasFatalFailure())
        return;
    game.MoveMouse(CardIcon(1));
    game.Click(CardIcon(1));
    ASSERT_TRUE(game.RunUntil([&info] { return BookOnCards() && GetBookCard(info) == 1; }, 8))
        << "card " << GetBookCard(info) << " state " << bookWidget->GetState() << "/" << bookWidget->GetTargetState();

    // "Start" lies clear of the icon strips: the book turns to the due card
    // and its level comes up.
    const IPoint start = PanelButton("BookBottomPanel", "Start");
    for (int card = 0; card < 16; ++card) {
        const IPoint icon = CardIcon(card);
        EXPECT_FALSE(std::abs(icon.x - start.x) < 100 && std::abs(icon.y - start.y) < 34) << "icon " << card;
    }
    ClickPanelButton("BookBottomPanel", "Start");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(game.RunUntil([] { return Top() == "GameLayer" && GameField::Current(); }, 20))
        << Top() << game.LogText();
    EXPECT_EQ(GameField::Current()->levelName, "t12");
    EXPECT_EQ(info.GetLevel(), 12);
    EXPECT_EQ(GetBookCard(info), 3);
    EXPECT_FALSE(LogHas("не найден")) << game.LogText();
    EXPECT_FALSE(LogHas("Can not load level")) << game.LogText();
}

TEST_F(BookInputPlay, ExtrasTurnsTheWholePageAndPlaysTheBonusLevelPicked)
{
    OpenTheBook();
    if (HasFatalFailure())
        return;
    GameInfo& info = game.Info();
    info.OpenBonusLevel(0, 0);
    ASSERT_TRUE(info.HasBonusLevelFlag(0, 0));

    ClickPanelButton("BookTopPanel", "Extras");
    if (HasFatalFailure())
        return;
    // Both halves show the extras once the page has turned.
    ASSERT_TRUE(game.RunUntil(
        [] { return bookWidget->GetState() == 7 && bookWidget->GetTargetState() == 7 && bookWidget->GetPageTurnsInProgress() == 0; },
        5))
        << "state " << bookWidget->GetState() << "/" << bookWidget->GetTargetState();
    EXPECT_TRUE(info.IsExtras());

    // The first bonus level of Air, then "Play" on the extras panel.
    game.Click(IPoint(447 + 29 + 20, 427 + 6));
    ClickPanelButton("BookExtrasPanel", "Start");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(game.RunUntil([] { return Top() == "GameLayer" && GameField::Current(); }, 20))
        << Top() << game.LogText();
    EXPECT_EQ(GameField::Current()->levelName, "Bonus_Air_Kites");
    EXPECT_FALSE(LogHas("Can not load level")) << game.LogText();
}

}  // namespace
