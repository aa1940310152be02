/*
 * Tracks which faeries the field shows as one number from 0 to 7 and passes events on to them.
 * "Show" and "Hide" messages move that number along two tables of allowed steps, and ShownElements
 * turns it into one faerie, a pair or none. Drawing, updating, clicks and unrecognised messages
 * then go to those faeries. The widget registers itself on construction, which is how the save
 * code finds it.
 */
#include "game/faerie/MyFaerieWidget.h"

#include "foundation/Log.h"
#include "game/faerie/Faerie.h"

namespace {

// The order "HideAllFaeries" and the construction go through the faeries.
const char* const kAllFaeries[4] = {"air", "fire", "water", "earth"};

// The order "Reset" is passed on in.
const char* const kResetOrder[4] = {"air", "earth", "fire", "water"};

// One allowed step: a message about this element takes the widget from one state to the other.
struct Change {
    const char* element;
    int from, to;
};

// Showing fire in state 1 (air) leads to 5 (air and fire). The only pairs are air with fire, fire
// with earth and earth with water, so showing earth in state 1 finds no row. The numbers must
// agree with ShownElements.
const Change kShowChanges[] = {{"air", 0, 1},   {"air", 2, 5},   {"fire", 0, 2},  {"fire", 1, 5},  {"fire", 3, 6},
                               {"earth", 0, 3}, {"earth", 2, 6}, {"earth", 4, 7}, {"water", 0, 4}, {"water", 3, 7}};
// Holds the rows above with from and to swapped, so a hide undoes the matching show. A new row in
// one table needs its counterpart in the other.
const Change kHideChanges[] = {{"air", 1, 0},   {"air", 5, 2},   {"fire", 2, 0},  {"fire", 5, 1},  {"fire", 6, 3},
                               {"earth", 3, 0}, {"earth", 6, 2}, {"earth", 7, 4}, {"water", 4, 0}, {"water", 7, 3}};

bool IsFaerieElement(const std::string& name)
{
    return name == "air" || name == "fire" || name == "earth" || name == "water";
}

}  // namespace

MyFaerieWidget::MyFaerieWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    Register();
}

MyFaerieWidget::MyFaerieWidget(const std::string& name) : GUI::Widget(name) { Register(); }

// Creates the speech windows of all four faeries, not just of those shown, so they exist before
// any "Show" arrives.
void MyFaerieWidget::Register()
{
    for (const char* element : kAllFaeries)
        if (Faerie* faerie = Faerie::Find(element))
            faerie->CreateSpeechWindow();
    if (GetFieldFaerieWidget())
        LogMessage("A second MyFaerieWidget \"" + GetName() + "\" takes over the field's faerie widget");
    SetFieldFaerieWidget(this);
}

MyFaerieWidget::~MyFaerieWidget()
{
    // A later widget may have taken the registration over; it stays.
    if (GetFieldFaerieWidget() == this)
        SetFieldFaerieWidget(nullptr);
}

// Null when nothing is registered, and also when the registered object is another kind of
// FaerieWidgetInterface.
MyFaerieWidget* MyFaerieWidget::GetRegistered() { return dynamic_cast<MyFaerieWidget*>(GetFieldFaerieWidget()); }

// The order within a pair decides who is drawn and clicked first, and also the order of the saved
// records. Swapping two names would make existing saves load into the wrong faeries.
std::vector<std::string> MyFaerieWidget::ShownElements(int state)
{
    switch (state) {
    case 0: return {};
    case 1: return {"air"};
    case 2: return {"fire"};
    case 3: return {"earth"};
    case 4: return {"water"};
    case 5: return {"air", "fire"};
    case 6: return {"fire", "earth"};
    case 7: return {"earth", "water"};
    default: return {};
    }
}

// Looks the faeries up afresh on each call, so no pointers are kept between calls; one that does
// not exist is skipped.
std::vector<Faerie*> MyFaerieWidget::GetShownFaeries() const
{
    std::vector<Faerie*> faeries;
    for (const std::string& element : ShownElements(state_))
        if (Faerie* faerie = Faerie::Find(element))
            faeries.push_back(faerie);
    return faeries;
}

bool MyFaerieWidget::MouseDown(const IPoint& p)
{
    if (!enabled_)
        return false;
    // The first faerie to accept the press ends the search, so in state 5 air is asked before
    // fire.
    for (Faerie* faerie : GetShownFaeries())
        if (faerie->MouseDown(p))
            return true;
    return false;
}

void MyFaerieWidget::MouseUp(const IPoint&) {}
void MyFaerieWidget::MouseMove(const IPoint&) {}

void MyFaerieWidget::Draw()
{
    if (!Running())
        return;
    for (Faerie* faerie : GetShownFaeries())
        faerie->Draw();
}

void MyFaerieWidget::Update(float dt)
{
    if (!Running())
        return;
    for (Faerie* faerie : GetShownFaeries())
        faerie->Update(dt);
}

// An unknown element is ignored silently. A known one without a matching row, such as "Show" for
// air in state 1, is logged and leaves the state alone.
void MyFaerieWidget::ChangeState(const Message& message)
{
    const std::string element = message.getData();
    if (!IsFaerieElement(element))
        return;
    const bool show = message.is("Show");
    for (const Change& change : show ? kShowChanges : kHideChanges)
        if (element == change.element && state_ == change.from) {
            state_ = change.to;
            return;
        }
    Log::Instance().WriteCaptioned("No conformity state of faerie wiget and command!", "Orange",
                                   "Command=\"" + message.getPublisher() + "\", faerie=\"" + element + "\"");
}

// Asks all four faeries, whatever the current state says is shown, and hides their hints as well.
void MyFaerieWidget::HideAllFaeries()
{
    // The state follows the "Hide" reports as each faerie finishes hiding.
    for (const char* element : kAllFaeries)
        if (Faerie* faerie = Faerie::Find(element)) {
            faerie->Hide(false, true);
            faerie->HideHintQuietly();
        }
}

void MyFaerieWidget::AcceptMessage(const Message& message)
{
    if (message.is("OnShowRyushka")) {
        paused_ = true;
    } else if (message.is("OnHideRyushka")) {
        paused_ = false;
    } else if (message.is("Reset")) {
        paused_ = false;
        state_ = 0;
        enabled_ = 1;
        for (const char* element : kResetOrder)
            if (Faerie* faerie = Faerie::Find(element))
                faerie->AcceptMessage(message);
    } else if (message.is("SetPause")) {
        enabled_ = 0;
    } else if (message.is("SetContinue")) {
        enabled_ = 1;
    } else if (message.is("Show")) {
        // Showing a faerie lifts the pause even if ChangeState then finds no matching step.
        paused_ = false;
        ChangeState(message);
    } else if (message.is("Hide")) {
        ChangeState(message);
    } else if (message.is("HideAllFaeries")) {
        HideAllFaeries();
    } else {
        // Anything not handled above reaches just the shown faeries, whereas "Reset" goes to all
        // four.
        for (Faerie* faerie : GetShownFaeries())
            faerie->AcceptMessage(message);
    }
}

Message MyFaerieWidget::QueryState(const Message&) { return Message("0"); }

// Sets both values directly, without the step tables and without telling the faeries. The loader
// checks the state's range beforehand and restores the faeries themselves afterwards.
void MyFaerieWidget::RestoreState(int state, int enabled)
{
    state_ = state;
    enabled_ = enabled;
}
