// The book widget built from its layer element over a small installation:
// its queries, its card list at the edges, its bookmarks, the editor values
// written back, page turns and the book drawn headless.

#include "book/book_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "foundation/Vector3.h"
#include "app/Application.h"
#include "game/book/TitleAnimatedPage.h"
#include "game/widgets/TransitionHooks.h"
#include "render/FrameCapture.h"
#include "render/PngWriter.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/Texture.h"
#include "game/book/AnimatedPage.h"
#include "game/book/BookIntro.h"
#include "game/book/BookPosition.h"
#include "game/book/BookTurnerHook.h"
#include "game/book/BookWidget.h"
#include "game/book/Card.h"
#include "game/book/CardStage.h"
#include "game/book/Pseudocard.h"
#include "game/faerie/MyFaerieWidget.h"
#include "gui/Layer.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectObserver.h"
#include "particles/effects/EffectsContainer.h"
#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

using booktest::BookTest;

// One picture 20 x 20 of each colour.
const char* const kCardFile =
    "<Card textId='bw_text' titleId='bw_title'><Layers><Texture textureId='bw_card' x='0' y='0'/></Layers>"
    "<Stages><Stage><ShowTexture textureId='bw_card' time='0'/></Stage><Stage/><Stage/><Stage/><Stage/></Stages>"
    "</Card>";

