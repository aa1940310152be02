/*
 * Draws and updates the quest screen and routes its mouse input. Update advances the items, slots,
 * flights and panel position that Draw then reads, and the mouse calls set the held and hovered
 * split items that both of them use. The level's containers are used behind the loaded flag or a
 * null test, since the screen also lives without a level. Update, Draw and the mouse calls each
 * open an Inside guard, so a request deferred by a script runs only when the outermost of them
 * ends. RenderToTexture reuses Draw with a flag that leaves out the book frames and the faerie
 * outside the scene.
 */
#include "game/quest/screen/QuestWidget.h"

#include <cmath>

#include "MM/Manager.h"
#include "app/Application.h"
#include "app/Input.h"
#include "app/SoundOutput.h"
#include "app/LuaMessageCall.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/questeffects/FlyingEffect.h"
#include "game/quest/screen/QuestFoundControllerInterface.h"
#include "game/quest/screen/QuestIntroFlight.h"
#include "game/state/GameInfo.h"
#include "game/widgets/ChildrenListWidget.h"
#include "game/widgets/TransitionHooks.h"
#include "render/Animation.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Target.h"
#include "render/Texture.h"

QuestWidget* questWidget = nullptr;
bool questHoldsFaeriePaused = false;

namespace {

struct BookDrawing {
    std::function<void()> back;
    std::function<void()> front;
};

// A function-local static is built on first use and belongs to no screen, so the book can install
// its drawing before a QuestWidget exists, and it stays installed when one is destroyed.
BookDrawing& Book()
{
    static BookDrawing drawing;
    return drawing;
}

IPoint WindowSize()
{
    if (Core::Application* app = Core::Application::Get())
        return IPoint(app->GetWidth(), app->GetHeight());
    // Without an application the render target still gets a usable size.
    return IPoint(800, 600);
}

// Null when there is no instance or it is of another type, so callers test the result before they
// use it.
GameInfo* Game() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// The widgets' way to the sound system.
void PlaySample(const std::string& name) { Core::GetSoundOutput()->PlaySample(name); }

void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

}  // namespace

QuestWidget::QuestWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    Core::ResourceManagerImpl& resources = Core::resourceManager;
    mainBackground = resources.GetTexture("#MainBackground");
    panelTexture = resources.GetTexture("#ISpyRightBottomPanel");
    if (panelTexture)
        panelTexture->SetBilinear(true);
    frameLeft = resources.GetTexture("#RamkaLeft");
    frameRight = resources.GetTexture("#RamkaRight");
    frameTop = resources.GetTexture("#ISpyRamkaTop");
    frameBottom = resources.GetTexture("#ISpyRamkaBottom");
    redLight = resources.GetTexture("#ISpyRedLight");
    greenLight = resources.GetTexture("#ISpyGreenLight");
    tickTexture = resources.GetTexture("#ISpyCheck");
    gearAnimation = resources.GetAnimation("ISpyGearAnimation");
    solvedBadge = resources.GetTexture("#ISpySolved");
    slotMask = resources.GetTexture("#ISpySlotMask");
    for (int i = 0; i < kSlots; ++i)
        slotFrames[i] = resources.GetTexture("ISpyFrame" + std::to_string(i));

    // Slot centres and light centres are play-area pixels. The first slot's rectangle starts at
    // 444 - 35 = 409 and 47 - 35 = 12 and is 70 wide, so it ends at 479, short of the second
    // slot's start at 503. A click therefore falls in one slot at most.
    static const int kSlotX[kSlots] = {444, 538, 633, 728};
    static const int kLightX[kSlots] = {478, 572, 666, 760};
    for (int i = 0; i < kSlots; ++i) {
        slotCentres[i] = IPoint(kSlotX[i], 47);
        slotRects[i] = IRect(kSlotX[i] - 35, 47 - 35, 70, 70);
        lightCentres[i] = IPoint(kLightX[i], 72);
    }

    const IPoint window = WindowSize();
    renderTarget = std::make_unique<Render::RenderTargetHolder>(window.x, window.y, false, false);
    bookFrames = std::make_unique<QuestIntroFlight>(*this);

    // A missing file or element is passed over: the interface layer then stays unloaded or the
    // settings list empty, and construction goes on.
    if (auto document = Xml::LoadDocument("Quest_Settings.xml")) {
        if (const TiXmlElement* root = document->RootElement()) {
            if (const TiXmlElement* layer = root->FirstChildElement("Layer"))
                interfaceLayer.Load(layer);
            if (const TiXmlElement* list = root->FirstChildElement("QuestSettings")) {
                for (const TiXmlElement* q = list->FirstChildElement("quest"); q; q = q->NextSiblingElement("quest")) {
                    QuestSetting setting;
                    setting.number = Xml::ReadInt(q, "number");
                    setting.name = Xml::ReadString(q, "name");
                    // Only the exact text "true" switches this on; any other spelling counts as
                    // false.
                    setting.drawUpInterface = Xml::ReadString(q, "draw_up_interface") == "true";
                    settings.push_back(setting);
                }
            }
        }
    }
    questWidget = this;
}

