/*
 * Runs the zoom between a book page and the quest scene. Start re-reads the curves and begins a
 * run, Update moves t from 0 to 1 going forward or from 1 to 0 going back, and ComputeValues turns
 * t into the values Draw uses. The direction must be set before Start, since SetState picks the
 * first t from it. At the end the flight rests, then calls StartFaerieQuest or the end script.
 */
#include "game/quest/screen/QuestIntroFlight.h"

#include <cmath>

#include "app/LuaRuntime.h"
#include "foundation/FRect.h"
#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

void ReadCurve(const TiXmlElement* root, const char* name, KeySpline& curve)
{
    const TiXmlElement* list = root->FirstChildElement(name);
    for (const TiXmlElement* p = list ? list->FirstChildElement("point") : nullptr; p;
         p = p->NextSiblingElement("point"))
        curve.AddKey(Xml::ReadFloat(p, "time"), Xml::ReadFloat(p, "value"));
}

}  // namespace

QuestIntroFlight::QuestIntroFlight(QuestWidget& owner) : screen(owner)
{
    // Draw indexes frames by element, so this order matters: 0 picks BookAirRamka and 3 picks
    // BookWaterRamka.
    for (const char* id : {"BookAirRamka", "BookFireRamka", "BookEarthRamka", "BookWaterRamka"})
        frames.push_back(Core::resourceManager.GetTexture(id));
    LoadSettings();
    SetState(kIdle);
}

void QuestIntroFlight::LoadSettings()
{
    // Start calls this again, so the old keys must go first or each flight would append another
    // set.
    splineScale.Clear();
    splineScaleQuest.Clear();
    splineAlpha.Clear();
    splineAngle.Clear();
    splinePos.Clear();
    auto document = Xml::LoadDocument("BookIntroQuest.xml");
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    if (!root)
        return;
    // Without a time element the duration keeps its former value.
    if (const TiXmlElement* time = root->FirstChildElement("time"))
        duration = Xml::ReadFloat(time, "value");
    ReadCurve(root, "splineScale", splineScale);
    ReadCurve(root, "splineScaleQuest", splineScaleQuest);
    ReadCurve(root, "splineAlpha", splineAlpha);
    ReadCurve(root, "splineAngle", splineAngle);
    const TiXmlElement* path = root->FirstChildElement("splinePos");
    for (const TiXmlElement* p = path ? path->FirstChildElement("point") : nullptr; p;
         p = p->NextSiblingElement("point"))
        splinePos.addKey(FPoint(Xml::ReadFloat(p, "x"), Xml::ReadFloat(p, "y")));
    splineScale.CalculateGradient(false);
    splineScaleQuest.CalculateGradient(false);
    splineAlpha.CalculateGradient(false);
    splineAngle.CalculateGradient(false);
    splinePos.CalculateGradient(false);
}

// Below e = 0.6 the page scale rides on the quest zoom; from there on a quadratic ignores it. With
// a quest zoom of 1, e = 0.3 gives 1 + 0.2 + 0.05 = 1.25, e = 0.6 gives 1.31 and e = 1 gives 1.81.
float QuestIntroFlight::ScaleAt(float e, float scaleQuestAtE)
{
    if (e < 0.6f)
        return scaleQuestAtE + 0.2f + e / 0.6f * 0.1f;
    const float k = (e - 0.6f) / 0.4f;
    return k * k * 0.5f + 1.31f;
}

// Alpha, place and angle follow t directly, while both scales follow t eased twice. splineScale is
// read only at rest.
void QuestIntroFlight::ComputeValues()
{
    alpha = math::Clamp(0.0f, 1.0f, splineAlpha.ValueAt(t));
    const float e = math::ease(math::ease(t, 0.8f, 0.0f), 0.8f, 0.0f);
    scaleQuest = splineScaleQuest.ValueAt(e);
    scale = ScaleAt(e, scaleQuest);
    pos = splinePos.getGlobalFrame(t);
    angle = splineAngle.ValueAt(t);
}

// Resting takes the curves' values at 1 in either direction and leaves t alone; any s but kIdle
// starts a run.
void QuestIntroFlight::SetState(int s)
{
    if (s == kIdle) {
        alpha = math::Clamp(0.0f, 1.0f, splineAlpha.ValueAt(1.0f));
        scale = splineScale.ValueAt(1.0f);
        scaleQuest = splineScaleQuest.ValueAt(1.0f);
        pos = splinePos.getGlobalFrame(1.0f);
        angle = splineAngle.ValueAt(1.0f);
        state = kIdle;
        return;
    }
    if (direction == kForward) {
        t = 0.0f;
        screen.ShowPanels();
    } else {
        // The picture is taken before HidePanels and before state changes, so for a flight
        // starting from rest GetZoom still gives 1 here.
        screen.RenderToTexture(true);
        t = 1.0f;
        screen.HidePanels();
    }
    ComputeValues();
    state = kRunning;
}

