// The render-target page turner: its settings, its two halves, the end of a
// turn, the bookmark rows and the turning page drawn headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "book_support.h"
#include "foundation/files_fixture.h"
#include "foundation/XmlAttributes.h"
#include "game/book/AnimatedPage.h"
#include "game/book/BookTurnerHook.h"
#include "game/widgets/TransitionHooks.h"
#include "render/Target.h"
#include "render/texture_helpers.h"
#include "support/FileText.h"

namespace {

using Render::device;

// Colours are 0xAARRGGBB, opaque here.
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A book that records what the turners hand it.
class RecordingBook : public GUI::Widget {
public:
    RecordingBook() : GUI::Widget("RecordingBook") {}
    // Joins publisher and data into one string, so Message("Start", "press") is recorded as
    // "Start/press" and can be compared as text.
    void AcceptMessage(const Message& m) override { messages.push_back(m.getPublisher() + "/" + m.getData()); }
    void Update(float dt) override { updates.push_back(dt); }
    std::vector<std::string> messages;
    std::vector<float> updates;
};

// Runs the turner on the AnimatedPage element of the sample's own Book.xml, with a recording
// widget registered in place of the real book. Tests that need other settings build their own
// element.
class PageTurner : public booktest::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The sample's files are named by relative paths, both the layer here and the mesh
        // "Meshes/page.xml" inside it, so the working directory must be the sample's before
        // anything is loaded.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        book_ = Xml::LoadDocument("Layers/Book.xml");
        ASSERT_TRUE(book_ && book_->RootElement());
        // The element belongs to the document in book_, which must stay alive as long as sample_
        // is used.
        sample_ = book_->RootElement()->FirstChildElement("Layer")->FirstChildElement("Controls")
                      ->FirstChildElement("BookWidget")->FirstChildElement("AnimatedPage");
        ASSERT_NE(sample_, nullptr);
        SetBookWidgetForTurners(&recording_);
    }
    // The registered book and the layer offset outlive a single test. The book pointer refers to a
    // member of this fixture, so it has to be cleared before the fixture is destroyed, and an
    // offset set by the wide window tests would shift the pages of later ones.
    void TearDown() override
    {
        SetBookWidgetForTurners(nullptr);
        SetLayerOffsetSource(nullptr);
        device->ForcePow2Textures(false);
        BookTest::TearDown();
    }
    std::unique_ptr<AnimatedPage> SamplePage()
    {
        auto page = std::make_unique<AnimatedPage>(sample_);
        // A fatal ASSERT needs a function returning void, so a failed load is reported here
        // without ending the test.
        EXPECT_TRUE(page->LoadModel());
        return page;
    }
    std::string Log() const { return log_.Text(); }
    // Both faces in one colour each: the page's contents drawn between the
    // face calls, as the book draws them.
    static void RenderFaces(AnimatedPage& page, uint32_t right, uint32_t left)
    {
        device->EnableTexturing(false);
        ASSERT_TRUE(page.BeginRightPage(true));
        FillRect(0, 0, 360, 500, right);
        page.FinishRightPage();
        ASSERT_TRUE(page.BeginLeftPage(true));
        FillRect(0, 0, 360, 500, left);
        page.FinishLeftPage();
        device->EnableTexturing(true);
    }
    // The two faces are sorted by depth, so depth left from an earlier draw could hide the next
    // one even on a cleared picture.
    void ClearScreen()
    {
        Clear();
        device->ClearDepth();
    }

    std::unique_ptr<TiXmlDocument> book_;
    const TiXmlElement* sample_ = nullptr;
    RecordingBook recording_;
    files_test::LogCapture log_;
};

