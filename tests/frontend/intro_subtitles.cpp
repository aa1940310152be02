// The intro's subtitle widget: a line's timeline and fades, skipping with
// "NextText" and the next button, pausing, unknown and empty scenes, voices
// that end early, texts cleared while a scene draws, and bad scene files.

#include "intro_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/MessageBoxSink.h"
#include "game/widgets/TransitionHooks.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"

namespace {

using introtest::Lines;
using introtest::MenuCalls;
using ::testing::ElementsAre;

// Loads three texts and the button's picture, and leaves the scene file to the tests. The usual
// order is WriteScenes, Start, then Run to move the clocks; sounds are read back from the fake
// player's list of calls and the messages to the menu from MenuCalls.
class Subtitles : public introtest::IntroTest {
protected:
    void SetUp() override
    {
        IntroTest::SetUp();
        LoadTexts({{"L1", "one"}, {"L2", "two"}, {"L3", "three"}});
        AddPicture("IntroNext", 8, 8, stocktest::Red);
        // Fully transparent, so this picture cannot change the colours that the drawing tests
        // read.
        AddPicture("subtitlesdarker", 4, 4, [](int, int) { return 0u; });
    }

    // Replaces the whole file. The widget reads it again at "Start Scene", so a test can write new
    // scenes for a widget it already has.
    static void WriteScenes(const std::string& scenes)
    {
        std::ofstream("Moovie_text.xml", std::ios::binary) << "<Scenes>" << scenes << "</Scenes>";
    }

    std::unique_ptr<TextWidget> Start(const std::string& scene)
    {
        auto widget = Make<TextWidget>("<TextWidget name='t'/>");
        widget->AcceptMessage(Message("Start Scene", scene));
        return widget;
    }

    // The default step of 0.25 s is half of a line's fade, so a single update gives a fade of 0.5.
    static void Run(TextWidget& widget, int updates, float dt = 0.25f)
    {
        for (int i = 0; i < updates; ++i)
            widget.Update(dt);
    }

    // The answer comes back as a text, "Yes" or "No", in the publisher of the returned message.
    static std::string Finished(TextWidget& widget)
    {
        return widget.QueryState(Message("IsFinished")).getPublisher();
    }

    // A wrong index throws and fails the test instead of reading past the lines.
    static const SubtitleLine& LineOf(const TextWidget& widget, int index)
    {
        return widget.GetScene().lines.at(index);
    }
};

TEST_F(Subtitles, ALineComesUpFadesInAndOutAndFinishes)
{
    WriteScenes("<scene name='s'><text message='L1' start='1' end='4' sound=''/></scene>");
    auto widget = Start("s");
    ASSERT_EQ(widget->GetScene().lines.size(), 1u);
    EXPECT_EQ(Finished(*widget), "No");
    // The updates of a row are added to those of the rows before it: 4 + 1 + 1 + 10 = 16 updates
    // put the clock at 4. The fades last 0.5 s, so one update into them the alpha is 255 / 2, cut
    // to 127.
    const struct {
        int updates;
        int state;
        int alpha;
    } steps[] = {
        {4, SubtitleLine::Waiting, 0},  // clock 1: not yet past the start
        {1, SubtitleLine::Shown, 127},  // 1.25
        {1, SubtitleLine::Shown, 255},  // 1.5: fully shown
        {10, SubtitleLine::Shown, 255}, // 4: not yet past the end
        {1, SubtitleLine::Shown, 127},  // 4.25: fading out
        {1, SubtitleLine::Finished, 0}, // 4.5
    };
    for (const auto& step : steps) {
        Run(*widget, step.updates);
        const SubtitleLine& line = LineOf(*widget, 0);
        SCOPED_TRACE(line.clock);
        EXPECT_EQ(line.state, step.state);
        EXPECT_EQ(int(line.tint.a), step.alpha);
        // The fade works on the alpha alone; the colour stays full.
        EXPECT_EQ(int(line.tint.r), 255);
    }
    EXPECT_EQ(Finished(*widget), "Yes");
    EXPECT_EQ(widget->QueryState(Message("Other")).getPublisher(), "");
}

TEST_F(Subtitles, NextTextMovesTheShownLineToItsEndAndTheLaterOnesAlong)
{
    WriteScenes("<scene name='s'><text message='L1' start='0' end='6' sound=''/>"
                "<text message='L2' start='5' end='8' sound=''/><text message='L3' start='9' end='12' sound=''/></scene>");
    auto widget = Start("s");
    Run(*widget, 10);  // clock 2.5
    widget->AcceptMessage(Message("NextText"));
    // The first line's clock goes from 2.5 to its end at 6, and the other two move by the same 3.5
    // s, which keeps the lines in step.
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).clock, 6.0f);
    EXPECT_FLOAT_EQ(LineOf(*widget, 1).clock, 6.0f);
    // The second line's start at 5 has been passed by the jump, so it is shown at once, without
    // waiting for an update. The third starts at 9 and still waits.
    EXPECT_EQ(LineOf(*widget, 1).state, SubtitleLine::Shown);
    EXPECT_FLOAT_EQ(LineOf(*widget, 2).clock, 6.0f);
    EXPECT_EQ(LineOf(*widget, 2).state, SubtitleLine::Waiting);
    Run(*widget, 1);
    EXPECT_LT(LineOf(*widget, 0).fade, 1.0f);  // fading out now
    // The clock is now 6.75, past the end at 6 plus the fade of 0.5.
    Run(*widget, 2);
    EXPECT_EQ(LineOf(*widget, 0).state, SubtitleLine::Finished);

    // With no line shown nothing moves.
    WriteScenes("<scene name='w'><text message='L1' start='5' end='6' sound=''/></scene>");
    widget->AcceptMessage(Message("Start Scene", "w"));
    // The only line starts at 5 and is still waiting, so there is no end to jump to.
    widget->AcceptMessage(Message("NextText"));
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).clock, 0.0f);
}

