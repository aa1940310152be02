// The book drawn: its back with the left bookmarks, the pages of each state,
// its front with the right bookmarks and their effects, the turning pages and
// the overlays. All in play-area coordinates.

#include "game/book/BookWidget.h"

#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "app/Input.h"
#include "app/SystemInfo.h"
#include "foundation/Vector3.h"
#include "game/book/AnimatedPage.h"
#include "game/book/BookIntro.h"
#include "game/book/BookPosition.h"
#include "game/book/Card.h"
#include "game/book/LaminatingPage.h"
#include "game/book/LevelStartTitle.h"
#include "game/book/Pseudocard.h"
#include "game/book/PseudocardText.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/state/AchievementList.h"
#include "game/state/GameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

// Paints the book in layers, from the background and left bookmarks through both pages to the
// right bookmarks, their effects, the panels and the overlays. At rest the whole stack is painted
// live; while a page turns or is laminated, a picture stored by RenderBookIntoTarget stands in for
// it and the moving pages go on top. The content follows from state_, targetState_ and the card
// numbers, the left page normally taking the first state and the right page the second. The extras
// list also has its hit test here, and both use the same row positions, so they must change
// together.
GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

int WindowWidth()
{
    Core::Application* app = Core::Application::Get();
    return app ? app->GetWidth() : 800;
}

void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

constexpr float kPi = 3.14159265f;

}  // namespace

void BookWidget::Draw()
{
    const bool laminating = laminatingPage_ && laminatingPage_->GetState() == LaminatingPage::Turning;
    // The stored picture is used while something moves and the target has content. Otherwise the
    // book is painted live, and DrawBook then adds the moving pages itself, so a turn still shows
    // when there is no picture.
    if ((activeTurns_ == 0 && !laminating) || !screenTarget_->HasContent()) {
        DrawBook();
        return;
    }
    // The device's targets read back upright: the picture is drawn as it is,
    // at the play area's place in the window.
    const IPoint offset = GetLayerOffset();
    // The picture was painted with the layer offset added, so it has to start at minus that offset
    // in play-area coordinates: an offset of 112 puts its left edge at x = -112.
    screenTarget_->DrawRegion(screenTarget_->GetRequestedRect(), IPoint(-offset.x, -offset.y));
    DrawTurningPages();
    DrawLaminatingPage();
}

// Keeps an existing picture unless force is set or the target was recreated since. When no target
// can be had it returns before painting, and Draw decides by HasContent which way to go.
void BookWidget::RenderBookIntoTarget(bool force)
{
    if (!force && screenTarget_->HasContent() && !screenTarget_->WasRecreated())
        return;
    if (!screenTarget_->EnsureTarget())
        return;
    screenTarget_->BeginRender(Color(255, 0, 0, 255));
    Render::device->PushMatrix();
    const IPoint offset = GetLayerOffset();
    // DrawBook works in play-area coordinates but the target begins at the window's corner, so the
    // offset is added here. The matrix push and pop keep the shift out of later drawing.
    Translate(static_cast<float>(offset.x), static_cast<float>(offset.y));
    // While this is set, DrawBook leaves out the turning and laminating pages. Otherwise they
    // would be frozen into the picture and show twice, once still and once moving.
    renderingIntoTarget_ = true;
    DrawBook();
    renderingIntoTarget_ = false;
    // The layer was already painted inside DrawBook. The top panel is painted once more so that it
    // lies above the hint and the faerie, which come after the layer there.
    if (layer_)
        if (GUI::Widget* top = layer_->getWidget("BookTopPanel"))
            top->Draw();
    Render::device->PopMatrix();
    screenTarget_->EndRender();
}

