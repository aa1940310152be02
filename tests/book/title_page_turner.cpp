// The title page turner over a 21-frame page mesh: its delays and halves, its
// progress, its targets and side pictures, and a turn drawn headless.

#include <gtest/gtest.h>

#include "book/turner_support.h"
#include "foundation/files_fixture.h"
#include "game/book/TitleAnimatedPage.h"
#include "render/RenderTargetHolder.h"
#include "render/Target.h"

using namespace turnertest;

namespace {

// The turning page's front lies right of the centre at frame 0 and leaves to
// the right; its back arrives on the left at the dividing frame 10.
Place Front(int k) { return {1.5f + 3.0f * float(k <= 10 ? k : 20 - k), 0.0f, 1.0f}; }
// The back mirrors the front: x is -31.5 at frame 0, comes in by 3 a frame to -1.5 at frame 10 and
// is out at -31.5 again at frame 20. Near either end of the forward half only one face is close to
// the centre.
Place Back(int k) { return {-1.5f - 3.0f * float(k <= 10 ? 10 - k : k - 10), 0.0f, 1.0f}; }

std::string TitleXml(const std::string& attributes = "", const std::string& children = "")
{
    // A default is written only if the caller's attributes do not already name it, because XML
    // forbids the same attribute twice in one element. Passing "dividing_frame='0'" thus replaces
    // the '10' and keeps the other defaults.
    const auto set = [&](const char* name, const char* value) {
        return attributes.find(std::string(name) + "=") == std::string::npos
                   ? std::string(" ") + name + "='" + value + "'"
                   : std::string();
    };
    return "<TitleAnimatedPage " + attributes + set("model_width", "64") + set("model_height", "64") +
           set("forward_delay", "0.5") + set("backward_delay", "0.5") + set("filename", "title.xml") +
           set("dividing_frame", "10") + set("use_light", "false") + set("min_alpha", "0") +
           "><right_page_ramka x='0' y='0' width='64' height='64'/>"
           "<left_page_ramka x='8' y='8' width='20' height='40'/><stat_page_ramka x='16' y='16' width='32' height='32'/>"
           "<page_contents_area x='0' y='0' width='64' height='64'/><right_side_offset x='420' y='0' z='0'/>"
           "<camera_scale x='1' y='1' z='1'/><camera_offset x='0' y='0' z='10'/><camera_angles x='0' y='0' z='0'/>" +
           children + "</TitleAnimatedPage>";
}

class TitleTurner : public TurnerTest {
protected:
    void SetUp() override
    {
        TurnerTest::SetUp();
        // The mesh file must be in place before Make runs, since the page element refers to it by
        // this name. The turning page's front is "side0" and its back "side1".
        WriteCache("title.xml", {{"side0", Front}, {"side1", Back}});
    }
    // Pass init as false to look at the page as constructed, still Uninitialised and with no
    // target bound to its meshes.
    std::unique_ptr<TitleAnimatedPage> Make(const std::string& xml = TitleXml(), bool init = true)
    {
        auto page = std::make_unique<TitleAnimatedPage>(kittest::KitTest::Element(xml));
        if (init)
            page->Init();
        return page;
    }
    // Draws the sides as a caller of the page should. A Begin call that returns false means the
    // side is not to be drawn, so its contents and its Finish call are skipped with it. The side
    // underneath pushes a transform and must pop it before finishing, while RenderMenuSide takes
    // the force flag and does its drawing itself.
    void RenderSides(TitleAnimatedPage& page, bool force)
    {
        if (page.BeginBackSide(force)) {
            page.TranslateToLeftContent();
            DrawRedContents();
            page.FinishBackSide();
        }
        page.RenderMenuSide(force);
        if (page.BeginUnderSide(force)) {
            page.PushRightContentTransform();
            DrawRedContents();
            page.PopContentTransform();
            page.FinishUnderSide();
        }
    }
    static float Frame(const TitleAnimatedPage& page) { return page.GetTurningPage().GetCurrentFrame(); }
    // The turning front's first corner as the geometry holds it now.
    static float FrontX(const TitleAnimatedPage& page)
    {
        // This reads the vertex positions, not the frame number, so it shows a page whose clock
        // moved while its geometry stayed behind.
        return page.GetTurningPage().FindMesh("side0")->GetCurrentPositions()[0].x;
    }
};

TEST_F(TitleTurner, BuildsItsCameraAndBindsTheTargetsWithoutMakingThem)
{
    const int targets = Render::device->GetTargetCount();
    Render::RenderTargetHolder wide(200, 100, true, false);
    wide.BeginRender(Color(0, 0, 0, 255));
    // The page is constructed between BeginRender and EndRender on purpose: the camera takes its
    // aspect from the current target, here 200 / 100 = 2. The next page is made after EndRender
    // and gets the window's 800 / 600.
    auto inside = Make(TitleXml(), false);
    wide.EndRender();
    EXPECT_FLOAT_EQ(inside->GetCamera().GetProjection().aspect, 2.0f) << "the target current at construction";
    auto page = Make(TitleXml(), false);
    EXPECT_FLOAT_EQ(page->GetCamera().GetProjection().aspect, 800.0f / 600.0f);
    EXPECT_FLOAT_EQ(page->GetCamera().GetProjection().fov, -25.35f);
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::Uninitialised);
    EXPECT_EQ(Render::device->GetTargetCount(), targets + 1) << "only the test's own target";

