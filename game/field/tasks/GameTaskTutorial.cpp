/*
 * Leads the player through one chain: the screen darkens around a window picture, and the field
 * gets presses just for cells of that chain. state drives it: Start sets 1, or 4 if the hint was
 * already shown, messages move it on to 2, 3 and 4, and UpdateDarkness turns it into the fade
 * values the drawing uses. lastCell ties messages to presses, since AcceptMessage stores the
 * newest chain cell there and MouseDown derives the next one from it. The second kind takes its
 * layout from XML and adds a press mode and a pointer effect.
 */
#include "game/field/tasks/GameTaskTutorial.h"

#include <algorithm>
#include <cmath>

#include "foundation/FRect.h"
#include "foundation/IRect.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/tasks/TaskDrawing.h"
#include "game/state/GameInfo.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159265f;

// Null both when there is no instance and when it is of another type, so the result needs a test.
GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

Render::Texture* TextureOrNull(const std::string& id)
{
    return id.empty() ? nullptr : Core::resourceManager.GetTexture(id);
}

}  // namespace

GameTaskTutorial::GameTaskTutorial(const rapidxml::xml_node<char>& element) : GameTaskTutorial(element, true) {}

GameTaskTutorial::GameTaskTutorial(const rapidxml::xml_node<char>& element, bool fixedCells) : GameTask(element)
{
    // The attribute is on a scale of 255: 204 gives 0.8, the strength reached when dark is 1.
    darkness = static_cast<float>(Xml::RapidReadInt(&element, "alpha_dark")) / 255.0f;
    if (fixedCells) {
        outer = Core::resourceManager.GetTexture("#MTutorial0Dark_Outer");
        frame = Core::resourceManager.GetTexture("#MTutorial0Dark_Frame");
        // List order is chain order: MouseDown treats neighbours here as successive steps, in
        // either direction.
        cells = {IPoint(90, 116), IPoint(91, 116), IPoint(91, 115), IPoint(92, 115)};
    }
}

// True when the hint was already shown. State 4 with dark at 0 then lets the next UpdateDarkness
// report that the task may leave. Without game info the hint counts as not shown.
bool GameTaskTutorial::StartShown()
{
    dark = 0;
    frameAlpha = 0;
    lastCell = IPoint(-1, -1);
    GameInfo* info = Info();
    if (info && info->IsHintShowed(name)) {
        state = 4;
        return true;
    }
    state = 1;
    return false;
}

void GameTaskTutorial::Start()
{
    if (!StartShown())
        SendScriptEvent("OnStopEnergyTM", name);
}

// Clearing lastCell means the chain must be started from one of its ends again.
void GameTaskTutorial::ShowHint()
{
    if (field)
        field->CreateController(FieldServices::Get().controllers.ShowMaybeMove, cells, field, false);
    lastCell = IPoint(-1, -1);
}

void GameTaskTutorial::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "CloseTask") {
        if (message.getData() == name) {
            state = 4;
            Close(true);
        }
    } else if (publisher == "ShowSequence") {
        state = 2;
        // Goes through the virtual AcceptMessage, so a derived class's handling of the reset runs;
        // calling ShowHint directly would skip it.
        AcceptMessage(Message("ResetMaybeMove"));
    } else if (publisher == "OnAddChipInChain") {
        lastCell = message.getVariables().getPoint("cell");
    } else if (publisher == "ResetMaybeMove") {
        ShowHint();
    } else if (publisher == "OnDestroySequence" && state == 2) {
        if (message.getData() == "true") {
            state = 3;
            SendScriptEvent("OnDestroySequence", name);
        } else {
            AcceptMessage(Message("ResetMaybeMove"));
        }
    }
}

// True holds the press back, false lets the field have it. Outside state 2, or outside the field's
// view, presses are held back.
bool GameTaskTutorial::MouseDown(const IPoint& point)
{
    if (state != 2 || !field || cells.empty())
        return true;
    const IRect& area = FieldViewRect;
    if (point.x < area.x || point.x >= area.x + area.width || point.y < area.y || point.y >= area.y + area.height)
        return true;
    const IPoint cell = field->ScreenToCell(point);
    const std::size_t n = cells.size();
    const IPoint& first = cells.front();
    const IPoint& last = cells.back();
    // With the fixed cells, lastCell (91, 116) and forward set, just (91, 115) passes here; going
    // backward it would be (90, 116).
    if (OnBoard(lastCell) && cell != first && cell != last) {
        if (forward) {
            for (std::size_t i = 0; i + 1 < n; ++i)
                if (cells[i] == lastCell)
                    return cell != cells[i + 1];
        } else {
            // Stops at 1 because i is unsigned and cells[i - 1] must exist.
            for (std::size_t i = n - 1; i >= 1; --i)
                if (cells[i] == lastCell)
                    return cell != cells[i - 1];
        }
        return true;
    }
    // Either end is accepted even in the middle of a chain, and the end pressed sets the
    // direction.
    if (cell == first) {
        forward = true;
        return false;
    }
    if (cell == last) {
        forward = false;
        return false;
    }
    return true;
}

