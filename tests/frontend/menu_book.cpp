// The main menu's 3D book: its rest poses, the flights in and out with their
// pose steps, the title page turner it steers, and the book drawn headless
// through its camera with depth testing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/MathUtils.h"
#include "frontend/menu_support.h"
#include "game/book/TitleAnimatedPage.h"
#include "game/frontend/MainMenuBook.h"

namespace {

// Both meshes of the book get this many frames, so the last frame is 59 and the open rest at frame
// 32 lies inside the range.
constexpr int kFrames = 60;
// The pose files give angles in degrees while the model reports radians, so expected rotations are
// written as degrees times this factor.
constexpr float kRad = 3.14159265358979323846f / 180.0f;

std::string Number(float f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(f));
    return text;
}

// A quad facing the camera, the same in every frame.
std::string QuadMesh(const std::string& name, const std::string& texture, float half, float z, int frames)
{
    // The two triangles share the edge between vertices 1 and 2. Each uv belongs to the vertex of
    // the same index, so v is 1 along the upper edge and 0 along the lower one.
    std::string x = "<mesh name='" + name + "'><faces><face a='0' b='1' c='2'/><face a='2' b='1' c='3'/></faces>"
                    "<texture id='" + texture + "'><uv u='0' v='1'/><uv u='1' v='1'/><uv u='0' v='0'/>"
                    "<uv u='1' v='0'/></texture><frames>";
    // Vertices run upper left, upper right, lower left, lower right. A half size of 2 gives (-2,
    // 2), (2, 2), (-2, -2) and (2, -2), the order the face indices above rely on.
    const float xs[4] = {-half, half, -half, half};
    const float ys[4] = {half, half, -half, -half};
    for (int k = 0; k < frames; ++k) {
        x += "<frame>";
        for (int i = 0; i < 4; ++i)
            x += "<vertex x='" + Number(xs[i]) + "' y='" + Number(ys[i]) + "' z='" + Number(z) + "'/>";
        x += "</frame>";
    }
    return x + "</frames></mesh>";
}

std::string Rest(const std::string& children) { return "<Book><Rest>" + children + "</Rest></Book>"; }

// One key per equal share of the length; each key's time value when given.
std::string AnimationXml(float length, float delay, const std::vector<std::pair<float, float>>& keys)
{
    // Each pair holds a key's x scale and its time value. Angles and offset are the same in every
    // key, 90 degrees about y and (1, 2, -20), so a test can tell an animation's pose from a rest
    // pose at any moment of the flight.
    std::string x = "<animation length='" + Number(length) + "' delay='" + Number(delay) + "'>";
    for (const auto& k : keys)
        x += "<key><scale x='" + Number(k.first) + "' y='1' z='1'/><angles x='0' y='90' z='0'/>"
             "<offset x='1' y='2' z='-20'/><time value='" +
             Number(k.second) + "'/></key>";
    return x + "</animation>";
}