TEST_F(Subtitles, TheNextButtonSkipsALineWhileOneWaitsThenLeavesTheScene)
{
    LoadIntroLayers();
    WriteScenes("<scene name='s' sound='music' nextTime='1' nextx='-100' nexty='50'>"
                "<text message='L1' start='0' end='2' sound='v1'/><text message='L2' start='3' end='5' sound=''/>"
                "</scene>");
    auto widget = Start("s");
    EXPECT_FLOAT_EQ(widget->GetScene().nextTime, 1.0f);
    EXPECT_EQ(widget->GetScene().nextPosition, IPoint(-100, 50));
    Run(*widget, 2);  // clock 0.5: the button has not come up
    // The button comes up at 1 s; before that a click changes neither the clock nor the sounds.
    EXPECT_FALSE(widget->MouseDown(IPoint(0, 0)));
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).clock, 0.5f);
    EXPECT_THAT(sound_->calls, ElementsAre("play music", "play v1"));

    Run(*widget, 3);  // 1.25: skips the first line, the second still waits
    EXPECT_FALSE(widget->MouseDown(IPoint(0, 0)));
    // The click moved the line from 1.25 to its end at 2. It was made at (0, 0), far from the
    // button's place near the right edge, and still counts.
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).clock, 2.0f);
    // The voice is faded and its channel given up, so the line no longer refers to it. The music,
    // started first on channel 1, plays on.
    EXPECT_EQ(LineOf(*widget, 0).channel, -1);
    EXPECT_THAT(sound_->calls, ElementsAre("play music", "play v1", "fade 2 1 0"));
    // The second line starts at 3 and still waits at 2, so the scene must not be left yet.
    EXPECT_TRUE(TakeQueued().empty());

    Run(*widget, 5);  // the second line is shown, none waits
    ASSERT_EQ(LineOf(*widget, 1).state, SubtitleLine::Shown);
    // The clock is at 3.25 and no line waits any more, so the same click now asks for the next
    // scene and fades the music.
    widget->MouseDown(IPoint(0, 0));
    EXPECT_THAT(TakeQueued(), ElementsAre("IntroNextScene"));
    EXPECT_EQ(sound_->calls.back(), "fade 1 1 0");  // the scene's own sample
    EXPECT_EQ(widget->GetScene().channel, -1);
}

TEST_F(Subtitles, TheNextButtonFadesInFromTheRightEdgeInPlayAreaCoordinates)
{
    // The play area is shifted against the window, and the button's place has to be corrected by
    // this offset.
    SetLayerOffsetSource([] { return IPoint(20, 10); });
    WriteScenes("<scene name='s' nextTime='0' nextx='-100' nexty='50'>"
                "<text message='L1' start='0' end='-1' sound=''/></scene>");
    auto widget = Start("s");
    Run(*widget, 1);  // the button is half faded in
    // On a black ground the red part of a pixel equals the button's alpha, so the fade can be read
    // off directly.
    auto draw = [&] {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFF000000u);
        Render::device->EnableTexturing(true);
        widget->Draw();
    };
    draw();
    // A negative x counts from the right edge: 800 - 100 - 20 = 680, and y is 50 - 10 = 40. The
    // added 4 reaches the middle of the 8 x 8 picture.
    ExpectColor(Pixel(800 - 100 - 20 + 4, 50 - 10 + 4), 127, 0, 0, 4);
    Run(*widget, 1);
    draw();
    ExpectColor(Pixel(800 - 100 - 20 + 4, 50 - 10 + 4), 255, 0, 0);
    // Four pixels left of the button nothing is drawn, which fixes where its left edge lies.
    ExpectColor(Pixel(800 - 100 - 20 - 4, 50 - 10 + 4), 0, 0, 0);
}