// The book's layer element, with the bookmark effects left to the caller. The first indicator
// element has five positions and the second has one, which lets a test ask for positions that are
// missing.
std::string Settings(const std::string& effects = "<effect name='bw_glow' x='1' y='2'/>"
                                                  "<effect name='bw_glow' x='3' y='4'/>")
{
    // Later tests search this text for "<TitleAnimatedPage/>" and "<AnimatedPage/>" and put fuller
    // elements in their place, so both must stay spelled exactly like this.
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

// Builds real books over pictures of plain, distinct colours, so that one pixel tells which part
// was drawn there: red for a card, green for a bookmark, grey for the right page, dark blue-grey
// for the cover.
class BookWidgetTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Log::Instance().Open(dir_ / "log.htm", true);
        testsupport::LoadTestFont("BookText", 20, booktest::kLetter, 5);
        testsupport::LoadTestFont("BookTitle", 30, booktest::kLetter, 5);
        // The library is shared by the process. It is emptied first and given just bw_glow, so a
        // test can name an effect that surely does not exist.
        EffectLibrary::Instance().Clear();
        testsupport::WriteFile(dir_ / "fx.xml", "<Effects version='2'><Effect name='bw_glow'/></Effects>");
        EffectLibrary::Instance().Load(dir_ / "fx.xml", "Common");
        AddPicture("bw_card", 20, 20, stocktest::Red);
        // The picture holds four bookmarks one above another, so its height of 80 gives rows of
        // 20. The polygon and pixel expectations rest on that.
        AddPicture("BookLeftBmkActive", 30, 80, stocktest::Green);
        // The right half of the spread: the left half stays clear for the left page.
        AddPicture("BookRightPage", 800, 600, [](int x, int) { return x < 400 ? 0x00000000u : 0xFF808080u; });
        // Behind the book: a window-wide picture with red and blue edges, and the book's cover.
        AddPicture("MainBackground", 1116, 600,
                   [](int x, int) { return x < 100 ? 0xFFFF0000u : x >= 1016 ? 0xFF0000FFu : 0xFF000000u; });
        AddPicture("BookBackground", 800, 600, [](int, int) { return 0xFF203040u; });
        AddPicture("BookLeftPage", 400, 600, [](int, int) { return 0xFF0000FFu; });
        // The Air marks, 20 x 20 from the indicator positions near the corner.
        AddPicture("ProgressIndicatorAir", 20, 20, [](int, int) { return 0xFF606060u; });
        // Uploads the group once the pictures above have been added to it.
        Core::resourceManager.UploadGroup("stock");
        LoadTexts({{"bw_text", "Text"}, {"bw_title", "Title"}, {"ExtrasLevelName_Fire_2", "Fire two"}});
        fs::create_directories(dir_ / "Cards");
        testsupport::WriteFile(dir_ / "Cards/card.xml", kCardFile);
        testsupport::WriteFile(dir_ / "Cards/finish.xml", "<Finish textId='bw_text' titleId='bw_title'/>");
        // The default list has sixteen cards, the most the book accepts. Tests of shorter or
        // longer lists write their own before Build().
        WriteList(16);
    }
    void TearDown() override
    {
        // The book writes its editor values while it is being destroyed, so it has to go while the
        // test's folder is still there.
        book_.reset();
        // Removes the fault that a test may have put into the file writes, so it does not reach
        // later tests.
        SetSafeWriteFaultHook(nullptr);
        EffectLibrary::Instance().Clear();
        Log::Instance().Close();
        BookTest::TearDown();
    }
    void WriteList(int cards, const std::string& name = "card")
    {
        std::string list = "<Book><GameFlow>";
        // The cards share three files in turn, by the remainder of i / 3: cards 1, 4 and 7 use the
        // second file. That is why the editor settings list three paths and not sixteen.
        for (int i = 0; i < cards; ++i)
            list += "<Card id='" + std::to_string(i) + "' filename='Cards/" + name + std::to_string(i % 3) + ".xml'/>";
        list += "</GameFlow><Finish><Faeries filename='Cards/finish.xml'/></Finish></Book>";
        testsupport::WriteFile(dir_ / "Cards/!List.xml", list);
        for (int i = 0; i < 3; ++i)
            testsupport::WriteFile(dir_ / ("Cards/" + name + std::to_string(i) + ".xml"), kCardFile);
    }
    BookWidget& Build(const std::string& settings = Settings())
    {
        // Same order as in the states fixture: the old book goes before the new one is made, so
        // its destructor cannot clear the global pointers that the new one has set.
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

// Covers QueryState() and the global pointers to the book. The pointers are set while a book lives
// and are null again once it is destroyed.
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
        // The answer must carry the layer's own controls, not others of the same name.
        EXPECT_EQ(w, book.GetBookLayer()->getWidget(panel));
    }

    Message name = book.QueryState(Message("GetExtrasLevelName"));
    EXPECT_EQ(name.getPublisher(), "ExtrasLevelName");
    EXPECT_EQ(name.getData(), "") << "no bonus level selected";
    // Selects a level of element 0, moves the extras page to element 1 and selects level 2 there.
    // The answer then comes from the text "ExtrasLevelName_Fire_2", so it follows the latest
    // selection.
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

// Tries an empty list, one that ends before the player's card, and one that is too long. Updating
// and drawing must work in the first two, and a turn to a card that does not exist is refused.
TEST_F(BookWidgetTest, CardListsAtTheEdges)
{
    WriteList(0);
    // Level 20 is card 5 at four levels a card. The list of four written later stops at card 3, so
    // the current index points past its end.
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
    // Remembers how long the log is before the third book, so the search below starts there and
    // cannot match an earlier line.
    const std::string before = LogText();
    BookWidget& many = Build();
    // The seventeenth card is dropped and logged, and the book is still built from the first
    // sixteen.
    EXPECT_EQ(many.GetCards().size(), 16u);
    EXPECT_NE(LogText().find("more than 16 cards", before.size()), std::string::npos);
}

