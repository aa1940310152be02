/*
 * Shows the cards of "Cards/!List.xml" as pages of sixteen icons and keeps the selected icon and
 * the book's card in step. SelectIcon marks the icon, changes page if needed and sets the notify
 * state to 1; Draw raises it to 2, and the next Update sets it back to 0 and sends the book to the
 * card. In state 0 Update works the other way and takes over the card the book shows. Clicks and
 * the two messages end in SelectIcon, or, for a message during a page turn, in a change to that
 * turn.
 */
#include "game/book/CardIconsListWidget.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "app/SoundOutput.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "gui/WidgetCursor.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

// Indexed by card index modulo the page size; the constructor adds "Inactive" to each name for the
// second picture.
constexpr const char* kIconNames[CardIconsListWidget::kPageSize] = {
    "#BookPaneliconAirPegas",       "#BookPaneliconAirFeya",      "#BookPaneliconAirVol",
    "#BookPaneliconAirKolibri",     "#BookPaneliconFireSalamandra", "#BookPaneliconFireKyzbec",
    "#BookPaneliconFireIfrit",      "#BookPaneliconFireDrakon",   "#BookPaneliconEarthOlen",
    "#BookPaneliconEarthDruid",     "#BookPaneliconEarthFavn",    "#BookPaneliconEarthEnt",
    "#BookPaneliconWaterCherepaha", "#BookPaneliconWaterKapitan", "#BookPaneliconWaterRusalka",
    "#BookPaneliconWaterNeptyn",
};

// Far more cards than a book holds; a longer list is cut with a log line.
constexpr int kMaxCards = 1024;

constexpr float kPi = 3.14159265358979f;

bool IsGameOver()
{
    // With no game info, or one of another type, the cast gives null and the game counts as not
    // over.
    GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info && info->IsGameOver();
}

void SetCursorActive()
{
    if (GUI::WidgetCursor* cursor = GUI::Widget::GetCursor())
        cursor->SetActive();
}

}  // namespace

// The textures are borrowed and not deleted here. The icon has no place of its own until
// LayoutPage gives it a slot.
CardIcon::CardIcon(int index, Render::Texture* active, Render::Texture* inactive, Render::Texture* plug,
                   Render::Texture* selectedFrame)
    : active_(active), inactive_(inactive), plug_(plug), selectedFrame_(selectedFrame), index_(index)
{
}

// Phase 0 gives 0, 0.5 gives the peak of 0.2, and 1 is back at 0, so the wrap from 1 to 0 makes no
// visible jump.
float CardIcon::GlowAlpha() const { return 0.2f * std::sin(kPi * phase_); }

void CardIcon::DrawGlow() const
{
    Render::PushAlpha(GlowAlpha());
    // Blend mode and alpha are shared device state; both are put back below, or whatever is drawn
    // next would inherit them.
    Render::device->SetBlendMode(2);
    active_->Draw(position_);
    Render::device->SetBlendMode(0);
    Render::PopAlpha();
}

void CardIcon::Draw(int current, bool gameOver) const
{
    plug_->Draw(position_);
    // The selected icon shows its full picture whatever the hover alpha, and the frame goes last
    // so that the glow does not cover it. Its glow does not depend on gameOver.
    if (selected_) {
        active_->Draw(position_);
        if (index_ == current)
            DrawGlow();
        selectedFrame_->Draw(position_ + frameOffset_);
        return;
    }
    // The active picture is laid over the inactive one at the hover alpha, so hovering blends from
    // one to the other.
    inactive_->Draw(position_);
    Render::PushAlpha(hoverAlpha_);
    active_->Draw(position_);
    Render::PopAlpha();
    if (index_ == current && !gameOver)
        DrawGlow();
}

void CardIcon::Update(float dt, int current)
{
    // A full fade takes 0.1 s: a frame of 0.02 s changes the alpha by 0.2. The clamp absorbs long
    // frames. Selecting an icon fades its hover out even with the mouse still on it.
    hoverAlpha_ = std::clamp(hoverAlpha_ + (hovered_ && !selected_ ? 10.0f : -10.0f) * dt, 0.0f, 1.0f);
    if (index_ == current) {
        phase_ += 0.5f * dt;
        // Keeps the fraction, so a long frame does not break the rhythm: 1.2 becomes 0.2.
        if (phase_ > 1.0f)
            phase_ -= std::floor(phase_);
    } else {
        // An icon that is no longer current runs down to 0 within a second; the clamp below stops
        // it there.
        phase_ -= dt;
    }
    phase_ = std::clamp(phase_, 0.0f, 1.0f);
}