void BookWidget::DrawBook()
{
    const int shown = ::GetBookCard();
    // Going from state 2 to 3 shows 2 on the left and 3 on the right. Going from 3 back to 2 would
    // give the reverse, so this case is turned round and shows 2 and 3 as well.
    const bool back = state_ == 3 && targetState_ == 2;
    DrawBookBack();
    // While pages turn, the two sides can lie on different cards, so they come from leftCard_ and
    // rightCard_ and not from the stored book card.
    DrawLeftPage(back ? 2 : state_, activeTurns_ > 0 ? leftCard_ : shown);
    DrawRightPage(back ? 3 : targetState_, activeTurns_ > 0 ? rightCard_ : shown);
    DrawBookFront();
    if (!renderingIntoTarget_) {
        DrawTurningPages();
        DrawLaminatingPage();
    }
    if (!levelTitle_->IsFinished())
        levelTitle_->Draw();
    if (layer_)
        layer_->Draw(1.0f);
    if (state_ == 4)
        DrawStageGameOverlay();
    if (clickToContinue_ && !hintText_.empty()) {
        // The hint swells with |sin(4t)|. At the peak the first pass has scale 1.03 and the second
        // 1.05 at about half alpha (128 / 255); at the zero crossings the second pass is
        // invisible.
        const float s = std::sin(hintTime_ * 4.0f);
        Render::BindFont("MultText");
        Render::PushAlpha(hintAlpha_);
        Render::PrintText(static_cast<float>(WindowWidth()) / 2.0f, 55.0f, hintText_, std::fabs(s) * 0.03f + 1.0f, 0);
        Render::PopAlpha();
        Render::device->SetBlendMode(1);
        Render::PushAlpha(std::clamp(std::fabs(s) * 128.0f, 0.0f, 255.0f) / 255.0f);
        Render::PrintText(static_cast<float>(WindowWidth()) / 2.0f, 55.0f, hintText_, std::fabs(s) * 0.04f + 1.01f, 0);
        Render::PopAlpha();
        // The blend mode is put back before the faerie and the developer lines, which would
        // otherwise be drawn with mode 1.
        Render::device->SetBlendMode(0);
    }
    DrawFaerie();
    if (tasks_)
        tasks_->DrawDebug();
    DrawDeveloperLines();
}

void BookWidget::DrawDeveloperLines()
{
    GameInfo* info = Info();
    if (!info || !info->IsDeveloperMode())
        return;
    const int level = info->GetLevel();
    Render::BindFont("arial");
    Render::PrintText(20.0f, 100.0f, Core::UsedMemoryText(Core::RecentWorkingSetBytes()));
    Render::PrintText(20.0f, 200.0f, "Level " + std::to_string(level));
    Render::PrintText(20.0f, 180.0f,
                      std::string(info->IsMinigame() ? "MiniGame(true) " : "MiniGame(false) ") +
                          std::to_string(level / 4 - 1));
    Render::PrintText(20.0f, 160.0f,
                      std::string(info->IsQuest() ? "Quest(true) " : "Quest(false) ") + std::to_string(level / 16));
    const int shown = ::GetBookCard();
    if (shown < 16)
        if (Card* card = CardAt(shown))
            Render::PrintText(20.0f, 140.0f, "Card stage " + std::to_string(card->GetStageIndex()));
    // The achievement the developer key "n" would raise.
    const std::vector<std::string> names = AchievementList::GetDisplayOrder();
    if (!names.empty()) {
        const IPoint mouse = Core::Input::GetMousePos();
        const int count = static_cast<int>(names.size());
        // Ten names and a mouse at x = 400 give 10 * 400 / 800 = 5. The clamp covers a mouse
        // beyond the 800 units, and the empty test above keeps its upper bound from becoming -1.
        const int index = std::clamp(count * mouse.x / 800, 0, count - 1);
        // A y below 300 gives 1, 300 to 449 gives 2, and 450 upward gives 3.
        const int achievementLevel = std::clamp(mouse.y / 150, 1, 3);
        Render::PrintText(680.0f, 480.0f,
                          "SA(" + std::to_string(achievementLevel) + "): " + names[static_cast<std::size_t>(index)]);
    }
}

void BookWidget::DrawBookBack()
{
    const IPoint offset = GetLayerOffset();
    // Centred in the window, not in the play area. With a window and picture 1024 wide and an
    // offset of 112, x is 512 - 112 - 512 = -112.
    if (mainBackground_)
        mainBackground_->Draw(IPoint(WindowWidth() / 2 - offset.x - mainBackground_->width / 2, 0));
    if (bookBackground_)
        bookBackground_->Draw(IPoint(0, 0));
    // These come before the pages, which then cover whatever overlaps. The right bookmarks are
    // drawn after the pages, in DrawBookFront.
    DrawLeftBookmarks();
}

