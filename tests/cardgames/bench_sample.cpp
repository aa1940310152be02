// The sample's card games played to the end on the bench's test layer,
// headless, through the layer's mouse and handler, with pixels read back.

#include "game_widgets/kit_support.h"

#include "CardGameBench.h"
#include "MM/SoundSeams.h"
#include "foundation/Random.h"
#include "game/questeffects/FindEffectSounds.h"
#include "particles/EffectLibrary.h"
#include "render/FrameCapture.h"

namespace {

// Plays the bench's card games through a real GUI layer, so that clicks, button presses and
// messages take the layer's route to the bench widget. Each test starts a stage with a "Start"
// message, feeds mouse events, and advances time in frames that update, deliver queued messages
// and draw. Results are judged from four sides: the state of the game, the names of played sounds,
// the log, and pixels of the last drawn frame. Set-up has to finish before a stage is started, as
// it loads the effects, scripts and layer and finds the bench.
class BenchSample : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The games play their samples on the sound system: its seams take the
        // sample list's sounds in place of the kit's recorder.
        MM::InstallSoundSystem();
        OpenSample();
        EffectLibrary::Instance().Clear();
        EffectLibrary::Instance().Load("Effects.xml", "Common");
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        FindEffectSounds::SetListener([this](const std::string& name) { sounds_.push_back(name); });
        Lua_RunFile("Scripts/CardGames.lua");
        Lua_RunFile(VANTOREL_TEST_DATA_DIR "/cardgames/BenchLayer.lua");
        // The type has to be registered before the layer is loaded, because loading creates the
        // widget that is looked up below as "Bench".
        Core::widgetFactory.Register<CardGameBench>("CardGameBench");
        Core::gui.LoadLayers(VANTOREL_TEST_DATA_DIR "/cardgames/BenchLayer.xml");
        layer_ = Core::gui.getLayer("CardGameBench");
        // A fatal failure in SetUp keeps the test body from running, so the tests use layer_ and
        // bench_ without checking them for null.
        ASSERT_NE(layer_, nullptr);
        Core::resourceManager.UploadGroup("Common");
        bench_ = dynamic_cast<CardGameBench*>(layer_->getWidget("Bench"));
        ASSERT_NE(bench_, nullptr);
        math::SeedRand(3);
        // Taken as the last step, so that whatever loading wrote lies before this offset and is
        // skipped by ExpectNoErrors.
        logAtStart_ = log_.Text().size();
    }

    void TearDown() override
    {
        FindEffectSounds::SetListener(nullptr);
        EffectLibrary::Instance().Clear();
        Core::resourceManager.ReleaseGroup("Common");
        KitTest::TearDown();
    }

    void Deliver()
    {
        Message m;
        // Runs until the queue is empty, so a message that a handler queues meanwhile is delivered
        // in the same call.
        while (Core::messageManager.TryPopMessage(m))
            layer_->AcceptMessage(m);
    }
    void Click(const IPoint& p)
    {
        layer_->MouseMove(p);
        layer_->MouseDown(p);
        layer_->MouseUp(p);
        // Messages queued by the press or release reach the layer before the test looks at the
        // result.
        Deliver();
    }
    void RightClick(const IPoint& p)
    {
        layer_->MouseMove(p);
        // MouseDown takes just a point, so the button is told through the shared input state; it
        // has to be set before the press and is cleared again before the release.
        Core::Input::State().OnRightDown();
        layer_->MouseDown(p);
        Core::Input::State().OnRightUp();
        layer_->MouseUp(p);
        Deliver();
    }
    // Frames of 1/30 s, each updated and drawn on black.
    void Run(float seconds)
    {
        // The time is rounded up to whole frames: 0.5 s is about 15 of them, and any positive time
        // gives at least one.
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f)
            Frame();
    }
    void Frame()
    {
        // Messages raised by the update are handled before drawing, so Pixel afterwards reads a
        // frame that already shows their effect.
        layer_->Update(1.0f / 30.0f);
        Deliver();
        FillDeviceRect(0, 0, 800, 600, 0xFF000000u);
        Render::device->SetColorARGB(0xFFFFFFFFu);
        layer_->Draw();
    }
    bool RunUntilFinished(const std::string& stage, float seconds)
    {
        const std::string line = "CardGameBench: finished " + stage;
        // Looks at the log before each second and once more after the last, so a stage that
        // finishes in the final second still counts.
        for (float t = 0.0f; t < seconds; t += 1.0f)
            if (log_.Count(line) > 0)
                return true;
            else
                Run(1.0f);
        return log_.Count(line) > 0;
    }
    // Reads what the last Frame left on the device; after a click, a frame has to run before the
    // change can be seen here.
    static uint32_t Pixel(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }
    // No error line since the set-up (whose sample lists the kit has read before).
    void ExpectNoErrors()
    {
        const std::string text = log_.Text().substr(logAtStart_);
        std::string lines;
        int errors = 0;
        for (std::size_t at = text.find("ERROR"); at != std::string::npos; at = text.find("ERROR", at + 1)) {
            ++errors;
            lines += text.substr(at, 240) + "\n";
        }
        EXPECT_EQ(errors, 0) << lines;
        // These are counted over the whole log, set-up included, since an unknown widget type
        // would show while the layer loads.
        for (const char* bad : {"LUA", "Unknown widget type"})
            EXPECT_EQ(log_.Count(bad), 0) << bad;
    }

    guitest::LogCapture log_;
    std::size_t logAtStart_ = 0;
    Layer* layer_ = nullptr;
    CardGameBench* bench_ = nullptr;
    std::vector<std::string> sounds_;
};