void CardIcon::UpdateHover(const IPoint& p) { hovered_ = plug_->HitTestPoint(p - position_); }

bool CardIcon::IsIn(const IPoint& p) const { return !selected_ && plug_->GetRect().Contains(p - position_); }

CardIconsListWidget::CardIconsListWidget(const std::string& name, const TiXmlElement* xml)
    : LeftRightMouseWidget(name, xml), link_("CardIconsListWidget \"" + name + "\"")
{
    tooltip_ = std::make_unique<Tooltip>(xml ? xml->FirstChildElement("Tooltip") : nullptr);
    locked_ = Core::resourceManager.GetTexture("#BookPanelsIconLocked");
    plug_ = Core::resourceManager.GetTexture("BookPanelsIconsPlug");
    selectedFrame_ = Core::resourceManager.GetTexture("BookPanelsIconsSelectedFrame");
    // The pictures must be fetched before LoadCards, which hands these pointers to the icons.
    for (int i = 0; i < kPageSize; ++i) {
        active_[i] = Core::resourceManager.GetTexture(kIconNames[i]);
        inactive_[i] = Core::resourceManager.GetTexture(std::string(kIconNames[i]) + "Inactive");
    }
    const TiXmlElement* icons = xml ? xml->FirstChildElement("icons") : nullptr;
    int slot = 0;
    // Elements past the sixteenth are ignored; with fewer, the remaining slots keep their default
    // point.
    for (const TiXmlElement* icon = icons ? icons->FirstChildElement("icon") : nullptr; icon && slot < kPageSize;
         icon = icon->NextSiblingElement("icon"), ++slot)
        slots_[slot] = IPoint(GUI::Widget::ClampToLayout(Xml::ReadIntOr(icon, "x", 0)),
                              GUI::Widget::ClampToLayout(Xml::ReadIntOr(icon, "y", 0)));
    LoadCards();
    // Set directly and not through SelectIcon, so the notify state stays 0 and building the strip
    // does not turn the book. The index is 0 even with no icons, which is why later uses check it
    // against the count.
    selectedIndex_ = 0;
    if (!icons_.empty())
        icons_[0]->SetSelected(true);
    pageStart_ = 0;
    LayoutPage();
    SyncButtons();
}

CardIconsListWidget::~CardIconsListWidget() = default;

void CardIconsListWidget::LoadCards()
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile("Cards/!List.xml")) {
        Log::Instance().Write("CardIconsListWidget: \"Cards/!List.xml\" is not read; the strip shows no icons");
        return;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* flow = root ? root->FirstChildElement("GameFlow") : nullptr;
    for (const TiXmlElement* card = flow ? flow->FirstChildElement("Card") : nullptr; card;
         card = card->NextSiblingElement("Card")) {
        if (iconCount_ == kMaxCards) {
            Log::Instance().Write("CardIconsListWidget: \"Cards/!List.xml\" has more than " + IntToString(kMaxCards) +
                                  " cards; the rest get no icon");
            break;
        }
        // Beyond the sixteen pictures the icons repeat them.
        const int picture = iconCount_ % kPageSize;
        // The seventeenth card has index 16 and gets picture 0 again.
        icons_.push_back(
            std::make_shared<CardIcon>(iconCount_, active_[picture], inactive_[picture], plug_, selectedFrame_));
        ++iconCount_;
    }
}

// The last page may be short: with 20 icons, the page starting at 16 ends at 20.
int CardIconsListWidget::PageEnd(int start) const { return std::min(start + kPageSize, iconCount_); }

void CardIconsListWidget::LayoutPage()
{
    // Slots count from the page start: icon 18 on the page starting at 16 takes slot 2. Icons of
    // other pages keep their places, so the old page can still be drawn while it fades out.
    for (int i = pageStart_; i < PageEnd(pageStart_); ++i)
        icons_[std::size_t(i)]->SetPosition(slots_[i - pageStart_]);
}