void QuestIntroFlight::Start()
{
    LoadSettings();
    SetState(kRunning);
}

float QuestIntroFlight::GetZoom() const { return state == kRunning && !unitZoom ? scaleQuest : 1.0f; }

void QuestIntroFlight::RefreshTarget() { screen.RenderToTexture(false); }

void QuestIntroFlight::Update(float dt)
{
    if (state != kRunning)
        return;
    for (GUI::Widget* panel : {screen.BookCardsPanel(), screen.BookTopPanel(), screen.BookQuestPanel()})
        if (panel)
            panel->Update(dt);
    RefreshTarget();
    if (direction == kBackward) {
        // The screen's update has run its steps before the flight already.
        screen.UpdateScene(dt);
        // t waits at 1 until panelHide reaches 1, then falls: with a duration of 2, a dt of 0.5
        // takes off 0.25.
        if (screen.panelHide == 1.0f)
            t = duration > 0.0f ? t - dt / duration : -1.0f;
        if (t < 0.0f) {
            // Resting first means that a flight started by the script is not reset afterwards.
            SetState(kIdle);
            if (!endScript.empty())
                CallLuaFunction(endScript);
        } else {
            ComputeValues();
        }
        return;
    }
    // A duration of 0 or less ends the flight at its first update.
    t = duration > 0.0f ? t + dt / duration : 2.0f;
    if (t > 1.0f) {
        SetState(kIdle);
        screen.StartFaerieQuest();
        return;
    }
    ComputeValues();
}

// Scales and turns the page about (400, 332); pos is applied inside that, so it is scaled and
// turned too. The matrix stays pushed and the caller must pop it.
void QuestIntroFlight::PushPageTransform()
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(400.0f, 332.0f, 0.0f));
    Render::device->ScaleUniform(scale);
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Translate(math::Vector3(-400.0f, -332.0f, 0.0f));
    Render::device->Translate(math::Vector3(pos.x, pos.y, 0.0f));
}

void QuestIntroFlight::Draw()
{
    if (state != kRunning)
        return;
    PushPageTransform();
    Render::PushAlpha(alpha);
    QuestWidget::DrawBookBack();
    Render::PopAlpha();
    Render::device->PopMatrix();

    // The quest picture is drawn outside the page transform: scale reaches it through the
    // rectangle, but angle, pos and alpha do not.
    if (screen.renderTarget && screen.renderTarget->HasTarget()) {
        const IRect size = screen.renderTarget->GetRequestedRect();
        const float W = static_cast<float>(std::max(1, size.width));
        const float H = static_cast<float>(std::max(1, size.height));
        const IPoint offset = GetLayerOffset();
        const float h = scale * 210.0f;
        const float w = scale * 325.0f;
        const float sq = scaleQuest != 0.0f ? scaleQuest : 1.0f;
        // Dividing by sq about 0.5 narrows the sampled window as the zoom grows. With W = 800,
        // offset 0 and scale 1, the left edge x = 75 gives 0.09375 at sq 1 and about 0.297 at sq
        // 2.
        const auto u = [&](float x) { return ((static_cast<float>(offset.x) + x) / W - 0.5f) / sq + 0.5f; };
        const auto v = [&](float y) { return ((static_cast<float>(offset.y) + y) / H - 0.5f) / sq + 0.5f; };
        const FRect rect(400.0f - w, 400.0f + w, 332.0f - h, 332.0f + h);
        FPoint uvStart(u(rect.xStart), v(rect.yStart));
        FPoint uvEnd(u(rect.xEnd), v(rect.yEnd));
        screen.renderTarget->ScalePoint(uvStart);
        screen.renderTarget->ScalePoint(uvEnd);
        Render::device->EnableTexturing(true);
        screen.renderTarget->Bind(0);
        Render::DrawFRectUV(rect, FRect(uvStart.x, uvEnd.x, uvStart.y, uvEnd.y));
    }

    PushPageTransform();
    Render::PushAlpha(alpha);
    if (element >= 0 && static_cast<std::size_t>(element) < frames.size() && frames[element])
        frames[element]->Draw(IPoint(0, 0));
    QuestWidget::DrawBookFront();
    for (GUI::Widget* panel : {screen.BookCardsPanel(), screen.BookTopPanel(), screen.BookQuestPanel()})
        if (panel)
            panel->Draw();
    Render::PopAlpha();
    Render::device->PopMatrix();
}
