// The cross-promotion panel over its three files written by the tests, with
// an application that records the addresses it is asked to open.

#include "MainMenuFixture.h"
#include "menu_support.h"

#include "foundation/files_fixture.h"

#include <filesystem>
#include <fstream>

#include "game/frontend/MoreKorvaneGamesWidget.h"
#include "game/widgets/HandButtonSimple.h"
#include "game/widgets/Tooltip.h"
#include "render/PngWriter.h"

namespace {

using stocktest::Lines;

namespace fs = std::filesystem;

// No delay and a short appearance, so a hover of 0.2 seconds is enough to bring a tooltip up.
const char* kTooltip = "<Tooltip><times delay='0' appear='0.1'/></Tooltip>";

// One game's entry in the links file. An empty list is valid and gives a game that can be shown
// but has nothing to open.
std::string Link(const std::string& name, const std::vector<std::string>& links)
{
    std::string e = "<link name='" + name + "'>";
    for (const auto& link : links)
        e += "<trackingLink value='" + link + "'/>";
    return e + "</link>";
}

// The same game's entry in the resources file. The panel pairs the two by name, so a name found in
// only one of the files gives no placed icon.
std::string Resource(const std::string& name, const std::string& picture = "icon.png")
{
    return "<link name='" + name + "' mainTexture='" + picture +
           "'><Description><line font='default'>A game</line></Description></link>";
}

// Has layouts for one icon and for three but none for two. The test of mismatched files depends on
// that gap, so adding a layout for two would defeat it.
const char* kLayouts = "<Settings><icons count='1'><icon x='100' y='100' dir='right'/></icons>"
                       "<icons count='3'><icon x='10' y='20'/><icon x='200' y='20' dir='right'/>"
                       "<icon x='400' y='20'/></icons></Settings>";

// Writes the panel's input files into a temporary tree, then builds the panel from them. A test
// calls the Write helpers first, then Init, then Show, and drives the mouse with Click; the
// recording application keeps the addresses instead of opening them.
class PanelTest : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        app_ = std::make_unique<mainmenutest::RecordingApplication>();
        info_ = std::make_unique<GameInfo>();
        // These three values together allow the button. Tests switch them off one at a time to see
        // it go.
        info_->SetGlobalBool("advertisement", true);
        info_->SetGlobalString("mkg_type", "Games");
        info_->SetCrossPromotion(true);
        fs::create_directories(Root() / "Base");
        fs::create_directories(Root() / "screenbranding" / "advertisement");
        // Pictures and settings are found through the working directory, so it has to be Base
        // before a panel is built. The branding files lie in a sibling directory of Base.
        fs::current_path(Root() / "Base");
        AddPicture("MoreKorvaneGamesRamka", 40, 40, stocktest::Green);
        WritePicture("icon.png", 40, 40, 0xFF808080u);
        WritePicture("button.png", 30, 20, 0xFFFFFFFFu);
        // One item by default, which is why the panel is expected to hold exactly one when the
        // button has no element.
        WriteSettings("<Item type='MKGBaseItem' x='1' y='2' yBound='3'/>");
    }
    void TearDown() override
    {
        // The panel goes first, while the game info and application it ran with still exist.
        panel_.reset();
        info_.reset();
        app_.reset();
        MenuTest::TearDown();
    }

    fs::path Root() const { return fs::path(dir_.Path()); }
    void WritePicture(const std::string& name, int w, int h, uint32_t argb)
    {
        // Widening the first factor makes the whole product a std::size_t rather than an int.
        std::vector<unsigned char> bytes(std::size_t(w) * h * 4);
        // Copies the 32-bit value as it lies in memory. On a little-endian machine 0xAARRGGBB
        // becomes the bytes B, G, R, A, the order the writer takes.
        for (std::size_t i = 0; i < bytes.size(); i += 4)
            std::memcpy(&bytes[i], &argb, 4);
        ASSERT_TRUE(Render::WritePngBgraBottomUp((Root() / "Base" / name).string(), w, h, bytes.data()));
    }
    void WriteSettings(const std::string& items)
    {
        // The unnamed stream closes at the end of the statement, so a panel built next reads the
        // whole file. Calling this again replaces the earlier content.
        std::ofstream(Root() / "Base" / "MoreKorvaneGames_Settings.xml") << "<Settings>" << items << "</Settings>";
    }
    void WriteBranding(const std::string& file, const std::string& text)
    {
        std::ofstream(Root() / "screenbranding" / "advertisement" / file, std::ios::binary) << text;
    }
    void WriteLinks(const std::string& body) { WriteBranding("mkg_links.xml", "<Links>" + body + "</Links>"); }
    void WriteResources(const std::string& body, const std::string& tooltip = kTooltip)
    {
        WriteBranding("mkg_resources.xml", "<Resources>" + tooltip + body + "</Resources>");
    }

    // One game "A" with the links, its icon at (100, 100), and the button.
    void OneGame(const std::vector<std::string>& links)
    {
        WriteLinks(Link("A", links) + kLayouts + "<ButtonLink><trackingLink value='https://example.org/more'/></ButtonLink>");
        WriteResources(Resource("A") +
                       "<TryMoreGames x='600' y='50' yBound='0' type='b'><Textures normal='button.png' "
                       "active='button.png' pressed='button.png'/></TryMoreGames>");
    }

    // Builds a new panel from the files as they are now, so changes to files or switches must come
    // before the call. The assignment destroys the previous panel, and references obtained from an
    // earlier call are then dangling.
    MoreKorvaneGamesWidget& Init()
    {
        panel_ = Make<MoreKorvaneGamesWidget>("<MoreKorvaneGamesWidget name='panel'/>");
        panel_->AcceptMessage(Message("Init"));
        return *panel_;
    }

    // "Appear", then long enough for every icon to be shown.
    void Show()
    {
        panel_->AcceptMessage(Message("Appear"));
        // 20 steps of 0.05 make one second, more than the longest delay of 0.2 plus the time an
        // icon takes to appear.
        for (int i = 0; i < 20; ++i)
            panel_->Update(0.05f);
    }

    // The move comes first so that the panel knows what is under the mouse before the button goes
    // down.
    void Click(const IPoint& p)
    {
        panel_->MouseMove(p);
        panel_->MouseDown(p);
        panel_->MouseUp(p);
    }

    std::unique_ptr<mainmenutest::RecordingApplication> app_;
    std::unique_ptr<GameInfo> info_;
    std::unique_ptr<MoreKorvaneGamesWidget> panel_;
};