// A level splits into card and stage by 4: 22 is card 5, stage 2. Earlier cards stand at their
// last stage and later ones at 0. Level 64 is 16 * 4, past the last card, so all of them are
// finished.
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
    // The unknown effect stands in the middle on purpose. Its place stays empty and the third
    // effect keeps index 2; closing the gap would give later bookmarks the wrong effect.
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
        // The polygon is the anchor plus a row of 20 for each element: with the anchor at (10,
        // 100), element 3 begins at (10, 160).
        EXPECT_EQ(left.corners[0], IPoint(10, 100 + e * 20)) << e;
        EXPECT_EQ(book.GetRightBookmarkPolygon(e).corners[0], IPoint(700, 100 + e * 20)) << e;
    }
    EXPECT_EQ(book.GetIndicatorPosition(0, 4), IPoint(5, 5));
    EXPECT_EQ(book.GetIndicatorPosition(1, 0), IPoint(9, 9));
    // A position that the settings lack reads as (0, 0), and the log names the Indicators element.
    EXPECT_EQ(book.GetIndicatorPosition(1, 1), IPoint(0, 0)) << "a missing position";
    EXPECT_EQ(book.GetIndicatorPosition(3, 4), IPoint(0, 0));
    EXPECT_NE(LogText().find("Indicators"), std::string::npos);
}

// Values are read when the book is built, matched to cards by file path, and written back when it
// is destroyed. The second half makes the write fail and expects the old file untouched.
TEST_F(BookWidgetTest, EditorValuesAreWrittenBackAtDestruction)
{
    testsupport::WriteFile(dir_ / "Cards/!EditorSettings.xml",
                           "<EditorSettings><Card idCard='Cards/gone.xml' light='2' dark='3'/>"
                           "<Card idCard='Cards/card1.xml' light='0.5' dark='0.25'/></EditorSettings>");
    Build();
    EXPECT_FLOAT_EQ(book_->GetEditorSettings().GetLight(1), 0.5f);
    book_.reset();
    // Cards without an entry get 0.1 for both values. The entry for gone.xml is kept although no
    // card uses that file, so values for a card absent from the list survive a session.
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
    // The hook is asked at the steps of a file write; answering false at "write" makes that step
    // fail.
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "write"; });
    // Adds an entry, so a write that went through would change the file and the comparison would
    // notice.
    book_->GetEditorSettings().AddCard(20, "Cards/new.xml");
    book_.reset();
    EXPECT_EQ(testsupport::ReadFile(dir_ / "Cards/!EditorSettings.xml"), written) << "a failing write keeps the file";
}