TEST_F(Subtitles, AFarNextButtonIsDrawnOffScreen)
{
    // Places at the ends of int, shifted by the window width and the offset.
    SetLayerOffsetSource([] { return IPoint(20, 10); });
    // The sums leave the range of int unless done with care: the first y less the offset of 10
    // falls below the lowest value, and so does the second x less 20 if the window's width is not
    // added first.
    const char* const places[] = {
        "nextx='2147483647' nexty='-2147483648'",
        "nextx='-2147483648' nexty='2147483647'",
    };
    for (const char* place : places) {
        SCOPED_TRACE(place);
        WriteScenes(std::string("<scene name='s' nextTime='0' ") + place +
                    "><text message='L1' start='0' end='-1' sound=''/></scene>");
        auto widget = Start("s");
        Run(*widget, 4);  // well past the next time
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFF000000u);
        Render::device->EnableTexturing(true);
        widget->Draw();
        // A sum that wrapped around could bring the button back into view. The corners are looked
        // at, and (680, 40), where the button of the test before sits.
        for (const IPoint p : {IPoint(0, 0), IPoint(799, 0), IPoint(0, 599), IPoint(799, 599), IPoint(680, 40)})
            ExpectColor(Pixel(p.x, p.y), 0, 0, 0);
    }
}

TEST_F(Subtitles, PauseFreezesTheClocksAndClearDropsTheLines)
{
    WriteScenes("<scene name='s' nextTime='3'><text message='L1' start='0' end='4' sound=''/></scene>");
    auto widget = Start("s");
    Run(*widget, 1);
    widget->AcceptMessage(Message("Pause"));
    // Two seconds pass while paused, enough to finish the fade if the clocks were running.
    Run(*widget, 8);
    EXPECT_FLOAT_EQ(widget->GetScene().clock, 0.25f);
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).clock, 0.25f);
    // The fade is frozen halfway as well, not only the clocks.
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).fade, 0.5f);
    widget->Draw();  // drawing goes on
    widget->AcceptMessage(Message("Play"));
    Run(*widget, 1);
    // The clock goes on from 0.25; the paused time is not made up.
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).clock, 0.5f);

    widget->AcceptMessage(Message("Clear"));
    EXPECT_TRUE(widget->GetScene().lines.empty());
    EXPECT_FLOAT_EQ(widget->GetScene().nextTime, -1.0f);
    // A scene without lines counts as finished, so whoever waits for the subtitles is not held up.
    EXPECT_EQ(Finished(*widget), "Yes");
}