TEST_F(PageTurner, ReadsTheBooksElement)
{
    AnimatedPage page(sample_);
    // The constructor only reads settings; the mesh itself waits for LoadModel.
    EXPECT_EQ(page.GetState(), AnimatedPage::NotLoaded);
    EXPECT_EQ(page.GetFileName(), "Meshes/page.xml");
    EXPECT_EQ(page.GetModelWidth(), 360);
    EXPECT_EQ(page.GetModelHeight(), 500);
    EXPECT_EQ(page.GetDividingFrame(), 10);
    EXPECT_EQ(page.GetMinAlpha(), 8);
    EXPECT_TRUE(page.UsesLight());
    EXPECT_EQ(page.GetLight(), math::Vector3(0, 0, -1));
    EXPECT_EQ(page.GetIntensityLow(), 0.6f);
    EXPECT_EQ(page.GetRightFrame(), IRect(20, 50, 320, 430));
    // The contents area is the right frame moved by the right side's 400 pixels: 20 + 400 = 420,
    // with the same size.
    EXPECT_EQ(page.GetPageContentsArea(), IRect(420, 50, 320, 430));
    EXPECT_EQ(page.GetBorderRects().size(), 2u);
    EXPECT_EQ(AnimatedPage::GetRightSideOffset(), math::Vector3(400, 50, 0));
    EXPECT_EQ(page.GetRightPageShift(), math::Vector3(0, 0, 0));
    EXPECT_EQ(page.GetCamera().offset, math::Vector3(0, 0, 18.043f));
    EXPECT_EQ(Log().find("AnimatedPage"), std::string::npos) << Log();

    OpenSample();  // the page pictures size the page and the bookmarks
    AnimatedPage withPictures(sample_);
    EXPECT_EQ(withPictures.GetRightPageRect(), IRect(0, 0, 360, 500));
    // The bookmarks mirror each other on a page 360 wide: the right one ends at 320 + 32 = 352, 8
    // pixels from its edge, and the left one starts at 8.
    EXPECT_EQ(withPictures.GetRightBookmarkRect(), IRect(320, 330, 32, 128));
    EXPECT_EQ(withPictures.GetLeftBookmarkRect(), IRect(8, 330, 32, 128));
}

TEST_F(PageTurner, AnIncompleteElementReadsDefaultsWithOneLine)
{
    // Gives just a file name, the light switch and a side offset, so the remaining settings have
    // to fall back to defaults.
    AnimatedPage page(Element("<AnimatedPage filename=\"Meshes/page.xml\" use_light=\"1\">"
                              "<right_side_offset x=\"10\" y=\"0\" z=\"0\"/></AnimatedPage>"));
    EXPECT_EQ(page.GetModelWidth(), 0);
    EXPECT_EQ(page.GetDividingFrame(), 0);
    EXPECT_EQ(page.GetCamera().scale, math::Vector3(1, 1, 1));
    EXPECT_EQ(page.GetCamera().offset, math::Vector3(0, 0, 0));
    EXPECT_EQ(page.GetLight(), math::Vector3(0, 0, -1));
    EXPECT_EQ(page.GetIntensityHigh(), 1.0f);
    // The shift is what the given offset lacks to 400: 400 - 10 = 390. The sample's element has
    // none left over and reads 0.
    EXPECT_EQ(page.GetRightPageShift(), math::Vector3(390, 0, 0));
    const std::string log = Log();
    EXPECT_NE(log.find("\"model_width\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"camera_scale\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"intensity_thresholds\""), std::string::npos) << log;
    // The log names settings that were missing, so one that was given must not turn up in it.
    EXPECT_EQ(log.find("\"filename\""), std::string::npos) << log;

    // The dividing frame is clamped into the model's inner frames.
    ASSERT_TRUE(page.LoadModel());
    // The model has frames 0 to 20, so the dividing frame must lie within 1 to 19 for both halves
    // to have frames to play. The default 0 becomes 1, and 40 becomes 19.
    EXPECT_EQ(page.GetDividingFrame(), 1);
    AnimatedPage late(Element("<AnimatedPage filename=\"Meshes/page.xml\" dividing_frame=\"40\"/>"));
    ASSERT_TRUE(late.LoadModel());
    EXPECT_EQ(late.GetDividingFrame(), 19);

    // A null element is accepted: it leaves the file name empty, and loading then fails.
    AnimatedPage none(nullptr);
    EXPECT_EQ(none.GetFileName(), "");
    EXPECT_FALSE(none.LoadModel());
}

