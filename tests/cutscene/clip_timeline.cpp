/*
 * Steps clips by hand through Movie::Update and checks their time, triggers, frame playback,
 * tracks, drawing and Lua functions. Make writes a clip as text, loads it and normally rewinds and
 * unpauses it, since a freshly loaded clip is paused and ignores updates. Tests then read the
 * state from the objects, from pixels, from the log or from the script's globals. With 101 frames,
 * frame k lies at k / 100 of the duration, which gives the round times used here. An unlooped clip
 * unloads on the update after the one that reaches its end, and its objects go with it.
 */
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "MM/cutscene/MoviePlayerMovie.h"
#include "MM/cutscene/MoviePlayerObject.h"
#include "MM/cutscene/MoviePlayerResources.h"
#include "app/bind/Bind.h"
#include "cutscene_support.h"
#include "foundation/PackedTextures.h"
#include "support/TarBuilder.h"

using namespace cutscenetest;
using MoviePlayer::Movie;

namespace {

class ClipTimeline : public CutsceneTest {
protected:
    // The base goes first because it moves the working folder to the test's own; the relative
    // picture names then land there.
    void SetUp() override {
        CutsceneTest::SetUp();
        WriteSolid("red.png", 10, 10, kRed);
        WriteSolid("green.png", 10, 10, kGreen);
        WriteSolid("blue.png", 10, 10, kBlue);
    }
    // A clip read from text, made current as the widget does: rewound and unpaused.
    std::unique_ptr<Movie> Make(const std::string& clip, bool start = true) {
        // Each call overwrites the same file, so its text is good for one LoadFile only.
        Write("clip.xml", clip);
        auto movie = std::make_unique<Movie>(resources_);
        movie->LoadFile("clip.xml");
        if (start) {
            movie->Rewind();
            movie->SetPaused(false);
        }
        return movie;
    }
    static std::string Pictures() {
        return "<texture id='r' path='red.png'/><texture id='g' path='green.png'/><texture id='b' path='blue.png'/>";
    }
    static std::string At(float x, float y) { return Hold("x", x) + Hold("y", y); }
    // The reference points into the movie's own list and dangles once the clip unloads. The first
    // match wins, and a missing id throws, which ends the test as failed instead of handing back
    // nothing.
    static MoviePlayerObject& Find(const Movie& movie, const std::string& id) {
        for (const auto& object : movie.Objects())
            if (object->GetId() == id) return *object;
        throw std::runtime_error("no object " + id);
    }
    // Reads a global as text. lua_tostring yields null for a value that is neither string nor
    // number, which becomes an empty string here. The copy is made before the pop, because Lua may
    // free a string that is no longer on the stack.
    static std::string Global(const Movie& movie, const char* name) {
        lua_State* L = movie.GetScriptState();
        lua_getfield(L, LUA_GLOBALSINDEX, name);
        const char* text = lua_tostring(L, -1);
        std::string value = text ? text : "";
        lua_pop(L, 1);
        return value;
    }
    uint32_t DrawnPixel(Movie& movie, int x, int y, float scale = 1.0f) {
        Clear();
        Render::device->EnableTexturing(true);
        movie.Draw(0, scale);
        return Pixel(x, y);
    }