void BookWidget::DrawBookFront()
{
    DrawRightBookmarks();
    if (state_ != 1 && state_ != 7)
        DrawActiveBookmarkEffects();
    Render::device->PushMatrix();
    Translate(intro_->GetPosition().x, intro_->GetPosition().y);
    intro_->Draw();
    Render::device->PopMatrix();
}

// At rest one effect is drawn, that of the element leftBmkCard_ belongs to. During turns all four
// are considered, so effects can fade across from one element to another.
void BookWidget::DrawActiveBookmarkEffects()
{
    for (int e = 0; e < 4; ++e) {
        ParticleEffect* effect = bmkEffects_[static_cast<std::size_t>(e)].get();
        if (!effect)
            continue;
        float alpha = frontAlpha_;
        if (activeTurns_ == 0) {
            if (e != ElementOfCard(leftBmkCard_))
                continue;
        } else {
            // Slot e holds the fade of the left bookmark and slot 4 + e that of the right one.
            // With 0.2 and 0.7 the effect is drawn at 0.7 of frontAlpha_.
            alpha *= std::max(turnAlpha_[static_cast<std::size_t>(e)], turnAlpha_[static_cast<std::size_t>(4 + e)]);
        }
        Render::PushAlpha(alpha);
        effect->Draw();
        Render::PopAlpha();
    }
}

// Draws the shadow first and the picture over it, both cut from the same quarter of a strip that
// stacks the four elements. depth darkens the shadow alone, while alpha fades the whole bookmark.
void BookWidget::DrawBookmark(bool left, int element, float depth, float alpha, Render::Texture* active,
                              Render::Texture* highlighted, float highlight)
{
    const IPoint& anchor = left ? leftBmkAnchor_ : rightBmkAnchor_;
    // Air lies lowest on the page; its picture is the strip's top row.
    const int row = 3 - element;
    const IRect rect(anchor.x, anchor.y + static_cast<int>(std::lround(element * bmkHeight_)),
                     static_cast<int>(bmkWidth_), static_cast<int>(bmkHeight_));
    // Element 1 gives row 2, so v runs from 0.5 to 0.75 of bmkV_.
    const float v0 = row * 0.25f * bmkV_;
    const float v1 = v0 + 0.25f * bmkV_;
    Render::Texture* shadow = left ? leftBmkShadows_ : rightBmkShadows_;
    if (shadow) {
        // Depth 0 leaves the shadow untinted at 255. With a step of 20, depth 2 gives a grey of
        // 215; the clamp keeps large depths from going below black.
        const int d = static_cast<int>(std::lround(static_cast<float>(darkeningStep_) * depth));
        const int grey = std::clamp(255 - d, 0, 255);
        Render::PushColor(Color(grey, grey, grey, static_cast<int>(std::lround(alpha * 255.0f))));
        shadow->DrawInRectUV(rect, 0.0f, bmkU_, v0, v1);
        Render::PopColor();
    }
    auto draw = [&](Render::Texture* texture, float a) {
        if (!texture || a <= 0.0f)
            return;
        Render::PushAlpha(a * alpha);
        texture->DrawInRectUV(rect, 0.0f, bmkU_, v0, v1);
        Render::PopAlpha();
    };
    // One of the two pictures is kept at full strength so that the shadow does not shine through
    // halfway. At 0.5 both branches give an equal mix, so changing over causes no jump; at 0.75
    // the active picture lies over the highlighted one at 0.25.
    if (highlight > 0.5f) {
        draw(highlighted, 1.0f);
        draw(active, 1.0f - highlight);
    } else {
        draw(active, 1.0f);
        draw(highlighted, highlight);
    }
}