QuestWidget::~QuestWidget()
{
    // Descriptors without the loaded flag mean a level that was only partly built, which has to be
    // released too. DoClearQuest is called directly because a deferred request would have no
    // screen left to run on.
    if (loaded || descriptors)
        DoClearQuest();
    // If another screen has registered itself meanwhile, its pointer must stay.
    if (questWidget == this)
        questWidget = nullptr;
}

// ---- the screen's own calls and what they defer -----------------------------

QuestWidget::Inside::Inside(QuestWidget& w) : w_(w) { ++w_.depth_; }

QuestWidget::Inside::~Inside()
{
    // The request runs while the depth is still 1, so the screen counts as busy and a start or
    // clear asked for by its scripts is deferred again instead of nesting. With Update calling
    // UpdateScene the depth is 2 when the inner guard ends, so nothing runs until Update itself
    // returns.
    if (w_.depth_ == 1 && w_.deferred_)
        w_.RunDeferred();
    --w_.depth_;
}

// There is room for one request only: a later one replaces an earlier one that has not run yet.
void QuestWidget::Defer(std::function<void()> request) { deferred_ = std::move(request); }

void QuestWidget::RunDeferred()
{
    // A request may ask for another (a start whose script clears); a script
    // that keeps asking must not hold the frame forever.
    for (int round = 0; deferred_ && round < 16; ++round) {
        // The request is moved out before it runs, because it may store a new one in deferred_ and
        // would otherwise overwrite the function being executed. A moved-from std::function has no
        // specified content, hence the explicit null below, which the loop condition relies on.
        std::function<void()> request = std::move(deferred_);
        deferred_ = nullptr;
        request();
    }
    if (deferred_) {
        deferred_ = nullptr;
        Log::Instance().WriteError("QuestWidget", "the level was restarted too often in one call; the last request is dropped");
    }
}

// ---- panels, faerie, book ----------------------------------------------------

void QuestWidget::SendToPanel(const std::string& widgetName, const Message& message)
{
    if (GUI::Widget* w = interfaceLayer.getWidget(widgetName))
        w->AcceptMessage(message);
}

GUI::Widget* QuestWidget::FaerieWidget() { return MyFaerieWidget::GetRegistered(); }

void QuestWidget::SendToFaerie(const Message& message)
{
    GUI::Widget* faerie = FaerieWidget();
    if (!faerie)
        return;
    // The flag changes before the message is delivered, so code reached from the faerie's handler
    // already sees the new state. Without a faerie widget the flag keeps its old value.
    if (message.getPublisher() == "SetPause")
        questHoldsFaeriePaused = true;
    else if (message.getPublisher() == "SetContinue")
        questHoldsFaeriePaused = false;
    faerie->AcceptMessage(message);
}

void QuestWidget::SetBookPanels(GUI::Widget* cards, GUI::Widget* top, GUI::Widget* quest)
{
    // The life token is stored beside the raw pointer so that PanelRef::Get can answer null once
    // the widget is gone. A null panel leaves the token empty, which also counts as expired.
    const auto ref = [](GUI::Widget* w) {
        PanelRef r;
        if (w) {
            r.widget = w;
            r.life = w->GetLifeToken();
        }
        return r;
    };
    bookCardsPanel_ = ref(cards);
    bookTopPanel_ = ref(top);
    bookQuestPanel_ = ref(quest);
}

