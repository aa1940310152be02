// What a faerie does with the messages scripts and her actions send her, and
// with presses on her or on her bubble.
#include "foundation/Log.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/FaerieNumbers.h"
#include "game/faerie/FaerieWidgetInterface.h"
#include "game/widgets/MessageReceiver.h"
#include "game/widgets/SpeechWindow.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/ScreenImpl.h"
#include "particles/effects/EffectsContainer.h"

namespace {

// Null when either the layer or the widget is missing; callers test for it.
GUI::Widget* FindWidget(const char* layerName, const char* widgetName)
{
    // A layer that is not loaded is no error here.
    Layer* layer = Core::gui.IsLayerLoaded(layerName) ? Core::gui.getLayer(layerName) : nullptr;
    return layer ? layer->getWidget(widgetName) : nullptr;
}

}  // namespace

// The publisher field carries the command and the data field its argument. Commands are matched
// exactly, and an unknown one is ignored without a log entry. The queue's start, timed and end
// messages all arrive here, so a command such as Reset can empty the queue while one of its
// actions is being processed.
void Faerie::AcceptMessage(const Message& message)
{
    const std::string command = message.getPublisher();
    if (command == "Reset") {
        Reset();
    } else if (command == "HideHint") {
        hint.Close();
    } else if (command == "StopBankaClipping") {
        jarClipping = false;
    } else if (command == "start move wings") {
        SetWingsMoving(true);
    } else if (command == "stop move wings") {
        SetWingsMoving(false);
    } else if (command == "show wand") {
        wandShown = true;
    } else if (command == "hide wand") {
        wandShown = false;
    } else if (command == "show wings") {
        upperWings.loaded = true;
        lowerWings.loaded = true;
    } else if (command == "hide wings") {
        wingEffectAlpha = 0.0f;
        upperWings.loaded = false;
        lowerWings.loaded = false;
    } else if (command == "StartClickToContinue") {
        if (GUI::Widget* book = FindWidget("BookLayer", "BookWidget"))
            book->AcceptMessage(message);
    } else if (command == "play sample") {
        faeriecalls::PlaySample(message.getData());
    } else if (command == "show hint") {
        ShowHint(message);
    } else if (command == "add banka animation") {
        if (inJar)
            MessageReceiver_Send("banka_down", "play animation:" + message.getData());
    } else if (command == "add open banka") {
        MessageReceiver_Send("banka_down", "open banka");
    } else if (command == "air quest start lightning") {
        MessageReceiver_Send("altar_right", "lightning");
        MessageReceiver_Send("altar_left", "lightning");
    } else if (command == "air quest start storm") {
        MessageReceiver_Send("tree", "StartStorm");
        MessageReceiver_Send("mill", "rotate_fast");
    } else if (command == "SendMessageToMatch3") {
        // The data becomes the command of the forwarded message, and an optional variable "data"
        // its argument: data "X" with the variable set to "5" is sent on as Message("X", "5").
        Message forwarded(message.getData());
        const VariableSet& variables = message.getVariables();
        if (variables.findName("data"))
            forwarded = Message(message.getData(), variables.getString("data"));
        if (GUI::Widget* field = FindWidget("GameLayer", "GameField"))
            field->AcceptMessage(forwarded);
    }
}

void Faerie::ShowHint(const Message& message)
{
    VariableSet variables = message.getVariables();
    int orientation = FaerieHint::Left;
    if (variables.findName("orient")) {
        const std::string orient = variables.getString("orient");
        if (orient == "right") {
            orientation = FaerieHint::Right;
        } else if (orient == "right_top") {
            orientation = FaerieHint::RightTop;
        } else if (orient != "left") {
            // An unknown orientation is logged, and the hint is still shown, on the left.
            Log::Instance().WriteCaptioned("AddText... Error!", "Orange",
                                           "Used non support string value for orient: \"" + orient +
                                               "\". Text id: " + message.getData());
        }
    }
    const bool follow = variables.findName("Follow") && variables.getBool("Follow");
    const IPoint point = variables.findName("hintPos") ? variables.getPoint("hintPos") : IPoint();
    // Stored before Show, so the state is in place whenever this hint closes.
    if (variables.findName("newTutorialState"))
        hint.pendingTutorialState = variables.getString("newTutorialState");
    // Any type other than the two below, an empty one included, gives a hint closed by its reading
    // time.
    int kind = FaerieHint::Timer;
    if (variables.findName("type")) {
        const std::string type = variables.getString("type");
        if (type == "OK")
            kind = FaerieHint::Ok;
        else if (type == "NOBUTTONS")
            kind = FaerieHint::NoButtons;
    }
    hint.Show(kind, orientation, message.getData(), point, follow);
}