// The fixture writes every file the book reads before a test body runs. A book reads them while it
// is constructed, so a test that wants a file changed or gone must do that before it declares its
// MainMenuBook.
class MenuBook : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The picture names are the texture ids used in the meshes below: red marks the cover and
        // blue the pages, which lets the drawing test tell by colour which mesh won a pixel.
        AddPicture("BookTestRed", 16, 16, stocktest::Red);
        AddPicture("BookTestBlue", 16, 16, stocktest::Blue);
        Core::resourceManager.UploadGroup("stock");
        std::filesystem::create_directory("Meshes");
        // The cover lies nearer the camera than the wider pages behind it.
        Write("Meshes/cache_book.xml", "<cache>" + QuadMesh("cover_meshShape", "BookTestRed", 2.0f, 1.0f, kFrames) +
                                           QuadMesh(MainMenuBook::kPageMesh, "BookTestBlue", 4.0f, -1.0f, kFrames) +
                                           "</cache>");
        // With no scaling or rotation and an offset of -30, the mesh depths 1 and -1 end up 29 and
        // 31 in front of the camera. The closed pose below differs in scale, angles and offset, so
        // taking the wrong file shows up.
        Write("MainMenu_Book.xml",
              Rest("<scale x='1' y='1' z='1'/><angles x='0' y='0' z='0'/><offset x='0' y='0' z='-30'/>"));
        Write("MainMenu_BookClosed.xml",
              Rest("<scale x='2' y='2' z='2'/><angles x='90' y='0' z='-45'/><offset x='1' y='2' z='-40'/>"));
        // Fly-in waits 0.25 s, then takes the model from frame 0 to the last one.
        Write("Meshes/AnimationBookFlyIn.xml", AnimationXml(1.5f, 0.25f, {{0.5f, 0.0f}, {1.0f, 1.0f}}));
        // The scale keys of the page flights differ from those of the book flights, so a pose
        // handed to the wrong model would not match.
        Write("Meshes/AnimationPageFlyIn.xml", AnimationXml(1.5f, 0.25f, {{0.25f, 0.0f}, {0.75f, 0.0f}}));
        Write("Meshes/AnimationBookFlyOut.xml", AnimationXml(1.5f, 0.0f, {{1.0f, 0.0f}, {0.5f, 0.0f}}));
        Write("Meshes/AnimationPageFlyOut.xml", AnimationXml(1.5f, 0.0f, {{0.75f, 0.0f}, {0.25f, 0.0f}}));
        // The intro lasts 0.6 and has no delay. Updates run the book at one and a half times dt,
        // so four updates of 0.1 are enough to reach its end.
        Write("Meshes/AnimationBookIntroFlyIn.xml", AnimationXml(0.6f, 0.0f, {{3.0f, 0.0f}, {1.0f, 1.0f}}));
        Write("Meshes/AnimationPageIntroFlyIn.xml", AnimationXml(0.6f, 0.0f, {{0.5f, 0.0f}, {0.5f, 0.0f}}));
    }

    // Replaces a file that already exists. The stream is a temporary, so it is flushed and closed
    // at the end of the statement and the text is complete before anything loads it.
    static void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }

    // A title page turner of the test's own over a small page mesh.
    std::unique_ptr<TitleAnimatedPage> Turner()
    {
        // Each side has 21 frames, which puts the dividing frame 10 set below exactly in the
        // middle.
        Write("title.xml", "<cache>" + QuadMesh("side0", "", 1.0f, 0.0f, 21) + QuadMesh("side1", "", 1.0f, 0.0f, 21) +
                               "</cache>");
        // The delays of 0.5 are longer than the 0.15 that one update of 0.1 adds, so a turn that
        // was just started is still in its delay when the test looks at it.
        auto page = std::make_unique<TitleAnimatedPage>(Element(
            "<TitleAnimatedPage model_width='64' model_height='64' forward_delay='0.5' backward_delay='0.5' "
            "filename='title.xml' dividing_frame='10' use_light='false' min_alpha='0'>"
            "<right_page_ramka x='0' y='0' width='64' height='64'/><left_page_ramka x='8' y='8' width='20' "
            "height='40'/><stat_page_ramka x='16' y='16' width='32' height='32'/><page_contents_area x='0' y='0' "
            "width='64' height='64'/><right_side_offset x='420' y='0' z='0'/><camera_scale x='1' y='1' z='1'/>"
            "<camera_offset x='0' y='0' z='10'/><camera_angles x='0' y='0' z='0'/></TitleAnimatedPage>"));
        // The caller owns the turner. A book is handed the bare pointer and does not take it over.
        page->Init();
        return page;
    }

    // The tolerance absorbs the rounding of the conversion from degrees to radians, which an exact
    // comparison would trip over.
    static void ExpectVector(const math::Vector3& v, float x, float y, float z)
    {
        EXPECT_NEAR(v.x, x, 1e-5f);
        EXPECT_NEAR(v.y, y, 1e-5f);
        EXPECT_NEAR(v.z, z, 1e-5f);
    }
};