GUI::Widget* QuestWidget::BookCardsPanel() const { return bookCardsPanel_.Get(); }
GUI::Widget* QuestWidget::BookTopPanel() const { return bookTopPanel_.Get(); }
GUI::Widget* QuestWidget::BookQuestPanel() const { return bookQuestPanel_.Get(); }

void QuestWidget::SetBookDrawing(std::function<void()> back, std::function<void()> front)
{
    Book().back = std::move(back);
    Book().front = std::move(front);
}

void QuestWidget::DrawBookBack()
{
    if (Book().back)
        Book().back();
}

void QuestWidget::DrawBookFront()
{
    if (Book().front)
        Book().front();
}

// ---- slots -------------------------------------------------------------------

QuestSplitItem* QuestWidget::SlotItem(int slot) const
{
    // The size test covers levels with fewer than four split items, and the null test a screen
    // without a level, so callers can walk all the slots without checking first.
    if (!splitItems || slot < 0 || slot >= kSlots || static_cast<std::size_t>(slot) >= splitItems->Size())
        return nullptr;
    return splitItems->Entries()[static_cast<std::size_t>(slot)].item.get();
}

int QuestWidget::SlotOf(const QuestSplitItem* item) const
{
    // The test of item stops the loop at once for null, which would otherwise match the first
    // empty slot.
    for (int i = 0; item && i < kSlots; ++i)
        if (SlotItem(i) == item)
            return i;
    return -1;
}

float QuestWidget::SceneZoom() const { return bookFrames ? bookFrames->GetZoom() : 1.0f; }

IPoint QuestWidget::MouseInPlayArea()
{
    // Slot and light positions are relative to the layer, the mouse to the window: with an offset
    // of 100, a mouse at x 544 is at 444 here, the centre of the first slot.
    const IPoint mouse = Core::Input::GetMousePos();
    const IPoint offset = GetLayerOffset();
    return IPoint(mouse.x - offset.x, mouse.y - offset.y);
}

// ---- drawing -------------------------------------------------------------------

void QuestWidget::DrawFaerie()
{
    if (GUI::Widget* faerie = FaerieWidget())
        faerie->Draw();
}

void QuestWidget::Draw()
{
    Inside inside(*this);
    Render::device->PushMatrix();
    // The scene is zoomed about the middle of an 800 by 600 play area: (400, 300) stays in place,
    // and at zoom 2 a point at x 500 lands at 400 + 2 * 100 = 600.
    Translate(400.0f, 300.0f);
    Render::device->ScaleUniform(SceneZoom());
    Translate(-400.0f, -300.0f);
    if (loaded)
        DrawPlainObjects(*drawList);
    // The zoom ends here; minigames, faerie, frame and slots are drawn at their own size.
    Render::device->PopMatrix();

    if (loaded)
        DrawMiniGameObjects(*drawList);
    // The side backgrounds are drawn once per pass, either here beneath the faerie and the upper
    // objects or further down on top of them, as drawInterfaceAbove says.
    if (!drawInterfaceAbove)
        DrawSideBackgrounds();
    // The faerie inside the scene is held back until the first Update, which also updates her.
    if (updatedOnce && faerieInScene)
        DrawFaerie();
    if (loaded)
        DrawUpObjects(*drawList);
    if (drawInterfaceAbove)
        DrawSideBackgrounds();

    for (const auto& flight : flights)
        flight->Draw();
    for (QuestItem* item : foundItems)
        item->Draw();

    if (heldSplitItem)
        DrawHeldSplitItem();
    DrawGear();

    // RenderToTexture sets this flag, so the picture it makes holds neither the book frames nor a
    // faerie who stands outside the scene.
    if (!renderingToTexture) {
        if (bookFrames)
            bookFrames->Draw();
        if (!faerieInScene)
            DrawFaerie();
    }
}

