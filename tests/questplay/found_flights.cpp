// The found-item flights: a plain flight rises, travels and lands in its slot,
// sounding once and fading; a by-parts flight sends its sparks and ends at
// 4 s; Complete ends either at once. The light around a finished slot runs
// for 1 / speed seconds. On the fixture's pictures and the sample's dot and
// effects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/Random.h"
#include "game/quest/screen/QuestFoundController.h"
#include "game/quest/screen/QuestLightsController.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestSplitItem.h"
#include "game/questeffects/FindEffectSounds.h"
#include "particles/EffectLibrary.h"
#include "quest/quest_fixture.h"
#include "render/Texture.h"

namespace {

// Gives a test a known start: the effects are loaded anew, the random numbers begin at seed 3, and
// the names of the sounds played are collected in sounds_. Items made through Item live in items_,
// which outlasts the flights, since those are locals of the test bodies. The pictures and the
// resource lists sit behind static flags, so they are read once per process and not once per test.
class FoundFlights : public questtest::QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        WriteOwnPictures();
        // The two file names used below are relative, so the sample folder has to be current
        // before they are opened.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        static bool loaded = false;
        if (!loaded) {
            Core::resourceManager.LoadResourceFile("Resources.xml");
            loaded = true;
        }
        EffectLibrary::Instance().Clear();
        EffectLibrary::Instance().Load("Effects.xml", "Common");
        // The listener captures this fixture, so it must not outlive it; TearDown takes it off
        // again before anything else is torn down.
        FindEffectSounds::SetListener([this](const std::string& name) { sounds_.push_back(name); });
        // Seeded last, so that numbers drawn while loading cannot shift the ones the test gets.
        math::SeedRand(3);
    }

    void TearDown() override
    {
        FindEffectSounds::SetListener(nullptr);
        EffectLibrary::Instance().Clear();
        QuestTest::TearDown();
    }

    // The reference stays good while later calls add more items: a growing vector moves the
    // unique_ptrs, not the items they point to.
    QuestItem& Item(const std::string& id, const std::string& texture, int x, int y, const std::string& more = "")
    {
        items_.push_back(std::make_unique<QuestItem>(&Parse(Picture(id, texture, x, y, more))));
        items_.back()->SetVisible(true);
        return *items_.back();
    }

    int Count(const std::string& sound) const { return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), sound)); }

    // Runs the flight as the screen does until it is finished or the time is up.
    template <class Flight>
    float RunToEnd(Flight& flight, float limit = 10.0f)
    {
        // Steps by 0.01 s and asks IsFinished after each step. The result includes the step that
        // finished the flight; a flight that never finishes gives about the limit, so a caller
        // notices it by the time it gets back.
        float t = 0.0f;
        while (t < limit) {
            flight.Update(0.01f);
            t += 0.01f;
            if (flight.IsFinished())
                break;
        }
        return t;
    }

    std::vector<std::string> sounds_;
    std::vector<std::unique_ptr<QuestItem>> items_;

private:
    // Opaque squares of 45 and 18 pixels (about 300 and 50 points at 15 %)
    // and a picture with no opaque pixel.
    static void WriteOwnPictures()
    {
        // Set before the writing begins, so a failed write is not tried again by the next test.
        static bool written = false;
        if (written)
            return;
        written = true;
        const auto write = [](const std::string& name, int w, int h, unsigned char a) {
            // Starts with all four bytes of a pixel at 255, then overwrites the fourth one, the
            // alpha, from index 3 on. The cast widens the first factor, so the whole product is
            // computed as size_t.
            std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4, 255);
            for (std::size_t i = 3; i < pixels.size(); i += 4)
                pixels[i] = a;
            ASSERT_TRUE(Render::WritePngBgraBottomUp(Folder().Path() + "/" + name, w, h, pixels.data()));
        };
        write("f45.png", 45, 45, 255);
        write("f18.png", 18, 18, 255);
        write("clear.png", 16, 16, 0);
        // The stream is a temporary that closes at the end of this statement, so the list is
        // complete on disk when LoadResourceFile opens it. The ids carry the prefix auto_Air_,
        // while the tests name the pictures without it, as in "f45".
        std::ofstream(Folder().Path() + "/flights_list.xml", std::ios::binary)
            << "<Resources><Textures2D group='FlightTests' basePath='" << Folder().Path() << "/'>"
            << "<texture2D id='auto_Air_f45' path='f45.png' biteMask='true'/>"
            << "<texture2D id='auto_Air_f18' path='f18.png' biteMask='true'/>"
            << "<texture2D id='auto_Air_clear' path='clear.png' biteMask='true'/>"
            << "</Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(Folder().Path() + "/flights_list.xml");
        Core::resourceManager.UploadGroup("FlightTests");
    }
};

