// The start-up's widgets: the splash pictures with their order, fades and
// side pictures; the load screen's gauge, click and hand-over, its decoration
// check and speed test; and the mouse waiter. Drawn on the headless device.

#include "render/device_fixture.h"

#include "app/Application.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/files_fixture.h"
#include "game/state/GameInfo.h"
#include "game/widgets/LoadScreenWidget.h"
#include "game/widgets/MouseEventWaiter.h"
#include "game/widgets/SplashesWidget.h"
#include "game/widgets/WidgetKitOffers.h"
#include "gui/GUIManager.h"
#include "gui/MessageManagerImpl.h"
#include "gui/WidgetEffects.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectObserver.h"
#include "particles/effects/EffectsContainer.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "sampledata/PictureWriters.h"
#include "support/TempFolder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Runs the start-up widgets against a real GameInfo and Application in a temporary game folder,
// and reads back pixels, log lines, posted messages and widget state. StartScreens builds that
// world and the helpers that write pictures; Splashes and LoadScreen add their own ways of
// stepping time. A test usually prepares files and settings first, then constructs the widget,
// because the constructors read them, and then sends messages, presses and updates. The working
// folder, message queue, registered textures and effects maker are shared by the whole process, so
// tests restore them or allow for what earlier ones left.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The three helpers take the channels out of a 0xAARRGGBB value, so Red(0xFFFF0000) is 255.
int Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
int Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
int Blue(uint32_t argb) { return argb & 0xFF; }

// The game folder "<temp>/game" is the working folder, so "..\screenbranding"
// and "..\fsdata" are beside it; the application and the game state exist.
class StartScreens : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(dir_.Made());
        std::filesystem::create_directories(dir_ / "game");
        saved_ = std::filesystem::current_path();
        // Relative paths in the widgets resolve from here, so the change comes before anything
        // that may read files is built.
        std::filesystem::current_path(dir_ / "game");
        game_ = std::make_unique<GameInfo>();
        game_->SetSaveFolder(dir_.Path() + "/");
        app_ = std::make_unique<Core::Application>(false, nullptr);
        app_->SetSaveTextureInfo(false);
        Core::messageManager.ClearAll();
    }

    void TearDown() override
    {
        // Messages and GUI are cleared while the application and game state still exist; those two
        // then go in the reverse order of their creation.
        Core::messageManager.ClearAll();
        Core::gui.Clear();
        app_.reset();
        game_.reset();
        // The working folder belongs to the process. It is put back before dir_ is destroyed, as
        // some systems refuse to remove a folder that is in use as the working folder.
        std::filesystem::current_path(saved_);
        DeviceTest::TearDown();
    }

    // The path starts at the temporary root, not at the working folder "game". JPEG is lossy even
    // at quality 95, which is why tests that read colours back allow a difference of 12.
    void Jpeg(const std::string& path, int width, int height, uint32_t argb) const
    {
        std::filesystem::create_directories(std::filesystem::path(dir_ / path).parent_path());
        const sampledata::Bytes bytes = sampledata::EncodeJpeg(sampledata::Picture(width, height, argb), 95);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a widget looks for it.
        std::ofstream(dir_ / path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    }

    // The load screen's four pictures, the gauge 200 x 100 in white.
    static void LoadScreenPictures()
    {
        // The gauge keeps its own size because the gauge test addresses points inside it; the
        // others just need to be much narrower than the window.
        Texture("LoadProgressEmpty", 200, 100, kWhite);
        for (const char* id : {"loadBackground", "loadFaeries", "LoadLogo"}) Texture(id, 16, 16, kWhite);
    }

    // A picture registered as a texture of the group "start", uploaded; an id
    // names one picture for the whole test program.
    static void Texture(const std::string& id, int width, int height, uint32_t argb)
    {
        // Static, so the files outlast the single test, as the textures registered from them do.
        static testsupport::TempFolder pictures{"vantorel-start-pictures-"};
        // Not HasTexture: a widget built earlier may have asked for the id
        // and left an empty picture made on demand.
        std::vector<unsigned char> bytes(std::size_t(width) * height * 4);
        // On a little-endian machine 0xAARRGGBB lies in memory as blue, green, red, alpha, the
        // order the PNG writer takes. With one colour throughout, the bottom-up row order makes no
        // difference.
        for (std::size_t i = 0; i < bytes.size(); i += 4) std::memcpy(&bytes[i], &argb, 4);
        const std::string path = pictures / (id + ".png");
        // The file doubles as the mark that the id is already registered. A second call with
        // another size or colour therefore changes nothing.
        if (!std::filesystem::exists(path)) {
            ASSERT_TRUE(Render::WritePngBgraBottomUp(path, width, height, bytes.data()));
            Core::resourceManager.AddTexture(path, id, "start", true, false);
        }
    }

    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir_ / ("game/" + name), std::ios::binary) << text;
    }

    // Empties the queue while reading it, so each call returns what came since the last one. A
    // call whose result is ignored simply discards leftovers.
    std::vector<Message> Posted()
    {
        std::vector<Message> posted;
        Core::messageManager.FlushPosted();
        for (Message message; Core::messageManager.TryPopMessage(message);) posted.push_back(message);
        return posted;
    }

    // Declared first and so destroyed last, after the objects that were given paths inside it.
    testsupport::TempFolder dir_{"vantorel-start-"};
    files_test::LogCapture log_;
    std::filesystem::path saved_;
    std::unique_ptr<GameInfo> game_;
    std::unique_ptr<Core::Application> app_;
};

