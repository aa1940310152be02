/*
 * Keeps the stack of layers on screen, with the top layer at the back of the vector, and passes
 * updates, drawing, messages and input to it. A layer change either edits the stack at once or
 * starts a transition record, which Update advances and EndTransition finally applies. Draw paints
 * the stack first and the running transitions over it. Layer handlers and scripts may call back in
 * here on the same thread, so the mutex is recursive, and walks use copies or look their place up
 * again. Clicks, keys and the wheel are dropped while a transition exists.
 */
#include "gui/ScreenImpl.h"

#include "app/LuaRuntime.h"
#include "foundation/Vector3.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenLock.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"

#include <algorithm>

namespace Core {

ScreenImpl screen;

namespace {

const std::string& NameOf(const Layer* layer)
{
    return layer->GetName();
}

// The topmost stack entry of that name; npos when there is none.
std::size_t FindFromTop(const std::vector<Layer*>& stack, const std::string& name)
{
    // Tests before it decrements, so the unsigned index does not wrap and an empty stack skips the
    // loop.
    for (std::size_t i = stack.size(); i-- > 0;)
        if (NameOf(stack[i]) == name)
            return i;
    return std::string::npos;
}

// Removes the topmost entry of that very layer, if it is still there: a
// handler run on its way out may have changed the stack.
void EraseTopmost(std::vector<Layer*>& stack, Layer* layer)
{
    for (std::size_t i = stack.size(); i-- > 0;) {
        if (stack[i] == layer) {
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// Here r is how far the layer is present. Each curve ends at natural size for r = 1 and differs in
// where it starts: at r = 0 they give 2, 0.5, 3 and 0.3.
float ScaleFor(int flags, float r)
{
    switch (flags & ScreenImpl::kScaleCurveMask) {
    case 0: return 2.0f - r;
    case 1: return 0.5f * r + 0.5f;
    case 2: return 3.0f - 2.0f * r;
    default: return 0.7f * r + 0.3f;
    }
}

// The offset is a full screen at r = 0 and nothing at r = 1, in one of eight directions. For case
// 2 on a target 800 wide, r = 0.25 puts the layer 800 * 0.75 = 600 to the side.
math::Vector3 SlideOffset(int flags, float r, float w, float h)
{
    const float rest = 1.0f - r;
    switch (flags & ScreenImpl::kSlideMask) {
    case 0: return math::Vector3(0.0f, h * rest, 0.0f);
    case 1: return math::Vector3(w * rest, h * rest, 0.0f);
    case 2: return math::Vector3(w * rest, 0.0f, 0.0f);
    case 3: return math::Vector3(w * rest, -h * rest, 0.0f);
    case 4: return math::Vector3(0.0f, -h * rest, 0.0f);
    case 5: return math::Vector3(-w * rest, -h * rest, 0.0f);
    case 6: return math::Vector3(-w * rest, 0.0f, 0.0f);
    default: return math::Vector3(-w * rest, h * rest, 0.0f);
    }
}

}  // namespace

// The ease curve reaches 1 at the halfway key and ends at 1. An eased entry therefore arrives by
// half time, while an eased exit, which runs r backwards, starts moving in its second half.
ScreenImpl::ScreenImpl(MessageManagerImpl& queue, GUIManager& gui) : queue_(queue), gui_(gui)
{
    easeCurve_.AddKey(0.0f, 0.0f);
    easeCurve_.AddKey(0.5f, 1.0f);
    easeCurve_.AddKey(1.0f, 1.0f);
    easeCurve_.CalculateGradient(false);
}

// Only binds references to the two global objects and calls nothing on them, so it does not depend
// on their having been constructed first.
ScreenImpl::ScreenImpl() : ScreenImpl(messageManager, gui) {}

bool ScreenImpl::IsLockHeldByThisThread()
{
    return ScreenLock::IsHeldByThisThread();
}

// --- the stack ---------------------------------------------------------------

void ScreenImpl::InitLayer(Layer* layer)
{
    Render::device->BeginLayerInit();
    layer->Init();
    Render::device->EndLayerInit();
}

// The flag lets a layer survive being taken off the stack: SwitchAlternativeLayers clears it for
// layers that stay on screen through the switch.
void ScreenImpl::DeinitIfAllowed(Layer* layer)
{
    if (layer->IsAllowDeinit())
        layer->Deinit();
}

// Init runs before the layer enters the stack, so a layer that Init itself pushes ends up beneath
// this one.
void ScreenImpl::pushLayer(Layer* layer)
{
    if (!layer)
        return;
    ScreenLock lock(mutex_);
    InitLayer(layer);
    stack_.push_back(layer);
    queue_.ClearMain();
}

void ScreenImpl::pushLayer(const std::string& name)
{
    // Held across both the lookup and the push; the overload locks the same recursive mutex again.
    ScreenLock lock(mutex_);
    pushLayer(gui_.getLayer(name));
}

void ScreenImpl::popLayer()
{
    ScreenLock lock(mutex_);
    if (stack_.empty())
        return;
    Layer* top = stack_.back();
    DeinitIfAllowed(top);
    // Looks for the layer by pointer because Deinit may have pushed another one, which a plain
    // pop_back would remove instead.
    EraseTopmost(stack_, top);
    queue_.ClearMain();
}

void ScreenImpl::RemoveLayer(const std::string& name)
{
    ScreenLock lock(mutex_);
    const std::size_t at = FindFromTop(stack_, name);
    if (at == std::string::npos)
        return;
    Layer* layer = stack_[at];
    DeinitIfAllowed(layer);
    // The index found above may no longer fit once Deinit has run, so it is not used again.
    EraseTopmost(stack_, layer);
    queue_.ClearMain();
}

// Empties the stack only; running transitions and the stored snapshot stay as they are.
void ScreenImpl::Clear()
{
    ScreenLock lock(mutex_);
    PopAllLayers();
}

// Reads the top afresh on each round, so layers pushed by a Deinit are popped as well. A layer
// that sits in the stack twice is handled twice.
void ScreenImpl::PopAllLayers()
{
    ScreenLock lock(mutex_);
    while (!stack_.empty()) {
        Layer* top = stack_.back();
        DeinitIfAllowed(top);
        EraseTopmost(stack_, top);
        queue_.ClearMain();
    }
}

Layer* ScreenImpl::GetTopLayer() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return stack_.empty() ? nullptr : stack_.back();
}

std::string ScreenImpl::getMainLayerName() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return stack_.empty() ? std::string() : NameOf(stack_.back());
}

bool ScreenImpl::isLayerOnScreen(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return FindFromTop(stack_, name) != std::string::npos;
}

// Returns a copy, which lets callers walk the layers while handlers change the stack.
std::vector<Layer*> ScreenImpl::GetLayers() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return stack_;
}

// The debug layer lives outside the stack: it gets no Init or Deinit here, and a null turns it
// off.
void ScreenImpl::setDebugLayer(Layer* layer)
{
    ScreenLock lock(mutex_);
    debugLayer_ = layer;
}

void ScreenImpl::setDebugLayer(const std::string& name)
{
    ScreenLock lock(mutex_);
    debugLayer_ = gui_.getLayer(name);
}

Layer* ScreenImpl::GetDebugLayer() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return debugLayer_;
}