// One model reference is held through all the pose changes: SetClosed and SetOpen alter the same
// model in place, so the later checks read it without fetching it again.
TEST_F(MenuBook, ItStartsOpenAtItsRestAndSetClosedReloadsTheClosedPose)
{
    MainMenuBook book;
    const FrameMeshModel& model = book.Model();
    ASSERT_EQ(model.GetMeshCount(), 2);
    // The mesh was written under kPageMesh but is looked up by its literal name, which pins the
    // value of the constant as well as the loading.
    EXPECT_NE(model.FindMesh("inside_pages_mesh3Shape"), nullptr);
    EXPECT_FALSE(book.IsClosed());
    EXPECT_EQ(model.GetCurrentFrame(), 32.0f);
    ExpectVector(model.GetOffset(), 0, 0, -30);
    ExpectVector(model.GetScale(), 1, 1, 1);
    const MeshCamera::Projection& p = book.Camera().GetProjection();
    EXPECT_FLOAT_EQ(p.fov, -25.35f);
    EXPECT_FLOAT_EQ(p.aspect, float(Render::device->GetTargetWidth()) / float(Render::device->GetTargetHeight()));
    EXPECT_GT(book.Camera().GetHalfHeight(), 0.0f);
    // The file name is printed on failure, since the index alone would not say which animation is
    // missing.
    for (int i = 0; i < MainMenuBook::AnimationCount; ++i)
        EXPECT_TRUE(book.IsAnimationLoaded(i)) << MainMenuBook::kAnimationFiles[i];

    // Closing changes the frame and the whole pose together: frame 0 with the transform of the
    // second rest file. SetOpen then has to bring back both frame 32 and the first file's pose.
    book.SetClosed();
    EXPECT_TRUE(book.IsClosed());
    EXPECT_EQ(model.GetCurrentFrame(), 0.0f);
    ExpectVector(model.GetScale(), 2, 2, 2);
    ExpectVector(model.GetRotation(), 90 * kRad, 0, -45 * kRad);
    ExpectVector(model.GetOffset(), 1, 2, -40);
    book.SetOpen();
    EXPECT_EQ(model.GetCurrentFrame(), 32.0f);
    ExpectVector(model.GetOffset(), 0, 0, -30);
}