// Shows the bookmarks of the elements already passed, plus the current one once its first card is
// behind. Card 6 gives q = 1, r = 2 and k = 2, so elements 0 and 1 are drawn with depths 2 and 1
// plus leftDarkening_. The lower index is darker.
void BookWidget::DrawLeftBookmarks()
{
    const int c = leftBmkCard_;
    const int q = std::min(c / 4, 3);
    const int r = c % 4;
    const int k = std::min(q + (r > 0 ? 1 : 0), 4);
    for (int i = 0; i < k; ++i)
        DrawBookmark(true, i, static_cast<float>(k) + leftDarkening_ - static_cast<float>(i), 1.0f, leftBmkActive_,
                     leftBmkHighlighted_, highlight_[static_cast<std::size_t>(i)]);
    // On the first card of an element the loop above stops short of that element. In state 3 it is
    // added here: card 4 draws element 0 in the loop and element 1 now.
    if (state_ == 3 && r == 0)
        DrawBookmark(true, q, leftDarkening_, 1.0f, leftBmkActive_, leftBmkHighlighted_,
                     highlight_[static_cast<std::size_t>(q)]);
    if (activeTurns_ > 0)
        for (int e = 0; e < 4; ++e)
            if (turnAlpha_[static_cast<std::size_t>(e)] > 0.0f)
                DrawBookmark(true, e, leftDarkening_, turnAlpha_[static_cast<std::size_t>(e)], leftBmkActive_,
                             leftBmkHighlighted_, 0.0f);
}

void BookWidget::DrawRightBookmarks()
{
    GameInfo* info = Info();
    const int c = rightBmkCard_;
    const int q = std::min(c / 4, 3);
    const int r = c % 4;
    int playerElement = ElementOfCard(GetCurrentCardIndex());
    // In a quest the next element's bookmark is meant as well, so this can reach 4. That is why
    // the state 1 branch below tests for 3 before using it as an index.
    if (targetState_ == 1 && info && info->IsQuest())
        playerElement += 1;
    // Elements beyond the player's get the inactive picture, or the active one when no inactive
    // picture is loaded.
    auto texture = [&](int e) { return e > playerElement && rightBmkInactive_ ? rightBmkInactive_ : rightBmkActive_; };
    if (r != 0 && state_ != 1 && state_ != 3)
        DrawBookmark(false, q, rightDarkening_, 1.0f, texture(q), rightBmkHighlighted_,
                     highlight_[static_cast<std::size_t>(4 + q)]);
    if (targetState_ == 1 && playerElement <= 3)
        DrawBookmark(false, playerElement, rightDarkening_, 1.0f, texture(playerElement), rightBmkHighlighted_,
                     highlight_[static_cast<std::size_t>(4 + playerElement)]);
    // On an element's last card the next element's bookmark appears too, if the player is already
    // past it. Card 7 gives q = 1 and r = 3, so element 2 is drawn when playerElement is 3.
    if (r == 3 && q + 1 <= 3 && q + 1 < playerElement)
        DrawBookmark(false, q + 1, rightDarkening_, 1.0f, texture(q + 1), rightBmkHighlighted_,
                     highlight_[static_cast<std::size_t>(4 + q + 1)]);
    if (activeTurns_ > 0)
        for (int e = 0; e < 4; ++e)
            if (turnAlpha_[static_cast<std::size_t>(4 + e)] > 0.0f)
                DrawBookmark(false, e, rightDarkening_, turnAlpha_[static_cast<std::size_t>(4 + e)], texture(e),
                             rightBmkHighlighted_, 0.0f);
}

void BookWidget::DrawCardLeft(int card)
{
    if (card >= kFinishCard) {
        if (finish_)
            finish_->Draw(LEFT_CARD_POS);
        DrawExtraFrame(3);
        return;
    }
    if (Card* c = CardAt(card))
        c->Draw(LEFT_CARD_POS);
    DrawExtraFrame(ElementOfCard(card));
}

// The frame is drawn unless the saved flag says otherwise: a missing flag counts as true, and so
// does missing game info.
void BookWidget::DrawExtraFrame(int element)
{
    GameInfo* info = Info();
    if (info && !info->GetLocalBoolOrDef("Book need extra frame", true))
        return;
    if (Render::Texture* frame = leftCardFrames_[static_cast<std::size_t>(Element(element))])
        frame->Draw(leftFramePos_);
}

IPoint BookWidget::SpinePosition()
{
    // The still pages lie where the turning pages lie: the right page's
    // corner is the turners' right side, at the spine.
    const math::Vector3& spine = AnimatedPage::GetRightSideOffset();
    return IPoint(static_cast<int>(std::lround(spine.x)), static_cast<int>(std::lround(spine.y)));
}