    // Shared by the clips a test makes, so an id declared again in a second clip keeps the
    // resource of the first.
    std::shared_ptr<MoviePlayer::ResourceManager> resources_ = std::make_shared<MoviePlayer::ResourceManager>();
};

TEST_F(ClipTimeline, StepsReachTheEndThenUnloadOrLoop) {
    for (bool looped : {false, true}) {
        auto movie = Make(Clip(2, 101, Pictures(), Object("picture", "p", "r", At(0, 0))));
        movie->SetLooped(looped);
        // The clip lasts two seconds, so each step of 0.5 adds a quarter.
        for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
            movie->Update(0.5f);
            EXPECT_FLOAT_EQ(movie->GetNormalisedTime(), expected);
        }
        // Reaching the end does not end the clip yet. It stays on its last frame for this update,
        // and the next one unloads it or starts it over.
        EXPECT_EQ(movie->GetCurrentTime(), movie->GetDuration());
        movie->Update(0.5f);
        if (looped) {
            EXPECT_TRUE(movie->IsLoaded());
            // The wrap goes back to zero and the step still counts, so the time is 0.5 and not 0.
            EXPECT_FLOAT_EQ(movie->GetCurrentTime(), 0.5f);
        } else {
            EXPECT_FALSE(movie->IsLoaded());
            EXPECT_TRUE(movie->Objects().empty());
        }
    }
    // An overshooting step lands exactly on the duration.
    auto movie = Make(Clip(1, 101, "", ""));
    // The sum would be 1.4. The exact comparison below needs the time to be set to the duration
    // itself.
    movie->Update(0.7f);
    movie->Update(0.7f);
    EXPECT_EQ(movie->GetCurrentTime(), 1.0f);
}

TEST_F(ClipTimeline, ZeroDurationAndMissingPartsEndAtOnce) {
    // Neither a Resources nor an objects element, and no usable length: the clip still counts as
    // loaded, and the gaps are only logged.
    auto movie = Make("<movie frameCount='0'/>");
    EXPECT_TRUE(movie->IsLoaded());
    EXPECT_EQ(movie->GetDuration(), 0.0f);
    // With both time and duration zero the ratio would be 0 / 0, so it is defined as 0 before the
    // end is reached.
    EXPECT_EQ(movie->GetNormalisedTime(), 0.0f);
    movie->Update(0.1f);  // ends: time 0 equals the duration
    EXPECT_FALSE(movie->IsLoaded());
    const std::string log = LogText();
    EXPECT_NE(log.find("no \"Resources\""), std::string::npos);
    EXPECT_NE(log.find("no \"objects\""), std::string::npos);
    EXPECT_NE(log.find("frameCount"), std::string::npos);

    // Lengths that are no positive number end the clip at its first update too.
    for (const char* duration : {"-1", "nan", "inf", "abc"}) {
        // Number parsing in the style of strtod accepts nan and inf. A comparison with nan is
        // false, so a check for duration <= 0 alone would let it through.
        auto odd = Make(std::string("<movie duration='") + duration + "' frameCount='11'><Resources/><objects/></movie>");
        EXPECT_EQ(odd->GetDuration(), 0.0f) << duration;
        odd->Update(0.1f);
        EXPECT_FALSE(odd->IsLoaded()) << duration;
    }

    // Looped, a clip without a length stays at its end without a NaN.
    auto looped = Make(Clip(0, 101, Pictures(), Object("picture", "p", "r", Track("x", Key(0, 0) + Key(100, 50)))));
    looped->SetLooped(true);
    looped->Update(0.1f);
    looped->Update(0.1f);
    // After an update a clip without length counts as being at its end, so the ratio is 1 instead
    // of 0 and the track gives its last key, 50.
    EXPECT_EQ(looped->GetNormalisedTime(), 1.0f);
    EXPECT_FLOAT_EQ(Find(*looped, "p").GetInterpolator().GetPosition().x, 50.0f);
}

TEST_F(ClipTimeline, FileOrderDrawsFirstAndUpdatesLast) {
    Write("order.lua", "order = '' function Init() end function Rec(o, t) order = order .. o.id end");
    // The three pictures lie on the same spot, so the pixel shows which was drawn last, while the
    // script records the order of the updates.
    auto movie = Make(Clip(1, 101, Pictures(),
                           Object("picture", "A", "r", At(100, 100), "luaFunction='Rec'") +
                               Object("picture", "B", "g", At(100, 100), "luaFunction='Rec'") +
                               Object("picture", "C", "b", At(100, 100), "luaFunction='Rec'"),
                           "bindedLua='order.lua'"));
    ASSERT_TRUE(movie->IsScriptReady());
    movie->Update(0.1f);
    // One call per object in one update, from the last object in the file to the first. Drawing
    // runs the other way, which leaves C on top.
    EXPECT_EQ(Global(*movie, "order"), "CBA");
    EXPECT_EQ(DrawnPixel(*movie, 105, 105), kBlue);
}

