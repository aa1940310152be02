#pragma once
// The four extras icons on the book's bottom panel: each selects one of the
// book's extras pages. Icon positions are screen positions; the strip takes
// the mouse only while the bottom panel rests in, and ignores clicks while
// the book turns pages.

#include <string>

#include "foundation/IPoint.h"
#include "game/book/IconStripBook.h"
#include "game/widgets/LeftRightMouseWidget.h"

namespace Render {
class Texture;
}

class BonusIconsListWidget : public LeftRightMouseWidget {
public:
    static constexpr int kIcons = 4;

    BonusIconsListWidget(const std::string& name, const TiXmlElement* xml);
    ~BonusIconsListWidget() override;

    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    void OnLeftDown(const IPoint& p) override;
    void OnLeftUp(const IPoint& p) override;

    bool FindPanel();
    // The plug's pixel test at the input state's mouse position, in the play area.
    bool IsIconHovered(int i) const;

    const IPoint& GetIconPosition(int i) const { return positions_[i]; }
    float GetHoverAlpha(int i) const { return hoverAlphas_[i]; }

private:
    // The extras page the book shows, -1 without a book.
    int ShownPage();

    IPoint positions_[kIcons];
    Render::Texture* plug_ = nullptr;
    Render::Texture* selectedFrame_ = nullptr;
    Render::Texture* active_[kIcons] = {};
    Render::Texture* inactive_[kIcons] = {};
    float hoverAlphas_[kIcons] = {};
    IconStripBookLink link_;
};