TEST_F(PageTurner, AModelThatDoesNotLoadLeavesEverythingIgnored)
{
    // This mesh parses but has two frames, which leaves no inner frame to divide the turn at. It
    // is refused just like a file that isn't there.
    const std::string twoFrames =
        "<cache><mesh name=\"side0\"><texture><uv u=\"0\" v=\"0\"/></texture><frames>"
        "<frame><vertex x=\"0\" y=\"0\" z=\"0\"/></frame><frame><vertex x=\"1\" y=\"0\" z=\"0\"/></frame>"
        "</frames></mesh></cache>";
    testsupport::WriteFile(dir_ / "two.xml", twoFrames);
    for (const std::string& file : {std::string("Meshes/missing.xml"), dir_ / "two.xml"}) {
        AnimatedPage page(Element("<AnimatedPage filename=\"" + file + "\" dividing_frame=\"1\"/>"));
        EXPECT_FALSE(page.LoadModel()) << file;
        // None of these calls may change anything while no model is loaded; the state and the
        // progress are checked after the whole series.
        page.PlayFirstHalf(0.0f, 1.0f);
        page.Update(0.5f);
        page.Stop();
        page.Draw();
        EXPECT_EQ(page.GetState(), AnimatedPage::NotLoaded);
        EXPECT_EQ(page.GetProgress(), 0.0f);
    }
    EXPECT_NE(Log().find("needs three or more"), std::string::npos);
}

TEST_F(PageTurner, HalvesWaitTheirDelayThenPlayAndSound)
{
    auto page = SamplePage();
    ASSERT_EQ(page->GetModel().GetFrameCount(), 21);
    // Delay 0: the first update starts the half, sounds and moves it.
    page->PlayFirstHalf(0.0f, 1.0f);  // two seconds for 20 frames
    EXPECT_EQ(page->GetState(), AnimatedPage::FirstHalfWaiting);
    page->Update(0.25f);
    EXPECT_EQ(page->GetState(), AnimatedPage::FirstHalfPlaying);
    EXPECT_TRUE(page->IsDrawing());
    EXPECT_EQ(sounds_->played, (stocktest::Lines{"ListingPage"}));
    // The half covers the 10 frames up to the dividing frame in 1 s, so 0.25 s gives frame 2.5 and
    // a progress of 2.5 / 10.
    EXPECT_FLOAT_EQ(page->GetModel().GetCurrentFrame(), 2.5f);
    EXPECT_FLOAT_EQ(page->GetProgress(), 0.25f);

    // A second start restarts from frame 0 with the new delay and time.
    page->PlayFirstHalf(0.5f, 2.0f);
    EXPECT_EQ(page->GetState(), AnimatedPage::FirstHalfWaiting);
    EXPECT_FALSE(page->IsDrawing());
    EXPECT_EQ(page->GetModel().GetCurrentFrame(), 0.0f);
    page->Update(0.3f);
    EXPECT_EQ(page->GetState(), AnimatedPage::FirstHalfWaiting);
    EXPECT_EQ(page->GetModel().GetCurrentFrame(), 0.0f);
    // The delay of 0.5 s runs out within this update. The half then moves by the full 0.3 s, not
    // just the 0.1 s left after the delay, which gives 0.3 / 0.2 = 1.5 frames.
    page->Update(0.3f);
    EXPECT_EQ(page->GetState(), AnimatedPage::FirstHalfPlaying);
    EXPECT_FLOAT_EQ(page->GetModel().GetCurrentFrame(), 1.5f);  // 0.2 s a frame
    // The restarted half sounds again when its own wait ends.
    EXPECT_EQ(sounds_->played.size(), 2u);

    // The second half from the dividing frame to the last.
    page->PlaySecondHalf(0.0f, 1.0f);
    EXPECT_EQ(page->GetModel().GetCurrentFrame(), 10.0f);
    EXPECT_EQ(page->GetProgress(), 0.0f);
    page->Update(0.5f);
    EXPECT_EQ(page->GetState(), AnimatedPage::SecondHalfPlaying);
    EXPECT_FLOAT_EQ(page->GetModel().GetCurrentFrame(), 15.0f);
    // Progress counts within the half being played: (15 - 10) / 10, not 15 of 20 frames.
    EXPECT_FLOAT_EQ(page->GetProgress(), 0.5f);

    page->Play(7, 0.0f, 1.0f);  // not a waiting state: ignored
    EXPECT_EQ(page->GetState(), AnimatedPage::SecondHalfPlaying);
    // Play takes the waiting state of the wanted half and does what PlayFirstHalf does, even in
    // the middle of the other half.
    page->Play(AnimatedPage::FirstHalfWaiting, 0.0f, 1.0f);
    EXPECT_EQ(page->GetState(), AnimatedPage::FirstHalfWaiting);
    page->Stop();
    EXPECT_EQ(page->GetState(), AnimatedPage::Idle);
    EXPECT_EQ(page->GetProgress(), 0.0f);
    page->Unload();
    EXPECT_EQ(page->GetState(), AnimatedPage::NotLoaded);
}