// dark takes half a second for its full range and frameAlpha a third. IsFinished turns true at
// dark 0.5, a quarter of a second into a full closing fade, while this returns true once dark is
// 0.
bool GameTaskTutorial::UpdateDarkness(float dt)
{
    if (state == 1 || state == 2)
        dark = std::min(dark + 2 * dt, 1.0f);
    else if (state == 3 || state == 4)
        dark = std::max(dark - 2 * dt, 0.0f);
    if (state == 2)
        frameAlpha = std::min(frameAlpha + 3 * dt, 1.0f);
    else
        frameAlpha = std::max(frameAlpha - 3 * dt, 0.0f);
    return state == 4 && dark <= 0;
}

bool GameTaskTutorial::Update(float dt)
{
    const bool leave = UpdateDarkness(dt);
    return leave;
}

IPoint GameTaskTutorial::WindowPoint() const
{
    if (!field)
        return IPoint(0, 0);
    // At 44 pixels a cell, 3960 and 5060 are cell (90, 115), the top left of the box around the
    // fixed cells.
    return IPoint(static_cast<int>(3960 - field->scroll.x - 4 + FieldViewRect.x),
                  static_cast<int>(5060 - field->scroll.y - 8 + FieldViewRect.y));
}

void GameTaskTutorial::DrawWindowedDarkness()
{
    if (!Render::device || !outer)
        return;
    const IPoint p = WindowPoint();
    const int ow = outer->allocatedWidth;
    const int oh = outer->allocatedHeight;
    const int W = Render::device->GetTargetWidth();
    const int H = Render::device->GetTargetHeight();
    // A corner of plain darkness of the outer picture fills the rest.
    const FRect part(0, 0.1f * outer->uvScaleX, 0, 0.2f * outer->uvScaleY);
    const auto fill = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            outer->DrawInRectUV(IRect(x, y, w, h), part.xStart, part.xEnd, part.yStart, part.yEnd);
    };
    // Plain and windowed darkness cross-fade by cosine and sine: at frameAlpha 0.5 both stand at
    // about 0.71.
    Render::PushAlpha(darkness * dark);
    if (frameAlpha < 1) {
        Render::PushAlpha(taskdraw::Clamp01(std::cos(frameAlpha * kPi / 2)));
        fill(0, 0, W, H);
        Render::PopAlpha();
    }
    if (frameAlpha > 0) {
        Render::PushAlpha(taskdraw::Clamp01(std::sin(frameAlpha * kPi / 2)));
        outer->Draw(p);
        // The four strips meet without overlapping, as an overlap would show darker. On an 800x600
        // target with a 200x100 window at (300, 200) they are 300x600 left and right, 200x200
        // above and 200x300 below. Strips of no size are skipped.
        fill(0, 0, p.x, H);
        fill(p.x + ow, 0, W - (p.x + ow), H);
        fill(p.x, 0, ow, p.y);
        fill(p.x, p.y + oh, ow, H - (p.y + oh));
        if (frame)
            frame->Draw(p);
        Render::PopAlpha();
    }
    Render::PopAlpha();
}

void GameTaskTutorial::DrawShade() { DrawWindowedDarkness(); }

GameTaskTutorial2::GameTaskTutorial2(const rapidxml::xml_node<char>& element) : GameTaskTutorial(element, false)
{
    for (const auto* c = element.first_node("cell"); c; c = c->next_sibling("cell"))
        cells.emplace_back(Xml::RapidReadInt(c, "x"), Xml::RapidReadInt(c, "y"));
    if (const auto* d = element.first_node("dark_offset"))
        darkOffset = IPoint(Xml::RapidReadInt(d, "x"), Xml::RapidReadInt(d, "y"));
    // Without this node outer stays null, and DrawWindowedDarkness then draws nothing.
    if (const auto* m = element.first_node("mask")) {
        outer = TextureOrNull(Xml::RapidReadString(m, "tex_outer"));
        frame = TextureOrNull(Xml::RapidReadString(m, "tex_frame"));
        maskCell = IPoint(Xml::RapidReadInt(m, "x"), Xml::RapidReadInt(m, "y"));
        mode = Xml::RapidReadInt(m, "mode");
        if (mode != 1 && mode != 2)
            mode = 0;
    } else {
        LogMessage("Task \"" + name + "\": no \"mask\", the window stays at cell (0, 0)");
    }
    if (cells.empty())
        LogMessage("Task \"" + name + "\": no \"cell\", no press reaches the field");
    if (const auto* e = element.first_node("effect")) {
        effectName = Xml::RapidReadString(e, "name");
        effectOffset = IPoint(Xml::RapidReadInt(e, "x"), Xml::RapidReadInt(e, "y"));
    }
}

