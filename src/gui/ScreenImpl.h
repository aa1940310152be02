#pragma once

#include "app/WindowLinks.h"
#include "foundation/KeySpline.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class Layer;

namespace Core {

class GUIManager;
class MessageManagerImpl;

// What the player sees: a stack of layers drawn bottom to top, the running
// transitions that bring layers on and off it, and an optional debug layer
// that gets everything after the stack. The layers belong to the GUI manager.
//
// Every operation that reaches a layer, a widget or a script holds a
// ScreenLock (the script lock, then the screen's recursive mutex), so handlers
// and scripts called from there may use the screen again. The queries take
// only the screen's mutex and call nothing while they hold it.
class ScreenImpl : public InputScreen
{
public:
    enum Kind { kReplace = 0, kAppend = 1, kEliminate = 2 };

    enum Flags : int {
        kScaleCurveMask = 0x03,
        kRotate = 0x04,
        kSlideMask = 0x07,
        kSlide = 0x20,
        kScale = 0x40,
        kAlpha = 0x80,
        kOneSecond = 0x100,
        kEase = 0x200,
    };

    explicit ScreenImpl(MessageManagerImpl& queue, GUIManager& gui);
    ScreenImpl();  // over the global queue and GUI manager

    ScreenImpl(const ScreenImpl&) = delete;
    ScreenImpl& operator=(const ScreenImpl&) = delete;

    // --- the stack ---
    void pushLayer(Layer* layer);
    void pushLayer(const std::string& name);
    void popLayer();
    void RemoveLayer(const std::string& name);
    void Clear();
    void PopAllLayers();
    Layer* GetTopLayer() const;
    std::string getMainLayerName() const;
    bool isLayerOnScreen(const std::string& name) const;
    // A copy of the stack, bottom first.
    std::vector<Layer*> GetLayers() const;
    void setDebugLayer(Layer* layer);
    void setDebugLayer(const std::string& name);
    Layer* GetDebugLayer() const;
    bool HasTransitions() const;

    // --- transitions; the script text runs when the transition ends ---
    void fadeToLayer(Layer* layer, const std::string& script, int flags);
    void fadeToLayer(const std::string& name, const std::string& script, int flags);
    void appendLayer(Layer* layer, const std::string& script, int flags);
    void appendLayer(const std::string& name, const std::string& script, int flags);
    void eliminateLayers(int count, const std::string& script, int flags);
    void eliminateLayer(const std::string& name, const std::string& script, int flags);
    void eliminateLayer(const std::string& script, int flags);

    // --- snapshots, through "GetFadeScreensNumber" and "SetFadeScreensNumber" ---
    void StoreSnapShot();
    void LoadSnapShot();

    // --- frame ---
    void Update(float dt);
    void Draw();
    void DrawLayers(const std::vector<Layer*>& layers, float scaleFactor, float extraAngle);
    void DrawDebugInfo(const std::string& fontName);
    void DispatchMessages();

    // --- input, in back-buffer pixels with y up ---
    void MouseMove(const IPoint& position) override;
    void MouseDown(const IPoint& position) override;
    void MouseUp(const IPoint& position) override;
    void MouseDoubleClick(const IPoint& position) override;
    void MouseWheel(int step) override;
    void KeyPress(int code) override;
    bool TakesKey(int code) override;

    void SwitchAlternativeLayers(bool on);
    bool IsAlternativeOn() const;
    void SetBackLayersScale(float scale);

    // True while this thread holds the screen's lock guard: it must not let go
    // of the script lock then.
    static bool IsLockHeldByThisThread();

    // The developer overlay's text lines with where they go, top first.
    struct OverlayLine
    {
        IPoint at;
        std::string text;
    };
    std::vector<OverlayLine> DebugInfoLines() const;

private:
    struct Transition
    {
        float progress = 0.0f;
        int flags = 0;
        std::string script;
        int kind = kReplace;
        std::vector<Layer*> layers;
        std::uint64_t id = 0;
    };

    void InitLayer(Layer* layer);
    static void DeinitIfAllowed(Layer* layer);
    void StartTransition(int kind, std::vector<Layer*> layers, const std::string& script, int flags);
    void StartIncoming(Layer* layer, int kind, const std::string& script, int flags);
    std::size_t EndTransition(std::size_t index);
    std::vector<Layer*> TransitionLayersCopy(std::size_t index) const;

    // The common walk of the input events other than a press.
    template <class Deliver>
    void RouteToStack(Deliver deliver);

    MessageManagerImpl& queue_;
    GUIManager& gui_;
    mutable std::recursive_mutex mutex_;

    std::vector<Layer*> stack_;
    Layer* debugLayer_ = nullptr;
    std::deque<Transition> transitions_;
    std::vector<Layer*> snapshot_;
    int fadeScreensNumber_ = 0;
    bool alternativeOn_ = false;
    bool switching_ = false;
    bool previousAlternative_ = false;
    bool switchPending_ = false;
    KeySpline easeCurve_;
    float fadeTime_ = 0.5f;
    std::uint64_t nextTransitionId_ = 1;
};

// The one screen, "Screen" to scripts.
extern ScreenImpl screen;

}  // namespace Core
