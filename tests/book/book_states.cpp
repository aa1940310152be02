// The book's states, messages and input over a small installation, with
// script functions that record their calls: where the book reopens, the
// "Start" button, a card-stage game from its start to its end, the last card,
// bookmarks, the developer keys and the intro speech.

#include "book/book_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/foundation_bindings.h"
#include "game/book/BookIntro.h"
#include "game/book/BookPosition.h"
#include "game/book/BookWidget.h"
#include "game/cardgames/HoScene.h"
#include "game/book/Card.h"
#include "game/book/ChapterTitle.h"
#include "game/quest/screen/QuestWidget.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "game/state/GameInfo.h"
#include "game/state/PlayerFile.h"
#include "game/state/AchievementList.h"
#include "game/state/Achievements.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "app/Input.h"
#include "gui/Layer.h"
#include "particles/EffectLibrary.h"
#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

using booktest::BookTest;

// Builds a card of six stages: four plain ones, then the two given. The game stage therefore
// stands at index 4 and the last stage at index 5, the indices that the book's log line names when
// a card has no game.
std::string CardFile(const std::string& gameStage, const std::string& lastStage = "<Stage/>")
{
    return "<Card textId='bs_text' titleId='bs_title'><Layers/><Stages><Stage/><Stage/><Stage/><Stage/>" + gameStage +
           lastStage + "</Stages></Card>";
}

// The fixture's default game stage. The record of the OnInitMiniGame call shows its kind as
// "mosaic" in lower case.
const char* const kMosaicStage = "<Minigame type='Mosaic'/>";

// Each name becomes a Probe control in the book's layer. ProbeHeard() matches lines that start
// with these names, so a panel renamed here must be renamed in the expectations too.
const char* const kPanels[] = {"BookCardsPanel",  "BookTopPanel",   "BookQuestPanel", "BookBottomPanel",
                               "BookExtrasPanel", "BookMosaicPanel", "BookIspyPanel", "BookStdPanel"};

// The book's layer element with small round numbers. Its AnimatedPage is empty, so the tests below
// end a page turn themselves by sending "PageAnimationEnd".
std::string Settings()
{
    std::string panels;
    for (const char* panel : kPanels)
        panels += std::string("<Probe name='") + panel + "'/>";
    return "<BookWidget name='BookWidget'>"
           "<MosaicSettings><grid cols='3' rows='5'/></MosaicSettings>"
           "<TitleAnimatedPage/><ActiveBookmarkEffects/>"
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
           "<ShadowWidthSplineForward><key value='0'/></ShadowWidthSplineForward>"
           "<ShadowWidthSplineBackward><key value='0'/></ShadowWidthSplineBackward>"
           "<LamShadowWidthSpline><key value='0'/></LamShadowWidthSpline>"
           "<LeftFramePos x='0' y='0'/><RightFramePos x='0' y='0'/><RightStdFramePos x='0' y='0'/>"
           "<Layer name='BookPanels'><Controls>" +
           panels +
           "</Controls></Layer>"
           "</BookWidget>";
}

// Every script function the book calls, recording "name[:publisher:data:integer]" into `calls`.
const char* const kRecorders = R"lua(
calls = ""
initTime = 2
finishAnswer = true
local function record(name, m)
  if m then
    calls = calls .. name .. ":" .. m:getPublisher() .. ":" .. m:getData() .. ":" .. m:getIntegerParam() .. ";"
  else
    calls = calls .. name .. ";"
  end
end
for _, name in ipairs({"BookKeyPress", "BookEvent", "BookHideAllPanels", "OnClickStartButton",
                       "GameFieldStartLevel", "FromBookToMatch3Cross", "FromBookToMatch3",
                       "FromBookToQuestCross", "PushStartNewGameConfirm", "GameFieldPrepareLevel"}) do
  _G[name] = function(m) record(name, m) end
end
function OnInitMiniGame(m) record("OnInitMiniGame", m) return initTime end
function OnFinishEndCard() record("OnFinishEndCard") return finishAnswer end
)lua";

