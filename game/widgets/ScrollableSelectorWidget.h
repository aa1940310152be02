#pragma once
// A list of text lines of which a fixed number is visible, with one current
// line, a scroll bar, smooth scrolling and a double-click message. Scripts
// fill and edit it by messages and read the current line by queries.

#include <string>
#include <vector>

#include "foundation/Color.h"
#include "gui/IController.h"
#include "gui/Widget.h"

class ScrollableSelectorWidget : public GUI::Widget {
public:
    class ScrollTextController;

    ScrollableSelectorWidget(const std::string& name, const TiXmlElement* xml);
    // Ends and unlinks the scroll steps still running.
    ~ScrollableSelectorWidget() override;

    bool MouseDown(const IPoint& p) override;
    void MouseDoubleClick(const IPoint& p) override;
    void MouseWheel(int delta) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    const std::vector<std::string>& GetItems() const { return items_; }
    int GetTop() const { return top_; }
    int GetCurrentRow() const { return currentRow_; }
    int GetRows() const { return rows_; }
    int GetStep() const { return step_; }
    float GetScrollOffset() const { return scrollOffset_; }
    int GetRunningScrolls() const { return runningScrolls_; }
    // The list area: (px - w / 2, py - step x (rows - 1), w, step x rows).
    IRect GetListArea() const;
    // The scroll bar's thumb for the current scroll place.
    IRect GetThumb() const;
    // The thumb's share of the track: 1 when everything fits.
    float GetThumbRatio() const;

    // What Draw shows: `lines` items from `first`, the first printed `shift`
    // pixels above the list's first line.
    struct VisibleWindow {
        int first;
        int shift;
        int lines;
    };
    VisibleWindow GetVisibleWindow() const;

private:
    friend class ScrollTextController;

    // False when the list is at its end already.
    bool ScrollUp();
    bool ScrollDown();
    void SelectByText(const std::string& text);
    void RemoveAt(std::size_t index);

    std::vector<std::string> items_;
    std::string font_;
    Color activeColor_{0, 255, 0, 255};
    Color normalColor_{255, 255, 255, 255};
    int step_ = 0;
    int rows_ = 0;
    int top_ = 0;
    float scrollOffset_ = 0.0f;
    int currentRow_ = 0;
    float scrollTime_ = 0.2f;
    int runningScrolls_ = 0;
    // The live steps, unlinked by either side.
    std::vector<ScrollTextController*> scrolls_;
};

// One scroll step's animation: moves the offset back toward 0 over its
// duration. The controller manager owns it.
class ScrollableSelectorWidget::ScrollTextController : public IController {
public:
    enum Direction { Up = 0, Down = 1 };

    ScrollTextController(ScrollableSelectorWidget* widget, int direction, float duration);
    ~ScrollTextController() override;

    void Update(float dt) override;
    bool IsFinished() override;

private:
    friend class ScrollableSelectorWidget;

    ScrollableSelectorWidget* widget_;
    int direction_;
    float duration_;
    float elapsed_ = 0.0f;
};

// The pulse of the selectors' current item: one for the whole program,
// started by the first "Set", never finished.
class ActiveSelectorItemController : public IController {
public:
    ActiveSelectorItemController();

    void Update(float dt) override;
    bool IsFinished() override { return false; }

    int GetValue() const { return value_; }

    // Adds the one pulse to the controller manager unless it was started
    // before; true when it started it now. A flag, not a pointer, remembers
    // it: a kill by name may delete it.
    static bool StartOnce();
    static bool WasStarted();

private:
    float phase_ = 0.0f;
    bool rising_ = true;
    int value_ = 0;
};