TEST_F(Subtitles, EmptyAndUnknownSceneNames)
{
    WriteScenes("<scene name='s'><text message='L1' start='0' end='4' sound=''/></scene>");
    // The recorder must exist before the first scene starts, or a box shown for the empty name
    // would be missed.
    MessageBoxRecorder boxes;
    auto widget = Start("");
    EXPECT_EQ(widget->GetScene().name, "");
    EXPECT_TRUE(boxes.Shown().empty());

    // A known scene comes first, so that the check below shows its lines being dropped when the
    // unknown one is asked for.
    widget->AcceptMessage(Message("Start Scene", "s"));
    widget->AcceptMessage(Message("Start Scene", "foo"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Error!");
    EXPECT_EQ(boxes.Shown()[0].text, "\xD0\x9D\xD0\xB5 \xD0\xBD\xD0\xB0\xD0\xB9\xD0\xB4\xD0\xB5\xD0\xBD\xD0\xB0 "
                                     "\xD1\x81\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0 \xD1\x81 "
                                     "\xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0\xBC foo");
    // The failed start leaves an empty scene instead of the old one.
    EXPECT_TRUE(widget->GetScene().lines.empty());
    EXPECT_EQ(Finished(*widget), "Yes");
}

TEST_F(Subtitles, AVoiceEndingEarlyTellsTheMenuAtOnceAndTheTextStays)
{
    LoadIntroLayers();
    WriteScenes("<scene name='s'><text message='L1' start='0' end='3' sound='v1'/></scene>");
    auto widget = Start("s");
    Run(*widget, 1);
    EXPECT_THAT(MenuCalls(), ElementsAre("SoundIntro start"));
    // The channel is read while the voice plays, because the line sets it to -1 once it notices
    // the end.
    const int channel = LineOf(*widget, 0).channel;
    sound_->End(channel);
    // The end is noticed in the next update, at 0.5 s, long before the line's own end at 3.
    Run(*widget, 1);
    EXPECT_THAT(MenuCalls(), ElementsAre("SoundIntro start", "SoundIntro stop"));
    EXPECT_EQ(LineOf(*widget, 0).channel, -1);
    EXPECT_EQ(LineOf(*widget, 0).state, SubtitleLine::Shown);
    // Five seconds take the line past its end and its fade; its voice is already gone, so the menu
    // must not be told again.
    Run(*widget, 20);
    EXPECT_EQ(MenuCalls().size(), 2u);  // no second "stop"

    // "FadeSound" fades a playing voice without telling the menu.
    widget->AcceptMessage(Message("Start Scene", "s"));
    Run(*widget, 1);
    widget->AcceptMessage(Message("FadeSound"));
    // The voice's second start was given channel 2, and it is faded there.
    EXPECT_EQ(sound_->calls.back(), "fade 2 1 0");
    EXPECT_EQ(LineOf(*widget, 0).channel, -1);
    // The last call is the restarted line's "start"; no "stop" follows the fade.
    EXPECT_EQ(MenuCalls().back(), "SoundIntro start");
}

TEST_F(Subtitles, WithoutTheMenuLayerVoicesStillPlay)
{
    WriteScenes("<scene name='s'><text message='L1' start='0' end='0.5' sound='v1'/></scene>");
    auto widget = Start("s");
    Run(*widget, 6);
    EXPECT_EQ(Finished(*widget), "Yes");
    // At the line's regular end the voice is stopped, not faded as it is on a skip.
    EXPECT_THAT(sound_->calls, ElementsAre("play v1", "stop 1"));
    EXPECT_TRUE(MenuCalls().empty());
}

TEST_F(Subtitles, ClearedTextsStayWithTheLinesThatDrawThem)
{
    WriteScenes("<scene name='s'><text message='L1' start='0' end='4' sound=''/></scene>");
    auto widget = Start("s");
    Run(*widget, 2);
    // The resource manager lets go of its texts while the line is on screen; the line must keep
    // its own hold, or Draw would use a text that is gone.
    Core::resourceManager.ClearTexts();
    widget->Draw();
    ASSERT_TRUE(LineOf(*widget, 0).text);
}

TEST_F(Subtitles, BadLinesAreSkippedAndAMissingFileLeavesAnEmptyScene)
{
    // The entries lack, in turn, the message, the start and the end, and the last names an unknown
    // text. A single line is left of the four.
    WriteScenes("<scene name='s'><text start='0' end='1' sound=''/><text message='L1' end='1'/>"
                "<text message='L1' start='0'/><text message='nope' start='0' end='1'/></scene>");
    auto widget = Start("s");
    ASSERT_EQ(widget->GetScene().lines.size(), 1u);
    EXPECT_EQ(LineOf(*widget, 0).sound, "");
    // The line that is left must get through an update and a drawing as well.
    Run(*widget, 1);
    widget->Draw();

    std::remove("Moovie_text.xml");
    // The scene was loaded before, so an empty result shows that the file is read anew at each
    // start and that old lines are not kept.
    widget->AcceptMessage(Message("Start Scene", "s"));
    EXPECT_TRUE(widget->GetScene().lines.empty());
    EXPECT_EQ(Finished(*widget), "Yes");
}

TEST_F(Subtitles, FiveRestartsTheSceneInDeveloperModeOnly)
{
    WriteScenes("<scene name='s'><text message='L1' start='0' end='4' sound=''/></scene>");
    // The scene named in the attribute starts when the widget is made, with no "Start Scene"
    // message.
    auto widget = Make<TextWidget>("<TextWidget name='t' scene='s'/>");
    ASSERT_EQ(widget->GetScene().name, "s");
    Run(*widget, 4);
    widget->AcceptMessage(Message("KeyPress", "-116"));
    // Four updates of 0.25 s; outside developer mode the key leaves the clock alone.
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).clock, 1.0f);
    DevMode();
    // A neighbouring key does nothing even in developer mode, so the restart below belongs to
    // "-116" alone.
    widget->AcceptMessage(Message("KeyPress", "-115"));
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).clock, 1.0f);
    widget->AcceptMessage(Message("KeyPress", "-116"));
    EXPECT_FLOAT_EQ(LineOf(*widget, 0).clock, 0.0f);
    widget->Draw();  // with the developer's timer line
}

}  // namespace
