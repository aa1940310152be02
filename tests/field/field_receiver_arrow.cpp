// The receiver arrow: the walk down the distance map to the view's margin,
// its first jump and later glide, the short turn, the dimming under the mouse
// and the messages that forbid and allow it.

#include "game_widgets/kit_support.h"

#include <cmath>

#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "gui/ControllerManager.h"

namespace {

class ReceiverArrow : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        field_->usedWidth = 60;
        field_->usedHeight = 10;
        field_->ResetReceiverArrow();
        SetMousePos(IPoint(0, 599));
    }
    void TearDown() override
    {
        field_.reset();
        Core::kernel.Clear();
        FieldServices::Get() = FieldServices();
        KitTest::TearDown();
    }
    // The receiver at column `receiverCol`: one step less per column towards it.
    void DistanceTowards(int receiverCol)
    {
        for (int c = 0; c < 60; ++c)
            for (int r = 0; r < 10; ++r)
                field_->SetReceiverDistance(c, r, static_cast<float>(std::abs(receiverCol - c)));
    }
    std::unique_ptr<GameField> field_;
};

TEST_F(ReceiverArrow, AWayOutOfViewPlacesItAtTheMarginAndItGlidesAfterwards)
{
    DistanceTowards(59);
    field_->energyHead = IPoint(2, 5);
    field_->UpdateReceiverArrow(0.1f);
    // The way leaves on the right: the arrow stands at the inner margin
    // (800 - 66), level with the head, pointing right; it starts to fade in.
    EXPECT_NEAR(field_->arrowPosition.x, 734.0f, 1.0f);
    EXPECT_NEAR(field_->arrowPosition.y, 5 * 44 + 22, 0.5f);
    EXPECT_NEAR(field_->arrowAngle, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(field_->arrowFadeDir, 1.0f);
    EXPECT_TRUE(field_->arrowMoving);
    field_->UpdateReceiverArrow(0.1f);
    EXPECT_NEAR(field_->arrowFade, 0.2f, 1e-5f);

    // Once on target it has settled.
    EXPECT_FALSE(field_->arrowMoving);

    // A head two rows up while the view moves: the arrow glides halfway there in 0.1 s.
    field_->fieldMoving = true;
    field_->arrowPosition = FPoint(734, 242);
    field_->arrowHistory.clear();
    field_->energyHead = IPoint(2, 7);
    field_->UpdateReceiverArrow(0.1f);
    EXPECT_NEAR(field_->arrowPosition.y, 242 + 0.5f * (330 - 242), 0.5f);
    EXPECT_TRUE(field_->arrowMoving);

    // Settled, it stands still until the view moves.
    field_->fieldMoving = false;
    field_->arrowMoving = false;
    field_->energyHead = IPoint(2, 3);
    const FPoint settled = field_->arrowPosition;
    field_->UpdateReceiverArrow(0.1f);
    EXPECT_EQ(field_->arrowPosition, settled);
    field_->fieldMoving = true;
    field_->UpdateReceiverArrow(0.1f);
    EXPECT_LT(field_->arrowPosition.y, settled.y);
}

TEST_F(ReceiverArrow, AReceiverInViewEndsTheWalkAndTheArrowFadesOut)
{
    DistanceTowards(8);
    field_->energyHead = IPoint(2, 5);
    field_->arrowFadeDir = 1;
    field_->arrowFade = 1;
    field_->UpdateReceiverArrow(0.1f);
    EXPECT_FLOAT_EQ(field_->arrowFadeDir, -1.0f);
    EXPECT_FLOAT_EQ(field_->arrowPosition.x, -500.0f) << "not placed";
    for (int i = 0; i < 6; ++i)
        field_->UpdateReceiverArrow(0.1f);
    EXPECT_FLOAT_EQ(field_->arrowFade, 0.0f);

    // Near the receiver in play, and after the win, it fades out without a walk.
    DistanceTowards(59);
    for (int near : {0, 1}) {
        field_->ResetReceiverArrow();
        field_->arrowFadeDir = 1;
        field_->firstPressDone = near == 0;
        field_->won = near == 1;
        field_->energyHead = IPoint(near == 0 ? 52 : 2, 5);
        field_->scroll = FPoint(near == 0 ? 2000 : 0, 0);
        field_->UpdateReceiverArrow(0.1f);
        EXPECT_FLOAT_EQ(field_->arrowFadeDir, -1.0f) << near;
    }
}

TEST_F(ReceiverArrow, AHeadOutsideTheViewLeavesItAlone)
{
    DistanceTowards(59);
    field_->energyHead = IPoint(2, 5);
    field_->scroll = FPoint(400, 0);
    field_->UpdateReceiverArrow(0.1f);
    EXPECT_FLOAT_EQ(field_->arrowPosition.x, -500.0f);
    EXPECT_FLOAT_EQ(field_->arrowFadeDir, -1.0f);
    EXPECT_TRUE(field_->arrowHistory.empty());
}

TEST_F(ReceiverArrow, ItTurnsTheShortWayRound)
{
    DistanceTowards(59);
    field_->energyHead = IPoint(2, 5);
    field_->arrowPosition = FPoint(734, 242);
    // Pointing just below the right, as an angle near a full turn.
    field_->arrowAngle = 6.2f;
    field_->UpdateReceiverArrow(0.1f);
    // The new angle 0 is taken as 2 pi: halfway there, not back through pi.
    EXPECT_NEAR(field_->arrowAngle, 6.2f + 0.5f * (6.2831853f - 6.2f), 1e-3f);
}

TEST_F(ReceiverArrow, ItDimsUnderTheMouseAndRecovers)
{
    field_->arrowMoving = false;
    field_->arrowPosition = FPoint(300, 200);
    field_->arrowAngle = 0;
    field_->fieldTime = 0;  // bounce 10: drawn at (310, 200), hit round (320, 190)
    SetMousePos(IPoint(330, 195));
    for (int i = 0; i < 5; ++i)
        field_->UpdateReceiverArrow(0.05f);
    EXPECT_NEAR(field_->arrowFade2, 0.5f, 1e-5f);
    field_->UpdateReceiverArrow(0.05f);
    EXPECT_FLOAT_EQ(field_->arrowFade2, 0.5f) << "never below half";
    SetMousePos(IPoint(380, 190));
    field_->UpdateReceiverArrow(0.1f);
    EXPECT_NEAR(field_->arrowFade2, 0.7f, 1e-5f);
}

TEST_F(ReceiverArrow, HideArrowFadesItOutAndShowArrowBringsItBack)
{
    DistanceTowards(59);
    field_->energyHead = IPoint(2, 5);
    field_->arrowFade = 1;
    field_->AcceptMessage(Message("HideArrow"));
    EXPECT_TRUE(field_->arrowHidden);
    field_->UpdateReceiverArrow(0.1f);
    EXPECT_FLOAT_EQ(field_->arrowFadeDir, -1.0f) << "a way out of view does not bring it back";
    EXPECT_NEAR(field_->arrowFade, 0.8f, 1e-5f);
    field_->AcceptMessage(Message("ShowArrow"));
    EXPECT_FALSE(field_->arrowHidden);
    EXPECT_FLOAT_EQ(field_->arrowFadeDir, 1.0f);
    // A level start hides it and forgets where it was.
    field_->Reset();
    EXPECT_FLOAT_EQ(field_->arrowFade, 0.0f);
    EXPECT_FLOAT_EQ(field_->arrowPosition.x, -500.0f);
    EXPECT_TRUE(field_->arrowMoving);
}

}  // namespace