// The target is the origin plus the slot offset times the scale. With the default scale,
// Panel(500, 50) gives 500 + 10 * 0.5 = 505 and 50 - 4 * 0.5 = 48.
FlightPanel Panel(float x, float y, float scale = 0.5f)
{
    FlightPanel panel;
    panel.slot = IPoint(10, -4);
    panel.scaleX = panel.scaleY = scale;
    panel.origin = FPoint(x, y);
    return panel;
}

TEST_F(FoundFlights, PanelIsTheSplitItemsSlotScaleAndPosition)
{
    QuestItem& piece = Item("piece", "q66small", 100, 100);
    // The two zooms differ so that swapped axes would show: the slot (12, -6) becomes (6, -1.5),
    // and from (500, 40) the target is (506, 38.5).
    QuestItemDescriptor& d = Parse(Picture("split", "q66square", 500, 40, "xZoom='0.5' yZoom='0.25'"));
    QuestSplitItem split(&d, "split");
    split.AddPiece(&piece, IPoint(12, -6));
    const FlightPanel panel = PanelOf(split, piece);
    EXPECT_EQ(panel.slot, IPoint(12, -6));
    EXPECT_EQ(panel.Target(), FPoint(506.0f, 38.5f));
    // An item that is not a piece lands on the origin.
    EXPECT_EQ(PanelOf(split, Item("other", "q66small", 0, 0)).Target(), FPoint(500.0f, 40.0f));
}

TEST_F(FoundFlights, FlightRisesTravelsWhitensAndLandsOnce)
{
    // Pure red leaves green and blue at 0, so the change to white can be followed in the green
    // channel.
    QuestItem& item = Item("piece", "q66square", 200, 200, "color='#FF0000'");
    const FlightPanel panel = Panel(500, 50);
    QuestFoundController flight(nullptr, item, panel);
    EXPECT_TRUE(item.IsInFlight());
    EXPECT_EQ(flight.GetPhase(), 0);
    // One key more than the direct path in ItemNearItsSlotSkipsTheRise has.
    EXPECT_EQ(flight.GetPath().keys().size(), 3u);
    // 15 % of the 1024 opaque pixels, as offsets from the picture's centre.
    EXPECT_NEAR(static_cast<float>(flight.GetSparklePoints().size()), 154.0f, 45.0f);
    // The ranges are half open because offsets from the centre of a picture 32 pixels wide run
    // from -16 to 15.
    for (const FPoint& p : flight.GetSparklePoints())
        EXPECT_TRUE(p.x >= -16 && p.x < 16 && p.y >= -16 && p.y < 16) << p.x << "," << p.y;

    QuestItemDescriptor& d = *item.GetDescriptor();
    float t = 0.0f;
    bool sawTint = false;
    // The rise takes 0.6 s and the travel 1.5 s. The loop stops 0.02 s short of their sum, so the
    // rounding error gathered in t cannot carry it past the landing, and the flight must still be
    // unfinished at each step.
    while (t < 0.6f + 1.5f - 0.02f) {
        flight.Update(0.01f);
        t += 0.01f;
        EXPECT_FALSE(flight.IsFinished());
        // A value strictly between 0 and 255 shows that the colour is blended during the travel
        // and not switched at the landing.
        if (flight.GetPhase() == 1 && d.GetColor().g > 0 && d.GetColor().g < 255)
            sawTint = true;
    }
    EXPECT_TRUE(sawTint);
    EXPECT_TRUE(sounds_.empty());
    t += RunToEnd(flight);
    EXPECT_TRUE(flight.IsArrived());
    EXPECT_EQ(Count("ISpyItemArrive"), 1);
    EXPECT_NEAR(t, 2.1f + 0.75f, 0.6f);  // then the trail dies out
    EXPECT_FALSE(item.IsInFlight());
    // It lies in its slot, at the slot's scale, white.
    EXPECT_NEAR(d.GetPosition().x, panel.Target().x, 0.01f);
    EXPECT_NEAR(d.GetPosition().y, panel.Target().y, 0.01f);
    EXPECT_NEAR(d.GetXZoom(), 0.5f, 0.001f);
    EXPECT_EQ(d.GetColor().r, 255);
    EXPECT_EQ(d.GetColor().g, 255);
    EXPECT_EQ(d.GetColor().b, 255);
    // The flight may end while the item is still fading out or after it was hidden; both are
    // accepted, but its alpha has to be 0 in either case.
    EXPECT_TRUE(item.IsFadingOut() || !item.IsVisible());
    EXPECT_EQ(d.GetAlpha(), 0);
    // Updates after the end change nothing and sound nothing more.
    flight.Update(0.1f);
    flight.IsFinished();
    EXPECT_EQ(Count("ISpyItemArrive"), 1);
}

