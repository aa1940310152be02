// The Fire quest's jar with its lid, the book shelf and the mouse.
#include <gtest/gtest.h>

#include "foundation/MessageBoxSink.h"
#include "game/quest/objects/BankaLid.h"
#include "game/quest/objects/QuestBookPolka.h"
#include "game/quest/objects/QuestFireMouse.h"
#include "objects_fixture.h"
#include "render/RenderDeviceImpl.h"
#include "sampledata/AnimationWriters.h"

namespace {

using namespace Quest;

// Tests the jar with its lid, the shelf and the mouse by sending messages, advancing time and
// checking state, pixels and saved bytes. The jar's parts share one `BankaLid` kept by the item
// set: a message to either part changes it, `banka_down` advances it and `banka_front` draws it.
// These settings are written before any object exists, and some tests replace them. The repeated
// `shake` and the zero duration of `tilt` are cases that the tests depend on.
const char* kSettings =
    "<FireQuest>"
    "<Textures><texture2D id='other' x='1' y='1'/><texture2D id='krishkaTexture' x='300' y='200'/></Textures>"
    "<Splines>"
    "<spline name='shake' time='2'><key time='0' x='0' y='0' angle='0'/>"
    "<key time='1' x='10' y='-5' angle='12'/></spline>"
    "<spline name='tilt' time='0'><key time='0' x='0' y='0' angle='0'/><key time='1' x='0' y='0' angle='-8'/></spline>"
    "<spline name='shake' time='5'><key time='0' x='50' y='50' angle='50'/></spline>"
    "</Splines>"
    "<effectOpen name='q71NoSuchEffect' x='5' y='6'/>"
    "<Moves><key deltaX='0' deltaY='0' color='100' time='0' wait='0'/>"
    "<key deltaX='0' deltaY='-100' color='200' time='2' wait='0'/></Moves>"
    "</FireQuest>";

class FireObjects : public objtest::ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The objects read this file while they are made or initialised. A test that needs other
        // settings must therefore write over it before its first `Make`.
        WriteSettings("FireQuest_Settings.xml", kSettings);
    }

    // The class name is the same for the jar's parts; the id decides which part results, and an id
    // that is no part gives none.
    QuestBankaItem* Part(const std::string& id, int x, int y, const std::string& texture = "q71tiny")
    {
        return Make<QuestBankaItem>(Obj(id, texture, x, y, "class='FaerieBanka'"));
    }

    // Valid only once a jar element has been created in the present item set. After
    // `items.reset()` there is no lid until the next part is made, and references to the old one
    // dangle.
    BankaLid& Lid() { return *dynamic_cast<BankaLid*>(items->GetShared()); }
};

TEST_F(FireObjects, TheLidReadsItsPlaceAndAnimationsAndShowsADuplicateNameByteForByte)
{
    // Must exist before the part is made, because the message box about the duplicate name appears
    // during creation.
    MessageBoxRecorder boxes;
    Part("banka_down", 100, 100);
    BankaLid& lid = Lid();
    // The position comes from the entry with the id `krishkaTexture`, which stands second in the
    // list, so it is found by id and not by order.
    EXPECT_EQ(lid.lidPosition, FPoint(300, 200));
    EXPECT_EQ(lid.basePosition, FPoint(300, 200));
    ASSERT_EQ(lid.animations.size(), 2u);
    EXPECT_FLOAT_EQ(lid.animations.at("shake").duration, 2.0f);  // the first one stays
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Error!");
    EXPECT_EQ(boxes.Shown()[0].text,
              "\xD0\x94\xD0\xB2\xD0\xB5 \xD0\xB0\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xB0\xD1\x86\xD0\xB8\xD0\xB8 "
              "\xD0\xB1\xD0\xB0\xD0\xBD\xD0\xBA\xD0\xB8 \xD1\x81 \xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0\xBC: "
              "shake");
    ASSERT_TRUE(lid.openEffect);
}

TEST_F(FireObjects, AJarElementOfAnotherIdMakesTheRecordButNoPart)
{
    // Calls the item set directly, since a null result is what is expected here. The shared record
    // must nevertheless exist afterwards.
    items = std::make_unique<QuestItemSet>();
    EXPECT_EQ(items->CreateItem(Parse(Obj("banka_side", "q71tiny", 10, 10, "class='FaerieBanka'"))), nullptr);
    ASSERT_NE(items->GetShared(), nullptr);
    BankaLid* first = &Lid();
    Part("banka_down", 100, 100);
    Part("banka_front", 100, 100);
    // Parts made later join the record that is already there. If they replaced it, the parts of
    // one jar would follow different lids.
    EXPECT_EQ(&Lid(), first);
}

