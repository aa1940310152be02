// The book widget built from its layer element over a small installation:
// its queries, its card list at the edges, its bookmarks, the editor values
// written back, page turns and the book drawn headless.

#include "book/book_support.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "game/book/AnimatedPage.h"
#include "game/book/BookPosition.h"
#include "game/book/BookTurnerHook.h"
#include "game/book/BookWidget.h"
#include "game/book/Card.h"
#include "game/book/Pseudocard.h"
#include "game/faerie/MyFaerieWidget.h"
#include "gui/Layer.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

using booktest::BookTest;

// One picture 20 x 20 of each colour.
const char* const kCardFile =
    "<Card textId='bw_text' titleId='bw_title'><Layers><Texture textureId='bw_card' x='0' y='0'/></Layers>"
    "<Stages><Stage><ShowTexture textureId='bw_card' time='0'/></Stage><Stage/><Stage/><Stage/><Stage/></Stages>"
    "</Card>";

std::string Settings(const std::string& effects = "<effect name='bw_glow' x='1' y='2'/>"
                                                  "<effect name='bw_glow' x='3' y='4'/>")
{
    return "<BookWidget name='BookWidget'>"
           "<MosaicSettings><grid cols='3' rows='5'/></MosaicSettings>"
           "<TitleAnimatedPage/>"
           "<ActiveBookmarkEffects>" +
           effects +
           "</ActiveBookmarkEffects>"
           "<BookmarkHighlightSpeed value='4'/>"
           "<LeftBmkAnchor x='10' y='100'/><RightBmkAnchor x='700' y='100'/><ShadowBmkAnchor x='0' y='0'/>"
           "<LeftBmkPoly><Point x='0' y='0'/><Point x='30' y='0'/><Point x='30' y='20'/><Point x='0' y='20'/>"
           "</LeftBmkPoly>"
           "<RightBmkPoly><Point x='0' y='0'/><Point x='30' y='0'/><Point x='30' y='20'/><Point x='0' y='20'/>"
           "</RightBmkPoly>"
           "<LeftPagePoly/><RightPagePoly/>"
           "<BmkAlphaSpeed value='5'/><BmkDarkeningStep value='20'/><BmkDarkeningSpeed value='3'/>"
           "<AnimatedPage/><LaminatingPage/>"
           "<PagingMidTime forward='0.5' backward='0.5'/><PagingTimings interval='0.25' duration='1'/>"
           "<ShadowWidthSplineForward><key value='0'/><key value='1'/></ShadowWidthSplineForward>"
           "<ShadowWidthSplineBackward><key value='0'/><key value='1'/></ShadowWidthSplineBackward>"
           "<LamShadowWidthSpline><key value='0'/></LamShadowWidthSpline>"
           "<LaminatingPageEffect name='bw_glow' x='0' y='0' start='0.5'/>"
           "<LeftFramePos x='0' y='0'/><RightFramePos x='0' y='0'/><RightStdFramePos x='0' y='0'/>"
           "<Indicators><Element><Position x='1' y='1'/><Position x='2' y='2'/><Position x='3' y='3'/>"
           "<Position x='4' y='4'/><Position x='5' y='5'/></Element>"
           "<Element><Position x='9' y='9'/></Element></Indicators>"
           "<DrawingDelayStD value='1'/><StDGlareTime value='2'/>"
           "<Layer name='BookPanels'><Controls>"
           "<Probe name='BookBottomPanel'/><Probe name='BookFinishPanel'/><Probe name='BookExtrasPanel'/>"
           "</Controls></Layer>"
           "</BookWidget>";
}

class BookWidgetTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Log::Instance().Open(dir_ / "log.htm", true);
        testsupport::LoadTestFont("BookText", 20, booktest::kLetter, 5);
        testsupport::LoadTestFont("BookTitle", 30, booktest::kLetter, 5);
        EffectLibrary::Instance().Clear();
        testsupport::WriteFile(dir_ / "fx.xml", "<Effects version='2'><Effect name='bw_glow'/></Effects>");
        EffectLibrary::Instance().Load(dir_ / "fx.xml", "Common");
        AddPicture("bw_card", 20, 20, stocktest::Red);
        AddPicture("BookLeftBmkActive", 30, 80, stocktest::Green);
        // The right half of the spread: the left half stays clear for the left page.
        AddPicture("BookRightPage", 800, 600, [](int x, int) { return x < 400 ? 0x00000000u : 0xFF808080u; });
        Core::resourceManager.UploadGroup("stock");
        LoadTexts({{"bw_text", "Text"}, {"bw_title", "Title"}, {"ExtrasLevelName_Fire_2", "Fire two"}});
        fs::create_directories(dir_ / "Cards");
        testsupport::WriteFile(dir_ / "Cards/card.xml", kCardFile);
        testsupport::WriteFile(dir_ / "Cards/finish.xml", "<Finish textId='bw_text' titleId='bw_title'/>");
        WriteList(16);
    }
    void TearDown() override
    {
        book_.reset();
        SetSafeWriteFaultHook(nullptr);
        EffectLibrary::Instance().Clear();
        Log::Instance().Close();
        BookTest::TearDown();
    }
    void WriteList(int cards, const std::string& name = "card")
    {
        std::string list = "<Book><GameFlow>";
        for (int i = 0; i < cards; ++i)
            list += "<Card id='" + std::to_string(i) + "' filename='Cards/" + name + std::to_string(i % 3) + ".xml'/>";
        list += "</GameFlow><Finish><Faeries filename='Cards/finish.xml'/></Finish></Book>";
        testsupport::WriteFile(dir_ / "Cards/!List.xml", list);
        for (int i = 0; i < 3; ++i)
            testsupport::WriteFile(dir_ / ("Cards/" + name + std::to_string(i) + ".xml"), kCardFile);
    }
    BookWidget& Build(const std::string& settings = Settings())
    {
        book_.reset();
        book_ = std::make_unique<BookWidget>("BookWidget", Element(settings));
        return *book_;
    }
    std::string LogText() const { return testsupport::ReadFile(dir_ / "log.htm"); }
    // On the path of levels, out of quests and minigames.
    void Place(int level)
    {
        info_->SetQuest(false);
        info_->DebugSetMinigame(false);
        info_->SetLevel(level);
    }

    std::unique_ptr<BookWidget> book_;
};

TEST_F(BookWidgetTest, AnswersItsQueriesAndSetsItsPointers)
{
    Place(20);
    BookWidget& book = Build();
    EXPECT_EQ(bookWidget, &book);
    EXPECT_EQ(GetBookWidgetForTurners(), &book);

    const Message widgets = book.QueryState(Message("GetBookWidgets"));
    EXPECT_EQ(widgets.getPublisher(), "Good");
    for (const char* panel : {"BookBottomPanel", "BookFinishPanel", "BookExtrasPanel"}) {
        GUI::Widget* w = widgets.getVariables().getWidget(panel);
        ASSERT_NE(w, nullptr) << panel;
        EXPECT_EQ(w, book.GetBookLayer()->getWidget(panel));
    }

    Message name = book.QueryState(Message("GetExtrasLevelName"));
    EXPECT_EQ(name.getPublisher(), "ExtrasLevelName");
    EXPECT_EQ(name.getData(), "") << "no bonus level selected";
    book.SelectBonusLevel(0, 1);
    book.SetStateFields(7, 7);
    book.TurnToExtrasElement(1);
    book.SelectBonusLevel(1, 2);
    EXPECT_EQ(book.QueryState(Message("GetExtrasLevelName")).getData(), "Fire two");
    EXPECT_EQ(book.QueryState(Message("Other", "x")).getData(), "x") << "other questions come back";

    book_.reset();
    EXPECT_EQ(bookWidget, nullptr);
    EXPECT_EQ(GetBookWidgetForTurners(), nullptr);
}

TEST_F(BookWidgetTest, CardListsAtTheEdges)
{
    WriteList(0);
    Place(20);
    BookWidget& empty = Build();
    EXPECT_TRUE(empty.GetCards().empty());
    EXPECT_NE(empty.GetFinishPage(), nullptr);
    empty.Update(0.1f);
    empty.SetStateFields(2, 2);
    empty.DrawBook();
    EXPECT_FALSE(empty.TurnToCard(3, false)) << "no such card";
    empty.AcceptMessage(Message("InitCardsResources"));

    WriteList(4);
    BookWidget& four = Build();
    ASSERT_EQ(four.GetCards().size(), 4u);
    EXPECT_EQ(four.GetCurrentCardIndex(), 5) << "beyond the list";
    for (const auto& card : four.GetCards())
        EXPECT_EQ(card->GetStageIndex(), card->GetStageCount() - 1) << "cards before the player's";
    four.SetStateFields(2, 2);
    four.Update(0.1f);
    four.DrawBook();
    EXPECT_FALSE(four.TurnToCard(5, false));

    WriteList(17);
    const std::string before = LogText();
    BookWidget& many = Build();
    EXPECT_EQ(many.GetCards().size(), 16u);
    EXPECT_NE(LogText().find("more than 16 cards", before.size()), std::string::npos);
}