    page->Init();
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::Idle);
    EXPECT_EQ(page->GetTurningPage().FindMesh("side0")->GetRenderTarget(), page->GetTarget(0));
    EXPECT_EQ(page->GetTurningPage().FindMesh("side1")->GetRenderTarget(), page->GetTarget(1));
    EXPECT_EQ(page->GetPageUnderneath().FindMesh("side0")->GetRenderTarget(), page->GetTarget(2));
    // The back of the page underneath gets no target; the other three mesh sides are bound to
    // targets 0, 1 and 2.
    EXPECT_EQ(page->GetPageUnderneath().FindMesh("side1")->GetRenderTarget(), nullptr);
    EXPECT_EQ(TitleAnimatedPage::GetRightSideOffset().x, 420.0f);
    // Binding gives the meshes their target holders only. The device count below is unchanged,
    // since the targets themselves are made when a side is first drawn.
    EXPECT_TRUE(page->NeedsRedraw()) << "no target made yet";
    EXPECT_EQ(Render::device->GetTargetCount(), targets + 1);
}

TEST_F(TitleTurner, ForwardDelayThenTheTurnAdvancesInTheUpdateThatPassesIt)
{
    auto page = Make();
    page->StartForward();
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::ForwardDelay);
    // Two steps of 0.25 add up to exactly 0.5 in floating point, so this tests the limit itself:
    // the delay has to be exceeded, not just reached.
    page->Update(0.25f);
    page->Update(0.25f);
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::ForwardDelay) << "0.5 s is not yet more than the delay";
    EXPECT_FLOAT_EQ(Frame(*page), 0.0f);
    page->Update(0.25f);
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::TurningForward);
    // Two seconds for 20 frames: the whole 0.25 s of that update moves 2.5 frames.
    EXPECT_NEAR(Frame(*page), 2.5f, 1e-4f);
    // Progress covers the forward half alone: 2.5 of the 10 frames up to the dividing frame.
    EXPECT_NEAR(page->GetProgress(), 0.25f, 1e-5f);
    // The remaining 7.5 frames take three updates of 2.5, and the loop allows one more.
    for (int i = 0; i < 4 && page->GetState() != TitleAnimatedPage::Idle; ++i)
        page->Update(0.25f);
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::Idle);
    EXPECT_FLOAT_EQ(Frame(*page), 10.0f) << "stopped at the dividing frame";
    EXPECT_FLOAT_EQ(page->GetProgress(), 1.0f);
    EXPECT_EQ(page->GetDelay(), 0.0f);
    EXPECT_EQ(page->GetElapsed(), 0.0f);
}