// --- splash pictures ---

class Splashes : public StartScreens {
protected:
    static constexpr float kStep = 1.0f / 16.0f;  // exact in binary

    // Whole frames of kStep up to the time, each updated and drawn.
    static void Run(SplashesWidget& splash, float seconds)
    {
        // The half step taken off the limit keeps rounding from adding a frame: 0.5 s gives eight
        // frames, the last starting at t = 0.4375.
        for (float t = 0.0f; t < seconds - kStep / 2; t += kStep) {
            splash.Update(kStep);
            splash.Draw();
        }
    }
};

TEST_F(Splashes, TheListingIsSortedByNameWithCaseIgnoredAndTheSidePicturesTakenOut)
{
    Jpeg("screenbranding/B.jpg", 8, 8, kRed);
    Jpeg("screenbranding/a.jpg", 8, 8, kRed);
    Jpeg("screenbranding/a_left.jpg", 8, 8, kGreen);
    Jpeg("screenbranding/c_right.jpg", 8, 8, kGreen);
    // Holds real JPEG data under another extension, so its absence from the listing shows that the
    // file name decides.
    Jpeg("screenbranding/notes.txt", 8, 8, kGreen);
    Jpeg("fsdata/splash1.jpg", 8, 8, kBlue);
    const SplashesWidget::Listing listing = SplashesWidget::ListPictures();
    // By character code "B" would come before "a"; ignoring case puts a.jpg first. The fsdata
    // picture follows the screenbranding ones although its path would sort before theirs.
    EXPECT_EQ(listing.pictures, (std::vector<std::string>{"..\\screenbranding\\a.jpg", "..\\screenbranding\\B.jpg",
                                                          "..\\fsdata\\splash1.jpg"}));
    ASSERT_EQ(listing.left.size(), 1u);
    // A side picture is stored under its path without "_left" and the extension, which is what
    // KeyOf gives for the main picture, and so the two are matched.
    EXPECT_EQ(listing.left[0].first, "..\\screenbranding\\a");
    EXPECT_EQ(SplashesWidget::KeyOf(listing.pictures[0]), "..\\screenbranding\\a");
    EXPECT_EQ(SplashesWidget::KeyOf("..\\fsdata\\splash1.jpg"), "..\\fsdata\\splash1");
    ASSERT_EQ(listing.right.size(), 1u);
    // There is no c.jpg, yet its right picture is listed: the listing does not pair the pictures
    // up.
    EXPECT_EQ(listing.right[0].first, "..\\screenbranding\\c");
}

TEST_F(Splashes, TheSettingIsLoweredToThePicturesFound)
{
    // The setting only goes down: 5 with two files becomes 2, while 1 with five files stays 1 and
    // all five entries are still kept. A setting of 0 keeps no entries even though files exist.
    const struct {
        int setting;
        int found;
        int lowered;
        std::size_t entries;
    } cases[] = {{1, 5, 1, 5}, {5, 2, 2, 2}, {0, 2, 0, 0}, {3, 0, 0, 0}};
    for (const auto& c : cases) {
        // Without this a row with fewer pictures would still find those of the row before.
        std::filesystem::remove_all(dir_ / "screenbranding");
        for (int i = 0; i < c.found; ++i) Jpeg("screenbranding/p" + std::to_string(i) + ".jpg", 8, 8, kRed);
        // Must come before the widget is built, since its constructor does the lowering.
        app_->SetNumOfSplashes(c.setting);
        SplashesWidget splash("Splashes", nullptr);
        EXPECT_EQ(app_->GetNumOfSplashes(), c.lowered) << c.setting << " of " << c.found;
        EXPECT_EQ(splash.GetPictures().size(), c.entries) << c.setting << " of " << c.found;
    }
}