TEST_F(BookWidgetTest, StagesFollowThePlayer)
{
    Place(22);
    BookWidget& book = Build();
    const auto& cards = book.GetCards();
    EXPECT_EQ(cards[4]->GetStageIndex(), cards[4]->GetStageCount() - 1);
    EXPECT_EQ(cards[5]->GetStageIndex(), 2) << "the current card at the level's slot";
    EXPECT_EQ(cards[6]->GetStageIndex(), 0);

    Place(64);
    BookWidget& done = Build();
    for (const auto& card : done.GetCards())
        EXPECT_EQ(card->GetStageIndex(), card->GetStageCount() - 1);
}

TEST_F(BookWidgetTest, BookmarksEffectsAndIndicators)
{
    BookWidget& book = Build(Settings("<effect name='bw_glow' x='1' y='2'/><effect name='nothing'/>"
                                      "<effect name='bw_glow' x='5' y='6'/>"));
    ASSERT_NE(book.GetBookmarkEffect(0), nullptr);
    EXPECT_FLOAT_EQ(book.GetBookmarkEffect(0)->position.x, 1.0f);
    EXPECT_EQ(book.GetBookmarkEffect(1), nullptr) << "an unknown effect leaves its place empty";
    ASSERT_NE(book.GetBookmarkEffect(2), nullptr);
    EXPECT_EQ(book.GetBookmarkEffect(3), nullptr);

    // Each bookmark is 20 high (80 / 4): Air lowest, Water highest.
    for (int e = 0; e < 4; ++e) {
        const PointPolygon& left = book.GetLeftBookmarkPolygon(e);
        ASSERT_EQ(left.corners.size(), 4u);
        EXPECT_EQ(left.corners[0], IPoint(10, 100 + e * 20)) << e;
        EXPECT_EQ(book.GetRightBookmarkPolygon(e).corners[0], IPoint(700, 100 + e * 20)) << e;
    }
    EXPECT_EQ(book.GetIndicatorPosition(0, 4), IPoint(5, 5));
    EXPECT_EQ(book.GetIndicatorPosition(1, 0), IPoint(9, 9));
    EXPECT_EQ(book.GetIndicatorPosition(1, 1), IPoint(0, 0)) << "a missing position";
    EXPECT_EQ(book.GetIndicatorPosition(3, 4), IPoint(0, 0));
    EXPECT_NE(LogText().find("Indicators"), std::string::npos);
}

TEST_F(BookWidgetTest, EditorValuesAreWrittenBackAtDestruction)
{
    testsupport::WriteFile(dir_ / "Cards/!EditorSettings.xml",
                           "<EditorSettings><Card idCard='Cards/gone.xml' light='2' dark='3'/>"
                           "<Card idCard='Cards/card1.xml' light='0.5' dark='0.25'/></EditorSettings>");
    Build();
    EXPECT_FLOAT_EQ(book_->GetEditorSettings().GetLight(1), 0.5f);
    book_.reset();
    EXPECT_EQ(testsupport::ReadFile(dir_ / "Cards/!EditorSettings.xml"),
              "<!--This file was made automatically by Book Editor. Please do not modify it.-->\n"
              "<EditorSettings>\n"
              "    <Card light=\"0.100000\" dark=\"0.100000\" idCard=\"Cards/card0.xml\" />\n"
              "    <Card light=\"0.500000\" dark=\"0.250000\" idCard=\"Cards/card1.xml\" />\n"
              "    <Card light=\"0.100000\" dark=\"0.100000\" idCard=\"Cards/card2.xml\" />\n"
              "    <Card light=\"2.000000\" dark=\"3.000000\" idCard=\"Cards/gone.xml\" />\n"
              "</EditorSettings>\n");

    const std::string written = testsupport::ReadFile(dir_ / "Cards/!EditorSettings.xml");
    Build();
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "write"; });
    book_->GetEditorSettings().AddCard(20, "Cards/new.xml");
    book_.reset();
    EXPECT_EQ(testsupport::ReadFile(dir_ / "Cards/!EditorSettings.xml"), written) << "a failing write keeps the file";
}

