/*
 * Draws a strip of icons that open the book's extras pages, marking the icon of the page now
 * shown. Update moves a hover alpha per icon, and Draw uses it to blend the active picture over
 * the inactive one. The cursor change and the click need the bottom panel to be in, while the
 * hover fade runs regardless.
 */
#include "game/book/BonusIconsListWidget.h"

#include <algorithm>

#include <tinyxml.h>

#include "app/Input.h"
#include "app/SoundOutput.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/WidgetCursor.h"
#include "render/ColorStack.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

BonusIconsListWidget::BonusIconsListWidget(const std::string& name, const TiXmlElement* xml)
    : LeftRightMouseWidget(name, xml), link_("BonusIconsListWidget \"" + name + "\"")
{
    plug_ = Core::resourceManager.GetTexture("#BookPanelsIconsPlug");
    selectedFrame_ = Core::resourceManager.GetTexture("#BookPanelsIconsSelectedFrame");
    for (int i = 0; i < kIcons; ++i) {
        active_[i] = Core::resourceManager.GetTexture("#ExtrasIcon" + IntToString(i));
        inactive_[i] = Core::resourceManager.GetTexture("#ExtrasIcon" + IntToString(i) + "Inactive");
    }
    const TiXmlElement* icons = xml ? xml->FirstChildElement("icons") : nullptr;
    // Elements beyond kIcons are ignored; with fewer, the remaining icons keep their default
    // position.
    int i = 0;
    for (const TiXmlElement* icon = icons ? icons->FirstChildElement("icon") : nullptr; icon && i < kIcons;
         icon = icon->NextSiblingElement("icon"), ++i)
        positions_[i] = IPoint(GUI::Widget::ClampToLayout(Xml::ReadIntOr(icon, "x", 0)),
                               GUI::Widget::ClampToLayout(Xml::ReadIntOr(icon, "y", 0)));
    SyncButtons();
}

BonusIconsListWidget::~BonusIconsListWidget() = default;

int BonusIconsListWidget::ShownPage()
{
    IconStripBook* book = link_.Book();
    return book ? book->GetExtrasPageShown() : -1;
}

// Callers pass BottomPanel() on only after this returned true, so it is not null there.
bool BonusIconsListWidget::FindPanel() { return link_.FindPanels() && link_.BottomPanel(); }

bool BonusIconsListWidget::IsIconHovered(int i) const
{
    // The mouse is moved into the plug's own coordinates: at x 120, with the icon at 100 and no
    // layer offset, column 20 is tested.
    return plug_->HitTestPoint(Core::Input::GetMousePos() - positions_[i] - GetLayerOffset());
}

void BonusIconsListWidget::Update(float dt)
{
    // A full fade takes a tenth of a second: a step of 0.05 changes the alpha by 0.5.
    for (int i = 0; i < kIcons; ++i)
        hoverAlphas_[i] = std::clamp(hoverAlphas_[i] + (IsIconHovered(i) ? 10.0f : -10.0f) * dt, 0.0f, 1.0f);
}

void BonusIconsListWidget::Draw()
{
    const int shown = ShownPage();
    for (int i = 0; i < kIcons; ++i) {
        plug_->Draw(positions_[i]);
        if (i == shown) {
            active_[i]->Draw(positions_[i]);
            selectedFrame_->Draw(positions_[i]);
            continue;
        }
        inactive_[i]->Draw(positions_[i]);
        Render::PushAlpha(hoverAlphas_[i]);
        active_[i]->Draw(positions_[i]);
        Render::PopAlpha();
    }
}

void BonusIconsListWidget::MouseMove(const IPoint&)
{
    if (!FindPanel() || !IconStripBookLink::IsPanelIn(link_.BottomPanel()))
        return;
    const int shown = ShownPage();
    GUI::WidgetCursor* cursor = GUI::Widget::GetCursor();
    for (int i = 0; i < kIcons; ++i)
        if (i != shown && IsIconHovered(i) && cursor)
            cursor->SetActive();
}

void BonusIconsListWidget::OnLeftDown(const IPoint&)
{
    IconStripBook* book = link_.Book();
    // The page shown may be about to change during a turn, so the click is dropped and not kept
    // for later.
    if (!book || book->GetPageTurnsInProgress() != 0)
        return;
    if (!FindPanel() || !IconStripBookLink::IsPanelIn(link_.BottomPanel()))
        return;
    const int shown = book->GetExtrasPageShown();
    for (int i = 0; i < kIcons; ++i) {
        // The first hovered icon that is not already shown takes the click, so at most one page is
        // requested.
        if (i == shown || !IsIconHovered(i))
            continue;
        book->ShowExtrasPage(i);
        Core::GetSoundOutput()->PlaySample("MouseOnBook");
        return;
    }
}

void BonusIconsListWidget::AcceptMessage(const Message&) {}

void BonusIconsListWidget::OnLeftUp(const IPoint&) {}