// Adds to BookTest a script state with recording functions, a log file in the test's own folder
// and sixteen identical cards. A test usually places the player, sets "BookState", calls Build()
// and sends "InitState", in that order, since "InitState" reads the progress and the saved page.
class BookStatesTest : public BookTest {
protected:
    // The base goes first, because the log and the card files below need its folder and the texts
    // its set-up.
    void SetUp() override
    {
        BookTest::SetUp();
        // The script state outlives a single test, so it is created just once per process. The
        // message classes go in with it, because the recorders call getPublisher(), getData() and
        // getIntegerParam() on what they are handed.
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
        }
        // Running the recorders again for each test puts calls, initTime and finishAnswer back to
        // their starting values, which a shared script state would otherwise carry over from the
        // test before.
        Lua_DoString(kRecorders);
        Log::Instance().Open(dir_ / "log.htm", true);
        testsupport::LoadTestFont("BookText", 20, booktest::kLetter, 5);
        testsupport::LoadTestFont("BookTitle", 30, booktest::kLetter, 5);
        testsupport::LoadTestFont("StartLevel", 30, booktest::kLetter, 5);
        LoadTexts({{"bs_text", "Text"}, {"bs_title", "Title"}});
        fs::create_directories(dir_ / "Cards");
        testsupport::WriteFile(dir_ / "Cards/finish.xml", "<Finish textId='bs_text' titleId='bs_title'/>");
        // The default card has a mosaic on stage 4. A test that needs another game calls
        // WriteCards() again before Build(), because the book takes its cards from these files.
        WriteCards(CardFile(kMosaicStage));
    }
    void TearDown() override
    {
        // The book goes first, while the effects, the log and the player's state it was built over
        // still exist. The base then drops the game state and its own set-up.
        book_.reset();
        EffectLibrary::Instance().Clear();
        Log::Instance().Close();
        BookTest::TearDown();
    }
    // Sixteen cards of the same file.
    void WriteCards(const std::string& card)
    {
        std::string list = "<Book><GameFlow>";
        // The ids run from 0 to 15 and share one file, so a test changes the whole book by
        // rewriting c.xml.
        for (int i = 0; i < 16; ++i)
            list += "<Card id='" + std::to_string(i) + "' filename='Cards/c.xml'/>";
        list += "</GameFlow><Finish><Faeries filename='Cards/finish.xml'/></Finish></Book>";
        testsupport::WriteFile(dir_ / "Cards/!List.xml", list);
        testsupport::WriteFile(dir_ / "Cards/c.xml", card);
    }
    // Puts the player at a level with exactly the flags asked for. Both flags are cleared before
    // the level is set, so a quest or a stage game left by an earlier call on the same player does
    // not linger.
    void Place(int level, bool minigame = false, bool quest = false)
    {
        info_->SetQuest(false);
        info_->DebugSetMinigame(false);
        info_->SetLevel(level);
        if (minigame)
            info_->DebugSetMinigame(true);
        if (quest)
            info_->SetQuest(true);
    }
    BookWidget& Build()
    {
        // Destroys the old book before the new one is made. Plain assignment would construct the
        // new book first, and the old one's destructor, which clears the global book pointer,
        // would then run after it.
        book_.reset();
        book_ = std::make_unique<BookWidget>("BookWidget", Element(Settings()));
        // Drops what the panels heard during construction, so ProbeHeard() answers for the test's
        // own actions.
        kittest::ProbeCalls().clear();
        return *book_;
    }
    // Returns the recorded script calls and empties the record, so each expectation covers just
    // the calls since the previous TakeCalls(). Calling it with the result unused discards set-up
    // noise.
    static std::string TakeCalls()
    {
        std::string calls = LuaGlobal("calls");
        Lua_DoString("calls = ''");
        return calls;
    }
    // Copies the global through tostring() into calls_copy and reads that. A nil thus arrives as
    // the text "nil" and not as a null pointer, which std::string must not be given.
    static std::string LuaGlobal(const char* name)
    {
        Lua_DoString(std::string("calls_copy = tostring(") + name + ")");
        lua_getglobal(Lua_MainState, "calls_copy");
        std::string text = lua_tostring(Lua_MainState, -1);
        // Balances the push of lua_getglobal(). The text was copied into a std::string first,
        // since the popped value no longer keeps its characters alive.
        lua_pop(Lua_MainState, 1);
        return text;
    }
    // Advances the book in small steps, as frames would, instead of in one jump. The sum of float
    // steps may end one step late, so callers leave a margin around the moment they test: 5.1
    // seconds for a timer of 5, for example.
    void Run(BookWidget& book, float seconds, float step = 0.05f)
    {
        for (float t = 0.0f; t < seconds; t += step)
            book.Update(step);
    }
    // Looks for an exact line among the calls recorded since Build() or since the test last
    // cleared them. The order of the calls is not checked.
    bool ProbeHeard(const std::string& line) const
    {
        for (const std::string& call : kittest::ProbeCalls())
            if (call == line)
                return true;
        return false;
    }
    void Developer(bool on) { info_->SetGlobalBool("temp:DevMode", on); }
    // Sends the key as its decimal code in the message's data: 'l' goes out as "108" and '7' as
    // "55".
    void Key(BookWidget& book, int code) { book.AcceptMessage(Message("KeyPress", std::to_string(code))); }
    std::string LogText() const { return testsupport::ReadFile(dir_ / "log.htm"); }

    std::unique_ptr<BookWidget> book_;
};

}  // namespace

