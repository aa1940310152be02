/*
 * Drives the cutscene widget by its messages and checks what comes back: published messages, sound
 * requests and drawn pixels. A test writes a scene list naming the one-second clips from SetUp,
 * sends "Play" and advances time with Run. When a clip reaches its end the widget goes on to the
 * next scene or ends the list; after "Finished" a closing phase may run until "EndSkipMult". The
 * message queue and the sound receiver are shared by all widgets, so both are reset around each
 * test, and reading messages removes them.
 */
#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MM/cutscene/MoviePlayerMovie.h"
#include "MM/cutscene/MoviePlayerWidget.h"
#include "app/TypeRegistration.h"
#include "cutscene_support.h"
#include "gui/MessageManagerImpl.h"
#include "gui/TText.h"
#include "render/ResourceManagerImpl.h"

using namespace cutscenetest;
using GUI::MoviePlayerWidget;

namespace {

// Every sound request, as text.
class RecordingSound : public MoviePlayerWidget::Sound {
public:
    int PlaySample(const std::string& name) override {
        calls.push_back("sample " + name);
        // A fixed channel number, recognisable later when the subtitle's sound is faded out on it.
        return 7;
    }
    void PlayTrack(const std::string& name) override { calls.push_back("track " + name); }
    // The cast cuts fractions off, so the recorded text shows whole seconds only.
    void FadeOutTrack(float seconds) override { calls.push_back("fade track " + std::to_string(int(seconds))); }
    void FadeSample(int channel, float seconds, float volume) override {
        calls.push_back("fade " + std::to_string(channel) + " " + std::to_string(int(seconds)) + " " +
                        std::to_string(int(volume)));
    }
    std::vector<std::string> calls;
};

// The three parts of a message the tests compare; the variables a message can also carry are left
// out.
struct Sent {
    std::string publisher;
    std::string data;
    int integer;
    bool operator==(const Sent& o) const { return publisher == o.publisher && data == o.data && integer == o.integer; }
};

// GoogleTest finds this through the argument's namespace and prints readable messages instead of
// raw bytes when a comparison fails. It has to stay in the same namespace as Sent.
void PrintTo(const Sent& s, std::ostream* out) { *out << s.publisher << "(" << s.data << ", " << s.integer << ")"; }

class PlayerWidget : public CutsceneTest {
protected:
    void SetUp() override {
        CutsceneTest::SetUp();
        Core::messageManager.ClearAll();
        MoviePlayerWidget::SetSound(sound_);
        WriteSolid("white.png", 100, 100, kWhite);
        // Clips of 1 s on a grid of 101 frames, a white square at the origin.
        for (const char* name : {"one", "two", "three"})
            Write(std::string("clips/") + name + ".xml",
                  Clip(1, 101, "<texture id='w' path='white.png'/>", Object("picture", "sq", "w", Hold("x", 0))));
    }
    void TearDown() override {
        // Takes this test's recorder away from the class, so that widgets of a later test do not
        // report to it.
        MoviePlayerWidget::SetSound(nullptr);
        Core::messageManager.ClearAll();
        CutsceneTest::TearDown();
    }
    static std::string List(const std::string& children) { return "<scenes>" + children + "</scenes>"; }
    static std::string Scene(const std::string& path, float speed = 1.0f) {
        return "<scene path='" + path + "' speed='" + std::to_string(speed) + "'/>";
    }
    // Empties the queue, so a second call returns just what was sent since. Some tests call it
    // only to throw away messages they do not look at.
    static std::vector<Sent> Messages() {
        std::vector<Sent> sent;
        Message m;
        while (Core::messageManager.TryPopMessage(m)) sent.push_back({m.getPublisher(), m.getData(), m.getIntegerParam()});
        return sent;
    }
    static std::vector<std::string> Publishers() {
        std::vector<std::string> names;
        for (const Sent& s : Messages()) names.push_back(s.publisher);
        return names;
    }
    // Hands the message straight to the widget, past the queue, so it has taken effect when this
    // returns.
    static void Send(MoviePlayerWidget& w, const std::string& publisher, const std::string& data = "", int n = 0) {
        w.AcceptMessage(Message(publisher, data, n));
    }
    // Updates in steps of 0.125 s (exact in binary) for the given seconds.
    static void Run(MoviePlayerWidget& w, float seconds, float step = 0.125f) {
        // The small margin keeps rounding from adding a step. A length that is no multiple of the
        // step is rounded up: 0.1875 takes two steps and passes 0.25 s.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) w.Update(step);
    }
    uint32_t Drawn(MoviePlayerWidget& w, int x = 50, int y = 50) {
        Clear();
        Render::device->EnableTexturing(true);
        w.Draw();
        return Pixel(x, y);
    }