bool CardIconsListWidget::SelectIcon(int index)
{
    // Returns before the notify state is set, so unselecting does not by itself ask the book to
    // turn.
    if (index == kNoSelection) {
        if (selectedIndex_ >= 0 && selectedIndex_ < iconCount_)
            icons_[std::size_t(selectedIndex_)]->SetSelected(false);
        selectedIndex_ = kNoSelection;
        return true;
    }
    if (index < 0 || index >= iconCount_)
        return false;
    // Also restarts the wait when an earlier choice was already in state 2, so the new one is
    // drawn before the book is told.
    notifyState_ = 1;
    // The old mark goes before the new one is set; the other way round, choosing the selected icon
    // again would leave it unmarked.
    if (selectedIndex_ != kNoSelection && selectedIndex_ >= 0 && selectedIndex_ < iconCount_)
        icons_[std::size_t(selectedIndex_)]->SetSelected(false);
    icons_[std::size_t(index)]->SetSelected(true);
    previousPageStart_ = pageStart_;
    selectedIndex_ = index;
    // Integer division rounds down to the page's first icon: 21 / 16 * 16 is 16.
    pageStart_ = index / kPageSize * kPageSize;
    if (pageStart_ != previousPageStart_) {
        LayoutPage();
        fadeProgress_ = 0.0f;
        pageFading_ = true;
    }
    return true;
}

int CardIconsListWidget::CurrentCard()
{
    IconStripBook* book = link_.Book();
    // With -1 no index is at or below the current card, so every icon draws as locked and a click
    // on one only plays the locked sound.
    return book ? book->GetCurrentCardIndex() : -1;
}

// True only with a book, so callers may use the pointer without another check once this holds.
bool CardIconsListWidget::TurningPages(IconStripBook* book) const { return book && book->GetPageTurnsInProgress() != 0; }

bool CardIconsListWidget::FindPanels() { return link_.FindPanels(); }

bool CardIconsListWidget::AnyPanelIn() const
{
    return IconStripBookLink::IsPanelIn(link_.BottomPanel()) || IconStripBookLink::IsPanelIn(link_.FinishPanel());
}

void CardIconsListWidget::Update(float dt)
{
    IconStripBook* book = link_.Book();
    if (notifyState_ == 0) {
        // Follows a book turned by other means. SelectIcon sets the state to 1 here too, so the
        // index also goes back to the book after the next draw.
        if (book && book->GetBookCard() != selectedIndex_)
            SelectIcon(book->GetBookCard());
    } else if (notifyState_ == 2) {
        notifyState_ = 0;
        if (book && selectedIndex_ >= 0)
            book->GoToCard(selectedIndex_);
    }
    if (pageFading_) {
        // Progress runs from 0 to 1 over the fade time of 0.3 s: a frame of 0.03 s adds 0.1.
        fadeProgress_ += dt / pageFadeTime_;
        if (fadeProgress_ > 1.0f) {
            fadeProgress_ = 1.0f;
            pageFading_ = false;
        }
    }
    const int current = book ? book->GetCurrentCardIndex() : -1;
    for (int i = pageStart_; i < iconCount_; ++i)
        icons_[std::size_t(i)]->Update(dt, current);

    bool shown = false;
    if (book && book->IsCardAtRest()) {
        for (int i = pageStart_; i < iconCount_; ++i) {
            const CardIcon& icon = *icons_[std::size_t(i)];
            if (!icon.IsHovered())
                continue;
            // With current at 3, icon 3 asks for "LevelName3" and icon 4 for "LevelClosed".
            tooltip_->SetText(icon.GetIndex() <= current ? "LevelName" + IntToString(icon.GetIndex()) : "LevelClosed",
                              0.1f, 8.0f);
            // The tooltip draws in the strip's parent coordinates, the icons in the strip's.
            const IPoint at = position_ + icon.GetPosition();
            // Centres the box on the plug: at x 100, a plug 60 wide and a box 100 wide give 100 +
            // 30 - 50 = 80.
            tooltip_->SetAnchor(at.x + plug_->GetRect().width / 2 - tooltip_->GetBoxWidth() / 2, at.y + 40);
            shown = true;
        }
    }
    if (!shown)
        tooltip_->Hide();
    tooltip_->Update(dt);
}

void CardIconsListWidget::DrawPage(int start)
{
    const int current = CurrentCard();
    const bool gameOver = IsGameOver();
    Render::device->PushMatrix();
    // Icon positions are relative to the strip, so the strip's own position is added through the
    // matrix.
    Render::device->Translate(math::Vector3(float(position_.x), float(position_.y), 0.0f));
    for (int i = start; i < PageEnd(start); ++i) {
        const CardIcon& icon = *icons_[std::size_t(i)];
        if (i <= current) {
            icon.Draw(current, gameOver);
        } else {
            // Locked icons bypass CardIcon::Draw, so they show neither hover nor glow.
            plug_->Draw(icon.GetPosition());
            locked_->Draw(icon.GetPosition());
        }
    }
    Render::device->PopMatrix();
}