TEST_F(Splashes, EachPictureFadesHoldsAndFadesOutThenTheBlackClearsTheFlag)
{
    Jpeg("screenbranding/a.jpg", 8, 8, kRed);
    Jpeg("screenbranding/b.jpg", 8, 8, kRed);
    app_->SetNumOfSplashes(5);
    app_->SetInSplash(true);
    SplashesWidget splash("Splashes", nullptr);
    Run(splash, 0.5f);
    EXPECT_FALSE(splash.IsTransition()) << "the fade-in lasts 0.5 s";
    Run(splash, 3.0f);
    EXPECT_FALSE(splash.IsTransition());
    // At exactly 3.5 s the picture is still held; the frame that reaches 3.5625 s starts the
    // fade-out. Steps of 1/16 add up without error, so the test can tell these two frames apart.
    Run(splash, kStep);
    EXPECT_TRUE(splash.IsFadingOut()) << "3.5 s after the start";
    // The fade-out began at 3.5625 s. Seven of its eight frames leave the first picture current,
    // and the eighth, at 4.0625 s, switches to the next.
    Run(splash, 0.5f - kStep);
    EXPECT_EQ(splash.GetCurrent(), 0);
    Run(splash, kStep);
    EXPECT_EQ(splash.GetCurrent(), 1);
    EXPECT_TRUE(splash.IsFadingIn());
    // The second picture's hold clock started with the first one's fade-out.
    Run(splash, 3.0f);
    EXPECT_FALSE(splash.IsTransition());
    // Now at 7.125 s, which is 3.5625 s after the first fade-out began: the same span as for the
    // first picture. The second one is thus held for less time after its own fade-in.
    Run(splash, kStep);
    EXPECT_TRUE(splash.IsFadingOut());
    Run(splash, 0.5f);
    // An index equal to the number of pictures means that the last one has gone.
    EXPECT_EQ(splash.GetCurrent(), 2);
    EXPECT_TRUE(splash.IsFinishing());
    // Nine updates of 0.05 s reach 0.45 s, short of the 0.5 s of black; the next 0.1 s goes past
    // it.
    for (int i = 0; i < 9; ++i) {
        splash.Update(0.05f);
        splash.Draw();
    }
    EXPECT_TRUE(app_->IsInSplash());
    splash.Update(0.1f);
    EXPECT_FALSE(app_->IsInSplash()) << "0.5 s after the last fade-out";
}

TEST_F(Splashes, APressDuringAFadeIsIgnoredAndOnAShownPictureStartsItsFadeOut)
{
    Jpeg("screenbranding/a.jpg", 8, 8, kRed);
    app_->SetNumOfSplashes(1);
    app_->SetInSplash(true);
    SplashesWidget splash("Splashes", nullptr);
    Run(splash, 0.25f);
    // The press is reported as handled although it changes nothing.
    EXPECT_TRUE(splash.MouseDown(IPoint(3, 4)));
    EXPECT_TRUE(splash.IsFadingIn());
    // 0.25 s of a 0.5 s fade is half way, so the press has neither ended nor restarted it.
    EXPECT_FLOAT_EQ(splash.GetFade(), 0.5f);
    Run(splash, 0.5f);
    ASSERT_FALSE(splash.IsTransition());
    // The position is far from the first press and from the small picture: a press counts
    // anywhere.
    EXPECT_TRUE(splash.MouseDown(IPoint(700, 10)));
    EXPECT_TRUE(splash.IsFadingOut());
    EXPECT_EQ(splash.GetFade(), 0.0f);
    Run(splash, 0.5f);
    EXPECT_TRUE(splash.IsFinishing()) << "the only picture has gone";
    Run(splash, 0.5f + kStep);
    EXPECT_FALSE(app_->IsInSplash());
}

TEST_F(Splashes, ALeftPictureAloneFramesBothMarginsAndAFullWidthPictureHasNoFrame)
{
    // On an 800 wide window a 400 wide picture leaves 200 at each side for the green frame, with
    // black above it. At 800 there is no margin, so x = 50 and x = 750 show the picture, and
    // nothing is painted above it.
    const struct {
        int width;
        uint32_t margin;  // the colours at x = 50 and x = 750, below the picture's top
        uint32_t above;   // above the picture's top, in the middle
    } cases[] = {{400, kGreen, 0xFF000000u}, {800, kRed, kWhite}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir_ / "screenbranding");
        Jpeg("screenbranding/a.jpg", c.width, 300, kRed);
        Jpeg("screenbranding/a_left.jpg", 16, 16, kGreen);
        app_->SetNumOfSplashes(1);
        SplashesWidget splash("Splashes", nullptr);
        ASSERT_EQ(splash.GetPictures().size(), 1u);
        // One texture serves both sides when the right picture is absent, so the pointers are
        // equal.
        EXPECT_EQ(splash.GetPictures()[0].left, splash.GetPictures()[0].right);
        splash.Update(0.5f);  // shown, no overlay
        ASSERT_FALSE(splash.IsTransition());
        // White makes an area the widget left alone differ from one it painted black.
        FillRect(0, 0, Width, Height, kWhite);
        splash.Draw();
        for (int x : {50, 750}) {
            const uint32_t pixel = Pixel(x, 150);
            EXPECT_NEAR(Red(pixel), Red(c.margin), 12) << c.width << " at " << x;
            EXPECT_NEAR(Green(pixel), Green(c.margin), 12) << c.width << " at " << x;
        }
        EXPECT_NEAR(Red(Pixel(400, 150)), 255, 12) << c.width;
        EXPECT_NEAR(Green(Pixel(400, 450)), Green(c.above), 12) << c.width;
        EXPECT_NEAR(Blue(Pixel(400, 450)), Blue(c.above), 12) << c.width;
    }
}