// The card picture's colour at a point (x, y from its bottom), as the sample
// tool draws it; the sun is left out.
void CardColour(int x, int y, int& r, int& g, int& b)
{
    // Integer arithmetic that multiplies before it divides: point (50, 50) gives 40 + 27, 40 + 19
    // and 180 - 16, that is (67, 59, 164).
    r = 40 + x * 160 / 295;
    g = 40 + y * 160 / 406;
    b = 180 - x * 100 / 295;
}

TEST_F(BenchSample, HiddenObjectPictureIsPlayedThroughItsScript)
{
    bench_->AcceptMessage(Message("Start", "Objects"));
    ASSERT_EQ(bench_->GetKind(), CardGameBench::HiddenObject);
    Run(0.5f);
    const uint32_t star = Pixel(82 + 200, 132 + 300);
    kittest::KitTest::ExpectColor(star, 250, 210, 60, 40);
    // Five objects under four titles: finds and titles are counted apart, as objects of one group
    // share a title.
    EXPECT_EQ(bench_->GetHiddenObjectScene().GetTotal(), 5);
    EXPECT_EQ(bench_->GetHiddenObjectScene().GetTitles().size(), 4u);  // cup, Star, moon, keys
    EXPECT_EQ(bench_->GetHiddenObjectScene().GetTitles().count("Golden cup"), 1u);

    Click(IPoint(82 + 150, 132 + 250));  // sky
    EXPECT_EQ(std::count(sounds_.begin(), sounds_.end(), "MiniBadClick"), 1);
    // Points within the picture; kPicture moves them to the layer's coordinates. The fifth object
    // is left for after the hint.
    const IPoint objects[] = {{60, 90}, {200, 300}, {90, 320}, {210, 110}};
    for (const IPoint& o : objects) {
        Click(o + CardGameBench::kPicture);
        Run(0.1f);
    }
    EXPECT_EQ(bench_->GetHiddenObjectScene().GetFoundCount(), 4);
    // The hint button's press goes through the layer's handler.
    layer_->AcceptMessage(Message("BookIspyHint", "press"));
    Run(1.0f);
    EXPECT_GE(std::count(sounds_.begin(), sounds_.end(), "HintEnd"), 1);
    Click(IPoint(235, 190) + CardGameBench::kPicture);
    EXPECT_EQ(bench_->GetHiddenObjectScene().GetFoundCount(), 5);
    // One good click for each of the five finds; the miss on the sky added none.
    EXPECT_EQ(std::count(sounds_.begin(), sounds_.end(), "MiniGoodClick"), 5);
    ASSERT_TRUE(RunUntilFinished("Objects", 20.0f));
    Run(0.2f);
    // The star is gone from the picture; the sky shows.
    const uint32_t after = Pixel(82 + 200, 132 + 300);
    // Bits 16 to 23 are red, which was near 250 while the star was there.
    EXPECT_LT(int(after >> 16 & 0xFF), 200);
    EXPECT_EQ(log_.Count("CardGameBench: finished Objects"), 1);
    ExpectNoErrors();
}