TEST_F(FireObjects, PlayAnimationTakesTheTextAfterFifteenCharactersAndKeepsTheLastAngle)
{
    QuestBankaItem* down = Part("banka_down", 100, 100);
    QuestBankaItem* front = Part("banka_front", 120, 90);
    BankaLid& lid = Lid();
    EXPECT_EQ(down->GetRestOffset(), IPoint(100, 100));  // a fresh descriptor's centre is (0, 0)
    // "play animation:" is exactly 15 characters long and the rest is taken as it stands, so the
    // blank becomes part of the name and nothing starts.
    front->AcceptMessage("play animation: shake");  // " shake" is not a name
    EXPECT_TRUE(lid.current.empty());
    front->AcceptMessage("play animation:shake");
    EXPECT_EQ(lid.current, "shake");
    // 100 steps of 0.01 make 1 of the 2 seconds. Key times are fractions of the duration, so this
    // is half-way between angles 0 and 12.
    for (int i = 0; i < 100; ++i) {
        down->Update(0.01f);
        front->Update(0.01f);
    }
    EXPECT_NEAR(lid.angle, 6.0f, 0.01f);  // half-way: the keys run over 0..1
    // One step more than the remaining second needs, so that rounding in the summed steps cannot
    // leave the animation just short of its end.
    for (int i = 0; i < 101; ++i) {
        down->Update(0.01f);
        front->Update(0.01f);
    }
    EXPECT_TRUE(lid.current.empty());
    EXPECT_FLOAT_EQ(lid.angle, 12.0f);
    EXPECT_EQ(lid.offset, FPoint(10, -5));
    // The offset (10, -5) is added to the resting place (300, 200). The front part moves by the
    // same amount, from (120, 90) to (130, 85).
    EXPECT_EQ(lid.lidPosition, FPoint(310, 195));
    EXPECT_EQ(front->GetDrawPosition(), FPoint(130, 85));
    down->Update(1.0f);
    EXPECT_FLOAT_EQ(lid.angle, 12.0f);

    // Only the back part advances the lid; a time of 0 ends at once.
    front->AcceptMessage("play animation:tilt");
    front->Update(0.0f);
    EXPECT_EQ(lid.current, "tilt");
    down->Update(0.0f);
    EXPECT_TRUE(lid.current.empty());
    EXPECT_FLOAT_EQ(lid.angle, -8.0f);
}

TEST_F(FireObjects, ThePartsAndTheLidTiltAboutTheirHingesByTheAngleSign)
{
    QuestBankaItem* down = Part("banka_down", 100, 100);
    QuestBankaItem* front = Part("banka_front", 400, 300);
    BankaLid& lid = Lid();
    lid.Update(0.0f);
    down->Update(0.0f);
    front->Update(0.0f);
    Render::device->EnableTexturing(true);
    struct Case {
        float angle;
        IPoint back, frontCentre, lidCentre;
    };
    // A picture point q lands at its place + h + R(angle)(q - h).
    const Case cases[] = {
        {90.0f, IPoint(97, 95), IPoint(423, 291), IPoint(190, 125)},
        {-90.0f, IPoint(197, 171), IPoint(501, 397), IPoint(472, 159)},
    };
    for (const Case& c : cases) {
        // Set by hand and drawn without an update in between, so that no animation can replace the
        // angle.
        lid.angle = c.angle;
        ClearScreen();
        down->Draw();
        front->Draw();
        const std::string label = "angle " + std::to_string(c.angle);
        ExpectColor(Pixel(c.back.x, c.back.y), 0, 255, 0, label + " back");
        ExpectColor(Pixel(c.frontCentre.x, c.frontCentre.y), 0, 255, 0, label + " front");
        ExpectColor(Pixel(c.lidCentre.x, c.lidCentre.y), 0, 255, 0, label + " lid");
        // Black here shows that the back part is drawn only in its tilted place and not also where
        // it rests.
        ExpectColor(Pixel(105, 105), 0, 0, 0, label + " untilted place");
    }
    lid.angle = 0.0f;
    ClearScreen();
    // Only the front part is drawn, so the green pixel proves that the lid comes with it.
    front->Draw();
    ExpectColor(Pixel(310, 205), 0, 255, 0, "the lid at rest");
    front->AcceptMessage("open banka");
    ClearScreen();
    front->Draw();
    ExpectColor(Pixel(310, 205), 0, 0, 0, "an open jar has no lid");
}