TEST_F(Splashes, AfterReleaseNothingIsLeftToDraw)
{
    Jpeg("screenbranding/a.jpg", 8, 8, kRed);
    Jpeg("screenbranding/a_left.jpg", 8, 8, kGreen);
    app_->SetNumOfSplashes(1);
    SplashesWidget splash("Splashes", nullptr);
    std::weak_ptr<Render::Texture> side = splash.GetPictures()[0].left;
    splash.AcceptMessage(Message("Release"));
    EXPECT_TRUE(splash.GetPictures().empty());
    // A weak pointer expires when the last owner lets go, so this shows that the left and the
    // right reference were both dropped.
    EXPECT_TRUE(side.expired()) << "the shared side picture is freed once";
    // Updating and drawing must cope with the empty picture list.
    splash.Update(0.5f);
    splash.Draw();
}

// --- the load screen ---

class LoadScreen : public StartScreens {
protected:
    void SetUp() override
    {
        StartScreens::SetUp();
        // The speed test runs only where a test asks for it.
        game_->SetGlobalBool("FirstStart", false);
    }
    // A fresh application: no resources loaded, still loading.
    void Restart()
    {
        // The old application is destroyed first; assigning the new one directly would build it
        // while the old one still existed.
        app_.reset();
        app_ = std::make_unique<Core::Application>(false, nullptr);
        app_->SetSaveTextureInfo(false);
    }
    static void Load(int count)
    {
        // Each call counts as one loaded resource.
        for (int i = 0; i < count; ++i) Core::Application::Get()->AdvanceLoadScreen();
    }
    static void Run(LoadScreenWidget& widget, float seconds, float step = 0.1f)
    {
        for (float t = 0.0f; t < seconds - step / 2; t += step) widget.Update(step);
    }
};

TEST_F(LoadScreen, TheGaugeCreepsTowardsTheLoadedShareAndStopsShortOfFull)
{
    // The target is 0.97 times loaded / expected, with 7300 expected by default: 3650 gives 0.485,
    // and even the full count stops at 0.97. The rest is filled after "Loading Done".
    const struct {
        int loaded;
        float towards;
    } cases[] = {{3650, 0.485f}, {7300, 0.97f}};
    for (const auto& c : cases) {
        Restart();
        LoadScreenWidget widget("LoadScreen", nullptr);
        // Loaded after the widget is built, because it counts from its own construction.
        Load(c.loaded);
        float last = 0.0f;
        // 200 s of updates, enough to come within 0.001 of the target. The checks inside the loop
        // also rule out a step back or an overshoot on the way.
        for (int i = 0; i < 2000; ++i) {
            widget.Update(0.1f);
            ASSERT_GE(widget.GetProgress(), last);
            ASSERT_LE(widget.GetProgress(), c.towards + 1e-6f) << c.loaded;
            last = widget.GetProgress();
        }
        EXPECT_NEAR(widget.GetProgress(), c.towards, 1e-3f) << c.loaded;
    }
}

TEST_F(LoadScreen, AnExpectedCountOfZeroOrLessCountsAsTheDefault)
{
    const struct {
        int stored;
        int expected;
    } cases[] = {{0, 7300}, {-5, 7300}, {200, 200}};
    for (const auto& c : cases) {
        // Stored before the widget exists, since the expected count is looked up when it is built.
        game_->WithGlobalProperties([&c](DataElemSet& global) {
            global.SetInt("amountResources", c.stored);
            return 0;
        });
        LoadScreenWidget widget("LoadScreen", nullptr);
        EXPECT_EQ(widget.GetExpected(), c.expected) << c.stored;
    }
}

