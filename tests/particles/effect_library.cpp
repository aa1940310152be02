#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Log.h"
#include "foundation/PackedTextures.h"
#include "particles/BinaryStream.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleSystemVer1.h"
#include "particles/ParticleSystemVer2.h"
#include "support/FileText.h"
#include "support/TarBuilder.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// An emitter that ends by itself: 2 particles of 0.5 s, stopping at 1 s.
const char* const kBurst = "<ParticleSystem name='b' numOfParticles='2' lifeInitial='0.5' "
                           "needStartDeadCounter='true' deadCountTime='1'/>";
const char* const kGlow = "<ParticleSystem name='g' numOfParticles='3' emitterType='ellipse' ellipseRHor='4'/>";

std::string EffectsXml(int version, const std::string& effects)
{
    return "<Effects version='" + std::to_string(version) + "'>" + effects + "</Effects>";
}

std::string Effect(const std::string& name, const std::string& emitters)
{
    return "<Effect name='" + name + "'>" + emitters + "</Effect>";
}

class EffectLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = fs::current_path();
        fs::current_path(dir_.Path());
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
        Lib().Clear();
    }
    void TearDown() override
    {
        Lib().Clear();
        Log::Instance().Close();
        fs::current_path(saved_);
    }
    static EffectLibrary& Lib() { return EffectLibrary::Instance(); }
    int LogCount(const std::string& piece) const
    {
        const std::string text = ReadFile(dir_.Path() + "/log.htm");
        int count = 0;
        for (std::size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + 1))
            ++count;
        return count;
    }
    // The binary form of the whole library, as the saver writes it.
    std::string SavedBinary(const std::string& name = "dump.pbi")
    {
        EXPECT_TRUE(Lib().Save(name));
        return ReadFile(name);
    }

    testsupport::TempFolder dir_{"vantorel-effects-"};
    fs::path saved_;
};

TEST_F(EffectLibraryTest, TwinIsReadInsteadOfTheXmlFile)
{
    WriteFile("fx.xml", EffectsXml(2, Effect("FromXml", kGlow)));
    EXPECT_TRUE(Lib().Load("fx.xml", "Menu"));
    ASSERT_NE(Lib().Find("FromXml"), nullptr);
    EXPECT_EQ(Lib().Find("FromXml")->group, "Menu");
    EXPECT_EQ(Lib().Find("FromXml")->Emitters().size(), 1u);

    // Its twin, saved under another name, wins from now on.
    Lib().Find("FromXml")->name = "Twin";
    const std::string twin = SavedBinary();
    Lib().Clear();
    WriteFile("fx.pbi", twin);
    EXPECT_TRUE(Lib().Load("fx.xml", "Common"));
    EXPECT_EQ(Lib().Find("FromXml"), nullptr);
    EXPECT_NE(Lib().Find("Twin"), nullptr);
    EXPECT_EQ(Lib().GetCurrentGroup(), "Common");

    // A path without a three-letter extension still loses three characters.
    EXPECT_EQ(EffectLibrary::TwinPath("effects"), "effepbi");
    EXPECT_EQ(EffectLibrary::TwinPath("a.x"), "pbi");
}

TEST_F(EffectLibraryTest, TwinInsideATarPack)
{
    WriteFile("src.xml", EffectsXml(2, Effect("Packed", kBurst)));
    ASSERT_TRUE(Lib().Load("src.xml", "Common"));
    const std::string twin = SavedBinary();
    Lib().Clear();
    WriteFile("fxpack.tar", testsupport::MakeTar({{"packed/fx.pbi", twin}}));
    ASSERT_TRUE(PackedTextures::Instance().MountTar("fxpack.tar", 1));
    EXPECT_TRUE(Lib().Load("packed/fx.xml", "Common"));
    EXPECT_NE(Lib().Find("Packed"), nullptr);
}