TEST_F(TitleTurner, BackwardTurnShowsTheDividingFrameDuringItsDelay)
{
    auto page = Make();
    page->StartForward();
    // The single step passes the 0.5 s delay and counts in full, which still leaves the page short
    // of frame 10.
    page->Update(0.75f);
    ASSERT_EQ(page->GetState(), TitleAnimatedPage::TurningForward);
    // Restarted while the forward half plays.
    page->StartBackward();
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::BackwardDelay);
    // Wherever the forward half had got to, the backward turn begins at the dividing frame.
    EXPECT_FLOAT_EQ(Frame(*page), 10.0f);
    // The quad reaches 1 to each side of its centre, so its first corner is at 31.5 - 1 = 30.5.
    EXPECT_FLOAT_EQ(FrontX(*page), Front(10).x - 1.0f) << "the geometry too";
    EXPECT_FLOAT_EQ(page->GetProgress(), 0.0f);
    page->Update(0.5f);
    EXPECT_FLOAT_EQ(Frame(*page), 10.0f);
    // This step passes the delay and moves 5 frames, from 10 to 15, which is half of the backward
    // half's 10 frames.
    page->Update(0.5f);
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::TurningBackward);
    EXPECT_NEAR(page->GetProgress(), 0.5f, 1e-5f);
    // A full second would lead to frame 25; the page stops at its last frame, 20.
    page->Update(1.0f);
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::Idle);
    EXPECT_FLOAT_EQ(Frame(*page), 20.0f);

    page->Reset();
    EXPECT_FLOAT_EQ(Frame(*page), 0.0f);
    EXPECT_FLOAT_EQ(page->GetProgress(), 0.0f);
    page->ReleaseMeshes();
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::Uninitialised);
    // Once the meshes are released, neither starting nor resetting brings the page out of
    // Uninitialised.
    page->StartForward();
    page->Reset();
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::Uninitialised);
}

TEST_F(TitleTurner, LightOnlyForTrueOrOne)
{
    const std::string light = "<light x='1' y='2' z='3'/><intensity_thresholds low='0.25' high='0.75'/>";
    // The value is matched exactly, so "TRUE" and an empty string both leave the light off.
    for (auto [text, on] : {std::pair{"true", true}, {"1", true}, {"TRUE", false}, {"yes", false}, {"", false}}) {
        auto page = Make(TitleXml(std::string("use_light='") + text + "'", light));
        EXPECT_EQ(page->UsesLight(), on) << text;
        EXPECT_EQ(page->GetTurningPage().FindMesh("side0")->IsLighting(), on) << text;
        EXPECT_EQ(page->GetLightDirection().x, on ? 1.0f : 0.0f) << text;
        // The light elements are present in every round, yet with the light off the direction
        // stays at x 0, z -1 and the high threshold at 1. They count only when use_light is on.
        EXPECT_EQ(page->GetLightDirection().z, on ? 3.0f : -1.0f) << text;
        EXPECT_EQ(page->GetIntensityHigh(), on ? 0.75f : 1.0f) << text;
    }
}

TEST_F(TitleTurner, SetTransformWithTimeMinusOneKeepsTheClock)
{
    auto page = Make();
    page->SetTransform(math::Vector3(2, 2, 2), math::Vector3(0, 0.5f, 0), math::Vector3(1, 0, 0), 0.25f);
    EXPECT_FLOAT_EQ(page->GetTurningPage().GetNormalizedTime(), 0.25f);
    page->SetTransform(math::Vector3(3, 3, 3), math::Vector3(), math::Vector3(0, 1, 0), -1.0f);
    EXPECT_FLOAT_EQ(page->GetTurningPage().GetNormalizedTime(), 0.25f);
    // One call moves both pages and both of their sides, but the time goes to the turning page
    // alone.
    EXPECT_EQ(page->GetPageUnderneath().FindMesh("side0")->GetScale().x, 3.0f);
    EXPECT_EQ(page->GetTurningPage().FindMesh("side1")->GetOffset().y, 1.0f);
    EXPECT_FLOAT_EQ(page->GetPageUnderneath().GetNormalizedTime(), 0.0f) << "the page underneath keeps its time";
}