void BookWidget::DrawLeftPage(int state, int card)
{
    // The left page starts one right-page width to the left of the spine, so replacing the right
    // page's picture with one of another width also moves the left page.
    auto pageTexture = [this]() {
        if (leftPage_)
            leftPage_->Draw(SpinePosition() - IPoint(rightPage_ ? rightPage_->width : 0, 0));
    };
    const int element = ElementOfCard(card);
    switch (state) {
    case 1: {
        DrawQuestPreview(false);
        GameInfo* info = Info();
        const int e = info ? std::clamp(info->GetLevel() / 16, 0, 3) : 0;
        // The frame is one picture shared by both pages. The left page takes its first 397 units:
        // for a width of 794, u ends at 0.5, and DrawRightPage continues from there. Both must
        // keep the same split, and the max avoids a division by zero.
        if (Render::Texture* frame = elementFrames_[static_cast<std::size_t>(e)])
            frame->DrawInRectUV(IRect(0, 0, 397, 600), 0.0f, 397.0f / std::max(1, frame->width) * 1.0f, 0.0f, 1.0f);
        break;
    }
    case 3:
        DrawFieldPreview(false);
        if (Render::Texture* frame = elementFrames_[static_cast<std::size_t>(element)])
            frame->DrawInRectUV(IRect(0, 0, 397, 600), 0.0f, 397.0f / std::max(1, frame->width) * 1.0f, 0.0f, 1.0f);
        break;
    case 2:
    case 6:
        pageTexture();
        DrawCardLeft(card);
        break;
    case 4:
        pageTexture();
        if (card >= kFinishCard)
            DrawCardLeft(card);
        else
            DrawStageLeftPage(card);
        break;
    case 5:
        pageTexture();
        if (finish_)
            finish_->Draw(LEFT_CARD_POS);
        DrawExtraFrame(element);
        break;
    case 7: {
        pageTexture();
        const std::size_t e = static_cast<std::size_t>(Element(extrasLeftElement_));
        if (extrasPictures_[e])
            extrasPictures_[e]->Draw(LEFT_CARD_POS);
        if (extrasLeftFrames_[e])
            extrasLeftFrames_[e]->Draw(leftFramePos_);
        break;
    }
    default:
        pageTexture();
        break;
    }
}

void BookWidget::DrawCardText(int card)
{
    if (card >= kFinishCard) {
        if (finish_ && finish_->GetText())
            finish_->GetText()->Draw(RIGHT_TEXT_POS);
        return;
    }
    if (Card* c = CardAt(card))
        c->DrawText(RIGHT_TEXT_POS);
}

void BookWidget::DrawRightPage(int state, int card)
{
    auto pageTexture = [this]() {
        if (rightPage_)
            rightPage_->Draw(SpinePosition());
    };
    const int element = ElementOfCard(card);
    switch (state) {
    case 1:
    case 3: {
        if (state == 1)
            DrawQuestPreview(true);
        else
            DrawFieldPreview(true);
        // State 1 picks the frame by level, as the left page does, so that the two halves match;
        // level 35 gives 35 / 16 = 2. State 3 goes by the card.
        const int e = state == 1 ? (Info() ? std::clamp(Info()->GetLevel() / 16, 0, 3) : 0) : element;
        if (Render::Texture* frame = elementFrames_[static_cast<std::size_t>(e)]) {
            // The frame's right part, beside its left part on the left page.
            const float u0 = 397.0f / std::max(1, frame->width);
            frame->DrawInRectUV(IRect(397, 0, std::max(0, frame->width - 397), 600), u0, 1.0f, 0.0f, 1.0f);
        }
        break;
    }
    case 2:
    case 4:
    case 6:
        pageTexture();
        // A stage in play replaces the frame, marks and text altogether. The finish card has no
        // stage, so in state 4 it falls through to the ordinary page below.
        if (state == 4 && card < kFinishCard) {
            DrawStageRightPage(card);
            break;
        }
        if (card >= kFinishCard) {
            if (rightFrameFinish_)
                rightFrameFinish_->Draw(rightFramePos_);
        } else {
            DrawProgressIndicators(card, element);
        }
        DrawCardText(card);
        break;
    case 5:
        pageTexture();
        if (rightFrameFinish_)
            rightFrameFinish_->Draw(rightFramePos_);
        DrawCardText(kFinishCard);
        break;
    case 7: {
        pageTexture();
        const std::size_t e = static_cast<std::size_t>(Element(extrasRightElement_));
        if (extrasRightFrames_[e])
            extrasRightFrames_[e]->Draw(rightFramePos_);
        DrawExtrasList(static_cast<int>(e));
        break;
    }
    default:
        pageTexture();
        break;
    }
}

