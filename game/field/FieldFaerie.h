#pragma once
// What the field calls of the faeries: the faerie widget of its screen and
// the current faerie.

#include "foundation/IPoint.h"

class FieldFaerieWidget {
public:
    virtual ~FieldFaerieWidget() = default;

    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    virtual bool MouseDown(const IPoint& p) = 0;
    virtual void MouseMove(const IPoint& p) = 0;
    virtual void MouseUp(const IPoint& p) = 0;
    virtual bool IsPaused() const = 0;
    // 0 shows no faerie, 1 .. 6 which faerie or faeries it shows.
    virtual int GetShowMode() const = 0;
    // The widget's message "Reset".
    virtual void Reset() = 0;
};

class FieldCurrentFaerie {
public:
    virtual ~FieldCurrentFaerie() = default;

    // The show state is not zero.
    virtual bool IsShown() const = 0;
    virtual void Hide(bool first, bool second) = 0;
    virtual void StopShowEffect() = 0;
    // Reloads the animation databases of the four faeries.
    virtual void ReloadAnimations() = 0;
};