bool ScreenImpl::HasTransitions() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return !transitions_.empty();
}

// --- transitions ---------------------------------------------------------------

void ScreenImpl::StartTransition(int kind, std::vector<Layer*> layers, const std::string& script, int flags)
{
    Transition transition;
    transition.flags = flags;
    transition.script = script;
    transition.kind = kind;
    transition.layers = std::move(layers);
    // Indices shift when records are erased, but an id stays with its record, and EndTransition
    // relies on that.
    transition.id = nextTransitionId_++;
    transitions_.push_back(std::move(transition));
}

// Initialises the layer at once but leaves it off the stack until the transition ends. Until then
// Update and Draw reach it through the transition record. A null layer starts nothing, and its
// script does not run.
void ScreenImpl::StartIncoming(Layer* layer, int kind, const std::string& script, int flags)
{
    if (!layer)
        return;
    ScreenLock lock(mutex_);
    InitLayer(layer);
    StartTransition(kind, {layer}, script, flags);
}

// The present layers stay on the stack, and keep being drawn, until the new one has fully arrived.
void ScreenImpl::fadeToLayer(Layer* layer, const std::string& script, int flags)
{
    StartIncoming(layer, kReplace, script, flags);
}

void ScreenImpl::fadeToLayer(const std::string& name, const std::string& script, int flags)
{
    ScreenLock lock(mutex_);
    StartIncoming(gui_.getLayer(name), kReplace, script, flags);
}

