#pragma once
// The bases of every quest scene object. A QuestObject is drawn, takes the
// mouse and saves itself; a QuestItem is a picture or effect of the level's
// objects list, built from its descriptor, that can be shown, hidden, found,
// faded out and made to shine. Main thread only.

#include <string>

#include "foundation/IPoint.h"

class QuestItemDescriptor;

class QuestObject {
public:
    QuestObject() = default;
    virtual ~QuestObject() = default;

    QuestObject(const QuestObject&) = delete;
    QuestObject& operator=(const QuestObject&) = delete;

    virtual void Draw() = 0;
    virtual const std::string& GetObjectId() const = 0;
    virtual void MouseMove(const IPoint& position);
    // True when the object took the press.
    virtual bool MouseDown(const IPoint& position);
    virtual void MouseUp(const IPoint& position);
    virtual void Activate();
    virtual void Deactivate(bool visible);
    // Alpha 0..1.
    virtual void SetAlpha(float alpha);
    // The object's record on the save stream; false when a field did not
    // transfer or the record does not belong to this object.
    virtual bool SaveState();
    virtual bool LoadState();

    bool IsActive() const { return active; }

protected:
    bool active = false;
};

class QuestItem : public QuestObject {
public:
    // The descriptor is the level's and outlives the item.
    explicit QuestItem(QuestItemDescriptor* descriptor);

    void Draw() override;
    const std::string& GetObjectId() const override { return objectId; }
    void Activate() override;
    void Deactivate(bool visible) override;
    void SetAlpha(float alpha) override;
    bool SaveState() override;
    bool LoadState() override;

    // Disables the item and tells the quest screen "ItemFound" at once.
    virtual void OnFound();
    virtual void SetVisible(bool visible);
    // Shine, then fade-out, then timer.
    virtual void Update(float dt);
    // Once every item of the level exists.
    virtual void Init();
    // Texts sent to the item by name; the plain item ignores them.
    virtual void AcceptMessage(std::string text);

    void StartShine() { shineProgress = 0.0f; }
    void StartFadeOut();
    void StartTimer();
    void HideAndStartTimer();
    void SetInFlight(bool flying) { inFlight = flying; }

    bool IsDrawUp() const { return draw_up; }
    bool IsByParts() const { return byParts; }
    bool IsMiniGame() const { return mini_game; }
    bool IsInFlight() const { return inFlight; }
    bool IsVisible() const { return isVisible; }
    bool IsTimerOn() const { return timerOn; }
    bool IsEnabled() const { return isEnabled; }
    bool IsFadingOut() const { return fadingOut; }
    float GetTimer() const { return timer; }
    float GetFadeOutProgress() const { return fadeOutProgress; }
    float GetShineProgress() const { return shineProgress; }
    QuestItemDescriptor* GetDescriptor() const { return descriptor; }
    void SetEnabled(bool enabled) { isEnabled = enabled; }

    // Whether the ring of points at the radius around the point touches an
    // opaque pixel of the item's picture; never for an effect, nor for a
    // disabled or invisible item when that is asked. A radius of 0 tests the
    // point itself.
    static bool IsNearPoint(const IPoint& point, const QuestItem& item, int radius, bool needEnabled,
                            bool needVisible);

protected:
    std::string objectId;
    float fadeOutTime = 0.3f;
    float timer = 0.0f;
    bool inFlight = false;
    bool byParts = false;
    bool mini_game = false;
    bool draw_up = false;
    float shineProgress = 1.0f;
    QuestItemDescriptor* descriptor;
    bool isVisible = false;
    bool fadingOut = false;
    float fadeOutProgress = 0.0f;
    bool timerOn = false;
    bool isEnabled = false;
};