TEST_F(ClipTimeline, ScaledDrawingShrinksTowardsTheCentre) {
    // A 10 x 10 picture at (600, 400) lands at (500, 350) at half size.
    auto movie = Make(Clip(1, 101, Pictures(), Object("picture", "p", "r", At(600, 400))), false);
    EXPECT_EQ(DrawnPixel(*movie, 605, 405), kRed);  // a paused clip still draws
    // The scale works around (400, 300): 400 + (600 - 400) * 0.5 = 500 and 300 + (400 - 300) * 0.5
    // = 350.
    EXPECT_EQ(DrawnPixel(*movie, 502, 352, 0.5f), kRed);
    EXPECT_EQ(DrawnPixel(*movie, 605, 405, 0.5f), kBlack);
    // The picture itself shrinks to 5 x 5 and ends at x 505, so 507 is already outside.
    EXPECT_EQ(DrawnPixel(*movie, 507, 357, 0.5f), kBlack);
    movie->Update(0.5f);
    EXPECT_EQ(movie->GetCurrentTime(), 0.0f);
}

TEST_F(ClipTimeline, TriggersFireAsTheirFramesArePassed) {
    // On frame 100 show, hide and show run in that order and leave the object visible; the unknown
    // command "dance" changes nothing.
    const std::string triggers = Triggers({{0, "hide"}, {50, "show"}, {51, "hide"}, {100, "show"}, {100, "hide"},
                                           {100, "show"}, {100, "dance"}});
    auto movie = Make(Clip(1, 101, Pictures(), Object("picture", "p", "r", At(0, 0) + triggers)));
    MoviePlayerObject& p = Find(*movie, "p");
    movie->Update(0.0f);
    EXPECT_FALSE(p.IsVisible());  // frame 0 on the first update after a rewind
    movie->Update(0.25f);
    EXPECT_FALSE(p.IsVisible());
    movie->Update(0.25f);  // frame 50 of 101 is time 0.5
    EXPECT_TRUE(p.IsVisible());
    // Goes from 0.5 to 0.75 and so passes frame 51 at 0.51. A trigger fires when its frame is
    // passed, even if no update stops exactly on it.
    movie->Update(0.25f);
    EXPECT_FALSE(p.IsVisible());
    movie->Update(0.25f);  // the last frame, on the update that reaches the end; file order
    EXPECT_TRUE(p.IsVisible());
    // A rewind arms the triggers again, so the hide on frame 0 fires a second time.
    movie->Rewind();
    movie->Update(0.0f);
    EXPECT_FALSE(p.IsVisible());
}

