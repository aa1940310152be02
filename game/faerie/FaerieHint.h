#pragma once
// A faerie's speech-bubble hint: a text of the text tables beside her, closed
// by a click, by its reading time or by a script, reporting its tutorial state
// to the scripts once when it closes.

#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/IRect.h"

class SpeechWindow;
class TText;

// Something a hint shows inside its bubble.
class FaerieHintGadget {
public:
    virtual ~FaerieHintGadget() = default;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void MouseUp(const IPoint& p) = 0;
    virtual void MouseMove(const IPoint& p) = 0;
};

class FaerieHint {
public:
    enum Kind : int { Ok = 0, NoButtons = 1, Timer = 2 };
    enum State : int { Closed = 0, Open = 2, Closing = 3 };
    enum Orientation : int { Left = 0, Right = 1, RightTop = 2 };

    void Init(const std::string& faerieName);
    void Show(int kind, int orientation, const std::string& textId, const IPoint& point, bool follow);
    void Close();
    void CloseAtOnce();
    void Update(float dt);
    void Draw();
    // Empty while closed.
    IRect GetRect() const;
    bool IsOpen() const { return state == Open; }

    std::string textId;
    std::shared_ptr<TText> text;
    IPoint point;
    bool follow = false;
    SpeechWindow* bubble = nullptr;  // the faerie's
    bool noButtons = false;
    float readingTime = 0.0f;
    float shownTime = 0.0f;
    bool timed = false;
    bool timer = true;
    float timerProgress = 0.0f;
    int state = Closed;
    std::string pendingTutorialState;
    std::vector<std::unique_ptr<FaerieHintGadget>> gadgets;
    std::string faerieName;
    int orientation = Left;
    int kind = Ok;

private:
    void ReportTutorialState();
};
