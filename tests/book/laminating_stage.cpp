// The book's spot-the-difference stage over a real laminating page, drawn
// headless: what the page's two faces show, faces lost during the turn drawn
// again by the update, the scene told where the mouse is when the turn ends,
// and the player's "Book show text" read with one default on the page and on
// the turning page.

#include "book/turner_support.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/Input.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/foundation_bindings.h"
#include "game/book/BookPosition.h"
#include "game/book/BookWidget.h"
#include "game/book/LaminatingPage.h"
#include "game/cardgames/StdScene.h"
#include "particles/EffectLibrary.h"
#include "render/FrameCapture.h"
#include "render/PngWriter.h"
#include "render/RenderTargetHolder.h"
#include "render/Target.h"
#include "support/FileText.h"
#include "support/PlainWindowDevice.h"

namespace fs = std::filesystem;

namespace {

using namespace turnertest;

constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kFrame = 0xFF404040u;

// The mouse where Core::Input reports it (y from the bottom).
void SetMousePos(const IPoint& p)
{
    static testsupport::PlainWindowDevice device;
    Core::InputLinks links;
    links.device = &device;
    Core::Input::State().Connect(links);
    Core::Input::State().OnMouseMove(p.x, 599 - p.y);
    Core::Input::State().Connect(Core::InputLinks());
}

// The four faces, small and out of the way in the top left corner.
Place Corner(int k) { return {-2.5f + 0.01f * float(k), 1.8f, 0.2f}; }

// Faces of the page's size, the content copied one to one.
const char* const kTurningPage = "model_width='800' model_height='600'";
// A size the page cannot turn with: it draws no face.
const char* const kStillPage = "model_width='0' model_height='0'";

std::string Settings(const std::string& size)
{
    return "<BookWidget name='BookWidget'>"
           "<MosaicSettings><grid cols='3' rows='5'/></MosaicSettings>"
           "<TitleAnimatedPage/><ActiveBookmarkEffects/>"
           "<BookmarkHighlightSpeed value='4'/>"
           "<LeftBmkAnchor x='10' y='100'/><RightBmkAnchor x='700' y='100'/><ShadowBmkAnchor x='0' y='0'/>"
           "<LeftBmkPoly/><RightBmkPoly/><LeftPagePoly/><RightPagePoly/>"
           "<BmkAlphaSpeed value='5'/><BmkDarkeningStep value='20'/><BmkDarkeningSpeed value='3'/>"
           "<AnimatedPage/>"
           "<LaminatingPage " +
           size +
           " filename='lam.xml' duration='2' use_light='0'>"
           "<right_page_ramka x='0' y='0' width='800' height='600'/>"
           "<left_page_ramka x='0' y='0' width='800' height='600'/>"
           "<page_contents_area x='0' y='0' width='800' height='600'/><right_side_offset x='400' y='0' z='0'/>"
           "<camera_scale x='1' y='1' z='1'/><camera_offset x='0' y='0' z='10'/><camera_angles x='0' y='0' z='0'/>"
           "<border_rects/></LaminatingPage>"
           "<PagingMidTime forward='0.5' backward='0.5'/><PagingTimings interval='0.25' duration='1'/>"
           "<ShadowWidthSplineForward><key value='0'/></ShadowWidthSplineForward>"
           "<ShadowWidthSplineBackward><key value='0'/></ShadowWidthSplineBackward>"
           "<LamShadowWidthSpline><key value='0'/></LamShadowWidthSpline>"
           "<LaminatingPageEffect name='ls_none' x='0' y='0' start='0.5'/>"
           "<LeftFramePos x='0' y='0'/><RightFramePos x='0' y='0'/><RightStdFramePos x='0' y='100'/>"
           "</BookWidget>";
}

class LaminatingStage : public TurnerTest {
protected:
    void SetUp() override
    {
        TurnerTest::SetUp();
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
        }
        Lua_DoString("function OnInitMiniGame() return 0 end\n"
                     "function OnClickStartButton() end\nfunction BookEvent() end\n");
        Log::Instance().Open(dir_ / "log.htm", true);
        testsupport::LoadTestFont("BookText", 20, booktest::kLetter, 5);
        testsupport::LoadTestFont("BookTitle", 30, booktest::kLetter, 5);
        testsupport::LoadTestFont("StartLevel", 30, booktest::kLetter, 5);
        LoadTexts({{"ls_text", "Text Text Text"}, {"ls_title", "Title"}});
        AddPicture("RightStdCardFrameAir", 40, 40, [](int, int) { return kFrame; });
        Core::resourceManager.UploadGroup("stock");
        WriteCache("lam.xml", {{"pageToLeft_meshShape2", Corner},
                               {"pageToLeft_meshShape1", Corner},
                               {"pageToRight_meshShape1", Corner},
                               {"pageToRight_meshShape2", Corner}});
        // The first picture: a green decor of 100 x 100 behind one difference.
        std::vector<unsigned char> green(100 * 100 * 4);
        for (std::size_t i = 0; i < green.size(); i += 4) {
            green[i + 1] = 0xFF;
            green[i + 3] = 0xFF;
        }
        const std::string png = dir_ / "green.png";
        ASSERT_TRUE(Render::WritePngBgraBottomUp(png, 100, 100, green.data()));
        testsupport::WriteFile(
            dir_ / "std.xml",
            "<?xml version=\"1.0\"?>\n<Scene><Resources><texture2D id='g' path='" + png +
                "'/></Resources><objects>"
                "<picture textureId='g' x='150' y='200' angle='0' xZoom='1' yZoom='1' visible='true' enabled='false' "
                "color='#FFFFFFFF' alpha='255' objectId='back' name='' group=''/>"
                "<picture textureId='g' x='30' y='380' angle='0' xZoom='0.1' yZoom='0.1' visible='true' enabled='true' "
                "color='#FFFFFFFF' alpha='255' objectId='d0' name='' group=''/>"
                "</objects><groups/></Scene>\n");
        fs::create_directories(dir_ / "Cards");
        testsupport::WriteFile(dir_ / "Cards/finish.xml", "<Finish textId='ls_text' titleId='ls_title'/>");
        std::string list = "<Book><GameFlow>";
        for (int i = 0; i < 16; ++i)
            list += "<Card id='" + std::to_string(i) + "' filename='Cards/c.xml'/>";
        list += "</GameFlow><Finish><Faeries filename='Cards/finish.xml'/></Finish></Book>";
        testsupport::WriteFile(dir_ / "Cards/!List.xml", list);
        testsupport::WriteFile(dir_ / "Cards/c.xml",
                               "<Card textId='ls_text' titleId='ls_title'><Layers/><Stages><Stage/><Stage/><Stage/>"
                               "<Stage/><Minigame type='Spot The Difference' filename='std.xml'/><Stage/></Stages>"
                               "</Card>");
    }
    void TearDown() override
    {
        book_.reset();
        SetMousePos(IPoint(0, 0));
        EffectLibrary::Instance().Clear();
        Log::Instance().Close();
        TurnerTest::TearDown();
    }