void QuestWidget::DrawHeldSplitItem()
{
    // The slot is needed for its pulse phase. It stays -1 when the held item is hidden or has no
    // slot, and the glow is then zero.
    int slot = -1;
    for (int i = 0; i < kSlots; ++i) {
        QuestSplitItem* item = SlotItem(i);
        if (item && item->IsVisible() && item == heldSplitItem) {
            slot = i;
            break;
        }
    }
    const IPoint m = MouseInPlayArea();
    const FPoint mouse(static_cast<float>(m.x), static_cast<float>(m.y));
    Render::device->PushMatrix();
    heldSplitItem->DrawSubstrate();
    // The layer's own transform stands for the identity here: it carries the
    // play area's offset, which the mouse point has already lost.
    Render::device->PopMatrix();
    Render::device->PushMatrix();
    heldSplitItem->Draw(mouse);
    float glow = 0.0f;
    if (slot >= 0) {
        // The squared sine pulses between 0 and 1 and repeats every pi, which is why UpdateLoaded
        // can wrap the phase at pi without a visible jump.
        const float s = std::sin(slotPhase[slot]);
        glow = s * s;
    }
    // The glow fades as the item hides: 0.5 s into a hide of 2 s it keeps 1 - 0.25 = 0.75 of its
    // strength. The test of the hide time prevents a division by zero.
    if (heldSplitItem->IsHiding() && heldSplitItem->GetHideProgress() >= 0.0f && heldSplitItem->GetHideTime() > 0.0f)
        glow *= 1.0f - heldSplitItem->GetHideProgress() / heldSplitItem->GetHideTime();
    Render::device->SetBlendMode(2);
    Render::PushAlpha(math::Clamp(0.0f, 1.0f, glow));
    heldSplitItem->DrawIcon(mouse);
    // The blend mode and the pushed alpha are both undone here, or whatever is drawn next would
    // inherit them.
    Render::device->SetBlendMode(0);
    Render::PopAlpha();
    Render::device->PopMatrix();
}

void QuestWidget::DrawGear()
{
    // Draw calls this without a loaded level too, so the regions are tested here.
    if (miniGameActive || !gearAnimation || !regions)
        return;
    GameInfo* game = Game();
    if (game && game->isCustomCursor())
        return;
    const QuestRegion* hovered = regions->GetHovered();
    if (!hovered || hovered->IsNoGears() || hovered->IsFake())
        return;
    const IPoint m = MouseInPlayArea();
    // The gear is drawn beside the pointer, 15 pixels to the right and 47 up, and follows it.
    gearAnimation->DrawAt(IPoint(m.x + 15, m.y - 47));
}

void QuestWidget::DrawObjects()
{
    if (!loaded)
        return;
    // Plain objects go first so that the upper ones cover them, as in Draw, but with no zoom and
    // without the minigame objects.
    DrawPlainObjects(*drawList);
    DrawUpObjects(*drawList);
}

void QuestWidget::RenderToTexture(bool force)
{
    if (!renderTarget)
        return;
    // An unforced call only refreshes a picture that already exists and asks for a redraw; a
    // forced call goes straight to drawing.
    if (!force) {
        if (!renderTarget->HasTarget())
            return;
        Render::Target* target = renderTarget->EnsureTarget();
        if (!target || !target->IsValid() || !target->NeedsRedraw())
            return;
    }
    renderTarget->BeginRender(Color(0, 0, 0, 255));
    renderingToTexture = true;
    Render::device->PushMatrix();
    // The caller's transform must not reach the texture. Only the layer's offset is put back, so
    // the scene sits in the picture where it sits in the window.
    Render::device->LoadIdentity();
    const IPoint offset = GetLayerOffset();
    Translate(static_cast<float>(offset.x), static_cast<float>(offset.y));
    // The earlier setting is kept and restored after Draw, so a caller that had already forced
    // unit zoom does not lose it. With the zoom forced, running book frames do not scale the
    // stored picture.
    const bool wasForced = bookFrames && bookFrames->IsUnitZoomForced();
    if (bookFrames)
        bookFrames->ForceUnitZoom(true);
    Draw();
    if (bookFrames)
        bookFrames->ForceUnitZoom(wasForced);
    Render::device->PopMatrix();
    renderingToTexture = false;
    renderTarget->EndRender();
}

// ---- update ------------------------------------------------------------------