    std::shared_ptr<RecordingSound> sound_ = std::make_shared<RecordingSound>();
};

TEST_F(PlayerWidget, ListNamesBecomePathsAndMessagesCarryTheData) {
    // The two lists share a base name but hold different scenes. A bare name is looked up in
    // clips/ with .xml added, while a name that is already a path is used as it stands.
    Write("clips/intro.xml", List(Scene("clips/one.xml") + Scene("clips/two.xml")));
    Write("cuts/intro.xml", List(Scene("clips/three.xml") + "<scene speed='3'/>"));
    MoviePlayerWidget w("m");
    Send(w, "Play", "intro");
    ASSERT_EQ(w.GetScenes().size(), 2u);
    EXPECT_EQ(w.GetScenes()[1].path, "clips/two.xml");
    EXPECT_EQ(w.GetState(), MoviePlayerWidget::Playing);
    Run(w, 2.0f);
    // The widget moves on in the very update that brings a clip to its end, so two clips of 1 s
    // need exactly 2 s. "NextScene" carries the index of the scene now starting, and both carry
    // the name as given to "Play", not the path made from it.
    EXPECT_EQ(Messages(), (std::vector<Sent>{{"NextScene", "intro", 1}, {"Finished", "intro", 0}}));

    MoviePlayerWidget other("n");
    Send(other, "Play", "cuts/intro.xml");
    ASSERT_EQ(other.GetScenes().size(), 2u);
    EXPECT_EQ(other.GetScenes()[1].path, "clips/three.xml");  // a scene without a path takes the one before
    EXPECT_FLOAT_EQ(other.GetScenes()[1].speed, 3.0f);
    Send(other, "Stop");
    EXPECT_EQ(Messages(), (std::vector<Sent>{{"Stopped", "cuts/intro.xml", 0}}));
}

TEST_F(PlayerWidget, OneSceneListNeitherFadesNorChangesScene) {
    Write("clips/single.xml", List(Scene("clips/one.xml")));
    for (bool pauseOnFinish : {false, true}) {
        MoviePlayerWidget w("m");
        Send(w, "SetToPauseOnFinish", "", pauseOnFinish);
        Send(w, "Play", "single");
        // Early enough that a fade in, which takes a quarter of a second, would still darken the
        // picture.
        w.Update(0.0625f);
        EXPECT_EQ(Drawn(w), kWhite);  // no fade in
        // Now at 0.9375 s, inside the last quarter second where a fade out would show.
        Run(w, 0.875f);
        EXPECT_EQ(Drawn(w), kWhite);  // no fade out
        Run(w, 0.25f);
        if (pauseOnFinish) {
            // This message takes the place of "Finished", and the list stays paused instead of
            // ending.
            EXPECT_EQ(Publishers(), std::vector<std::string>{"PlayedToFinish"});
            EXPECT_EQ(w.GetState(), MoviePlayerWidget::Paused);
            EXPECT_EQ(Drawn(w), kWhite);  // the last frame stays
        } else {
            EXPECT_EQ(Publishers(), std::vector<std::string>{"Finished"});
            EXPECT_EQ(w.GetState(), MoviePlayerWidget::Idle);
        }
    }
}

TEST_F(PlayerWidget, ClipsFadeThroughBlack) {
    Write("clips/fade.xml", List(Scene("clips/one.xml") + Scene("clips/two.xml")));
    MoviePlayerWidget w("m");
    Send(w, "Play", "fade");
    Run(w, 0.875f);  // 0.125 s before the end: black alpha cos(pi / 4)
    const auto red = [](uint32_t argb) { return int((argb >> 16) & 0xFF); };
    // cos(pi / 4) is 0.707, and 0.707 * 255 = 180 of the white is covered.
    EXPECT_NEAR(red(Drawn(w)), 255 - 180, 3);
    Run(w, 0.125f);  // the end: the next clip, fully black at its start
    EXPECT_EQ(w.GetSceneIndex(), 1);
    EXPECT_EQ(red(Drawn(w)), 0);
    Run(w, 0.125f);  // 1 - sin(pi / 4)
    EXPECT_NEAR(red(Drawn(w)), 255 - 74, 3);
    // 0.375 s into the clip, past the quarter second of fading in.
    Run(w, 0.25f);
    EXPECT_EQ(Drawn(w), kWhite);
    // A scene started now stands at time 0, where the fade made it fully black above. White
    // therefore shows that fading is off.
    Send(w, "SetFading", "", 0);
    Send(w, "PlayFromScene", "", 1);
    EXPECT_EQ(Drawn(w), kWhite);
}

TEST_F(PlayerWidget, SceneSpeedAndTimeScale) {
    Write("clips/speed.xml", List(Scene("clips/one.xml", 2) + Scene("clips/two.xml") + Scene("clips/three.xml") +
                                      "<fonSound nameSound='music' timeSound='1.5'/>"));
    MoviePlayerWidget w("m");
    Send(w, "Play", "speed");
    // The speed of the first scene becomes the time scale as soon as the list starts.
    EXPECT_FLOAT_EQ(w.GetTimeScale(), 2.0f);
    Run(w, 0.5f);  // one second of clip time
    EXPECT_EQ(w.GetSceneIndex(), 1);
    EXPECT_FLOAT_EQ(w.GetTimeScale(), 1.0f);
    Send(w, "SetTimeScale", "4");
    w.Update(0.0625f);
    // 0.0625 s at a scale of 4 is 0.25 s of clip time.
    EXPECT_FLOAT_EQ(w.GetCurrentClip()->GetCurrentTime(), 0.25f);
    // Two steps of 0.125 at scale 4 add one second of clip time, enough to pass the end from 0.25.
    Run(w, 0.1875f);
    EXPECT_EQ(w.GetSceneIndex(), 2);  // the next scene's speed replaces it
    EXPECT_FLOAT_EQ(w.GetTimeScale(), 1.0f);
    // Counts clip time, not the time passed to Update: two whole clips make 2, though only 0.8125
    // s went by. The 0.25 s beyond the second clip's end is not carried over.
    EXPECT_FLOAT_EQ(w.GetTotalTime(), 2.0f);
    EXPECT_EQ(sound_->calls, std::vector<std::string>{"track music"});
    // Text that is no number reads as zero.
    Send(w, "SetTimeScale", "fast");
    EXPECT_FLOAT_EQ(w.GetTimeScale(), 0.0f);
}

TEST_F(PlayerWidget, LoopedClipsEndOnceLoopingIsOff) {
    Write("clips/loop.xml", List(Scene("clips/one.xml")));
    MoviePlayerWidget w("m");
    Send(w, "Play", "loop");
    // The data "looped" is what switches looping on; the integer is the scene.
    Send(w, "PlayFromScene", "looped", 0);
    Run(w, 5.0f);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(w.GetState(), MoviePlayerWidget::Playing);
    Send(w, "Pause");  // paused as the looped clip reached its end
    Run(w, 1.0f);
    EXPECT_EQ(w.GetState(), MoviePlayerWidget::Paused);
    // "Play" on a paused widget goes on with the loaded list instead of reading it again.
    Send(w, "Play", "loop");  // resumes, looping off
    EXPECT_FALSE(w.GetCurrentClip()->IsLooped());
    Run(w, 1.0f);
    EXPECT_EQ(Publishers(), std::vector<std::string>{"Finished"});
    // The clip is kept after the list has finished, so the setting still reaches it.
    Send(w, "SetLooped", "", 1);
    EXPECT_TRUE(w.GetCurrentClip()->IsLooped());
}

TEST_F(PlayerWidget, SubtitlesFadeAndStartTheirSoundOnce) {
    Write("clips/subs.xml", List(Scene("clips/one.xml") + Scene("clips/two.xml") + Scene("clips/three.xml") +
                                     "<subtitle textId='a' start='2' end='3' nameSound='voice' startSound='0.5'/>"
                                     "<subtitle textId='b' start='1' end='1.5' x='5' y='6'/>"
                                     "<subtitle textId='c' end='3'/><subtitle textId='d' start='0' end='1' "
                                     "nameSound='lost'/>"));
    MoviePlayerWidget w("m");
    Send(w, "Play", "subs");
    // Two of four are kept. The third has no start, and the fourth names a sound without
    // startSound; leaving them out is logged.
    ASSERT_EQ(w.GetSubtitles().size(), 2u);
    EXPECT_NE(LogText().find("subtitle"), std::string::npos);
    // References into the widget's own list, good as long as no other list is read. They still
    // serve after the skip at the end.
    const MoviePlayerWidget::Subtitle& full = w.GetSubtitles().front();
    const MoviePlayerWidget::Subtitle& brief = w.GetSubtitles().back();
    EXPECT_EQ(brief.position.x, 5);
    // Both limits are excluded: nothing shows exactly at start or end.
    EXPECT_FALSE(full.Shows(2.0f));
    EXPECT_FALSE(full.Shows(3.0f));
    // Fading takes 0.3 s on either side, so 0.15 s after the start and 0.15 s before the end are
    // both half-way.
    EXPECT_NEAR(full.Alpha(2.15f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(full.Alpha(2.5f), 1.0f);
    EXPECT_NEAR(full.Alpha(2.85f), 0.5f, 1e-5f);
    // This one lasts 0.5 s, less than the 0.6 s that two full fades would need.
    float most = 0.0f;
    for (float t = 1.01f; t < 1.5f; t += 0.01f) most = std::max(most, brief.Alpha(t));
    EXPECT_LT(most, 1.0f);  // it fades out before the fade in is complete

    // Updates alone start no sound: the drawing does, on the first frame past its time.
    Run(w, 0.75f);
    EXPECT_TRUE(sound_->calls.empty());
    Drawn(w);
    Drawn(w);
    EXPECT_EQ(sound_->calls, std::vector<std::string>{"sample voice"});
    EXPECT_EQ(full.channel, 7);
    Send(w, "PlayFromScene", "", 0);  // a jump back does not start it again
    Run(w, 0.75f);
    Drawn(w);
    EXPECT_EQ(sound_->calls.size(), 1u);
    Send(w, "SkipScene");
    // The skip fades the voice on channel 7 over one second to volume 0. It also resets the
    // started flag, which the jump back had left set.
    EXPECT_EQ(sound_->calls, (std::vector<std::string>{"sample voice", "fade 7 1 0"}));
    EXPECT_FALSE(full.soundStarted);
}

TEST_F(PlayerWidget, SubtitleTextsOutliveATextTableReload) {
    // ss:Index places a cell in column 5 whatever stands before it, so the language heading and
    // its text line up although the cells between are not written.
    Write("texts.xml",
          "<Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell><Cell><Data>Style</Data></Cell>"
          "<Cell ss:Index='5'><Data>English</Data></Cell></Row><Row><Cell><Data>line</Data></Cell>"
          "<Cell ss:Index='5'><Data>Hello</Data></Cell></Row></Table></Worksheet></Workbook>");
    ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("texts.xml"));
    ASSERT_TRUE(Core::resourceManager.HasText("line"));
    Write("clips/said.xml", List(Scene("clips/one.xml") + "<subtitle textId='line' start='0' end='5'/>"));
    MoviePlayerWidget w("m");
    Send(w, "Play", "said");
    Run(w, 0.5f);
    // A script may clear the text tables while the list plays; the subtitle keeps its text.
    Core::resourceManager.ClearTexts();
    Drawn(w);
    ASSERT_EQ(w.GetSubtitles().size(), 1u);
    EXPECT_EQ(w.GetSubtitles().front().text->GetMarkup(), "Hello");
}

TEST_F(PlayerWidget, TracksStartWhileReadingOrAfterTheirTime) {
    Write("clips/music.xml", List(Scene("clips/one.xml") + Scene("clips/two.xml") + Scene("clips/three.xml") +
                                  Scene("clips/one.xml") + Scene("clips/two.xml") + Scene("clips/three.xml") +
                                  "<fonSound nameSound='first' timeSound='0'/><fonSound nameSound='later' "
                                  "timeSound='5'/>"));
    MoviePlayerWidget w("m");
    Send(w, "Play", "music");
    // A track due at time 0 is requested during "Play" itself, before any update.
    EXPECT_EQ(sound_->calls, std::vector<std::string>{"track first"});
    Run(w, 4.875f);
    EXPECT_EQ(sound_->calls.size(), 1u);
    // The total reaches 5 s exactly, thanks to the binary step. Being level with the track's time
    // is enough to start it.
    w.Update(0.125f);
    EXPECT_EQ(sound_->calls, (std::vector<std::string>{"track first", "track later"}));
    Send(w, "SkipScene");
    // One fade request for each of the two tracks, hence the same line twice.
    EXPECT_EQ(sound_->calls, (std::vector<std::string>{"track first", "track later", "fade track 1",
                                                       "fade track 1"}));
}

TEST_F(PlayerWidget, SkippingAndTheClosingAnimation) {
    Write("clips/skip.xml", List(Scene("clips/one.xml") + Scene("clips/two.xml")));
    MoviePlayerWidget w("m");
    Send(w, "SkipScene");  // idle: nothing
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(w.IsClosing());

    Send(w, "Play", "skip");
    w.Update(0.25f);
    // Despite its name this ends the whole list: the second clip is not played and no "NextScene"
    // is sent.
    Send(w, "SkipScene");
    EXPECT_EQ(Publishers(), std::vector<std::string>{"Finished"});
    EXPECT_TRUE(w.IsClosing());
    EXPECT_EQ(w.GetState(), MoviePlayerWidget::Idle);
    EXPECT_EQ(Drawn(w), kWhite);  // the last clip shows during the first closing second
    Run(w, 2.0f);
    EXPECT_EQ(Drawn(w), kBlack);
    // 5.875 s after the skip, one step short of the six seconds.
    Run(w, 3.875f);
    EXPECT_TRUE(Messages().empty());
    w.Update(0.125f);  // six seconds after "Finished"
    EXPECT_EQ(Publishers(), std::vector<std::string>{"EndSkipMult"});
    // The closing phase reports its end once and then stays quiet.
    Run(w, 2.0f);
    EXPECT_TRUE(Messages().empty());

    // "Play" cancels the closing animation.
    Send(w, "ReleaseResource");
    Send(w, "Play", "skip");
    Send(w, "SkipScene");
    Run(w, 1.0f);
    Send(w, "Play", "skip");
    EXPECT_FALSE(w.IsClosing());
    // Drops the "Finished" of the skip, so the last check sees only what follows.
    Messages();
    Send(w, "Stop");
    // Longer than the six closing seconds. No "EndSkipMult" may arrive, either from the cancelled
    // closing or from the stop.
    Run(w, 8.0f);
    EXPECT_EQ(Publishers(), std::vector<std::string>{"Stopped"});
}

TEST_F(PlayerWidget, EndingAListEarlyInAClipDrawsNoFade) {
    // Within a clip's first quarter second, the first clip (no fade in) and a
    // later one half-way through its fade in: ending the list leaves no black over the last picture.
    Write("clips/early.xml", List(Scene("clips/one.xml") + Scene("clips/two.xml")));
    const auto red = [](uint32_t argb) { return int((argb >> 16) & 0xFF); };
    for (const char* end : {"SkipScene", "Stop"}) {
        for (int scene : {0, 1}) {
            MoviePlayerWidget w("m");
            Send(w, "Play", "early");
            // One second ends the first clip and puts the widget at the very start of scene 1; the
            // next step then lies half-way through its fade in.
            if (scene == 1) Run(w, 1.0f);
            Run(w, 0.125f);
            ASSERT_EQ(w.GetSceneIndex(), scene);
            // Kept only for the failure text, to show how dark the picture was before the list
            // ended.
            const int before = red(Drawn(w));
            Send(w, end);
            EXPECT_EQ(w.GetState(), MoviePlayerWidget::Idle);
            EXPECT_EQ(Drawn(w), kWhite) << end << " in scene " << scene << ", before: " << before;
            // Empties the queue between rounds, since it outlives the widget.
            Messages();
        }
    }
}

TEST_F(PlayerWidget, ObjectPositionQuery) {
    Write("clips/pos.xml", List(Scene("clips/at.xml")));
    Write("clips/at.xml", Clip(1, 101, "<texture id='w' path='white.png'/>",
                               Object("picture", "hero", "w", Hold("x", 100) + Hold("y", 50))));
    MoviePlayerWidget w("m");
    // Without a list playing the answer has no publisher. A caller has to test for that before
    // reading "pos", as for the unknown object below.
    EXPECT_TRUE(w.QueryState(Message("GetObjPosition", "hero")).getPublisher().empty());
    w.setPosition(IPoint(10, 20));
    Send(w, "Play", "pos");
    const Message answer = w.QueryState(Message("GetObjPosition", "hero"));
    EXPECT_EQ(answer.getPublisher(), "Position");
    // The widget's position is added to the object's: 100 + 10 and 50 + 20.
    EXPECT_FLOAT_EQ(answer.getVariables().getFPoint("pos").x, 110.0f);
    EXPECT_FLOAT_EQ(answer.getVariables().getFPoint("pos").y, 70.0f);
    EXPECT_TRUE(w.QueryState(Message("GetObjPosition", "villain")).getPublisher().empty());
    EXPECT_EQ(Drawn(w, 15, 25), kBlack);
    EXPECT_EQ(Drawn(w, 115, 75), kWhite);
}

TEST_F(PlayerWidget, ListsThatCannotBePlayedEndAsFinished) {
    Write("clips/wrong.xml", "<movie/>");
    Write("clips/empty.xml", List("<subtitle textId='a' start='0' end='1'/>"));
    Write("clips/broken.xml", "<scenes><scene");
    // No such file, a wrong root element, a list without scenes and unreadable XML are treated
    // alike.
    for (const char* name : {"absent", "wrong", "empty", "broken"}) {
        MoviePlayerWidget w("m");
        Send(w, "Play", name);
        // The failure is not reported from within "Play". The widget counts as playing until the
        // next update, so the sender gets the usual "Finished" afterwards.
        EXPECT_EQ(w.GetState(), MoviePlayerWidget::Playing) << name;
        EXPECT_TRUE(Messages().empty()) << name;
        EXPECT_EQ(Drawn(w), kBlack) << name;
        w.Update(0.1f);
        EXPECT_EQ(Messages(), (std::vector<Sent>{{"Finished", name, 0}})) << name;
        EXPECT_TRUE(w.IsClosing());
        Send(w, "PlayFromScene", "", 0);  // no scenes left: logged, nothing changes
        EXPECT_EQ(w.GetState(), MoviePlayerWidget::Idle);
    }
    EXPECT_NE(LogText().find("clips/absent.xml"), std::string::npos);
}

TEST_F(PlayerWidget, PlayAfterAFinishedListReleasesTheOldClips) {
    Write("clips/a.xml", List(Scene("clips/one.xml")));
    Write("clips/b.xml", List(Scene("clips/two.xml") + Scene("clips/three.xml")));
    MoviePlayerWidget w("m");
    Send(w, "Play", "a");
    Run(w, 1.25f);
    EXPECT_EQ(w.GetState(), MoviePlayerWidget::Idle);
    // The finished list keeps its clip, so that its last picture can still be drawn.
    EXPECT_EQ(w.GetClipCount(), 1u);
    Send(w, "Play", "b");
    // Two and not three: the clip of the first list went when the second was read.
    EXPECT_EQ(w.GetClipCount(), 2u);
    EXPECT_EQ(w.GetSceneIndex(), 0);
    // The first clip of a list has no fade in, so it is white from its first moment.
    EXPECT_EQ(Drawn(w), kWhite);
    Send(w, "ReleaseResource");
    EXPECT_EQ(w.GetCurrentClip(), nullptr);
    w.Update(0.1f);  // no clip: nothing to update or draw but the frame picture
    EXPECT_EQ(Drawn(w), kBlack);
    EXPECT_NE(LogText().find("released"), std::string::npos);
}

TEST_F(PlayerWidget, MadeByTheFactoryFromALayerElement) {
    Core::WidgetFactory factory;
    // The factory can make the element's class only once the types, including the cutscene widgets
    // offered here, are registered.
    Core::RegisterEngineTypes(factory, GUI::CutSceneWidgetOffers());
    TiXmlDocument document;
    document.Parse("<MoviePlayerWidget name='movie' scale='0.5'/>");
    std::unique_ptr<GUI::Widget> widget = factory.Create(document.RootElement());
    auto* player = dynamic_cast<MoviePlayerWidget*>(widget.get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetName(), "movie");
    Write("clips/one_list.xml", List(Scene("clips/at.xml")));
    Write("clips/at.xml", Clip(1, 101, "<texture id='w' path='white.png'/>",
                               Object("picture", "sq", "w", Hold("x", 200) + Hold("y", 200))));
    Send(*player, "Play", "one_list");
    // The scale attribute shrinks towards the widget's own origin: the square of 100 pixels at 200
    // covers 100 to 150, so 205 stays black.
    EXPECT_EQ(Drawn(*player, 105, 105), kWhite);  // drawn at half scale
    EXPECT_EQ(Drawn(*player, 205, 205), kBlack);
}

}  // namespace