    // The book on card 0 with its spot-the-difference stage just started:
    // the laminating page turns over the card.
    BookWidget& StartStage(const std::string& size = kTurningPage)
    {
        info_->SetQuest(false);
        info_->SetLevel(4);
        info_->DebugSetMinigame(true);
        info_->SetLocalInt("BookState", 2);
        ::SetBookCard(*info_, 0);
        book_ = std::make_unique<BookWidget>("BookWidget", Element(Settings(size)));
        book_->AcceptMessage(Message("InitState"));
        book_->AcceptMessage(Message("Start", "press"));
        return *book_;
    }

    LaminatingPage& Page() { return *book_->GetLaminatingPage(); }

    // The face's picture drawn over the screen, read back.
    Render::FrameImage FaceShown(int face)
    {
        Clear();
        Render::RenderTargetHolder* target = Page().GetTarget(face);
        EXPECT_NE(target, nullptr);
        if (target)
            target->DrawAt(0, 0, 800, 600);
        return Render::ReadFrame();
    }

    static int Count(const Render::FrameImage& image, const std::function<bool(uint32_t)>& is, const IRect& area)
    {
        int n = 0;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                n += is(image.At(x, y)) ? 1 : 0;
        return n;
    }
    static bool Green(uint32_t argb) { return (argb & 0xFFFFFF) == (kGreen & 0xFFFFFF); }
    static bool Framed(uint32_t argb) { return (argb & 0xFFFFFF) == (kFrame & 0xFFFFFF); }
    static bool White(uint32_t argb) { return (argb & 0xFFFFFF) == 0xFFFFFF; }
    static int Greens(const Render::FrameImage& image) { return Count(image, Green, IRect(0, 0, 800, 600)); }

    std::unique_ptr<BookWidget> book_;
};

TEST_F(LaminatingStage, TheBackFaceShowsTheFirstPictureInItsFrame)
{
    BookWidget& book = StartStage();
    ASSERT_EQ(book.GetState(), 4);
    ASSERT_EQ(Page().GetState(), LaminatingPage::Turning);
    const Render::FrameImage back = FaceShown(LaminatingPage::LeftFace0);
    // The whole 100 x 100 decor, less what the frame covers at most.
    EXPECT_GT(Greens(back), 100 * 100 - 40 * 40) << "the first picture";
    EXPECT_EQ(Count(back, Framed, IRect(0, 0, 800, 600)), 40 * 40) << "its frame";
    EXPECT_EQ(Greens(FaceShown(LaminatingPage::RightFace0)), 0) << "the front shows the card's side";
}