TEST_F(LoadScreen, LoadingDoneCountsTheResourcesSinceItWasBuiltAndFillsAtOnePerSecond)
{
    // These ten come before the widget and must not be counted: the log has to say 25, not 35.
    Load(10);
    LoadScreenWidget widget("LoadScreen", nullptr);
    Load(25);
    widget.Update(0.1f);
    widget.AcceptMessage(Message("Loading Done"));
    EXPECT_EQ(widget.GetPhase(), LoadScreenWidget::kWaitingForClick);
    EXPECT_EQ(log_.Count("End load"), 1);
    EXPECT_EQ(log_.Count("Count load res: 25"), 1);
    const float start = widget.GetProgress();
    widget.Update(0.25f);
    EXPECT_NEAR(widget.GetProgress(), start + 0.25f, 1e-5f);
    // More than the gauge needs at one per second, so the exact 1.0 that follows shows that it is
    // held at full.
    Run(widget, 2.0f);
    EXPECT_EQ(widget.GetProgress(), 1.0f);
}

// "loader_end" is not in this library, so the one started is finished at
// once and the observer retires and frees it: the release must not reach it.
TEST_F(LoadScreen, ReleaseLeavesARetiredEndEffectAlone)
{
    // Lives outside the inner scope, so it outlasts the widget and the effect containers made with
    // it.
    Core::EffectObserver observer;
    GUI::SetWidgetEffectsMaker([&observer] { return std::make_unique<EffectsContainer>(observer); });
    {
        LoadScreenWidget widget("LoadScreen", nullptr);
        widget.AcceptMessage(Message("Loading Done"));
        widget.Update(0.1f);
        app_->FinishLoading();  // while loading, retired effects are kept
        observer.Update(0.0f);
        EXPECT_EQ(observer.LiveCount(), 0u);
        widget.AcceptMessage(Message("Release"));
        widget.Update(0.1f);
    }
    // The maker is global and refers to the local observer, so it must be taken back before the
    // observer goes out of scope.
    GUI::SetWidgetEffectsMaker(nullptr);
}

// Counts how often any container's effects are drawn.
int effectDraws = 0;

// A container whose effects do not end by themselves. It owns them and hands out plain pointers,
// which stay valid as long as it lives. Empty containers are not counted when drawn, so the count
// covers those that were given an effect.
class CountingEffects : public GUI::WidgetEffects {
public:
    ParticleEffect* AddEffect(const std::string& /*name*/) override
    {
        effects_.push_back(std::make_unique<ParticleEffect>());
        return effects_.back().get();
    }
    bool HasEffects() const override { return !effects_.empty(); }
    bool IsAlive(const ParticleEffect* /*effect*/) const override { return true; }
    void Draw() override
    {
        if (!effects_.empty()) ++effectDraws;
    }

private:
    std::vector<std::unique_ptr<ParticleEffect>> effects_;
};

// The end effect shows with the text, fades inside the zoom picture and is
// gone once the hand-over has ended: the widget tree must not draw it again.
TEST_F(LoadScreen, TheEndEffectIsDrawnOnlyWhereTheWidgetDrawsIt)
{
    GUI::SetWidgetEffectsMaker([] { return std::make_unique<CountingEffects>(); });
    // The press leads to the zoom when a profile exists and to the fade to black without one. One
    // second later the zoom phase still lasts, while the fade has ended.
    const struct {
        bool profile;
        int phase;
    } cases[] = {{true, LoadScreenWidget::kZooming}, {false, LoadScreenWidget::kEnded}};
    for (const auto& c : cases) {
        // A new state for each row; otherwise the player added in the first row would also give
        // the second one a profile.
        game_ = std::make_unique<GameInfo>();
        game_->SetSaveFolder(dir_.Path() + "/");
        game_->SetGlobalBool("FirstStart", false);
        if (c.profile) game_->AddNewPlayer("Ann");
        LoadScreenWidget widget("LoadScreen", nullptr);
        widget.AcceptMessage(Message("Loading Done"));
        widget.Update(0.1f);
        // Set to zero just before the tree is drawn, so the count covers that one pass.
        effectDraws = 0;
        widget.DrawTree();
        EXPECT_EQ(effectDraws, 1) << "with the click text, once";
        widget.MouseDown(IPoint(400, 300));
        Run(widget, 1.0f);
        ASSERT_EQ(widget.GetPhase(), c.phase);
        effectDraws = 0;
        widget.DrawTree();
        EXPECT_EQ(effectDraws, 0) << "phase " << c.phase;
    }
    GUI::SetWidgetEffectsMaker(nullptr);
}

// Effects that spread over the whole window's width, in white across rows
// 500 to 540.
class WideBandEffects : public CountingEffects {
public:
    // Draws whether or not an effect was added and does not count. Texturing is off for the plain
    // rectangle and on again for whatever the widget draws next.
    void Draw() override
    {
        Render::device->EnableTexturing(false);
        FillDeviceRect(0, 500, 800, 40, kWhite);
        Render::device->EnableTexturing(true);
    }
};

