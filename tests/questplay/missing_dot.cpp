// Without the dot picture (no resource list names "Adot"), the flights still
// run to their end, but draw no sparkle dots and build no sparks; nothing is
// logged beyond the resource manager's own line about the picture.

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestObject.h"
#include "game/quest/screen/QuestFoundController.h"
#include "particles/EffectLibrary.h"
#include "quest/quest_fixture.h"

namespace {

using MissingDot = questtest::QuestTest;

TEST_F(MissingDot, FlightsRunWithoutDotsOrSparks)
{
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    EffectLibrary::Instance().Load("Effects.xml", "Common");
    math::SeedRand(4);
    const int errorsBefore = log_.Count("ERROR");
    QuestItem item(&Parse(Picture("piece", "q66large", 400, 300)));
    item.SetVisible(true);
    FlightPanel panel;
    panel.origin = FPoint(600, 100);
    QuestFoundController flight(nullptr, item, panel);
    QuestItem source(&Parse(Picture("bag", "q66large", 200, 200)));
    QuestItem target(&Parse(Picture("t", "q66square", 100, 100)));
    QuestFoundControllerByParts parts(source, panel, target, nullptr);
    EXPECT_TRUE(parts.GetSparks().empty());

    float t = 0.0f;
    bool flightDone = false, partsDone = false;
    for (; t < 6.0f && !(flightDone && partsDone); t += 0.05f) {
        flight.Update(0.05f);
        parts.Update(0.05f);
        flightDone = flightDone || flight.IsFinished();
        partsDone = partsDone || parts.IsFinished();
        flight.Draw();
        parts.Draw();
    }
    EXPECT_TRUE(flightDone);
    EXPECT_TRUE(partsDone);
    // The picture is reported by the resource manager; nothing else is (the
    // arrival sound is missing too here: the fixture reads no sound list).
    EXPECT_GT(log_.Count("Adot"), 0);
    EXPECT_EQ(log_.Count("ERROR") - errorsBefore, log_.Count("Adot") + log_.Count("Sample not found"));
    EffectLibrary::Instance().Clear();
}

}  // namespace