// Fallback works for each attribute by itself, not for the file or an element as a whole. The test
// covers a missing file, a missing element and single missing attributes.
TEST_F(MenuBook, WhatTheRestFileLacksTakesTheBuiltInPose)
{
    const MainMenuBook::RestTransform d = MainMenuBook::DefaultRestTransform();
    ExpectVector(d.scale, 1.218f, 1.218f, 1.218f);
    ExpectVector(d.rotation, -14.341f * kRad, -36.807f * kRad, 3.646f * kRad);
    ExpectVector(d.offset, 4.854f, -3.489f, -33.229f);

    // Must come before the construction below, since the rest file is read there.
    std::filesystem::remove("MainMenu_Book.xml");
    MainMenuBook missing;
    ExpectVector(missing.Model().GetScale(), d.scale.x, d.scale.y, d.scale.z);
    ExpectVector(missing.Model().GetOffset(), d.offset.x, d.offset.y, d.offset.z);

    struct Case {
        const char* text;
        math::Vector3 scale, rotation, offset;
    };
    // In the second case only y is given for the offset, so the result is (4.854, 7.5, -33.229).
    // The angles take x and z from the text, converted from degrees, and keep the built-in y.
    const Case cases[] = {
        {"<Book/>", d.scale, d.rotation, d.offset},
        {"<Book><Rest><angles x='10' z='20'/><offset y='7.5'/></Rest></Book>", d.scale,
         math::Vector3(10 * kRad, d.rotation.y, 20 * kRad), math::Vector3(d.offset.x, 7.5f, d.offset.z)},
        {"<Book><Rest><scale x='3'/></Rest></Book>", math::Vector3(3, d.scale.y, d.scale.z), d.rotation, d.offset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reading needs neither a book nor a file, only the parsed element, so the cases can be
        // checked without loading any meshes.
        const MainMenuBook::RestTransform r = MainMenuBook::ReadRestTransform(Element(c.text));
        ExpectVector(r.scale, c.scale.x, c.scale.y, c.scale.z);
        ExpectVector(r.rotation, c.rotation.x, c.rotation.y, c.rotation.z);
        ExpectVector(r.offset, c.offset.x, c.offset.y, c.offset.z);
    }
    // The same rule through a constructed book: the scale element is absent and comes from the
    // built-in pose, while the complete offset comes from the file.
    Write("MainMenu_Book.xml", "<Book><Rest><offset x='1' y='1' z='-9'/></Rest></Book>");
    MainMenuBook noScale;
    ExpectVector(noScale.Model().GetScale(), d.scale.x, d.scale.y, d.scale.z);
    ExpectVector(noScale.Model().GetOffset(), 1, 1, -9);
}

// While the delay runs, the animation collects elapsed time but its own time stays 0. Its first
// pose is applied nonetheless, so the book jumps to the start of the flight at once instead of
// waiting at its rest.
TEST_F(MenuBook, AFlyInInsideItsDelayAppliesItsPoseWithoutAdvancing)
{
    MainMenuBook book;
    auto turner = Turner();
    book.SetTitlePage(turner.get());
    book.FlyAndOpen();
    const MeshAnimation& flyIn = book.GetAnimation(MainMenuBook::BookFlyIn);
    // The book is open, so FlyAndOpen picks the normal fly-in and leaves the intro idle.
    EXPECT_EQ(flyIn.GetState(), MeshAnimation::Running);
    EXPECT_EQ(book.GetAnimation(MainMenuBook::BookIntroFlyIn).GetState(), MeshAnimation::Idle);

    // dt 0.0625 runs the book by 0.09375: the delay of 0.25 holds the model
    // for three updates and the fly-in for two.
    for (int frame = 0; frame < 2; ++frame) {
        book.Update(0.0625f);
        EXPECT_EQ(flyIn.GetTime(), 0.0f);
        // The pose of the fly-in as it stands, its value (0) the model's time.
        ExpectVector(book.Model().GetScale(), flyIn.GetScale().x, 1, 1);
        EXPECT_EQ(book.Model().GetNormalizedTime(), 0.0f);
    }
    // Two steps of 0.09375 give 0.1875, still short of 0.25. The third brings 0.28125 and ends the
    // delay. That update then counts as a whole step, so the time becomes 0.09375 and not the
    // surplus of 0.03125.
    EXPECT_FLOAT_EQ(flyIn.GetElapsed(), 0.1875f);
    book.Update(0.0625f);
    EXPECT_FLOAT_EQ(flyIn.GetTime(), 0.09375f);
    ExpectVector(book.Model().GetRotation(), 0, 90 * kRad, 0);
    EXPECT_NEAR(book.Model().GetScale().x, flyIn.GetScale().x, 1e-6f);
    // The scale has left its first key at 0.5 and is heading for 1.
    EXPECT_GT(book.Model().GetScale().x, 0.5f);
    // A fly-in's time value drives the model's frame: the value is the model's normalized time, 0
    // for the first frame and 1 for the last.
    EXPECT_NEAR(book.Model().GetNormalizedTime(), flyIn.GetValue(), 1e-3f);
    EXPECT_GT(flyIn.GetValue(), 0.0f);
    // The page fly-in's pose goes to the turner.
    const MeshAnimation& pageIn = book.GetAnimation(MainMenuBook::PageFlyIn);
    // Both pages of the turner receive the pose: the turning page is checked by its scale, the
    // page underneath by the z offset of the keys.
    EXPECT_NEAR(turner->GetTurningPage().GetScale().x, pageIn.GetScale().x, 1e-6f);
    EXPECT_NEAR(turner->GetPageUnderneath().GetOffset().z, -20.0f, 1e-5f);

    // Twenty more updates add 1.875 to the 0.09375 already run, more than the length of 1.5, so
    // the flight ends with its last key, whose value 1 means the last frame.
    for (int frame = 0; frame < 20; ++frame)
        book.Update(0.0625f);
    EXPECT_TRUE(flyIn.IsFinished());
    EXPECT_NEAR(book.Model().GetNormalizedTime(), 1.0f, 1e-4f);
}

// On the way out the frame is not driven by the animation's value. The model plays backwards by
// its own steps, and those begin only once the flight has passed 45 percent of its length.
TEST_F(MenuBook, AFlyOutStandsStillUntil45PercentThenCloses)
{
    MainMenuBook book;
    // The closing starts from the last frame, so that each backward step lowers the frame and the
    // standstill can be compared exactly.
    book.Model().SetFrame(kFrames - 1);
    book.CloseAndFly();
    const MeshAnimation& flyOut = book.GetAnimation(MainMenuBook::BookFlyOut);
    EXPECT_EQ(flyOut.GetState(), MeshAnimation::Running);
    EXPECT_TRUE(book.Model().IsReversed());
    float last = book.Model().GetCurrentFrame();
    bool moved = false;
    // Each update advances the flight by 0.15 of 1.5. The first five passes therefore read a
    // progress of 0 to about 0.4 and see no movement, and from 0.5 on each pass sees a lower
    // frame. The guard turns a flight that never ends into a failed check instead of an endless
    // loop.
    for (int guard = 0; !flyOut.IsFinished() && guard < 100; ++guard) {
        // The progress this update's model step sees: before the animations move.
        const float p = flyOut.GetTime() / flyOut.GetLength();
        book.Update(0.1f);
        const float now = book.Model().GetCurrentFrame();
        SCOPED_TRACE(p);
        if (p <= 0.45f) {
            EXPECT_EQ(now, float(kFrames - 1));
        } else {
            EXPECT_LT(now, last);
            moved = true;
        }
        last = now;
        // The fly-out's pose, without its time.
        ExpectVector(book.Model().GetRotation(), 0, 90 * kRad, 0);
    }
    // Without this the test would pass even if the loop had never reached the moving part.
    EXPECT_TRUE(moved);
    EXPECT_TRUE(flyOut.IsFinished());
    // The steps of the last 55 % come to about 0.6 s of the model's 2.5 s.
    EXPECT_NEAR(float(kFrames - 1) - last, 0.6f / 2.5f * float(kFrames - 1), 1.0f);

    // Flying in again puts the fly-out back.
    book.FlyAndOpen();
    EXPECT_EQ(flyOut.GetState(), MeshAnimation::Idle);
    EXPECT_EQ(flyOut.GetTime(), 0.0f);
}

// SetClosed decides which flight FlyAndOpen starts: a sealed book takes the intro and the normal
// fly-in stays idle. The seal lasts until that flight has finished, not just until it has started.
TEST_F(MenuBook, TheIntroFlightOpensTheSealedBookAndEndsItsSeal)
{
    MainMenuBook book;
    book.SetClosed();
    book.FlyAndOpen();
    EXPECT_EQ(book.GetAnimation(MainMenuBook::BookIntroFlyIn).GetState(), MeshAnimation::Running);
    EXPECT_EQ(book.GetAnimation(MainMenuBook::BookFlyIn).GetState(), MeshAnimation::Idle);
    // One update covers 0.15 of 0.6, so the scale is still on its way from 3 down to 1 and the
    // book still counts as closed.
    book.Update(0.1f);
    EXPECT_TRUE(book.IsClosed());
    EXPECT_GT(book.Model().GetScale().x, 1.0f);
    // With these five the flight has been given 0.9, past its length of 0.6.
    for (int frame = 0; frame < 5; ++frame)
        book.Update(0.1f);
    EXPECT_TRUE(book.GetAnimation(MainMenuBook::BookIntroFlyIn).IsFinished());
    EXPECT_FALSE(book.IsClosed());
}

// Two ways to fail are covered, a file that is absent and one without any keys. Starting such an
// animation finishes it straight away, so code that waits for the end of the flight does not wait
// forever.
TEST_F(MenuBook, AFlyInThatDidNotLoadEndsTheFlightAtOnce)
{
    std::filesystem::remove("Meshes/AnimationBookFlyIn.xml");
    Write("Meshes/AnimationPageFlyIn.xml", "<animation/>");
    MainMenuBook book;
    EXPECT_FALSE(book.IsAnimationLoaded(MainMenuBook::BookFlyIn));
    EXPECT_FALSE(book.IsAnimationLoaded(MainMenuBook::PageFlyIn));
    book.SetTitlePage(nullptr);
    book.FlyAndOpen();
    EXPECT_TRUE(book.GetAnimation(MainMenuBook::BookFlyIn).IsFinished());
    EXPECT_TRUE(book.GetAnimation(MainMenuBook::PageFlyIn).IsFinished());
    book.Update(0.1f);
    // No pose comes from it: the rest pose stays, and the pages open.
    ExpectVector(book.Model().GetOffset(), 0, 0, -30);
    // With no time value to follow, the model plays on from its rest frame 32.
    EXPECT_GT(book.Model().GetCurrentFrame(), 32.0f);
    // Drawing with the page requested has to cope with having no turner at all.
    book.Draw(true);
}

// The turner is updated through the book only while it is not idle. To be drawn it needs three
// things: the draw argument, the shown flag, and a state other than idle after a fly-out.
TEST_F(MenuBook, TheBookUpdatesTheTurnerOnlyWhileItTurnsAndDrawsItOnlyWithThePagesShown)
{
    MainMenuBook book;
    auto turner = Turner();
    book.SetTitlePage(turner.get());
    ASSERT_EQ(turner->GetState(), TitleAnimatedPage::Idle);
    book.Update(0.1f);
    EXPECT_EQ(turner->GetElapsed(), 0.0f);
    turner->StartBackward();
    ASSERT_EQ(turner->GetState(), TitleAnimatedPage::BackwardDelay);
    book.Update(0.1f);
    // The book passes on its own faster time: 0.1 times 1.5 is 0.15.
    EXPECT_NEAR(turner->GetElapsed(), 0.15f, 1e-6f);

    const auto drawCalls = [&](bool drawPage) {
        Clear();
        Pixel(0, 0);  // the clearing fill drawn before counting
        const int before = Render::device->GetDrawCallCount();
        book.Draw(drawPage);
        return Render::device->GetDrawCallCount() - before;
    };
    // The draw calls of the book without its turner are the baseline for all comparisons below.
    const int bookAlone = drawCalls(false);
    EXPECT_GT(bookAlone, 0);
    // The turner is in its delay here and so not idle, which leaves the unset shown flag as the
    // only reason for it to stay away.
    EXPECT_EQ(drawCalls(true), bookAlone) << "pages not shown";
    book.SetPagesShown(true);
    EXPECT_GT(drawCalls(true), bookAlone);
    // Idle after a fly-out: the turner stays hidden.
    book.CloseAndFly();
    // Reset comes after CloseAndFly, so the turner is idle whatever the fly-out did to it.
    turner->Reset();
    EXPECT_EQ(turner->GetState(), TitleAnimatedPage::Idle);
    EXPECT_EQ(drawCalls(true), bookAlone);
    // Without a turner the book still flies and draws.
    book.SetTitlePage(nullptr);
    book.Update(0.1f);
    EXPECT_EQ(drawCalls(true), bookAlone);
}

// The pages are drawn later than the cover, so only the depth test can keep them from painting
// over it.
TEST_F(MenuBook, AtRestTheNearCoverHidesTheFarPages)
{
    MainMenuBook book;
    Clear();
    book.Draw(false);
    // The cover (half size 2 at 29) in the middle, the pages (half size 4 at
    // 31) around it, drawn after it but behind it.
    ExpectColor(Pixel(400, 300), 255, 0, 0);
    // Half size over distance is 2/29 for the cover and 4/31 for the pages, so the pages look
    // about 1.87 times as large. A sample 60 pixels from the centre falls on the cover, and one at
    // 130 lies past its edge but still on the pages.
    ExpectColor(Pixel(400 + 60, 300 + 60), 255, 0, 0);
    ExpectColor(Pixel(400 + 130, 300), 0, 0, 255);
    ExpectColor(Pixel(400, 300 - 130), 0, 0, 255);
    ExpectColor(Pixel(5, 5), 0, 0, 0);
    // The depth buffer is cleared after the book: 2D drawing goes over it.
    Render::device->EnableDepthTest(true);
    // Texturing is off so that the rectangle shows its plain colour. Both states are put back
    // afterwards for the drawing that follows.
    Render::device->EnableTexturing(false);
    FillRect(390, 290, 20, 20, 0xFF00FF00u);
    Render::device->EnableTexturing(true);
    Render::device->EnableDepthTest(false);
    ExpectColor(Pixel(400, 300), 0, 255, 0);
}

// The wobble moves x and z and leaves y alone. At phase 0.45 x is -0.24629767 - 0.45 * 0.008 =
// -0.24989767, and z falls by the same 0.0036.
TEST_F(MenuBook, TheWobbleRocksAndRestoresTheRotation)
{
    MainMenuBook book;
    // A copy, not a reference, since the wobble changes the model's own rotation.
    const math::Vector3 rest = book.Model().GetRotation();
    book.StartWobble();
    book.Update(0.02f);  // phase 0.45
    EXPECT_NEAR(book.Model().GetRotation().x, Math::Lerp(-0.24629767f, -0.25429767f, 0.45f), 1e-6f);
    EXPECT_NEAR(book.Model().GetRotation().z, Math::Lerp(0.0676347f, 0.0596347f, 0.45f), 1e-6f);
    EXPECT_EQ(book.Model().GetRotation().y, rest.y);
    book.StopWobble();
    ExpectVector(book.Model().GetRotation(), rest.x, rest.y, rest.z);
}

// The text has three groups, each a heading with three values indented by 10 pixels. Lines are 13
// apart and the next heading follows 20 below the last value.
TEST_F(MenuBook, TheTransformTextListsScaleAnglesAndOffsetOrTheCamera)
{
    MainMenuBook book;
    book.Model().SetRotation(math::Vector3(0.5f, 0, 0));
    const auto lines = book.GetTransformText(false);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].text, "scale");
    EXPECT_EQ(lines[0].position.x, 168);
    EXPECT_EQ(lines[0].position.y, 525);
    EXPECT_EQ(lines[1].text, "x = 1");
    EXPECT_EQ(lines[1].position.x, 178);
    EXPECT_EQ(lines[1].position.y, 512);
    EXPECT_EQ(lines[4].text, "angles");
    // From 525 the three values stand at 512, 499 and 486, so the second heading is at 466.
    EXPECT_EQ(lines[4].position.y, 486 - 20);
    // The model holds 0.5 radians and the text shows degrees: 0.5 * 57.29578 is 28.648 when
    // rounded.
    EXPECT_EQ(lines[5].text, "x = 28.648");
    EXPECT_EQ(lines[8].text, "offset");
    EXPECT_EQ(lines[11].text, "z = -30");
    EXPECT_EQ(lines[11].position.y, 525 - 3 * 13 * 3 - 2 * 20);

    const auto camera = book.GetTransformText(true);
    // The camera adds three lines to the same twelve, so the indices of the first groups do not
    // shift.
    ASSERT_EQ(camera.size(), 15u);
    EXPECT_EQ(camera[12].text, "FOV is -25.35");
    EXPECT_EQ(camera[12].position.y, camera[11].position.y - 20);
    EXPECT_EQ(camera[13].text, "NP is 1");
    EXPECT_EQ(camera[14].text, "FP is 1000");
    book.DrawTransformText(true);
}

}  // namespace