// In a window wider than the picture the shimmer stays on the picture's
// columns (the 16 pixel background lies at x 392 to 408) and keeps out of
// the margins.
TEST_F(LoadScreen, TheEndEffectIsCutToThePicturesColumns)
{
    LoadScreenPictures();
    // The columns are worked out for a window of this size: 800 / 2 - 8 = 392 is the background's
    // left edge.
    app_->SetSize(Width, Height);
    GUI::SetWidgetEffectsMaker([] { return std::make_unique<WideBandEffects>(); });
    {
        LoadScreenWidget widget("LoadScreen", nullptr);
        widget.AcceptMessage(Message("Loading Done"));
        widget.Update(0.1f);
        // On black, a lit pixel in row 520 can come only from the drawing that follows.
        FillRect(0, 0, Width, Height, 0xFF000000u);
        widget.Draw();
        // The inner columns show that the band is drawn at all; without them a widget that drew no
        // effect would pass. 390 and 410 lie two columns outside the picture at either side.
        for (const int x : {393, 400, 407}) EXPECT_EQ(Pixel(x, 520) & 0xFFFFFFu, 0xFFFFFFu) << x;
        for (const int x : {0, 200, 390, 410, 600, 799}) EXPECT_EQ(Pixel(x, 520) & 0xFFFFFFu, 0u) << x;
    }
    GUI::SetWidgetEffectsMaker(nullptr);
}

// The zoom's picture replaces the screen: the margins beside a background
// narrower than the window stay black, as before the press.
TEST_F(LoadScreen, TheZoomKeepsTheMarginsBlack)
{
    LoadScreenPictures();
    app_->SetSize(Width, Height);
    // A profile is what makes the press start the zoom instead of the fade to black.
    game_->AddNewPlayer("Ann");
    LoadScreenWidget widget("LoadScreen", nullptr);
    widget.AcceptMessage(Message("Loading Done"));
    widget.Update(0.1f);
    widget.MouseDown(IPoint(400, 300));
    // One short step, so the picture is looked at near the start of the zoom.
    widget.Update(0.01f);
    ASSERT_EQ(widget.GetPhase(), LoadScreenWidget::kZooming);
    FillRect(0, 0, Width, Height, 0xFF000000u);
    widget.Draw();
    for (const int x : {0, 100, 380, 420, 799}) EXPECT_EQ(Pixel(x, 300) & 0xFFFFFFu, 0u) << x;
}

TEST_F(LoadScreen, APressHandsOverByProfileAndMode)
{
    // A press without a profile fades to black and posts "Start" with "First run" after a third of
    // a second. With a profile it zooms and posts "Start" without data after about 0.267 s. In the
    // fastload row, where "DevMode" is set too, the press ends loading but the phase stays and
    // nothing is posted.
    const struct {
        const char* name;
        bool profile;
        bool fastload;
        int phase;        // after the press
        float startAfter;  // seconds until "Start" is posted; < 0: never
        const char* data;
    } cases[] = {
        {"first run", false, false, LoadScreenWidget::kFadingToBlack, 1.0f / 3.0f, "First run"},
        {"profile", true, false, LoadScreenWidget::kZooming, 0.2f / 0.75f, ""},
        {"fastload", true, true, LoadScreenWidget::kWaitingForClick, -1.0f, ""},
    };
    for (const auto& c : cases) {
        Restart();
        game_ = std::make_unique<GameInfo>();
        game_->SetSaveFolder(dir_.Path() + "/");
        game_->SetGlobalBool("FirstStart", false);
        if (c.profile) game_->AddNewPlayer("Ann");
        game_->SetGlobalBool("DevMode", c.fastload);
        game_->SetMode(c.fastload ? "fastload" : "");
        // Throws away messages left by the row before or by the new application, so that the later
        // checks see this widget's messages alone.
        Posted();
        LoadScreenWidget widget("LoadScreen", nullptr);
        EXPECT_FALSE(widget.MouseDown(IPoint(400, 300))) << "no press before loading is done";
        EXPECT_EQ(widget.GetPhase(), LoadScreenWidget::kLoading);
        widget.AcceptMessage(Message("Loading Done"));
        // "Loading Done" leaves the application loading; the press is what ends it. The press
        // itself returns false, before and after.
        EXPECT_TRUE(app_->IsLoading());
        EXPECT_FALSE(widget.MouseDown(IPoint(400, 300))) << c.name;
        EXPECT_FALSE(app_->IsLoading()) << c.name;
        EXPECT_EQ(widget.GetPhase(), c.phase) << c.name;
        if (c.startAfter < 0) {
            // Two seconds is well beyond the delay of either other row, so a late "Start" would
            // show.
            Run(widget, 2.0f, 0.01f);
            EXPECT_TRUE(Posted().empty()) << c.name;
            continue;
        }
        // The post is caught between two checks: for a third of a second, 31 steps reach 0.31 s
        // with nothing posted, and four more reach 0.35 s, by which time it must have come.
        Run(widget, c.startAfter - 0.02f, 0.01f);
        EXPECT_TRUE(Posted().empty()) << c.name;
        Run(widget, 0.04f, 0.01f);
        const std::vector<Message> posted = Posted();
        ASSERT_EQ(posted.size(), 1u) << c.name;
        EXPECT_TRUE(posted[0].is("Start", c.data)) << c.name << ": " << posted[0].getData();
        // Another second shows that "Start" is not repeated, and gives the fade time to reach its
        // end.
        Run(widget, 1.0f, 0.01f);
        EXPECT_TRUE(Posted().empty()) << c.name << ": once";
        if (c.phase == LoadScreenWidget::kFadingToBlack) {
            EXPECT_EQ(widget.GetPhase(), LoadScreenWidget::kEnded);
        }
    }
}

