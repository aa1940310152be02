#pragma once
// The stock text widgets: the label StaticText ("Text"), the one-line
// EditBox ("EditBox") and the scrolling TextList ("ListBox").

#include <memory>
#include <string>
#include <vector>

#include "gui/IController.h"
#include "gui/TStyle.h"
#include "gui/TText.h"
#include "gui/Widget.h"

namespace GUI {

class StaticText : public Widget {
public:
    StaticText(const std::string& name, const TiXmlElement* xml);

    bool MouseDown(const IPoint&) override { return false; }
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    // Null while the label holds no text.
    TText* GetShownText() const { return shown_.get(); }

private:
    // A text-table entry is shared with the table, so a cleared or reloaded
    // table never leaves the label dangling; a text of its own is held alone.
    std::shared_ptr<TText> shown_;
    TStyle savedStyle_;
};

class EditBox : public Widget {
public:
    EditBox(const std::string& name, const TiXmlElement* xml);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;
    bool TakesKey(int virtualKey) const override;

    // The keys that type into a one-line text: backspace, Enter, space, the
    // digits and the letters, while Control is not held.
    static bool IsTypingKey(int virtualKey);

    const std::string& GetContent() const { return content_; }
    float GetCaretPhase() const { return caretPhase_; }
    // The caret's alpha now, 0 .. 1.
    float GetCaretAlpha() const;

private:
    void KeyPress(int code);

    std::string content_;
    std::string font_;
    int limit_ = 20;
    float caretPhase_ = 0.0f;
};

class TextList : public Widget {
public:
    class ScrollTextController;

    // The most rows a list shows at once ("numOfItems" is clamped to it).
    static constexpr int kMaxVisibleRows = 4096;

    TextList(const std::string& name, const TiXmlElement* xml);
    ~TextList() override;

    bool MouseDown(const IPoint& p) override;
    void MouseDoubleClick(const IPoint& p) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    const std::vector<std::string>& GetItems() const { return items_; }
    int GetFirst() const { return first_; }
    int GetCurrent() const { return current_; }
    int GetScrollOffset() const { return scrollOffset_; }
    bool IsScrolling() const { return scrolling_; }

private:
    friend class ScrollTextController;

    void StartScroll(bool down);
    void UpdateButtons();
    void SelectByText(const std::string& text);
    void RemoveAt(std::size_t index);
    void PrintItem(const std::string& item, int y, float alphaFactor);

    std::vector<std::string> items_;
    std::string activeFont_ = "ButtonActive";
    std::string normalFont_ = "ButtonNormal";
    std::string scrollUpButton_;
    std::string scrollDownButton_;
    int step_ = 52;
    int visibleCount_ = 3;
    int first_ = 0;
    int scrollOffset_ = 0;
    int scrollAlpha_ = 0;
    int current_ = 0;
    bool scrolling_ = false;
    ScrollTextController* scroll_ = nullptr;  // the running step, unlinked by either side
};

// One scroll step of a list. The list and the step unlink from each other in
// either destructor: a step whose list is gone just finishes.
class TextList::ScrollTextController : public IController {
public:
    ScrollTextController(TextList* list, bool down);
    ~ScrollTextController() override;

    void Update(float dt) override;
    bool IsFinished() override;

private:
    friend class TextList;

    TextList* list_;
    bool down_;
    float duration_ = 0.2f;
    float elapsed_ = 0.0f;
};

// The pulse of every list's current item: one for the whole process, owned by
// the controller manager, never finished.
class ActiveTextListItemController : public IController {
public:
    ActiveTextListItemController();
    ~ActiveTextListItemController() override;

    void Update(float dt) override;
    bool IsFinished() override { return false; }

    int GetAlpha() const { return alpha_; }
    // Null until the first list "Set" creates it, and again once the manager deleted it.
    static ActiveTextListItemController* Instance();
    static void Create();

private:
    int alpha_ = 0;
    bool rising_ = true;
    float phase_ = 0.0f;
};

}  // namespace GUI