void BookWidget::DrawProgressIndicators(int card, int element)
{
    const std::size_t e = static_cast<std::size_t>(Element(element));
    if (textFrames_[e])
        textFrames_[e]->Draw(rightFramePos_);
    Card* c = CardAt(card);
    if (!c || !progressIndicators_[e])
        return;
    // Stage 3 of a longer card gives n = 3: two marks drawn solid and the third animated. The last
    // stage jumps to 5 however many stages the card has, so indicators_ needs five places for each
    // element.
    int n = std::clamp(c->GetStageIndex(), 0, 4);
    if (c->GetStageIndex() >= c->GetStageCount() - 1)
        n = 5;
    for (int i = 0; i + 1 < n; ++i)
        progressIndicators_[e]->Draw(indicators_[e][static_cast<std::size_t>(i)]);
    if (n == 0)
        return;
    // The newest mark fades in over the first half of the indicator's time,
    // then pulses once, added over itself.
    const IPoint& last = indicators_[e][static_cast<std::size_t>(n - 1)];
    // As indicatorAlpha_ falls, 1 gives alpha 0, 0.75 gives 0.5, and from 0.5 down the mark is
    // solid.
    Render::PushAlpha(1.0f - 2.0f * std::clamp(indicatorAlpha_ - 0.5f, 0.0f, 0.5f));
    progressIndicators_[e]->Draw(last);
    Render::PopAlpha();
    // The sine is about zero while indicatorAlpha_ is 0.5 or more, peaks at 0.25 and returns to
    // zero at 0, so the pulse starts when the fade-in has ended.
    const float pulse = std::sin(2.0f * kPi * std::clamp(indicatorAlpha_, 0.0f, 0.5f));
    if (pulse > 0.0f) {
        Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
        Render::PushAlpha(pulse);
        progressIndicators_[e]->Draw(last);
        Render::PopAlpha();
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
    }
}

void BookWidget::DrawTurningPages()
{
    if (activeTurns_ <= 0)
        return;
    if (shadowWidth_ > 0.0f && shadowTarget_->HasContent()) {
        Render::device->PushMatrix();
        // The shadow is stretched sideways from x = 0, so shadowWidth_ is a scale factor and not a
        // width in pixels.
        Render::device->Scale(shadowWidth_, 1.0f, 1.0f);
        shadowTarget_->DrawRegion(shadowTarget_->GetRequestedRect(), IPoint(0, 0));
        Render::device->PopMatrix();
    }
    std::vector<int> order;
    for (int i = 0; i < activeTurns_; ++i) {
        const int s = turners_[static_cast<std::size_t>(i)]->GetState();
        if (s != AnimatedPage::NotLoaded && s != AnimatedPage::Idle)
            order.push_back(i);
    }
    // A page past its middle lies above one that is not.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        auto past = [this](int i) {
            const float mid = turns_[static_cast<std::size_t>(i)].forward ? midTimeForward_ : midTimeBackward_;
            return turners_[static_cast<std::size_t>(i)]->GetProgress() > mid;
        };
        // Pages not past their middle sort first and are painted underneath. With a middle of 0.5,
        // progress 0.2, 0.7 and 0.4 gives the order 0, 2, 1; the stable sort keeps turn order
        // within each group.
        return !past(a) && past(b);
    });
    for (int i : order)
        turners_[static_cast<std::size_t>(i)]->Draw();
}

