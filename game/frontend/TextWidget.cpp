/*
 * Plays timed subtitle scenes read from an XML file, with a sound for a line or for the whole
 * scene. The widget passes frames, clicks and messages to its one scene, which drives its lines;
 * each line keeps its own clock and goes from Waiting to Shown to Finished. Sound calls go through
 * one replaceable object shared by all widgets. A nextTime of -1 means that there is no "next"
 * picture and that clicks are ignored.
 */
#include "game/frontend/TextWidget.h"


#include <algorithm>
#include <cstdint>
#include <tinyxml.h>

#include "MM/Manager.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/frontend/IntroSupport.h"
#include "game/frontend/MenuSceneDrawing.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/MessageManagerImpl.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

const char* const kSceneFile = "Moovie_text.xml";

class SystemSound : public TextWidget::Sound {
public:
    int PlaySample(const std::string& name) override { return MM::Manager::Instance().PlaySample(name, false); }
    bool IsSamplePlaying(int channel) override { return MM::Manager::Instance().IsSamplePlaying(channel); }
    void StopSample(int channel) override { MM::Manager::Instance().StopSample(channel); }
    void FadeSample(int channel, float seconds, float volume) override
    {
        MM::Manager::Instance().FadeSample(channel, seconds, volume);
    }
};

std::shared_ptr<TextWidget::Sound>& SoundSlot()
{
    // Made on first use, and returned by reference so that SetSound can swap the object in place.
    static std::shared_ptr<TextWidget::Sound> sound = std::make_shared<SystemSound>();
    return sound;
}

TextWidget::Sound& TheSound() { return *SoundSlot(); }

// The menu may not be loaded yet while the intro runs: then nobody is told.
void TellMainMenu(const char* data)
{
    if (GUI::Widget* menu = Intro::FindWidget("MainMenu", "MainMenuWidget"))
        menu->AcceptMessage(Message("SoundIntro", data));
}

int IntAttr(const TiXmlElement* element, const char* name)
{
    int value = 0;
    ScanInt(Xml::ReadString(element, name), value);
    return value;
}

}  // namespace

void TextWidget::SetSound(std::shared_ptr<Sound> sound)
{
    // Null brings back the system sound, so the slot is never empty and TheSound can dereference
    // it unchecked.
    SoundSlot() = sound ? std::move(sound) : std::make_shared<SystemSound>();
}

// Lines

bool SubtitleLine::Load(const TiXmlElement* element, Render::Texture* shadingTexture)
{
    // Checked before any field is touched, so a refused line is left as it was. Position and sound
    // are optional.
    for (const char* required : {"message", "start", "end"})
        if (!Xml::HasAttr(element, required)) {
            LogError(std::string("Subtitle line without \"") + required + "\" skipped");
            return false;
        }
    clock = 0.0f;
    fade = 0.0f;
    state = Waiting;
    tint = Color(255, 255, 255, 0);
    shading = shadingTexture;
    text = Core::resourceManager.GetSharedText(Xml::ReadString(element, "message"));
    start = Xml::ReadFloat(element, "start");
    end = Xml::ReadFloat(element, "end");
    position = IPoint(IntAttr(element, "x"), IntAttr(element, "y"));
    sound = Xml::ReadString(element, "sound");
    channel = -1;
    return true;
}

void SubtitleLine::Update(float dt)
{
    if (state == Finished)
        return;
    // A sample that ran out by itself also goes through StopSound, so the main menu hears "stop"
    // even while the text is still up.
    if (channel != -1 && !TheSound().IsSamplePlaying(channel))
        StopSound();
    clock += dt;
    if (state == Waiting && clock > start) {
        fade = 0.0f;
        state = Shown;
        if (!sound.empty()) {
            channel = TheSound().PlaySample(sound);
            TellMainMenu("start");
        }
    }
    if (state != Shown)
        return;
    // An end of -1 or lower means the line never times out, and its scene then doesn't finish by
    // itself. Fading takes half a second each way: a step of 0.1 changes fade by 0.2.
    if (end > -1.0f && end < clock) {
        fade -= 2.0f * dt;
        if (fade <= 0.0f) {
            fade = 0.0f;
            state = Finished;
            StopSound();
        }
    } else if (fade < 1.0f) {
        // Capped, so the alpha below never passes 255.
        fade = std::min(1.0f, fade + 2.0f * dt);
    }
    tint = Color(255, 255, 255, static_cast<std::uint8_t>(fade * 255.0f));
}

