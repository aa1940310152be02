// The difficulty exponent adapting to the player's times, and the scaling it
// drives.

#include <cmath>

#include <tinyxml.h>

#include "state_fixture.h"

namespace {

using statetest::StateTest;
using statetest::WriteFile;

// Steps that tell the bands apart: small 1, big 10, gameover 100.
const char kSettings[] = R"(<Difficulty K="1.1">
  <LevelChange small="1" big="10" gameover="100"/>
  <BookLimits>
    <Book b="40" c="60" d="80" e="90"/>
    <Book b="40" c="60" d="80" e="90"/>
    <Book b="40" c="60" d="80" e="90"/>
    <Book b="10" c="70" d="75" e="77"/>
  </BookLimits>
</Difficulty>)";

class Difficulty : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        WorkInInstallation();
    }

    // An empty string writes no settings file, which is how a test gets the missing-file case. The
    // player has a name and no saved variables, so level and exponent come from what the test
    // sets.
    std::unique_ptr<GameInfo> Start(const std::string& settings)
    {
        if (!settings.empty())
            WriteFile(install_ / "DifficultySettings.xml", settings);
        WriteFile(PlayerFile(), "<root><Players><Player name='Anna'/></Players></root>");
        auto info = MakeInfo();
        info->Load();
        return info;
    }

    // The exponent after one level at that time, from 0.
    static float After(GameInfo& info, float timeUsed)
    {
        // Starting from 0 makes the result equal to the step alone, so cases sharing one GameInfo
        // don't add up. The exponent the caller had is lost.
        info.SetDifficulty(0.0f);
        info.AdaptDifficulty(timeUsed);
        return info.GetDifficulty();
    }
};