void BookWidget::DrawLaminatingPage()
{
    if (!laminatingPage_ || laminatingPage_->GetState() != LaminatingPage::Turning)
        return;
    // The shadow's width is read from a curve by the page's progress, so it keeps step with the
    // page and needs no timer of its own.
    const float width = shadowLaminating_.getGlobalFrame(laminatingPage_->GetProgress());
    if (width > 0.0f && rightPageShadowSimple_) {
        Render::device->PushMatrix();
        Render::device->Scale(width, 1.0f, 1.0f);
        rightPageShadowSimple_->Draw(IPoint(0, 0));
        Render::device->PopMatrix();
    }
    laminatingPage_->Draw();
    if (laminatingEffect_ && !laminatingEffect_->paused && !laminatingEffect_->finished)
        laminatingEffect_->Draw();
}

void BookWidget::DrawExtrasList(int element)
{
    GameInfo* info = Info();
    // A selection of -1 matches no row, so nothing is marked as selected.
    const int selected = selectedBonus_[static_cast<std::size_t>(Element(element))];
    for (int i = 0; i < 8; ++i) {
        // Rows go down by 30 from y = 427, the eighth lying at 217. HitExtrasItem repeats these
        // numbers and the text inset of 29.
        const IPoint at(447, 427 - 30 * i);
        const std::string& name = GetExtrasLevelName(element, i);
        const bool opened = info && info->HasBonusLevelFlag(element, i);
        const bool done = info && info->IsBonusLevelDone(element, i);
        if (!opened) {
            if (extrasLock_)
                extrasLock_->Draw(IPoint(at.x + 1, at.y));
            Render::BindFont("ExtrasLevelName");
            Render::PushAlpha(0.5f);
            Render::PrintText(static_cast<float>(at.x + 29), static_cast<float>(at.y), name);
            Render::PopAlpha();
            continue;
        }
        const bool isSelected = i == selected;
        Render::Texture* icon = isSelected ? (done ? extrasCompletedActive_ : extrasPointActive_)
                                           : (done ? extrasCompleted_ : extrasPoint_);
        if (icon)
            icon->Draw(IPoint(at.x, at.y + (isSelected ? 1 : 2)));
        Render::BindFont(isSelected ? "ExtrasLevelNameActive" : "ExtrasLevelName");
        Render::PrintText(static_cast<float>(at.x + 29), static_cast<float>(at.y), name);
        const float hover = extrasHover_[static_cast<std::size_t>(i)];
        // The active look is laid over the normal one with the hover alpha, so a row brightens
        // gradually without becoming the selected one.
        if (hover > 0.0f) {
            Render::PushAlpha(hover);
            if (Render::Texture* active = done ? extrasCompletedActive_ : extrasPointActive_)
                active->Draw(IPoint(at.x, at.y + 1));
            Render::BindFont("ExtrasLevelNameActive");
            Render::PrintText(static_cast<float>(at.x + 29), static_cast<float>(at.y), name);
            Render::PopAlpha();
        }
    }
}

// The hot area is the name's text alone, not the icon to its left. The mouse is read from Input,
// so the answer is for the present position and not for that of a queued event. It doesn't test
// whether the level is open; OnLeftDown does.
bool BookWidget::HitExtrasItem(int i) const
{
    if (state_ != 7)
        return false;
    const std::string& name = GetExtrasLevelName(extrasElement_, i);
    const IPoint mouse = Core::Input::GetMousePos() - GetLayerOffset();
    const int x = 447 + 29;
    const int y = 427 - 30 * i;
    const int w = Render::GetTextWidthInFont(name, "ExtrasLevelName");
    const int h = Render::GetFontHeight("ExtrasLevelName");
    return mouse.x >= x && mouse.x < x + w && mouse.y >= y && mouse.y < y + h;
}

// Searches each element from 7 down and stops at the first open level, so levels 0, 1 and 4 open
// select 4. With none open, or without game info, the selection becomes -1.
void BookWidget::SelectLastBonusLevels()
{
    GameInfo* info = Info();
    for (int e = 0; e < 4; ++e) {
        int last = -1;
        for (int i = 7; i >= 0 && info; --i)
            if (info->HasBonusLevelFlag(e, i)) {
                last = i;
                break;
            }
        selectedBonus_[static_cast<std::size_t>(e)] = last;
    }
}