void QuestWidget::Update(float dt)
{
    Inside inside(*this);
    // A pause stops everything below, the music fade and the faerie's update included.
    if (paused)
        return;
    // The volume follows half a sine wave as trackFade falls to 0. Starting from 1 with a depth of
    // -0.5, it is full at first, 1 - 0.5 = 0.5 when trackFade reaches 0.5, and full again at the
    // end. Passing below zero sets exactly 1, so no remainder of the dip stays.
    if (trackFade > 0.0f) {
        trackFade -= trackFadeRate * dt;
        if (trackFade < 0.0f)
            MM::Manager::Instance().SetTrackVolume(1.0f);
        else
            MM::Manager::Instance().SetTrackVolume(
                std::max(0.0f, 1.0f + trackFadeDepth * std::sin(trackFade * 3.1415927f)));
    }
    NameInnerLayerWidgets(interfaceLayer, GetLayerName());
    interfaceLayer.Update(dt);
    updatedOnce = true;
    if (GUI::Widget* faerie = FaerieWidget())
        faerie->Update(dt);
    // The scene stands still while the book frames run, unless they call UpdateScene themselves;
    // going on from here would then advance it twice in one frame.
    if (bookFrames && bookFrames->IsRunning()) {
        bookFrames->Update(dt);
        return;
    }
    UpdateScene(dt);
}

void QuestWidget::UpdateScene(float dt)
{
    // The book frames can call this on their own, so it holds its own guard; under Update it
    // merely nests.
    Inside inside(*this);
    UpdateSlotTooltip(dt);
    hintCooldown = std::max(0.0f, hintCooldown - dt);
    if (loaded)
        UpdateLoaded(dt);
    if (loaded)
        descriptors->UpdateEffects(dt);
    UpdateFlights(dt);
    UpdateHints(dt);
    UpdatePanelSlide(dt);
}

void QuestWidget::UpdateSlotTooltip(float dt)
{
    if (tooltipArmed && tooltipSplitItem) {
        tooltipTimer += dt;
        // The pointer has to rest on the item for more than 0.2 s. The IsShown test keeps a
        // visible tooltip from being placed again each frame.
        if (tooltipTimer > 0.2f && !tooltip.IsShown()) {
            IPoint at = tooltipSplitItem->GetTip();
            // A tip with both coordinates below -50 counts as not set; the tooltip then appears at
            // the mouse's x and a fixed height of 120.
            if (at.x < -50 && at.y < -50)
                at = IPoint(Core::Input::GetMousePos().x - GetLayerOffset().x, 120);
            tooltip.Show(at.x, at.y, "ToolTipSplit" + tooltipSplitItem->GetName());
        }
    }
    tooltip.Update(dt);
}

void QuestWidget::UpdateLoaded(float dt)
{
    items->UpdateAll(dt);
    regions->Update(dt);
    splitItems->UpdateAll(dt);
    if (!miniGameActive)
        UpdateShineAndIdle(dt);
    EffectList_Update(finishEffects, dt);
    for (int i = 0; i < kSlots; ++i) {
        QuestSplitItem* item = SlotItem(i);
        // The red light starts its countdown once the item is complete: from 1 it reaches 0 after
        // one second.
        if (item && item->IsComplete() && slotRed[i] > 0.0f)
            slotRed[i] = std::max(0.0f, slotRed[i] - dt);
    }
    // This comes after the split items' update, so an item that has just finished hiding is let go
    // in the same frame.
    if (heldSplitItem && !heldSplitItem->IsVisible())
        heldSplitItem = nullptr;
    if (regions->GetHovered() && gearAnimation)
        gearAnimation->Update(dt);
    for (int i = 0; i < kSlots; ++i) {
        QuestSplitItem* item = SlotItem(i);
        if (!item || !item->IsComplete())
            continue;
        // At the default speed of 1.5 the pieces fade in over about 0.67 s; the 0 to 1 value
        // becomes an alpha of 0 to 255.
        slotAppear[i] = std::min(1.0f, slotAppear[i] + slotFadeSpeed * dt);
        item->SetPiecesAlpha(static_cast<int>(slotAppear[i] * 255.0f));
        if (item->IsHiding()) {
            // While the item hides, the phase runs back and stops at 0, where the pulse is dark,
            // instead of starting another round.
            slotPhase[i] = std::max(0.0f, slotPhase[i] - dt);
        } else {
            slotPhase[i] += dt;
            if (slotPhase[i] > 3.1415927f)
                slotPhase[i] -= 3.1415927f;
        }
        // The highlight moves towards its target at 10 per second, a full change in 0.1 s. The min
        // and max stop it on the target, so it cannot swing around it on a long frame.
        const float target = item == hoveredSplitItem ? 1.0f : 0.0f;
        if (slotHover[i] < target)
            slotHover[i] = std::min(target, slotHover[i] + 10.0f * dt);
        else
            slotHover[i] = std::max(target, slotHover[i] - 10.0f * dt);
        // The solved badge's value grows only after the complete item has vanished from its slot.
        if (!item->IsVisible())
            slotSolved[i] = std::min(1.0f, slotSolved[i] + slotFadeSpeed * dt);
    }
}