TEST_F(EffectLibraryTest, UnsupportedVersionsAndMissingFiles)
{
    WriteFile("v3.xml", EffectsXml(3, Effect("A", kGlow)));
    WriteFile("v0.xml", EffectsXml(0, Effect("A", kGlow)));
    WriteFile("none.xml", "<Effects>" + Effect("A", kGlow) + "</Effects>");
    BinaryWriter v3;
    v3.WriteInt(3);
    v3.WriteInt(0);
    ASSERT_TRUE(v3.SaveFile("v3b.pbi"));
    for (const char* path : {"v3.xml", "v0.xml", "none.xml", "v3b.pbi"}) {
        EXPECT_FALSE(Lib().Load(path, "Common")) << path;
        EXPECT_EQ(LogCount(std::string("Unsupported effect version: ") + path), 1) << path;
    }
    EXPECT_EQ(Lib().Count(), 0u);
    EXPECT_FALSE(Lib().Load("missing.xml", "Common"));
    EXPECT_EQ(LogCount("Cannot find file &quot;missing.xml&quot;") + LogCount("Cannot find file \"missing.xml\""), 1);
}

TEST_F(EffectLibraryTest, FirstPrototypeOfANameWins)
{
    WriteFile("one.xml", EffectsXml(2, Effect("Spark", kGlow) + Effect("Spark", kBurst + std::string(kBurst)) +
                                           "<Effect>" + kGlow + "</Effect>" + Effect("Empty", "")));
    WriteFile("two.xml", EffectsXml(2, Effect("Spark", kBurst) + Effect("Other", kBurst)));
    EXPECT_TRUE(Lib().Load("one.xml", "Common"));
    EXPECT_TRUE(Lib().Load("two.xml", "Common"));
    EXPECT_EQ(Lib().Count(), 3u); // Spark, Empty, Other; the nameless one is skipped
    EXPECT_EQ(Lib().Find("Spark")->Emitters().size(), 1u);
    EXPECT_TRUE(Lib().Find("Spark")->IsEndless());
    EXPECT_EQ(LogCount("one.xml: effect"), 1);
    EXPECT_EQ(LogCount("two.xml: effect"), 1);
    EXPECT_EQ(LogCount("Spark&quot; already exist!") + LogCount("Spark\" already exist!"), 2);

    // An effect without emitters finishes at its reset.
    std::unique_ptr<ParticleEffect> copy = Lib().Copy("Empty");
    copy->Reset();
    EXPECT_TRUE(copy->finished);
}

TEST_F(EffectLibraryTest, TwoFilesReadAtOnceKeepOneOfEachName)
{
    std::string effects;
    for (int i = 0; i < 40; ++i)
        effects += Effect("E" + std::to_string(i), kBurst);
    WriteFile("a.xml", EffectsXml(2, effects));
    WriteFile("b.xml", EffectsXml(2, effects));
    std::thread other([] { EffectLibrary::Instance().Load("b.xml", "B"); });
    Lib().Load("a.xml", "A");
    other.join();
    EXPECT_EQ(Lib().Count(), 40u);
    EXPECT_EQ(LogCount("already exist!"), 40);
}

TEST_F(EffectLibraryTest, MissingNameIsLoggedOncePerLookup)
{
    EXPECT_EQ(Lib().GetEffect("Nope"), nullptr);
    EXPECT_EQ(Lib().GetEffect("Nope"), nullptr);
    EXPECT_EQ(Lib().Find("Nope"), nullptr);
    Lib().UploadEffectResources("Nope");
    EXPECT_EQ(LogCount("Effect &quot;Nope&quot; not found!") + LogCount("Effect \"Nope\" not found!"), 2);
}

TEST_F(EffectLibraryTest, SaveByExtensionAndReadBackEqual)
{
    WriteFile("fx.xml", EffectsXml(2, Effect("Burst", kBurst) + Effect("Glow", kGlow + std::string(kBurst)) +
                                          Effect("Empty", "")));
    ASSERT_TRUE(Lib().Load("fx.xml", "Common"));
    const std::string binary = SavedBinary("OUT.PBI");
    BinaryReader check(std::vector<std::uint8_t>(binary.begin(), binary.end()));
    EXPECT_EQ(check.ReadInt(), 2);
    EXPECT_EQ(check.ReadInt(), 3);
    EXPECT_FALSE(Lib().Save("out.txt"));
    EXPECT_FALSE(fs::exists("out.txt"));
    ASSERT_TRUE(Lib().Save("back.Xml"));

    Lib().Clear();
    ASSERT_TRUE(Lib().ReadBinaryFile("OUT.PBI", "Common"));
    EXPECT_EQ(SavedBinary(), binary);
    Lib().Clear();
    ASSERT_TRUE(Lib().ReadXmlFile("back.Xml", "Common"));
    EXPECT_EQ(SavedBinary(), binary);
}