TEST_F(PageTurner, TheEndReleasesQueuesAndHandsTheMessageToTheBook)
{
    auto page = SamplePage();
    // Drawing the faces creates their targets, so that the end of the turn has something to
    // release.
    RenderFaces(*page, kGreen, kBlue);
    EXPECT_TRUE(page->GetSideTarget(0).HasTarget());
    page->SetPendingMessage(Message("Start", "press"));
    page->PlayFirstHalf(0.0f, 0.5f);
    page->Update(0.3f);
    EXPECT_TRUE(TakeMessages().empty());
    // The two updates add up to 0.6 s for a half of 0.5 s. The frame would reach 12 and is held at
    // the dividing frame 10.
    page->Update(0.3f);
    EXPECT_EQ(page->GetState(), AnimatedPage::Idle);
    EXPECT_EQ(page->GetModel().GetCurrentFrame(), 10.0f);
    EXPECT_FLOAT_EQ(page->GetProgress(), 1.0f);
    EXPECT_FALSE(page->IsDrawing());
    // Two routes are checked: the end notice goes through the message queue, while the pending
    // message is handed straight to the registered book.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"PageAnimationEnd"}));
    EXPECT_EQ(recording_.messages, (std::vector<std::string>{"Start/press"}));
    // The pending message is emptied once delivered, so the next turn can't send it a second time.
    EXPECT_EQ(page->GetPendingMessage().getPublisher(), "");
    for (int side : {0, 1})
        EXPECT_FALSE(page->GetSideTarget(side).HasTarget());
    EXPECT_FALSE(page->GetCompositeTarget().HasTarget());

    // Without a book the message is dropped.
    SetBookWidgetForTurners(nullptr);
    page->SetPendingMessage(Message("Start", "press"));
    page->PlaySecondHalf(0.0f, 0.5f);
    page->Update(1.0f);
    EXPECT_EQ(page->GetState(), AnimatedPage::Idle);
    EXPECT_EQ(page->GetPendingMessage().getPublisher(), "");
    // Still the one message from the first turn: the second was discarded and not kept for a later
    // book.
    EXPECT_EQ(recording_.messages.size(), 1u);
}

TEST_F(PageTurner, FacesWaitForARedrawUnlessForced)
{
    auto page = SamplePage();
    // Without force, Begin returns true only when an existing target has lost its contents; the
    // caller draws and calls Finish only after true.
    EXPECT_FALSE(page->BeginRightPage(false));  // no target yet
    EXPECT_FALSE(page->BeginLeftPage(false));
    RenderFaces(*page, kGreen, kBlue);
    EXPECT_FALSE(page->BeginRightPage(false));  // drawn: nothing to do
    page->GetSideTarget(0).EnsureTarget()->needsContent = true;  // as after a lost device
    ASSERT_TRUE(page->BeginRightPage(false));
    page->FinishRightPage();
    // Finish has to lead drawing back to the screen, or whatever is drawn next would land in the
    // page's target.
    EXPECT_FALSE(device->IsRenderingToTarget());
}