TEST_F(TitleTurner, TargetsAreMadeAgainAtModelSizeAfterRelease)
{
    // Unequal sides would reveal a swapped width and height in the rectangle checked at the end.
    auto page = Make(TitleXml("model_width='48' model_height='32'"));
    const int targets = Render::device->GetTargetCount();
    RenderSides(*page, true);
    EXPECT_FALSE(page->NeedsRedraw());
    EXPECT_EQ(Render::device->GetTargetCount(), targets + 4);
    // Unforced, a side with its picture is not drawn again; one that lost it is.
    EXPECT_FALSE(page->BeginBackSide(false));
    // The flag is raised by hand to stand for a target that has lost its picture. Only that side
    // may then ask to be drawn, so the side underneath still answers false.
    page->GetTarget(1)->EnsureTarget()->needsContent = true;
    EXPECT_TRUE(page->NeedsRedraw());
    EXPECT_FALSE(page->BeginUnderSide(false));
    // This has to be an ASSERT, because FinishBackSide may follow only a Begin that returned true.
    ASSERT_TRUE(page->BeginBackSide(false));
    page->FinishBackSide();

    page->ReleaseRenderTargets();
    EXPECT_EQ(Render::device->GetTargetCount(), targets);
    EXPECT_TRUE(page->NeedsRedraw());
    // NeedsRedraw is true here although the unforced Begin refuses, so after a release the caller
    // has to force the sides to get pictures back.
    EXPECT_FALSE(page->BeginBackSide(false)) << "a missing target is not drawn unforced";
    RenderSides(*page, true);
    EXPECT_EQ(Render::device->GetTargetCount(), targets + 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(page->GetTarget(i)->HasTarget()) << i;
        EXPECT_EQ(page->GetTarget(i)->EnsureTarget()->GetRequestedRect(), IRect(0, 0, 48, 32)) << i;
    }
    EXPECT_FALSE(page->NeedsRedraw());
}

TEST_F(TitleTurner, ProgressWithAZeroDenominatorIsZero)
{
    // With the divide at frame 0 the forward half has no frames, and with 20 below the backward
    // half has none (20 - 20). Progress would divide by zero and must come out as 0.
    auto first = Make(TitleXml("dividing_frame='0'"));
    first->StartForward();
    first->Update(0.75f);
    EXPECT_EQ(first->GetProgress(), 0.0f);
    auto last = Make(TitleXml("dividing_frame='20'"));
    last->StartBackward();
    last->Update(0.25f);
    EXPECT_EQ(last->GetState(), TitleAnimatedPage::BackwardDelay);
    EXPECT_EQ(last->GetProgress(), 0.0f);

    // Only the two delay states start a turn.
    auto page = Make();
    // Asking for a turning state directly is ignored and the page stays Idle.
    page->Start(TitleAnimatedPage::TurningForward, 0.0f, 1.0f);
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::Idle);
    // A delay of 0 is passed by the first update of any length above zero.
    page->Start(TitleAnimatedPage::BackwardDelay, 0.0f, 0.5f);
    EXPECT_EQ(page->GetState(), TitleAnimatedPage::BackwardDelay);
    page->Update(0.25f);
    // The given duration for each half: 5 of the 10 frames in 0.25 s.
    EXPECT_NEAR(page->GetProgress(), 0.5f, 1e-5f);
}