// Outside developer mode a turn cannot pass the player's card, here 8 / 4 = 2. In developer mode
// the long way from 2 to 13 is split into several staggered turns, whose records are compared with
// the plan.
TEST_F(BookWidgetTest, TurnsInDeveloperModeFollowThePlanner)
{
    Place(8);
    SetBookCard(*info_, 2);
    BookWidget& book = Build();
    book.SetStateFields(2, 2);
    EXPECT_FALSE(book.TurnToCard(13, false)) << "beyond the player's card outside developer mode";
    // Turning to the card already shown succeeds without starting a turn, unlike the refusal
    // above.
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
    // The path stops at the last card of an element, 3, 7 and 11, before it goes on. The first
    // turn stays within its element and carries no bookmark, hence -1; the others carry the
    // bookmark of the element they enter.
    const Expected expected[] = {{2, 3, -1}, {3, 7, 1}, {7, 11, 2}, {11, 13, 3}};
    for (int i = 0; i < 4; ++i) {
        const BookWidget::TurnRecord& turn = book.GetTurnRecords()[static_cast<std::size_t>(i)];
        EXPECT_EQ(turn.from, expected[i].from) << i;
        EXPECT_EQ(turn.to, expected[i].to) << i;
        EXPECT_EQ(turn.bookmark, expected[i].bookmark) << i;
        // The turns start 0.25 seconds apart, the interval in PagingTimings: 0, 0.25, 0.5 and
        // 0.75.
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
    // The page element of these settings is empty, so an update of zero time is enough to end the
    // turns, and both halves then show card 13.
    EXPECT_EQ(book.GetPageTurnsInProgress(), 0);
    EXPECT_EQ(book.GetShownLeftCard(), 13);
    EXPECT_EQ(book.GetShownRightCard(), 13);
}

// Level 6 is card 1 at stage 2. The card's picture, the right page and the Air bookmark are each
// read at one pixel, and the place of a bookmark that must be absent is read as well.
TEST_F(BookWidgetTest, TheCardPageDrawsItsCardAndBookmarks)
{
    Place(6);
    BookWidget& book = Build();
    book.SetStateFields(2, 2);
    // The resources are initialised after the page is set and before the first draw, an order that
    // the drawing tests below keep too.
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
    // y = 165 lies in the Water row, 160 to 180. The cover's colour there shows that nothing of
    // the strip's upper rows was drawn.
    ExpectColor(Pixel(15, 165), 0x20, 0x30, 0x40);  // no Water bookmark: the cover
}


TEST_F(BookWidgetTest, TheNewestProgressMarkFadesInThenPulses)
{
    Place(5);  // card 1 at its second stage: one mark, at (1, 1)
    BookWidget& book = Build();
    book.SetStateFields(2, 2);
    book.AcceptMessage(Message("InitCardsResources"));
    book.Update(0.0f);
    // Draws the book with the given value and returns the green channel inside the mark. The frame
    // is cleared before each draw, so that one value's picture does not add to the next.
    const auto green = [&](float alpha) {
        book.SetIndicatorAlpha(alpha);
        Clear();
        book.Draw();
        return int(Pixel(10, 10) >> 8 & 0xFF);
    };
    // The value runs down from 1 to 0: at 1 the mark is absent, at 0.75 it is partly in, at 0.25
    // it is added over itself and brighter than at rest, and at 0 it has its own grey, 0x60.
    const int started = green(1.0f), half = green(0.75f), pulse = green(0.25f), rest = green(0.0f);
    EXPECT_LT(started + 20, half) << "at 1 the mark is not there yet";
    EXPECT_LT(half + 20, rest) << "it fades in";
    EXPECT_GT(pulse, rest + 40) << "the pulse adds the mark over itself";
    EXPECT_NEAR(rest, 0x60, 3) << "at rest it is drawn once, whole";
}

TEST_F(BookWidgetTest, TheFrontOfTheBookDrawsTheIntrosSpeakingEffect)
{
    // The particle lives for 100, far beyond the 0.2 seconds the test runs, so the effect does not
    // end by itself.
    testsupport::WriteFile(dir_ / "intro.xml",
                           "<Effects version='2'><Effect name='Wizard_speak_1'>"
                           "<ParticleSystem name='s' numOfParticles='1' lifeInitial='100' emitterType='point'/>"
                           "</Effect></Effects>");
    EffectLibrary::Instance().Load(dir_ / "intro.xml", "Common");
    Place(5);
    BookWidget& book = Build();
    book.SetStateFields(2, 2);
    book.AcceptMessage(Message("InitCardsResources"));
    book.Update(0.0f);
    book.AcceptMessage(Message("InitIntro"));
    ASSERT_EQ(book.GetIntro().GetState(), 1);
    // The observer advances an effect only when its owner drew it: one more
    // in the intro's container runs with the front of the book.
    ParticleEffect* speaking = book.GetIntro().GetEffects().AddEffect("Wizard_speak_1");
    // An update of zero time comes before the first draw, so the effect's time is still 0 when the
    // loop starts.
    Core::effectObserver.Update(0.0f);
    for (int i = 0; i < 4; ++i) {
        book.Draw();
        Core::effectObserver.Update(0.05f);
    }
    // Four draws with 0.05 after each make 0.2. Had the book left the intro's effects out of its
    // drawing, the time would have stayed at 0.
    EXPECT_NEAR(speaking->time, 0.2f, 1e-4f);
}

TEST(BookFaerie, TheBookFeedsTheFaerieOnlyWhileTheQuestDoesNotHoldIt)
{
    // The book's faerie functions are static and must cope with no faerie at all: the questions
    // answer null or false, and updating and drawing do nothing.
    EXPECT_EQ(BookWidget::GetFaerie(), nullptr);
    EXPECT_FALSE(BookWidget::IsFaerieShowing());
    EXPECT_FALSE(BookWidget::FaerieMouseDown(IPoint(1, 1))) << "no faerie: nothing to take the press";
    BookWidget::UpdateFaerie(0.1f);
    BookWidget::DrawFaerie();

    // Creating the widget is enough for the book to find it, but it counts as showing after its
    // state is restored.
    MyFaerieWidget faerie("MyFaerieWidget");
    ASSERT_EQ(BookWidget::GetFaerie(), &faerie);
    EXPECT_FALSE(BookWidget::IsFaerieShowing());
    faerie.RestoreState(1, 1);
    EXPECT_TRUE(BookWidget::IsFaerieShowing());
    EXPECT_FALSE(BookWidget::IsFaeriePaused());
    // While this message's state holds, the faerie is paused for the book and a press on it is not
    // taken. The matching hide message gives it back.
    faerie.AcceptMessage(Message("OnShowRyushka"));
    EXPECT_TRUE(BookWidget::IsFaeriePaused());
    EXPECT_FALSE(BookWidget::FaerieMouseDown(IPoint(400, 300)));
    faerie.AcceptMessage(Message("OnHideRyushka"));
    EXPECT_FALSE(BookWidget::IsFaeriePaused());
}

// The sample's page turner, with its mesh, for turns that really run.
std::string WithSamplePageTurner(const std::string& settings, const fs::path& dir)
{
    // The sample's page element needs its mesh, so the file is copied into the test's folder
    // before the book is built.
    fs::create_directories(dir / "Meshes");
    fs::copy_file(fs::path(VANTOREL_SAMPLE_DIR) / "Meshes/page.xml", dir / "Meshes/page.xml",
                  fs::copy_options::overwrite_existing);
    const std::string sample = testsupport::ReadFile(fs::path(VANTOREL_SAMPLE_DIR) / "Layers/Book.xml");
    // The opening "<" keeps the search from stopping at "TitleAnimatedPage", and the space after
    // the name demands an element with attributes.
    const std::size_t from = sample.find("<AnimatedPage ");
    const std::size_t to = sample.find("</AnimatedPage>");
    std::string result = settings;
    // If the sample has no such element, the settings come back unchanged. Turns would then end at
    // once, and the caller's check that one is in progress would fail.
    if (from != std::string::npos && to != std::string::npos)
        result.replace(result.find("<AnimatedPage/>"), std::string("<AnimatedPage/>").size(),
                       sample.substr(from, to + std::string("</AnimatedPage>").size() - from));
    return result;
}

// Pixels whose channels differ by more than the tolerance.
int Differing(const Render::FrameImage& a, const Render::FrameImage& b, int tolerance = 2)
{
    // Frames of different size give -1, which can equal no count, so a comparison with 0 fails for
    // them too.
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int(a.pixels[i] >> shift & 0xFF) - int(b.pixels[i] >> shift & 0xFF)) > tolerance) {
                // A pixel counts once however many of its channels differ. The shifts 0, 8 and 16
                // pick the colour channels and leave alpha out.
                ++count;
                break;
            }
    return count;
}