TEST_F(PanelTest, ThreeGamesTakeTheirSlotsAndDelaysInResourcesOrder)
{
    WriteLinks(Link("A", {"https://example.org/a"}) + Link("B", {}) + Link("C", {}) + kLayouts);
    // Slots are dealt in this order: C, A, B. "Unknown" has no link entry and uses up neither a
    // slot nor a delay.
    WriteResources(Resource("C") + Resource("Unknown") + Resource("A") + Resource("B"));
    auto& panel = Init();
    ASSERT_EQ(panel.GetIcons().size(), 3u);
    const auto& icons = panel.GetIcons();
    // The icon list keeps the order of the links file, so C is at index 2 although it has the
    // first slot. Each further slot waits 0.1 seconds longer.
    EXPECT_EQ(icons[2]->GetPosition(), IPoint(10, 20));
    EXPECT_FLOAT_EQ(icons[2]->GetDelay(), 0.0f);
    EXPECT_EQ(icons[0]->GetPosition(), IPoint(200, 20));
    EXPECT_FLOAT_EQ(icons[0]->GetDelay(), 0.1f);
    EXPECT_EQ(icons[1]->GetPosition(), IPoint(400, 20));
    EXPECT_FLOAT_EQ(icons[1]->GetDelay(), 0.2f);
    EXPECT_EQ(icons[0]->GetState(), MKGIcon::Hidden);
    ASSERT_EQ(panel.GetItems().size(), 1u);

    panel.AcceptMessage(Message("Appear"));
    panel.Update(0.05f);
    EXPECT_EQ(icons[2]->GetState(), MKGIcon::Appearing);
    // Nine steps in all, 0.45 seconds. C, with no delay, is done, while B started at 0.2 and is
    // still growing.
    for (int i = 0; i < 8; ++i)
        panel.Update(0.05f);
    EXPECT_EQ(icons[2]->GetState(), MKGIcon::Shown);
    EXPECT_EQ(icons[1]->GetState(), MKGIcon::Appearing);

    panel.AcceptMessage(Message("Release"));
    EXPECT_TRUE(panel.GetIcons().empty());
    EXPECT_TRUE(panel.GetItems().empty());
}