TEST_F(BookWidgetTest, TurnsInDeveloperModeFollowThePlanner)
{
    Place(8);
    SetBookCard(*info_, 2);
    BookWidget& book = Build();
    book.SetStateFields(2, 2);
    EXPECT_FALSE(book.TurnToCard(13, false)) << "beyond the player's card outside developer mode";
    EXPECT_TRUE(book.TurnToCard(2, false));
    EXPECT_EQ(book.GetPageTurnsInProgress(), 0);

    info_->SetGlobalBool("temp:DevMode", true);
    ASSERT_TRUE(info_->IsDeveloperMode());
    ASSERT_TRUE(book.TurnToCard(13, true));
    EXPECT_EQ(::GetBookCard(*info_), 13);
    ASSERT_EQ(book.GetPageTurnsInProgress(), 4);
    struct Expected {
        int from, to, bookmark;
    };
    const Expected expected[] = {{2, 3, -1}, {3, 7, 1}, {7, 11, 2}, {11, 13, 3}};
    for (int i = 0; i < 4; ++i) {
        const BookWidget::TurnRecord& turn = book.GetTurnRecords()[static_cast<std::size_t>(i)];
        EXPECT_EQ(turn.from, expected[i].from) << i;
        EXPECT_EQ(turn.to, expected[i].to) << i;
        EXPECT_EQ(turn.bookmark, expected[i].bookmark) << i;
        EXPECT_FLOAT_EQ(turn.delay, 0.25f * static_cast<float>(i)) << i;
        EXPECT_TRUE(turn.forward);
    }
    EXPECT_FALSE(book.TurnToCard(1, false)) << "a turn is running";
    const int cursor = book.GetIconCursor();
    book.StepTurnTarget();
    EXPECT_EQ(book.GetTurnRecords()[3].to, 13) << "the strips' Next moves only the cursor";
    EXPECT_NE(book.GetIconCursor(), cursor);

    // Without page models the turns end at once and hand over the stored start.
    book.Update(0.0f);
    EXPECT_EQ(book.GetPageTurnsInProgress(), 0);
    EXPECT_EQ(book.GetShownLeftCard(), 13);
    EXPECT_EQ(book.GetShownRightCard(), 13);
}

TEST_F(BookWidgetTest, TheCardPageDrawsItsCardAndBookmarks)
{
    Place(6);
    BookWidget& book = Build();
    book.SetStateFields(2, 2);
    book.AcceptMessage(Message("InitCardsResources"));
    book.Update(0.0f);
    Clear();
    book.Draw();
    // The card's picture at the card's corner, on the page.
    ExpectColor(Pixel(BookWidget::LEFT_CARD_POS.x + 5, BookWidget::LEFT_CARD_POS.y + 5), 255, 0, 0);
    ExpectColor(Pixel(500, 300), 128, 128, 128, 4);
    // Card 1 (Air, second card): only the Air bookmark on the left, in its
    // row of the strip, where its polygon lies.
    EXPECT_TRUE(book.GetLeftBookmarkPolygon(0).Contains(IPoint(15, 105)));
    ExpectColor(Pixel(15, 105), 0, 255, 0);
    ExpectColor(Pixel(15, 165), 0, 0, 0);  // no Water bookmark
}


TEST(BookFaerie, TheBookFeedsTheFaerieOnlyWhileTheQuestDoesNotHoldIt)
{
    EXPECT_EQ(BookWidget::GetFaerie(), nullptr);
    EXPECT_FALSE(BookWidget::IsFaerieShowing());
    EXPECT_FALSE(BookWidget::FaerieMouseDown(IPoint(1, 1))) << "no faerie: nothing to take the press";
    BookWidget::UpdateFaerie(0.1f);
    BookWidget::DrawFaerie();

    MyFaerieWidget faerie("MyFaerieWidget");
    ASSERT_EQ(BookWidget::GetFaerie(), &faerie);
    EXPECT_FALSE(BookWidget::IsFaerieShowing());
    faerie.RestoreState(1, 1);
    EXPECT_TRUE(BookWidget::IsFaerieShowing());
    EXPECT_FALSE(BookWidget::IsFaeriePaused());
    faerie.AcceptMessage(Message("OnShowRyushka"));
    EXPECT_TRUE(BookWidget::IsFaeriePaused());
    EXPECT_FALSE(BookWidget::FaerieMouseDown(IPoint(400, 300)));
    faerie.AcceptMessage(Message("OnHideRyushka"));
    EXPECT_FALSE(BookWidget::IsFaeriePaused());
}

}  // namespace