class WideApplication : public Core::Application {
public:
    WideApplication() : Core::Application(false, nullptr) {}
};

// While a page turns, Draw() goes through a picture of the book held in a render target, and
// DrawBook() draws it directly. Both frames must agree, so a player sees no jump when a turn
// begins or ends.
TEST_F(BookWidgetTest, DuringATurnThePictureOfTheBookIsTheBookDrawnDirectly)
{
    // Level 12 reaches card 3, so the turn from card 2 to 3 is allowed without developer mode.
    Place(12);
    SetBookCard(*info_, 2);
    BookWidget& book = Build(WithSamplePageTurner(Settings(), dir_.Path()));

    book.SetStateFields(2, 2);
    book.AcceptMessage(Message("InitCardsResources"));
    book.Update(0.0f);
    ASSERT_TRUE(book.TurnToCard(3, false));
    // 0.3 seconds of a turn that lasts 1 leave it well under way, with the target in use.
    book.Update(0.3f);
    ASSERT_EQ(book.GetPageTurnsInProgress(), 1) << "the sample's page turns";
    ASSERT_TRUE(book.GetScreenTarget().HasTarget());

    Clear();
    book.Draw();
    const Render::FrameImage through = Render::ReadFrame();
    Clear();
    book.DrawBook();
    const Render::FrameImage direct = Render::ReadFrame();
    EXPECT_EQ(Differing(through, direct), 0);
    // Upright and in place: the left card at its corner, the Air bookmark lowest.
    ExpectColor(through.At(BookWidget::LEFT_CARD_POS.x + 5, BookWidget::LEFT_CARD_POS.y + 5), 255, 0, 0);
    // These points check the orientation. A picture drawn upside down in both ways would pass the
    // comparison, but it would not have the bookmark at y = 105 and bare cover at 585.
    ExpectColor(through.At(15, 105), 0, 255, 0);
    ExpectColor(through.At(15, 585), 0x20, 0x30, 0x40);
}

