// The morphing grid's mesh: building and checking triangles, "auto edges",
// node editing, the view, and presses, drags and the wheel.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <SDL_keyboard.h>
#include <tinyxml.h>

#include "foundation/files_fixture.h"
#include "tools/editors/MorphingGrid.h"

namespace {

using Node = MorphingGrid::Node;

// A client rectangle of 220 x 120 at (0, 0): a picture of 200 x 100 texels at
// scale 1 placed at (10, 10), so texel (x, y) shows at screen (x + 10.5, y + 10.5).
std::unique_ptr<MorphingGrid> MakeGrid(int width = 220, int height = 120)
{
    // The document dies when this function returns while the grid lives on, so the grid's
    // constructor must have taken all it needs from the element.
    TiXmlDocument document;
    const std::string xml = "<MorphingGrid name=\"G\"><clientrect x=\"0\" y=\"0\" width=\"" + std::to_string(width) +
                            "\" height=\"" + std::to_string(height) + "\"/></MorphingGrid>";
    document.Parse(xml.c_str());
    return std::make_unique<MorphingGrid>("G", document.RootElement());
}

// The fields not set here, among them p and q, keep what Node itself gives them.
Node At(float x, float y)
{
    Node n;
    n.x = x;
    n.y = y;
    return n;
}

// The ends are compared as stored, lower index first, and are not sorted here. A call such as
// HasEdge(grid, 3, 1) would find nothing, and an EXPECT_FALSE on it would prove nothing.
bool HasEdge(const MorphingGrid& grid, int lo, int hi)
{
    for (const auto& e : grid.Edges())
        if (e.lo == lo && e.hi == hi)
            return true;
    return false;
}

// The cast drops the half: texel (50, 40) shows at (60.5, 50.5) and gives the pixel (60, 50). A
// press there therefore maps back to texel (49.5, 39.5).
IPoint Screen(float x, float y) { return IPoint(static_cast<int>(x + 10.5f), static_cast<int>(y + 10.5f)); }

TEST(MorphingGrid, NewGridViewsItsFourCornersWithoutEdges)
{
    auto grid = MakeGrid();
    EXPECT_EQ(grid->GetMode(), 5);
    ASSERT_EQ(grid->Nodes().size(), 4u);
    // The corners run round the picture from the top left, and the later tests rely on these
    // indices 0 to 3. The last texel of 200 is 199.
    const float corners[4][2] = {{0, 0}, {199, 0}, {199, 99}, {0, 99}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(grid->Nodes()[k].x, corners[k][0]);
        EXPECT_EQ(grid->Nodes()[k].y, corners[k][1]);
    }
    EXPECT_TRUE(grid->Edges().empty());
    EXPECT_FALSE(grid->IsValid());
    EXPECT_EQ(grid->PictureRect().x, 10);
    EXPECT_EQ(grid->PictureRect().width, 200);
    // Viewing ignores "auto edges".
    grid->AcceptMessage(Message("auto edges"));
    EXPECT_TRUE(grid->Edges().empty());
}

TEST(MorphingGrid, AutoEdgesNeedsANodeAwayFromTheCorners)
{
    auto grid = MakeGrid();
    grid->SetMode(0);
    grid->AutoEdges();
    EXPECT_TRUE(grid->Edges().empty());
    EXPECT_FALSE(grid->IsValid());

    // The four corners hold indices 0 to 3, so this node becomes node 4.
    grid->AddNode(At(90, 40));
    grid->AutoEdges();
    EXPECT_EQ(grid->Nodes().size(), 5u);
    // Four sides and four spokes to node 4, the same as 3 * 5 - 3 - 4.
    EXPECT_EQ(grid->Edges().size(), 8u);
    EXPECT_TRUE(grid->IsValid());
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(HasEdge(*grid, k, 4)) << k;
    EXPECT_EQ(grid->TriangleKeys().size(), 4u);
}

TEST(MorphingGrid, AutoEdgesMakesAValidDelaunayMesh)
{
    auto grid = MakeGrid();
    grid->SetMode(0);
    // With the corners these make 12 nodes, of which 11 stay. (100, 0) and (0, 50) lie on the
    // border, so the hull has 6 nodes and the mesh 33 - 3 - 6 = 24 edges.
    const float points[][2] = {{100, 50}, {30, 20}, {160, 80}, {50, 75}, {150, 25}, {100, 0}, {0, 50}, {101, 51.5f}};
    for (const auto& p : points)
        grid->AddNode(At(p[0], p[1]));
    grid->AutoEdges();
    // (101, 51.5) lies within 3 texels of (100, 50) and goes.
    EXPECT_EQ(grid->Nodes().size(), 11u);
    EXPECT_TRUE(grid->IsValid());
    // A triangulation of n nodes with b on the hull: 3n - 3 - b edges.
    EXPECT_EQ(grid->Edges().size(), 3u * 11 - 3 - 6);
    for (const auto& e : grid->Edges()) {
        // A negative index means that no triangle lies on that side. Hull edges have just one
        // triangle, hence no second third node to test against.
        if (e.first >= 0 && e.second >= 0) {
            EXPECT_TRUE(grid->KeepsDelaunay(grid->ThirdNode(e.first, e), e.hi, e.lo, grid->ThirdNode(e.second, e)))
                << e.lo << "-" << e.hi;
        }
    }
    // The flips keep the triangles as the edges rebuild them.
    const auto keys = grid->TriangleKeys();
    // keys is a copy, so the triangles rebuilt here are compared with those the flips left, not
    // with themselves.
    grid->Validate();
    EXPECT_EQ(grid->TriangleKeys(), keys);
}

TEST(MorphingGrid, FlipTakesTheShorterDiagonalOfAThinQuad)
{
    auto grid = MakeGrid();
    grid->SetMode(0);
    grid->ClearNodes();
    // The nodes go straight into the list, past AddNode and its snapping. Diagonal 0-2 is 200 long
    // and 1-3 only 60. The circle through nodes 0, 1 and 2 has its centre at (100, 125) and radius
    // 125; node 3 is 65 from that centre, thus inside, so 0-2 breaks the Delaunay rule.
    for (const auto& p : {At(0, 50), At(100, 0), At(200, 50), At(100, 60)})
        grid->Nodes().push_back(p);
    // The first pair fixes the type of the list, which lets the others be plain braces.
    for (auto e : {std::make_pair(0, 1), {1, 2}, {2, 3}, {0, 3}, {0, 2}})
        grid->AppendEdge(e.first, e.second);
    ASSERT_TRUE(grid->Validate());
    grid->FlipToDelaunay();
    EXPECT_TRUE(HasEdge(*grid, 1, 3));
    EXPECT_FALSE(HasEdge(*grid, 0, 2));
    EXPECT_EQ(grid->TriangleKeys(), (std::set<MorphingGrid::Key>{{0, 1, 3}, {1, 2, 3}}));
}

TEST(MorphingGrid, AddedNodesSnapToBordersWithinATolerance)
{
    auto grid = MakeGrid();
    grid->SetMode(0);
    // The tolerance lies between 0.00005, which snaps, and 0.0002, which does not. Each coordinate
    // is judged on its own, so the second node snaps in x but keeps its y.
    grid->AddNode(At(0.00005f, 98.99995f));
    grid->AddNode(At(198.99995f, 0.0002f));
    EXPECT_EQ(grid->Nodes()[4].x, 0.0f);
    EXPECT_EQ(grid->Nodes()[4].y, 99.0f);
    EXPECT_EQ(grid->Nodes()[5].x, 199.0f);
    EXPECT_EQ(grid->Nodes()[5].y, 0.0002f);
    // One coordinate near a border is enough; y = 50 is far from both of its own.
    EXPECT_TRUE(grid->IsNearBorder(0.00005f, 50.0f));
    EXPECT_FALSE(grid->IsNearBorder(1.0f, 50.0f));
    // Only in mode 0.
    grid->SetMode(4);
    grid->AddNode(At(50, 50));
    EXPECT_EQ(grid->Nodes().size(), 6u);
}

TEST(MorphingGrid, AutoEdgesDropsTheLaterOfTwoNearNodes)
{
    auto grid = MakeGrid();
    grid->SetMode(0);
    grid->AddNode(At(80, 40));
    grid->AddNode(At(82, 40));
    grid->AutoEdges();
    ASSERT_EQ(grid->Nodes().size(), 5u);
    EXPECT_EQ(grid->Nodes()[4].x, 80.0f);
}

TEST(MorphingGrid, SegmentsCrossOnlyThroughTheirInsides)
{
    auto grid = MakeGrid();
    // Without the corners the nodes below are numbered from 0, as the cases expect.
    grid->ClearNodes();
    for (const auto& p : {At(0, 0), At(10, 10), At(0, 10), At(10, 0), At(5, 5), At(20, 20), At(5, 0), At(15, 0),
                          At(10, 20)})
        grid->Nodes().push_back(p);
    // Segment a-b is tested against c-d, all four being node indices. On one line a shared stretch
    // counts: 0-3 covers x from 0 to 10 and 6-7 from 5 to 15, so they cross. Off one line, an end
    // that merely touches the other segment does not.
    struct Case {
        int a, b, c, d;
        bool cross;
    } cases[] = {
        {0, 1, 2, 3, true},   // the diagonals of a square
        {0, 1, 1, 3, false},  // sharing an end
        {0, 1, 0, 1, false},  // the same segment
        {0, 1, 4, 5, true},   // on one line, overlapping
        {0, 4, 4, 1, false},  // on one line, end to end
        {0, 3, 6, 7, true},   // on one line, one end inside
        {0, 3, 7, 3, false},  // on one line, meeting at 3
        {2, 1, 0, 3, false},  // parallel
        {3, 4, 1, 8, false},  // would meet beyond an end
        {2, 3, 4, 8, false},  // touching at (5, 5), an end of the second
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->SegmentsCross(c.a, c.b, c.c, c.d), c.cross) << c.a << c.b << " " << c.c << c.d;
}

TEST(MorphingGrid, ConnectingRefusesCrossingsAndTakesTouchingEdges)
{
    auto grid = MakeGrid();
    grid->SetMode(2);
    grid->ConnectNodes(0, 2);
    EXPECT_TRUE(HasEdge(*grid, 0, 2));
    grid->ConnectNodes(3, 1);  // crosses the diagonal
    EXPECT_FALSE(HasEdge(*grid, 1, 3));
    // The ends come higher index first here, yet the edge is found as 0-1 below: connecting sorts
    // them.
    grid->ConnectNodes(1, 0);  // touches it at node 0
    grid->ConnectNodes(2, 1);
    EXPECT_TRUE(HasEdge(*grid, 0, 1));
    EXPECT_TRUE(HasEdge(*grid, 1, 2));
    grid->ConnectNodes(0, 1);  // exists
    grid->ConnectNodes(2, 2);
    EXPECT_EQ(grid->Edges().size(), 3u);
    // These two edges close the second triangle, 0-2-3. The mesh counts as valid with no call to
    // Validate by the test.
    grid->ConnectNodes(2, 3);
    grid->ConnectNodes(3, 0);
    EXPECT_TRUE(grid->IsValid());
    grid->SetMode(3);
    // Without 0-3 the edges 0-2 and 2-3 bound no triangle, so the mesh is no longer valid though
    // four edges remain.
    grid->DisconnectNodes(3, 0);
    EXPECT_FALSE(grid->IsValid());
    EXPECT_EQ(grid->Edges().size(), 4u);
}

TEST(MorphingGrid, DeletingANodeRenumbersTheEdgesAbove)
{
    auto grid = MakeGrid();
    grid->SetMode(0);
    grid->AddNode(At(100, 50));
    grid->Edges().clear();
    for (auto e : {std::make_pair(0, 3), {1, 4}, {3, 4}, {2, 4}, {1, 2}})
        grid->AppendEdge(e.first, e.second);
    grid->SetMode(1);
    // Edges 2-4 and 1-2 go with their node, and indices above 2 drop by one: 0-3 becomes 0-2, 1-4
    // becomes 1-3 and 3-4 becomes 2-3.
    grid->DeleteNode(2);
    ASSERT_EQ(grid->Nodes().size(), 4u);
    ASSERT_EQ(grid->Edges().size(), 3u);
    EXPECT_TRUE(HasEdge(*grid, 0, 2));
    EXPECT_TRUE(HasEdge(*grid, 1, 3));
    EXPECT_TRUE(HasEdge(*grid, 2, 3));
    EXPECT_EQ(grid->Nodes()[3].x, 100.0f);
}

TEST(MorphingGrid, ZoomStopsAboveATenthAndPanningStaysInThePicture)
{
    auto grid = MakeGrid();
    for (int i = 0; i < 3; ++i)
        grid->AcceptMessage(Message("zoom in"));
    EXPECT_NEAR(grid->GetZoom(), 0.512f, 1e-6f);
    // Each step multiplies the zoom by 0.8. These eight make eleven requests in all, but the
    // eleventh would give about 0.086, below a tenth, and is refused; the zoom stays at 0.8 to the
    // tenth, about 0.107.
    for (int i = 3; i < 11; ++i)
        grid->AcceptMessage(Message("zoom in"));
    EXPECT_NEAR(grid->GetZoom(), std::pow(0.8f, 10.0f), 1e-5f);
    // The centre is a fraction of the picture, and a step is a fifth of the visible part: 0.5 -
    // 0.0215 = 0.4785.
    grid->AcceptMessage(Message("cliprect left"));
    EXPECT_NEAR(grid->GetViewCentre().x, 0.5f - 0.2f * grid->GetZoom(), 1e-6f);
    // About 21 steps of 0.0215 lead from 0.5 to the limit, so 30 surely reach it. At half the zoom
    // from the edge, the view just touches the picture's border.
    for (int i = 0; i < 30; ++i)
        grid->AcceptMessage(Message("cliprect down"));
    EXPECT_NEAR(grid->GetViewCentre().y, grid->GetZoom() / 2.0f, 1e-6f);
    // Two requests more than the ten steps taken show that the zoom stops at exactly 1. The whole
    // picture is then in view, which leaves 0.5 as the only centre and makes the pan below do
    // nothing.
    for (int i = 0; i < 12; ++i)
        grid->AcceptMessage(Message("zoom out"));
    EXPECT_EQ(grid->GetZoom(), 1.0f);
    EXPECT_EQ(grid->GetViewCentre().x, 0.5f);
    grid->AcceptMessage(Message("cliprect left"));
    EXPECT_EQ(grid->GetViewCentre().x, 0.5f);
    EXPECT_EQ(grid->GetViewCentre().y, 0.5f);
}

TEST(MorphingGrid, ScreenAndPictureMappingsAreInverse)
{
    auto grid = MakeGrid();
    // Unzoomed, a screen point maps to itself. The result still contains the picture's corner and
    // the half texel, so it is not a texel index, whereas ImageToScreen takes texels.
    EXPECT_EQ(grid->ScreenToImage(FPoint(37, 81)).x, 37.0f);
    EXPECT_EQ(grid->ImageToScreen(20, 30).x, 30.5f);
    // The zoom comes first because a full view has no room to pan.
    grid->Zoom(0.5f);
    grid->Pan(0.4f, 0.0f);
    const FPoint screen = grid->ImageToScreen(150, 60);
    const FPoint back = grid->ScreenToImage(screen);
    // Unzoomed picture coordinates: texel + half a texel + the picture's corner.
    EXPECT_NEAR(back.x, 150.5f + 10.0f, 1e-3f);
    EXPECT_NEAR(back.y, 60.5f + 10.0f, 1e-3f);
}

class MorphingGridInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid_ = MakeGrid();
        // Without this press each test's first click would be spent on taking the focus.
        EXPECT_TRUE(grid_->MouseDown(IPoint(100, 60)));  // the first press only focuses
        EXPECT_TRUE(grid_->IsFocused());
    }
    // SDL keeps the modifier state for the whole process, so a Shift left set would reach later
    // tests.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }
    // Update stands for the time the button is held and must come between press and release. The
    // move precedes the release, as the grid would see it from a real pointer.
    void Click(const IPoint& down, const IPoint& up, float held = 0.1f)
    {
        grid_->MouseDown(down);
        grid_->Update(held);
        grid_->MouseMove(up);
        grid_->MouseUp(up);
    }
    std::unique_ptr<MorphingGrid> grid_;
};