TEST_F(PanelTest, OnlyWebAddressesReachTheOpener)
{
    files_test::LogCapture log;
    // Only the first is accepted. The other five include a file scheme, a drive path, a script
    // scheme and an address with a space in it, and each is dropped with one log line.
    OneGame({"https://example.org/x", "file:///etc/passwd", "C:\\a.exe", "javascript:x", "http://a b", ""});
    auto& panel = Init();
    ASSERT_EQ(panel.GetIcons().size(), 1u);
    EXPECT_EQ(panel.GetIcons()[0]->GetLinks(), (std::vector<std::string>{"https://example.org/x"}));
    EXPECT_EQ(log.Count("not a web address"), 5);
    Show();
    // The click opens the one link that was kept, which shows the filter is applied before
    // anything reaches the application.
    Click(IPoint(120, 120));
    EXPECT_EQ(app_->openedAddresses, (std::vector<std::string>{"https://example.org/x"}));
}

TEST_F(PanelTest, WithoutAdvertisementIconsStillGrowButNothingOpens)
{
    // Set before the panel is built, because the button is decided during "Init".
    info_->SetGlobalBool("advertisement", false);
    OneGame({"https://example.org/x"});
    auto& panel = Init();
    EXPECT_FALSE(panel.IsButtonShown());
    EXPECT_EQ(panel.GetButton(), nullptr);
    Show();
    auto& icon = *panel.GetIcons()[0];
    panel.MouseMove(IPoint(120, 120));
    panel.Update(0.2f);
    // The hover time stops at 0.15 although 0.2 seconds passed, so a longer hover does not enlarge
    // the icon any further.
    EXPECT_FLOAT_EQ(icon.GetHoverTime(), 0.15f);
    EXPECT_NE(icon.GetTooltip()->GetState(), Tooltip::Hidden);
    EXPECT_FALSE(panel.MouseDown(IPoint(120, 120)));
    panel.MouseUp(IPoint(120, 120));
    // A point where the button would stand, 585 to 614 by 40 to 59, if it had been made.
    Click(IPoint(605, 55));
    EXPECT_TRUE(app_->openedAddresses.empty());
}

TEST_F(PanelTest, TheButtonNeedsTheSwitchAndItsElement)
{
    OneGame({});
    // Each condition is tried alone: first the switch off, then the switch on with another type.
    // The element is in the file throughout, so it is not enough by itself.
    info_->SetCrossPromotion(false);
    EXPECT_EQ(Init().GetButtonType(), "not_draw");
    info_->SetCrossPromotion(true);
    info_->SetGlobalString("mkg_type", "Other");
    EXPECT_EQ(Init().GetButtonType(), "not_draw");
    info_->SetGlobalString("mkg_type", "Games");
    auto& panel = Init();
    ASSERT_TRUE(panel.IsButtonShown());
    // Centred at (600, 50): 585..614 by 40..59, half-open.
    panel.Draw();
    HandButtonSimple& hand = panel.GetButton()->GetHandButton();
    // The left and top edges belong to the button; 615 and 60 are the first column and row beyond
    // it.
    EXPECT_TRUE(hand.Contains(IPoint(585, 40)));
    EXPECT_FALSE(hand.Contains(IPoint(615, 50)));
    EXPECT_FALSE(hand.Contains(IPoint(600, 60)));
    Click(IPoint(585, 40));
    EXPECT_EQ(app_->openedAddresses, (std::vector<std::string>{"https://example.org/more"}));
}