// The window is 1116 wide and the book 800, so the play area begins at (1116 - 800) / 2 = 158. The
// background has to fill the whole window although the book is drawn from that offset.
TEST_F(BookWidgetTest, InAWideWindowTheBackgroundIsCentredAndTheBookStaysInThePlayArea)
{
    WideApplication application;
    application.SetSize(1116, 600);
    // Gives the book the same offset as the translation below. The two must agree, or the
    // background would not reach the window's left edge.
    SetLayerOffsetSource([] { return IPoint(158, 0); });
    Place(6);
    BookWidget& book = Build();
    book.SetStateFields(2, 2);
    book.AcceptMessage(Message("InitCardsResources"));
    book.Update(0.0f);

    Render::RenderTargetHolder window(1116, 600, true, false);
    // The target starts white, a colour that none of the expected points has, so a place left
    // undrawn shows up.
    window.BeginRender(Color(255, 255, 255, 255));
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(158.0f, 0.0f, 0.0f));  // where the layer stands
    book.Draw();
    Render::device->PopMatrix();
    // Reads the pixels before EndRender(), while the wide target is still the one being drawn to.
    const Render::FrameImage frame = Render::ReadFrame();
    window.EndRender();
    // The source is shared by the process, so it is removed before the checks.
    SetLayerOffsetSource(nullptr);
    ASSERT_EQ(frame.width, 1116);
    ExpectColor(frame.At(50, 300), 255, 0, 0);    // the background's left edge at the window's
    ExpectColor(frame.At(1066, 300), 0, 0, 255);  // and its right edge at the window's
    ExpectColor(frame.At(130, 300), 0, 0, 0);     // beside the book
    ExpectColor(frame.At(170, 300), 0x20, 0x30, 0x40);
    ExpectColor(frame.At(158 + BookWidget::LEFT_CARD_POS.x + 5, BookWidget::LEFT_CARD_POS.y + 5), 255, 0, 0);
    // x = 990 lies past the book's right edge at 158 + 800 = 958 and before the blue edge at 1016,
    // so the black middle of the background shows.
    ExpectColor(frame.At(990, 300), 0, 0, 0);
}