void QuestWidget::UpdateFlights(float dt)
{
    for (auto it = flights.begin(); it != flights.end();) {
        (*it)->Update(dt);
        // erase returns the next flight, so the iterator moves on only in the other branch. In a
        // std::list it also stays valid if a flight's Update adds another one.
        if ((*it)->IsFinished())
            it = flights.erase(it);
        else
            ++it;
    }
}

void QuestWidget::UpdatePanelSlide(float dt)
{
    // A positive delay holds the panel where it is. Once it has run out it is kept at 0 rather
    // than sinking further each frame.
    panelDelay -= dt;
    if (panelDelay > 0.0f)
        return;
    panelDelay = 0.0f;
    const float target = (miniGameActive || panelsOut) ? 1.0f : 0.0f;
    if (panelHide < target)
        panelHide = std::min(target, panelHide + 2.0f * dt);
    else
        panelHide = std::max(target, panelHide - 2.0f * dt);
    panelHide = math::Clamp(0.0f, 1.0f, panelHide);
    // panelHide goes from 0, fully shown, to 1, fully hidden, in half a second; at 0.5 the panel
    // stands at -106 * 0.5 = -53.
    panelPos.y = kPanelHiddenY * panelHide;
}

void QuestWidget::ShowPanels()
{
    // The top panel starts fully hidden, and with panelsOut cleared UpdatePanelSlide brings it
    // down over the next frames, unless a minigame is running. The other panels are reset before
    // they are told to move in.
    panelPos = FPoint(265.0f, kPanelHiddenY);
    panelHide = 1.0f;
    panelDelay = 0.0f;
    panelsOut = false;
    for (const char* panel : {"QuestPanelUp", "QuestPanelDown"}) {
        SendToPanel(panel, Message("reset out", 0));
        SendToPanel(panel, Message("move to in", 20));
    }
    // The skip panel is only put in its outer position and not moved in.
    SendToPanel("QuestPanelSkip", Message("reset out", 0));
}

void QuestWidget::HidePanels()
{
    panelsOut = true;
    for (const char* panel : {"QuestPanelUp", "QuestPanelDown", "QuestPanelSkip"})
        SendToPanel(panel, Message("move to out", 0));
}

// ---- mouse -------------------------------------------------------------------

void QuestWidget::MouseMove(const IPoint& pt)
{
    Inside inside(*this);
    if (!loaded)
        return;
    if (GUI::Widget* faerie = FaerieWidget())
        faerie->MouseMove(pt);
    interfaceLayer.MouseMove(pt);
    // During a minigame the slots, regions and tooltip get no mouse moves, so the hovered item
    // keeps its last value.
    if (miniGameActive) {
        MouseMoveAll(*drawList, pt);
        return;
    }
    GUI::Widget::MouseMove(pt);
    regions->MouseMove(pt);
    MouseMoveAll(*drawList, pt);

    hoveredSplitItem = nullptr;
    QuestSplitItem* previous = tooltipSplitItem;
    tooltipSplitItem = nullptr;
    for (int i = 0; i < kSlots; ++i) {
        QuestSplitItem* item = SlotItem(i);
        if (!item || !slotRects[i].ContainsInclusive(pt))
            continue;
        // Only a complete item is highlighted, since only such an item can be taken; the tooltip
        // below serves incomplete ones too.
        if (item->IsComplete() && item->IsVisible())
            hoveredSplitItem = item;
        if (item->IsVisible()) {
            tooltipSplitItem = item;
            tooltipArmed = true;
            // Staying on the same item, or arriving from no item, returns before the reset and
            // lets the tooltip timer run on. Coming straight from another item leaves the loop and
            // resets; the next move over the new item arms the tooltip again.
            if (!previous || previous->GetName() == item->GetName())
                return;
            break;
        }
    }
    tooltip.Hide();
    tooltipTimer = 0.0f;
    tooltipArmed = false;
}