void SubtitleLine::StopSound()
{
    // Clearing channel at the end makes further calls do nothing, so "stop" is told once for each
    // sound.
    if (channel == -1)
        return;
    TellMainMenu("stop");
    if (TheSound().IsSamplePlaying(channel))
        TheSound().StopSample(channel);
    channel = -1;
}

void SubtitleLine::FadeSound()
{
    if (sound.empty() || channel == -1 || !TheSound().IsSamplePlaying(channel))
        return;
    TheSound().FadeSample(channel, 1.0f, 0.0f);
    // Forgetting the channel at once keeps a later StopSound from cutting the fade short.
    channel = -1;
}

void SubtitleLine::Draw(const IPoint& scenePosition)
{
    if (Intro::DeveloperMode()) {
        Render::BindFont("arial");
        Render::PrintTextAt(10, 200, "timer: " + FormatFloat6(clock), 1.0f);
    }
    if (state != Shown)
        return;
    // The tint covers both the shading and the text, so they fade together. Only the shading moves
    // with the scene's position; the text uses its own coordinates.
    Render::PushColor(tint);
    if (shading) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(float(scenePosition.x), float(scenePosition.y), 0.0f));
        shading->Draw(IPoint(0, 0));
        Render::device->PopMatrix();
    }
    if (text)
        text->Draw(float(position.x), float(position.y));
    Render::PopColor();
}

// Scenes

void SubtitleScene::StartScene(const std::string& sceneName)
{
    if (sceneName.empty())
        return;
    // Set before the file is read, so a scene that failed to load keeps its name and can be
    // started again by it. An empty name leaves the running scene untouched.
    name = sceneName;
    lines.clear();
    std::unique_ptr<TiXmlDocument> document = Xml::LoadDocument(kSceneFile);
    if (!document || !document->RootElement() || document->Error()) {
        LogError(std::string("Subtitle scenes not loaded: ") + kSceneFile);
        nextTime = -1.0f;
        return;
    }
    const TiXmlElement* found = nullptr;
    for (const TiXmlElement* e = document->RootElement()->FirstChildElement("scene"); e;
         e = e->NextSiblingElement("scene"))
        if (Xml::ReadString(e, "name") == sceneName) {
            found = e;
            break;
        }
    if (!found) {
        ErrorMessage("Не найдена сцена с именем " + sceneName);
        nextTime = -1.0f;
        return;
    }
    position = IPoint(IntAttr(found, "x"), IntAttr(found, "y"));
    for (const TiXmlElement* e = found->FirstChildElement("text"); e; e = e->NextSiblingElement("text")) {
        SubtitleLine line;
        if (line.Load(e, shading))
            lines.push_back(std::move(line));
    }
    channel = -1;
    const std::string sceneSound = Xml::ReadString(found, "sound");
    if (!sceneSound.empty())
        channel = TheSound().PlaySample(sceneSound);
    nextTime = -1.0f;
    nextPosition = IPoint(0, 0);
    clock = 0.0f;
    if (Xml::HasAttr(found, "nextTime")) {
        nextTime = Xml::ReadFloat(found, "nextTime");
        nextPosition = IPoint(IntAttr(found, "nextx"), IntAttr(found, "nexty"));
    }
}

void SubtitleScene::Update(float dt)
{
    // Stops the scene's clock and its lines' clocks together, which keeps nextTime in step with
    // the lines. Samples already playing aren't touched here.
    if (paused)
        return;
    clock += dt;
    for (SubtitleLine& line : lines)
        line.Update(dt);
    CheckFinished();
}

bool SubtitleScene::IsFinished() const
{
    // True for an empty list too, so a cleared scene, or one that failed to load, counts as
    // finished.
    return std::all_of(lines.begin(), lines.end(),
                       [](const SubtitleLine& line) { return line.state == SubtitleLine::Finished; });
}

void SubtitleScene::CheckFinished()
{
    if (IsFinished())
        nextTime = -1.0f;
}

