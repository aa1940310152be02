#pragma once
// The field's faerie widget: shows whichever faeries the scripts have shown,
// one or two at a time, as the faeries report their shows and hides to it.
// There is at most one; it registers itself as the field's faerie widget, and
// the field, the book and the quest screen drive it from there. Its layer is
// loaded but never pushed, so that it is updated and drawn once per frame.

#include <string>
#include <vector>

#include "game/faerie/FaerieWidgetInterface.h"
#include "gui/Widget.h"

class Faerie;

class MyFaerieWidget : public GUI::Widget, public FaerieWidgetInterface {
public:
    MyFaerieWidget(const std::string& name, const TiXmlElement* xml);
    explicit MyFaerieWidget(const std::string& name);
    ~MyFaerieWidget() override;

    // The registered widget, or null.
    static MyFaerieWidget* GetRegistered();

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // 0 none, 1 air, 2 fire, 3 earth, 4 water, 5 air and fire, 6 fire and
    // earth, 7 earth and water.
    int GetState() const override { return state_; }
    bool IsPaused() const override { return paused_; }
    int GetEnabled() const { return enabled_; }
    // The faeries of the state, in its order (those that exist).
    std::vector<Faerie*> GetShownFaeries() const;
    // The elements of a state's faeries in its order; empty outside 0..7.
    static std::vector<std::string> ShownElements(int state);

    // The saved state's values, applied as they were saved.
    void RestoreState(int state, int enabled);

private:
    void Register();
    void ChangeState(const Message& message);
    void HideAllFaeries();
    bool Running() const { return !paused_ && enabled_ != 0; }

    bool paused_ = false;
    int state_ = 0;
    int enabled_ = 1;
};
