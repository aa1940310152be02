// The camera's edge test and target, the mover it starts, and the mover
// offset from the book's map.

#include <gtest/gtest.h>

#include "chain_support.h"
#include "game/field/FieldView.h"

namespace {

using playtest::ChainTest;
using playtest::IdleController;
using playtest::PlainReceiver;

class CameraTest : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        FieldServices::Get().controllers.FieldMover = [this](GameField* f, float speed) {
            movers.push_back(speed);
            return std::unique_ptr<GameFieldController>(new IdleController("FieldMover", f));
        };
    }
    // A board of `cols` x `rows` squares at column and row 0.
    void Board(int cols, int rows)
    {
        std::vector<std::string> lines(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), 'A'));
        Lay(lines);
    }
    std::vector<float> movers;
};

TEST_F(CameraTest, ARightGapPullsTheViewByTheGapLessThirtyAndTwoGapsSplitEvenly)
{
    // 25 columns end at 1100 px; a view at 420 shows 120 px past them.
    Board(25, 40);
    float x = 420, y = 440;
    int mode = 0;
    EXPECT_TRUE(field->AdjustCameraTarget(x, y, mode));
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(x, 330) << "pulled by the gap less 30 px";
    EXPECT_EQ(y, 440);

    // Ten columns from column 10 in a view from 200: 240 px empty on the
    // left, 120 px on the right; the board ends up in the middle.
    std::vector<std::string> rows(15, std::string(10, '.') + std::string(10, 'A'));
    Lay(rows);
    x = 200;
    y = 0;
    field->AdjustCameraTarget(x, y, mode);
    EXPECT_EQ(x + 400, 660);
}

TEST_F(CameraTest, AOneCellGapCountsAsBoard)
{
    Lay({"AA.AA", "AA.AA", "AA.AA"});
    EXPECT_FALSE(field->IsLineEmpty(2, 0, 0, 1, 3));
    Lay({"AA..A", "AA..A", "AA..A"});
    EXPECT_TRUE(field->IsLineEmpty(2, 0, 0, 1, 3));
    // The walk stops at the table's edge.
    EXPECT_TRUE(field->IsLineEmpty(195, 0, 1, 0, 40));
    EXPECT_TRUE(field->IsLineEmpty(-5, 0, 1, 0, 2));
}

TEST_F(CameraTest, InReachOfTheReceiverTheCameraCentresOnIt)
{
    Board(60, 60);
    field->receivers.push_back(std::make_unique<PlainReceiver>(40, 40, 3, 3));
    field->headNearReceiver = true;
    float x = 0, y = 0;
    int mode = 0;
    field->AdjustCameraTarget(x, y, mode);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(x, 40 * 44 + 66 - FieldViewRect.width / 2);
    EXPECT_EQ(y, 40 * 44 + 66 - FieldViewRect.height / 2);
}

TEST_F(CameraTest, NoMoverInTheFirstTenthOfASecondWithABonusArmedOrWithinTheLimit)
{
    Board(60, 60);
    field->energyStarted = true;
    field->firstPressDone = true;
    field->energyHead = IPoint(40, 40);
    field->playTime = 0.05f;
    field->UpdateCamera();
    EXPECT_TRUE(movers.empty());
    field->playTime = 1;
    field->activeBonus = 0;
    field->UpdateCamera();
    EXPECT_TRUE(movers.empty());
    field->activeBonus = -1;
    // The smoothed target within 132 px of the scroll: no mover.
    field->UpdateCamera();
    field->scroll = field->cameraTarget + FPoint(100, 0);
    field->smoothedTarget = field->cameraTarget;
    field->UpdateCamera();
    EXPECT_FALSE(field->cameraAdjusted);
    EXPECT_TRUE(movers.empty());
    field->scroll = field->cameraTarget + FPoint(140, 0);
    field->UpdateCamera();
    ASSERT_EQ(movers.size(), 1u);
    EXPECT_FLOAT_EQ(movers[0], field->energyFlowRate / 6 * 0.7f);
    EXPECT_EQ(field->lastCameraHead, IPoint(40, 40));
    // Near the board's edge the target is adjusted: the limit is 22 px.
    Core::kernel.Clear();
    field->controllers.clear();
    field->energyHead = IPoint(58, 30);
    field->scroll = field->smoothedTarget;
    field->UpdateCamera();
    movers.clear();
    ASSERT_TRUE(field->cameraAdjusted);
    field->smoothedTarget = field->cameraTarget;
    field->scroll = field->cameraTarget + FPoint(20, 0);
    field->UpdateCamera();
    EXPECT_TRUE(movers.empty());
    field->scroll = field->cameraTarget + FPoint(25, 0);
    field->UpdateCamera();
    EXPECT_EQ(movers.size(), 1u);
}

TEST_F(CameraTest, WithMoveProgressOneTheMoverOffsetIsZero)
{
    Board(10, 8);
    field->FindUsedArea();
    EXPECT_EQ(field->firstUsedColumn, 0);
    EXPECT_EQ(field->usedColumnsEnd, 10);
    field->moveProgress = 1;
    field->UpdateMoverOffset();
    EXPECT_EQ(field->moverOffset, FPoint(0, 0));
    const math::Vector3 c = field->levelMap.translation;
    field->moveProgress = 0;
    field->UpdateMoverOffset();
    EXPECT_FLOAT_EQ(field->moverOffset.x, -c.x);
    EXPECT_FLOAT_EQ(field->moverOffset.y, -c.y);
    EXPECT_EQ(field->levelMap.translation.x, 0.0f);
    // A single column takes its extent as one.
    Board(1, 8);
    field->FindUsedArea();
    field->UpdateMoverOffset();
    EXPECT_TRUE(std::isfinite(field->moverOffset.x));
}

}  // namespace