void CardIconsListWidget::Draw()
{
    // Only drawing moves the state on; while the strip is not drawn, a selection stays pending and
    // the book is not told.
    if (notifyState_ == 1)
        notifyState_ = 2;
    if (pageFading_) {
        const float p = fadeProgress_;
        // One page is at full alpha at any moment. At 0.25 the old page has 1 and the new one 0.5;
        // at 0.75 the old has 0.5 and the new 1.
        Render::PushAlpha(p < 0.5f ? 1.0f : math::Lerp(1.0f, 0.0f, (p - 0.5f) * 2.0f));
        DrawPage(previousPageStart_);
        Render::PopAlpha();
        Render::PushAlpha(p < 0.5f ? 2.0f * p : 1.0f);
        DrawPage(pageStart_);
        Render::PopAlpha();
    } else {
        DrawPage(pageStart_);
    }
    // Drawn last to lie over the icons, and outside DrawPage's matrix because its anchor already
    // includes the strip's position.
    tooltip_->Draw();
}

void CardIconsListWidget::MouseMove(const IPoint& p)
{
    if (!FindPanels() || !AnyPanelIn())
        return;
    const int current = CurrentCard();
    const IPoint local = p - position_;
    for (int i = pageStart_; i < PageEnd(pageStart_); ++i) {
        CardIcon& icon = *icons_[std::size_t(i)];
        icon.UpdateHover(local);
        // The cursor changes only over icons that a click would open, not over locked or selected
        // ones.
        if (icon.GetIndex() <= current && icon.IsHovered() && !icon.IsSelected())
            SetCursorActive();
    }
}

void CardIconsListWidget::OnLeftDown(const IPoint& p)
{
    if (!FindPanels())
        return;
    IconStripBook* book = link_.Book();
    // Clicks during a page turn are dropped, unlike "Prev" and "Next", which can extend the turn.
    if (TurningPages(book) || !AnyPanelIn())
        return;
    const int current = book ? book->GetCurrentCardIndex() : -1;
    const IPoint local = p - position_;
    for (int i = pageStart_; i < PageEnd(pageStart_); ++i) {
        const CardIcon& icon = *icons_[std::size_t(i)];
        // IsIn is false for the selected icon, so clicking it makes no sound and starts no turn.
        if (!icon.IsIn(local))
            continue;
        if (icon.GetIndex() > current) {
            Core::GetSoundOutput()->PlaySample("MouseOnLockedBook");
        } else {
            SelectIcon(icon.GetIndex());
            Core::GetSoundOutput()->PlaySample("MouseOnBook");
        }
        // The first icon hit takes the click, so overlapping rectangles cannot select two.
        return;
    }
}

void CardIconsListWidget::OnLeftUp(const IPoint&) {}

void CardIconsListWidget::AcceptMessage(const Message& message)
{
    if (message.is("Prev"))
        SelectPrev();
    else if (message.is("Next"))
        SelectNext();
}

void CardIconsListWidget::SelectNext()
{
    // With nothing selected there is no next icon, whereas SelectPrev then starts from the last
    // one.
    if (selectedIndex_ == kNoSelection || selectedIndex_ + 1 >= iconCount_)
        return;
    IconStripBook* book = link_.Book();
    if (TurningPages(book)) {
        // A forward turn is stretched by a step and a backward one ignores the call. The selection
        // is left alone here; Update takes it from the book.
        if (book->IsTurningForward())
            book->StepTurnTarget();
        return;
    }
    SelectIcon(selectedIndex_ + 1);
}

void CardIconsListWidget::SelectPrev()
{
    if (selectedIndex_ == 0 || iconCount_ == 0)
        return;
    IconStripBook* book = link_.Book();
    if (TurningPages(book)) {
        if (!book->IsTurningForward())
            book->StepTurnTarget();
        return;
    }
    // With nothing selected and 12 icons this selects icon 11.
    SelectIcon(selectedIndex_ == kNoSelection ? iconCount_ - 1 : selectedIndex_ - 1);
}