TEST_F(LoadScreen, BuiltOnASecondThreadItRunsTheSpeedTestAtItsFirstUpdateOnly)
{
    // The speed test needs shader model 2.0, so without it the test is skipped, not failed.
    if (!Render::device->SupportsVertexShader(2, 0) || !Render::device->SupportsPixelShader(2, 0))
        GTEST_SKIP() << "no shader support";
    game_->SetGlobalBool("FirstStart", true);
    LoadScreenPictures();
    std::unique_ptr<LoadScreenWidget> widget;
    // The join comes at once, so the main thread touches the widget only after its construction
    // has ended. The constructor just notes that a speed test is due; the drawing waits for an
    // update on this thread.
    std::thread([&widget] { widget = std::make_unique<LoadScreenWidget>("LoadScreen", nullptr); }).join();
    EXPECT_TRUE(widget->IsSpeedTestPending());
    EXPECT_EQ(log_.Count("PerformanceTest time = "), 0);
    // "FirstStart" stays set until the speed test has run, and the first update clears it.
    EXPECT_TRUE(game_->GetGlobalBoolOrDef("FirstStart", true));
    widget->Update(0.01f);
    EXPECT_FALSE(widget->IsSpeedTestPending());
    EXPECT_EQ(log_.Count("PerformanceTest time = "), 1);
    EXPECT_FALSE(game_->GetGlobalBool("FirstStart"));
    widget->Update(0.01f);
    // Only while "FirstStart" is set: not again, and not for a widget built later.
    LoadScreenWidget later("LoadScreen", nullptr);
    EXPECT_FALSE(later.IsSpeedTestPending());
    EXPECT_EQ(log_.Count("PerformanceTest time = "), 1);
}

TEST_F(LoadScreen, TheDecorationListsAreCompared)
{
    Write("RyushkiResource.xml", "<Resources><Textures2D><texture2D id='a' path='a.png'/><texture2D id='b' path='b.png'/>"
                                 "<texture2D id='c' path='c.png'/><texture2D id='unused' path='u.png'/>"
                                 "</Textures2D></Resources>");
    // The second list names decorations in several attributes and at different depths, with a
    // leading "#" that is dropped before comparing. It also holds an XML comment, an empty element
    // and an attribute, "other", that is no texture name.
    Write("SpisokRyushek.xml", "<Sets><Set1><Texture name='#a'/><Texture nameBridge='b' nameBg='c' namePim='pim'/>"
                               "<Texture other='x'/><Tree name='tree'/></Set1><!-- note -->"
                               "<Set2><Effect><Mask texture='a'/></Effect><PendantEffect/>"
                               "<Butterfly name='#wing'/></Set2></Sets>");
    LoadScreenWidget widget("LoadScreen", nullptr);
    // Each id from the resource list maps to whether the sets use it; "unused" stays in the map as
    // false.
    const std::map<std::string, bool> used{{"a", true}, {"b", true}, {"c", true}, {"unused", false}};
    EXPECT_EQ(widget.GetDecorationTextures(), used);
    for (const char* missing : {"pim", "tree", "wing"})
        EXPECT_EQ(log_.Count("Not find texture: " + std::string(missing)), 1) << missing;
    // The total shows that nothing else was reported, such as the "x" of the attribute "other".
    EXPECT_EQ(log_.Count("Not find texture: "), 3);
}