TEST_F(ClipTimeline, StartAndStopCommands) {
    WritePicture("strip.png", 160, 10, [](int x, int) { return 0xFF000000u | uint32_t(x / 10 * 16); });
    // Frame k of 101 over 10 s is at k / 10 s; steps of 1/8 s advance one frame at 8 fps.
    const std::string triggers = Triggers({{10, "stop"}, {20, "start"}});
    auto movie = Make(Clip(10, 101,
                           "<Animation id='a' path='strip.png' width='10' height='10' first='0' last='15'/>"
                           "<Effect id='fx' name='e'><ParticleSystem name='p' numOfParticles='3' "
                           "lifeInitial='0.2'/></Effect>",
                           Object("animation", "anim", "a", At(0, 0) + Hold("fps", 8) + triggers) +
                               Object("effect", "fx", "fx", At(0, 0) + triggers)));
    // The casts hold because the element kind decides the object's class. The references stay good
    // since 16 steps reach 2 s of a 10 s clip, far from its unloading.
    const auto& anim = static_cast<MoviePlayerAnimation&>(Find(*movie, "anim"));
    const auto& fx = static_cast<MoviePlayerEffect&>(Find(*movie, "fx"));
    const auto step = [&](int n) {
        for (int i = 0; i < n; ++i) movie->Update(0.125f);
    };
    // Eight steps of 0.125 reach 1 s, the time of frame 10. Seven of them advance the animation
    // before the stop, hence frame 7.
    step(8);  // the stop fires before the eighth step's advance
    EXPECT_FALSE(anim.GetPlayback().IsPlaying());
    EXPECT_EQ(anim.GetPlayback().GetCurrentFrame(), 7);
    step(4);
    EXPECT_EQ(anim.GetPlayback().GetCurrentFrame(), 7);
    // Stopping does not remove particles at once. They live 0.2 s, and the four steps since then
    // make 0.5 s.
    EXPECT_TRUE(fx.GetEffect().Emitters().front()->IsFinished());  // its particles ran out
    // The sixteenth step reaches 2 s, fires the start and then advances once, from 7 to 8.
    step(4);  // the start resumes from the frozen frame
    EXPECT_TRUE(anim.GetPlayback().IsPlaying());
    EXPECT_EQ(anim.GetPlayback().GetCurrentFrame(), 8);
    EXPECT_FALSE(fx.GetEffect().Emitters().front()->IsFinished());
}

TEST_F(ClipTimeline, FrameSpeedFollowsTheTrackAndPingPongReturns) {
    WritePicture("strip.png", 160, 10, [](int x, int) { return 0xFF000000u | uint32_t(x / 10 * 16); });
    const std::string sheet = "<Animation id='a' path='strip.png' width='10' height='10' first='0' last='15'/>"
                              "<Animation id='four' path='strip.png' width='10' height='10' first='0' last='3'/>";
    // fps rising from 0 to 20 over one second covers about 10 frames.
    auto rising = Make(Clip(1, 101, sheet,
                            Object("animation", "a", "a",
                                   At(0, 0) + Track("fps", Key(0, 0, false, true) + Key(100, 20, false, true)))));
    // The speed averages 10 fps. Summed over 100 steps it gives 9.9 frames when read at the start
    // of each step and 10.1 when read at its end, so frames 9 and 10 are both accepted.
    for (int i = 0; i < 100; ++i) rising->Update(0.01f);
    const int reached = static_cast<MoviePlayerAnimation&>(Find(*rising, "a")).GetPlayback().GetCurrentFrame();
    EXPECT_GE(reached, 9);
    EXPECT_LE(reached, 10);

    auto pingpong = Make(Clip(10, 101, sheet,
                              Object("animation", "pp", "four", At(0, 0) + Hold("fps", 10), "pingpong='true'") +
                                  Object("animation", "fw", "four", At(0, 0) + Hold("fps", 10))));
    const auto& pp = static_cast<MoviePlayerAnimation&>(Find(*pingpong, "pp"));
    const auto& fw = static_cast<MoviePlayerAnimation&>(Find(*pingpong, "fw"));
    std::vector<int> seenPingPong, seenForward;
    for (int i = 0; i < 10; ++i) {
        // Recorded before the update, so the lists begin with frame 0.
        seenPingPong.push_back(pp.GetPlayback().GetCurrentFrame());
        seenForward.push_back(fw.GetPlayback().GetCurrentFrame());
        pingpong->Update(0.1f);
    }
    // Going back and forth shows neither end twice: four frames make a cycle of six, 0 1 2 3 2 1,
    // against a cycle of four for the forward one.
    EXPECT_EQ(seenPingPong, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2, 3}));
    EXPECT_EQ(seenForward, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    // A very long frame drops whole cycles: 3e7 frames (a multiple of both cycles) later
    // both show the frames they showed before it, and the update ends.
    pingpong->Update(0.1f);
    // The eleventh advance: 11 mod 6 = 5 is frame 1 on the way back, and 11 mod 4 = 3 is frame 3.
    EXPECT_EQ(pp.GetPlayback().GetCurrentFrame(), 1);
    EXPECT_EQ(fw.GetPlayback().GetCurrentFrame(), 3);
    // The step also carries the clip to its end, but the objects stay until the next update, so pp
    // and fw can still be read.
    pingpong->Update(3e6f);
    EXPECT_EQ(pp.GetPlayback().GetCurrentFrame(), 1);
    EXPECT_EQ(fw.GetPlayback().GetCurrentFrame(), 3);
}