TEST_F(PageTurner, BookmarkRowsFromTheTopAndBottom)
{
    // Strips of four 30-pixel rows: from the top red, green, blue, white;
    // the inactive strip grey. The second pass pads them to 32 x 128 with
    // magenta, which only unscaled coordinates would reach.
    const uint32_t rows[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (bool padded : {false, true}) {
        const int w = padded ? 32 : 30, h = padded ? 128 : 120;
        // Builds a strip whose colour depends on the row alone. Texel row 0 is the bottom one,
        // which is why the strip below reads rows[3 - y / 30].
        auto make = [&](auto texel) {
            auto t = texturetest::MakeTexture(w, h, [&](int x, int y) {
                return x >= 30 || y >= 120 ? 0xFFFF00FFu : texel(y);
            });
            if (padded) {
                // The texture reports its used size of 30 x 120, and the scale maps coordinate 1
                // to the end of that part: 30 / 32 = 0.9375 across and 120 / 128 = 0.9375 up.
                t->width = 30;
                t->height = 120;
                t->uvScaleX = 30.0f / 32.0f;
                t->uvScaleY = 120.0f / 128.0f;
                t->hasUVScale = true;
            }
            t->Upload();
            return t;
        };
        auto strip = make([&](int y) { return rows[3 - y / 30]; });
        auto grey = make([](int) { return 0xFF808080u; });
        const IRect rect(100, 100, 30, 120);
        const float q = 30.0f;
        // The index counts rows from the bottom, so index 3 shows the red top row. When an
        // inactive strip is passed, the row is taken from it.
        const struct {
            int index;
            Render::Texture* inactive;
            int quarter;  // from the bottom
            uint32_t colour;
        } cases[] = {
            {3, nullptr, 3, rows[0]},  // row 0 at the top
            {0, nullptr, 0, rows[3]},  // row 3 at the bottom
            {1, nullptr, 1, rows[2]},
            {2, grey.get(), 2, 0xFF808080u},
        };
        for (const auto& c : cases) {
            ClearScreen();
            device->EnableTexturing(true);
            AnimatedPage::DrawBookmark(nullptr, rect, strip.get(), c.inactive, c.index, q);
            const Render::FrameImage f = Render::ReadFrame();
            for (int quarter = 0; quarter < 4; ++quarter)
                for (float at : {0.1f, 0.5f, 0.9f}) {
                    // Samples close to the right edge, at 27 of 30 pixels, and near both ends of
                    // each quarter, 3 and 27 pixels up. Wrong coordinates would show magenta or a
                    // neighbouring row there first.
                    const uint32_t pixel = f.At(100 + 27, 100 + int(q * (float(quarter) + at)));
                    // One quarter is drawn per call, at its own height in the rect; the other
                    // three must stay black.
                    EXPECT_EQ(pixel, quarter == c.quarter ? c.colour : 0xFF000000u)
                        << "index " << c.index << " quarter " << quarter << " at " << at
                        << (padded ? " padded" : "");
                }
        }
        ClearScreen();
        AnimatedPage::DrawBookmark(nullptr, rect, strip.get(), nullptr, 4, q);  // no such row
        EXPECT_EQ(Pixel(115, 160), 0xFF000000u);
    }
}

TEST_F(PageTurner, ThePageShowsSide0BeforeTheTurnAndSide1After)
{
    auto page = SamplePage();
    RenderFaces(*page, kGreen, kBlue);
    page->PlayFirstHalf(0.0f, 1.0f);
    page->Update(0.05f);  // frame 0.5: flat on the right
    // Taken before Draw, to compare with the value found afterwards.
    const int alphaRef = device->GetAlphaTestRef();
    ClearScreen();
    page->Draw();
    // The contents lie in the right frame: 20..340 across, 20..450 up the face.
    ExpectColor(Pixel(400 + 180, 300), 0, 255, 0);
    // The page lies flat on the right, so the mirrored spot on the left half stays empty.
    EXPECT_EQ(Pixel(400 - 180, 300), 0xFF000000u);
    EXPECT_FALSE(device->IsRenderingToTarget());

    page->PlaySecondHalf(0.0f, 1.0f);
    // 0.95 s at 0.1 s a frame is 9.5 frames on from the dividing frame 10.
    page->Update(0.95f);  // frame 19.5: flat on the left
    ClearScreen();
    page->Draw();
    ExpectColor(Pixel(400 - 180, 300), 0, 0, 255);
    EXPECT_EQ(Pixel(400 + 180, 300), 0xFF000000u);

    // The device is left as it was found.
    EXPECT_EQ(device->GetViewport(), IRect(0, 0, 800, 600));
    EXPECT_EQ(device->GetAlphaTestRef(), alphaRef);
}

TEST_F(PageTurner, EachFaceShowsOnlyWhereItIsNearer)
{
    // side0 nearer (z 1) over x -2..1, side1 behind (z 0) over x -1..2 and
    // drawn after it; both face the camera at z 10.
    auto quad = [](const char* name, float x0, float x1, float z) {
        std::string frames;
        for (int k = 0; k < 3; ++k) {
            frames += "<frame>";
            for (float y : {-1.0f, 1.0f})
                for (float x : {x0, x1})
                    frames += "<vertex x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" z=\"" +
                              std::to_string(z) + "\"/>";
            frames += "</frame>";
        }
        return std::string("<mesh name=\"") + name +
               "\"><faces><face a=\"0\" b=\"1\" c=\"3\"/><face a=\"0\" b=\"3\" c=\"2\"/></faces><texture>"
               "<uv u=\"0\" v=\"0\"/><uv u=\"1\" v=\"0\"/><uv u=\"0\" v=\"1\"/><uv u=\"1\" v=\"1\"/></texture>"
               "<frames>" + frames + "</frames></mesh>";
    };
    testsupport::WriteFile(dir_ / "layers.xml", "<cache>" + quad("side0", -2, 1, 1) + quad("side1", -1, 2, 0) + "</cache>");
    AnimatedPage page(Element("<AnimatedPage filename=\"" + (dir_ / "layers.xml") +
                              "\" model_width=\"64\" model_height=\"64\" dividing_frame=\"1\">"
                              "<right_page_ramka x=\"0\" y=\"30\" width=\"64\" height=\"64\"/>"
                              "<left_page_ramka x=\"0\" y=\"0\" width=\"64\" height=\"64\"/>"
                              "<camera_offset x=\"0\" y=\"0\" z=\"10\"/></AnimatedPage>"));
    ASSERT_TRUE(page.LoadModel());
    device->EnableTexturing(false);
    ASSERT_TRUE(page.BeginRightPage(true));
    FillRect(0, 0, 64, 64, kGreen);
    page.FinishRightPage();
    ASSERT_TRUE(page.BeginLeftPage(true));
    FillRect(0, 0, 64, 64, kBlue);
    page.FinishLeftPage();
    device->EnableTexturing(true);
    // The frames are alike, so the time doesn't matter here; the update just takes the page out of
    // its waiting state, in which it isn't drawn.
    page.PlayFirstHalf(0.0f, 10.0f);
    page.Update(0.01f);
    ClearScreen();
    page.Draw();
    // A unit is 200 pixels at distance 9 and 180 at 10: side0 covers 0..600
    // of the screen, side1 220..760.
    ExpectColor(Pixel(100, 300), 0, 255, 0);
    // Side1 is drawn later and would cover side0 here if the depth test didn't keep the nearer
    // face.
    ExpectColor(Pixel(400, 300), 0, 255, 0);  // both there: the nearer one
    ExpectColor(Pixel(700, 300), 0, 0, 255);
}

// Repeats the setup in a window 1066 wide, where the 800 pixel play area has a margin of 133 on
// either side.
class WidePageTurner : public PageTurner {
protected:
    void SetUp() override
    {
        // The base setup has to run first: it prepares the sample and the window that is then
        // closed and replaced by the wide one.
        PageTurner::SetUp();
        CloseDeviceWindow(window_);
        window_ = OpenDeviceWindow(1066, 600);
        ASSERT_TRUE(window_);
        SetLayerOffsetSource([] { return IPoint(133, 0); });
    }
};

TEST_F(WidePageTurner, TheTurningPageLiesInThePlayAreaAtTheOffset)
{
    auto page = SamplePage();
    RenderFaces(*page, kGreen, kBlue);
    page->PlayFirstHalf(0.0f, 1.0f);
    page->Update(0.05f);
    device->EnableTexturing(false);
    // Blackens the full window width, margins included, because the checks below also read pixels
    // outside the page.
    FillRect(0, 0, 1066, 600, 0xFF000000u);
    device->EnableTexturing(true);
    device->ClearDepth();
    page->Draw();
    // The right frame runs from 20 to 340 of the page, which starts at 400
    // of the play area: 553..873 of the window.
    ExpectColor(Pixel(133 + 400 + 30, 300), 0, 255, 0);
    ExpectColor(Pixel(133 + 400 + 330, 300), 0, 255, 0);
    EXPECT_EQ(Pixel(400 + 10, 300), 0xFF000000u);
    // 943 is in the right margin, beyond the play area's end at 933.
    EXPECT_EQ(Pixel(133 + 800 + 10, 300), 0xFF000000u);
    // Draw must put back the full window's viewport, not one of the play area's size.
    EXPECT_EQ(device->GetViewport(), IRect(0, 0, 1066, 600));
}

}  // namespace