// Runs "InitState" against a table of progress and saved pages. A saved page is taken only if the
// progress allows it; otherwise the book falls back to page 2, or to page 1 when a quest is due.
TEST_F(BookStatesTest, RestoresTheSavedStateAsTheProgressSays)
{
    struct Case {
        const char* what;
        int level;
        bool minigame;
        bool quest;
        bool extras;
        int saved;  // -100: missing
        int state;
    };
    // The new player has to stay first. The rows share one player, and each run leaves "BookState"
    // behind, so the value is missing for the first row alone. The rows with 9 and -1 come in
    // pairs to show that the fallback depends on the quest: level 20 without one gives 2, level 16
    // with one gives 1.
    const Case cases[] = {
        {"a new player", 0, false, true, false, -100, 1},
        {"a player who never opened the book, no quest due", 12, false, false, false, 0, 2},
        {"a stage state with no game due", 20, false, false, false, 4, 2},
        {"a stage state with the game due", 20, true, false, false, 4, 4},
        {"the extras page outside Extras", 20, false, false, false, 7, 1},
        {"beyond the states", 20, false, false, false, 9, 2},
        {"below the states", 20, false, false, false, -1, 2},
        {"beyond the states, a quest due", 16, false, true, false, 9, 1},
        {"below the states, a quest due", 16, false, true, false, -1, 1},
        {"any state in Extras", 20, false, false, true, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(c.level, c.minigame, c.quest);
        info_->SetExtras(c.extras);
        BookWidget& book = Build();
        // -100 is the table's own mark for "leave the value unset" and is not written to the
        // player.
        if (c.saved != -100)
            info_->SetLocalInt("BookState", c.saved);
        book.AcceptMessage(Message("InitState"));
        EXPECT_EQ(book.GetState(), c.state);
        EXPECT_EQ(book.GetTargetState(), c.state);
        // In Extras the page is 7 whatever was saved, and the test leaves open what "BookState"
        // then holds.
        if (!c.extras) {
            EXPECT_EQ(info_->GetLocalInt("BookState"), c.state);
        }
        // The next row uses the same player, and with the flag still set it would open on page 7.
        info_->SetExtras(false);
    }
    EXPECT_NE(LogText().find("saved \"BookState\" 9 is not a state"), std::string::npos);

    // A reset player opens on the Air quest page as a new one does.
    Place(30);
    // The saved 2 is there to be forgotten: if the reset kept it, the book would open on the cards
    // page and not on page 1.
    info_->SetLocalInt("BookState", 2);
    info_->ResetAllProgress();
    BookWidget& book = Build();
    book.AcceptMessage(Message("InitState"));
    EXPECT_EQ(book.GetState(), 1);

    // "InitStateCards" in Extras is the extras page.
    info_->SetExtras(true);
    book.AcceptMessage(Message("InitStateCards"));
    EXPECT_EQ(book.GetTargetState(), 7);
}

// Follows "Start" from the cards page (2) to the field page (3). The press sets the target at
// once, but the state changes when the turn reports its end, and the level starts on the later
// "StartMatch3".
TEST_F(BookStatesTest, StartOnTheCardsPagePlaysTheLevel)
{
    Place(5);
    info_->SetLocalInt("BookState", 2);
    BookWidget& book = Build();
    book.AcceptMessage(Message("InitState"));
    ASSERT_EQ(book.GetState(), 2);
    // Discards the calls made while the book was opening, so the next record holds just those of
    // the press.
    TakeCalls();

    book.AcceptMessage(Message("Start", "press"));
    EXPECT_EQ(book.GetTargetState(), 3);
    EXPECT_EQ(TakeCalls(), "OnClickStartButton;GameFieldPrepareLevel;FromBookToMatch3;");
    // The field page is saved as the cards page.
    EXPECT_EQ(info_->GetLocalInt("BookState"), 2);

    // The turn's end brings the field page and its title.
    book.AcceptMessage(Message("PageAnimationEnd"));
    EXPECT_EQ(book.GetState(), 3);
    book.AcceptMessage(Message("StartMatch3"));
    EXPECT_EQ(TakeCalls(), "GameFieldStartLevel;FromBookToMatch3Cross;");
}

// Takes a stage game through its phases in one run: the press, the script's introduction, the
// start message, the win, the closing letters, the end message and the click. Every TakeCalls()
// cuts the record at a phase boundary, so the order of the checks matters.
TEST_F(BookStatesTest, AStageGameFromItsIntroToItsEnd)
{
    Place(4, true);
    info_->SetLocalInt("BookState", 2);
    ::SetBookCard(*info_, 0);
    BookWidget& book = Build();
    book.AcceptMessage(Message("InitState"));
    ASSERT_EQ(book.GetState(), 2);
    TakeCalls();

    book.AcceptMessage(Message("Start", "press"));
    EXPECT_EQ(book.GetState(), 4);
    EXPECT_EQ(book.GetStageKind(), 3);
    EXPECT_EQ(TakeCalls(), "OnClickStartButton;OnInitMiniGame:OnInitMiniGame:mosaic:0;");
    // OnInitMiniGame returned initTime, which is 2. The countdown holds it negated and climbs, so
    // the start message is due when two seconds have passed.
    EXPECT_FLOAT_EQ(book.GetStageCountdown(), -2.0f);
    EXPECT_EQ(info_->GetLocalInt("LastPlayedCard"), 0);
    EXPECT_TRUE(ProbeHeard("BookMosaicPanel message move to in"));

    // The scripts lock the book while they introduce the stage: the start
    // message waits for the countdown.
    book.AcceptMessage(Message("LockForTutorial"));
    // After 1.5 seconds the countdown of 2 is still running and nothing may be sent. The next
    // second takes it past 2, and the start message comes although the book is still locked.
    Run(book, 1.5f);
    EXPECT_EQ(TakeCalls(), "");
    Run(book, 1.0f);
    EXPECT_EQ(TakeCalls(), "BookEvent:OnStartMiniGame:mosaic:0;");
    book.AcceptMessage(Message("UnlockForTutorial"));

    // Won: the letters, the progress advanced, the panels out, then the end
    // message with the card played.
    Developer(true);
    // In developer mode 'l' wins the stage, which spares the test from solving the mosaic.
    Key(book, 'l');
    // Forgets the earlier panel messages, so that the "move to out" lines found below belong to
    // the win.
    kittest::ProbeCalls().clear();
    // The cap of 400 steps is 20 seconds of book time. If the letters do not appear by then the
    // loop ends and the assertion after it fails, where an open loop would hang.
    for (int i = 0; i < 400 && !book.GetCompleteLetters().visible; ++i)
        book.Update(0.05f);
    ASSERT_TRUE(book.GetCompleteLetters().visible);
    // The win is already in the progress while the letters show: the stage game is no longer due
    // and the level is still 4. The scripts hear of the end later, when the book leaves state 4.
    EXPECT_FALSE(info_->IsMinigame());
    EXPECT_EQ(info_->GetLevel(), 4);
    EXPECT_TRUE(ProbeHeard("BookMosaicPanel message move to out"));
    EXPECT_TRUE(ProbeHeard("BookIspyPanel message move to out"));
    EXPECT_EQ(TakeCalls(), "");
    for (int i = 0; i < 400 && book.GetState() == 4; ++i)
        book.Update(0.05f);
    EXPECT_EQ(book.GetState(), 2);
    EXPECT_EQ(TakeCalls(), "BookEvent:OnEndMiniGame::0;");
    EXPECT_TRUE(book.IsClickToContinue());

    // The click goes on to the next card.
    book.OnLeftDown(IPoint(400, 300));
    EXPECT_FALSE(book.IsClickToContinue());
    EXPECT_EQ(::GetBookCard(*info_), 1);
}

// On the last card, index 15, the script's answer from OnFinishEndCard decides what follows: false
// keeps the book on the stage, true lets it turn to the finish page. In neither case is the usual
// OnEndMiniGame sent.
TEST_F(BookStatesTest, TheLastCardWonTurnsToTheFinishPage)
{
    Place(64, true);
    info_->SetLocalInt("BookState", 2);
    ::SetBookCard(*info_, 15);
    Developer(true);
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        Lua_DoString(answer ? "finishAnswer = true" : "finishAnswer = false");
        // Both rounds share one player, so the progress is put back to level 64 with its stage
        // game due before the second book is built.
        Place(64, true);
        BookWidget& book = Build();
        book.AcceptMessage(Message("InitState"));
        book.AcceptMessage(Message("Start", "press"));
        ASSERT_EQ(book.GetState(), 4);
        // The pieces scatter first.
        Run(book, 3.0f);
        Key(book, 'l');
        // Drops the calls of the opening and the introduction, so that the search below sees what
        // followed the win.
        TakeCalls();
        // Stops as soon as the state or the target leaves 4. With the answer false neither does,
        // and the loop runs its full 600 steps, 30 seconds, which is the evidence that the book
        // stays.
        for (int i = 0; i < 600 && book.GetState() == 4 && book.GetTargetState() == 4; ++i)
            book.Update(0.05f);
        const std::string calls = TakeCalls();
        EXPECT_EQ(calls.find("OnEndMiniGame"), std::string::npos) << calls;
        if (!answer) {
            EXPECT_EQ(book.GetState(), 4);
            EXPECT_NE(calls.find("OnFinishEndCard"), std::string::npos);
            continue;
        }
        EXPECT_EQ(book.GetTargetState(), 5);
        EXPECT_FALSE(info_->GetLocalBool("CountTotalTime"));
        // The finish show ends with its text shown.
        for (int i = 0; i < 2000 && book.GetState() != 6; ++i)
            book.Update(0.05f);
        // State 6 follows the finish show of state 5. The card index is then 16, one past the last
        // card's 15.
        EXPECT_EQ(book.GetState(), 6);
        EXPECT_EQ(::GetBookCard(*info_), 16);
    }
}