// Returns 1 for the faerie herself, 2 for her open bubble and 0 for neither. She is tested first,
// so she wins where the two overlap.
int Faerie::HitTest(const IPoint& p)
{
    if (state == Hidden || state == Disappearing)
        return 0;
    IRect rect(faerienumbers::Truncated(position.x), faerienumbers::Truncated(position.y), 0, 45);
    rect.Inflate(25);
    if (rect.ContainsInclusive(p))
        return 1;
    if (hint.IsOpen() && hint.GetRect().ContainsInclusive(p))
        return 2;
    return 0;
}

// True means the press is used up. A press on her during a quest is reported to the script but
// goes on to the hint and then to CheckFaerieMouseDown, whose answer is returned if the hint did
// not take it.
bool Faerie::MouseDown(const IPoint& p)
{
    if (state != Hidden && state != Disappearing) {
        if (HitTest(p) == 1 && Core::screen.isLayerOnScreen("QuestLayer")) {
            if (GUI::Widget* quest = FindWidget("QuestLayer", "QuestWidgetName")) {
                const Message answer = quest->QueryState(Message("GetStateQuest"));
                if (!answer.is("MiniGameStarted")) {
                    Message click("FaerieClick", name);
                    // The item is passed on for a "Good" answer alone; otherwise the script gets
                    // an empty string.
                    click.getVariables().setString("splitItem", answer.is("Good") ? answer.getData() : "");
                    faeriecalls::CallWithMessage("QuestEvent", click);
                }
            }
        }
        if (hint.IsOpen() && hint.bubble && hint.bubble->IsShown()) {
            // An Ok hint closes on a press anywhere, once it has been up for more than a second;
            // an earlier press falls through to the script.
            if (!hint.timer && !hint.noButtons) {
                if (hint.shownTime > 1.0f) {
                    hint.Close();
                    return true;
                }
            } else if (hint.timer && hint.bubble->HitTest(p)) {
                // A press on a timed bubble is used up even in its first second, when it does not
                // close it yet.
                if (hint.shownTime > 1.0f)
                    hint.Close();
                return true;
            }
        }
    }
    return faeriecalls::CallWithStringBool("CheckFaerieMouseDown", name);
}

void Faerie::Reset()
{
    // Raises the queue epoch as well, so a queue step that delivered the Reset notices and stops.
    ClearQueue();
    position = FPoint();
    jarScale = 1.0f;
    jarClipping = false;
    queueMode = 4;
    wandEffectSuppressed = true;
    wingEffectVisible = true;
    currentAnimation = "FreeFlyAnimation";

    // Emptied before Close, which would otherwise report the state to the scripts.
    hint.pendingTutorialState.clear();
    hint.Close();

    Hide(true, true);

    // Set after Hide, so these values hold whatever Hide leaves behind.
    wingEffectAlpha = 1.0f;
    wingEffectVisible = true;
    transitionEffects->KillAll();
    alpha = 0.0f;
    showProgress = 0.0f;
    transitionEffect = nullptr;
    inJar = false;
    leaveJar = true;
    jarClipping = false;
    state = Hidden;

    // Called last, so the script meets a faerie that is already reset.
    faeriecalls::CallWithMessage("SetCurrentTutorialState", Message(name, ""));
}

// Builds the new bubble first, closes the hint on the old one while that still exists, then swaps
// them. The assignment destroys the old bubble, so the hint's bare pointer has to be renewed right
// after it.
void Faerie::CreateSpeechWindow()
{
    auto bubble = std::make_unique<SpeechWindow>();
    bubble->SetFadeSpeed(3.0f);
    bubble->UseMinimumWidth();
    // The hint must not keep the bubble that is about to go.
    hint.CloseAtOnce();
    speechWindow_ = std::move(bubble);
    hint.bubble = speechWindow_.get();
}

// Unlike the HideHint command, this drops the pending tutorial state, so closing reports nothing.
void Faerie::HideHintQuietly()
{
    hint.pendingTutorialState.clear();
    hint.Close();
}

void Faerie::HideAllHints()
{
    FaerieWidgetInterface* widget = GetFieldFaerieWidget();
    if (!widget)
        return;
    // The faeries of each state of the field's widget, in its order.
    static const char* const kShown[8][2] = {{nullptr, nullptr}, {"air", nullptr},   {"fire", nullptr},
                                             {"earth", nullptr}, {"water", nullptr}, {"air", "fire"},
                                             {"fire", "earth"},  {"earth", "water"}};
    // The state indexes the table: 0 names nobody, 6 names fire and earth. The range test below
    // must keep pace with the table's size.
    const int state = widget->GetState();
    if (state < 0 || state > 7)
        return;
    for (const char* element : kShown[state])
        if (element)
            if (Faerie* faerie = Find(element))
                faerie->AcceptMessage(Message("HideHint"));
}