TEST_F(BookWidgetTest, AfterRenderTitlePagesTheTitleFacesHoldTheBookPagesInTheirFrames)
{
    // The pages are 400 by 600, and the frames leave 20 free at the left, right and bottom and 100
    // at the top. Inside a frame the book's page is expected, outside it the page picture.
    const std::string title =
        "<TitleAnimatedPage model_width='400' model_height='600'>"
        "<left_page_ramka x='20' y='20' width='360' height='480'/>"
        "<right_page_ramka x='20' y='20' width='360' height='480'/>"
        "<stat_page_ramka x='20' y='20' width='360' height='480'/>"
        "<right_side_offset x='400' y='0' z='0'/></TitleAnimatedPage>";
    std::string settings = Settings();
    settings.replace(settings.find("<TitleAnimatedPage/>"), std::string("<TitleAnimatedPage/>").size(), title);
    Place(6);
    BookWidget& book = Build(settings);
    book.SetStateFields(2, 2);
    book.AcceptMessage(Message("InitCardsResources"));
    book.Update(0.0f);
    book.RenderTitlePages();
    TitleAnimatedPage& page = *book.GetTitlePage();
    // Draws a face unscaled into the window's corner and reads it back, which makes its pixels
    // testable in the face's own coordinates.
    const auto readBack = [this](Render::RenderTargetHolder& face) {
        // As a frame begins: the window's projection after the targets' own.
        Render::device->Begin2D();
        Clear();
        face.DrawAt(0, 0, 400, 600);
        return Render::ReadFrame(0, 0, 400, 600);
    };

    // The back face: the left page, seen from behind, with the card inside the frame.
    const Render::FrameImage back = readBack(*page.GetTarget(1));
    IRect red;
    int redCount = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 400; ++x) {
            const uint32_t p = back.At(x, y);
            if ((p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 50 && (p & 0xFF) < 50) {
                // Grows the box around the red pixels. The first one, at (x, y), gives a box of 1
                // by 1; another at x + 1 widens it to 2. The right side reads the old box in full
                // before the new one is assigned.
                red = redCount++ ? IRect(std::min(red.x, x), std::min(red.y, y),
                                         std::max(red.x + red.width, x + 1) - std::min(red.x, x),
                                         std::max(red.y + red.height, y + 1) - std::min(red.y, y))
                                 : IRect(x, y, 1, 1);
            }
        }
    // An exact count of 400 shows the card whole and unscaled, and that no other red was left on
    // the face.
    EXPECT_EQ(redCount, 20 * 20) << "the card, and no red of an undrawn scratch";
    EXPECT_EQ(red.width, 20);
    // Mirrored about the face's width, and 30 lower as the page model stands.
    EXPECT_EQ(IPoint(red.x, red.y), IPoint(400 - BookWidget::LEFT_CARD_POS.x - 20, BookWidget::LEFT_CARD_POS.y - 30));
    EXPECT_TRUE(red.x >= 20 && red.x + red.width <= 380 && red.y >= 20 && red.y + red.height <= 500)
        << red.x << "," << red.y;
    ExpectColor(back.At(5, 300), 0, 0, 255);  // the page picture outside the frame

    // The face under the page: the right page's picture inside the frame.
    const Render::FrameImage under = readBack(*page.GetTarget(2));
    ExpectColor(under.At(200, 300), 128, 128, 128, 4);
}

// Sets the stage kind on one book and redraws, to see what covers the card's place. Red there
// means that the card is visible; the right page must be the same grey in each case.
TEST_F(BookWidgetTest, DuringAStageGameTheLeftPageShowsTheGameOrTheCard)
{
    Place(6);
    BookWidget& book = Build();
    book.SetStateFields(4, 4);
    book.AcceptMessage(Message("InitCardsResources"));
    book.Update(0.0f);
    const struct {
        int kind;
        bool card;
    } cases[] = {
        {BookWidget::kStageNone, true},
        {BookWidget::kStageMosaic, false},  // the unfinished mosaic stands over the card's place
        {BookWidget::kStageHiddenObject, false},  // no time limit and a done stage: the scene alone
        {BookWidget::kStageSpotTheDifference, true},  // outside "Minigame"
    };
    for (const auto& c : cases) {
        book.SetStageKind(c.kind);
        Clear();
        book.Draw();
        const uint32_t p = Pixel(BookWidget::LEFT_CARD_POS.x + 5, BookWidget::LEFT_CARD_POS.y + 5);
        // Tests for much red and little blue, so the blue page picture and the grey tones do not
        // pass for the card.
        EXPECT_EQ((p >> 16 & 0xFF) > 200 && (p & 0xFF) < 50, c.card) << c.kind << " " << std::hex << p;
        ExpectColor(Pixel(500, 300), 128, 128, 128, 4);  // the right page under the marks
    }
}