TEST_F(EffectLibraryTest, SaveRefusesAVersionOneEmitter)
{
    WriteFile("old.xml", EffectsXml(1, Effect("Old", "<ParticleSystem/>")));
    ASSERT_TRUE(Lib().Load("old.xml", "Common"));
    EXPECT_EQ(Lib().Find("Old")->Emitters()[0]->GetVersion(), 1);
    EXPECT_FALSE(Lib().Save("old.pbi"));
    EXPECT_FALSE(fs::exists("old.pbi"));
    EXPECT_EQ(LogCount("Old"), 1);
}

TEST_F(EffectLibraryTest, ReloadAssignsInPlace)
{
    WriteFile("fx.xml", EffectsXml(2, Effect("A", kBurst) + Effect("B", kGlow)));
    ASSERT_TRUE(Lib().Load("fx.xml", "Common"));
    ParticleEffect* a = Lib().GetEffect("A");
    ParticleEffect* b = Lib().GetEffect("B");

    // A file in which A has two emitters and C is new.
    Lib().Clear();
    WriteFile("new.xml", EffectsXml(2, Effect("A", kGlow + std::string(kGlow)) + Effect("C", kBurst)));
    ASSERT_TRUE(Lib().Load("new.xml", "Common"));
    const std::string reload = SavedBinary();
    Lib().Clear();
    ASSERT_TRUE(Lib().Load("fx.xml", "Common"));
    a = Lib().GetEffect("A");
    b = Lib().GetEffect("B");
    WriteFile("reload.pbi", reload);
    const int errors = LogCount("ERROR");
    Lib().ReloadBinary("reload.pbi", "Common");
    EXPECT_EQ(LogCount("ERROR"), errors);
    EXPECT_EQ(Lib().GetEffect("A"), a);
    EXPECT_EQ(a->Emitters().size(), 2u);
    EXPECT_EQ(Lib().GetEffect("B"), b);
    EXPECT_NE(Lib().Find("C"), nullptr);
    EXPECT_EQ(Lib().Count(), 3u);
}

TEST_F(EffectLibraryTest, DamagedBinaryFilesAreRefusedWhole)
{
    WriteFile("fx.xml", EffectsXml(2, Effect("A", kBurst) + Effect("B", kGlow)));
    ASSERT_TRUE(Lib().Load("fx.xml", "Common"));
    const std::string whole = SavedBinary();
    Lib().Clear();
    int refused = -2; // the two shortest cuts hold no version yet
    for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
        WriteFile("cut.pbi", whole.substr(0, cut));
        EXPECT_FALSE(Lib().ReadBinaryFile("cut.pbi", "Common")) << cut;
        Lib().ReloadBinary("cut.pbi", "Common");
        EXPECT_EQ(Lib().Count(), 0u) << cut;
        ++refused;
    }
    // A count far above what the bytes could hold, and a huge name length.
    std::string garbled = whole;
    garbled[7] = 0x7F;
    WriteFile("count.pbi", garbled);
    EXPECT_FALSE(Lib().ReadBinaryFile("count.pbi", "Common"));
    garbled = whole;
    garbled[11] = 0x01; // name length of the first record above 16 MiB
    WriteFile("name.pbi", garbled);
    EXPECT_FALSE(Lib().ReadBinaryFile("name.pbi", "Common"));
    EXPECT_EQ(Lib().Count(), 0u);
    EXPECT_GE(LogCount("Damaged effect file &quot;cut.pbi&quot;") + LogCount("Damaged effect file \"cut.pbi\""),
              refused);
    EXPECT_EQ(LogCount("name.pbi"), 1);
}

} // namespace