TEST_F(LaminatingStage, TheUpdateDrawsLostFacesAgainWhileThePageTurns)
{
    BookWidget& book = StartStage();
    book.Update(0.05f);
    ASSERT_EQ(Page().GetState(), LaminatingPage::Turning);
    const int greens = Greens(FaceShown(LaminatingPage::LeftFace0));
    ASSERT_GT(greens, 0);
    // The device lost two of the faces.
    for (int face : {LaminatingPage::LeftFace0, LaminatingPage::LeftFace1})
        Page().GetTarget(face)->EnsureTarget()->Invalidate();
    book.Update(0.05f);
    EXPECT_EQ(Greens(FaceShown(LaminatingPage::LeftFace0)), greens);
    EXPECT_EQ(Greens(FaceShown(LaminatingPage::LeftFace1)), greens);
}

TEST_F(LaminatingStage, TheSceneLearnsWhereTheMouseIsWhenTheTurnEnds)
{
    BookWidget& book = StartStage();
    const StdScene& scene = book.GetSpotTheDifferenceScene();
    // Over the first picture, where the second one's mark copies the cursor.
    SetMousePos(IPoint(200, 300));
    ASSERT_EQ(Core::Input::GetMousePos(), IPoint(200, 300));
    book.Update(0.5f);
    ASSERT_EQ(Page().GetState(), LaminatingPage::Turning);
    EXPECT_FALSE(scene.GetSecondMark().active);
    for (int i = 0; i < 100 && Page().GetState() == LaminatingPage::Turning; ++i)
        book.Update(0.05f);
    ASSERT_EQ(Page().GetState(), LaminatingPage::Idle);
    EXPECT_TRUE(scene.GetSecondMark().active) << "the mouse did not move, yet the scene knows where it is";
}

TEST_F(LaminatingStage, BookShowTextHasOneDefaultOnThePageAndOnTheTurningPage)
{
    // The player file as an older game wrote it: no "Book show text". The
    // first reader creates it with its own default, so each reader goes first once.
    ASSERT_TRUE(info_->Save());
    const fs::path file = dir_ / "GameInfo.xml";
    const std::string saved = testsupport::ReadFile(file);
    const std::string without = std::regex_replace(saved, std::regex("<[^<>]*\"Book show text\"[^<>]*>"), "");
    ASSERT_NE(without, saved);
    struct Case {
        const char* setting;
        bool turningPageFirst;
        bool shows;
    };
    const Case cases[] = {{"absent", false, true}, {"absent", true, true}, {"true", false, true},
                          {"true", true, true},    {"false", false, false}, {"false", true, false}};
    const IRect text(BookWidget::RIGHT_TEXT_POS.x, BookWidget::RIGHT_TEXT_POS.y - 40, 300, 80);
    for (const Case& c : cases) {
        const std::string name = std::string(c.setting) + (c.turningPageFirst ? ", turning page first" : ", page first");
        testsupport::WriteFile(file, without);
        info_->Load();
        if (std::string(c.setting) != "absent")
            info_->SetLocalBool("Book show text", std::string(c.setting) == "true");
        ASSERT_EQ(info_->GetLocalVariables().Contains("Book show text"), std::string(c.setting) != "absent");

        // A turning page draws its front, with the card's text, as the stage starts.
        BookWidget& book = StartStage(c.turningPageFirst ? kTurningPage : kStillPage);
        if (c.turningPageFirst) {
            ASSERT_EQ(Page().GetState(), LaminatingPage::Turning) << name;
            const int onFace =
                Count(FaceShown(LaminatingPage::RightFace0), White, IRect(text.x - 400, text.y, text.width, text.height));
            EXPECT_EQ(onFace > 100, c.shows) << name << ": the turning page's text, " << onFace;
        } else {
            ASSERT_NE(Page().GetState(), LaminatingPage::Turning) << name;
            // Won: the page shows the card's side again.
            info_->DebugSetMinigame(false);
        }
        // Before the effect's start, or once won, the right page shows the card's side.
        book.Update(0.01f);
        Clear();
        book.Draw();
        const int onPage = Count(Render::ReadFrame(), White, text);
        EXPECT_EQ(onPage > 100, c.shows) << name << ": the page's text, " << onPage;
        book_.reset();
    }
}

}  // namespace
