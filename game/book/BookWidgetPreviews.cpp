// The book's pictures of other screens: the quest screen and the field on the
// quest and field pages, and a hidden-object scene's picture in the card
// target, where the card's mutable morphers take it. Each is drawn into its
// target only when forced or stale; the pages only draw the pictures.

#include "game/book/BookWidget.h"

#include <algorithm>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "game/book/Card.h"
#include "game/book/CardStage.h"
#include "game/field/GameField.h"
#include "game/cardgames/HoScene.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "render/Draw2D.h"
#include "render/RenderTargetHolder.h"

namespace {

// The page's part of a preview: the left page's, or the right page's beside it.
const IRect kLeftPreviewRect(75, 122, 322, 430);
const IRect kRightPreviewRect(397, 122, 322, 430);
constexpr float kQuestZoom = 0.8f;

GameField* FindGameField()
{
    Layer* layer = Core::gui.getLayer("GameLayer");
    return layer ? dynamic_cast<GameField*>(layer->getWidget("GameField")) : nullptr;
}

// The holder's picture over the rectangle, its source corners given in the
// holder's pixels; nothing while the holder has no picture yet.
void DrawFromTarget(Render::RenderTargetHolder& holder, const IRect& rect, FPoint from, FPoint to)
{
    if (!holder.HasTarget())
        return;
    const IRect size = holder.GetRequestedRect();
    if (size.width <= 0 || size.height <= 0)
        return;
    from = FPoint(from.x / static_cast<float>(size.width), from.y / static_cast<float>(size.height));
    to = FPoint(to.x / static_cast<float>(size.width), to.y / static_cast<float>(size.height));
    holder.Bind(0);
    holder.ScalePoint(from);
    holder.ScalePoint(to);
    Render::DrawRectUV(rect, FRect(from.x, to.x, from.y, to.y));
}

}  // namespace

void BookWidget::RenderQuestPreview(bool force)
{
    if (questWidget)
        questWidget->RenderToTexture(force);
}

void BookWidget::RenderFieldPreview(bool force)
{
    if (GameField* field = FindGameField())
        field->DrawMapForBook(force);
}

void BookWidget::DrawQuestPreview(bool rightHalf)
{
    if (!questWidget || !questWidget->renderTarget)
        return;
    // The quest screen was drawn shifted by the play-area offset; the page
    // shows it zoomed about the play area's centre.
    const IRect& rect = rightHalf ? kRightPreviewRect : kLeftPreviewRect;
    const IPoint offset = GetLayerOffset();
    const FPoint centre(400.0f, 300.0f);
    auto source = [&](float x, float y) {
        return FPoint(centre.x + (x - centre.x) * kQuestZoom + static_cast<float>(offset.x),
                      centre.y + (y - centre.y) * kQuestZoom + static_cast<float>(offset.y));
    };
    DrawFromTarget(*questWidget->renderTarget, rect, source(static_cast<float>(rect.x), static_cast<float>(rect.y)),
                   source(static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height)));
}

void BookWidget::DrawFieldPreview(bool rightHalf)
{
    GameField* field = FindGameField();
    Render::RenderTargetHolder* target = field ? field->levelMap.BookTarget() : nullptr;
    if (!target)
        return;
    const IRect& rect = rightHalf ? kRightPreviewRect : kLeftPreviewRect;
    DrawFromTarget(*target, rect, FPoint(static_cast<float>(rect.x), static_cast<float>(rect.y)),
                   FPoint(static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height)));
}

bool BookWidget::LoadHiddenObjectStage(int card)
{
    Card* c = CardAt(card);
    if (!c)
        return false;
    const int kind = c->GetCurrentStageKind();
    if (kind != CardStage::HIDDEN_OBJECT && kind != CardStage::RIDDLES)
        return false;
    hoScene_->Start(c->GetCurrentStageFileName(), c->GetWordList(), true);
    RenderCardPreview(card);
    return true;
}

void BookWidget::RenderCardPreview(int card)
{
    Card* c = CardAt(card);
    if (!c)
        return;
    cardTarget_->BeginRender(Color(0, 0, 0, 0));
    hoScene_->DrawPicture(1.0f, FPoint(0.0f, 0.0f), false);
    cardTarget_->EndRender();
    c->SetMutableMorphersTarget(cardTarget_.get());
}