TEST_F(ClipTimeline, TracksAreKeptInRange) {
    auto movie = Make(Clip(1, 101, Pictures(),
                           Object("picture", "p", "r",
                                  At(100, 100) + Hold("xZoom", 0) + Hold("yZoom", -2) + Hold("alpha", 2) +
                                      Hold("red", 0.5f) + Hold("green", 3) + Hold("blue", -1) + Hold("angle", 370)) +
                               Object("picture", "plain", "g", "")));
    movie->Update(0.0f);
    const ObjectInterpolator& p = Find(*movie, "p").GetInterpolator();
    // Zero and negative zooms are both raised to a small positive value, so the picture neither
    // vanishes nor flips.
    EXPECT_FLOAT_EQ(p.GetXZoom(), 0.001f);
    EXPECT_FLOAT_EQ(p.GetYZoom(), 0.001f);
    EXPECT_FLOAT_EQ(p.GetAlpha(), 1.0f);
    // Angles wrap instead of being cut off: 370 - 360 = 10.
    EXPECT_FLOAT_EQ(p.GetAngle(), 10.0f);
    const Color c = p.GetColor();
    // Half of 255 is 127.5, rounded up to 128; values outside 0 to 1 are clamped first.
    EXPECT_EQ(int(c.r), 128);
    EXPECT_EQ(int(c.g), 255);
    EXPECT_EQ(int(c.b), 0);
    // Missing tracks hold their neutral values.
    const ObjectInterpolator& plain = Find(*movie, "plain").GetInterpolator();
    EXPECT_FLOAT_EQ(plain.GetXZoom(), 1.0f);
    EXPECT_FLOAT_EQ(plain.GetAlpha(), 1.0f);
    EXPECT_EQ(plain.GetColor().r, 255);
    EXPECT_FLOAT_EQ(plain.GetPosition().x, 0.0f);
    EXPECT_EQ(DrawnPixel(*movie, 5, 5), kGreen);
}

TEST_F(ClipTimeline, ObjectsWithoutTheirResourceAreLeftOut) {
    auto movie = Make(Clip(1, 101, Pictures() + "<Animation id='empty' path='none.png' width='8' height='8'/>",
                           "<picture id='noRes'/>" + Object("picture", "lost", "nothing", "") +
                               Object("animation", "hollow", "empty", "") + "<sprite id='odd' resId='r'/>" +
                               "<picture resId='r'>" + At(1, 1) +
                               "<triggers><trigger t='5' command='show'/><trigger t='3'/></triggers></picture>"));
    // Left out are a picture without resId, one with an undeclared id, an animation without frames
    // and an element of unknown kind. The survivor is the last picture: a missing id or a trigger
    // without command does not cost an object its place.
    ASSERT_EQ(movie->Objects().size(), 1u);
    EXPECT_EQ(movie->Objects().front()->GetId(), "");
    const std::string log = LogText();
    for (const char* id : {"noRes", "lost", "hollow"}) EXPECT_NE(log.find(id), std::string::npos) << id;
    EXPECT_NE(log.find("without \"command\""), std::string::npos);
}

