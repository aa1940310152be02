// Decoration groups and their items: states and activation, the energy test,
// extents and saving, the effect, text, butterfly, spring and water-plant
// items, the textured grid, and a group drawn on the headless device.

#include "decorations/decoration_support.h"

#include <cmath>

#include "game/decorations/GroupItems.h"
#include "game/decorations/MovingItems.h"
#include "game/decorations/RyushkaGroup.h"
#include "game/decorations/TextureMesh.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "gui/TText.h"
#include "render/FrameCapture.h"

namespace {

// One set of swing attributes shared by the tree, pendant, chain and water-plant items below. The
// start (0, 0) and the end (0, -100) differ, so the swing has a length and a direction; the
// water-plant test spells its own attributes out where it needs the two points equal.
const std::string kSwing =
    "w=\"40\" xS=\"0\" yS=\"0\" xE=\"0\" yE=\"-100\" ampl=\"2\" fr=\"1\" m=\"5\" c=\"0.5\"";

class DecorationGroups : public decotest::DecorationTest {
protected:
    // Wraps the item elements in a group called "grp", the name an activation message must carry
    // to reach it. The default position (100, 50) is what the absolute pixel and rectangle values
    // in the tests build on; an empty third argument leaves the Position element out altogether.
    std::shared_ptr<RyushkaGroup> Group(const std::string& inner, const std::string& attributes = "",
                                        const std::string& position = "<Position x=\"100\" y=\"50\"/>")
    {
        return Make<RyushkaGroup>("<RyushkaGroup name=\"grp\" " + attributes + ">" + inner + position +
                                  "</RyushkaGroup>");
    }
    // Fetches item i as its concrete kind, and a wrong kind fails the expectation. The items are
    // reached through pointers, so a test can change an item's fields even though the group is
    // const. The reference points into the group, which has to outlive it.
    template <class Kind>
    static Kind& Item(const RyushkaGroup& g, std::size_t i)
    {
        Kind* item = dynamic_cast<Kind*>(g.Items().at(i).get());
        EXPECT_NE(item, nullptr);
        return *item;
    }
    // Collects the flags in item order, so one vector comparison checks the whole group and shows
    // which item differs.
    static std::vector<bool> Enabled(const RyushkaGroup& g)
    {
        std::vector<bool> flags;
        for (const auto& item : g.Items())
            flags.push_back(item->IsEnabled());
        return flags;
    }
    static uint32_t At(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }
    // Masks off the top byte, the alpha, so a black pixel counts as dark whatever alpha the frame
    // holds.
    static bool Dark(uint32_t p) { return (p & 0xFFFFFFu) == 0; }
};

// Follows one group through a foreign message, its own message, the delay and a reset. The five
// items differ in nothing but "state_on", so a difference in the flags comes from that attribute.
TEST_F(DecorationGroups, StatesSwitchAfterTheDelayAndResetRestoresThem)
{
    const auto g = Group("<Texture name=\"dt_red\" x=\"0\" y=\"0\" state_on=\"shaw\"/>"
                         "<Texture name=\"dt_red\" x=\"0\" y=\"0\" state_on=\"hide\"/>"
                         "<Texture name=\"dt_red\" x=\"0\" y=\"0\"/>"
                         "<Texture name=\"dt_red\" x=\"0\" y=\"0\" state_on=\"reset\"/>"
                         "<Texture name=\"dt_red\" x=\"0\" y=\"0\" state_on=\"Shaw\"/>");
    ASSERT_EQ(g->Items().size(), 5u);
    // In item order: "shaw" is 0, "hide" is 1, no attribute is 2 and "reset" is 3. The match is
    // case-sensitive, so "Shaw" falls back to 2 like an item without the attribute.
    const std::vector<int> states = {0, 1, 2, 3, 2};
    for (std::size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ(g->Items()[i]->State(), states[i]);
    // Before activation the "shaw" item alone is off. Activation swaps the "shaw" and "hide" items
    // and leaves the other three as they were.
    const std::vector<bool> before = {false, true, true, true, true};
    const std::vector<bool> after = {true, false, true, true, true};
    EXPECT_EQ(Enabled(*g), before);

    // The second part of the message is compared with the group's name. The update after it shows
    // that no timer was started in secret either.
    g->Activate(Message("ActivateRyushka", "other"));
    g->Update(0.01f);
    EXPECT_FALSE(g->IsActivated());
    EXPECT_EQ(Enabled(*g), before);

    g->Activate(Message("ActivateRyushka", "grp"));
    EXPECT_TRUE(g->IsActivated());
    // A step of zero leaves the timer exactly at the delay, which is not enough; the next 0.01
    // passes it. The timer then stops by itself, while the group stays activated until Reset.
    g->Update(0.0f);
    EXPECT_EQ(Enabled(*g), before) << "the timer must pass the delay strictly";
    g->Update(0.01f);
    EXPECT_EQ(Enabled(*g), after);
    EXPECT_FALSE(g->IsTimerRunning());

    g->Reset();
    EXPECT_FALSE(g->IsActivated());
    EXPECT_EQ(Enabled(*g), before);
}

// The item lies up and to the left of the group's position, which separates the two rectangles:
// one starts at the position itself, the other at the real top-left corner of the content.
TEST_F(DecorationGroups, ExtentsKeepThePositionAsCornerAndSavingKeepsItsOrder)
{
    const auto g = Group("<Texture name=\"dt_red\" x=\"-60\" y=\"-30\"/>");
    // dt_red is 40 x 20, so at (-60, -30) it ends at (-20, -10). The extent also takes in the
    // group's origin, hence 60 x 30 and not 40 x 20. The bounding rectangle starts at 100 - 60 =
    // 40 and 50 - 30 = 20.
    EXPECT_EQ(g->GetRect(), IRect(100, 50, 60, 30));
    EXPECT_EQ(g->GetBoundingRect(), IRect(40, 20, 60, 30));
    g->MoveTo(IPoint(110, 40));
    EXPECT_EQ(g->GetBoundingRect(), IRect(50, 10, 60, 30));

    // A group without energy writes no "energy" attribute but still writes its default radius of
    // 1. An item without "state_on" writes none. The position comes after the items, with the
    // moved values.
    const std::string plain = Saved(*g);
    EXPECT_EQ(plain.find("energy"), std::string::npos);
    EXPECT_NE(plain.find("radius=\"1\"><Texture name=\"dt_red\" x=\"-60\" y=\"-30\" /><Position x=\"110\" y=\"40\" "
                         "/></RyushkaGroup>"),
              std::string::npos)
        << plain;
    const auto energetic = Group("<Texture name=\"dt_red\" x=\"0\" y=\"0\" state_on=\"hide\"/>", "energy=\"true\" "
                                 "radius=\"3\"");
    // With energy on, both attributes are written, and "state_on" goes ahead of the item's name.
    EXPECT_NE(Saved(*energetic).find("energy=\"true\" radius=\"3\"><Texture state_on=\"hide\" name"),
              std::string::npos)
        << Saved(*energetic);

    // No "Position" places the group at 0; an item without "name" is skipped.
    const auto bare = Group("<Texture x=\"0\" y=\"0\"/><Texture name=\"dt_red\" x=\"5\" y=\"5\"/>", "", "");
    // The item without a name is dropped and the group is still made. The remaining one reaches
    // from (5, 5) to 5 + 40 = 45 and 5 + 20 = 25, measured from the origin.
    ASSERT_EQ(bare->Items().size(), 1u);
    EXPECT_EQ(bare->GetRect(), IRect(0, 0, 45, 25));
    // The log may hold the quotes as they are or escaped, so both spellings are counted. The sum
    // must be 1, which means one message for the one bad item.
    EXPECT_EQ(LogCount("Texture skipped, it lacks &quot;name&quot;") + LogCount("Texture skipped, it lacks \"name\""),
              1);
}

// Runs the same group against one energy square at different distances. The range is a block of
// squares and not a circle: with radius 2, the diagonal square (12, 12) counts although it is
// farther away than (13, 10) is along the row's last step. Radius 0 means the group's own square.
TEST_F(DecorationGroups, EnergyAroundTheGroupActivatesItOnceUntilReset)
{
    struct Case {
        int radius;
        int x, y;          // the group's place
        int col, row;      // the square with energy
        bool activates;
    };
    // (440, 440) lies on square (10, 10).
    const Case cases[] = {
        {0, 440, 440, 10, 10, true}, {0, 440, 440, 11, 10, false}, {2, 440, 440, 12, 12, true},
        {2, 440, 440, 8, 8, true},   {2, 440, 440, 13, 10, false}, {2, 0, 0, 2, 0, true},
        {2, 0, 0, 3, 0, false},
    };
    for (const Case& c : cases) {
        // Drops the board of the previous case, so that its energy square cannot activate the
        // group of this one.
        field_.reset();
        GameField& field = Field();
        // The position is moved back by half of dt_red's 40 x 20, which puts the middle of the
        // group's extent on the case's (x, y). For the cases at (0, 0) the position itself is
        // negative and the range reaches past the edge of the board.
        const auto g = Group("<Texture name=\"dt_red\" x=\"0\" y=\"0\" state_on=\"hide\"/>",
                             "energy=\"true\" radius=\"" + std::to_string(c.radius) + "\"",
                             "<Position x=\"" + std::to_string(c.x - 20) + "\" y=\"" + std::to_string(c.y - 10) +
                                 "\"/>");
        Square* square = field.AddEditorSquare(c.col, c.row);
        ASSERT_NE(square, nullptr);
        // A single count above zero is enough for the square to have energy.
        square->energyCount[1] = 1;
        // The step that finds the energy already counts towards the delay. 0.5 + 0.5 makes exactly
        // one second, which does not pass it, and the next 0.01 does. A group activated by message
        // in the first test switched after 0.01.
        g->Update(0.5f);
        EXPECT_EQ(g->IsActivated(), c.activates) << c.radius << " " << c.col << "," << c.row;
        if (!c.activates)
            continue;
        g->Update(0.5f);
        EXPECT_TRUE(g->Items()[0]->IsEnabled()) << "one second after the energy";
        g->Update(0.01f);
        EXPECT_FALSE(g->Items()[0]->IsEnabled());
        // Activated: the board is not read again, so the timer stays off.
        g->Update(2.0f);
        EXPECT_FALSE(g->IsTimerRunning());
        // The energy is still on the square, so after Reset the next update finds it again and
        // starts the timer anew.
        g->Reset();
        g->Update(0.01f);
        EXPECT_TRUE(g->IsTimerRunning()) << "read again after Reset";
    }
    // A group whose field is gone reads nothing.
    const auto g = Group("", "energy=\"true\" radius=\"0\"");
    // The group was made while a field existed, and the field goes away before the update. The
    // group has to cope with that at the moment it reads the board, and it must take a missing
    // board as no energy.
    field_.reset();
    g->Update(0.1f);
    EXPECT_FALSE(g->IsActivated());
}

// Covers an effect without a mask, one with a box, one with a picture as its mask and one with an
// incomplete box. Rectangles and hit points here are in the group's own coordinates, without its
// position (100, 50).
TEST_F(DecorationGroups, EffectItemsMasksBoundsAndPrewarm)
{
    const auto g = Group("<Effect name=\"dt_none\" x=\"10\" y=\"20\"/>"
                         "<Effect name=\"dt_none\" x=\"0\" y=\"0\" dt=\"1\"><Mask w=\"30\" h=\"40\" x=\"5\" y=\"6\" "
                         "activ=\"1\"/></Effect>"
                         "<Effect name=\"dt_none\" x=\"0\" y=\"0\" dt=\"1e9\"><Mask texture=\"dt_cone\" x=\"0\" "
                         "y=\"0\" activ=\"true\"/></Effect>"
                         "<Effect name=\"dt_none\" x=\"0\" y=\"0\"><Mask w=\"30\" x=\"5\" y=\"6\"/></Effect>");
    // An incomplete mask costs the whole item and not just the mask, so the indices below run over
    // the three that are left.
    ASSERT_EQ(g->Items().size(), 3u) << "the mask without \"h\" is skipped";
    const auto& plain = Item<ItemEffect>(*g, 0);
    // Without a mask the effect has a fixed 50 x 50 place at its own (x, y). The bounding
    // rectangle leaves room for particles: it starts 100 before the place, at 10 - 100 = -90 and
    // 20 - 100 = -80.
    EXPECT_EQ(plain.GetRect(), IRect(10, 20, 50, 50));
    EXPECT_EQ(plain.GetBoundingRect(), IRect(-90, -80, 350, 350));
    EXPECT_FALSE(plain.Mask().active);
    EXPECT_EQ(plain.PrewarmSteps(), 0);

    const auto& boxed = Item<ItemEffect>(*g, 1);
    // A "dt" of 1 second gives 10 steps, so one pre-warm step stands for 0.1 second. Without "dt"
    // there are none.
    EXPECT_EQ(boxed.PrewarmSteps(), 10);
    EXPECT_TRUE(boxed.Mask().active);
    // The box starts at (5, 6) and measures 30 x 40, so its far corner is (35, 46). One pixel
    // further right, or one to the left of 5, is outside.
    EXPECT_TRUE(boxed.HitTest(IPoint(35, 46))) << "right and bottom edges are inside";
    EXPECT_FALSE(boxed.HitTest(IPoint(36, 46)));
    EXPECT_FALSE(boxed.HitTest(IPoint(4, 6)));

    const auto& pictured = Item<ItemEffect>(*g, 2);
    // 1e9 seconds would ask for far too many steps and would stall the loading. The count is cut
    // to the limit and the log says so once.
    EXPECT_EQ(pictured.PrewarmSteps(), ItemEffect::kMaxPrewarmSteps);
    EXPECT_EQ(LogCount("pre-warm stops"), 1);
    // dt_cone is opaque in its left half and transparent in its right half. Both points lie inside
    // the 20 x 20 picture, so the pixel's alpha decides and not the box.
    EXPECT_TRUE(pictured.HitTest(IPoint(3, 3)));
    EXPECT_FALSE(pictured.HitTest(IPoint(15, 3))) << "a transparent pixel";

    const std::string saved = Saved(*g);
    // The flag is written as 1 whether it was read as "1" or "true". A picture mask also writes
    // the picture's size, 20 x 20, although the input gave none.
    EXPECT_NE(saved.find("<Mask x=\"5\" y=\"6\" w=\"30\" h=\"40\" activ=\"1\" />"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Mask texture=\"dt_cone\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" activ=\"1\" />"),
              std::string::npos);
}

// Effects switch like textures when the group is activated, but Reset treats them differently: the
// texture items of the first test returned to their starting flags, and these keep the flags they
// had.
TEST_F(DecorationGroups, HideAndShawEffectItems)
{
    const auto g = Group("<Effect name=\"dt_none\" x=\"0\" y=\"0\" state_on=\"hide\"/>"
                         "<Effect name=\"dt_none\" x=\"0\" y=\"0\" state_on=\"shaw\" dt=\"0.5\"/>");
    EXPECT_EQ(Enabled(*g), (std::vector<bool>{true, false}));
    g->Activate(Message("ActivateRyushka", "grp"));
    g->Update(0.01f);
    EXPECT_EQ(Enabled(*g), (std::vector<bool>{false, true}));
    g->Reset();
    EXPECT_EQ(Enabled(*g), (std::vector<bool>{false, true})) << "an effect's reset keeps its flag";
}

// The text and its style have to be in place before the group is made, since the item looks the
// text up by name.
TEST_F(DecorationGroups, TextBoundsFollowTheStyleWidthAndOutliveTheTable)
{
    LoadTexts({{"grp_hello", "Hello"}});
    Core::resourceManager.GetSharedText("grp_hello")->GetStyle().width = 101.7f;
    const auto g = Group("<Text name=\"grp_hello\" x=\"200\" y=\"100\"/>");
    ASSERT_EQ(g->Items().size(), 1u);
    // The item's rectangle is 100 x 100 and does not follow the width. The bounding one does: its
    // right edge is 150 + 151 = 301, which is the text's x of 200 plus 101, the style width
    // without its fraction.
    EXPECT_EQ(g->Items()[0]->GetRect(), IRect(200, 100, 100, 100));
    EXPECT_EQ(g->Items()[0]->GetBoundingRect(), IRect(150, 25, 151, 225));
    // The item must hold a share of its text. With the table cleared, a plain pointer into it
    // would dangle and the draw below would read freed memory. Getting through the draw is the
    // whole check here; no pixels are compared.
    Core::resourceManager.ClearTexts();
    Render::device->PushMatrix();
    g->Draw();
    Render::device->PopMatrix();
}

// Sets the butterfly's fields by hand and calls its steps directly, which keeps the random choices
// of its normal flights out of the checks.
TEST_F(DecorationGroups, ButterflyHeadingsFlightsAndScares)
{
    const auto g = Group("<Butterfly name=\"dt_green\" x=\"0\" y=\"0\" size=\"1\"><P x=\"0\" y=\"0\"/>"
                         "<P x=\"300\" y=\"0\"/></Butterfly>");
    auto& b = Item<Butterfly::ItemButterfly>(*g, 0);
    const float tan10 = std::tan(10.0f * 3.14159265f / 180.0f);
    struct Case {
        float start;
        FPoint to;
        float turn;  // target − start after the heading is computed
        float speed;
    };
    // The first target lies at -10 degrees, which is 350, and from 10 that makes a turn of 340.
    // The second goes from 350 to 10, a turn of -340. The turn is not shortened to 20 degrees the
    // other way round.
    const Case cases[] = {
        {10.0f, FPoint(700.0f, -700.0f * tan10), 340.0f, 0.1f},
        {350.0f, FPoint(116.0f, 116.0f * tan10), -340.0f, 0.6f},
    };
    for (const Case& c : cases) {
        b.from = FPoint(0, 0);
        b.target = c.to;
        b.startHeading = c.start;
        b.ComputeHeading();
        EXPECT_NEAR(b.targetHeading - b.startHeading, c.turn, 1e-3f);
        const float length = std::sqrt(c.to.x * c.to.x + c.to.y * c.to.y);
        // Speed is the share of the path flown in a second: 70 pixels over the length, at most
        // 0.6. The paths measure about 711 and 118 pixels, giving 0.098 and 0.594. Below about 117
        // pixels the limit takes over.
        EXPECT_NEAR(b.speed, std::min(70.0f / length, 0.6f), 1e-4f);
        EXPECT_NEAR(b.speed, c.speed, 0.01f);
    }

    // Scared at 9 pixels, not at 10.
    b.flight = 0;
    b.x = 50.0f;
    b.y = 50.0f;
    b.restTime = 5.0f;
    b.MouseMove(IPoint(60, 50));
    EXPECT_EQ(b.flight, 0);
    b.MouseMove(IPoint(59, 50));
    EXPECT_EQ(b.flight, 2);
    // The flight starts where the butterfly sat and not at one of its listed points.
    EXPECT_EQ(b.from, FPoint(50, 50));

    // Landing rests 4 to 10 seconds.
    b.flight = 1;
    b.progress = 0.99f;
    b.speed = 0.6f;
    b.Update(0.1f);
    EXPECT_EQ(b.flight, 0);
    EXPECT_GE(b.restTime, 4.0f);
    EXPECT_LT(b.restTime, 10.0f);
}

// Three ways of having nowhere to go: no points, one point, and two points in the same place. The
// last would give a path of length zero, by which the speed must not be divided.
TEST_F(DecorationGroups, ButterfliesWithTooFewPointsStayPut)
{
    const auto g = Group("<Butterfly name=\"dt_green\" x=\"7\" y=\"8\" size=\"1\"/>"
                         "<Butterfly name=\"dt_green\" x=\"0\" y=\"0\" size=\"1\"><P x=\"40\" y=\"30\"/></Butterfly>"
                         "<Butterfly name=\"dt_green\" x=\"0\" y=\"0\" size=\"1\"><P x=\"40\" y=\"30\"/>"
                         "<P x=\"40\" y=\"30\"/></Butterfly>");
    ASSERT_EQ(g->Items().size(), 3u);
    // Without points the butterfly stays at its own (x, y). With points it starts on one of them
    // and the (x, y) has no say.
    const FPoint places[] = {FPoint(7, 8), FPoint(40, 30), FPoint(40, 30)};
    // 200 steps of 0.1 are 20 seconds, twice the longest rest, so a butterfly that could take off
    // would have done so.
    for (int frame = 0; frame < 200; ++frame)
        g->Update(0.1f);
    for (std::size_t i = 0; i < 3; ++i) {
        auto& b = Item<Butterfly::ItemButterfly>(*g, i);
        EXPECT_EQ(b.flight, 0) << i;
        EXPECT_EQ(FPoint(b.x, b.y), places[i]) << i;
    }
    auto& lone = Item<Butterfly::ItemButterfly>(*g, 1);
    // The mouse is right on top of it, well within the distance that scares, so it is the lack of
    // a second point that keeps it down.
    lone.MouseMove(IPoint(40, 30));
    EXPECT_EQ(lone.flight, 0) << "nowhere free to flee to";
}

// The four springs are a picture and an effect without pushes, a picture of mass 0 and a picture
// with pushes but no spring force or damping.
TEST_F(DecorationGroups, SpringsClampDriftAndStandStillWithoutMass)
{
    const auto g = Group("<TextureMove name=\"dt_red\" x=\"0\" y=\"0\" add=\"0\" k=\"0\" m=\"1\" c=\"0\"/>"
                         "<EffectMove name=\"dt_none\" x=\"0\" y=\"0\" add=\"0\" k=\"0\" m=\"1\" c=\"0\"/>"
                         "<TextureMove name=\"dt_red\" x=\"0\" y=\"0\" add=\"5\" k=\"3\" m=\"0\" c=\"1\"/>"
                         "<TextureMove name=\"dt_red\" x=\"0\" y=\"0\" add=\"4\" k=\"0\" m=\"2\" c=\"0\"/>");
    ASSERT_EQ(g->Items().size(), 4u);
    auto& picture = Item<TextureMove>(*g, 0);
    auto& effect = Item<EffectMove>(*g, 1);
    picture.spring.velocity = FPoint(5000.0f, -5000.0f);
    effect.spring.velocity = FPoint(5000.0f, -5000.0f);
    g->Update(1.0f);
    // In one second a velocity of 5000 would carry both 5000 pixels. The picture is stopped at
    // 1000 on either axis and keeps its sign; the effect has no such limit.
    EXPECT_EQ(picture.spring.position, FPoint(1000.0f, -1000.0f));
    EXPECT_NEAR(effect.spring.position.x, 5000.0f, 1e-2f);
    // The group's sway is the springs' sum.
    float sum = 0.0f;
    // Item 1 is the effect and needs its own cast; the other three are pictures. The sum is over
    // clamped positions, so the sway must be added up after the springs have moved.
    for (std::size_t i = 0; i < 4; ++i)
        sum += i == 1 ? effect.spring.position.x : Item<TextureMove>(*g, i).spring.position.x;
    EXPECT_NEAR(g->GetSway().x, sum, 0.5f);

    auto& still = Item<TextureMove>(*g, 2);
    // Acceleration is a force divided by the mass, so a mass of 0 has to be caught before the
    // division. Neither an update nor the mouse may change such a spring, and the log mentions it
    // once, not on each frame.
    const FPoint v = still.spring.velocity;
    g->Update(0.5f);
    still.MouseMove(IPoint(20, 10));
    EXPECT_EQ(still.spring.position, FPoint(0, 0));
    EXPECT_EQ(still.spring.velocity, v);
    EXPECT_EQ(LogCount("stands still"), 1);

    // k = c = 0: no acceleration, the velocity only grows by the pushes.
    auto& drift = Item<TextureMove>(*g, 3);
    drift.spring.velocity = FPoint(1.0f, 0.0f);
    drift.spring.position = FPoint(0, 0);
    drift.Update(0.5f);
    EXPECT_EQ(drift.spring.acceleration, FPoint(0, 0));
    // The position moves by the velocity from before the push, 1 x 0.5 = 0.5. The push is added to
    // the velocity afterwards; in the other order the position would already contain it.
    EXPECT_NEAR(drift.spring.position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(drift.spring.velocity.x, 1.0f + drift.spring.amplitude.x * 0.5f, 1e-5f);
    // A velocity of 0 is pushed towards −.
    drift.spring.velocity = FPoint(0.0f, 0.0f);
    drift.spring.position = FPoint(0, 0);
    drift.Update(0.5f);
    EXPECT_LT(drift.spring.velocity.x, 0.0f);
}

// In Wave and GetDisplacement the first index is the column and the second the row.
TEST_F(DecorationGroups, WaterPlantBlocksStepsAndGuards)
{
    // dt_green is 16 high: 2 rows, 2 columns.
    const auto g = Group("<WaterPlant name=\"dt_green\" x=\"0\" y=\"0\" " + kSwing +
                         " maxShift=\"9\" timescale=\"1\" blockLeft=\"1\" blockRight=\"1\" blockDown=\"1\"/>"
                         "<WaterPlant name=\"dt_green\" x=\"0\" y=\"0\" w=\"40\" xS=\"3\" yS=\"3\" xE=\"3\" yE=\"3\" "
                         "ampl=\"2\" fr=\"1\" m=\"5\" c=\"0.5\" maxShift=\"-1\" timescale=\"1\"/>"
                         "<WaterPlant name=\"dt_green\" x=\"0\" y=\"0\" " + kSwing + " maxShift=\"4\" timescale=\"2\"/>");
    ASSERT_EQ(g->Items().size(), 3u);
    auto& blocked = Item<ItemWaterPlant>(*g, 0);
    ASSERT_EQ(blocked.Grid().GetRows(), 2);
    ASSERT_EQ(blocked.Grid().GetColumns(), 2);
    // The wave's amplitude depends on the row: 3 at row 0 and nothing at row 2.
    EXPECT_FLOAT_EQ(blocked.Wave(0, 0).amplitude, 3.0f);
    EXPECT_FLOAT_EQ(blocked.Wave(0, 2).amplitude, 0.0f);
    blocked.Update(0.05f);
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            // With the left, right and down blocks set, columns 0 and 2 and row 0 must stay put.
            // Vertex (1, 1) is the one required to move; (1, 2) is left out of both checks.
            const bool moves = i == 1 && j >= 1;
            if (!moves) {
                EXPECT_EQ(blocked.Grid().GetDisplacement(i, j), FPoint(0, 0)) << i << "," << j;
            }
        }
    EXPECT_NE(blocked.Grid().GetDisplacement(1, 1), FPoint(0, 0));

    // Start and end are the same point and "maxShift" is negative. Both results must be plain
    // zeros: a division by the zero length would give NaN, which equals nothing and would fail
    // here.
    auto& flat = Item<ItemWaterPlant>(*g, 1);
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            EXPECT_EQ(flat.Wave(i, j).amplitude, 0.0f);
            EXPECT_EQ(flat.Wave(i, j).swayFactor, 0.0f);
        }

    // A step of 0.06 × 2 is longer than 0.1: the phases stay.
    auto& fast = Item<ItemWaterPlant>(*g, 2);
    const float phase = fast.Wave(0, 0).phase;
    fast.Update(0.06f);
    EXPECT_EQ(fast.Wave(0, 0).phase, phase);
    // 0.04 x 2 is 0.08, under the limit, so the phases move on.
    fast.Update(0.04f);
    EXPECT_NE(fast.Wave(0, 0).phase, phase);
}

// Compares two saved texts instead of the first input, since saving may add defaults and change
// the order or form of attributes. Both the "Points" and the "P" spelling of a butterfly's points
// are read in this file.
TEST_F(DecorationGroups, EveryKindWritesAndReadsBackEqual)
{
    LoadTexts({{"grp_hello", "Hello"}});
    const auto g = Group(
        "<Texture name=\"dt_red\" x=\"1\" y=\"2\" state_on=\"shaw\"/><Text name=\"grp_hello\" x=\"3\" y=\"4\"/>"
        "<Effect name=\"dt_none\" x=\"5\" y=\"6\" dt=\"0.5\" state_on=\"reset\"><Mask w=\"7\" h=\"8\" x=\"1\" "
        "y=\"1\" activ=\"true\"/></Effect>"
        "<Tree name=\"dt_tree\" x=\"0\" y=\"0\" " + kSwing + "/><PendantTexture name=\"dt_red\" x=\"0\" y=\"0\" " +
        kSwing + "/><PendantEffect name=\"dt_none\" x=\"0\" y=\"0\" " + kSwing +
        "/><Flag name=\"dt_blue\" x=\"9\" y=\"9\" state_on=\"hide\"/>"
        "<Butterfly name=\"dt_green\" x=\"0\" y=\"0\" size=\"0.5\"><Points x=\"1\" y=\"2\"/><Points x=\"30\" "
        "y=\"40\"/></Butterfly><TextureMove name=\"dt_red\" x=\"0\" y=\"0\" add=\"2\" k=\"1\" m=\"1\" c=\"0.5\"/>"
        "<EffectMove name=\"dt_none\" x=\"0\" y=\"0\" add=\"2\" k=\"1\" m=\"1\" c=\"0.5\"/><Chain name=\"dt_red\" "
        "x=\"0\" y=\"0\" " + kSwing + "/><WaterPlant name=\"dt_green\" x=\"0\" y=\"0\" " + kSwing +
        " maxShift=\"4\" timescale=\"1\" blockLeft=\"1\"/>",
        "energy=\"true\" radius=\"2\"");
    // The count has to come before the comparison: an item lost on the first reading would be
    // missing from both texts and they would still agree.
    ASSERT_EQ(g->Items().size(), 12u);
    const std::string saved = Saved(*g);
    const auto again = Make<RyushkaGroup>(saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(Saved(*again), saved);
    EXPECT_EQ(LogCount("skipped"), 0);
}

// The constructor takes rows before columns, while GetBasePoint takes the column first.
TEST_F(DecorationGroups, TextureMeshBasePointsAndCounts)
{
    Render::Texture* texture = Core::resourceManager.GetTexture("dt_blue");
    TextureMesh mesh(4, 2, texture, 0.5f, 1.0f);
    EXPECT_EQ(mesh.GetRows(), 4);
    EXPECT_EQ(mesh.GetColumns(), 2);
    // dt_blue is 200 x 40 and is scaled to 100 x 40 here. Cells are then 100 / 2 = 50 wide and 40
    // / 4 = 10 high, and (2, 4) is the far corner.
    EXPECT_EQ(mesh.GetBasePoint(2, 4), FPoint(100.0f, 40.0f));
    EXPECT_EQ(mesh.GetBasePoint(1, 1), FPoint(50.0f, 10.0f));
    // Counts below 1 are raised to 1, which also keeps the cell size from being divided by zero.
    TextureMesh least(0, -3, texture, 1.0f, 1.0f);
    EXPECT_EQ(least.GetRows(), 1);
    EXPECT_EQ(least.GetColumns(), 1);
    EXPECT_EQ(least.GetBasePoint(1, 1), FPoint(200.0f, 40.0f));
}

TEST_F(DecorationGroups, DrawsItsItemsAtItsOriginAndAShawItemAfterTheDelay)
{
    const auto g = Group("<Texture name=\"dt_red\" x=\"0\" y=\"0\"/>"
                         "<Texture name=\"dt_green\" x=\"50\" y=\"0\" state_on=\"shaw\"/>");
    // Clears the frame first, so that pixels of the earlier draw cannot satisfy the second check.
    // The matrix is saved and restored around the draw, so its transforms do not add up between
    // calls.
    auto show = [&] {
        Blank();
        Render::device->PushMatrix();
        g->Draw();
        Render::device->PopMatrix();
    };
    show();
    // The red item covers 100 to 140 by 50 to 70, so 98 lies just outside it. The green one is 16
    // x 16 at (150, 50), and (158, 58) is its middle: dark until the group has been activated and
    // the delay has passed.
    ExpectColor(At(110, 60), 255, 0, 0);
    EXPECT_TRUE(Dark(At(98, 60)));
    EXPECT_TRUE(Dark(At(158, 58)));
    g->Activate(Message("ActivateRyushka", "grp"));
    g->Update(0.01f);
    show();
    ExpectColor(At(158, 58), 0, 255, 0);
}

TEST_F(DecorationGroups, ATextureMeshDrawsDisplacedVerticesWithTheirAlphas)
{
    Render::Texture* texture = Core::resourceManager.GetTexture("dt_white");
    TextureMesh mesh(1, 1, texture, 1.0f, 1.0f);  // 40 x 20, one cell
    // All four corners move by the same 30 pixels, so the picture keeps its shape and covers 130
    // to 170 across.
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j)
            mesh.SetDisplacement(i, j, FPoint(30.0f, 0.0f));
    // Column 0 becomes transparent and column 1 stays opaque, so the alpha rises from left to
    // right. On black, the white picture has a brightness of about 16 at x = 132 and about 245 at
    // x = 168, well clear of the limits of 60 and 200.
    mesh.SetAlpha(0, 0, 0);
    mesh.SetAlpha(0, 1, 0);
    Blank();
    mesh.Draw(FPoint(100.0f, 100.0f));
    EXPECT_TRUE(Dark(At(110, 110))) << "moved 30 to the right";
    const uint32_t left = At(132, 110);
    const uint32_t right = At(168, 110);
    EXPECT_LT(int(left & 0xFF), 60) << std::hex << left;
    EXPECT_GT(int(right & 0xFF), 200) << std::hex << right;
}

// No update runs before the draw, so the swing has not turned the picture yet. The probes sit a
// pixel or two inside and outside the edges, where a wrong pivot or a shift would show.
TEST_F(DecorationGroups, APendantAtRestIsDrawnAtItsRect)
{
    const auto g = Group("<PendantTexture name=\"dt_red\" x=\"10\" y=\"10\" " + kSwing + "/>");
    Blank();
    Render::device->PushMatrix();
    g->Draw();
    Render::device->PopMatrix();
    // Rect (110, 60, 40, 20) on screen.
    ExpectColor(At(111, 61), 255, 0, 0);
    ExpectColor(At(148, 78), 255, 0, 0);
    EXPECT_TRUE(Dark(At(108, 61)));
    EXPECT_TRUE(Dark(At(151, 70)));
    EXPECT_TRUE(Dark(At(130, 81)));
}

TEST_F(DecorationGroups, AButterflysMirroredWingUnderItsTilt)
{
    // Red towards the body, blue at the wing's tip.
    AddPicture("grp_wing", 16, 16, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF0000FFu; });
    // The picture has just been added and has to be uploaded before the butterfly can be drawn
    // with it.
    Core::resourceManager.UploadGroup("stock");
    const auto g = Group("<Butterfly name=\"grp_wing\" x=\"0\" y=\"0\" size=\"1\"><P x=\"100\" y=\"100\"/>"
                         "</Butterfly>",
                         "", "<Position x=\"100\" y=\"100\"/>");
    auto& b = Item<Butterfly::ItemButterfly>(*g, 0);
    ASSERT_EQ(FPoint(b.x, b.y), FPoint(100, 100));
    // Set after the group is made and without an update in between, which could overwrite both
    // angles. The body is at (200, 200), the group's place plus the one point.
    b.heading = 90.0f;  // no turn about z
    b.wingAngle = 0.0f;
    Blank();
    Render::device->PushMatrix();
    g->Draw();
    Render::device->PopMatrix();
    // Wings open flat along x: the mirrored one to the left, tips blue.
    ExpectColor(At(188, 200), 0, 0, 255);
    ExpectColor(At(196, 200), 255, 0, 0);
    ExpectColor(At(203, 200), 255, 0, 0);
    ExpectColor(At(212, 200), 0, 0, 255);
    EXPECT_TRUE(Dark(At(218, 200)));
    EXPECT_TRUE(Dark(At(182, 200)));
    // Tilted 45 degrees about x: 16 pixels high become about 11.3.
    ExpectColor(At(203, 204), 255, 0, 0);
    EXPECT_TRUE(Dark(At(203, 207)));
    EXPECT_TRUE(Dark(At(203, 193)));

    // Turned a quarter (heading 180): the wings lie along y, shortened by the tilt.
    b.heading = 180.0f;
    Blank();
    Render::device->PushMatrix();
    g->Draw();
    Render::device->PopMatrix();
    EXPECT_TRUE(Dark(At(212, 200)));
    ExpectColor(At(200, 203), 255, 0, 0);
    ExpectColor(At(200, 197), 255, 0, 0);
    // Along y the tilt shortens 16 to about 11.3 and moves the colour change from 8 to about 5.7.
    // So 3 pixels from the body is red, 9 is blue and 13 is past the tip.
    ExpectColor(At(200, 209), 0, 0, 255);
    ExpectColor(At(200, 191), 0, 0, 255);
    EXPECT_TRUE(Dark(At(200, 213)));
}

}  // namespace