TEST_F(MorphingGridInput, AShortPressReleasedElsewhereIsAClick)
{
    EXPECT_FALSE(grid_->MouseDown(IPoint(500, 60)));
    grid_->AcceptMessage(Message("add nodes"));
    Click(Screen(50, 40), Screen(120, 70), 0.2f);
    ASSERT_EQ(grid_->Nodes().size(), 5u);
    // The node goes where the press was, not the release: pixel 60 less 10.5 is 49.5.
    EXPECT_EQ(grid_->Nodes()[4].x, 49.5f);  // half a texel below the press
    EXPECT_EQ(grid_->Nodes()[4].y, 39.5f);
    // Held longer and moved: no click.
    Click(Screen(150, 40), Screen(120, 70), 0.3f);
    EXPECT_EQ(grid_->Nodes().size(), 5u);
    // A click on a node adds none.
    Click(Screen(50, 40), Screen(50, 40), 1.0f);
    // This one is held for a second but does not move, so time alone does not rule out a click;
    // the node already there does.
    EXPECT_EQ(grid_->Nodes().size(), 5u);
}

TEST_F(MorphingGridInput, EdgeModesSelectThenConnectOrDisconnect)
{
    grid_->AcceptMessage(Message("connect nodes"));
    Click(Screen(0, 0), Screen(0, 0));
    EXPECT_EQ(grid_->GetSelection(), 0);
    Click(Screen(199, 99), Screen(199, 99));
    EXPECT_TRUE(HasEdge(*grid_, 0, 2));
    EXPECT_EQ(grid_->GetSelection(), -1);
    grid_->AcceptMessage(Message("disconnect nodes"));
    // The nodes are clicked in the opposite order to the connecting, which must not matter.
    Click(Screen(199, 99), Screen(199, 99));
    Click(Screen(0, 0), Screen(0, 0));
    EXPECT_TRUE(grid_->Edges().empty());
    grid_->AcceptMessage(Message("del nodes"));
    Click(Screen(199, 0), Screen(199, 0));
    EXPECT_EQ(grid_->Nodes().size(), 3u);
}