TEST_F(FoundFlights, ItemNearItsSlotSkipsTheRise)
{
    // The item starts about 2.2 points from its target, and the constructor alone decides for the
    // short path: the phase is checked before any Update.
    QuestItem& item = Item("piece", "q66square", 503, 47);
    const FlightPanel panel = Panel(500, 50);  // the target is (505, 48)
    QuestFoundController flight(nullptr, item, panel);
    EXPECT_EQ(flight.GetPhase(), 1);
    ASSERT_EQ(flight.GetPath().keys().size(), 2u);
    EXPECT_EQ(flight.GetPath().keys().front().value, FPoint(503, 47));
    EXPECT_EQ(flight.GetPath().keys().back().value, FPoint(505, 48));
}

TEST_F(FoundFlights, PictureWithoutOpaquePixelsHasNoSparklesNorSparks)
{
    QuestItem& clear = Item("clear", "clear", 200, 200);
    QuestFoundController flight(nullptr, clear, Panel(500, 50));
    EXPECT_TRUE(flight.GetSparklePoints().empty());
    QuestItem& source = Item("bag", "q66large", 300, 300);
    // Sparks need opaque points at both ends. Here the source has them and the target has none;
    // fromClear below turns that round.
    QuestFoundControllerByParts parts(source, Panel(500, 50), clear, nullptr);
    EXPECT_TRUE(parts.GetSparks().empty());
    QuestFoundControllerByParts fromClear(clear, Panel(500, 50), Item("t", "f45", 0, 0), nullptr);
    EXPECT_TRUE(fromClear.GetSparks().empty());
}

TEST_F(FoundFlights, PartsFlightFlagsAQuarterOfManyTargetPointsAndAllOfFew)
{
    struct Case {
        const char* target;
        float expected;  // share of flagged sparks
        float tolerance;
    };
    // At 15 % the 2025 pixels of f45 give about 304 points and the 324 of f18 about 49. The first
    // counts as many and has a quarter of its sparks flagged, within 0.06 because the choice is
    // random; the second has all flagged, so it gets no tolerance.
    for (const Case& c : {Case{"f45", 0.25f, 0.06f}, Case{"f18", 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.target);
        QuestItem& source = Item("bag", "q66large", 300, 300);
        QuestItem& target = Item("t", c.target, 100, 100);
        QuestFoundControllerByParts parts(source, Panel(500, 50), target, nullptr);
        EXPECT_FALSE(target.IsVisible());
        EXPECT_TRUE(target.IsInFlight());
        // Stops the test when there are too few sparks for a share to mean much, and keeps the
        // division below from having a zero divisor.
        ASSERT_GT(parts.GetSparks().size(), 100u);
        int flagged = 0;
        float maxX = -1e9f;
        for (const PartSpark& s : parts.GetSparks()) {
            flagged += s.IsFlagged();
            maxX = std::max(maxX, s.GetStart().x);
        }
        EXPECT_NEAR(static_cast<float>(flagged) / static_cast<float>(parts.GetSparks().size()), c.expected,
                    c.tolerance);
        // The rightmost leaves first: the rise grows with the distance from it.
        for (const PartSpark& s : parts.GetSparks()) {
            const float d = maxX - s.GetStart().x;
            // The bounds are a base of 0.4 to 1 s plus 0.4 s per 100 points of distance, scaled by
            // 0.9 to 1.1. A spark 50 points left of the rightmost may rise for 0.58 to 1.22 s, the
            // rightmost itself for 0.4 to 1 s.
            EXPECT_GE(s.GetRiseTime(), 0.4f + 0.9f * d / 100.0f * 0.4f - 1e-4f);
            EXPECT_LE(s.GetRiseTime(), 1.0f + 1.1f * d / 100.0f * 0.4f + 1e-4f);
        }
    }
}

TEST_F(FoundFlights, PartsFlightSoundsAtHalfASecondAndEndsAtFourSeconds)
{
    QuestItem& source = Item("bag", "q66large", 300, 300);
    QuestItem& target = Item("t", "f18", 100, 100);
    QuestFoundControllerByParts parts(source, Panel(500, 50), target, nullptr);
    float t = 0.0f;
    while (t < 0.49f) {
        parts.Update(0.01f);
        t += 0.01f;
        EXPECT_FALSE(parts.IsFinished());
    }
    EXPECT_EQ(Count("ISpyItemArrive"), 0);
    // Carries the flight over the half second, with a step longer than the loop's so that rounding
    // in the sum does not matter.
    parts.Update(0.02f);
    parts.IsFinished();
    EXPECT_EQ(Count("ISpyItemArrive"), 1);
    EXPECT_LT(source.GetDescriptor()->GetAlpha(), 255);
    t += 0.02f + RunToEnd(parts);
    EXPECT_NEAR(t, 4.0f, 0.02f);
    EXPECT_FALSE(target.IsInFlight());
    EXPECT_EQ(Count("ISpyItemArrive"), 1);
}

TEST_F(FoundFlights, CompleteLeavesAlphaZeroAndNothingInFlight)
{
    QuestItem& item = Item("piece", "q66square", 200, 200);
    QuestFoundController flight(nullptr, item, Panel(500, 50));
    // Well inside the 0.6 s rise, so Complete has to supply the whole rest of the flight. The
    // by-parts flight below is also stopped at 0.3 s, before its arrival sound is due.
    flight.Update(0.3f);
    flight.Complete();
    EXPECT_EQ(item.GetDescriptor()->GetAlpha(), 0);
    EXPECT_FALSE(item.IsInFlight());
    EXPECT_FALSE(item.IsVisible());

    QuestItem& source = Item("bag", "q66large", 300, 300);
    QuestItem& target = Item("t", "f18", 100, 100);
    QuestFoundControllerByParts parts(source, Panel(500, 50), target, nullptr);
    parts.Update(0.3f);
    parts.Complete();
    EXPECT_EQ(source.GetDescriptor()->GetAlpha(), 0);
    EXPECT_EQ(target.GetDescriptor()->GetAlpha(), 0);
    EXPECT_FALSE(target.IsInFlight());
}

TEST_F(FoundFlights, WaypointSearchIsBounded)
{
    // A midpoint above y 560 can never be lifted into the box: after 100
    // draws the last offset is clamped.
    math::SeedRand(11);
    // The midpoint is (400, 590), 30 above the upper bound of 560, so the result shows the clamp.
    const FPoint high = QuestFoundController::PickWaypoint(FPoint(300, 580), FPoint(500, 600));
    EXPECT_EQ(high.y, 560.0f);
    EXPECT_GT(high.x, 100.0f);
    EXPECT_LE(high.x, 700.0f);
    math::SeedRand(11);
    // Skips the 200 numbers that 100 tries of two draws consume. The number after them must also
    // be the next one after PickWaypoint, which pins down how many draws the search makes.
    for (int i = 0; i < 200; ++i)
        math::Rand();
    const int next = math::Rand();
    math::SeedRand(11);
    QuestFoundController::PickWaypoint(FPoint(300, 580), FPoint(500, 600));
    EXPECT_EQ(math::Rand(), next);

    // A reachable box: the point is accepted inside it.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        math::SeedRand(seed);
        // The midpoint (350, 100) lies 50 below the lower bound of 150, so an offset has to move
        // it before it can be accepted.
        const FPoint p = QuestFoundController::PickWaypoint(FPoint(200, 100), FPoint(500, 100));
        EXPECT_TRUE(p.x > 100 && p.x <= 700 && p.y >= 150 && p.y <= 560) << p.x << "," << p.y;
    }
}