TEST_F(FireObjects, AnOpenedJarReturnsToRestAndStaysOpenAfterASaveAndLoad)
{
    QuestBankaItem* down = Part("banka_down", 100, 100);
    QuestBankaItem* front = Part("banka_front", 120, 90);
    front->AcceptMessage("play animation:shake");
    // Half of the 2 seconds, so the lid is off its resting place when the jar is opened. Opening
    // has to end that movement.
    down->Update(1.0f);
    EXPECT_NE(Lid().offset, FPoint(0, 0));
    // The save is the plain item record and one byte, 0 while the jar is closed. Either part
    // writes the shared state: the front saves 1 below although the message went to the back.
    EXPECT_EQ(Saved(*down), ItemRecord(*down) + Bytes({0}));

    down->AcceptMessage("open banka");
    EXPECT_EQ(Lid().state, 1);
    down->Update(0.1f);
    front->Update(0.1f);
    EXPECT_EQ(Lid().offset, FPoint(0, 0));
    EXPECT_EQ(front->GetDrawPosition(), FPoint(120, 90));
    const std::string bytes = Saved(*front);
    EXPECT_EQ(bytes, ItemRecord(*front) + Bytes({1}));

    items.reset();
    QuestBankaItem* again = Part("banka_front", 120, 90);
    EXPECT_EQ(Lid().state, 0);
    EXPECT_TRUE(Loaded(*again, bytes));
    // Loading gives state 2, while the message gave 1. Both save as an open jar.
    EXPECT_EQ(Lid().state, 2);
    again->AcceptMessage("play animation:shake");
    Lid().Update(1.0f);
    EXPECT_EQ(Lid().offset, FPoint(0, 0));  // nothing moves an open jar

    std::string bad = bytes;
    // The byte may be 0 or 1 only; another value makes the load fail.
    bad.back() = 2;
    EXPECT_FALSE(Loaded(*again, bad));
}

TEST_F(FireObjects, ASettingsFileThatDoesNotParseIsLoggedAndLeavesTheJarBare)
{
    // The text breaks off inside a spline. None of it may be used, so even the animation already
    // begun must not appear.
    WriteSettings("FireQuest_Settings.xml", "<FireQuest><Splines><spline name='a' time='1'>");
    MessageBoxRecorder boxes;
    QuestBankaItem* down = Part("banka_down", 100, 100);
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(Lid().animations.empty());
    EXPECT_FALSE(Lid().openEffect);
    EXPECT_EQ(Lid().lidPosition, FPoint(0, 0));
    EXPECT_EQ(log_.Count("does not parse"), 1);
    EXPECT_TRUE(boxes.Shown().empty());
    // Opening, updating and drawing must also work with no effect and no animations.
    down->AcceptMessage("open banka");
    down->Update(0.1f);
    down->Draw();
}

TEST_F(FireObjects, TheShelfRisesThroughItsWaypointsAndIsGoneOnArrival)
{
    auto* shelf = Make<QuestBookPolka>(Obj("shelf", "q71tiny", 400, 300, "class='QuestBookPolka'"));
    shelf->Init();
    ASSERT_EQ(shelf->GetMoves().size(), 2u);
    // The state follows the item record as a whole number, here 0 for a shelf at rest.
    EXPECT_EQ(Saved(*shelf), ItemRecord(*shelf) + Int(0));
    shelf->Update(1.0f);
    EXPECT_EQ(shelf->GetPosition(), FPoint(400, 300));  // waits for "move"
    shelf->AcceptMessage("move");
    // Half of the 2 seconds: y is 300 - 50 = 250, and the colour lies midway between 100 and 200.
    shelf->Update(1.0f);
    EXPECT_EQ(shelf->GetPosition(), FPoint(400, 250));
    EXPECT_EQ(shelf->GetColor().r, 150);
    shelf->AcceptMessage("move");  // changes nothing while moving
    EXPECT_EQ(shelf->GetState(), 2);
    // At 1.99 seconds the way done is 99.5 of 100 pixels. The next step overshoots the end, and
    // the position must be exactly the last waypoint, not beyond it.
    shelf->Update(0.99f);
    EXPECT_EQ(shelf->GetState(), 2);
    EXPECT_NEAR(shelf->GetPosition().y, 200.5f, 1e-3f);
    shelf->Update(0.02f);
    EXPECT_EQ(shelf->GetState(), 3);
    EXPECT_EQ(shelf->GetPosition(), FPoint(400, 200));
    shelf->AcceptMessage("move");  // a finished shelf has no move left
    shelf->Update(0.1f);
    EXPECT_EQ(shelf->GetState(), 3);
    Render::device->EnableTexturing(true);
    ClearScreen();
    shelf->Draw();
    ExpectColor(Pixel(400, 200), 0, 0, 0, "gone");

    QuestBookPolka atRest(&Parse(Obj("shelf", "q71tiny", 400, 300, "")));
    EXPECT_TRUE(Loaded(atRest, ItemRecord(*shelf) + Int(0)));
    EXPECT_EQ(atRest.GetState(), 0);
    // A shelf saved while moving loads as already finished, so it does not resume half-way. State
    // 4 is out of range and is refused.
    EXPECT_TRUE(Loaded(atRest, ItemRecord(*shelf) + Int(2)));
    EXPECT_EQ(atRest.GetState(), 3);
    EXPECT_FALSE(Loaded(atRest, ItemRecord(*shelf) + Int(4)));
}