TEST_F(MorphingGridInput, DraggingMovesANodeUnlessItFoldsItsFan)
{
    grid_->SetMode(0);
    grid_->AddNode(At(100, 50));
    grid_->AutoEdges();
    ASSERT_TRUE(grid_->IsValid());
    grid_->AcceptMessage(Message("move nodes"));
    grid_->MouseDown(Screen(100, 50));
    // Held for 0.3 seconds, the press is too long to pass as a click once the pointer moves.
    grid_->Update(0.3f);
    grid_->MouseMove(Screen(120, 60));
    EXPECT_EQ(grid_->Nodes()[4].x, 120.0f);
    EXPECT_EQ(grid_->Nodes()[4].y, 60.0f);
    // Beyond the border line between corners 1 and 2 the fan would fold.
    grid_->MouseMove(Screen(199, 60));
    // A refused move leaves the node at its last accepted place, not back where the drag began.
    EXPECT_EQ(grid_->Nodes()[4].x, 120.0f);
    grid_->MouseUp(Screen(199, 60));
    EXPECT_TRUE(grid_->IsValid());
    EXPECT_EQ(grid_->GetSelection(), -1);  // a drag is no click
}

TEST_F(MorphingGridInput, TheWheelChangesPOrWithShiftQ)
{
    grid_->AcceptMessage(Message("move nodes"));
    Click(Screen(199, 99), Screen(199, 99));
    ASSERT_EQ(grid_->GetSelection(), 2);
    // A wheel step is worth 0.05, so two give 0.1.
    grid_->MouseWheel(2);
    EXPECT_NEAR(grid_->Nodes()[2].p, 0.1f, 1e-6f);
    SDL_SetModState(KMOD_LSHIFT);
    grid_->MouseWheel(1);
    EXPECT_NEAR(grid_->Nodes()[2].q, 0.05f, 1e-6f);
    grid_->MouseWheel(-1);
    EXPECT_EQ(grid_->Nodes()[2].q, 0.0f);
    // Not focused: nothing.
    grid_->SetFocus(false);
    // Shift is still set, so a wheel step that got through would show in q.
    grid_->MouseWheel(1);
    EXPECT_EQ(grid_->Nodes()[2].q, 0.0f);
}