// A card whose stages 4 and 5 are both plain must not trap the player on a game that cannot be
// won. The book logs the card, skips the script's introduction, and still leaves the stage with
// the progress advanced as after a win.
TEST_F(BookStatesTest, ACardWithoutAGameCountsItsStageDone)
{
    // Replaces the fixture's mosaic card, and has to come before Build().
    WriteCards(CardFile("<Stage/>"));
    Place(8, true);
    info_->SetLocalInt("BookState", 2);
    ::SetBookCard(*info_, 1);
    BookWidget& book = Build();
    book.AcceptMessage(Message("InitState"));
    book.AcceptMessage(Message("Start", "press"));
    EXPECT_EQ(book.GetStageKind(), 0);
    EXPECT_NE(LogText().find("card 1 has no game on its stages 4 and 5"), std::string::npos);
    EXPECT_EQ(TakeCalls().find("OnInitMiniGame"), std::string::npos);
    for (int i = 0; i < 400 && book.GetState() == 4; ++i)
        book.Update(0.05f);
    EXPECT_EQ(book.GetState(), 2);
    EXPECT_FALSE(info_->IsMinigame());
    EXPECT_EQ(info_->GetLevel(), 8);
}

// In the mode "book" the end of a turn to page 3 depends on where it began. Started from page 1 it
// ends on the cards, page 2; started by the press on the cards page it ends on 3.
TEST_F(BookStatesTest, RunModeBookKeepsTheCardsPage)
{
    info_->SetMode("book");
    Place(5);
    BookWidget& book = Build();
    // Sets state 1 and target 3 directly, a turn that no press has started, so that just its end
    // is tested.
    book.SetStateFields(1, 3);
    book.AcceptMessage(Message("PageAnimationEnd"));
    EXPECT_EQ(book.GetState(), 2);
    // "Start" on another page does nothing there.
    book.SetStateFields(1, 1);
    TakeCalls();
    book.OnStart();
    EXPECT_EQ(TakeCalls(), "");

    // The run opens on the cards whatever page was saved, and "Start" there
    // goes on to the field page, whose turn ends on it.
    for (int saved : {0, 1, 7}) {
        // 0, 1 and 7 cover a book not opened before, the quest page and the extras page. In this
        // mode all three give page 2.
        info_->SetLocalInt("BookState", saved);
        book.AcceptMessage(Message("InitState"));
        EXPECT_EQ(book.GetState(), 2) << saved;
    }
    TakeCalls();
    book.AcceptMessage(Message("Start", "press"));
    EXPECT_EQ(book.GetTargetState(), 3);
    EXPECT_EQ(TakeCalls(), "OnClickStartButton;GameFieldPrepareLevel;FromBookToMatch3;");
    book.AcceptMessage(Message("PageAnimationEnd"));
    EXPECT_EQ(book.GetState(), 3);
}

