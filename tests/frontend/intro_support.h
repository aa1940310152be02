#pragma once
// The intro widgets' tests: the widget kit's headless device and working
// folder, a game state for the developer switch, a recording "MainMenuWidget"
// on a layer "MainMenu", a fake movie player answering "GetObjPosition" on a
// layer "MoviePlayer", and a sound interface that records its calls and ends
// a sample when the test says so.

#include "game_widgets/kit_support.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/Random.h"
#include "game/frontend/FrontendOffers.h"
#include "game/frontend/TextWidget.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"

namespace introtest {

using Lines = std::vector<std::string>;

// Every message the menu's widget is given, as "publisher data".
inline Lines& MenuCalls()
{
    static Lines calls;
    return calls;
}

class RecordingMenu : public GUI::Widget {
public:
    RecordingMenu(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}
    void AcceptMessage(const Message& message) override
    {
        MenuCalls().push_back(message.getPublisher() + " " + message.getData());
    }
};

// Answers "GetObjPosition" "empty1" with Where(), or with nothing when unset.
inline std::unique_ptr<FPoint>& ObjectPosition()
{
    static std::unique_ptr<FPoint> position;
    return position;
}

class FakePlayer : public GUI::Widget {
public:
    FakePlayer(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}
    Message QueryState(const Message& message) override
    {
        if (!message.is("GetObjPosition", "empty1") || !ObjectPosition())
            return Message();
        Message answer("Position");
        answer.getVariables().setFPoint("pos", *ObjectPosition());
        return answer;
    }
};

class RecordingSound : public TextWidget::Sound {
public:
    int PlaySample(const std::string& name) override
    {
        calls.push_back("play " + name);
        playing[next] = true;
        return next++;
    }
    bool IsSamplePlaying(int channel) override { return playing.count(channel) && playing[channel]; }
    void StopSample(int channel) override
    {
        calls.push_back("stop " + std::to_string(channel));
        playing[channel] = false;
    }
    void FadeSample(int channel, float seconds, float volume) override
    {
        calls.push_back("fade " + std::to_string(channel) + " " + std::to_string(int(seconds)) + " " +
                        std::to_string(int(volume)));
    }
    void End(int channel) { playing[channel] = false; }

    Lines calls;
    std::map<int, bool> playing;
    int next = 1;
};

class IntroTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        math::SeedRand(1);
        for (const auto& offer : FrontendWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        Core::widgetFactory.Register<RecordingMenu>("RecordingMenu");
        Core::widgetFactory.Register<FakePlayer>("FakePlayer");
        MenuCalls().clear();
        ObjectPosition().reset();
        sound_ = std::make_shared<RecordingSound>();
        TextWidget::SetSound(sound_);
    }

    void TearDown() override
    {
        TextWidget::SetSound(nullptr);
        ObjectPosition().reset();
        KitTest::TearDown();
    }

    // The layers "MainMenu" (a recording "MainMenuWidget") and "MoviePlayer"
    // (a fake "MoviePlayerWidget"), with more controls on a layer "L".
    void LoadIntroLayers(const std::string& controls = "")
    {
        Core::resourceManager.UploadGroup("stock");
        std::ofstream("intro_layers.xml", std::ios::binary)
            << "<Layers><Layer name='MainMenu'><Controls><RecordingMenu name='MainMenuWidget'/></Controls></Layer>"
               "<Layer name='MoviePlayer'><Controls><FakePlayer name='MoviePlayerWidget'/></Controls></Layer>"
               "<Layer name='L'><Controls>"
            << controls << "</Controls></Layer></Layers>";
        Core::gui.LoadLayers("intro_layers.xml");
    }

    // The publishers of the queued messages, emptying the queue.
    static Lines TakeQueued()
    {
        Lines publishers;
        while (Core::messageManager.HasMessages())
            publishers.push_back(Core::messageManager.PopMessage().getPublisher());
        return publishers;
    }

    void DevMode(bool on = true) { info_.SetGlobalBool("DevMode", on); }

    std::shared_ptr<RecordingSound> sound_;
    GameInfo info_;
};

}  // namespace introtest