void ScreenImpl::appendLayer(Layer* layer, const std::string& script, int flags)
{
    StartIncoming(layer, kAppend, script, flags);
}

void ScreenImpl::appendLayer(const std::string& name, const std::string& script, int flags)
{
    ScreenLock lock(mutex_);
    StartIncoming(gui_.getLayer(name), kAppend, script, flags);
}

// The layers leave the stack at once but get their Deinit only when the transition ends. Even when
// none is taken the transition still starts, so the script runs.
void ScreenImpl::eliminateLayers(int count, const std::string& script, int flags)
{
    ScreenLock lock(mutex_);
    // A negative count has to become 0 before the cast, which would turn it into a huge number.
    // With three layers on the stack, a count of 5 takes 3.
    const std::size_t taken = std::min(static_cast<std::size_t>(std::max(count, 0)), stack_.size());
    std::vector<Layer*> leaving;
    for (std::size_t i = 0; i < taken; ++i) {
        leaving.push_back(stack_.back());
        stack_.pop_back();
        queue_.ClearMain();
    }
    StartTransition(kEliminate, std::move(leaving), script, flags);
}

void ScreenImpl::eliminateLayer(const std::string& name, const std::string& script, int flags)
{
    ScreenLock lock(mutex_);
    const std::size_t at = FindFromTop(stack_, name);
    // Unlike a count of zero in eliminateLayers, an unknown name starts no transition, and the
    // script is not run.
    if (at == std::string::npos)
        return;
    Layer* layer = stack_[at];
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(at));
    queue_.ClearMain();
    StartTransition(kEliminate, {layer}, script, flags);
}

void ScreenImpl::eliminateLayer(const std::string& script, int flags)
{
    eliminateLayers(1, script, flags);
}

// An index past the end gives an empty list, because a layer being updated may drop transitions in
// the middle of the walk. Takes no lock; Update already holds it.
std::vector<Layer*> ScreenImpl::TransitionLayersCopy(std::size_t index) const
{
    return index < transitions_.size() ? transitions_[index].layers : std::vector<Layer*>();
}

// Applies the ended transition at `index`; returns the index the walk goes on at.
// Handlers and the script may start or drop transitions, so the record is found
// again by its id after each of them.
std::size_t ScreenImpl::EndTransition(std::size_t index)
{
    // A copy, since handlers may grow or clear the vector and leave a reference dangling.
    const Transition ended = transitions_[index];
    const auto find = [this, &ended]() {
        for (std::size_t i = 0; i < transitions_.size(); ++i)
            if (transitions_[i].id == ended.id)
                return i;
        return std::string::npos;
    };
    // From here on a switch can no longer be called back by dropping its transition.
    switching_ = false;
    switch (ended.kind) {
    case kReplace:
        // The old layers go first, each with its Deinit where allowed; only then does the new list
        // become the stack.
        PopAllLayers();
        stack_ = ended.layers;
        break;
    case kAppend:
        stack_.insert(stack_.end(), ended.layers.begin(), ended.layers.end());
        break;
    default:
        for (Layer* layer : ended.layers)
            DeinitIfAllowed(layer);
        break;
    }
    std::size_t at = find();
    // Empties the record before the script runs, so that layers just moved to the stack are not
    // also updated through it.
    if (at != std::string::npos)
        transitions_[at].layers.clear();
    queue_.ClearMain();
    if (!ended.script.empty())
        Lua_DoString(ended.script);
    at = find();
    if (at == std::string::npos)
        return 0;  // every transition was dropped; those started since come next
    // The record goes only after the script, so during the script HasTransitions is still true and
    // a requested alternative switch is put off. The next record slides into this slot, hence the
    // same index is returned.
    transitions_.erase(transitions_.begin() + static_cast<std::ptrdiff_t>(at));
    return at;
}