IPoint GameTaskTutorial2::WindowPoint() const
{
    if (!field)
        return IPoint(0, 0);
    // The cast cuts to whole pixels before the offset is added; EffectPoint keeps any fraction.
    return IPoint(static_cast<int>(maskCell.x * 44 + FieldViewRect.x - field->scroll.x) + darkOffset.x,
                  static_cast<int>(maskCell.y * 44 + FieldViewRect.y - field->scroll.y) + darkOffset.y);
}

FPoint GameTaskTutorial2::EffectPoint() const
{
    if (!field)
        return FPoint(0, 0);
    return FPoint(maskCell.x * 44.0f + FieldViewRect.x - field->scroll.x + effectOffset.x,
                  maskCell.y * 44.0f + FieldViewRect.y - field->scroll.y + effectOffset.y);
}

void GameTaskTutorial2::Start()
{
    // A drag begun before the task would otherwise carry on into the tutorial's chain.
    if (field) {
        field->dragging = false;
        field->releaseCompletes = false;
        field->ResetChainShifts();
    }
    if (!StartShown())
        SendScriptEvent("OnInitTaskTut", name);
    effectAlpha = 0;
    // KillAll comes before the pointer is cleared and a new effect added, so a restart keeps no
    // effect of the last run.
    effects.KillAll();
    effect = nullptr;
    if (!effectName.empty()) {
        effect = effects.AddEffect(effectName);
        if (effect) {
            effect->SetPosition(EffectPoint());
            effect->Reset();
            effect->UploadResources();
        }
    }
}

void GameTaskTutorial2::DropEffect()
{
    // The container is asked first, since an effect that has ended may no longer be there to call.
    if (effect && effects.IsAlive(effect)) {
        effect->ReleaseResources();
        effect->Finish();
    }
    effect = nullptr;
}

void GameTaskTutorial2::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "CloseTask") {
        if (message.getData() == name)
            state = 4;
    } else if (publisher == "OnAddChipInChain") {
        Message copy = message;
        const bool dragged = copy.getVariables().getBool("dragging");
        // Mode 1 refuses dragged chips. Mode 2 refuses undragged ones after the first, so a press
        // may open the chain but the rest must be dragged. A refused chip restarts the
        // demonstration instead of becoming lastCell.
        if ((mode == 1 && dragged) || (mode == 2 && !dragged && OnBoard(lastCell)))
            AcceptMessage(Message("ResetMaybeMove"));
        else
            lastCell = message.getVariables().getPoint("cell");
    } else if (publisher == "ResetMaybeMove") {
        if (field) {
            field->ResetChainShifts();
            field->dragging = false;
        }
        ShowHint();
    } else {
        GameTaskTutorial::AcceptMessage(message);
    }
}

bool GameTaskTutorial2::MouseUp(const IPoint&)
{
    // In mode 2 letting go ends the attempt, so the next press must be on an end of the chain.
    if (mode == 2)
        lastCell = IPoint(-1, -1);
    return false;
}

bool GameTaskTutorial2::Update(float dt)
{
    // The old value shows the one frame in which the window finishes fading out, when the effect
    // is dropped. From full strength effectAlpha needs a quarter of a second and frameAlpha a
    // third, so the pointer is invisible by then.
    const float before = frameAlpha;
    const bool leave = UpdateDarkness(dt);
    if (before > 0 && frameAlpha <= 0 && effect)
        DropEffect();
    if (effect && !effects.IsAlive(effect))
        effect = nullptr;
    if (!effectName.empty()) {
        // The pointer shows in state 2 until a first cell is chosen, and comes back when lastCell
        // is reset.
        if ((effectAlpha > 0 && OnBoard(lastCell)) || state != 2)
            effectAlpha = std::max(effectAlpha - 4 * dt, 0.0f);
        else if (effectAlpha < 1 && !OnBoard(lastCell))
            effectAlpha = std::min(effectAlpha + 4 * dt, 1.0f);
        if (state == 2 && effect)
            effect->SetPosition(EffectPoint());
    }
    return leave;
}

void GameTaskTutorial2::DrawShade()
{
    DrawWindowedDarkness();
    if (effectAlpha > 0) {
        effects.SetAlpha(effectAlpha);
        effects.Draw();
    }
}