TEST_F(ClipTimeline, ScriptOffsetsMoveTheDrawingAndThePosition) {
    Write("move.lua", "function Init() end function Move(o, t) o.x = 30 end");
    auto movie = Make(Clip(1, 101, Pictures(), Object("picture", "p", "r", At(100, 100), "luaFunction='Move'"),
                           "bindedLua='move.lua'"));
    movie->SetPosition(IPoint(5, 7));
    movie->Update(0.1f);
    EXPECT_FLOAT_EQ(Find(*movie, "p").GetScriptRecord().x, 30.0f);
    // The script offset and the clip position both add to the track: 100 + 30 + 5 = 135 across and
    // 100 + 7 = 107 down. The next check looks where the picture would be without the script.
    EXPECT_EQ(DrawnPixel(*movie, 137, 109), kRed);
    EXPECT_EQ(DrawnPixel(*movie, 107, 109), kBlack);
    const FPoint at = movie->GetObjectPosition("p");
    // The reported position is the drawn one, with the offset and the clip's position included.
    EXPECT_FLOAT_EQ(at.x, 135.0f);
    EXPECT_FLOAT_EQ(at.y, 107.0f);
    FPoint none;
    EXPECT_FALSE(movie->FindObjectPosition("other", none));
}

TEST_F(ClipTimeline, FailingScriptsSwitchOffSilently) {
    Write("bad.lua", "function Init() end function Boom(o, t) o.x = 4 error('boom') end "
                     "function Reads(o, t) o.id = 'x' end");
    Write("noinit.lua", "function Move(o, t) o.x = 30 end");
    Write("broken.lua", "function (");
    // Three ways for one object's function to fail: an error after a write, a write to a field
    // that may not be written, and a name the script does not define.
    auto bad = Make(Clip(1, 101, Pictures(),
                         Object("picture", "a", "r", "", "luaFunction='Boom'") +
                             Object("picture", "b", "r", "", "luaFunction='Reads'") +
                             Object("picture", "c", "r", "", "luaFunction='Missing'"),
                         "bindedLua='bad.lua'"));
    bad->Update(0.1f);
    for (const char* id : {"a", "b", "c"}) EXPECT_TRUE(Find(*bad, id).HasScriptError()) << id;
    EXPECT_FLOAT_EQ(Find(*bad, "a").GetScriptRecord().x, 4.0f);  // what the failed call left
    EXPECT_EQ(Find(*bad, "b").GetScriptRecord().id, "b");          // "id" is read-only
    // A rewind clears the error flags, so the functions get another chance.
    bad->Rewind();
    EXPECT_FALSE(Find(*bad, "a").HasScriptError());

    // Three ways for the whole script to fail: no Init, a syntax error and no file. The first one
    // does define Move, yet it is not called, as the offset of 0 shows.
    for (const char* script : {"noinit.lua", "broken.lua", "absent.lua"}) {
        auto movie = Make(Clip(1, 101, Pictures(), Object("picture", "p", "r", "", "luaFunction='Move'"),
                               std::string("bindedLua='") + script + "'"));
        movie->Update(0.1f);
        EXPECT_FALSE(movie->IsScriptReady()) << script;
        EXPECT_FLOAT_EQ(Find(*movie, "p").GetScriptRecord().x, 0.0f) << script;
    }
    const std::string log = LogText();
    // The only trace of a script failure is in the flags; the log stays silent about it.
    EXPECT_EQ(log.find("LUA"), std::string::npos);
    EXPECT_EQ(log.find("boom"), std::string::npos);
}

TEST_F(ClipTimeline, BoundScriptIsFoundInsideATarPack) {
    // The script exists in the archive alone, not in the folder, so a ready script proves the
    // lookup went through the mount. The bound name is the full path inside the archive.
    Write("scripts.tar", testsupport::MakeTar({{"packed/move.lua", "function Init() end "
                                                                   "function Move(o, t) o.x = 30 end"}}));
    ASSERT_TRUE(PackedTextures::Instance().MountTar("scripts.tar", 1));
    auto movie = Make(Clip(1, 101, Pictures(), Object("picture", "p", "r", "", "luaFunction='Move'"),
                           "bindedLua='packed/move.lua'"));
    ASSERT_TRUE(movie->IsScriptReady());
    movie->Update(0.1f);
    EXPECT_FLOAT_EQ(Find(*movie, "p").GetScriptRecord().x, 30.0f);
}

}  // namespace