// --- snapshots -----------------------------------------------------------------

void ScreenImpl::StoreSnapShot()
{
    // Keeps layer pointers and the number held on the Lua side; no layer is copied or initialised.
    ScreenLock lock(mutex_);
    snapshot_ = stack_;
    // A missing function or a result that is no number has been logged; 0 is stored.
    fadeScreensNumber_ = CallLuaFunction<int>("GetFadeScreensNumber");
}

void ScreenImpl::LoadSnapShot()
{
    ScreenLock lock(mutex_);
    // Swaps the pointers without any Init or Deinit, and leaves running transitions alone.
    stack_ = snapshot_;
    CallLuaFunction<void>("SetFadeScreensNumber", fadeScreensNumber_);
    queue_.ClearMain();
}

// --- frame ---------------------------------------------------------------------

void ScreenImpl::Update(float dt)
{
    ScreenLock lock(mutex_);
    for (std::size_t i = 0; i < transitions_.size();) {
        Transition& transition = transitions_[i];
        // Met when a handler or script run by EndTransition calls Update again: the record is
        // still being applied and must not be applied twice.
        if (transition.progress >= 1.0f) {
            ++i;
            continue;
        }
        // Without flags the change completes in this very update. Otherwise progress grows by
        // seconds, or by the share of fadeTime_: with a fade time of 0.5, a dt of 0.1 adds 0.2.
        if (transition.flags == 0)
            transition.progress += 1.0f;
        else if (transition.flags & kOneSecond)
            transition.progress += dt;
        else
            transition.progress += dt / fadeTime_;
        if (transition.progress < 1.0f) {
            ++i;
            continue;
        }
        i = EndTransition(i);
    }

    for (Layer* layer : GetLayers())
        layer->Update(dt);
    // The size is read again on each round because a layer's Update may start or drop transitions.
    for (std::size_t i = 0; i < transitions_.size(); ++i)
        for (Layer* layer : TransitionLayersCopy(i))
            layer->Update(dt);
    if (debugLayer_)
        debugLayer_->Update(dt);

    // With an empty stack the messages stay queued, including those that name a target layer.
    if (!stack_.empty())
        DispatchMessages();

    if (transitions_.empty() && switchPending_) {
        // Cleared before the call, which may set it again if a new transition has to be waited
        // for.
        switchPending_ = false;
        SwitchAlternativeLayers(!alternativeOn_);
    }
}

void ScreenImpl::Draw()
{
    ScreenLock lock(mutex_);
    DrawLayers(GetLayers(), 1.0f, 0.0f);
    for (std::size_t i = 0; i < transitions_.size(); ++i) {
        if (transitions_[i].progress >= 1.0f)
            continue;
        // Copies: a layer drawn may start or drop transitions.
        const int flags = transitions_[i].flags;
        const std::vector<Layer*> layers = transitions_[i].layers;
        // Turns progress into presence, so one set of curves serves both ways: a leaving layer at
        // progress 0.3 is drawn at 0.7.
        float r = transitions_[i].kind == kEliminate ? 1.0f - transitions_[i].progress : transitions_[i].progress;
        // Pushed before the easing below, so the opacity changes evenly while scale and slide
        // follow the curve.
        if (flags & kAlpha)
            Render::PushAlpha(r);
        if (flags & kEase)
            r = easeCurve_.ValueAt(r);
        float scaleFactor = 1.0f;
        float extraAngle = 0.0f;
        if (flags & kScale) {
            scaleFactor = ScaleFor(flags, r);
            // Rotation takes effect only together with scaling, and r = 1 is a full turn, so the
            // layer comes to rest upright.
            if (flags & kRotate)
                extraAngle = 360.0f * r;
        }
        if (flags & kSlide) {
            Render::device->SetMatrixMode(Render::MATRIX_WORLD);
            Render::device->PushMatrix();
            Render::device->Translate(SlideOffset(flags, r, static_cast<float>(Render::device->GetTargetWidth()),
                                                  static_cast<float>(Render::device->GetTargetHeight())));
        }
        DrawLayers(layers, scaleFactor, extraAngle);
        if (flags & kSlide) {
            // Sets the mode again because a layer may have changed it while drawing, and the pop
            // has to match the push above.
            Render::device->SetMatrixMode(Render::MATRIX_WORLD);
            Render::device->PopMatrix();
        }
        if (flags & kAlpha)
            Render::PopAlpha();
    }
    if (debugLayer_)
        debugLayer_->Draw(1.0f, 0.0f);
}