TEST_F(FireObjects, AShelfWithOneWaypointIsGoneAtOnceAndOneWithNoneStaysAndIgnoresMove)
{
    // An empty list of moves leaves nothing to start, so "move" must not change the state.
    WriteSettings("FireQuest_Settings.xml", "<FireQuest><Moves/></FireQuest>");
    auto* bare = Make<QuestBookPolka>(Obj("bare", "q71tiny", 400, 300, "class='QuestBookPolka'"));
    bare->Init();
    bare->AcceptMessage("move");
    bare->Update(0.1f);
    EXPECT_EQ(bare->GetState(), 0);
    EXPECT_EQ(bare->GetPosition(), FPoint(400, 300));

    WriteSettings("FireQuest_Settings.xml", "<FireQuest><Moves><key deltaX='5' deltaY='5' time='1'/></Moves></FireQuest>");
    auto* shelf = Make<QuestBookPolka>(Obj("shelf", "q71tiny", 400, 300, "class='QuestBookPolka'"));
    shelf->Init();
    shelf->AcceptMessage("move");
    // A single waypoint leaves no way to travel. The message alone changes nothing yet; the next
    // update goes straight to 3 without passing through 2.
    EXPECT_EQ(shelf->GetState(), 0);
    shelf->Update(0.1f);
    EXPECT_EQ(shelf->GetState(), 3);
}

TEST_F(FireObjects, TheMouseComesOutEatsThreeTimesAndGoesAway)
{
    std::vector<sampledata::StreamFrameContent> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back({"f" + std::to_string(i), 0, 0, sampledata::Picture(16, 16, 0xFF808080u)});
    std::string list = "<Resources><StreamingAnimations group='ObjectTests'>";
    for (const char* name : {"MouseStart", "MouseEat", "MouseEnd"}) {
        const std::string path = Folder().Path() + "/q71" + name;
        ASSERT_TRUE(sampledata::SaveZip(path + ".anim", sampledata::AnimArchiveMembers(16, 16, 1.0f, frames)));
        list += std::string("<animation id='") + name + "' path='" + path + "'/>";
    }
    // The temporary stream closes with this statement, so the list is complete on disk when it is
    // loaded below.
    std::ofstream(Folder().Path() + "/q71mouse.xml", std::ios::binary) << list << "</StreamingAnimations></Resources>";
    Core::resourceManager.LoadResourceFile(Folder().Path() + "/q71mouse.xml");

    auto* mouse = Make<QuestFireMouse>(Obj("mouse", "q71tiny", 10, 10, "class='QuestFireMouse'"));
    mouse->Init();
    mouse->AcceptMessage("start");
    // Only changes are recorded, so eating three times appears as a single 2. The repeats are
    // checked through the eat count.
    std::vector<int> states{mouse->GetState()};
    // At most 40 seconds of play, so that a mouse that never leaves fails the comparison instead
    // of hanging the test.
    for (int i = 0; i < 2000 && mouse->GetState() != 0; ++i) {
        mouse->Update(0.02f);
        if (mouse->GetState() != states.back())
            states.push_back(mouse->GetState());
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(mouse->GetEatCount(), 3);
    // The mouse adds nothing to the item record, so its progress is not part of a save.
    EXPECT_EQ(Saved(*mouse), ItemRecord(*mouse));
    mouse->AcceptMessage("start");
    // "stop" brings the mouse back to state 0 at once, with no update in between.
    mouse->AcceptMessage("stop");
    EXPECT_EQ(mouse->GetState(), 0);
}

}  // namespace