void SubtitleScene::Draw()
{
    for (SubtitleLine& line : lines)
        line.Draw(position);
    CheckFinished();
    if (nextTime == -1.0f || !next)
        return;
    const IPoint offset = GetLayerOffset();
    // Fades the picture in over half a second: with nextTime 4 it is invisible up to 4, half
    // visible at 4.25 and full from 4.5.
    Render::PushAlpha(ClampFloat01((clock - nextTime) * 2.0f));
    // nextPosition.x counts from the window's right edge: -100 in an 800 wide window gives 700
    // before the layer offset. The sums are made in 64 bits, so extreme attributes can't overflow
    // int.
    next->Draw(IPoint(Menu::SaturateInt(std::int64_t(Intro::WindowWidth()) + nextPosition.x - offset.x),
                      Menu::SaturateInt(std::int64_t(nextPosition.y) - offset.y)));
    Render::PopAlpha();
}

void SubtitleScene::NextText()
{
    auto shown = std::find_if(lines.begin(), lines.end(),
                              [](const SubtitleLine& line) { return line.state == SubtitleLine::Shown; });
    // Nothing is skipped if no line is shown, or if the shown one has no end ahead, as with an end
    // of -1 or when it is already fading out.
    if (shown == lines.end() || !(shown->end > shown->clock))
        return;
    // Moves the later lines on by the time cut from this one. If it ends at 5 and its clock is at
    // 3, they gain 2 seconds, and one starting at 4.5 appears at once. The cut line itself starts
    // to fade at its next update.
    const float skipped = shown->end - shown->clock;
    shown->clock = shown->end;
    for (auto later = shown + 1; later != lines.end(); ++later)
        later->Update(skipped);
}

void SubtitleScene::OnNextClick()
{
    if (!(nextTime < clock))
        return;
    // Must come before NextText, which may start the next line's sound; fading afterwards would
    // silence that one as well.
    for (SubtitleLine& line : lines)
        line.FadeSound();
    if (std::any_of(lines.begin(), lines.end(),
                    [](const SubtitleLine& line) { return line.state == SubtitleLine::Waiting; })) {
        NextText();
        return;
    }
    // Reached only when no line is waiting. The scene's own sound plays on through clicks between
    // lines and fades only here.
    Core::messageManager.putMessage(Message("IntroNextScene"));
    if (channel != -1 && TheSound().IsSamplePlaying(channel))
        TheSound().FadeSample(channel, 1.0f, 0.0f);
    channel = -1;
}

// The widget

TextWidget::TextWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    // Set before StartScene, because each line takes its shading pointer while loading.
    scene_.shading = Core::resourceManager.GetTexture("#subtitlesdarker");
    scene_.next = Core::resourceManager.GetTexture("#IntroNext");
    if (xml && Xml::HasAttr(xml, "scene"))
        scene_.StartScene(Xml::ReadString(xml, "scene"));
}

bool TextWidget::MouseDown(const IPoint&)
{
    if (scene_.nextTime != -1.0f)
        scene_.OnNextClick();
    // False even when the scene used the click, so the widget doesn't claim it.
    return false;
}

void TextWidget::Draw()
{
    if (!scene_.name.empty())
        scene_.Draw();
}

void TextWidget::Update(float dt)
{
    if (!scene_.name.empty())
        scene_.Update(dt);
}

void TextWidget::AcceptMessage(const Message& message)
{
    if (message.is("Start Scene")) {
        scene_.StartScene(message.getData());
    } else if (message.is("Pause")) {
        scene_.paused = true;
    } else if (message.is("Play")) {
        scene_.paused = false;
    } else if (message.is("Clear")) {
        scene_.lines.clear();
        // The scene keeps its name after "Clear", so it is still updated and drawn, but with no
        // lines and no "next" picture.
        scene_.nextTime = -1.0f;
    } else if (message.is("NextText")) {
        scene_.NextText();
    } else if (message.is("KeyPress")) {
        int key = 0;
        // Rereads the file and replays the current scene from its beginning, in developer mode
        // only.
        if (Intro::DeveloperMode() && ScanInt(message.getData(), key) && key == -116 && !scene_.name.empty())
            scene_.StartScene(scene_.name);
    } else if (message.is("FadeSound")) {
        for (SubtitleLine& line : scene_.lines)
            line.FadeSound();
    } else {
        GUI::Widget::AcceptMessage(message);
    }
}

Message TextWidget::QueryState(const Message& message)
{
    if (message.is("IsFinished"))
        return Message(scene_.IsFinished() ? "Yes" : "No");
    // Other questions get an empty message; the base class isn't asked.
    return Message();
}
