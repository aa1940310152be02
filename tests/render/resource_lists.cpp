// Reading resource lists: sections, aliases, sheet frames, the kinds that are
// uploaded at once, samples, and lists that are missing or broken.

#include <gtest/gtest.h>

#include "foundation/files_fixture.h"
#include "render/LoadStep.h"
#include "render/TextureSheet.h"
#include "resource_support.h"

namespace {

using namespace resourcetest;

// The manager runs here on fakes that write down what they are asked to do, as texts like "up
// one", so the tests compare order as well as result. The log capture is a member and covers the
// whole test body.
class ResourceListTest : public ::testing::Test {
protected:
    // Writes the text to a file first, so the real path of reading a list from disk is used. A
    // test that loads twice passes a second name.
    void Load(const std::string& xml, const std::string& name = "list.xml") {
        fakes.manager.LoadResourceFile(WriteText(dir, name, xml));
    }
    Recorder& events() { return fakes.events(); }
    Core::ResourceManagerImpl& manager() { return fakes.manager; }

    testsupport::TempFolder dir{"vantorel-lists-"};
    ManagerWithFakes fakes;
    files_test::LogCapture log;
};

TEST_F(ResourceListTest, EveryResourcesRootIsReadInOrder) {
    Load(R"(<Resources><Textures><texture id="one" path="1.png"/></Textures></Resources>
            <Resources><Textures><texture id="two" path="2.png"/></Textures></Resources>)");
    // A reader that stopped at the first root would leave only "up one".
    const std::vector<std::string> expected = {"up one", "up two"};
    EXPECT_EQ(expected, events().Events());
}

TEST_F(ResourceListTest, AliasesPointAtTheirTargetAndTheFirstStays) {
    int steps = 0;
    Core::SetLoadStepHook([&steps] { ++steps; });
    Load(R"(<Resources><Textures upload="false">
        <texture id="a" path="a.png"/>
        <texture id="b" path="b.png"/>
        <texture id="#hero" aliasOf="#a"/>
        <texture id="hero" aliasOf="b"/>
        <texture id="chain" aliasOf="hero"/>
      </Textures></Resources>)");
    // The hook is global and refers to the local counter, so it is removed before the counter goes
    // out of scope.
    Core::SetLoadStepHook(nullptr);
    EXPECT_EQ(2, steps);  // alias entries make no step
    // Both entries name the same alias, since a leading # does not count. The first one, to a,
    // stays, and the later one to b is ignored.
    EXPECT_EQ(manager().GetTexture("a"), manager().GetTexture("hero"));
    // The chain is followed through hero to a.
    EXPECT_EQ(manager().GetTexture("a"), manager().GetTexture("#chain"));
    EXPECT_TRUE(manager().HasTexture("hero"));
}

TEST_F(ResourceListTest, AnAliasLoopIsCutAndTheIdMakesATextureOfItsOwn) {
    Load(R"(<Resources><Textures><texture id="p" aliasOf="q"/><texture id="q" aliasOf="p"/></Textures></Resources>)");
    // p leads to q and q back to p. The lookup gives up after a limited number of hops and makes a
    // texture under the id that was asked for.
    Render::Texture* texture = manager().GetTexture("p");
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ("p", texture->id);
    EXPECT_EQ(1, log.Count("Texture alias chain too long: p"));
    // The texture made for the loop is kept, so asking again gives the same object.
    EXPECT_EQ(texture, manager().GetTexture("p"));
}

TEST_F(ResourceListTest, UnknownSectionsAreNamed) {
    Load(R"(<Resources><Foo/><Fonts><font id="x"/></Fonts></Resources>)");
    EXPECT_EQ(1, log.Count("Unknown resource: Foo"));
    // Fonts is a known section name, so it must not be reported, even though this test expects
    // nothing of its entry.
    EXPECT_EQ(0, log.Count("Unknown resource: Fonts"));
}

TEST_F(ResourceListTest, ATextureNamedLikeASheetFrameBecomesThatFrame) {
    // The stored cut is 8 x 9 pixels at (1, 2), placed at (3, 4) inside a 16 x 16 frame.
    WriteText(dir, "atlas.xml", R"(<Frames frameWidth="16" frameHeight="16">
        <frame path="frames/hero.png" x="1" y="2" width="8" height="9" innerX="3" innerY="4"/>
      </Frames>)");
    Load("<Resources><Sheets group=\"Level\"><sheet path=\"" + dir / "atlas.png" + "\" xml=\"" + dir / "atlas.xml" +
         R"(" upload="true"/></Sheets>
        <Textures2D group="Level" basePath="frames\"><texture2D id="hero" path="hero.png" biteMask="1"/>
          <texture2D id="other" path="other.png"/></Textures2D></Resources>)");
    auto* hero = dynamic_cast<Render::PartialTexture*>(manager().GetTexture("hero"));
    ASSERT_NE(nullptr, hero);
    // basePath and path join to frames\hero.png, which still matches the frame frames/hero.png:
    // the two kinds of slash compare equal, while the texture keeps its path as written.
    EXPECT_EQ("frames\\hero.png", hero->path);
    EXPECT_EQ("hero", hero->id);
    EXPECT_EQ("Level", hero->group);
    // The attributes of the texture entry are applied to the frame as well; with biteMask set and
    // no limit given, the alpha limit is 1.
    EXPECT_TRUE(hero->biteMask);
    EXPECT_EQ(1, hero->alphaLimit);
    // The width is that of the whole frame, 16, not of the 8 pixels stored in the atlas.
    EXPECT_EQ(16, hero->width);
    // No frame has this path, so the entry stays an ordinary texture.
    EXPECT_EQ(nullptr, dynamic_cast<Render::PartialTexture*>(manager().GetTexture("other")));
    // The sheet is filed under its own group and is not found through Common.
    EXPECT_NE(nullptr, manager().FindSheet("", "Level"));
    EXPECT_EQ(nullptr, manager().FindSheet("", "Common"));
}

TEST_F(ResourceListTest, AddingToAnUploadedGroupResetsItsCount) {
    Load(R"(<Resources><Textures group="G" upload="false"><texture id="old" path="old.png"/></Textures></Resources>)");
    manager().UploadGroup("G");
    EXPECT_EQ(1, manager().GetTextureUploadCount("G"));
    Load(R"(<Resources><Textures group="G"><texture id="new" path="new.png"/></Textures></Resources>)", "more.xml");
    // The new texture is uploaded at once, yet the group's count falls from 1 to 0, because the
    // group as a whole has changed since its last upload.
    EXPECT_EQ(0, manager().GetTextureUploadCount("G"));
    EXPECT_EQ(1, events().Count("up new"));
}

TEST_F(ResourceListTest, LaterKindsUploadAtOnceInCommonAndWithTheirGroupElsewhere) {
    Load(R"(<Resources>
        <Shaders><shader id="s1" vs="a.vs"/><shader id="broken" fail="1"/></Shaders>
        <Shaders group="L"><program id="s2"/></Shaders>
        <StreamingAnimations><animation id="st1" path="movie.ogv"/></StreamingAnimations>
        <StreamingAnimations group="L"><animation id="st2"/></StreamingAnimations>
        <ModelAnimations><animation id="m1"/><animation id="m2" group="L"/></ModelAnimations>
      </Resources>)");
    // Entries without a group belong to Common and go up while the list is read. Those of group L
    // leave no event yet, and neither does the shader that failed.
    const std::vector<std::string> atOnce = {"shader up s1", "stream up st1", "model up m1"};
    EXPECT_EQ(atOnce, events().Events());
    // The shader is already known by its id although its upload is still to come.
    EXPECT_TRUE(manager().HasShader("s2"));
    EXPECT_FALSE(manager().HasShader("broken"));
    // Cleared so that the next comparison sees only what UploadGroup does.
    events().Clear();
    manager().UploadGroup("L");
    // Within a group the order is fixed by kind: streaming animations, then model animations, then
    // shaders, although the list names the shaders first.
    const std::vector<std::string> withGroup = {"begin L", "stream up st2", "model up m2", "shader up s2", "end"};
    EXPECT_EQ(withGroup, events().Events());
    auto copy = manager().CloneStreamingAnimation("st1");
    ASSERT_TRUE(copy);
    // The cast holds because the fake factory makes streaming animations of this type.
    EXPECT_EQ("st1", static_cast<FakeStreaming*>(copy.get())->id);
    EXPECT_TRUE(manager().GetModelAnimation("m2"));
    EXPECT_NE(nullptr, manager().GetShader("s1"));
}

TEST_F(ResourceListTest, SamplesAreHandedOverWithTheirValues) {
    Load(R"(<Resources><Sounds>
        <sample id="bell" path="bell.ogg" volumeMode="loud"/>
        <sample id="rain" path="rain.ogg" mode="stream+cache" mix="x3" volumeFactor="0.5" freqFactor="2"
                pan="-0.25" group="Level" volumeMode="ambience" pausable="false"/>
      </Sounds></Resources>)");
    // Has to stop the test on failure, since the two entries are indexed below.
    ASSERT_EQ(2u, fakes.samples->added.size());
    const SampleCall& bell = fakes.samples->added[0];
    EXPECT_EQ("bell", bell.id);
    // The values from here on are the defaults for attributes the entry leaves out, such as a mix
    // of 2 and a volume factor of 1.
    EXPECT_EQ(0, bell.mode);
    EXPECT_EQ(2, bell.mix);
    EXPECT_FLOAT_EQ(1.0f, bell.volumeFactor);
    EXPECT_EQ("", bell.group);
    // "loud" is not a known volume mode and gives 0; for the second sample "ambience" gives 3.
    EXPECT_EQ(0, bell.volumeKind);
    EXPECT_TRUE(bell.pausable);
    const SampleCall& rain = fakes.samples->added[1];
    EXPECT_EQ("rain.ogg", rain.path);
    EXPECT_EQ(3, rain.mode);
    EXPECT_EQ(0, rain.mix);  // "%d" of a text that is no number
    EXPECT_FLOAT_EQ(0.5f, rain.volumeFactor);
    EXPECT_EQ("Level", rain.group);
    EXPECT_EQ(3, rain.volumeKind);
    EXPECT_FLOAT_EQ(-0.25f, rain.pan);
    EXPECT_FALSE(rain.pausable);
}

TEST_F(ResourceListTest, EntriesWithoutRequiredAttributesAreSkippedWithALine) {
    Load(R"(<Resources><Textures><texture path="a.png"/><texture id="b"/><texture id="c" path="c.png"/></Textures>
        <Textures3D><texture3D path="v.dds"/></Textures3D></Resources>)");
    // The closing quote belongs to the searched text, so the line about "texture3D" is not counted
    // here.
    EXPECT_EQ(1, log.Count("\"texture\" without \"id\" skipped"));
    EXPECT_EQ(1, log.Count("\"texture\" without \"path\" skipped"));
    EXPECT_EQ(1, log.Count("\"texture3D\" without \"id\" skipped"));
    // A skipped entry does not end its section: c comes after two bad ones and is still made and
    // uploaded.
    const std::vector<std::string> expected = {"up c"};
    EXPECT_EQ(expected, events().Events());
}

TEST_F(ResourceListTest, ADuplicateIdKeepsTheFirstAndNamesTheId) {
    Load(R"(<Resources><Textures upload="false"><texture id="a" path="first.png"/>
        <texture id="a" path="second.png"/></Textures></Resources>)");
    EXPECT_EQ("first.png", manager().GetTexture("a")->path);
    // The second entry is dropped, and the log line carries the id so that the clash can be found
    // in the lists.
    EXPECT_EQ(1, log.Count("texture id a is taken"));
}

TEST_F(ResourceListTest, ACreationHookThatThrowsMakesNothingAndTheReaderGoesOn) {
    // Throws for one id and passes the others on to the recording factory, so the test can tell a
    // skipped entry from a reader that stopped.
    struct Throwing : RecordingFactory {
        std::unique_ptr<Render::StreamingAnimation> CreateStreamingAnimation(const Node* node) override {
            if (Xml::RapidReadString(node, "id") == "bad") throw std::runtime_error("cannot open file bad.xml");
            return RecordingFactory::CreateStreamingAnimation(node);
        }
    };
    auto factory = std::make_shared<Throwing>();
    // This factory replaces the fixture's and has a recorder of its own, so the events are read
    // from it and not through events().
    manager().SetFactory(factory);
    Load(R"(<Resources><StreamingAnimations><animation id="bad"/><animation id="good"/></StreamingAnimations>
      </Resources>)");
    // The text of the exception reaches the log, so the reader catches it and does not lose the
    // reason.
    EXPECT_EQ(1, log.Count("cannot open file bad.xml"));
    const std::vector<std::string> expected = {"stream up good"};
    EXPECT_EQ(expected, factory->recorder.Events());
}

// Sheets of frame animations are made once per description; with a group the
// picture is a texture of the table, without one the sheet's own.
TEST_F(ResourceListTest, AnimationSheetsAreSharedAndTheirPictureFollowsTheGroup) {
    const std::string description =
        WriteText(dir, "walk.xml", R"(<Frames><frame x="0" y="0" width="2" height="2" innerX="0" innerY="0"
            frameWidth="2" frameHeight="2"/></Frames>)");
    Render::TextureSheet* grouped =
        manager().GetAnimationSheet(description, "walk.png", "Level", false, false, Render::PIXEL_4444);
    ASSERT_NE(nullptr, grouped);
    // The description file alone is the key. The second call gets the first sheet back, and its
    // different picture, group and flags have no effect.
    EXPECT_EQ(grouped, manager().GetAnimationSheet(description, "other.png", "", true, true, 0));
    EXPECT_EQ(1, grouped->GetFrameCount());
    // With a group given, the picture is entered in the texture table under its path, so an
    // ordinary lookup finds the same object. It also takes the pixel type and the group of the
    // call.
    EXPECT_EQ(manager().GetTexture("walk.png"), grouped->GetAtlas());
    EXPECT_EQ(Render::PIXEL_4444, grouped->GetAtlas()->pixelType);
    EXPECT_EQ("Level", grouped->GetAtlas()->group);

    // A description without frames still gives a sheet, which is enough to look at its picture.
    const std::string second = WriteText(dir, "run.xml", "<Frames/>");
    Render::TextureSheet* own = manager().GetAnimationSheet(second, "run.png", "", true, false, 0);
    ASSERT_NE(nullptr, own);
    // Without a group the sheet owns its picture, so the table does not know the path and only
    // GetAtlas reaches it.
    EXPECT_FALSE(manager().HasTexture("run.png"));
    ASSERT_NE(nullptr, own->GetAtlas());
    EXPECT_EQ("run.png", own->GetAtlas()->path);
    EXPECT_TRUE(own->GetAtlas()->compress);
}

TEST_F(ResourceListTest, EffectTexturesComeFromSheetFramesOfTheirGroupOrCommon) {
    WriteText(dir, "fx.xml", R"(<Frames frameWidth="8" frameHeight="8">
        <frame path="fx/spark.png" x="0" y="0" width="8" height="8" innerX="0" innerY="0"/></Frames>)");
    Load("<Resources><Sheets><sheet path=\"" + dir / "fx.png" + "\" xml=\"" + dir / "fx.xml" +
         "\"/></Sheets></Resources>");
    // The sheet names no group and so is in Common. Level has no sheet of its own, and the search
    // goes on to Common, where fx\spark.png matches fx/spark.png.
    Render::Texture* spark = manager().GetEffectTexture("fx\\spark.png", "Level", false);
    ASSERT_NE(nullptr, dynamic_cast<Render::PartialTexture*>(spark));
    EXPECT_EQ(spark, manager().GetEffectTexture("fx\\spark.png", "Level", false));
    // The same picture asked for with NoLoadGroup is not taken from the sheet, although Common has
    // a frame for it.
    Render::Texture* unsheeted = manager().GetEffectTexture("fx/spark.png", "NoLoadGroup", false);
    EXPECT_EQ(nullptr, dynamic_cast<Render::PartialTexture*>(unsheeted));
}

TEST_F(ResourceListTest, UnknownTextureIdsAreLookedForInTheParticleSheets) {
    WriteText(dir, "particles.xml", R"(<Frames frameWidth="8" frameHeight="8">
        <frame path="fx/star.png" x="0" y="0" width="8" height="8" innerX="0" innerY="0"/></Frames>)");
    Load("<Resources><Sheets group=\"Particles\"><sheet path=\"" + dir / "particles.png" + "\" xml=\"" +
         dir / "particles.xml" + "\"/></Sheets></Resources>");
    // The frame is called fx/star.png, so the match leaves the extension out. HasTexture looks in
    // the sheets too, before any texture was made for the id.
    EXPECT_TRUE(manager().HasTexture("fx/star.tga"));
    // Passing true as the second argument is what sets the filter to 1 here.
    Render::Texture* star = manager().GetTexture("fx/star.tga", true);
    ASSERT_NE(nullptr, dynamic_cast<Render::PartialTexture*>(star));
    EXPECT_EQ(1, star->filter);
    EXPECT_EQ(star, manager().GetTexture("fx/star.tga"));
    // No particle sheet has a frame for this name, so the result is not a frame.
    EXPECT_EQ(nullptr, dynamic_cast<Render::PartialTexture*>(manager().GetTexture("fx/moon.tga")));
}

TEST_F(ResourceListTest, AMissingListSaysNothingAndABrokenOneSaysWhy) {
    // The log may already hold lines, so the whole text is compared before and after instead of
    // expecting it to be empty.
    const std::string before = log.Text();
    manager().LoadResourceFile(dir / "absent.xml");
    EXPECT_EQ(before, log.Text());
    // The closing Resources tag is left out on purpose.
    Load(R"(<Resources><Textures><texture id="a" path="a.png"/></Textures>)", "broken.xml");
    EXPECT_EQ(1, log.Count("broken.xml does not parse"));
    // The texture entry itself is complete, but a list that does not parse is dropped as a whole,
    // so nothing is uploaded.
    EXPECT_TRUE(events().Events().empty());
}

}  // namespace