// "Extras" from the cards or the quest page turns the whole page: both
// halves show the extras once the turn ends.
TEST_F(BookStatesTest, ExtrasTurnsTheWholePage)
{
    for (int from : {1, 2}) {
        SCOPED_TRACE(from);
        Place(20);
        info_->SetLocalInt("BookState", from);
        BookWidget& book = Build();
        book.AcceptMessage(Message("InitState"));
        ASSERT_EQ(book.GetState(), from);
        book.AcceptMessage(Message("Extras", "press"));
        EXPECT_EQ(book.GetTargetState(), 7);
        // One turn is in progress, not one for each half of the spread, and state 7 arrives with
        // its single end message.
        EXPECT_EQ(book.GetPageTurnsInProgress(), 1);
        book.AcceptMessage(Message("PageAnimationEnd"));
        EXPECT_EQ(book.GetState(), 7);
        // The second round uses the same player, and with Extras still on "InitState" would open
        // on page 7 instead of on page 2.
        info_->SetExtras(false);
    }
}

// Four cards make an element, so card 5 lies in the second one, cards 4 to 7. A click on the
// bookmark of element 2 is refused, while element 0 leads back to its first card.
TEST_F(BookStatesTest, BookmarksOpenOnlyWhatTheProgressReached)
{
    Place(20);  // card 5, Fire
    info_->SetLocalInt("BookState", 2);
    ::SetBookCard(*info_, 5);
    BookWidget& book = Build();
    book.AcceptMessage(Message("InitState"));
    // Corners 0 and 2 are opposite corners of the rectangles in Settings(), so their midpoint lies
    // well inside: for 30 by 20 it is (15, 10) from the first corner.
    auto inside = [&](const PointPolygon& polygon) {
        const IPoint& a = polygon.corners[0];
        const IPoint& c = polygon.corners[2];
        return IPoint((a.x + c.x) / 2, (a.y + c.y) / 2);
    };
    // Earth's bookmark on the right: beyond the player's element.
    book.ClickBookmark(inside(book.GetRightBookmarkPolygon(2)));
    EXPECT_EQ(book.GetPageTurnsInProgress(), 0);
    EXPECT_EQ(::GetBookCard(*info_), 5);
    // Air's on the left leads back to card 0.
    book.ClickBookmark(inside(book.GetLeftBookmarkPolygon(0)));
    EXPECT_EQ(::GetBookCard(*info_), 0);
}