TEST_F(Difficulty, TheTimeFallsIntoABandAndALimitBelongsToTheNextBand)
{
    auto info = Start(kSettings);
    const DifficultySettings settings = info->GetDifficultySettings();
    EXPECT_FLOAT_EQ(settings.K, 1.1f);
    EXPECT_FLOAT_EQ(settings.limits[0].c, 0.6f);
    EXPECT_FLOAT_EQ(settings.limits[3].e, 0.77f);

    // Level 20 is in the second element, 20 / 16 = 1, with limits 0.4, 0.6, 0.8 and 0.9. Below b
    // the step is +big, then +small, 0, -small and -big. The time 1.0 still gives -10; -gameover
    // applies above it, as 1.01 shows.
    info->SetLevel(20);
    const struct Case {
        float t;
        float exponent;
    } cases[] = {
        {0.0f, 10},  {0.3f, 10},  {0.4f, 1},    {0.5f, 1},    {0.6f, 0},     {0.7f, 0},      {0.8f, -1},
        {0.85f, -1}, {0.9f, -10}, {0.95f, -10}, {1.0f, -10}, {1.01f, -100}, {2.0f, -100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(After(*info, c.t), c.exponent) << "t = " << c.t;

    info->SetDifficulty(-2.5f);
    info->AdaptDifficulty(0.5f);
    EXPECT_EQ(info->GetDifficulty(), -1.5f) << "the step is added to the old exponent";
}

TEST_F(Difficulty, OnlyPathLevelsFromTenOnAdapt)
{
    auto info = Start(kSettings);
    info->SetLevel(9);
    EXPECT_EQ(After(*info, 0.3f), 0.0f);
    info->SetLevel(10);
    EXPECT_EQ(After(*info, 0.3f), 10.0f);

    // 64 is past the last element: its limits are Water's.
    info->SetLevel(64);
    // Water's limits are 0.1, 0.7, 0.75 and 0.77, so 0.3 gives +1 and 0.76 gives -1. With the
    // limits of the other three elements the same times would give +10 and 0.
    EXPECT_EQ(After(*info, 0.3f), 1.0f);
    EXPECT_EQ(After(*info, 0.76f), -1.0f);

    info->SetExtras(true);
    info->SetLevel(20);
    EXPECT_EQ(After(*info, 0.3f), 0.0f) << "Extras mode never adapts";
}

TEST_F(Difficulty, ScalingUsesThePowerAboveTheElementsFloor)
{
    // The c limit doubles as the floor of the scale: 50% for the first element and 70% for the
    // others.
    auto info = Start(R"(<D K="1.1"><BookLimits><Book c="50"/><Book c="70"/><Book c="70"/><Book c="70"/>
                         </BookLimits></D>)");
    info->SetDifficulty(-5.0f);
    info->SetLevel(3);
    // 1.1 to the power -5 is about 0.6209, so 100 becomes 62.09. That lies between the floors 50
    // and 70: level 3 keeps the power, level 16 is raised to 70.
    const float power = 100.0f * std::pow(1.1f, -5.0f);
    EXPECT_FLOAT_EQ(info->ScaleByDifficulty(100.0f), power);
    EXPECT_NEAR(power, 62.09f, 0.01f);
    info->SetLevel(16);
    EXPECT_FLOAT_EQ(info->ScaleByDifficulty(100.0f), 70.0f);
    info->SetLevel(64);
    EXPECT_FLOAT_EQ(info->ScaleByDifficulty(100.0f), 70.0f) << "64 takes the last element's floor";

    // Extras mode scales too, with the bonus element's floor: bonus 7 is Air.
    info->SetExtras(true);
    // Bonus elements are 8 levels long: 7 / 8 = 0 has the floor 50, 8 / 8 = 1 has 70, and 32 / 8 =
    // 4 is past the end and takes the last.
    info->SetLevel(7);
    EXPECT_FLOAT_EQ(info->ScaleByDifficulty(100.0f), power);
    info->SetLevel(8);
    EXPECT_FLOAT_EQ(info->ScaleByDifficulty(100.0f), 70.0f);
    info->SetLevel(32);
    EXPECT_FLOAT_EQ(info->ScaleByDifficulty(100.0f), 70.0f);
}

TEST_F(Difficulty, TheDeveloperModeLogsEachChange)
{
    auto info = Start(R"(<D><LevelChange small="0.1234567" big="2.5" gameover="1e-7"/>
                         <BookLimits><Book b="40" c="60" d="80" e="90"/></BookLimits></D>)");
    info->SetLevel(12);
    info->AdaptDifficulty(0.3f);
    EXPECT_EQ(LogCount("Уровень пройден"), 0) << "only in developer mode";

    info->SetGlobalBool("DevMode", true);
    info->SetDifficulty(1.5f);
    info->AdaptDifficulty(0.5f);
    info->AdaptDifficulty(0.99f);
    info->SetDifficulty(0.0f);
    info->AdaptDifficulty(2.0f);
    // 1.5 + 0.1234567 = 1.6234567 is logged with six significant digits, as 1.62346. Taking off
    // 2.5 at 99% then gives -0.876543, and the 1e-7 step shows the exponent form.
    EXPECT_EQ(LogCount(">Уровень пройден за 50% времени. Коэффициент сложности изменили с 1.5 на 1.62346<"), 1)
        << LogText();
    EXPECT_EQ(LogCount(">Уровень пройден за 99% времени. Коэффициент сложности изменили с 1.62346 на -0.876543<"),
              1);
    EXPECT_EQ(LogCount(">Уровень пройден за 200% времени. Коэффициент сложности изменили с 0 на -1e-07<"), 1);
}

TEST_F(Difficulty, MissingSettingsGiveOneAndZeros)
{
    auto info = Start("");
    EXPECT_EQ(LogCount("DifficultySettings.xml are missing"), 1);
    DifficultySettings settings = info->GetDifficultySettings();
    EXPECT_EQ(settings.K, 1.0f);
    EXPECT_EQ(settings.big, 0.0f);
    EXPECT_EQ(settings.limits[2].e, 0.0f);
    info->SetLevel(12);
    info->SetDifficulty(-3.0f);
    // With K 1 the power is 1 for any exponent, and the floors are 0, so 40 stays 40.
    EXPECT_EQ(info->ScaleByDifficulty(40.0f), 40.0f);
    // With zero limits 0.1 lands in the last band within the time, whose step big is 0 too, so the
    // exponent stays.
    info->AdaptDifficulty(0.1f);
    EXPECT_EQ(info->GetDifficulty(), -3.0f);

    // What a file leaves out, or gives as text that is no number, reads 0.
    settings = DifficultySettings::FromXml(nullptr);
    // No element at all gives K 0, unlike the K 1 that Load leaves when the file is missing.
    EXPECT_EQ(settings.K, 0.0f);
    TiXmlDocument document;
    document.Parse(R"(<D K="x2"><LevelChange big="3"/><BookLimits><Book b="50" c=" 60.5"/></BookLimits></D>)");
    settings = DifficultySettings::FromXml(document.RootElement());
    EXPECT_EQ(settings.K, 0.0f);
    EXPECT_EQ(settings.small, 0.0f);
    EXPECT_EQ(settings.big, 3.0f);
    // The blank before 60.5 doesn't stop it from being read as a number.
    EXPECT_FLOAT_EQ(settings.limits[0].c, 0.605f);
    EXPECT_EQ(settings.limits[0].d, 0.0f);
    EXPECT_EQ(settings.limits[1].b, 0.0f) << "a missing Book";
}

}  // namespace

// A switch for the run: "temp:DevMode" counts as developer mode everywhere,
// and the player file saved afterwards keeps the player's own "DevMode".
TEST_F(Difficulty, TheRunOnlySwitchIsDeveloperModeAndIsNeverSaved)
{
    auto info = Start(R"(<D><LevelChange small="1" big="10" gameover="100"/>
                         <BookLimits><Book b="40" c="60" d="80" e="90"/></BookLimits></D>)");
    info->SetLevel(12);
    EXPECT_FALSE(info->IsDeveloperMode());
    info->SetGlobalBool("temp:DevMode", true);
    EXPECT_TRUE(info->IsDeveloperMode());
    // The switch is a variable under its own name; turning it on leaves DevMode false.
    EXPECT_FALSE(info->GetGlobalBoolOrDef("DevMode", false));
    info->SetDifficulty(0.0f);
    info->AdaptDifficulty(0.5f);
    EXPECT_EQ(LogCount("Уровень пройден за 50% времени"), 1) << LogText();

    ASSERT_TRUE(info->Save());
    const std::string saved = statetest::ReadFile(PlayerFile());
    EXPECT_EQ(saved.find("temp:"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"(name="DevMode" type="bool" value="0")"), std::string::npos) << saved;
}
