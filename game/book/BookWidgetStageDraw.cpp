// The book's pages while a card's stage game runs (state 4): the mosaic, the
// hidden-object or riddles scene over the card, the two pictures of the
// spot-the-difference game, and the overlays above the book's panels.

#include "game/book/BookWidget.h"

#include <algorithm>

#include "foundation/FPoint.h"
#include "foundation/Vector3.h"
#include "game/book/Card.h"
#include "game/book/ChapterTitle.h"
#include "game/book/LaminatingPage.h"
#include "game/cardgames/HoScene.h"
#include "game/cardgames/MosaicGrid.h"
#include "game/cardgames/StdScene.h"
#include "game/state/GameInfo.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

// Null when the registered instance is not a GameInfo, so the callers test it before use.
GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

bool Minigame()
{
    GameInfo* info = Info();
    return info && info->IsMinigame();
}

// The mosaic's draw calls take no position, so the matrix moves them to the card's corner. The
// push and pop keep the shift from reaching whatever is drawn next.
template <class Draw>
void DrawAt(const IPoint& at, Draw draw)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f));
    draw();
    Render::device->PopMatrix();
}

}  // namespace

// The text counts as shown when there is no game info or the player's flag was never stored.
bool BookWidget::ShowsCardText()
{
    GameInfo* info = Info();
    return !info || info->GetLocalBoolOrDef("Book show text", true);
}

void BookWidget::DrawStageLeftPage(int card)
{
    Card* c = CardAt(card);
    switch (stageKind_) {
    case kStageMosaic:
        if (mosaic_->IsFinished()) {
            if (c)
                c->Draw(LEFT_CARD_POS);
        } else {
            DrawAt(LEFT_CARD_POS, [this] { mosaic_->DrawBackground(); });
        }
        break;
    case kStageHiddenObject:
    case kStageRiddles: {
        // The scene fades in over the card within the stage's time limit.
        const float limit = c ? c->GetSimpleFadeInTime() : 0.0f;
        // With a limit of 2 and the clock at 0.5 the card is drawn with the scene over it at alpha
        // 0.25; from 2 on the scene covers the card alone. Without a limit there is no blend: the
        // card stays until its current stage is done, then the scene replaces it.
        const bool sceneOnly = limit > 0.0f ? stageClock_ >= limit : (c && c->IsCurrentStageDone());
        const FPoint at(static_cast<float>(LEFT_CARD_POS.x), static_cast<float>(LEFT_CARD_POS.y));
        if (sceneOnly) {
            hoScene_->DrawPicture(1.0f, at, false);
        } else {
            if (c)
                c->Draw(LEFT_CARD_POS);
            if (limit > 0.0f)
                hoScene_->DrawPicture(std::max(0.0f, stageClock_) / limit, at, false);
        }
        break;
    }
    case kStageSpotTheDifference:
        // A turning laminating page takes precedence over the game's first picture: the plain card
        // lies on the left until the turn ends.
        if (laminatingPage_ && laminatingPage_->GetState() == LaminatingPage::Turning) {
            if (c)
                c->Draw(LEFT_CARD_POS);
        } else if (Minigame()) {
            stdScene_->DrawFirstPicture();
        } else if (c) {
            c->Draw(LEFT_CARD_POS);
        }
        break;
    default:
        if (c)
            c->Draw(LEFT_CARD_POS);
        break;
    }
    DrawExtraFrame(ElementOfCard(card));
}

void BookWidget::DrawStageRightPage(int card)
{
    const int element = ElementOfCard(card);
    if (stageKind_ == kStageSpotTheDifference) {
        const bool turning = laminatingPage_ && laminatingPage_->GetState() == LaminatingPage::Turning;
        // From this progress on, the second picture is drawn even though the page is still
        // turning.
        const bool past = turning && laminatingPage_->GetProgress() >= laminatingEffectStart_;
        if (Minigame() && (!turning || past)) {
            stdScene_->DrawSecondPicture();
            // An element may have no frame texture, in which case the picture stands without one.
            if (Render::Texture* frame = rightStdFrames_[static_cast<std::size_t>(Element(element))])
                frame->Draw(rightStdFramePos_);
            return;
        }
        DrawProgressIndicators(card, element);
        if (ShowsCardText())
            DrawCardText(card);
        return;
    }
    DrawProgressIndicators(card, element);
    DrawCardText(card);
}

void BookWidget::DrawStageGameOverlay()
{
    const FPoint at(static_cast<float>(LEFT_CARD_POS.x), static_cast<float>(LEFT_CARD_POS.y));
    switch (stageKind_) {
    case kStageMosaic:
        // The other half of the mosaic: DrawStageLeftPage draws its background, and this pass puts
        // the foreground above the panels.
        DrawAt(LEFT_CARD_POS, [this] { mosaic_->DrawForeground(); });
        break;
    case kStageHiddenObject:
    case kStageRiddles:
        hoScene_->DrawOverlay(at);
        break;
    case kStageSpotTheDifference:
        stdScene_->DrawEffects();
        stdScene_->DrawOverlay();
        break;
    default:
        break;
    }
    // The title comes last, over every game's overlay. StartCardStage leaves it marked finished,
    // so nothing is drawn until the game is solved.
    if (!completeLetters_->finished)
        completeLetters_->Draw();
}