TEST_F(BenchSample, SpotTheDifferencePairIsPlayedInEitherPicture)
{
    bench_->AcceptMessage(Message("Start", "Differences"));
    ASSERT_EQ(bench_->GetKind(), CardGameBench::SpotTheDifference);
    Run(0.5f);
    // The apple shows only on the right.
    kittest::KitTest::ExpectColor(Pixel(420 + 70, 132 + 80), 220, 40, 40, 20);
    EXPECT_LT(int(Pixel(82 + 70, 132 + 80) >> 16 & 0xFF), 120);

    // The cursor copy appears in the other picture.
    layer_->MouseMove(IPoint(82 + 150, 132 + 200));
    EXPECT_TRUE(bench_->GetStdScene().GetSecondMark().active);

    // The same point is reached from 82 in the left picture and from 420 in the right, so a
    // difference can be clicked where nothing is drawn.
    Click(IPoint(82 + 70, 132 + 80));     // the apple, in the left picture
    Click(IPoint(420 + 220, 132 + 120));  // the box, in the right one
    Click(IPoint(82 + 100, 132 + 300));   // the star
    layer_->AcceptMessage(Message("BookStdHint", "press"));
    Run(1.0f);
    // A single hint press has to give two end sounds here, where one is enough in the
    // hidden-object stage.
    EXPECT_GE(std::count(sounds_.begin(), sounds_.end(), "HintEnd"), 2);
    EXPECT_FALSE(bench_->IsRunningGameFinished());
    Click(IPoint(420 + 230, 132 + 340));  // the cloud
    EXPECT_EQ(bench_->GetStdScene().GetFoundCount(), 4);
    ASSERT_TRUE(RunUntilFinished("Differences", 20.0f));
    // The found apple has faded from the right picture.
    EXPECT_LT(int(Pixel(420 + 70, 132 + 80) >> 16 & 0xFF), 150);
    ExpectNoErrors();
}