TEST_F(PanelTest, IconEdgesAreOutsideAndTheCursorTurnsActiveOverAHiddenIcon)
{
    OneGame({"https://example.org/x"});
    auto& panel = Init();
    // Drops the calls made while the panel was being built, leaving only those caused by the move.
    cursor_.calls.clear();
    // No "Appear" has been sent, so the icon is still hidden, yet its place already changes the
    // cursor.
    panel.MouseMove(IPoint(101, 101));
    EXPECT_EQ(cursor_.calls, (Lines{"active"}));
    Show();
    const auto& icon = *panel.GetIcons()[0];
    // One point on each side. The test is strict, 100 < x < 140 and the same for y, so all four
    // miss while (139, 139) hits.
    for (const IPoint p : {IPoint(100, 120), IPoint(140, 120), IPoint(120, 100), IPoint(120, 140)})
        EXPECT_FALSE(icon.IsOver(p)) << p.x << "," << p.y;
    EXPECT_TRUE(icon.IsOver(IPoint(139, 139)));
    Click(IPoint(100, 120));
    EXPECT_TRUE(app_->openedAddresses.empty());
}

TEST_F(PanelTest, DamagedOrMismatchedFilesGiveAPartialPanel)
{
    files_test::LogCapture log;
    // No links file at all, then an empty and a malformed one.
    WriteResources(Resource("A"));
    EXPECT_TRUE(Init().GetIcons().empty());
    WriteBranding("mkg_links.xml", "");
    EXPECT_TRUE(Init().GetIcons().empty());
    // The elements are never closed, so parsing fails; the panel must come up empty instead of
    // half filled.
    WriteBranding("mkg_links.xml", "<Links><link name='A'>");
    EXPECT_TRUE(Init().GetIcons().empty());

    // Two games but layouts only for one and three: neither is placed.
    WriteLinks(Link("A", {"https://example.org/a"}) + Link("B", {}) + kLayouts);
    WriteResources(Resource("A") + Resource("B"));
    auto& panel = Init();
    ASSERT_EQ(panel.GetIcons().size(), 2u);
    // The icons exist but have no position. Updating, drawing and clicking still have to work with
    // them in the list.
    EXPECT_FALSE(panel.GetIcons()[0]->IsPlaced());
    Show();
    panel.Draw();
    // Just inside the first slot of the three-icon layout. A hit here would mean that layout had
    // been used for two games.
    Click(IPoint(11, 21));
    EXPECT_TRUE(app_->openedAddresses.empty());

    // An unreadable picture leaves its icon out.
    WriteLinks(Link("A", {"https://example.org/a"}) + kLayouts);
    WriteResources(Resource("A", "missing.png"));
    auto& unreadable = Init();
    ASSERT_EQ(unreadable.GetIcons().size(), 1u);
    EXPECT_FALSE(unreadable.GetIcons()[0]->IsPlaced());
    Show();
    unreadable.Draw();
}

TEST_F(PanelTest, AFullyHoveredIconIsLargerWithItsFrameAddedAtHalf)
{
    OneGame({});
    auto& panel = Init();
    Show();
    panel.MouseMove(IPoint(120, 120));
    // 0.2 seconds exceeds the 0.15 at which hovering is complete, so the icon is at full size.
    panel.Update(0.2f);
    Clear();
    panel.Draw();
    // 40 x 1.05 = 42 pixels about the centre (120, 120): 99..141.
    ExpectColor(Pixel(99, 120), 128, 255, 128, 4);
    ExpectColor(Pixel(140, 120), 128, 255, 128, 4);
    ExpectColor(Pixel(97, 120), 0, 0, 0);
    ExpectColor(Pixel(143, 120), 0, 0, 0);
}