// Checks '+' and '-' with developer mode off and on. A step also updates "complete_level" and the
// player file, and leaves the book on the cards page.
TEST_F(BookStatesTest, DeveloperKeysStepTheProgressOnlyInDeveloperMode)
{
    Place(5);
    info_->SetLocalInt("BookState", 2);
    BookWidget& book = Build();
    book.AcceptMessage(Message("InitState"));
    Developer(false);
    Key(book, '+');
    EXPECT_EQ(info_->GetLevel(), 5);

    Developer(true);
    Key(book, '+');
    EXPECT_EQ(info_->GetLevel(), 6);
    EXPECT_EQ(info_->GetLocalInt("complete_level"), 5);
    EXPECT_EQ(book.GetState(), 2);
    // The player file holds the new level.
    const std::string file = testsupport::ReadFile(dir_ / PlayerFile::kFileName);
    EXPECT_NE(file.find("name=\"Level\" type=\"int\" value=\"6\""), std::string::npos) << file;
    // Two steps down from 6 reach 4, one below the starting level, so the keys are not bound to
    // where the player began.
    Key(book, '-');
    Key(book, '-');
    EXPECT_EQ(info_->GetLevel(), 4);
    EXPECT_EQ(info_->GetLocalInt("BookState"), 2);
    // Not a key: nothing.
    book.AcceptMessage(Message("KeyPress", "4x"));
    // No calls were taken before this point, so the check covers the '+' and '-' keys as well as
    // the malformed code: the book keeps the step keys to itself. "4x" is rejected whole, not read
    // as 4.
    EXPECT_EQ(TakeCalls().find("BookKeyPress"), std::string::npos);
    Key(book, '7');
    // Another key is passed on to the scripts as its character: code 55 becomes the publisher "7",
    // with empty data and the number 0.
    EXPECT_EQ(TakeCalls(), "BookKeyPress:7::0;");
}

TEST_F(BookStatesTest, ExtrasStartNeedsASelectedBonusLevel)
{
    Place(20);
    info_->SetExtras(true);
    info_->SetLocalInt("BookState", 2);
    BookWidget& book = Build();
    book.AcceptMessage(Message("InitState"));
    ASSERT_EQ(book.GetState(), 7);
    // A level of -1 means that nothing is selected, and OnStart() must then leave the level, the
    // scripts and the page as they are.
    book.SelectBonusLevel(0, -1);
    TakeCalls();
    const int level = info_->GetLevel();
    book.OnStart();
    EXPECT_EQ(info_->GetLevel(), level);
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(book.GetTargetState(), 7);

    book.SelectBonusLevel(0, 2);
    book.OnStart();
    EXPECT_EQ(info_->GetLevel(), 2);
    EXPECT_EQ(book.GetTargetState(), 3);
    // OnClickStartButton is absent here, where the test calls OnStart() directly and sends no
    // "Start" message.
    EXPECT_EQ(TakeCalls(), "GameFieldPrepareLevel;FromBookToMatch3;");
    info_->SetExtras(false);
}