TEST_F(BenchSample, MosaicIsClickedAndTurnedBackIntoItsPicture)
{
    bench_->AcceptMessage(Message("Start", "Mosaic"));
    ASSERT_EQ(bench_->GetKind(), CardGameBench::Mosaic);
    MosaicGrid& grid = bench_->GetMosaic();
    // The delay is tested too, because before the scattering begins IsScattering alone could end
    // the wait early. The limit is 300 frames, or 10 seconds.
    for (int i = 0; i < 300 && (grid.IsScattering() || grid.GetScatterDelay() > 0.0f); ++i)
        Frame();
    ASSERT_FALSE(grid.IsScattering());
    EXPECT_TRUE(bench_->GetMosaicTexture().HasContent());
    Run(0.2f);

    // A scattered, unturned piece shows its home part, brightened by the light pass.
    const int w = grid.GetCellWidth(), h = grid.GetCellHeight();
    const auto centreOf = [&](int row, int col) {
        return IPoint(grid.GetLeft() + col * w + w / 2, grid.GetBottom() + row * h + h / 2);
    };
    // CardColour leaves out the sun, so pieces whose home centre lies within 50 pixels of (200,
    // 300) can't be compared with it.
    const auto inSun = [](const IPoint& p) { return std::hypot(float(p.x - 200), float(p.y - 300)) < 50; };
    int checked = 0;
    for (const auto& cell : grid.GetCells()) {
        const IPoint home = centreOf(cell->homeRow, cell->homeCol);
        if (cell->IsAtHome() || cell->quarterTurns != 0 || inSun(home))
            continue;
        int r, g, b;
        CardColour(home.x, home.y, r, g, b);
        const float light = grid.GetLight();
        const IPoint at = centreOf(cell->row, cell->col) + CardGameBench::kPicture;
        // Brightening is capped at the channel's maximum: with a light of 0.5, a value of 200
        // would come to 300 and is expected as 255.
        kittest::KitTest::ExpectColor(Pixel(at.x, at.y), std::min(255, int(r * (1 + light))),
                                      std::min(255, int(g * (1 + light))), std::min(255, int(b * (1 + light))), 8);
        ++checked;
    }
    // Without this the test would pass even if the loop had skipped every piece.
    EXPECT_GT(checked, 0);

    layer_->AcceptMessage(Message("BookMosaicHint", "press"));
    Run(1.5f);
    EXPECT_GE(std::count(sounds_.begin(), sounds_.end(), "HintEnd"), 1);

    bool darkChecked = false;
    // Each round takes the first piece not yet in place and either turns it or swaps it home. A
    // swap can't disturb a settled piece, since the home cell of an unsettled one is never held by
    // a piece that is in place.
    for (int round = 0; round < 60 && grid.GetState() < MosaicGrid::Finishing; ++round) {
        MosaicCell* piece = nullptr;
        for (const auto& cell : grid.GetCells())
            if (!cell->IsInPlace()) {
                piece = cell.get();
                break;
            }
        if (!piece)
            break;
        if (piece->IsAtHome()) {
            RightClick(centreOf(piece->row, piece->col) + CardGameBench::kPicture);
            Run(0.3f);
        } else {
            Click(centreOf(piece->row, piece->col) + CardGameBench::kPicture);
            Click(centreOf(piece->homeRow, piece->homeCol) + CardGameBench::kPicture);
            Run(1.3f);
        }
        // A piece settled in place is darkened by the dark pass.
        if (!darkChecked) {
            for (const auto& cell : grid.GetCells()) {
                const IPoint home = centreOf(cell->homeRow, cell->homeCol);
                // Waits for the full glow, as a pixel read earlier would lie between the two
                // shades. The negated comparison also skips a glow that is not a number.
                if (!cell->IsInPlace() || !(cell->placeGlow >= 1.0f) || inSun(home))
                    continue;
                int r, g, b;
                CardColour(home.x, home.y, r, g, b);
                const float dark = 1.0f - grid.GetDark();
                const IPoint at = home + CardGameBench::kPicture;
                kittest::KitTest::ExpectColor(Pixel(at.x, at.y), int(r * dark), int(g * dark), int(b * dark), 8);
                darkChecked = true;
                break;
            }
        }
    }
    EXPECT_TRUE(darkChecked);
    ASSERT_TRUE(RunUntilFinished("Mosaic", 5.0f));
    EXPECT_EQ(grid.PlacedCount(), 15);
    // The whole picture again, without frames or passes.
    int r, g, b;
    CardColour(50, 50, r, g, b);
    kittest::KitTest::ExpectColor(Pixel(82 + 50, 132 + 50), r, g, b, 8);
    EXPECT_GT(std::count(sounds_.begin(), sounds_.end(), "MosaicSwap"), 0);
    ExpectNoErrors();
}

TEST_F(BenchSample, StagesWithoutFilesOrNamesStartNothing)
{
    bench_->AcceptMessage(Message("Start", "Nowhere"));
    bench_->AcceptMessage(Message("Start", "Empty"));
    EXPECT_EQ(bench_->GetKind(), CardGameBench::None);
    EXPECT_EQ(log_.Count("CardGameBench: no stage \"Nowhere\""), 1);
    EXPECT_EQ(log_.Count("stage \"Empty\" has no file or picture"), 1);
    // Frames without a running game must not announce a finish; the count below leaves out the
    // stage name to catch any.
    Run(0.2f);
    EXPECT_EQ(log_.Count("CardGameBench: finished"), 0);
}

}  // namespace