void ScreenImpl::DrawLayers(const std::vector<Layer*>& layers, float scaleFactor, float extraAngle)
{
    for (Layer* layer : layers)
        layer->Draw(scaleFactor, extraAngle);
}

void ScreenImpl::DispatchMessages()
{
    ScreenLock lock(mutex_);
    Message message;
    while (queue_.TryPopMessage(message)) {
        // A named target is looked up in the GUI and need not be on the stack. Without a name the
        // message goes to whichever layer is on top now, which an earlier message in this loop may
        // have changed.
        const std::string target = message.getTargetLayer();
        Layer* to = nullptr;
        if (!target.empty())
            to = gui_.getLayer(target);
        else if (!stack_.empty())
            to = stack_.back();
        if (to)
            to->AcceptMessage(message);
        if (debugLayer_)
            debugLayer_->AcceptMessage(message);
    }
}

std::vector<ScreenImpl::OverlayLine> ScreenImpl::DebugInfoLines() const
{
    std::vector<OverlayLine> lines;
    const std::vector<Layer*> stack = GetLayers();
    lines.push_back({IPoint(280, 580), "Layers(" + std::to_string(stack.size()) + "):"});
    int y = 560;
    // Lists the top layer first, 15 units lower each time: 560, 545, 530.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it, y -= 15)
        lines.push_back({IPoint(280, y), NameOf(*it)});
    const std::vector<std::string> groups = resourceManager.GetUploadedGroups();
    lines.push_back({IPoint(400, 580), "Resource groups(" + std::to_string(groups.size()) + "):"});
    y = 560;
    for (const std::string& group : groups) {
        lines.push_back({IPoint(400, y), group});
        y -= 15;
    }
    return lines;
}

void ScreenImpl::DrawDebugInfo(const std::string& fontName)
{
    ScreenLock lock(mutex_);
    // Texturing is off only for the plain backdrop and must be on again before the text is
    // printed.
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0, 64));
    Render::DrawRect(IRect(0, 0, 800, 600));
    Render::PopColor();
    Render::device->EnableTexturing(true);
    Render::BindFont(fontName);
    for (const OverlayLine& line : DebugInfoLines())
        Render::PrintTextAtPoint(line.at, line.text, 1.0f, 0);
}

// --- input ---------------------------------------------------------------------

template <class Deliver>
void ScreenImpl::RouteToStack(Deliver deliver)
{
    // A copy: a widget may push or pop a layer while the event goes down.
    const std::vector<Layer*> stack = GetLayers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        // Delivers before testing, so the first layer that is not input transparent still gets the
        // event and those beneath it do not. If the top layer is transparent and the second is
        // not, a third gets nothing.
        deliver(*it);
        if (!(*it)->IsInputTransparent())
            break;
    }
    if (debugLayer_)
        deliver(debugLayer_);
}

void ScreenImpl::MouseDown(const IPoint& position)
{
    ScreenLock lock(mutex_);
    if (!transitions_.empty())
        return;
    const std::vector<Layer*> stack = GetLayers();
    // Has its own walk because a click also stops at the first layer that takes it, transparent or
    // not. The debug layer still gets the click.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it)->MouseDown(position) || !(*it)->IsInputTransparent())
            break;
    }
    if (debugLayer_)
        debugLayer_->MouseDown(position);
}

