// The script class "Faerie", the function "DebuggingFaerie" and the faerie
// globals.
#include "app/bind/Bind.h"
#include "foundation/IPoint.h"
#include "foundation/Message.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieNumbers.h"
#include "game/faerie/FaerieOffers.h"
#include "game/faerie/FaerieWidget.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/widgets/MessageReceiver.h"

namespace {

// A constant answer for scripts; no setting stands behind it.
bool DebuggingFaerie() { return true; }

// Gives scripts whole coordinates, where the faerie itself keeps floats.
IPoint HeadPosition(Faerie& faerie)
{
    const FPoint p = faerie.GetHeadPosition();
    return IPoint(faerienumbers::Truncated(p.x), faerienumbers::Truncated(p.y));
}

// The faerie is unused: it is there so that scripts can call this as a method on one. The text
// goes to the receiver named in the call, whichever faerie sent it.
void SendToQuestItem(Faerie&, const std::string& receiver, const std::string& text)
{
    MessageReceiver_Send(receiver, text);
}

// Lets script calls with one argument succeed without any effect; SetDrawShadow and Wait are bound
// to it.
void Ignore(Faerie&, const Bind::Object&) {}

}  // namespace

Core::TypeOffers<Core::WidgetFactory> FaerieWidgetOffers()
{
    using F = Core::WidgetFactory;
    // The strings are the names the factory offers, and they do not follow a renamed C++ class by
    // themselves.
    return {{"FaerieWidget", &F::Make<FaerieWidget>}, {"MyFaerieWidget", &F::Make<MyFaerieWidget>}};
}

void RegisterFaerieScriptClass(lua_State* L)
{
    // The quoted names here and below are what scripts call, so changing one breaks scripts that
    // use it.
    Bind::Module(L).def("DebuggingFaerie", &DebuggingFaerie);
    // Some script names differ from their target: HideHint runs HideHintQuietly, and
    // GetFaerieHeadPos runs the helper above. Wait does nothing, whereas AddWait reaches the
    // faerie.
    Bind::Class<Faerie>(L, "Faerie")
        .def("Init", &Faerie::Init)
        .def("StartInit", &Faerie::StartInit)
        .def("EndInit", &Faerie::EndInit)
        .def("ShowFaerie", &Faerie::ShowFaerie)
        .def("ShowRyushka", &Faerie::ShowRyushka)
        .def("FakeShow", &Faerie::FakeShow)
        .def("Hide", &Faerie::Hide)
        .def("FakeHide", &Faerie::FakeHide)
        .def("ShowBanka", &Faerie::ShowBanka)
        .def("HideBanka", &Faerie::HideBanka)
        .def("SetVisibleWingsEffect", &Faerie::SetVisibleWingsEffect)
        .def("SetVisibleWingsEffectWithAlpha", &Faerie::SetVisibleWingsEffectWithAlpha)
        .def("SetDrawWandEffect", &Faerie::SetDrawWandEffect)
        .def("SetDrawShadow", &Ignore)
        .def("SetPosition", &Faerie::SetPosition)
        .def("GetFaerieHeadPos", &HeadPosition)
        .def("AcceptMessage", &Faerie::AcceptMessage)
        .def("SendMessageToQuestItem", &SendToQuestItem)
        .def("HideHint", &Faerie::HideHintQuietly)
        .def("Wait", &Ignore)
        .def("AddWait", &Faerie::AddWait)
        .def("AddShow", &Faerie::AddShow)
        .def("AddShowInPoint", &Faerie::AddShowInPoint)
        .def("AddHide", &Faerie::AddHide)
        .def("FlyTo", &Faerie::FlyTo)
        .def("FlyToMirrored", &Faerie::FlyToMirrored)
        .def("FlyBySpline", &Faerie::FlyBySpline)
        .def("FlyBySplineMirrored", &Faerie::FlyBySplineMirrored)
        .def("AddAnimAction", &Faerie::AddAnimAction)
        .def("AddAnimActionMirrored", &Faerie::AddAnimActionMirrored)
        .def("AddStartMessageToLastAction", &Faerie::AddStartMessageToLastAction)
        .def("AddMessageToLastAction", &Faerie::AddMessageToLastAction)
        .def("AddEndMessageToLastAction", &Faerie::AddEndMessageToLastAction)
        .def("AddText", &Faerie::AddText)
        .def("AddTextFollow", &Faerie::AddTextFollow)
        .def("AddTextToEnd", &Faerie::AddTextToEnd)
        .def("AddBankaAnimation", &Faerie::AddBankaAnimation)
        .def("AddOpenBanka", &Faerie::AddOpenBanka)
        .def("FastFinishAction", &Faerie::FastFinishAction);
}

void RegisterFaerieGlobal(lua_State* L, const std::string& element)
{
    // A null pointer reads as nil.
    Faerie* faerie = Faerie::Find(element);
    // The element "air" gives the global "air_faerie".
    const std::string global = element + "_faerie";
    // The lookup happens once, so run this again after the element's faerie is created or removed.
    // Setting the global even for null replaces an earlier pointer.
    Bind::Module(L).global(global.c_str(), faerie);
}