TEST_F(TitleTurner, BadElementsLogAndTakeDefaults)
{
    // The capture has to exist before the page is made, because it is the reading of the element
    // that logs.
    files_test::LogCapture log;
    auto none = Make("<TitleAnimatedPage/>");
    EXPECT_EQ(none->GetState(), TitleAnimatedPage::Uninitialised) << "no target size";
    EXPECT_EQ(none->GetTarget(0), nullptr);
    for (const char* name : {"\"model_width\"", "\"filename\"", "\"dividing_frame\"", "\"use_light\"",
                             "\"min_alpha\"", "\"stat_page_ramka\"", "\"camera_offset\""})
        EXPECT_EQ(log.Count(name), 1) << name;
    EXPECT_EQ(none->GetCamera().scale.x, 1.0f);
    // Without a target size the page has no targets, so starting, updating, drawing and rendering
    // the sides must all do nothing.
    none->StartForward();
    none->Update(1.0f);
    none->Draw();
    RenderSides(*none, true);
    EXPECT_FALSE(none->NeedsRedraw());

    // An oversized width is refused in the same way as a missing one.
    auto huge = Make(TitleXml("model_width='100000'"));
    EXPECT_EQ(huge->GetState(), TitleAnimatedPage::Uninitialised);

    // A mesh file that gives no page: the turn ends at once after its delay and draws nothing.
    auto empty = Make(TitleXml("filename='missing.xml'"));
    // A missing mesh does not stop Init, because the target sizes are good.
    EXPECT_EQ(empty->GetState(), TitleAnimatedPage::Idle);
    empty->StartForward();
    empty->Update(0.25f);
    EXPECT_EQ(empty->GetState(), TitleAnimatedPage::ForwardDelay);
    // The delay is passed at 0.75 s, and with no frames to play the page goes straight to Idle.
    empty->Update(0.5f);
    EXPECT_EQ(empty->GetState(), TitleAnimatedPage::Idle);
    Clear();
    empty->Draw();
    EXPECT_EQ(Pixel(400, 300), kittest::kBlack);
}

TEST_F(TitleTurner, HalfWayTheFacesShowOnlyTheirFramesOfTheContents)
{
    auto page = Make();
    RenderSides(*page, true);
    page->StartForward();
    // The first 0.5 s only reaches the delay; the second passes it and moves 5 frames. At frame 5
    // the turning faces are at x 16.5 and -16.5, far outside the view, so only the page underneath
    // shows.
    page->Update(0.5f);
    page->Update(0.5f);
    ASSERT_NEAR(Frame(*page), 5.0f, 1e-4f);
    Clear();
    page->Draw();
    // The page underneath spans 467 .. 733 by 167 .. 433 on the screen, 64
    // target pixels over 266.7: its frame 16 .. 48 lies at 533 .. 667 and 233 .. 367.
    EXPECT_TRUE(IsRed(Pixel(600, 300)));
    EXPECT_TRUE(IsRed(Pixel(540, 240)));
    EXPECT_TRUE(IsRed(Pixel(660, 360)));
    for (int y = 150; y < 450; y += 6)
        for (int x = 40; x < 760; x += 6)
            if (!(x > 530 && x < 670 && y > 230 && y < 370)) {
                // The excluded box is 3 pixels wider than the frame, which leaves room for
                // filtering at its edge. ASSERT stops at the first stray pixel instead of
                // reporting every point of the grid.
                ASSERT_FALSE(IsRed(Pixel(x, y))) << x << "," << y;
            }
    // This point is on the page but outside its frame, so the right page's own blue shows there.
    ExpectColor(Pixel(500, 200), 0, 0, 255);
    ExpectColor(Pixel(300, 300), 0, 0, 0);

    // At the dividing frame the back lies at 67 .. 333 with the left frame 8 .. 28
    // by 8 .. 48: 100 .. 184 by 200 .. 367.
    page->Update(1.0f);
    ASSERT_EQ(page->GetState(), TitleAnimatedPage::Idle);
    Clear();
    page->Draw();
    EXPECT_TRUE(IsRed(Pixel(140, 280)));
    ExpectColor(Pixel(250, 280), 128, 128, 128);
    // The scan stops at x 360 because the page underneath still shows red on the right.
    for (int y = 150; y < 450; y += 6)
        for (int x = 40; x < 360; x += 6)
            if (!(x > 96 && x < 188 && y > 196 && y < 370)) {
                ASSERT_FALSE(IsRed(Pixel(x, y))) << x << "," << y;
            }
}

}  // namespace