void ScreenImpl::MouseDoubleClick(const IPoint& position)
{
    ScreenLock lock(mutex_);
    if (!transitions_.empty())
        return;
    RouteToStack([&position](Layer* layer) { layer->MouseDoubleClick(position); });
}

void ScreenImpl::KeyPress(int code)
{
    ScreenLock lock(mutex_);
    if (!transitions_.empty())
        return;
    RouteToStack([code](Layer* layer) { layer->KeyPress(code); });
}

bool ScreenImpl::TakesKey(int code)
{
    ScreenLock lock(mutex_);
    // The layers the key goes to, as KeyPress routes it.
    const std::vector<Layer*> stack = GetLayers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it)->TakesKey(code))
            return true;
        if (!(*it)->IsInputTransparent())
            break;
    }
    return debugLayer_ && debugLayer_->TakesKey(code);
}

void ScreenImpl::MouseWheel(int step)
{
    ScreenLock lock(mutex_);
    if (!transitions_.empty())
        return;
    RouteToStack([step](Layer* layer) { layer->MouseWheel(step); });
}

// Goes through during transitions as well, so hover states keep following the mouse.
void ScreenImpl::MouseMove(const IPoint& position)
{
    ScreenLock lock(mutex_);
    RouteToStack([&position](Layer* layer) { layer->MouseMove(position); });
}

// Not held back by transitions: a widget pressed before one started still gets its release.
void ScreenImpl::MouseUp(const IPoint& position)
{
    ScreenLock lock(mutex_);
    RouteToStack([&position](Layer* layer) { layer->MouseUp(position); });
}

// --- alternative layers ----------------------------------------------------------

bool ScreenImpl::IsAlternativeOn() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return alternativeOn_;
}

void ScreenImpl::SwitchAlternativeLayers(bool on)
{
    ScreenLock lock(mutex_);
    const auto setAlternative = [this](bool value) {
        alternativeOn_ = value;
        gui_.SetAlternativeLayersOn(value);
    };
    if (on == previousAlternative_ && switching_) {
        // Switched back before the switch's transition ended.
        setAlternative(on);
        // Dropping the record is enough to undo the switch, as a replacing transition changes the
        // stack only when it ends.
        transitions_.clear();
        return;
    }
    if (on == alternativeOn_)
        return;
    if (!transitions_.empty()) {
        // Put off until Update finds no transitions left; toggling there gives the same value as
        // on does here.
        switchPending_ = true;
        return;
    }
    previousAlternative_ = alternativeOn_;
    setAlternative(on);
    switching_ = true;

    std::vector<Layer*> list;
    for (Layer* shown : GetLayers()) {
        Layer* replacement = gui_.GetLayer(NameOf(shown), on);
        if (replacement && replacement != shown) {
            list.push_back(replacement);
            replacement->SetAllowDeinit(true);
            shown->SetAllowDeinit(true);
        } else {
            list.push_back(shown);
            // Marks a layer without a different counterpart: it is not initialised again below and
            // keeps its state when the old stack is popped.
            shown->SetAllowDeinit(false);
        }
    }
    bool initialised = false;
    for (Layer* layer : list) {
        if (layer->IsAllowDeinit()) {
            InitLayer(layer);
            initialised = true;
        }
    }
    if (initialised) {
        // An Init above may have started transitions of its own; they are dropped so that the
        // switch runs alone.
        transitions_.clear();
        StartTransition(kReplace, std::move(list), std::string(), kAlpha);
    } else {
        // Nothing was replaced, so no transition follows and the marks set above are taken back.
        for (Layer* layer : list)
            layer->SetAllowDeinit(true);
    }
}

void ScreenImpl::SetBackLayersScale(float scale)
{
    ScreenLock lock(mutex_);
    // Skips the top layer: of three layers, 0 and 1 are scaled. Adding 1 to i, not subtracting it
    // from the size, keeps an empty stack from wrapping round.
    for (std::size_t i = 0; i + 1 < stack_.size(); ++i)
        stack_[i]->scale = scale;
}

}  // namespace Core