TEST_F(LoadScreen, ABrokenDecorationListIsNamedOnceAndAMissingOneIsSilent)
{
    // The text breaks off inside a tag, so it cannot be parsed. The second list is not written at
    // all, and its name must not appear in the log.
    Write("RyushkiResource.xml", "<Resources><Textures2D><texture2D id='a'");
    LoadScreenWidget widget("LoadScreen", nullptr);
    EXPECT_TRUE(widget.GetDecorationTextures().empty());
    EXPECT_EQ(log_.Count("RyushkiResource.xml"), 1);
    EXPECT_EQ(log_.Count("SpisokRyushek.xml"), 0);
}

TEST_F(LoadScreen, TheGaugeShowsTheTrianglesItsProgressSwept)
{
    LoadScreenPictures();
    LoadScreenWidget widget("LoadScreen", nullptr);

    // Points of the 200 x 100 gauge, lit or not, for each progress.
    const struct {
        // The points tell the two shapes apart: {60, 60} is dark at 0.25 and lit at 0.6, while
        // {180, 20} is dark in both.
        float progress;
        std::vector<std::pair<IPoint, bool>> points;
    } cases[] = {
        {0.25f, {{{20, 20}, true}, {{20, 70}, true}, {{60, 60}, false}, {{150, 90}, false}, {{180, 20}, false}}},
        {0.6f,
         {{{20, 20}, true}, {{60, 60}, true}, {{110, 95}, true}, {{150, 95}, false}, {{180, 20}, false},
          {{130, 40}, false}}},
    };
    for (const auto& c : cases) {
        // Wipes the triangles of the row before, which would otherwise still be lit.
        FillRect(0, 0, Width, Height, 0xFF000000u);
        Render::device->PushMatrix();
        // DrawGauge places the gauge relative to the origin, so the origin is moved to the
        // window's centre. The push and pop around it keep the second row from being moved twice.
        Render::device->Translate(math::Vector3(Width / 2.0f, Height / 2.0f, 0.0f));
        widget.DrawGauge(c.progress);
        Render::device->PopMatrix();
        // The gauge's lower-left corner is (-106, 66) from the window's centre.
        for (const auto& [point, lit] : c.points) {
            // The corner falls on pixel (294, 366) of the 800 x 600 window, so point {20, 20} is
            // read at (314, 386).
            const uint32_t pixel = Pixel(Width / 2 - 106 + point.x, Height / 2 + 66 + point.y);
            EXPECT_EQ(Red(pixel) > 128, lit) << std::hex << pixel << std::dec << " " << c.progress << " at " << point.x << "," << point.y;
        }
    }
}

TEST_F(LoadScreen, ShutDownEndsLoadingAndStopsTheApplication)
{
    LoadScreenWidget widget("LoadScreen", nullptr);
    // Sent while still loading, without "Loading Done" or a press, so the message alone must clear
    // both flags.
    widget.AcceptMessage(Message("ShutDown"));
    EXPECT_FALSE(app_->IsLoading());
    EXPECT_FALSE(app_->IsRunning());
}

// --- the mouse waiter ---

TEST_F(StartScreens, TheMouseWaiterPostsFinishedOnTimeoutOrPressAndSwallowsEveryPress)
{
    MouseEventWaiter waiter("Waiter", nullptr);
    // A press is taken even when no wait is running, but it posts nothing.
    EXPECT_TRUE(waiter.MouseDown(IPoint(1, 1)));
    waiter.Update(10.0f);
    EXPECT_TRUE(Posted().empty()) << "not waiting";

    waiter.AcceptMessage(Message("Run", 0));
    EXPECT_TRUE(Posted().empty());
    // With a wait of 0 s the message itself posts nothing; the next update does, even one of zero
    // length.
    waiter.Update(0.0f);
    std::vector<Message> posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].is("Finished"));
    // The wait ended with its message, so later updates stay silent until another "Run".
    waiter.Update(1.0f);
    EXPECT_TRUE(Posted().empty());

    waiter.AcceptMessage(Message("Run", 2));
    waiter.Update(1.5f);
    EXPECT_TRUE(Posted().empty());
    // 1.5 s of the 2 s have passed, so the press is what ends this wait.
    EXPECT_TRUE(waiter.MouseDown(IPoint(500, 5)));
    EXPECT_EQ(Posted().size(), 1u);
    // Well past the original 2 s: the press cancelled the timeout, and no second "Finished"
    // follows.
    waiter.Update(5.0f);
    EXPECT_TRUE(Posted().empty());
}

// A plain TEST without the fixture, since listing the offers needs neither device nor application.
TEST(StartScreenTypes, TheKitOffersTheStartUpWidgets)
{
    const auto widgets = WidgetKitWidgetOffers();
    for (const char* name : {"LoadScreenWidget", "MouseEventWaiter", "SplashesWidget"})
        EXPECT_EQ(widgets.count(name), 1u) << name;
}

}  // namespace