// Gives card 0 a scene with one blue picture and loads it by hand, then measures the blue in the
// card target. Loading is refused for a plain stage and for an index past the list.
TEST_F(BookWidgetTest, AHiddenObjectStageDrawsItsSceneIntoTheCardTarget)
{
    // A blue 40 x 30 picture centred at (60, 80) of the scene.
    std::vector<unsigned char> blue(40 * 30 * 4);
    // The bytes run blue, green, red, alpha, so setting the first and the fourth gives opaque
    // blue.
    for (std::size_t i = 0; i < blue.size(); i += 4) {
        blue[i] = 0xFF;
        blue[i + 3] = 0xFF;
    }
    ASSERT_TRUE(Render::WritePngBgraBottomUp(dir_ / "Cards/pv.png", 40, 30, blue.data()));
    testsupport::WriteFile(dir_ / "Cards/pv.xml",
                           "<Scene><Resources><texture2D id='bw_pv' path='" + (dir_ / "Cards/pv.png") + "'/></Resources><objects>"
                           "<picture textureId='bw_pv' x='60' y='80' angle='0' xZoom='1' yZoom='1' visible='true' "
                           "enabled='false' color='#FFFFFFFF' alpha='255' objectId='' name='' group=''/>"
                           "</objects><groups/></Scene>");
    // Replaces a file the fixture has written, so it must come before Build(). This card has two
    // stages, the plain one at 0 and the scene at 1.
    testsupport::WriteFile(dir_ / "Cards/card0.xml",
                           "<Card textId='bw_text' titleId='bw_title'><Layers/><Stages><Stage/>"
                           "<Minigame type='Hidden Object' filename='Cards/pv.xml'/></Stages></Card>");
    Place(0);
    BookWidget& book = Build();
    Card& card = *book.GetCards()[0];
    EXPECT_FALSE(book.LoadHiddenObjectStage(0)) << "a plain stage";
    // Moves the card to its scene by hand, because level 0 leaves it at the plain stage.
    card.SetStageIndex(1);
    ASSERT_EQ(card.GetCurrentStageKind(), CardStage::HIDDEN_OBJECT);
    ASSERT_TRUE(book.LoadHiddenObjectStage(0));
    EXPECT_FALSE(book.LoadHiddenObjectStage(40)) << "no such card";

    // Loading drew into the card's own target, so the window's projection is set again before that
    // target is drawn to the window.
    Render::device->Begin2D();
    Clear();
    book.GetCardTarget().DrawAt(0, 0, BookWidget::kCardWidth, BookWidget::kCardHeight);
    int found = 0;
    int left = BookWidget::kCardWidth, bottom = BookWidget::kCardHeight;
    const Render::FrameImage picture = Render::ReadFrame(0, 0, BookWidget::kCardWidth, BookWidget::kCardHeight);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if ((picture.At(x, y) & 0xFF) > 200 && (picture.At(x, y) >> 16 & 0xFF) < 50) {
                ++found;
                left = std::min(left, x);
                bottom = std::min(bottom, y);
            }
    EXPECT_EQ(found, 40 * 30) << "the scene's picture, whole, in the card target";
    // The scene places a picture by its centre: 40 by 30 around (60, 80) begins at (40, 65). The
    // count of 1200 before it shows that nothing was cut off or scaled.
    EXPECT_EQ(IPoint(left, bottom), IPoint(60 - 20, 80 - 15));
}

}  // namespace
