/*
 * Runs one hint through its states: Show opens it, Close starts the bubble's fade, and Update
 * marks it Closed once the bubble is hidden. The bubble is borrowed through a bare pointer, and
 * most steps do without one. Closing reports the pending tutorial state, which is emptied on the
 * way so that it goes out once.
 */
#include "game/faerie/FaerieHint.h"

#include "foundation/Message.h"
#include "game/faerie/FaerieCalls.h"
#include "game/state/GameInfo.h"
#include "game/widgets/SpeechWindow.h"
#include "gui/ScreenImpl.h"
#include "gui/TText.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"

void FaerieHint::Init(const std::string& name)
{
    orientation = Left;
    kind = Ok;
    textId.clear();
    timed = false;
    timer = true;
    follow = false;
    state = Closed;
    faerieName = name;
}

void FaerieHint::Show(int newKind, int newOrientation, const std::string& newTextId, const IPoint& newPoint,
                      bool newFollow)
{
    // An open hint is not replaced, but one that is still fading out may be.
    if (state != Closed && state != Closing)
        return;
    if (!bubble)
        return;
    point = newPoint;
    follow = newFollow;
    textId = newTextId;
    orientation = newOrientation;
    kind = newKind;
    text = Core::resourceManager.GetSharedText(textId);
    GameInfo* info = faeriecalls::Info();
    readingTime = info ? info->GetReadingTime(text.get()) : 0.0f;

    // Ok gives neither flag, NoButtons gives timed alone, Timer gives both; Update needs both to
    // close a hint by its reading time.
    timed = kind != Ok;
    timer = kind == Timer;
    noButtons = kind == NoButtons;

    bubble->Reset(kind == Ok);
    bubble->SetText(text.get());
    bubble->SetExtraHeight(timed ? 0 : 25);
    bubble->Show();
    bubble->SetSide(orientation);
    bubble->SetAnchor(point, math::Vector3(0.0f, 0.0f, 0.0f));

    state = Open;
    timerProgress = 0.0f;
    shownTime = 0.0f;
}

void FaerieHint::Update(float dt)
{
    if (Core::screen.isLayerOnScreen("FaerieEditor"))
        return;
    if (bubble)
        bubble->Update(dt);
    for (auto& gadget : gadgets)
        gadget->Update(dt);
    if (follow && bubble)
        bubble->SetAnchor(point, math::Vector3(0.0f, 0.0f, 0.0f));
    shownTime += dt;
    // With a reading time of 4 s a step of 0.5 s adds 0.125; eight steps reach exactly 1, and the
    // ninth closes the hint.
    if (timed && timer && state != Closed) {
        // An unknown text reads in no time: such a hint closes at once.
        if (readingTime > 0.0f)
            timerProgress += dt / readingTime;
        else
            timerProgress = 2.0f;
        if (timerProgress > 1.0f && state == Open)
            Close();
    }
    // This ends the Closing state, once the fade is over.
    if (!bubble || bubble->GetState() == SpeechWindow::Hidden)
        state = Closed;
}

void FaerieHint::Draw()
{
    if (state == Closed || !bubble)
        return;
    bubble->Draw();
    Render::device->PushMatrix();
    if (kind == Ok) {
        for (auto& gadget : gadgets) {
            gadget->SetAlpha(bubble->GetAlpha());
            gadget->Draw();
        }
    }
    Render::device->PopMatrix();
    if (GameInfo* info = faeriecalls::Info(); info && info->IsDeveloperMode()) {
        Render::BindFont("arial");
        Render::PrintTextAt(10, 100, "HINT SHOW", 1.0f);
    }
}

IRect FaerieHint::GetRect() const
{
    if (state == Closed || !bubble)
        return IRect();
    return bubble->GetRect();
}

void FaerieHint::ReportTutorialState()
{
    if (pendingTutorialState.empty())
        return;
    // Built before the field is cleared, and cleared before the call, so a script that closes a
    // hint in turn finds nothing left to report.
    const Message message(pendingTutorialState, faerieName);
    pendingTutorialState.clear();
    faeriecalls::CallWithMessage("SetTutorialState", message);
}

void FaerieHint::Close()
{
    if (state == Closed || state == Closing)
        return;
    if (bubble && bubble->GetState() != SpeechWindow::Hidden)
        bubble->Hide();
    // Set before the report, so the script called there may already show the next hint.
    state = Closing;
    ReportTutorialState();
}

void FaerieHint::CloseAtOnce()
{
    if (bubble) {
        // Hidden at once; the text is forgotten with it.
        bubble->Reset(bubble->GetShowClickHint());
    }
    state = Closed;
    ReportTutorialState();
}