// The pause before the music returns is 5 seconds in the book and half a second in Extras. Each
// run lasts 0.1 seconds longer, so a rounded step cannot leave the timer just above zero.
TEST_F(BookStatesTest, TheMusicComesBackAfterThePause)
{
    for (bool extras : {false, true}) {
        Place(5);
        info_->SetExtras(extras);
        BookWidget& book = Build();
        book.AcceptMessage(Message("StartPauseTrack"));
        EXPECT_FLOAT_EQ(book.GetMusicRestartTimer(), extras ? 0.5f : 5.0f);
        Run(book, extras ? 0.6f : 5.1f);
        EXPECT_LE(book.GetMusicRestartTimer(), 0.0f);
    }
    info_->SetExtras(false);
}

// The volume follows 1 - sin(e * pi / 2): full at 0, about 0.293 at 0.5 and silent at 1. It falls
// fastest at the start. The function is static, so the test needs no book.
TEST(BookJingle, TheMusicDucksUnderTheJingle)
{
    for (float e : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        EXPECT_NEAR(BookWidget::DuckedMusicVolume(e), 1.0f - std::sin(e * static_cast<float>(M_PI) / 2.0f), 1e-5f) << e;
}

TEST_F(BookStatesTest, TheIntroRunsItsScenesAndStartsTheBook)
{
    BookIntro intro;
    intro.Start();
    EXPECT_EQ(intro.GetState(), 1);
    std::vector<int> states{1};
    bool started = false;
    // Empties the message queue, so that a "Start" found in the loop was sent by the intro.
    TakeMessages();
    for (int i = 0; i < 2000 && intro.GetState() != 0; ++i) {
        intro.Update(0.05f);
        // Records a state when it differs from the last one seen. A state entered and left within
        // one update would be missing from the list, so the comparison below also shows that each
        // scene lasts at least a step.
        if (intro.GetState() != states.back())
            states.push_back(intro.GetState());
        for (const std::string& m : TakeMessages())
            if (m == "Start") {
                started = true;
                EXPECT_EQ(intro.GetState(), 5);
            }
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_TRUE(started);

    // Skip goes to the fade-out; idle, it does nothing.
    intro.Skip();
    EXPECT_EQ(intro.GetState(), 0);
    intro.Start();
    intro.Update(0.0f);
    intro.Skip();
    // Skip takes the running intro from state 1 straight to 4, past 2 and 3. Stop then ends it at
    // once.
    EXPECT_EQ(intro.GetState(), 4);
    intro.Stop();
    EXPECT_EQ(intro.GetState(), 0);
}

// The book starts the quest and uploads "QuestLayer" inside the screen's
// update, under the script lock, while a loader thread uploads another group
// under the resource manager's lock only.
TEST_F(BookStatesTest, AQuestStartsWhileALoaderThreadUploads)
{
    std::vector<unsigned char> bytes(64 * 64 * 4, 0xFF);
    for (int i = 0; i < 8; ++i) {
        const std::string path = dir_ / ("bs_loader" + std::to_string(i) + ".png");
        ASSERT_TRUE(Render::WritePngBgraBottomUp(path, 64, 64, bytes.data()));
        Core::resourceManager.AddTexture(path, "bs_loader" + std::to_string(i), "bs_loader", false, true);
    }
    const std::string quest = dir_ / "bs_quest.png";
    ASSERT_TRUE(Render::WritePngBgraBottomUp(quest, 64, 64, bytes.data()));
    Core::resourceManager.AddTexture(quest, "bs_quest", "QuestLayer", false, true);
    // The quest screen has to exist before the book opens, because the book starts the quest on
    // it. It registers itself in questWidget, which the next line confirms.
    auto screen = std::make_unique<QuestWidget>("QuestWidgetName", nullptr);
    ASSERT_EQ(questWidget, screen.get());

    // Level 0 with a quest due makes "InitState" open page 1, the page from which the quest
    // starts.
    Place(0, false, true);
    BookWidget& book = Build();
    // A graphics context is current on one thread at a time, so the loader gets its own, makes it
    // current inside its thread and releases it there before the thread ends.
    auto loader = window_->CreateLoaderContext();
    ASSERT_TRUE(loader);
    std::atomic<bool> started{false};
    std::thread thread([&] {
        if (!loader->MakeCurrent())
            return;
        started = true;
        // Repeating the upload gives the two threads more chance to overlap.
        for (int round = 0; round < 20; ++round)
            Core::resourceManager.UploadGroup("bs_loader");
        loader->Release();
    });
    while (!started)
        std::this_thread::yield();
    {
        // Holds the script lock across the book's work, as the screen's update does. The resource
        // manager's lock is then taken inside it, while the loader takes no script lock here, so
        // neither thread waits for the other in a circle. A wrong lock order would show as a test
        // that hangs.
        std::lock_guard<std::recursive_mutex> script(Lua_ScriptLock);
        book.AcceptMessage(Message("InitState"));
        book.Update(0.01f);
    }
    // The join comes after the script lock is released and before the flags are read, so both
    // uploads are finished when they are checked.
    thread.join();
    EXPECT_EQ(book.GetState(), 1);
    EXPECT_TRUE(Core::resourceManager.GetTexture("bs_quest")->uploaded);
    EXPECT_TRUE(Core::resourceManager.GetTexture("bs_loader7")->uploaded);
    // The book goes before the quest screen it was working with.
    book_.reset();
    screen.reset();
}

// "n" raises the achievement under the mouse past a level's threshold and
// shows its plate on the book's queue, not the field's.
TEST_F(BookStatesTest, DeveloperKeyNRaisesTheAchievementUnderTheMouse)
{
    // The settings path is shared by the whole process, which is why the test sets the default
    // name again at its end.
    AchievementList::SetSettingsFile(std::string(VANTOREL_SAMPLE_DIR) + "/Achievements_settings.xml");
    fs::copy_file(fs::path(VANTOREL_SAMPLE_DIR) / "BookTasks.xml", dir_ / "BookTasks.xml");
    info_->AddNewPlayer("Ben");
    info_->setActivePlayer("Ben");
    const std::vector<std::string> names = AchievementList::GetDisplayOrder();
    ASSERT_FALSE(names.empty());
    Place(5);
    BookWidget& book = Build();
    Developer(true);
    Core::Input::State().OnMouseMove(10, 300);
    const IPoint mouse = Core::Input::GetMousePos();
    const int count = static_cast<int>(names.size());
    // The width of 800 is divided evenly among the names. At x = 10 a list of 20 gives 20 * 10 /
    // 800 = 0, the first name; the clamp keeps a mouse at the right edge on the last one.
    const std::string& name = names[static_cast<std::size_t>(std::clamp(count * mouse.x / 800, 0, count - 1))];
    // The height chooses the level in bands of 150: y = 300 gives 2. The clamp to 1..3 covers the
    // lowest band, which would give 0, and the top edge, which would give 4.
    const int level = std::clamp(mouse.y / 150, 1, 3);
    const std::size_t fieldEntries = gameFieldTaskQueue.GetEntries().size();
    Key(book, 'n');
    EXPECT_GE(Achievements_GetLevel(name), level) << name;
    // The plate may already be running or still be waiting, so either counts. The field's queue is
    // compared with its size before the key and must not have grown.
    EXPECT_TRUE(book.GetTaskQueue().GetCurrentTask() != nullptr || !book.GetTaskQueue().GetEntries().empty());
    EXPECT_EQ(gameFieldTaskQueue.GetEntries().size(), fieldEntries);
    AchievementList::SetSettingsFile("Achievements_settings.xml");
}

namespace {

// With simpleFadeInTime the stage has a clock that starts at 0, runs with the updates and stops at
// the limit. Here the limit is 2 seconds.
TEST_F(BookStatesTest, AHiddenObjectStageWithATimeLimitRunsItsClockUpToTheLimit)
{
    WriteCards(CardFile("<Minigame type='Hidden Object' simpleFadeInTime='2'/>"));
    Place(4, true);
    info_->SetLocalInt("BookState", 2);
    ::SetBookCard(*info_, 0);
    BookWidget& book = Build();
    book.AcceptMessage(Message("InitState"));
    book.AcceptMessage(Message("Start", "press"));
    ASSERT_EQ(book.GetState(), 4);
    ASSERT_EQ(book.GetStageKind(), BookWidget::kStageHiddenObject);
    EXPECT_FLOAT_EQ(book.GetStageClock(), 0.0f);
    ASSERT_FALSE(book.GetHiddenObjectScene().IsCompleted());
    // The scene fades in over the card on the clock, up to the limit.
    Run(book, 1.0f);
    // The tolerance of 0.06 allows for the one extra step of 0.05 that the float loop in Run() may
    // take.
    EXPECT_NEAR(book.GetStageClock(), 1.0f, 0.06f);
    Run(book, 2.0f);
    // About 3 seconds have passed by now, yet the clock reads exactly 2: it is held at the limit
    // and does not run on.
    EXPECT_FLOAT_EQ(book.GetStageClock(), 2.0f);
}

}  // namespace