TEST(MorphingGrid, SmallClientRectanglesAreWidened)
{
    // The capture must exist before the grid, since the message is logged while the grid is built.
    files_test::LogCapture log;
    auto grid = MakeGrid(15, 400);
    EXPECT_EQ(grid->ClientRect().width, 21);
    EXPECT_EQ(grid->ImageWidth(), 1);
    EXPECT_EQ(log.Count("20 pixels or less"), 1);
    grid->SetMode(0);
    // With 21 - 20 = 1 texel of width, all four corners have x = 0.
    grid->AutoEdges();  // corners on one line: no mesh, no crash
    EXPECT_FALSE(grid->IsValid());
}

TEST(MorphingGrid, CopyScalesNodesToTheOwnPicture)
{
    auto source = MakeGrid();
    auto copy = MakeGrid(120, 220);  // 100 x 200 texels
    source->SetMode(0);
    source->AddNode(At(100, 50));
    source->AutoEdges();
    // A highlight is set first so that the copy can be seen to clear it.
    copy->SetHighlight(3);
    copy->CopyFrom(*source);
    ASSERT_EQ(copy->Nodes().size(), 5u);
    EXPECT_EQ(copy->Nodes()[4].x, 50.0f);
    EXPECT_EQ(copy->Nodes()[4].y, 100.0f);
    // Scaling alone would give 199 * 0.5 = 99.5 and 99 * 2 = 198, both off the corner, while the
    // inner node is simply halved in x and doubled in y.
    EXPECT_EQ(copy->Nodes()[2].x, 99.0f);  // corners land on corners
    EXPECT_EQ(copy->Nodes()[2].y, 199.0f);
    EXPECT_TRUE(copy->IsValid());
    EXPECT_EQ(copy->GetHighlight(), -1);
}

}  // namespace
