#pragma once
// The row of level icons on the book's panels: one icon per card of the card
// list, locked beyond the card the player is due to play, the card the book
// shows framed, the due card pulsing. A click on an open icon turns the book
// to its card one frame after the strip shows the new selection; "Prev" and
// "Next" step the selection or stretch a running turn. The strip takes the
// mouse only while one of the book's panels rests in.

#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "game/book/IconStripBook.h"
#include "game/widgets/LeftRightMouseWidget.h"
#include "game/widgets/Tooltip.h"

namespace Render {
class Texture;
}

class CardIcon {
public:
    CardIcon(int index, Render::Texture* active, Render::Texture* inactive, Render::Texture* plug,
             Render::Texture* selectedFrame);

    // `current`: the card the player is due to play; `gameOver` stops the
    // glow of an unselected icon.
    void Draw(int current, bool gameOver) const;
    void Update(float dt, int current);
    // The plug's pixel test at the point (the strip's coordinates).
    void UpdateHover(const IPoint& p);
    // False for the selected icon; else the point lies in the plug's rectangle.
    bool IsIn(const IPoint& p) const;
    void SetPosition(const IPoint& p) { position_ = p; }
    void SetSelected(bool on) { selected_ = on; }

    const IPoint& GetPosition() const { return position_; }
    int GetIndex() const { return index_; }
    bool IsHovered() const { return hovered_; }
    bool IsSelected() const { return selected_; }
    float GetHoverAlpha() const { return hoverAlpha_; }
    float GetPhase() const { return phase_; }
    // 0 .. 0.2 over the pulse's 2-second cycle.
    float GlowAlpha() const;

private:
    void DrawGlow() const;

    Render::Texture* active_;
    Render::Texture* inactive_;
    IPoint frameOffset_;
    Render::Texture* plug_;
    Render::Texture* selectedFrame_;
    IPoint position_;
    bool selected_ = false;
    int index_;
    float hoverAlpha_ = 0.0f;
    bool hovered_ = false;
    float phase_ = 0.0f;
};

class CardIconsListWidget : public LeftRightMouseWidget {
public:
    static constexpr int kPageSize = 16;
    // The selected index meaning "none".
    static constexpr int kNoSelection = 16;

    CardIconsListWidget(const std::string& name, const TiXmlElement* xml);
    ~CardIconsListWidget() override;

    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "Prev" and "Next".
    void AcceptMessage(const Message& message) override;
    void OnLeftDown(const IPoint& p) override;
    void OnLeftUp(const IPoint& p) override;

    // 16 unselects; another index at or beyond the icon count, or below 0,
    // changes nothing and gives false.
    bool SelectIcon(int index);
    void LayoutPage();
    void DrawPage(int start);
    bool FindPanels();
    void SelectNext();
    void SelectPrev();

    int GetIconCount() const { return iconCount_; }
    int GetSelectedIndex() const { return selectedIndex_; }
    int GetPageStart() const { return pageStart_; }
    int GetNotifyState() const { return notifyState_; }
    bool IsPageFading() const { return pageFading_; }
    const CardIcon& GetIcon(int index) const { return *icons_.at(std::size_t(index)); }
    const IPoint& GetSlot(int i) const { return slots_[i]; }
    Tooltip& GetTooltip() { return *tooltip_; }

private:
    void LoadCards();
    // The book's due card, -1 without a book.
    int CurrentCard();
    bool TurningPages(IconStripBook* book) const;
    bool AnyPanelIn() const;
    int PageEnd(int start) const;

    IconStripBookLink link_;
    int notifyState_ = 0;
    float pageFadeTime_ = 0.3f;
    IPoint slots_[kPageSize];
    int iconCount_ = 0;
    int selectedIndex_ = kNoSelection;
    std::vector<std::shared_ptr<CardIcon>> icons_;
    Render::Texture* locked_ = nullptr;
    Render::Texture* plug_ = nullptr;
    Render::Texture* selectedFrame_ = nullptr;
    Render::Texture* active_[kPageSize] = {};
    Render::Texture* inactive_[kPageSize] = {};
    int pageStart_ = 0;
    bool pageFading_ = false;
    float fadeProgress_ = 0.0f;
    int previousPageStart_ = 0;
    std::unique_ptr<Tooltip> tooltip_;
};