TEST_F(PanelTest, AnExplicitTooltipStandsUnderItsIconAndAnotherFollowsTheMouse)
{
    WriteLinks(Link("A", {}) + kLayouts);
    WriteResources(Resource("A"), "<Tooltip><times delay='0' appear='0.1'/><explicitPos x='1' y='2'/></Tooltip>");
    // Moves the mouse, lets half a second pass, draws, and returns the tooltip's box. It goes
    // through panel_ rather than a reference because Init replaces the panel between its uses.
    const auto hovered = [&](const IPoint& p) {
        SetMousePos(p);
        panel_->MouseMove(p);
        panel_->Update(0.5f);
        panel_->Draw();
        return panel_->GetIcons()[0]->GetTooltip()->GetBox();
    };
    Init();
    Show();
    const IPoint text = panel_->GetIcons()[0]->GetDescription()->GetSize();
    // A text of no width would make the centring checks below meaningless.
    ASSERT_GT(text.x, 0);
    // Integer halves: 100 + 40 / 2 - text / 2 - 15, and 100 - text height - 24.
    hovered(IPoint(110, 110));  // waiting, then appearing
    const IRect fixed = hovered(IPoint(110, 110));
    // With a text 50 wide and 16 high this gives x = 100 + 20 - 25 - 15 = 80 and y = 100 - 16 - 24
    // = 60.
    EXPECT_EQ(fixed.x, 100 + 20 - text.x / 2 - 15);
    EXPECT_EQ(fixed.y, 100 - text.y - 24);
    EXPECT_EQ(hovered(IPoint(130, 130)).x, fixed.x);

    // Only the resources file changes, dropping explicitPos. The links and layout from above stay
    // in place.
    WriteResources(Resource("A"), "<Tooltip><times delay='0' appear='0.1'/></Tooltip>");
    Init();
    Show();
    hovered(IPoint(110, 110));
    const IRect first = hovered(IPoint(110, 110));
    EXPECT_NE(hovered(IPoint(130, 130)).x, first.x);
}

TEST_F(PanelTest, SlotsAtTheEndsOfIntAreNeverHitByTheWindowsMouse)
{
    // A slot at the ends of int: its hit test and the fixed tooltip's place
    // must not wrap round into the window.
    const struct {
        const char* x;
        const char* y;
        IPoint inside;  // strictly inside the icon, or the slot itself when none is
        bool hit;
    } cases[] = {
        {"2147483647", "2147483647", IPoint(2147483647, 2147483647), false},
        {"2147483647", "-2147483648", IPoint(2147483647, -2147483647), false},
        {"-2147483648", "-2147483648", IPoint(-2147483647, -2147483647), true},
        // The icon's far edges lie past the end of int.
        {"2147483637", "2147483637", IPoint(2147483642, 2147483642), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y);
        WriteLinks(Link("A", {"https://example.org/a"}) + "<Settings><icons count='1'><icon x='" + c.x + "' y='" +
                   c.y + "'/></icons></Settings>");
        WriteResources(Resource("A"), "<Tooltip><times delay='0' appear='0.1'/><explicitPos x='1' y='2'/></Tooltip>");
        Init();
        Show();
        const auto& icon = *panel_->GetIcons()[0];
        ASSERT_TRUE(icon.IsPlaced());
        // Two window corners, the spot where the icon stands in other tests, and a point just
        // outside the window. A wrapped edge would make one of them hit.
        for (const IPoint p : {IPoint(0, 0), IPoint(120, 120), IPoint(799, 599), IPoint(-1, -1)}) {
            panel_->MouseMove(p);
            EXPECT_FALSE(icon.IsOver(p)) << p.x << "," << p.y;
        }
        EXPECT_EQ(icon.IsOver(c.inside), c.hit);
        panel_->Update(0.2f);
        // Drawing takes the tooltip's fixed place through the same extreme positions.
        panel_->Draw();
        Click(IPoint(120, 120));
        EXPECT_TRUE(app_->openedAddresses.empty());
    }
}

}  // namespace