namespace {

TEST_F(EffectLibraryTest, SampleEffects)
{
    fs::current_path(VANTOREL_SAMPLE_DIR);
    const bool loaded = Lib().Load("Effects.xml", "Common");
    fs::current_path(dir_.Path());
    ASSERT_TRUE(loaded);
    // With the Earth mirror's two, the Fire book games' three, the quest pads' two, the Air
    // movie's, the Air cogs' four, the book's five, the Water quest objects' seven, the main
    // menu's three, the wizard's six, the menu scene's twelve and the ending's three.
    EXPECT_EQ(Lib().Count(), 77u);
    // The shark's pass and the light's trail run on; the clicks' and the hand's end.
    for (const char* name : {"akula_pass", "MenuDustTrail"})
        EXPECT_TRUE(Lib().Find(name)->IsEndless()) << name;
    for (const char* name : {"akula_1", "akula_2", "Wizard_p1", "Wizard_p4", "Wizard_p5_1", "Wizard_p5_4"})
        EXPECT_FALSE(Lib().Find(name)->IsEndless()) << name;
    // The laminating page's edge shower ends by itself.
    EXPECT_FALSE(Lib().Find("laminating_page_2")->IsEndless());
    // The faeries' show burst ends by itself; her wand's and wings' effects run on.
    EXPECT_FALSE(Lib().Find("FaerieShow")->IsEndless());
    EXPECT_TRUE(Lib().Find("AirWand")->IsEndless());
    EXPECT_TRUE(Lib().Find("AirWings")->IsEndless());
    EXPECT_FALSE(Lib().Find("Burst")->IsEndless());
    // The main menu scene's: the steady glow and the candle's flame never end.
    for (const char* name : {"MenuGlowSpot", "MenuCandleFlame"})
        EXPECT_TRUE(Lib().Find(name)->IsEndless()) << name;
    // The menu's book trail and logo light run until told to finish; the candle's flare ends.
    for (const char* name : {"BookFlyEffect", "4_light"})
        EXPECT_TRUE(Lib().Find(name)->IsEndless()) << name;
    EXPECT_FALSE(Lib().Find("CandleStart")->IsEndless());
    for (const char* name : {"MenuGlowPulse", "MenuSparkle", "MenuClickBurst"})
        EXPECT_FALSE(Lib().Find(name)->IsEndless()) << name;
    EXPECT_TRUE(Lib().Find("FishBubbles")->IsEndless());
    EXPECT_TRUE(Lib().Find("Glow")->IsEndless());
    EXPECT_TRUE(Lib().Find("loader_end")->IsEndless());
    // The flights' trail and the hints' glows run until told to finish; the mark's flash ends.
    for (const char* name : {"ISpyFly", "ISpyHint", "SpotTheDifferenceHint"})
        EXPECT_TRUE(Lib().Find(name)->IsEndless()) << name;
    EXPECT_FALSE(Lib().Find("SpotTheDifferenceFlameFinish")->IsEndless());
    // The quest's item trail and slot light run until told to finish; a split item's burst ends.
    for (const char* name : {"QuestTrack", "QuestTrackRound"})
        EXPECT_TRUE(Lib().Find(name)->IsEndless()) << name;
    EXPECT_FALSE(Lib().Find("QuestFinishTask")->IsEndless());
    // The mosaic's hint trail runs until told to finish; its glitter ends.
    EXPECT_TRUE(Lib().Find("MosaicFly")->IsEndless());
    EXPECT_FALSE(Lib().Find("MosaicGrid")->IsEndless());
    // The typed letter's sparkle and the cards' effect layers run until told to finish.
    for (const char* name : {"text_print", "CardAirWind", "CardFireSparks", "CardEarthDust", "CardWaterBubbles"})
        EXPECT_TRUE(Lib().Find(name)->IsEndless()) << name;
    const auto* ring = dynamic_cast<const ParticleSystemVer2*>(Lib().Find("RingSparks")->Emitters().at(0).get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->emitterType, EMITTER_MASK);
    EXPECT_FALSE(ring->mask.Buckets().empty());
    const auto* sheet = dynamic_cast<const ParticleSystemVer2*>(Lib().Find("SheetSparks")->Emitters().at(0).get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isAnimation);
    EXPECT_EQ(LogCount("ERROR"), 0);

    // The burst ends by itself.
    std::unique_ptr<ParticleEffect> burst = Lib().Copy("Burst");
    burst->Reset();
    for (int i = 0; i < 30 && !burst->finished; ++i)
        burst->Update(0.1f);
    EXPECT_TRUE(burst->finished);
}

} // namespace
