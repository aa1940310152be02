#pragma once
// What the book's icon strips need of the book widget, and how they find it
// and its panels in the book's layer. The book widget implements the
// interface; the strips never see more of it.

#include <memory>
#include <string>

namespace GUI {
class Widget;
}

class IconStripBook {
public:
    virtual ~IconStripBook() = default;
    // The card the player is due to play (15 in extras mode).
    virtual int GetCurrentCardIndex() const = 0;
    // The card the book shows (the game variable "BookCard"); 16 is the finish page.
    virtual int GetBookCard() const = 0;
    virtual void GoToCard(int index) = 0;
    // Non-zero while pages turn.
    virtual int GetPageTurnsInProgress() const = 0;
    // Towards higher card indices.
    virtual bool IsTurningForward() const = 0;
    // Moves a running turn's target one card further in its direction.
    virtual void StepTurnTarget() = 0;
    virtual int GetExtrasPageShown() const = 0;
    virtual void ShowExtrasPage(int page) = 0;
    // A card lies open and still.
    virtual bool IsCardAtRest() const = 0;
};

// The widget "BookWidget" of layer "BookLayer" as the strips' book, and the
// panels it names in its answer to "GetBookWidgets". Widgets are held weakly:
// one that goes away is looked up again.
class IconStripBookLink {
public:
    explicit IconStripBookLink(std::string owner);
    ~IconStripBookLink();

    // Null while the layer has no such book; logged once.
    IconStripBook* Book();
    // True once the book has named at least one panel; until then each call
    // asks again, logging the first failure only.
    bool FindPanels();
    GUI::Widget* BottomPanel() const;
    GUI::Widget* FinishPanel() const;
    // The panel answers "IsIn" with 1: it rests at its "in" position.
    static bool IsPanelIn(GUI::Widget* panel);

private:
    struct Held {
        GUI::Widget* widget = nullptr;
        std::weak_ptr<const void> life;
        GUI::Widget* Get() const { return widget && !life.expired() ? widget : nullptr; }
        void Set(GUI::Widget* w);
    };
    GUI::Widget* BookWidget();
    void LogOnce(bool& logged, const std::string& what);

    std::string owner_;
    Held book_;
    Held bottom_;
    Held finish_;
    bool bookLogged_ = false;
    bool panelsLogged_ = false;
};