TEST_F(FoundFlights, FlightDrawsItsSparklesAroundThePicture)
{
    QuestItem& item = Item("piece", "q66large", 400, 300);
    QuestFoundController flight(nullptr, item, Panel(600, 100, 1.0f));
    ClearScreen();
    flight.Update(0.01f);
    flight.Draw();
    // Additive orange dots over black within the picture's square, nothing far away.
    bool lit = false;
    for (int y = 260; y < 340 && !lit; y += 2)
        for (int x = 360; x < 440 && !lit; x += 2)
            lit = (Pixel(x, y) & 0x00FF0000u) != 0;
    EXPECT_TRUE(lit);
    EXPECT_EQ(Pixel(100, 500), 0xFF000000u);
}

TEST_F(FoundFlights, LightsCircleForTwoSecondsAtHalfSpeed)
{
    GUI::Widget screen("QuestWidgetName");
    QuestLightsController lights(FPoint(478, 72), &screen, 0.5f);
    EXPECT_EQ(lights.name, "QuestLightsController");
    ASSERT_EQ(lights.GetXs().keys().size(), 17u);
    EXPECT_EQ(lights.GetXs().keys().front().value, 478.0f);
    // The x path begins at the centre, and the last keys of the two paths together lie 35 from it.
    const float r = std::hypot(lights.GetXs().keys().back().value - 478.0f, lights.GetYs().keys().back().value - 72.0f);
    EXPECT_NEAR(r, 35.0f, 0.01f);
    // At speed 0.5 the light lasts 1 / 0.5 = 2 s. These steps reach 1.99 s; the last one is 0.011
    // s, so that the sum passes 2 s in spite of rounding.
    for (int i = 0; i < 199; ++i) {
        lights.Update(0.01f);
        ASSERT_FALSE(lights.IsFinished()) << i;
    }
    lights.Update(0.011f);
    EXPECT_TRUE(lights.IsFinished());
}

}  // namespace