bool QuestWidget::MouseDown(const IPoint& pt)
{
    Inside inside(*this);
    // Tested by pointer because this runs before the loaded check.
    if (regions)
        regions->GetTooltip().Hide();
    GameInfo* game = Game();
    if (game && game->IsDeveloperMode() && Core::Input::IsRightButtonDown() && bookFrames)
        bookFrames->LoadSettings();
    if (!loaded)
        return false;
    playerActed = true;

    NameInnerLayerWidgets(interfaceLayer, GetLayerName());
    // While an item is held the interface is passed over, so the click goes to the slots or the
    // scene.
    if (!heldSplitItem && interfaceLayer.MouseDown(pt)) {
        if (miniGameActive)
            Faerie::HideAllHints();
        return true;
    }
    bool found = false;
    if (!miniGameActive) {
        if (heldSplitItem && Core::Input::IsRightButtonDown()) {
            heldSplitItem = heldSplitItem->PutBack();
            PlaySample("CancelBonus");
            return false;
        }
        for (int i = 0; i < kSlots; ++i) {
            QuestSplitItem* item = SlotItem(i);
            if (!item || !slotRects[i].ContainsInclusive(pt))
                continue;
            if (heldSplitItem && heldSplitItem == item) {
                heldSplitItem = heldSplitItem->PutBack();
                PlaySample("CancelBonus");
                // Going on to the next slot skips the taking step below, so the click that puts
                // the item back does not pick it up again.
                continue;
            }
            if (!heldSplitItem && item->IsComplete() && item->IsVisible()) {
                heldSplitItem = item->Take();
                PlaySample("ClickBonus");
                // The script may ask for a start or a clear; the guard defers it until this call
                // has returned, so the item outlives the event.
                CallLuaFunctionWithMessage("QuestEvent", Message("SplitItemClick", item->GetName()));
                return true;
            }
        }
        if (heldSplitItem) {
            // A local copy, because what the click sets off may change heldSplitItem while the
            // item's name is still needed for the sound.
            QuestSplitItem* held = heldSplitItem;
            held->UseAt(pt);
            // The regions, the draw list and the faerie each get the click, whoever takes it
            // first. The failure sound plays only if neither a region nor the faerie accepted it,
            // and not for the item named "bag".
            const bool applied = regions->Click(pt, held);
            MouseDownAll(*drawList, pt);
            GUI::Widget* faerie = FaerieWidget();
            const bool faerieTook = faerie && faerie->MouseDown(pt);
            if (!faerieTook && !applied && held->GetName() != "bag")
                PlaySample("BadApply");
            return true;
        }
        MouseDownAll(*drawList, pt);
        // A found item does not end the call: the faerie still gets the click before true is
        // returned.
        if (items->ClickAt(pt)) {
            PlaySample("ISpySuccess");
            found = true;
        }
    }
    if (GUI::Widget* faerie = FaerieWidget())
        if (faerie->MouseDown(pt))
            return true;
    // In a minigame the draw list gets the click last, and a miss makes no failure sound.
    if (miniGameActive) {
        MouseDownAll(*drawList, pt);
        return false;
    }
    if (found)
        return true;
    // Regions come last, so a click that found an item or was taken by the faerie does not also
    // trigger the region under it.
    if (regions->Click(pt, nullptr))
        return true;
    PlaySample("ISpyFail");
    return false;
}

void QuestWidget::MouseUp(const IPoint& pt)
{
    Inside inside(*this);
    if (!loaded)
        return;
    // A release goes to all the receivers without asking who took the press, so whichever began a
    // drag can end it.
    if (GUI::Widget* faerie = FaerieWidget())
        faerie->MouseUp(pt);
    interfaceLayer.MouseUp(pt);
    GUI::Widget::MouseUp(pt);
    MouseUpAll(*drawList, pt);
}
